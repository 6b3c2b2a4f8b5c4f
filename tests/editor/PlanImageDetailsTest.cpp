// Image names read into plan image requests, and the floors fitted into an
// image for each crop kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "editor/PlanImageRenderer.h"

namespace PlanImageDetailsTest {

using Tarvex::editor::ParseImageDetails;
using Tarvex::editor::PlanImageRequest;

struct Accepted {
    const char* name;
    int32_t width;
    int32_t height;
    int32_t dpi;
    int32_t format;
    std::optional<int32_t> floor;
    int32_t cropped;
    bool is3d;
    bool epc;
    int32_t preview;
};

TEST(ParseImageDetails, ReadsEveryNameFormIntoItsRequest)
{
    const std::vector<Accepted> cases = {
        {"1024x768-f0-crop.png", 1024, 768, 96, 1, 0, 1, false, false, 0},
        {"11.0x8.0-all.jpg", 3300, 2400, 300, 0, std::nullopt, 0, false, false, 0},
        {"8.0x11.0-all-epc.jpg", 2400, 3300, 300, 0, std::nullopt, 0, false, true, 0},
        {"800x582-all-preview.png", 800, 582, 96, 1, std::nullopt, 0, false, false, 1},
        {"800x582-3d-all-preview.png", 800, 582, 96, 1, std::nullopt, 0, true, false, 1},
        {"640x480-all-plainpreview.png", 640, 480, 96, 1, std::nullopt, 0, false, false, 2},
        {"1024x768-f2-cropToLargest.PNG", 1024, 768, 96, 1, 2, 2, false, false, 0},
        {"11.0x8.0-f1-crop.PDF", 3300, 2400, 300, 2, 1, 1, false, false, 0},
        {"1024x768-3d-f0.JPG", 1024, 768, 96, 0, 0, 0, true, false, 0},
        {"1024x768-f-1.png", 1024, 768, 96, 1, -1, 0, false, false, 0},
        {"2048x100-f12-crop-epc.jpg", 2048, 100, 96, 0, 12, 1, false, true, 0},
        {"15.0x1.5-all.pdf", 4500, 450, 300, 2, std::nullopt, 0, false, false, 0},
        {"1x1-all-preview.png", 1, 1, 96, 1, std::nullopt, 0, false, false, 1},
        {"1.0x1.0-all.png", 300, 300, 300, 1, std::nullopt, 0, false, false, 0},
    };
    for (const Accepted& c : cases) {
        const auto request = ParseImageDetails(c.name);
        ASSERT_TRUE(request.has_value()) << c.name;
        EXPECT_EQ(request->m_width, c.width) << c.name;
        EXPECT_EQ(request->m_height, c.height) << c.name;
        EXPECT_EQ(request->m_dpi, c.dpi) << c.name;
        EXPECT_EQ(request->m_format, c.format) << c.name;
        EXPECT_EQ(request->m_floor, c.floor) << c.name;
        EXPECT_EQ(request->m_cropped, c.cropped) << c.name;
        EXPECT_EQ(request->m_is3d, c.is3d) << c.name;
        EXPECT_EQ(request->m_epc, c.epc) << c.name;
        EXPECT_EQ(request->m_preview, c.preview) << c.name;
    }
}

TEST(ParseImageDetails, RefusesEveryOtherText)
{
    for (const char* name : {
             "",                              // empty
             "1024x768",                      // no floor, no extension
             "1024x768-f0",                   // no extension
             "1024x768-f0.gif",               // unknown extension
             "1024x768-f0.png.exe",           // more after the extension
             "1024x768-f0.",                  // empty extension
             "1024x768-f0-zoom.png",          // unknown part
             "1024x768-f0-epc-crop.png",      // parts out of order
             "1024x768-crop-f0.png",          // crop before the floor
             "1024x768-f0-crop-crop.png",     // a part twice
             "1024x768-all-3d.png",           // 3D after the floor
             "1024x768-f.png",                // floor without index
             "1024x768-f-2.png",              // no such negative floor
             "1024x768-f12345.png",           // floor index too long
             "1024X768-f0.png",               // capital X
             "10a4x768-f0.png",               // bad digit
             "-1024x768-f0.png",              // sign
             "+1024x768-f0.png",
             " 1024x768-f0.png",              // blank
             "1024x768-f0.png ",
             "1024.5.0x768-f0.png",           // two decimal points
             "11.00x8.0-all.jpg",             // two decimals
             "11.x8.0-all.jpg",               // point without decimal
             ".5x8.0-all.jpg",                // point without whole part
             "11.0x768-all.jpg",              // inches by pixels
             "1024x8.0-all.jpg",
             "99x768-f0.png",                 // pixels below the bounds
             "2049x768-f0.png",               // pixels above the bounds
             "1024x0-f0.png",
             "999999x768-f0.png",             // more digits than any bound
             "0.9x8.0-all.jpg",               // inches below the bounds
             "15.1x8.0-all.jpg",              // inches above the bounds
             "801x582-all-preview.png",       // preview above its bound
             "0x582-all-preview.png",
             "8.0x5.0-all-preview.png",       // preview in inches
             "../1024x768-f0.png",            // paths
             "/tmp/1024x768-f0.png",
             "1024x768-f0/../x.png",
             "1024x768-f0.png\n",
         }) {
        EXPECT_FALSE(ParseImageDetails(name).has_value()) << '"' << name << '"';
    }
    EXPECT_FALSE(ParseImageDetails(std::string_view("1024x768-f0.png\0x", 17)).has_value());
}

// Floors fitted for each crop kind: a wide ground floor and a small upper
// floor lying at its right, in an image of 1000 x 500 units.
TEST(PlaceFloorsInImage, FitsEachCropKindAsItSays)
{
    using Tarvex::editor::PlaceFloorsInImage;
    const CMRect ground(0, 0, 10000, 4000);
    const CMRect upper(6000, 0, 10000, 2000);
    const std::vector<CMRect> plan = {ground, upper};

    // The margin is a twentieth of the column's smaller side: 25 units.
    // The whole plan: one scale, every floor centred on the plan's centre.
    const auto whole = PlaceFloorsInImage({upper}, plan, 1000, 500, 0);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].m_planCentre, CMPoint(5000, 2000));
    EXPECT_EQ(whole[0].m_imagePoint, CMPoint(500, 250));
    const double wholeScale = whole[0].m_scale;
    EXPECT_NEAR(wholeScale, std::min(950.0 / 10000.0, 450.0 / 4000.0), 1e-9);

    // Its own extent: centred on itself, larger.
    const auto own = PlaceFloorsInImage({upper}, plan, 1000, 500, 1);
    EXPECT_EQ(own[0].m_planCentre, CMPoint(8000, 1000));
    EXPECT_NEAR(own[0].m_scale, std::min(950.0 / 4000.0, 450.0 / 2000.0), 1e-9);

    // The largest floor's scale, centred on itself.
    const auto largest = PlaceFloorsInImage({upper}, plan, 1000, 500, 2);
    EXPECT_EQ(largest[0].m_planCentre, CMPoint(8000, 1000));
    EXPECT_NEAR(largest[0].m_scale, wholeScale, 1e-9);

    // All floors: one column each, in order.
    const auto all = PlaceFloorsInImage(plan, plan, 1000, 500, 1);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].m_imagePoint, CMPoint(250, 250));
    EXPECT_EQ(all[1].m_imagePoint, CMPoint(750, 250));
    EXPECT_NEAR(all[0].m_scale, std::min(450.0 / 10000.0, 450.0 / 4000.0), 1e-9);

    // A floor without rooms takes the plan's placement; a plan without any
    // a fixed scale about the origin.
    const auto empty = PlaceFloorsInImage({CMRect()}, plan, 1000, 500, 1);
    EXPECT_EQ(empty[0].m_planCentre, CMPoint(5000, 2000));
    const auto none = PlaceFloorsInImage({CMRect()}, {CMRect()}, 1000, 500, 0);
    EXPECT_EQ(none[0].m_planCentre, CMPoint());
    EXPECT_GT(none[0].m_scale, 0.0);
}

} // namespace PlanImageDetailsTest
