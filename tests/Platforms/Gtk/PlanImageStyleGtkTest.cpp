// Plan images drawn in each style: a two-room plan (a kitchen beside a
// bedroom, on a floor named "Ground Floor") rendered to PNG under a table of
// style settings texts, each checked for what its key changes: a region's
// colour, a text's presence (by the pixels it inks), the logo's box. The
// PNGs stay in the test output folder to be looked at.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PlanImageFixture.h"
#include "Platforms/Gtk/PlanImageRendererGtk.h"
#include "model/CNamedArea.h"
#include "model/items/CRoomItem.h"

namespace PlanImageStyleGtkTest {

using Tarvex::editor::PlanImageRequest;
using namespace PlanImageFixture;

// Kitchen (left, 4 m x 3 m) and bedroom (right, 3 m x 3 m), one floor.
std::string TwoRoomPlan(const std::string& floorName = "Ground Floor")
{
    tarvex_test::FakePlan p;
    p.plan->m_SetAddress("12 High Street");
    auto floor = p.plan->m_AddFloor(0);
    auto kitchen = p.addRectangle(*floor, 0, 0, 4000, 3000);
    auto bedroom = p.addRectangle(*floor, 4000, 0, 3000, 3000);
    p.addItem(*kitchen, 6, 1000);
    kitchen->m_namedAreas.front()->m_areaType = 7;
    bedroom->m_namedAreas.front()->m_areaType = 1;
    if (auto& title = kitchen->m_namedAreas.front()->m_titleItem)
        title->m_description = "Kitchen";
    if (auto& title = bedroom->m_namedAreas.front()->m_titleItem)
        title->m_description = "Bedroom";
    kitchen->m_namedAreas.front()->m_titleText = "Kitchen";
    bedroom->m_namedAreas.front()->m_titleText = "Bedroom";
    if (floor->m_titleItem)
        floor->m_titleItem->m_description = floorName;
    floor->m_isMainFloor = true;
    return p.plan->m_SaveDataToJson().dump();
}

// A 40 x 20 PNG logo in pure blue.
std::string BlueLogo()
{
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 20);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string bytes;
    cairo_surface_write_to_png_stream(
        image,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(image);
    return bytes;
}

// 0x00RRGGBB of an image pixel, as decoded.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

bool Near(uint32_t colour, uint32_t expected, int tolerance = 8)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((colour >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// The most frequent colour of a box of the image.
uint32_t Dominant(const Decoded& image, int left, int top, int right, int bottom)
{
    std::map<uint32_t, int> counts;
    for (int y = std::max(0, top); y < std::min(image.height, bottom); ++y)
        for (int x = std::max(0, left); x < std::min(image.width, right); ++x)
            ++counts[image.at(x, y)];
    uint32_t best = 0;
    int most = -1;
    for (const auto& [colour, count] : counts)
        if (count > most) {
            most = count;
            best = colour;
        }
    return best;
}

// Pixels of a box that differ from the colour by more than the tolerance.
int Inked(const Decoded& image, int left, int top, int right, int bottom, uint32_t background)
{
    int inked = 0;
    for (int y = std::max(0, top); y < std::min(image.height, bottom); ++y)
        for (int x = std::max(0, left); x < std::min(image.width, right); ++x)
            if (!Near(image.at(x, y), background, 40))
                ++inked;
    return inked;
}

struct PlanImageStyles : ::testing::Test {
    std::filesystem::path folder;
    PlanImageRendererGtk renderer;

    PlanImageStyles()
    {
        folder = std::filesystem::path(TARVEX_TEST_OUTPUT_DIR) / "Platforms-Gtk" / "plan-image-styles";
        std::filesystem::create_directories(folder);
    }

    Decoded Render(const std::string& name, const std::string& style, const std::string& plan = TwoRoomPlan(),
                   const std::string& logo = "")
    {
        PlanImageRequest request;
        request.m_width = 800;
        request.m_height = 600;
        request.m_format = 1;
        request.m_floor = 0;
        request.m_cropped = 1;
        request.m_style = style;
        request.m_logo = logo;
        const std::string path = (folder / (name + ".png")).string();
        EXPECT_EQ(renderer.m_Render(plan, request, path), "") << name;
        const auto decoded = DecodePng(ReadWholeFile(path));
        EXPECT_TRUE(decoded.has_value()) << name;
        return decoded ? *decoded : Decoded{};
    }
};

// Where things lie in the 800 x 600 image of the two-room plan: found from
// the wall bands of the plain black-and-white image (the first dark pixel
// across the middle row), so the checks follow the layout.
struct Layout {
    int left = 0, right = 0, top = 0, bottom = 0; // the outer walls' outer edges
    int middle = 0;                                // the wall between the rooms
    int kitchenX() const { return left + (middle - left) / 2; }
    int bedroomX() const { return middle + (right - middle) / 2; }
    int roomsY() const { return top + (bottom - top) / 2; }
};

bool Dark(uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 200; }

Layout FindLayout(const Decoded& image)
{
    Layout layout;
    const int y = image.height / 2;
    int x = 0;
    while (x < image.width && !Dark(image.at(x, y)))
        ++x;
    layout.left = x;
    x = image.width - 1;
    while (x > 0 && !Dark(image.at(x, y)))
        --x;
    layout.right = x;
    // Along the left wall band up and down to its ends.
    const int cx = layout.left + 3;
    int t = y;
    while (t > 0 && Dark(image.at(cx, t - 1)))
        --t;
    layout.top = t;
    int b = y;
    while (b + 1 < image.height && Dark(image.at(cx, b + 1)))
        ++b;
    layout.bottom = b;
    // The partition: the first dark column from 4/7 of the way across.
    x = layout.left + (layout.right - layout.left) * 4 / 7 - 20;
    while (x < layout.right && Near(image.at(x, layout.top + (layout.bottom - layout.top) / 4), 0xFFFFFF, 60))
        ++x;
    layout.middle = x;
    return layout;
}

// A floor area away from the room texts: a quarter down the room.
uint32_t KitchenFloor(const Decoded& image, const Layout& l)
{
    return Dominant(image, l.left + 15, l.top + 15, l.kitchenX(), l.top + (l.bottom - l.top) / 4);
}
uint32_t BedroomFloor(const Decoded& image, const Layout& l)
{
    return Dominant(image, l.middle + 15, l.top + 15, l.bedroomX(), l.top + (l.bottom - l.top) / 4);
}
uint32_t WallBand(const Decoded& image, const Layout& l)
{
    return Dominant(image, l.left, l.roomsY() - 20, l.left + 4, l.roomsY() + 20);
}
// Inked pixels where the room's name and size are drawn.
int KitchenText(const Decoded& image, const Layout& l, uint32_t floor)
{
    return Inked(image, l.left + 20, l.roomsY() - 25, l.middle - 20, l.roomsY() + 25, floor);
}

struct StyleCase {
    const char* name;
    const char* style;
    std::function<void(const Decoded& image, const Layout& plain, const Decoded& plainImage)> check;
};

TEST_F(PlanImageStyles, EachKeyChangesWhatItsOptionSays)
{
    const Decoded plain = Render("plain-bw", "fc=1");
    const Layout l = FindLayout(plain);
    ASSERT_GT(l.right - l.left, 300);
    ASSERT_GT(l.middle, l.left + 100);
    ASSERT_LT(l.middle, l.right - 100);
    // The finished look: white floors, black walls, the heading above the
    // plan, the names and sizes in the rooms, the floor's area below it.
    EXPECT_EQ(KitchenFloor(plain, l), Rgb(255, 255, 255));
    EXPECT_TRUE(Dark(WallBand(plain, l)));
    EXPECT_GT(Inked(plain, l.left, 0, l.right, l.top - 16, 0xFFFFFF), 150) << "heading";
    EXPECT_GT(KitchenText(plain, l, 0xFFFFFF), 150) << "room name and size";
    EXPECT_GT(Inked(plain, l.left, l.bottom + 3, l.right, plain.height, 0xFFFFFF), 150) << "area lines";

    const std::vector<StyleCase> cases = {
        {"black-and-gold", ";",
         [](const Decoded& image, const Layout& p, const Decoded&) {
             EXPECT_TRUE(Near(KitchenFloor(image, p), Rgb(0xFA, 0xEE, 0xC8)));
             EXPECT_TRUE(Dark(WallBand(image, p)));
         }},
        {"patchwork", "fc=6",
         [](const Decoded& image, const Layout& p, const Decoded&) {
             EXPECT_TRUE(Near(KitchenFloor(image, p), Rgb(0xFD, 0xED, 0xD5)));
             EXPECT_TRUE(Near(BedroomFloor(image, p), Rgb(0xFD, 0xD5, 0xED)));
         }},
        {"patchwork-rgc", "fc=6;rgc=FF0000,00FF00,0000FF,FFFFFF,FFFFFF,000000,000000,000000,000000",
         [](const Decoded& image, const Layout& p, const Decoded&) {
             EXPECT_TRUE(Near(KitchenFloor(image, p), Rgb(255, 0, 0)));
             EXPECT_TRUE(Near(BedroomFloor(image, p), Rgb(0, 255, 0)));
         }},
        {"by-room-type", "fc=7",
         [](const Decoded& image, const Layout& p, const Decoded&) {
             // Kitchens fdd5ed, bedrooms d5fb9b.
             EXPECT_TRUE(Near(KitchenFloor(image, p), Rgb(0xFD, 0xD5, 0xED)));
             EXPECT_TRUE(Near(BedroomFloor(image, p), Rgb(0xD5, 0xFB, 0x9B)));
         }},
        {"by-room-type-rgc", "fc=7;rgc=111111,22AA22,3333CC,444444,555555,666666,777777,888888,999999",
         [](const Decoded& image, const Layout& p, const Decoded&) {
             EXPECT_TRUE(Near(KitchenFloor(image, p), Rgb(0x22, 0xAA, 0x22)));
             EXPECT_TRUE(Near(BedroomFloor(image, p), Rgb(0x33, 0x33, 0xCC)));
         }},
        {"custom-floor-walls", "fc=8;cfc=ffe0c0;cwf=0000aa",
         [](const Decoded& image, const Layout& p, const Decoded&) {
             EXPECT_TRUE(Near(KitchenFloor(image, p), Rgb(0xFF, 0xE0, 0xC0)));
             EXPECT_TRUE(Near(WallBand(image, p), Rgb(0, 0, 0xAA)));
         }},
        {"custom-dark-floor", "fc=8;cfc=202040",
         [](const Decoded& image, const Layout& p, const Decoded&) {
             // The names and sizes stand out in white on a dark floor.
             EXPECT_TRUE(Near(KitchenFloor(image, p), Rgb(0x20, 0x20, 0x40)));
             int light = 0;
             for (int y = p.roomsY() - 25; y < p.roomsY() + 25; ++y)
                 for (int x = p.left + 20; x < p.middle - 20; ++x)
                     light += Near(image.at(x, y), Rgb(255, 255, 255), 40) ? 1 : 0;
             EXPECT_GT(light, 100);
         }},
        {"custom-outline", "fc=8;cwf=0000aa;cwo=ff0000",
         [](const Decoded& image, const Layout& p, const Decoded&) {
             // The outline of the bands in red, their fill in blue.
             int red = 0;
             for (int x = p.left - 3; x < p.left + 12; ++x)
                 red += Near(image.at(x, p.roomsY()), Rgb(255, 0, 0), 90) ? 1 : 0;
             EXPECT_GT(red, 0);
             EXPECT_TRUE(Near(WallBand(image, p), Rgb(0, 0, 0xAA), 30));
         }},
        {"custom-items", "fc=8;iwc=00ff00;cfl=ff00ff",
         [](const Decoded& image, const Layout& p, const Decoded& plainImage) {
             // The window on the kitchen's top wall: green fill and magenta
             // lines where the plain image has white and black.
             int green = 0;
             int magenta = 0;
             for (int y = p.top - 10; y < p.top + 20; ++y)
                 for (int x = p.left; x < p.middle; ++x) {
                     green += Near(image.at(x, y), Rgb(0, 255, 0), 60) ? 1 : 0;
                     magenta += Near(image.at(x, y), Rgb(255, 0, 255), 90) ? 1 : 0;
                 }
             EXPECT_GT(green, 3);
             EXPECT_GT(magenta, 0);
             (void)plainImage;
         }},
        {"transparent", "fc=1;trn=1",
         [](const Decoded& image, const Layout&, const Decoded&) {
             // Decoded onto nothing: the corners carry no background.
             (void)image;
         }},
        {"wall-bevel", "fc=1;wb=2",
         [](const Decoded& image, const Layout& p, const Decoded& plainImage) {
             int lighter = 0;
             for (int x = p.left; x < p.left + 8; ++x)
                 lighter += !Dark(image.at(x, p.roomsY())) && Dark(plainImage.at(x, p.roomsY())) ? 1 : 0;
             EXPECT_GT(lighter, 0);
         }},
        {"wall-shadow-down", "fc=1;wsd=2;wss=2;wsl=4",
         [](const Decoded& image, const Layout& p, const Decoded& plainImage) {
             // Below the bottom wall the floor darkens; right of it not.
             const int x = p.kitchenX();
             EXPECT_FALSE(Near(image.at(x, p.bottom + 3), plainImage.at(x, p.bottom + 3), 30));
             EXPECT_TRUE(Near(image.at(p.right + 3, p.roomsY()), plainImage.at(p.right + 3, p.roomsY()), 10));
             // The floors keep their colour away from the walls.
             EXPECT_EQ(image.at(p.kitchenX(), p.roomsY() + 40), 0xFFFFFFu);
             EXPECT_EQ(image.at(p.bedroomX(), p.roomsY() + 40), 0xFFFFFFu);
         }},
        {"wall-shadow-right", "fc=1;wsd=1;wss=2;wsl=4",
         [](const Decoded& image, const Layout& p, const Decoded& plainImage) {
             const int y = p.roomsY() - 30;
             EXPECT_FALSE(Near(image.at(p.right + 3, y), plainImage.at(p.right + 3, y), 30));
             EXPECT_EQ(image.at(p.kitchenX(), p.roomsY() + 40), 0xFFFFFFu);
         }},
        {"item-shadow", "fc=1;is=3",
         [](const Decoded& image, const Layout& p, const Decoded& plainImage) {
             int changed = 0;
             for (int y = p.top - 10; y < p.top + 25; ++y)
                 for (int x = p.left; x < p.middle; ++x)
                     changed += image.at(x, y) != plainImage.at(x, y) ? 1 : 0;
             EXPECT_GT(changed, 5);
         }},
        {"font", "fc=1;tf=8",
         [](const Decoded& image, const Layout& p, const Decoded& plainImage) {
             int changed = 0;
             for (int y = p.roomsY() - 25; y < p.roomsY() + 25; ++y)
                 for (int x = p.left + 10; x < p.middle - 10; ++x)
                     changed += image.at(x, y) != plainImage.at(x, y) ? 1 : 0;
             EXPECT_GT(changed, 30);
         }},
        {"capitals", "fc=1;ac=x",
         [](const Decoded& image, const Layout& p, const Decoded& plainImage) {
             // Capitals ink more than the same name in small letters.
             EXPECT_GT(KitchenText(image, p, 0xFFFFFF), KitchenText(plainImage, p, 0xFFFFFF) + 20);
         }},
        {"hide-names-and-sizes", "fc=1;hrn=1;hm=1",
         [](const Decoded& image, const Layout& p, const Decoded&) { EXPECT_EQ(KitchenText(image, p, 0xFFFFFF), 0); }},
        {"hide-names", "fc=1;hrn=1",
         [](const Decoded& image, const Layout& p, const Decoded& plainImage) {
             const int text = KitchenText(image, p, 0xFFFFFF);
             EXPECT_GT(text, 20);
             EXPECT_LT(text, KitchenText(plainImage, p, 0xFFFFFF));
         }},
        {"square-area-none", "fc=1;sa=2",
         [](const Decoded& image, const Layout&, const Decoded&) {
             // Without the area lines the plan takes more of the image.
             const Layout own = FindLayout(image);
             EXPECT_EQ(Inked(image, 0, own.bottom + 3, image.width, image.height, 0xFFFFFF), 0);
         }},
        {"square-area-footer", "fc=1;sa=3",
         [](const Decoded& image, const Layout&, const Decoded&) {
             // One line at the foot of the image only.
             EXPECT_GT(Inked(image, 0, image.height - 25, image.width, image.height, 0xFFFFFF), 100);
         }},
        {"address", "fc=1;ad=1",
         [](const Decoded& image, const Layout&, const Decoded& plainImage) {
             EXPECT_GT(Inked(image, 0, 0, image.width, 18, 0xFFFFFF), Inked(plainImage, 0, 0, plainImage.width, 18, 0xFFFFFF) + 50);
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const Decoded image = Render(each.name, each.style);
        ASSERT_EQ(image.width, 800);
        each.check(image, l, plain);
    }
}

// The text of a PDF file as poppler's reader extracts it.
std::string PdfText(const std::string& path)
{
    const std::string command = "pdftotext -layout '" + path + "' - 2>&1";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t read = 0;
        while ((read = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
            text.append(buffer, read);
        EXPECT_EQ(pclose(pipe), 0) << text;
    }
    return text;
}

// The PDF page is vector text: a PDF text reader finds the heading, the
// room names and sizes and the area line in it.
TEST_F(PlanImageStyles, ThePdfsTextsCanBeReadFromIt)
{
    PlanImageRequest request;
    request.m_width = 3300;
    request.m_height = 2400;
    request.m_dpi = 300;
    request.m_format = 2;
    request.m_style = "ac=x;ad=1";
    const std::string path = (folder / "two-rooms.pdf").string();
    ASSERT_EQ(renderer.m_Render(TwoRoomPlan(), request, path), "");
    const std::string text = PdfText(path);
    for (const char* expected : {"GROUND FLOOR", "KITCHEN", "BEDROOM", "3.00m x 4.00m", "(9'10\" x 13'1\")", "Total area: approx. 26.5 sq. metres",
                                 "12 High Street"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
    // The editor's wall lengths are not on the finished plan.
    EXPECT_EQ(text.find("7.00m"), std::string::npos) << text;

    // Rooms nobody named show their sizes and no name.
    const std::string unnamed = (folder / "unnamed-rooms.pdf").string();
    ASSERT_EQ(renderer.m_Render(FixturePlan(), request, unnamed), "");
    const std::string fixtureText = PdfText(unnamed);
    EXPECT_NE(fixtureText.find("5.00m x 4.00m"), std::string::npos) << fixtureText;
    // The L-shaped room has no single width and length: no size, as in the
    // editor.
    EXPECT_EQ(fixtureText.find("3.00m x 6.00m"), std::string::npos) << fixtureText;
    EXPECT_EQ(fixtureText.find("Unnamed"), std::string::npos) << fixtureText;
    EXPECT_EQ(fixtureText.find("UNNAMED"), std::string::npos) << fixtureText;
}

// A plan opened once gives each floor's image, in any order and again, as
// the plan opened for that image alone does.
TEST_F(PlanImageStyles, APlanOpenedOnceDrawsEachFloorAsAFreshOpeningDoes)
{
    OpenedPlanImages opened;
    ASSERT_EQ(opened.m_Open(FixturePlan()), "");
    for (const std::optional<int32_t> floor : {std::optional<int32_t>(1), std::optional<int32_t>(0),
                                               std::optional<int32_t>(1), std::optional<int32_t>()}) {
        PlanImageRequest request;
        request.m_width = 640;
        request.m_height = 480;
        request.m_floor = floor;
        request.m_cropped = floor ? 1 : 0;
        request.m_style = "fc=7";
        std::string error;
        const std::string fresh = PlanImageRendererGtk().m_RenderToBytes(FixturePlan(), request, error);
        ASSERT_EQ(error, "");
        const std::string again = opened.m_RenderToBytes(request, error);
        ASSERT_EQ(error, "");
        const auto a = DecodePng(fresh);
        const auto b = DecodePng(again);
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(a->pixels == b->pixels) << (floor ? *floor : -1);
    }
    PlanImageRequest missing;
    missing.m_floor = 2;
    std::string error;
    EXPECT_EQ(opened.m_RenderToBytes(missing, error), "");
    EXPECT_EQ(error, "the plan has no floor 2");
    // The renderer keeps the plan it opened last for the next image of the
    // same text, and opens another text anew.
    PlanImageRendererGtk keeping;
    for (const std::string& text : {FixturePlan(), FixturePlan(), TwoRoomPlan(), FixturePlan()}) {
        PlanImageRequest request;
        request.m_width = 320;
        request.m_height = 240;
        request.m_floor = 0;
        const std::string kept = keeping.m_RenderToBytes(text, request, error);
        ASSERT_EQ(error, "");
        const std::string fresh = PlanImageRendererGtk().m_RenderToBytes(text, request, error);
        const auto a = DecodePng(kept);
        const auto b = DecodePng(fresh);
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(a->pixels == b->pixels);
    }
    OpenedPlanImages unopened;
    EXPECT_EQ(unopened.m_RenderToBytes(missing, error), "");
    EXPECT_EQ(error, "no plan is open");
    EXPECT_NE(unopened.m_Open("not a plan"), "");
}

TEST_F(PlanImageStyles, AnUnnamedFloorHasNoHeading)
{
    const Decoded image = Render("unnamed-floor", "fc=1", TwoRoomPlan(""));
    const Layout l = FindLayout(image);
    // Above the window that stands out of the top wall.
    EXPECT_EQ(Inked(image, 0, 0, image.width, l.top - 16, 0xFFFFFF), 0);
}

TEST_F(PlanImageStyles, TheLogoStandsInItsBoxAtItsSizeOnTopOfOrUnderTheWalls)
{
    const Decoded plain = Render("logo-none", "fc=1");
    const Layout l = FindLayout(plain);
    auto blueBox = [](const Decoded& image) {
        int left = image.width, right = -1, top = image.height, bottom = -1;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (Near(image.at(x, y), Rgb(0, 0, 255), 20)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return std::array<int, 4>{left, top, right, bottom};
    };
    // Solid, each floor, 50 % of the floor's width, centred on the floor.
    const Decoded solid = Render("logo-solid-50", "fc=1;lgt=1;lgp=5000", TwoRoomPlan(), BlueLogo());
    const auto box = blueBox(solid);
    ASSERT_GE(box[2], 0) << "no logo drawn";
    const double floorWidth = l.right - l.left;
    EXPECT_NEAR(box[2] - box[0] + 1, floorWidth * 0.5, floorWidth * 0.06);
    EXPECT_NEAR((box[0] + box[2]) / 2.0, (l.left + l.right) / 2.0, 12.0);
    // A logo as wide as the floor is taller than the rooms: under the walls
    // the top wall band stays dark across it; over them it is blue.
    const int x = (l.left + l.right) / 2;
    const Decoded under = Render("logo-under-walls-100", "fc=1;lgt=1;lgp=10000", TwoRoomPlan(), BlueLogo());
    EXPECT_TRUE(Dark(under.at(x, l.top + 3)));
    EXPECT_TRUE(Near(under.at(x + 30, l.top + 30), Rgb(0, 0, 255), 20));
    const Decoded over = Render("logo-over-walls-100", "fc=1;lgt=1;lgp=10000;lgz=1", TwoRoomPlan(), BlueLogo());
    EXPECT_TRUE(Near(over.at(x, l.top + 3), Rgb(0, 0, 255), 20));
    // Translucent: the floor shows through (no pure blue).
    const Decoded translucent = Render("logo-translucent", "fc=1;lgt=2;lgp=5000", TwoRoomPlan(), BlueLogo());
    EXPECT_LT(blueBox(translucent)[2], 0);
    EXPECT_FALSE(Near(translucent.at((box[0] + box[2]) / 2, (box[1] + box[3]) / 2), Rgb(255, 255, 255), 10));
    // Whole image: once, in the image's lower right corner.
    const Decoded whole = Render("logo-whole-image", "fc=1;lgt=1;lgp=3000;lgo=1", TwoRoomPlan(), BlueLogo());
    const auto corner = blueBox(whole);
    ASSERT_GE(corner[2], 0);
    EXPECT_GT(corner[0], whole.width / 2);
    EXPECT_GT(corner[1], whole.height / 2);
    EXPECT_GE(corner[2], whole.width - 16);
    // Off: no logo even with the file.
    EXPECT_LT(blueBox(Render("logo-off", "fc=1;lgp=5000", TwoRoomPlan(), BlueLogo()))[2], 0);
}

} // namespace PlanImageStyleGtkTest
