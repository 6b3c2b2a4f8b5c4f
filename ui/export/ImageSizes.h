#pragma once

// The sizes an image format can be given: the default size of each
// orientation, the preset sizes offered (pixels at 96 dpi, inches otherwise)
// and how a size is recognised as one of them, the caption of the custom
// choice, the checks of a typed custom size, and the body that sends a
// format's type and size to the service.

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Tarvex::editor {
class Strings;
struct SaveFormat;
} // namespace Tarvex::editor

namespace Tarvex::editor::ui {

// Orientation values of the type-and-size choices.
enum : int32_t { kPortrait = 0, kLandscape = 1, kSquare = 2 };

struct ImageSize {
    double m_width = 0.0;
    double m_height = 0.0;
};

// 96 dpi: 768 x 1024, 1024 x 768, 1024 x 1024; otherwise 8 x 11, 11 x 8,
// 8 x 8 inches (any other orientation is square).
ImageSize DefaultImageSize(int32_t dpi, int32_t orientation);

// The orientation a size shows: landscape when wider, portrait when taller.
int32_t OrientationOfSize(double width, double height);

// The value of the custom choice: 7 beside portrait and landscape, 6 beside
// square (and any other orientation).
int32_t CustomSizeValue(int32_t orientation);

// The size a preset value stands for in an orientation; 0 x 0 for the
// custom value and for values with no preset.
ImageSize PresetImageSize(int32_t orientation, int32_t value);

// The preset a size is: at 96 dpi by the whole-number parts, otherwise
// within 2^-23 inches; the custom value when none matches.
int32_t RecognisePixelPreset(int32_t orientation, double width, double height);
int32_t RecognisePrintPreset(int32_t orientation, double width, double height);

// "Custom" alone, or, when the custom value is the one selected, "Custom
// (WxH)": whole numbers cut at 96 dpi, rounded otherwise.
std::string CustomSizeCaption(const Strings& strings, int32_t dpi, int32_t orientation, int32_t selected,
                              double width, double height);

// The size after the orientation changes: a square gets the square default;
// portrait and landscape swap the sides, or take their default when the old
// size was square or empty.
ImageSize SizeForOrientation(int32_t dpi, int32_t orientation, double width, double height);

// A typed size without apostrophes, "px", "in" and blanks (in that order).
std::string StripSizeEntry(std::string text);
// Why a typed pixel size (100 to 2048, whole) or inch size (1 to 15) is
// refused; "" when it is accepted. name is the field's caption.
std::string CheckPixelValue(const Strings& strings, const std::string& text, const std::string& name);
std::string CheckInchValue(const Strings& strings, const std::string& text, const std::string& name);
// A typed value as it is stored: the nearest single-precision number.
double StoredSizeValue(const std::string& text);

// The body that sends a format's type and size for the plan.
nlohmann::json UpdateImageFormatBody(int32_t planId, const SaveFormat& format);

} // namespace Tarvex::editor::ui
