// The image store on Linux: reading the image pack, finding images by name,
// drawing them, textures, file images and damaged packs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GtkTestSupport.h"
#include "Platforms/Gtk/CQVRPNGGtk.h"
#include "Platforms/Gtk/ImagePack.h"
#include "Platforms/Gtk/PNGStoreGtk.h"
#include "core/CoreLog.h"
#include "drawing/CPNGCreator.h"
#include "Platforms/Gtk/CairoHandles.h"

#include <cairo.h>

using namespace GtkTest;

namespace {

// Follows images from the bytes of a pack to pixels on a drawing surface. A store reads the pack
// and gives each entry an index in pack order; a surface then draws by index, or by a name that
// the store turns into an index, asking an optional loader for names it lacks. Each fixture test
// gets a fresh store and surface, so images added or failures remembered in one test do not reach
// another. Further tests feed the store damaged or handmade packs. The last one checks the built
// pack against the name and size tables and the names found in the sources.
const std::string kFixturePack = std::string(TARVEX_TEST_DATA_DIR) + "/fixture-images.pack";

// A file that cannot be opened gives an empty string, so tests that cut or patch the bytes check
// the size first.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Captures the core's diagnostic lines while it lives.
class CapturedLog {
public:
    CapturedLog()
    {
        // Setting a sink returns the one before it, which the destructor puts back. The sink
        // captures this object and must not stay installed after it is gone.
        m_previous = Tarvex::SetCoreLogSink([this](std::string_view line) { m_lines.emplace_back(line); });
    }
    ~CapturedLog() { Tarvex::SetCoreLogSink(m_previous); }
    std::vector<std::string> m_lines;

private:
    Tarvex::CoreLogSink m_previous;
};

// A loader that makes a 2 x 2 image for the names it knows.
class FakeCreator : public CPNGCreator {
public:
    // Counts failed requests too, so a test can tell whether the store asked again or remembered
    // the answer.
    std::unique_ptr<CQVRPNG> m_CreatePNG(const std::string& name) override
    {
        ++m_calls;
        if (name != "made.png")
            return nullptr;
        // Each call makes a new image because ownership passes to the caller.
        return std::make_unique<CQVRPNGGtk>(name, m_red.data(), m_red.size());
    }
    int m_calls = 0;
    std::string m_red = ReadFile(std::string(TARVEX_TEST_DATA_DIR) + "/red.png");
};

// The store is declared before the surface because the surface is built with its address. One plan
// unit is one pixel here, so the coordinates in the tests are pixels, and the white background
// shows which pixels were left alone.
class ImageStoreTest : public ::testing::Test {
protected:
    ImageStoreTest() : m_store(kFixturePack), m_surface(NeutralMapping(), 200, 200, &m_store)
    {
        m_surface.m_Clear(White);
    }
    // Colours come back as 0x00BBGGRR, so red reads as 0x0000FF.
    uint32_t At(int x, int y) const { return m_surface.m_GetPixelColour(x, y); }
    PNGStoreGtk m_store;
    DrawingEditorGtk m_surface;
};

} // namespace

TEST_F(ImageStoreTest, ReadsEveryEntryOfThePackInOrder)
{
    ASSERT_EQ(m_store.m_GetImageCount(), 4);
    // With no loader, only images already in the store can be found.
    EXPECT_EQ(m_store.m_GetImageIndex(nullptr, "red.png"), 0);
    EXPECT_EQ(m_store.m_GetImageIndex(nullptr, "green_marked.png"), 1);
    EXPECT_EQ(m_store.m_GetImageIndex(nullptr, "tile.png"), 2);
    EXPECT_EQ(m_store.m_GetImageIndex(nullptr, "broken.png"), 3);
    auto* red = dynamic_cast<CQVRPNGGtk*>(m_store.m_GetImage(0));
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->m_name, "red.png");
    EXPECT_EQ(red->m_width, 20);
    EXPECT_EQ(red->m_height, 10);
    // The entry that is not a PNG keeps its place but has no pixels.
    auto* broken = dynamic_cast<CQVRPNGGtk*>(m_store.m_GetImage(3));
    ASSERT_NE(broken, nullptr);
    // Dropping the broken entry instead would shift the index of every image after it.
    EXPECT_EQ(broken->m_GetSurface(), nullptr);
    EXPECT_EQ(broken->m_width, 0);
    // Index 4 is one past the last entry; both ends of the range give null.
    EXPECT_EQ(m_store.m_GetImage(4), nullptr);
    EXPECT_EQ(m_store.m_GetImage(-1), nullptr);
}

TEST_F(ImageStoreTest, NamesAreFoundIgnoringCaseAndFailuresAreRemembered)
{
    FakeCreator creator;
    // The name is already in the pack apart from its case, so the loader must not be asked.
    EXPECT_EQ(m_store.m_GetImageIndex(&creator, "Red.PNG"), 0);
    EXPECT_EQ(creator.m_calls, 0);
    // The first request asks the loader and fails; the second is answered from the remembered
    // failure, so the count stays at 1.
    EXPECT_EQ(m_store.m_GetImageIndex(&creator, "missing.png"), -1);
    EXPECT_EQ(m_store.m_GetImageIndex(&creator, "missing.png"), -1);
    EXPECT_EQ(creator.m_calls, 1);
    // The loader's image is appended.
    EXPECT_EQ(m_store.m_GetImageIndex(&creator, "made.png"), 4);
    EXPECT_EQ(m_store.m_GetImageIndex(&creator, "made.png"), 4);
    EXPECT_EQ(creator.m_calls, 2);
    EXPECT_EQ(m_store.m_GetImageCount(), 5);
}

TEST_F(ImageStoreTest, SetImageReplacesByNameOrAppends)
{
    const std::string red = ReadFile(std::string(TARVEX_TEST_DATA_DIR) + "/red.png");
    // This failed lookup is needed: it makes the store remember the name as missing before an
    // image of that name arrives.
    EXPECT_EQ(m_store.m_GetImageIndex(nullptr, "logo.png"), -1);
    // A name recorded as failed gets the new image appended.
    EXPECT_EQ(m_store.m_SetImage(std::make_unique<CQVRPNGGtk>("logo.png", red.data(), red.size())), 4);
    EXPECT_EQ(m_store.m_GetImageIndex(nullptr, "logo.png"), 4);
    // A known name keeps its index.
    EXPECT_EQ(m_store.m_SetImage(std::make_unique<CQVRPNGGtk>("tile.png", red.data(), red.size())), 2);
    EXPECT_EQ(static_cast<CQVRPNGGtk*>(m_store.m_GetImage(2))->m_width, 20);
    EXPECT_EQ(m_store.m_GetImageCount(), 5);
}

TEST_F(ImageStoreTest, FitKeepsTheAspectAndCentresInTheRectangle)
{
    // 100 x 50 into (0, 0, 40, 40): (0, 10) - (40, 30). Its blue 10 x 10
    // mark in the top left corner becomes 4 x 4.
    ASSERT_TRUE(m_surface.m_DrawImage(1, CMRect(0, 0, 40, 40), true, false));
    EXPECT_EQ(At(20, 9), 0xFFFFFFu);
    EXPECT_EQ(At(20, 11), static_cast<uint32_t>(Green));
    EXPECT_EQ(At(20, 28), static_cast<uint32_t>(Green));
    EXPECT_EQ(At(20, 31), 0xFFFFFFu);
    EXPECT_EQ(At(1, 11), static_cast<uint32_t>(Blue));
    // Too wide a rectangle: the height fits and the width is centred.
    ASSERT_TRUE(m_surface.m_DrawImage(1, CMRect(0, 100, 200, 150), true, false));
    EXPECT_EQ(At(49, 125), 0xFFFFFFu);
    EXPECT_EQ(At(51, 102), static_cast<uint32_t>(Blue));
    EXPECT_EQ(At(51, 125), static_cast<uint32_t>(Green));
    EXPECT_EQ(At(148, 125), static_cast<uint32_t>(Green));
    EXPECT_EQ(At(151, 125), 0xFFFFFFu);
    KeepArtefact(m_surface, "images-fit");
}

TEST_F(ImageStoreTest, WithoutFitTheImageKeepsItsSize)
{
    // 20 x 10 centred in (0, 0, 100, 100): at (40, 45).
    ASSERT_TRUE(m_surface.m_DrawImage(0, CMRect(0, 0, 100, 100), false, false));
    EXPECT_EQ(At(39, 50), 0xFFFFFFu);
    EXPECT_EQ(At(40, 45), static_cast<uint32_t>(Red));
    EXPECT_EQ(At(59, 54), static_cast<uint32_t>(Red));
    EXPECT_EQ(At(60, 50), 0xFFFFFFu);
    // A rectangle without size puts the top left at its corner.
    ASSERT_TRUE(m_surface.m_DrawImage(0, CMRect(7, 109, 7, 109), false, false));
    EXPECT_EQ(At(7, 109), static_cast<uint32_t>(Red));
    EXPECT_EQ(At(26, 118), static_cast<uint32_t>(Red));
    EXPECT_EQ(At(27, 118), 0xFFFFFFu);
    // With fit and no height, also natural size.
    ASSERT_TRUE(m_surface.m_DrawImage(0, CMRect(100, 150, 180, 150), true, false));
    EXPECT_EQ(At(119, 159), static_cast<uint32_t>(Red));
    EXPECT_EQ(At(120, 159), 0xFFFFFFu);
}

TEST_F(ImageStoreTest, FadedImageIsDrawnAtFortyPercent)
{
    ASSERT_TRUE(m_surface.m_DrawImage(0, CMRect(0, 0, 20, 10), false, true));
    // Red at 40 % over white: green and blue channels 255 x 0.6.
    const uint32_t c = At(10, 5);
    // The low byte is red, which is full in both the image and the background, so fading leaves it
    // at 255. The tolerance on green allows for rounding.
    EXPECT_EQ(c & 0xFF, 0xFFu);
    EXPECT_NEAR(static_cast<int>((c >> 8) & 0xFF), 153, 2);
}

TEST_F(ImageStoreTest, BadIndicesAndBrokenImagesDrawNothing)
{
    // One index below the range, one just past it, one far past it, and the entry without pixels.
    for (int index : {-1, 4, 1000, 3})
        EXPECT_FALSE(m_surface.m_DrawImage(index, CMRect(0, 0, 100, 100), true, false)) << index;
    // A surface made without a store must refuse to draw both by index and by name.
    DrawingEditorGtk noStore(NeutralMapping(), 10, 10);
    EXPECT_FALSE(noStore.m_DrawImage(0, CMRect(0, 0, 10, 10), false, false));
    EXPECT_FALSE(noStore.m_DrawImageByName("red.png", CMPoint(0, 0)));
    // Every tenth pixel both ways is enough: an image fitted into the 100 x 100 rectangle would
    // cover many of these points.
    for (int y = 0; y < 200; y += 10)
        for (int x = 0; x < 200; x += 10)
            ASSERT_EQ(At(x, y), 0xFFFFFFu);
}

TEST_F(ImageStoreTest, ImagesByNameGoThroughTheStore)
{
    EXPECT_TRUE(m_surface.m_DrawImageByName("red.png", CMPoint(10, 20)));
    EXPECT_EQ(At(10, 20), static_cast<uint32_t>(Red));
    EXPECT_EQ(At(29, 29), static_cast<uint32_t>(Red));
    EXPECT_EQ(At(30, 29), 0xFFFFFFu);
    // The lookup ignores case here too. The 100 x 50 image becomes 40 x 20, covering rows 110 to
    // 129, so (20, 120) lies inside it.
    EXPECT_TRUE(m_surface.m_DrawImageByNameInRect("GREEN_MARKED.png", CMRect(0, 100, 40, 140), true, false));
    EXPECT_EQ(At(20, 120), static_cast<uint32_t>(Green));
    // Unknown names go to the store's loader once.
    FakeCreator creator;
    m_store.m_loader = &creator;
    EXPECT_FALSE(m_surface.m_DrawImageByName("nothing.png", CMPoint(0, 0)));
    EXPECT_TRUE(m_surface.m_DrawImageByName("made.png", CMPoint(150, 150)));
    EXPECT_EQ(At(150, 150), static_cast<uint32_t>(Red));
    // One call for each unknown name; the names found in the pack before did not reach a loader.
    EXPECT_EQ(creator.m_calls, 2);
}

TEST_F(ImageStoreTest, TexturesTileFromTheWorldOrigin)
{
    // The 4 x 4 tile: black top left and bottom right quarters, white others.
    const std::vector<CRealPoint> square = {CRealPoint(0, 0), CRealPoint(40, 0), CRealPoint(40, 40), CRealPoint(0, 40)};
    // A pixel's place in the tile is its coordinate modulo 4. (37, 5) falls on (1, 1), which is
    // black, and (39, 5) on (3, 1), which is white, so the pattern has not drifted after nine
    // repeats.
    m_surface.m_FillPolygonTextured(square, 2);
    EXPECT_EQ(At(1, 1), 0u);
    EXPECT_EQ(At(3, 1), 0xFFFFFFu);
    EXPECT_EQ(At(3, 3), 0u);
    EXPECT_EQ(At(5, 5), 0u);
    EXPECT_EQ(At(37, 5), 0u);
    EXPECT_EQ(At(39, 5), 0xFFFFFFu);
    // A bad index fills nothing.
    const std::vector<CRealPoint> other = {CRealPoint(100, 100), CRealPoint(140, 100), CRealPoint(140, 140)};
    // Entry 3 has no pixels and 99 is out of range. The point checked below lies inside the
    // triangle, so a fill would show there.
    m_surface.m_FillPolygonTextured(other, 3);
    m_surface.m_FillPolygonTextured(other, 99);
    EXPECT_EQ(At(135, 105), 0xFFFFFFu);
}

TEST_F(ImageStoreTest, LoadImageAppendsAFileImageWithoutNamingIt)
{
    const std::string path = std::string(TARVEX_TEST_DATA_DIR) + "/red.png";
    CQVRPNG* image = m_store.m_LoadImage(path);
    ASSERT_NE(image, nullptr);
    // The image carries the full path as its name and takes the next free index, 4.
    EXPECT_EQ(image->m_name, path);
    EXPECT_EQ(static_cast<CQVRPNGGtk*>(image)->m_width, 20);
    EXPECT_EQ(m_store.m_GetImageCount(), 5);
    EXPECT_TRUE(m_surface.m_DrawImage(4, CMRect(0, 0, 0, 0), false, false));
    // Missing and too-short names still give an image, without pixels.
    CQVRPNG* missing = m_store.m_LoadImage(std::string(TARVEX_TEST_DATA_DIR) + "/no-such-file.png");
    // Both failures still take an index, 5 and 6, which brings the count to 7. Drawing them then
    // reports false.
    CQVRPNG* tiny = m_store.m_LoadImage("ab");
    ASSERT_NE(missing, nullptr);
    ASSERT_NE(tiny, nullptr);
    EXPECT_EQ(static_cast<CQVRPNGGtk*>(missing)->m_GetSurface(), nullptr);
    EXPECT_EQ(m_store.m_GetImageCount(), 7);
    EXPECT_FALSE(m_surface.m_DrawImage(5, CMRect(0, 0, 10, 10), false, false));
}

TEST(ImagePackGtk, DamagedPacksGiveAnEmptyStoreAndALogLine)
{
    const std::string good = ReadFile(kFixturePack);
    // Keeps the subtraction in the first case below from wrapping round if the fixture could not
    // be read.
    ASSERT_GT(good.size(), 100u);
    std::string hugeCount = good;
    // The pack starts with a four-byte count, lowest byte first. Setting the top byte turns 4 into
    // 0x7F000004, far more entries than the bytes can hold.
    hugeCount[3] = 0x7F;
    // One entry whose size field reads as -1. The lengths are given because the count contains
    // zero bytes, which would otherwise end the string.
    const std::string badSize
        = std::string("\x01\x00\x00\x00", 4) + ImagePack::EncodeName("a.png") + std::string("\xFF\xFF\xFF\xFF", 4);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The cut at 8 bytes leaves the count and the four bytes before the name's first letter. The
    // cut at 2 bytes leaves half the count.
    const Case cases[] = {
        {"cut inside an entry", good.substr(0, good.size() - 10)},
        {"cut inside a name", good.substr(0, 8)},
        {"count beyond the entries", hugeCount},
        {"negative size", badSize},
        {"only part of the count", good.substr(0, 2)},
    };
    for (const Case& c : cases) {
        // A new log for each case, set up before the store, so that exactly one line can be
        // expected from each pack.
        CapturedLog log;
        PNGStoreGtk store;
        EXPECT_FALSE(store.m_ReadPack(c.bytes)) << c.what;
        // A pack is taken whole or not at all: in the first case the entries before the cut are
        // intact, yet none may remain.
        EXPECT_EQ(store.m_GetImageCount(), 0) << c.what;
        EXPECT_EQ(store.m_GetImageIndex(nullptr, "red.png"), -1) << c.what;
        ASSERT_EQ(log.m_lines.size(), 1u) << c.what;
        // rfind with position 0 looks only at the start of the line, so this tests for a prefix.
        EXPECT_EQ(log.m_lines[0].rfind("PNGStoreGtk::m_ReadPack - ", 0), 0u) << log.m_lines[0];
    }
    // An empty pack is a valid pack of no images.
    PNGStoreGtk empty;
    EXPECT_TRUE(empty.m_ReadPack(ImagePack::Encode({})));
    EXPECT_EQ(empty.m_GetImageCount(), 0);
}

TEST(ImagePackGtk, MissingPackFileGivesAnEmptyStore)
{
    // The log has to exist first because the constructor already reads the file and reports the
    // failure.
    CapturedLog log;
    PNGStoreGtk store(std::string(TARVEX_TEST_DATA_DIR) + "/no-such.pack");
    EXPECT_EQ(store.m_GetImageCount(), 0);
    EXPECT_EQ(log.m_lines.size(), 1u);
}

TEST(ImagePackGtk, NamesAreArchiveStringsInUtf16)
{
    // Three marker bytes, the length 6, then six two-byte characters with the low byte first: 4 +
    // 12 = 16 bytes. The literal is split after \x06 because the letter a would otherwise be read
    // as part of the hex escape.
    EXPECT_EQ(ImagePack::EncodeName("ab.png"),
              std::string("\xFF\xFE\xFF\x06"
                          "a\0b\0.\0p\0n\0g\0",
                          16));
    // 300 does not fit in one length byte, so FF stands there and two bytes follow, low byte
    // first: 0x012C is 300. The text then takes 2 x 300 bytes.
    const std::string longName(300, 'x');
    const std::string encoded = ImagePack::EncodeName(longName);
    EXPECT_EQ(encoded.substr(0, 6), std::string("\xFF\xFE\xFF\xFF\x2C\x01", 6));
    EXPECT_EQ(encoded.size(), 6u + 600u);
    // A name met twice maps to the later image.
    const std::string red = ReadFile(std::string(TARVEX_TEST_DATA_DIR) + "/red.png");
    PNGStoreGtk store;
    // All three entries keep their places. The later a.png wins although its bytes are not a
    // picture.
    ASSERT_TRUE(store.m_ReadPack(ImagePack::Encode({{"a.png", red}, {"b.png", red}, {"a.png", "junk"}})));
    EXPECT_EQ(store.m_GetImageCount(), 3);
    EXPECT_EQ(store.m_GetImageIndex(nullptr, "a.png"), 2);
    EXPECT_EQ(store.m_GetImageIndex(nullptr, "b.png"), 1);
}

TEST(ImagePackGtk, HugeClaimedPicturesAreRefused)
{
    // A PNG header claiming 100000 x 100000 pixels.
    std::string red = ReadFile(std::string(TARVEX_TEST_DATA_DIR) + "/red.png");
    // The bytes patched below are 16 to 23, so the file must reach at least that far.
    ASSERT_GT(red.size(), 24u);
    std::string huge = red;
    // 0x000186A0 is 100000, highest byte first as PNG stores it. Width starts at byte 16 and
    // height at byte 20. At four bytes a pixel such a picture would need 40 GB.
    const unsigned char side[4] = {0x00, 0x01, 0x86, 0xA0};
    for (int i = 0; i < 4; ++i) {
        huge[16 + i] = static_cast<char>(side[i]);
        huge[20 + i] = static_cast<char>(side[i]);
    }
    CQVRPNGGtk image("huge.png", huge.data(), huge.size());
    EXPECT_EQ(image.m_GetSurface(), nullptr);
    EXPECT_EQ(image.m_width, 0);
}

namespace images_gtk_test {

// PNG bytes of a picture of one colour, w x h pixels.
std::string SolidPng(int w, int h, double r, double g, double b)
{
    CairoSupport::CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    {
        // The context lives in its own block so that it is released before the surface is written
        // out.
        CairoSupport::CairoContext cr(cairo_create(surface.get()));
        cairo_set_source_rgb(cr.get(), r, g, b);
        cairo_paint(cr.get());
    }
    std::string bytes;
    // Cairo delivers the PNG in pieces. Its callback is a plain function pointer that cannot
    // capture, so the string is passed as the closure and each piece is appended to it.
    cairo_surface_write_to_png_stream(
        surface.get(),
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    return bytes;
}

} // namespace images_gtk_test

TEST(ImagePackGtk, PicturesAtTwiceTheSizeAreDrawnOnScaleTwoSurfaces)
{
    // "a" has a blue picture at twice its size; "b" has one of the wrong
    // size, which is kept as an entry but never drawn for "b".
    const std::string red2 = images_gtk_test::SolidPng(2, 2, 1, 0, 0);
    PNGStoreGtk store;
    ASSERT_TRUE(store.m_ReadPack(ImagePack::Encode({{"a.png", red2},
                                                    {"a@2x.png", images_gtk_test::SolidPng(4, 4, 0, 0, 1)},
                                                    {"b.png", red2},
                                                    {"b@2x.png", images_gtk_test::SolidPng(3, 3, 0, 0, 1)},
                                                    {"c@2x.png", images_gtk_test::SolidPng(4, 4, 0, 0, 1)}})));
    EXPECT_EQ(store.m_GetImageCount(), 5);
    // Only a.png at scale 2 turns blue; b.png stays red at both scales because its larger picture
    // is refused.
    const struct {
        const char* name;
        int scale;
        uint32_t colour; // 0xBBGGRR, as m_GetPixelColour reads it
    } cases[] = {{"a.png", 1, 0x0000FF}, {"a.png", 2, 0xFF0000}, {"b.png", 2, 0x0000FF}, {"b.png", 1, 0x0000FF}};
    for (const auto& c : cases) {
        DrawingEditorGtk::Settings settings;
        settings.deviceScale = c.scale;
        DrawingEditorGtk surface(nullptr, NeutralMapping(), 10, 10, &store, nullptr, settings);
        // The picture covers units 2 to 4, which at scale 2 are device pixels 4 to 7. The loops
        // below scale their limits the same way.
        ASSERT_TRUE(surface.m_DrawImageByNameInRect(c.name, CMRect(2, 2, 4, 4), false, false)) << c.name;
        // Every device pixel of the 2 x 2 units holds the one picture's
        // colour: the larger picture is not shrunk into a blur.
        for (int y = 2 * c.scale; y < 4 * c.scale; ++y)
            for (int x = 2 * c.scale; x < 4 * c.scale; ++x)
                EXPECT_EQ(surface.m_GetPixelColour(x, y), c.colour) << c.name << " at scale " << c.scale;
        // The surface was never cleared, so a pixel outside the picture must still be fully
        // transparent.
        EXPECT_EQ(surface.m_GetPixelAlpha(0, 0), 0);
    }
    auto* a = dynamic_cast<CQVRPNGGtk*>(store.m_GetImage(store.m_GetImageIndex(nullptr, "a.png")));
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->m_GetDoubleSurface(), nullptr);
    // The larger picture hangs on the normal one without changing the size it reports.
    EXPECT_EQ(a->m_GetPixelSize(), CMPoint(2, 2));
}

namespace images_gtk_test {

std::string SourceRoot()
{
    const std::string data = TARVEX_TEST_DATA_DIR;
    // Cuts at the last /tests/, so /src/tests/data gives /src. Without that part in the path, the
    // whole path is returned.
    return data.substr(0, data.rfind("/tests/"));
}

// The lines of a table file of the tools, comments left out.
std::vector<std::string> TableLines(const std::string& path)
{
    // A missing file gives no lines rather than an error, so callers have to notice an empty table
    // themselves.
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    return lines;
}

// Every image name the program's sources spell out ("door_single.png").
std::set<std::string> NamesInTheSources()
{
    namespace fs = std::filesystem;
    // A name must start with a small letter and may not contain @, so the @2x names are never
    // collected. Names put together at run time are not seen either.
    const std::regex literal("\"([a-z][A-Za-z0-9_-]*\\.png)\"");
    std::set<std::string> names;
    // The tests are left out on purpose: the names they make up, such as red.png, need not be in
    // the built pack.
    for (const char* folder :
         {"core", "strings", "drawing", "model", "mesh", "persistence", "render", "editor", "ui", "api", "Platforms"}) {
        const fs::path root = fs::path(SourceRoot()) / folder;
        // The directory iterator would throw on a folder that does not exist.
        if (!fs::is_directory(root))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            std::ifstream file(entry.path());
            for (std::string line; std::getline(file, line);) {
                // A cheap search first, since running the regular expression on every source line
                // would be slow.
                if (line.find(".png\"") == std::string::npos)
                    continue;
                // One line can hold several names. Group 1 is the name without its quotes.
                for (auto it = std::sregex_iterator(line.begin(), line.end(), literal); it != std::sregex_iterator();
                     ++it)
                    names.insert((*it)[1]);
            }
        }
    }
    return names;
}

// True when the picture shows something: some pixel not fully transparent
// and not every pixel alike.
bool ShowsSomething(cairo_surface_t* surface)
{
    // Cairo requires a flush before the pixels are read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    // Rows can be longer than 4 x width bytes, so each row is found through the stride.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Every pixel is compared with the first, which requires a surface of at least one pixel with
    // four bytes each.
    const uint32_t first = *reinterpret_cast<const uint32_t*>(data);
    bool opaque = false;
    bool varied = false;
    for (int y = 0; y < h && !(opaque && varied); ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride + 4 * x);
            // The top byte of a pixel is its alpha.
            opaque = opaque || (pixel >> 24) != 0;
            varied = varied || pixel != first;
        }
    return opaque && varied;
}

} // namespace images_gtk_test

TEST(ImagePackGtk, BuiltPackHasAMadePictureOfTheRightSizeAtBothScalesForEveryName)
{
    using namespace images_gtk_test;
    const std::string path = PNGStoreGtk::m_DefaultPackPath();
    // A build without the pack skips the test instead of failing it.
    if (path.empty() || !std::ifstream(path))
        GTEST_SKIP() << "the image pack has not been built";
    PNGStoreGtk store(path);
    std::set<std::string> names;
    for (const std::string& line : TableLines(SourceRoot() + "/tools/image-names.txt"))
        names.insert(line);
    // A missing or nearly empty table would make the loops below pass without checking anything.
    ASSERT_GT(names.size(), 200u);
    for (const std::string& name : NamesInTheSources())
        EXPECT_EQ(names.count(name), 1u) << name << " is used by the program but missing from tools/image-names.txt";

    std::map<std::string, std::pair<int, int>> sizes;
    for (const std::string& line : TableLines(SourceRoot() + "/tools/image-sizes.txt")) {
        std::istringstream fields(line);
        std::string name;
        int w = 0;
        int h = 0;
        ASSERT_TRUE(fields >> name >> w >> h) << line;
        EXPECT_EQ(names.count(name), 1u) << name << " has a size but is no image name";
        sizes[name] = {w, h};
    }
    std::map<std::string, std::string> makers;
    // The list of makers lies in the same folder as the pack.
    const std::string makersPath = path.substr(0, path.rfind('/')) + "/image-makers.txt";
    // The first space ends the name, and the rest of the line is the maker.
    for (const std::string& line : TableLines(makersPath))
        makers[line.substr(0, line.find(' '))] = line.substr(line.find(' ') + 1);

    for (const std::string& name : names) {
        // Adds the image name to every failure message in this round of the loop.
        SCOPED_TRACE(name);
        ASSERT_EQ(makers.count(name), 1u) << "no maker";
        EXPECT_NE(makers[name], "placeholder") << "only the placeholder";
        // Names without a line in the size table must be 48 x 48.
        const auto size = sizes.count(name) != 0 ? sizes[name] : std::pair{48, 48};
        // An unknown name gives index -1, for which the store returns null, so the check below
        // catches it.
        auto* image = dynamic_cast<CQVRPNGGtk*>(store.m_GetImage(store.m_GetImageIndex(nullptr, name)));
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->m_GetSurface(), nullptr);
        EXPECT_EQ(image->m_GetPixelSize(), CMPoint(size.first, size.second));
        EXPECT_TRUE(ShowsSomething(image->m_GetSurface())) << "blank (" << makers[name] << ")";
        const std::string twice = name.substr(0, name.size() - 4) + "@2x.png";
        auto* large = dynamic_cast<CQVRPNGGtk*>(store.m_GetImage(store.m_GetImageIndex(nullptr, twice)));
        ASSERT_NE(large, nullptr) << twice;
        EXPECT_EQ(large->m_GetPixelSize(), CMPoint(2 * size.first, 2 * size.second));
        // Beyond being in the pack, the larger picture must have been accepted as the double of
        // this one.
        EXPECT_NE(image->m_GetDoubleSurface(), nullptr);
        EXPECT_TRUE(ShowsSomething(large->m_GetSurface())) << twice << " is blank";
    }
    // Exactly two entries for each name, so the pack holds no picture that the name table does not
    // list.
    EXPECT_EQ(store.m_GetImageCount(), static_cast<int>(2 * names.size()));
}
