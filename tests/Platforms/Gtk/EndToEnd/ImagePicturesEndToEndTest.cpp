// The pictures of the image pack in the window: the toolbars and a door's
// menu show the pictures the build made, not the placeholder's grey frame
// with the image's name; a menu row with a tick box shows its whole text
// after the box; and at a screen scale of 2 the toolbar shows the pictures
// made at twice the size, pixel for pixel.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <cairo.h>
#include <nlohmann/json.hpp>

#include "tests/support/PlanJsonFixtures.h"

#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"
#include "tests/Platforms/Gtk/EndToEnd/ScreenReading.h"

namespace image_pictures_e2e {

using namespace tarvex_e2e;

// A picture the build made (ARGB, premultiplied as Cairo keeps it).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

Picture LoadPicture(const std::string& file)
{
    Picture picture;
    const std::string path = std::string(TARVEX_E2E_SCREENSHOT_DIR) + "/../../data/images/" + file;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        picture.width = cairo_image_surface_get_width(surface);
        picture.height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                picture.pixels.push_back(*reinterpret_cast<const uint32_t*>(data + std::size_t(y) * std::size_t(stride)
                                                                            + 4 * std::size_t(x)));
    }
    cairo_surface_destroy(surface);
    return picture;
}

// A rectangle of the screen, row by row, as 0xRRGGBB.
struct Screen {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const
    {
        return pixels[std::size_t(y - top) * std::size_t(width) + std::size_t(x - left)];
    }
};

Screen Grab(ProgramSession& session, int left, int top, int width, int height)
{
    Screen screen{left, top, width, height, {}};
    for (int y = top; y < top + height; ++y) {
        std::vector<uint32_t> row = session.m_Row(left, y, width);
        row.resize(std::size_t(width), 0);
        screen.pixels.insert(screen.pixels.end(), row.begin(), row.end());
    }
    return screen;
}

bool Near(uint32_t a, uint32_t b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 3)
            return false;
    return true;
}

// Where the picture shows on the screen at its own pixel size: the top
// left corner of the place where every fully opaque pixel of the picture
// is on the screen; (-1, -1) when it shows nowhere. A picture scaled to
// the place (blurred) does not match.
std::pair<int, int> FindPicture(const Screen& screen, const Picture& picture)
{
    std::vector<std::pair<int, int>> opaque;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if ((picture.pixels[std::size_t(y * picture.width + x)] >> 24) == 0xFF)
                opaque.emplace_back(x, y);
    if (opaque.size() < 20)
        return {-1, -1};
    const auto colour = [&](int x, int y) { return picture.pixels[std::size_t(y * picture.width + x)] & 0xFFFFFF; };
    for (int top = screen.top; top + picture.height <= screen.top + screen.height; ++top)
        for (int left = screen.left; left + picture.width <= screen.left + screen.width; ++left) {
            bool all = true;
            for (const auto& [x, y] : opaque)
                if (!Near(screen.at(left + x, top + y), colour(x, y))) {
                    all = false;
                    break;
                }
            if (all)
                return {left, top};
        }
    return {-1, -1};
}

// Pixels of the placeholder's light grey fill (0xE8E8E8) in the rectangle: a
// placeholder covers some two thousand, the real pictures a few at most.
int PlaceholderPixels(const Screen& screen)
{
    int count = 0;
    for (const uint32_t pixel : screen.pixels)
        count += pixel == 0xE8E8E8 ? 1 : 0;
    return count;
}

// Waits up to 20 seconds for the picture to show in the rectangle.
std::pair<int, int> WaitForPicture(ProgramSession& session, const std::array<int, 4>& rect, const Picture& picture)
{
    std::pair<int, int> found{-1, -1};
    for (const auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end && found.first < 0;) {
        found = FindPicture(Grab(session, rect[0], rect[1], rect[2], rect[3]), picture);
        if (found.first < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return found;
}

bool IsDark(uint32_t pixel) { return (pixel & 0xFF) < 0x20 && ((pixel >> 8) & 0xFF) < 0x20 && (pixel >> 16) < 0x20; }

// The two-room plan with its door made 900 wide in the middle of the first
// room's top wall.
nlohmann::json PlanWithADoor()
{
    nlohmann::json plan = tarvex_test::TwoRoomPlanWithStairsJson();
    std::vector<nlohmann::json*> doors;
    FindItems(plan, 6, doors);
    for (nlohmann::json* door : doors) {
        (*door)["size"] = 900;
        (*door)["onSide"] = 2000;
    }
    return plan;
}

TEST_F(ProgramEndToEnd, TheToolbarsAndADoorsMenuShowTheBuiltPictures)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {session.m_WritePlan(PlanWithADoor())});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    const auto [width, height] = WindowSize(session);
    ASSERT_GT(width, 600);

    // The main item toolbar: the doors' button shows the single door.
    const Picture door = LoadPicture("door_single.png");
    ASSERT_EQ(door.width, 32) << "the built door picture";
    const auto doorAt = WaitForPicture(session, {0, 0, width, 64}, door);
    session.m_SaveScreenshot("pictures-main-toolbar", 0, 0, width, 64);
    EXPECT_GE(doorAt.first, 0) << "the door button shows the door's picture\n" << session.m_Diagnostics();
    EXPECT_LT(PlaceholderPixels(Grab(session, 0, 0, width, 64)), 300) << "no placeholder in the main toolbar";

    // The bottom toolbar: save and address show their icons; no cell
    // (the undo button's among them) shows the placeholder. Its 48 pixels
    // high pictures reach below the window's edge.
    const std::array<int, 4> bottom{0, height - 50, width, 56};
    EXPECT_GE(WaitForPicture(session, bottom, LoadPicture("bt_save.png")).first, 0) << "save";
    EXPECT_GE(WaitForPicture(session, bottom, LoadPicture("button_address.png")).first, 0) << "address";
    session.m_SaveScreenshot("pictures-bottom-toolbar", 0, height - 50, width, 50);
    EXPECT_LT(PlaceholderPixels(Grab(session, 0, height - 50, width, 50)), 300);

    // The doors' sub-toolbar, opened by resting on the door button.
    ASSERT_GE(doorAt.first, 0);
    session.m_Run(
        {"/usr/bin/xdotool", "mousemove", std::to_string(doorAt.first + 16), std::to_string(doorAt.second + 24)});
    const auto doubleAt = WaitForPicture(session, {0, 0, width, 200}, LoadPicture("door_double.png"));
    session.m_SaveScreenshot("pictures-doors-sub-toolbar", 0, 0, width, 200);
    EXPECT_GE(doubleAt.first, 0) << "the double door's picture in the doors' sub-toolbar";
    EXPECT_LT(PlaceholderPixels(Grab(session, 0, 0, width, 200)), 300);
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(width / 2), std::to_string(height / 2)});
    std::this_thread::sleep_for(std::chrono::seconds(1));

    // The door: a gap in the first room's top wall.
    int wallTop = -1;
    for (int y = 70; y < height / 2 && wallTop < 0; ++y)
        if (IsDark(session.m_Pixel(width / 8, y)))
            wallTop = y;
    ASSERT_GT(wallTop, 0);
    int wallBottom = wallTop;
    while (IsDark(session.m_Pixel(width / 8, wallBottom + 1)))
        ++wallBottom;
    const int wallMiddle = (wallTop + wallBottom) / 2;
    const std::vector<uint32_t> along = session.m_Row(0, wallMiddle, width / 2);
    int gapLeft = -1;
    int gapRight = -1;
    for (int x = width / 16; x < int(along.size()); ++x)
        if (!IsDark(along[std::size_t(x)])) {
            if (gapLeft < 0)
                gapLeft = x;
            gapRight = x;
        } else if (gapLeft >= 0) {
            break;
        }
    ASSERT_GT(gapRight, gapLeft) << "the door's gap in the wall";
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string((gapLeft + gapRight) / 2),
                   std::to_string(wallMiddle), "sleep", "0.2", "click", "1"});
    std::array<int, 4> box = WaitForMenu(session, width, height, 20, 20);
    session.m_SaveScreenshot("pictures-door-menu");
    ASSERT_TRUE(MenuShows(box)) << session.m_Diagnostics();
    const std::vector<TextBand> rows = CommandBands(session, box);
    ASSERT_GE(rows.size(), 5u);
    // "Glazing/Frame..." opens the rows with tick boxes.
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(rows[4].left + 20),
                   std::to_string((rows[4].top + rows[4].bottom) / 2), "sleep", "0.2", "click", "1"});
    std::this_thread::sleep_for(std::chrono::seconds(2));
    box = WaitForMenu(session, width, height, 20, 20);
    session.m_SaveScreenshot("pictures-door-glazing-menu");
    ASSERT_TRUE(MenuShows(box)) << session.m_Diagnostics();
    // Its rows: the glazing kinds with radio buttons (one chosen), the door
    // frame with a tick box, then "< Back" without an image. Each image is
    // drawn at its own size in the icon column and its row's text starts
    // where the text of "< Back" starts, after the image.
    const Screen menu = Grab(session, box[0], box[1], box[2] - box[0] + 1, box[3] - box[1] + 1);
    const std::vector<TextBand> texts = CommandBands(session, box);
    ASSERT_GE(texts.size(), 3u);
    const int textLeft = texts.back().left;
    for (const char* name : {"tickboxticked.png", "radioselected.png", "radiounselected.png"}) {
        const Picture picture = LoadPicture(name);
        const auto at = FindPicture(menu, picture);
        ASSERT_GE(at.first, 0) << name << " in the menu";
        EXPECT_LT(at.first + picture.width, textLeft) << name;
        // The first text pixel right of the image, in the image's rows.
        int first = -1;
        for (int y = at.second; y < at.second + picture.height; ++y)
            for (int x = at.first + picture.width + 1; x < box[2]; ++x)
                if (IsMenuCommandPixel(menu.at(x, y)) && (first < 0 || x < first))
                    first = x;
        EXPECT_NEAR(first, textLeft, 3) << name << ": the row's text starts after its image, whole";
    }
}

TEST_F(ProgramEndToEnd, AtScaleTwoTheToolbarShowsThePicturesMadeAtTwiceTheSize)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {session.m_WritePlan(PlanWithADoor())}, "C.UTF-8", {{"GDK_SCALE", "2"}});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    const Picture door = LoadPicture("door_single@2x.png");
    ASSERT_EQ(door.width, 64) << "the built door picture at twice the size";
    const auto doorAt = WaitForPicture(session, {0, 0, 400, 128}, door);
    session.m_SaveScreenshot("pictures-main-toolbar-scale-two", 0, 0, 1280, 128);
    EXPECT_GE(doorAt.first, 0) << "the door button shows the door's picture at twice the size, pixel for pixel\n"
                               << session.m_Diagnostics();
}

} // namespace image_pictures_e2e
