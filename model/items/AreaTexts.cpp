#include "model/items/AreaTexts.h"

#include "core/NumberFormat.h"

namespace {

// The format with each "%s" replaced in turn by the next figure. The figures
// are put in as text, never read as a format, so a stray "%" in a figure or
// a format holding too few or too many "%s" does no harm.
std::string FillFormat(const std::string& format, const std::string& first, const std::string& second = {})
{
    std::string result;
    int used = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            result += used == 0 ? first : second;
            ++used;
            ++i;
        } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            result += '%';
            ++i;
        } else {
            result += format[i];
        }
    }
    return result;
}

} // namespace

Tarvex::editor::AreaFormatStrings MakeApproxAreaFormats()
{
    return Tarvex::editor::AreaFormatStrings("Approx. %s sq. metres", "Approx. %s sq. feet",
                                             "Approx. %s sq. metres (%s sq. feet)");
}

std::string FormatAreaSqMetres(int64_t squareMillimetres)
{
    return FormatDecimalPlaces(double(squareMillimetres) / 1000000.0, 1);
}

std::string FormatAreaSqFeet(int64_t squareMillimetres)
{
    return FormatDecimalPlaces(double(squareMillimetres) * 0.03937 * 0.03937 / 144.0, 1);
}

std::string FormatAreaMetresOnly(const Tarvex::editor::AreaFormatStrings& formats, int64_t squareMillimetres)
{
    return FillFormat(formats.m_sqMetres, FormatAreaSqMetres(squareMillimetres));
}

std::string FormatAreaFeetOnly(const Tarvex::editor::AreaFormatStrings& formats, int64_t squareMillimetres)
{
    return FillFormat(formats.m_sqFeet, FormatAreaSqFeet(squareMillimetres));
}

std::string FormatAreaBoth(const Tarvex::editor::AreaFormatStrings& formats, int64_t squareMillimetres)
{
    return FillFormat(formats.m_sqMetresAndFeet, FormatAreaSqMetres(squareMillimetres),
                      FormatAreaSqFeet(squareMillimetres));
}
