// The sizes of an image format: defaults, presets and their recognition,
// the custom caption, the size after an orientation change, the checks of a
// typed custom size at 96 and 300 dpi, and the body that sends a format.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "editor/SaveFormat.h"
#include "strings/Strings_en_gb.h"
#include "ui/export/ImageSizes.h"

namespace ImageSizesTest {

using namespace Tarvex::editor::ui;

// The static local is built on first use and lives until the program ends, so the returned
// reference stays valid for all the tests.
const Tarvex::editor::Strings& English()
{
    static const Tarvex::editor::Strings_en_gb strings;
    return strings;
}

TEST(ImageSizes, DefaultsByOrientationAndResolution)
{
    struct Case {
        int32_t dpi;
        int32_t orientation;
        double width;
        double height;
    };
    // Pixel sizes belong to 96 dpi; 150 dpi gets the same inch size as 300. The unknown
    // orientation 5 falls back to the square size.
    const Case cases[] = {{96, kPortrait, 768, 1024}, {96, kLandscape, 1024, 768}, {96, kSquare, 1024, 1024},
                          {96, 5, 1024, 1024},        {300, kPortrait, 8, 11},     {300, kLandscape, 11, 8},
                          {300, kSquare, 8, 8},       {150, kLandscape, 11, 8}};
    for (const Case& c : cases) {
        const ImageSize size = DefaultImageSize(c.dpi, c.orientation);
        EXPECT_EQ(size.m_width, c.width) << c.dpi << " " << c.orientation;
        EXPECT_EQ(size.m_height, c.height) << c.dpi << " " << c.orientation;
    }
}

TEST(ImageSizes, PresetsAreRecognisedAndAnythingElseIsCustom)
{
    // 2 to the power of -23, the single-precision epsilon, about 0.00000012. Print presets allow a
    // difference of that order: 11.0000001 is off by less than one step and still matches 11,
    // while 11 + 2 * step is custom.
    const double step = 1.0 / 8388608.0;
    struct Case {
        bool pixels;
        int32_t orientation;
        double width;
        double height;
        int32_t expected;
    };
    // Pixel sides are cut to whole numbers before the comparison, so 640.9 x 480.2 matches 640 x
    // 480. The value for custom comes after the presets and depends on the orientation: 7 for
    // portrait and landscape, 6 for square. The sides must also suit the orientation, so 640 x 480
    // is custom in portrait.
    const Case cases[] = {
        {true, kLandscape, 800, 600, 5},
        {true, kLandscape, 801, 600, 7},
        {true, kLandscape, 640.9, 480.2, 4},
        {true, kLandscape, 1024, 768, 6},
        {true, kPortrait, 480, 600, 4},
        {true, kPortrait, 768.5, 1024, 6},
        {true, kPortrait, 640, 480, 7},
        {true, kSquare, 1024, 1024, 3},
        {true, kSquare, 640, 640, 5},
        {true, kSquare, 700, 700, 6},
        // Inch presets are not offered among pixels.
        {true, kPortrait, 8, 11, 7},
        {false, kPortrait, 8.5, 11, 2},
        {false, kPortrait, 8.5, 11.0000001, 2},
        {false, kPortrait, 8.5, 11 + 2 * step, 7},
        {false, kLandscape, 11, 8, 0},
        {false, kLandscape, 14, 8.5, 1},
        {false, kLandscape, 8, 4, 3},
        {false, kLandscape, 1024, 768, 7},
        {false, kSquare, 6, 6, 1},
        {false, kSquare, 4, 4, 2},
        {false, kSquare, 5, 5, 6},
    };
    for (const Case& c : cases) {
        const int32_t value = c.pixels ? RecognisePixelPreset(c.orientation, c.width, c.height)
                                       : RecognisePrintPreset(c.orientation, c.width, c.height);
        EXPECT_EQ(value, c.expected) << c.orientation << ": " << c.width << " x " << c.height;
    }
    // A recognised preset stands for its own size again.
    const ImageSize letter = PresetImageSize(kPortrait, 2);
    EXPECT_EQ(letter.m_width, 8.5);
    EXPECT_EQ(letter.m_height, 11);
    // The custom value has no size of its own and gives zero, as does an orientation without
    // presets, so a caller cannot use the result as a size without checking.
    const ImageSize custom = PresetImageSize(kLandscape, 7);
    EXPECT_EQ(custom.m_width, 0);
    EXPECT_EQ(PresetImageSize(kSquare, 6).m_width, 0);
    EXPECT_EQ(PresetImageSize(3, 0).m_width, 0);
}

TEST(ImageSizes, CustomCaptionShowsTheSizeOnlyWhenCustomIsSelected)
{
    struct Case {
        int32_t dpi;
        int32_t orientation;
        int32_t selected;
        double width;
        double height;
        const char* expected;
    };
    // Whether the size is shown depends on the custom value of the orientation: 6 shows it for
    // square, where 7 does not. Pixels are cut, 1200.9 to 1200, but inches are rounded, 8.5 to 9
    // and 7.4 to 7.
    const Case cases[] = {
        {96, kLandscape, 5, 800, 600, "Custom"},
        {96, kLandscape, 7, 801, 600, "Custom (801x600)"},
        {96, kLandscape, 7, 1200.9, 900.5, "Custom (1200x900)"},
        {300, kPortrait, 7, 8.5, 12, "Custom (9x12)"},
        {300, kSquare, 6, 7.4, 7.4, "Custom (7x7)"},
        {300, kSquare, 7, 7.4, 7.4, "Custom"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CustomSizeCaption(English(), c.dpi, c.orientation, c.selected, c.width, c.height), c.expected);
    }
}

TEST(ImageSizes, OrientationChangeSwapsSidesOrTakesTheDefault)
{
    struct Case {
        int32_t dpi;
        int32_t orientation;
        double width;
        double height;
        double newWidth;
        double newHeight;
    };
    // Swapping works only for two different, non-zero sides: 8.5 x 14 turns into 14 x 8.5, but 800
    // x 800 or a zero width takes the default of the new orientation. Square takes its default
    // even from a usable size, so 1200 x 900 becomes 1024 x 1024 and not a square of either side.
    const Case cases[] = {
        {96, kPortrait, 1024, 768, 768, 1024},
        {96, kLandscape, 800, 800, 1024, 768},
        {96, kLandscape, 0, 600, 1024, 768},
        {96, kSquare, 1200, 900, 1024, 1024},
        {300, kSquare, 14, 8.5, 8, 8},
        {300, kLandscape, 8.5, 14, 14, 8.5},
        {300, kPortrait, 8, 8, 8, 11},
    };
    for (const Case& c : cases) {
        const ImageSize size = SizeForOrientation(c.dpi, c.orientation, c.width, c.height);
        EXPECT_EQ(size.m_width, c.newWidth) << c.orientation << ": " << c.width << " x " << c.height;
        EXPECT_EQ(size.m_height, c.newHeight) << c.orientation << ": " << c.width << " x " << c.height;
    }
}

TEST(ImageSizes, TypedCustomSizesAreStrippedAndChecked)
{
    struct Case {
        bool pixels;
        const char* typed;
        const char* expected;
    };
    // Both limits are inclusive: 100 to 2048 pixels and 1 to 15 inches. Zero is reported as
    // invalid rather than as below the minimum, unlike 99 pixels or 0.5 inches. "1024.0" is
    // refused for its decimal point although its value is whole.
    const Case cases[] = {
        {true, "1024", ""},
        {true, "1024 px", ""},
        {true, "800'", ""},
        {true, "100", ""},
        {true, "2048", ""},
        {true, "1024.0", "Please use whole numbers only."},
        {true, "99", "Minimum 100 pixels"},
        {true, "2049", "Maximum 2048 pixels"},
        {true, "abc", "Please enter a valid width"},
        {true, "0", "Please enter a valid width"},
        {true, "0x400", ""},
        {false, "8.5", ""},
        {false, "12in", ""},
        {false, "1", ""},
        {false, "15", ""},
        {false, "8.5 in", ""},
        {false, "0.5", "Minimum of 1\""},
        {false, "15.5", "Maximum of 15\""},
        {false, "0", "Please enter a valid width"},
        {false, "abc", "Please enter a valid width"},
    };
    for (const Case& c : cases) {
        // Unit marks come off before the check, so "1024 px" and "12in" are judged by their
        // numbers alone.
        const std::string text = StripSizeEntry(c.typed);
        const std::string message = c.pixels ? CheckPixelValue(English(), text, "Width")
                                             : CheckInchValue(English(), text, "Width");
        EXPECT_EQ(message, c.expected) << c.typed;
    }
    // The name of the side is passed capitalised but appears in lower case within the message.
    EXPECT_EQ(CheckPixelValue(English(), "x", "Height"), "Please enter a valid height");
    // A typed 8.1 is kept as the nearest single-precision number.
    EXPECT_EQ(StoredSizeValue("8.1"), 8.1000003814697265625);
}

TEST(ImageSizes, UpdateImageFormatBodyCarriesTheWholeFormat)
{
    Tarvex::editor::Save2D pixels;
    pixels.m_dpi = 96;
    pixels.m_width = 1024;
    pixels.m_height = 768;
    pixels.m_format = 1;
    pixels.m_allFloors = false;
    pixels.m_cropped = 2;
    pixels.m_currentCustomerAndStyleId = 77;
    // Objects compare by key and value, so the order of the entries does not matter. At 96 dpi the
    // sides are sent as text with "px", and the format number 1 as "PNG".
    EXPECT_EQ(UpdateImageFormatBody(5, pixels),
              nlohmann::json({{"PlanId", 5},
                              {"AccountCustomerId", 77},
                              {"AllFloors", false},
                              {"DPI", 96u},
                              {"Format", "PNG"},
                              {"Width", "1024px"},
                              {"Height", "768px"},
                              {"Cropped", 2}}));
    // Only the format is set, so the 11.0 and 8.0 below come from the defaults of Save3D, sent as
    // inches with one decimal and no unit.
    Tarvex::editor::Save3D print;
    print.m_format = 2;
    const nlohmann::json body = UpdateImageFormatBody(6, print);
    EXPECT_EQ(body["Width"], "11.0");
    EXPECT_EQ(body["Height"], "8.0");
    EXPECT_EQ(body["Format"], "PDF");
    // Checked separately because JSON numbers compare by value: a signed 96 would also equal the
    // 96u above.
    EXPECT_TRUE(body["DPI"].is_number_unsigned());
}

} // namespace ImageSizesTest
