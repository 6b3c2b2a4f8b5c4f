// Plan images drawn by the program's own painter: a fixture plan of two
// floors (a concave room beside a plain one with a door and a window; above,
// a room with a curved wall) rendered as PNG, JPEG and PDF, decoded again and
// checked at sample points; failures leave no file.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <regex>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <vector>


#include "PlanImageFixture.h"
#include "Platforms/Gtk/PlanImageRendererGtk.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/RecordingDrawing.h"

namespace PlanImageRendererGtkTest {

using Tarvex::editor::PlanImageRequest;

using namespace PlanImageFixture;

bool Near(uint32_t colour, uint32_t expected, int tolerance)
{
    for (int shift : {0, 8, 16}) {
        const int a = int((colour >> shift) & 0xFF);
        const int b = int((expected >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance)
            return false;
    }
    return true;
}

bool IsDark(uint32_t colour) { return ((colour >> 16) & 0xFF) + ((colour >> 8) & 0xFF) + (colour & 0xFF) < 3 * 80; }

struct PlanImages : ::testing::Test {
    std::filesystem::path folder;
    PlanImageRendererGtk renderer;

    PlanImages()
    {
        folder = std::filesystem::path(TARVEX_TEST_OUTPUT_DIR) / "Platforms-Gtk" / "plan-images";
        std::filesystem::create_directories(folder);
    }

    static PlanImageRequest Request(int width, int height, int format, std::optional<int32_t> floor = std::nullopt,
                                    int cropped = 0)
    {
        PlanImageRequest request;
        request.m_width = width;
        request.m_height = height;
        request.m_format = format;
        request.m_floor = floor;
        request.m_cropped = cropped;
        // White floors: these images check where things lie, not colours.
        request.m_style = "fc=1";
        return request;
    }

    // Renders into the output folder (kept to be looked at) and decodes.
    Decoded RenderPng(const std::string& name, const PlanImageRequest& request, const std::string& plan = FixturePlan())
    {
        const std::string path = (folder / (name + ".png")).string();
        std::filesystem::remove(path);
        EXPECT_EQ(renderer.m_Render(plan, request, path), "");
        auto decoded = DecodePng(ReadWholeFile(path));
        EXPECT_TRUE(decoded.has_value()) << path;
        return decoded ? *decoded : Decoded{};
    }
};

// The first dark pixel from the left of a row and from the right; -1 when none.
std::pair<int, int> DarkSpan(const Decoded& image, int y, int from = 0, int to = -1)
{
    if (to < 0)
        to = image.width;
    int left = -1;
    int right = -1;
    for (int x = from; x < to; ++x)
        if (IsDark(image.at(x, y))) {
            if (left < 0)
                left = x;
            right = x;
        }
    return {left, right};
}

// The first dark pixel from the top of a column and how many dark pixels
// follow it without a break.
std::pair<int, int> TopBand(const Decoded& image, int x)
{
    for (int y = 0; y < image.height; ++y)
        if (IsDark(image.at(x, y))) {
            int end = y;
            while (end < image.height && IsDark(image.at(x, end)))
                ++end;
            return {y, end - y};
        }
    return {-1, 0};
}

constexpr uint32_t kGrey = 0xEEEEEE;

TEST_F(PlanImages, APngOfOneFloorHasItsSizeRoomFillWallBandsAndTheBackgroundColour)
{
    PlanImageRequest request = Request(1024, 768, 1, 0, 1);
    request.m_colours["background"] = int32_t(kGrey);
    const Decoded image = RenderPng("f0-crop-1024x768", request);
    ASSERT_EQ(image.width, 1024);
    ASSERT_EQ(image.height, 768);
    // The corners are background; the middle of the L-shaped room is its
    // white fill.
    for (auto [x, y] : {std::pair{0, 0}, {1023, 0}, {0, 767}, {1023, 767}})
        EXPECT_EQ(image.at(x, y), kGrey) << x << "," << y;
    EXPECT_EQ(image.at(300, 450), 0xFFFFFFu);
    // Across the middle row: background, the outer wall as a band several
    // pixels thick, then the room's fill.
    const auto [left, right] = DarkSpan(image, 450);
    ASSERT_GT(left, 20);
    int band = 0;
    while (IsDark(image.at(left + band, 450)))
        ++band;
    EXPECT_GE(band, 6);
    EXPECT_EQ(image.at(left + band + 4, 450), 0xFFFFFFu);
    EXPECT_EQ(image.at(left - 4, 450), kGrey);
    // The floor fitted on its own is centred.
    EXPECT_NEAR((left + right) / 2.0, 512.0, 12.0);
}

// A plan whose rooms' measures were never laid across them (as a program
// that does not lay them writes it): the room titles in its image give the
// rooms' sizes, as the editor shows them, not "0.00m x 0.00m".
TEST_F(PlanImages, RoomTitlesOfAPlanWhoseMeasuresWereNeverLaidGiveTheRoomsSizes)
{
    tarvex_test::RecordingDrawing recording;
    PlanImageRendererGtk painting;
    painting.m_paintTarget = [&](DrawingEditorGtk&) -> Tarvex::Drawing& { return recording; };
    std::string error;
    painting.m_RenderToBytes(tarvex_test::TwoRoomPlanJsonWithoutMeshes().dump(), Request(1024, 768, 1), error);
    ASSERT_EQ(error, "");
    std::string texts;
    for (const std::string& call : recording.calls)
        texts += call + "\n";
    EXPECT_EQ(texts.find("0.00m x 0.00m"), std::string::npos) << texts;
    EXPECT_NE(texts.find("3.00m x 4.00m"), std::string::npos) << texts;
    EXPECT_NE(texts.find("3.00m x 3.00m"), std::string::npos) << texts;
}

TEST_F(PlanImages, TheCurvedWallOfTheUpperFloorIsDrawnAsABandThatBulgesOut)
{
    const Decoded image = RenderPng("f1-crop-1024x768", Request(1024, 768, 1, 1, 1));
    const auto [left, right] = DarkSpan(image, 600);
    ASSERT_GT(left, 0);
    ASSERT_GT(right - left, 200);
    const int middle = (left + right) / 2;
    const auto [apex, thickness] = TopBand(image, middle);
    const auto [nearSide, sideThickness] = TopBand(image, left + (right - left) / 10);
    ASSERT_GE(apex, 0);
    // The arc's band: thick at its apex and well above where it meets the
    // side walls (a straight top wall would lie level).
    EXPECT_GE(thickness, 4);
    EXPECT_LT(apex + 40, nearSide);
    EXPECT_EQ(image.at(middle, apex + thickness + 6), 0xFFFFFFu);
}

// Where the one floor or the two floors lie for each crop kind: the dark
// spans across the middle of the walls, their centres and widths.
TEST_F(PlanImages, FloorsAndCropKindsPlaceThePlanAsAsked)
{
    struct Case {
        std::optional<int32_t> floor;
        int cropped;
        const char* name;
    };
    std::map<std::string, std::pair<int, int>> spans;
    for (const Case& c : {Case{1, 0, "f1-whole"}, Case{1, 1, "f1-own"}, Case{0, 0, "f0-whole"},
                          Case{0, 1, "f0-own"}, Case{0, 2, "f0-largest"},
                          Case{std::nullopt, 0, "all-whole"}, Case{std::nullopt, 1, "all-own"}}) {
        const Decoded image = RenderPng(c.name, Request(1024, 768, 1, c.floor, c.cropped));
        if (c.floor) {
            spans[c.name] = DarkSpan(image, 420);
        } else {
            spans[std::string(c.name) + "-left"] = DarkSpan(image, 420, 0, 512);
            spans[std::string(c.name) + "-right"] = DarkSpan(image, 420, 512, 1024);
        }
    }
    auto width = [&](const std::string& name) { return spans[name].second - spans[name].first; };
    auto centre = [&](const std::string& name) { return (spans[name].first + spans[name].second) / 2.0; };
    // The whole plan's extent: the upper floor lies right of the middle,
    // where it lies over the ground floor; on its own it is centred.
    EXPECT_GT(centre("f1-whole"), 560.0);
    EXPECT_NEAR(centre("f1-own"), 512.0, 12.0);
    // The ground floor is wide and low: on its own it fills the width; at
    // the whole plan's scale (set by the upper floor's height with its
    // curved wall) it is smaller.
    EXPECT_GT(width("f0-own"), width("f0-whole") + 30);
    // The largest floor's scale, the upper floor's (which needs the
    // smallest): as at the whole plan's scale here, and centred.
    EXPECT_NEAR(width("f0-largest"), width("f0-whole"), 4.0);
    EXPECT_NEAR(centre("f0-largest"), 512.0, 12.0);
    // All floors side by side, one in each half; fitted on their own each is
    // centred in its half.
    for (const char* name : {"all-whole-left", "all-whole-right", "all-own-left", "all-own-right"})
        EXPECT_GT(width(name), 100) << name;
    EXPECT_NEAR(centre("all-own-left"), 256.0, 12.0);
    EXPECT_NEAR(centre("all-own-right"), 768.0, 12.0);
    EXPECT_GT(centre("all-whole-right"), 768.0 + 20.0);
}

TEST_F(PlanImages, AJpegAt300DpiHasTheInchSizeInPixelsAndThePngsColours)
{
    PlanImageRequest request = Request(3300, 2400, 0);
    request.m_dpi = 300;
    // A background of three different channels shows swapped channels.
    request.m_colours["background"] = 0x00CC6633; // red 0x33, green 0x66, blue 0xCC
    const std::string jpegPath = (folder / "all-11x8.jpg").string();
    ASSERT_EQ(renderer.m_Render(FixturePlan(), request, jpegPath), "");
    const auto jpeg = DecodeJpeg(ReadWholeFile(jpegPath));
    ASSERT_TRUE(jpeg.has_value());
    ASSERT_EQ(jpeg->width, 3300);
    ASSERT_EQ(jpeg->height, 2400);
    EXPECT_TRUE(Near(jpeg->at(10, 10), 0x3366CC, 6)) << std::hex << jpeg->at(10, 10);

    request.m_format = 1;
    const Decoded png = RenderPng("all-11x8", request);
    ASSERT_EQ(png.width, 3300);
    // Wherever the lossless image is flat around a point, the JPEG is close.
    int compared = 0;
    for (int y = 8; y < 2400 - 8; y += 37)
        for (int x = 8; x < 3300 - 8; x += 41) {
            bool flat = true;
            for (int dy = -6; dy <= 6 && flat; dy += 2)
                for (int dx = -6; dx <= 6 && flat; dx += 2)
                    flat = png.at(x + dx, y + dy) == png.at(x, y);
            if (!flat)
                continue;
            ++compared;
            EXPECT_TRUE(Near(jpeg->at(x, y), png.at(x, y), 12))
                << x << "," << y << std::hex << " " << jpeg->at(x, y) << " " << png.at(x, y);
        }
    EXPECT_GT(compared, 1000);
    // Walls and rooms are there, not only the background.
    int dark = 0;
    int white = 0;
    for (uint32_t pixel : png.pixels) {
        dark += IsDark(pixel) ? 1 : 0;
        white += pixel == 0xFFFFFF ? 1 : 0;
    }
    EXPECT_GT(dark, 20000);
    EXPECT_GT(white, 500000);
}

TEST_F(PlanImages, APdfIsOneVectorPageOfTheInchSizeInPoints)
{
    PlanImageRequest request = Request(3300, 2400, 2);
    request.m_dpi = 300;
    const std::string path = (folder / "all-11x8.pdf").string();
    ASSERT_EQ(renderer.m_Render(FixturePlan(), request, path), "");
    const std::string pdf = ReadWholeFile(path);
    ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
    const std::regex page(R"(/Type\s*/Page[^s])");
    EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()), 1);
    std::smatch box;
    ASSERT_TRUE(std::regex_search(pdf, box, std::regex(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])")));
    EXPECT_EQ(box[1].str(), "792");
    EXPECT_EQ(box[2].str(), "576");
    // Drawn as paths, not as a picture.
    EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos);
}

// A request that cannot be met gives its reason and leaves no file.
TEST_F(PlanImages, FailuresGiveAReasonAndNoFile)
{
    struct Case {
        const char* name;
        std::string plan;
        PlanImageRequest request;
        std::string path;
        std::string reasonHas;
    };
    const std::string good = (folder / "never.png").string();
    const std::string unwritable = "/proc/tarvex-no-such-folder/never.png";
    PlanImageRequest threeD = Request(800, 600, 1);
    threeD.m_is3d = true;
    for (const Case& c : {Case{"a text that is no plan", "{\"not\": a plan", Request(800, 600, 1), good, "open"},
                          Case{"an empty text", "", Request(800, 600, 1), good, "open"},
                          Case{"a floor out of range", FixturePlan(), Request(800, 600, 1, 2), good, "floor 2"},
                          Case{"a negative floor", FixturePlan(), Request(800, 600, 1, -1), good, "floor -1"},
                          Case{"a 3D image", FixturePlan(), threeD, good, "3D"},
                          Case{"a size past the bounds", FixturePlan(), Request(5000, 600, 1), good, "size"},
                          Case{"a folder that cannot be written", FixturePlan(), Request(800, 600, 1), unwritable,
                               unwritable}}) {
        std::filesystem::remove(c.path);
        const std::string error = renderer.m_Render(c.plan, c.request, c.path);
        EXPECT_NE(error.find(c.reasonHas), std::string::npos) << c.name << ": " << error;
        EXPECT_FALSE(std::filesystem::exists(c.path)) << c.name;
    }
}

// A renderer killed while it writes large images over the same name leaves
// the earlier complete image or none, never a torn one.
TEST_F(PlanImages, AKillDuringALargeRenderLeavesNoTornFile)
{
    const std::string path = (folder / "killed.png").string();
    std::filesystem::remove(path);
    PlanImageRequest request = Request(4500, 4500, 1);
    request.m_dpi = 300;
    const std::string plan = FixturePlan();
    for (int delayMs : {150, 900, 2500}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PlanImageRendererGtk own;
            for (;;)
                own.m_Render(plan, request, path);
        }
        usleep(static_cast<useconds_t>(delayMs) * 1000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (std::filesystem::exists(path)) {
            const auto decoded = DecodePng(ReadWholeFile(path));
            ASSERT_TRUE(decoded.has_value()) << "torn after " << delayMs << " ms";
            EXPECT_EQ(decoded->width, 4500);
        }
    }
}

} // namespace PlanImageRendererGtkTest
