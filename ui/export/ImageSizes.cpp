/*
 * Converts between a resolution, an orientation, a preset value and a width and height, and
 * prepares sizes for display, storage and sending. A resolution of exactly 96 means pixels and any
 * other means inches. PresetImageSize is the one way into the preset table; both recognisers walk
 * through it and fall back to CustomSizeValue. The checks of typed text do not remove units
 * themselves, which is StripSizeEntry's part. No function here keeps state between calls.
 */
#include "ui/export/ImageSizes.h"

#include <array>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/NumberFormat.h"
#include "editor/SaveFormat.h"
#include "strings/Strings.h"

namespace Tarvex::editor::ui {

namespace ImageSizesDetail {

// The tolerance of size comparisons: one step of a single-precision number
// near 1.
constexpr double kSizeTolerance = 1.0 / 8388608.0;

// Sizes of values 0..7 in each orientation; 0 x 0 marks the custom value or
// no preset.
constexpr std::array<std::array<ImageSize, 8>, 3> kPresets = {{
    {{{8, 11}, {8.5, 14}, {8.5, 11}, {4, 8}, {480, 600}, {600, 800}, {768, 1024}, {0, 0}}},
    {{{11, 8}, {14, 8.5}, {11, 8.5}, {8, 4}, {640, 480}, {800, 600}, {1024, 768}, {0, 0}}},
    {{{8, 8}, {6, 6}, {4, 4}, {1024, 1024}, {800, 800}, {640, 640}, {0, 0}, {0, 0}}},
}};

// part must not be empty: an empty one is found at every position and erases nothing, so the loop
// would not end.
void RemoveAll(std::string& text, const std::string& part)
{
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

std::string LowerAscii(std::string text)
{
    // Bytes outside A to Z pass unchanged, so the multi-byte characters of a UTF-8 caption stay
    // whole.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace ImageSizesDetail

ImageSize DefaultImageSize(int32_t dpi, int32_t orientation)
{
    const bool pixels = dpi == 96;
    if (orientation == kPortrait)
        return pixels ? ImageSize{768, 1024} : ImageSize{8, 11};
    if (orientation == kLandscape)
        return pixels ? ImageSize{1024, 768} : ImageSize{11, 8};
    return pixels ? ImageSize{1024, 1024} : ImageSize{8, 8};
}

int32_t OrientationOfSize(double width, double height)
{
    if (width > height)
        return kLandscape;
    if (width < height)
        return kPortrait;
    return kSquare;
}

int32_t CustomSizeValue(int32_t orientation)
{
    return orientation == kPortrait || orientation == kLandscape ? 7 : 6;
}

ImageSize PresetImageSize(int32_t orientation, int32_t value)
{
    // The range is tested before the casts, which would turn a negative number into a huge index.
    // The 0 x 0 returned here looks the same as an empty table entry.
    if (orientation < 0 || orientation > 2 || value < 0 || value > 7)
        return {};
    return ImageSizesDetail::kPresets[static_cast<std::size_t>(orientation)][static_cast<std::size_t>(value)];
}

int32_t RecognisePixelPreset(int32_t orientation, double width, double height)
{
    const double w = std::trunc(width);
    const double h = std::trunc(height);
    // Pixel presets start at value 4 for portrait and landscape but at 3 for square, so the loop
    // covers both. The test for at least 100 passes over the 4 x 8 inch entry and the empty square
    // one. In portrait, 768.9 x 1024.2 is cut to 768 x 1024 and gives 6.
    for (int32_t value = 3; value <= 6; ++value) {
        const ImageSize preset = PresetImageSize(orientation, value);
        if (preset.m_width >= 100 && preset.m_width == w && preset.m_height == h)
            return value;
    }
    return CustomSizeValue(orientation);
}

int32_t RecognisePrintPreset(int32_t orientation, double width, double height)
{
    // Square has inch presets only up to value 2; its value 3 is 1024 pixels and is dropped by the
    // test for less than 100. In portrait, 8.5 x 11 gives 2.
    for (int32_t value = 0; value <= 3; ++value) {
        const ImageSize preset = PresetImageSize(orientation, value);
        if (preset.m_width > 0 && preset.m_width < 100
            && std::fabs(width - preset.m_width) < ImageSizesDetail::kSizeTolerance
            && std::fabs(height - preset.m_height) < ImageSizesDetail::kSizeTolerance)
            return value;
    }
    return CustomSizeValue(orientation);
}

std::string CustomSizeCaption(const Strings& strings, int32_t dpi, int32_t orientation, int32_t selected,
                              double width, double height)
{
    std::string caption = strings.m_Custom2();
    if (selected != CustomSizeValue(orientation))
        return caption;
    // Pixels are cut just as RecognisePixelPreset cuts them, so the caption shows the numbers that
    // were compared: 700.9 x 500 reads (700x500).
    const auto number = [dpi](double value) {
        return FormatDecimalPlaces(dpi == 96 ? std::trunc(value) : value, 0);
    };
    caption += " (";
    caption += number(width);
    caption += 'x';
    caption += number(height);
    caption += ')';
    return caption;
}

ImageSize SizeForOrientation(int32_t dpi, int32_t orientation, double width, double height)
{
    if (orientation != kPortrait && orientation != kLandscape)
        return DefaultImageSize(dpi, kSquare);
    const double tiny = ImageSizesDetail::kSizeTolerance;
    // A square or empty size has no sides worth swapping: 800 x 800 turned to portrait at 96 dpi
    // becomes 768 x 1024. Otherwise the sides are swapped without asking which is longer, so 11 x
    // 8 becomes 8 x 11.
    if (std::fabs(width - height) < tiny || std::fabs(width) < tiny || std::fabs(height) < tiny)
        return DefaultImageSize(dpi, orientation);
    return {height, width};
}

std::string StripSizeEntry(std::string text)
{
    // Blanks inside the number go too: "1 024 px" becomes "1024". The units match in lower case
    // only.
    for (const char* part : {"'", "px", "in", " "})
        ImageSizesDetail::RemoveAll(text, part);
    return text;
}

std::string CheckPixelValue(const Strings& strings, const std::string& text, const std::string& name)
{
    // Tested on the text, before it is read as a number, so "640.0" is refused as well.
    if (text.find('.') != std::string::npos)
        return strings.m_PleaseUseWholeNumbersOnly();
    const uint32_t value = StringToUInt(text);
    // Zero is tested before the minimum, so it gets the message that names the field.
    if (value == 0)
        return strings.m_PleaseEnterValid() + ImageSizesDetail::LowerAscii(name);
    if (value < 100)
        return strings.m_Minimum100Pixels();
    if (value > 2048)
        return strings.m_Maximum2048Pixels();
    return std::string();
}

std::string CheckInchValue(const Strings& strings, const std::string& text, const std::string& name)
{
    const double value = StringToDouble(text);
    // Zero and negative values ask for a valid entry, while 0.5 gets the minimum message; 1 and 15
    // themselves are accepted.
    if (value < 0.001)
        return strings.m_PleaseEnterValid() + ImageSizesDetail::LowerAscii(name);
    if (value < 1)
        return strings.m_Minimum1();
    if (value > 15)
        return strings.m_Maximum15();
    return std::string();
}

double StoredSizeValue(const std::string& text)
{
    return static_cast<double>(static_cast<float>(StringToDouble(text)));
}

nlohmann::json UpdateImageFormatBody(int32_t planId, const SaveFormat& format)
{
    // The JSON library makes an object of this list only while each entry is a pair that starts
    // with a string; an entry of another shape would turn the whole body into an array.
    return {{"PlanId", planId},
            {"AccountCustomerId", format.m_currentCustomerAndStyleId},
            {"AllFloors", format.m_allFloors},
            {"DPI", static_cast<uint32_t>(format.m_dpi)},
            {"Format", ImageFormatName(format.m_format, false)},
            {"Width", FormatImageSize(format.m_dpi, format.m_width)},
            {"Height", FormatImageSize(format.m_dpi, format.m_height)},
            {"Cropped", format.m_cropped}};
}

} // namespace Tarvex::editor::ui
