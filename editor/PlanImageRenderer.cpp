/*
 * Turns an image name into a checked request, and works out where floors land in an image of a
 * given size. The reading half eats the name from the front: small helpers take a piece off a
 * string_view on success and leave it untouched on failure, so optional parts can be tried in
 * turn. The fitting half is arithmetic on extents: it gives each drawn floor a column and takes
 * the shared scale from the floors of the whole plan, drawn or not. Neither half keeps state
 * between calls.
 */
#include "editor/PlanImageRenderer.h"

#include <algorithm>
#include <cmath>

namespace Tarvex::editor {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool TakePrefix(std::string_view& text, std::string_view prefix)
{
    // substr clamps its count, so a text shorter than the prefix just compares unequal.
    if (text.substr(0, prefix.size()) != prefix)
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// One size: up to five digits, then at most one decimal digit after a
// point. The value in tenths; none when the text does not start with one.
struct Dimension {
    int32_t tenths = 0;
    bool decimal = false;
};

std::optional<Dimension> TakeDimension(std::string_view& text)
{
    size_t length = 0;
    int32_t whole = 0;
    while (length < text.size() && IsDigit(text[length])) {
        // A sixth digit refuses the name. At most 99999 is read, 999990 in tenths, so nothing here
        // can overflow.
        if (length == 5)
            return std::nullopt;
        whole = whole * 10 + (text[length] - '0');
        ++length;
    }
    if (length == 0)
        return std::nullopt;
    // "1024" becomes 10240 without the decimal mark; "11.0" becomes 110 with it.
    Dimension dimension{whole * 10, false};
    if (length < text.size() && text[length] == '.') {
        // A point needs a digit after it. Only one is taken: of "11.05" the "5" stays behind, and
        // the caller then misses its "x".
        if (length + 1 >= text.size() || !IsDigit(text[length + 1]))
            return std::nullopt;
        dimension.tenths += text[length + 1] - '0';
        dimension.decimal = true;
        length += 2;
    }
    text.remove_prefix(length);
    return dimension;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The second text must already be in lower case, as only the first is folded, and only for A to Z.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (Lower(text[i]) != lower[i])
            return false;
    return true;
}

} // namespace

std::optional<PlanImageRequest> ParseImageDetails(std::string_view details)
{
    std::string_view rest = details;
    const auto width = TakeDimension(rest);
    if (!width || !TakePrefix(rest, "x"))
        return std::nullopt;
    const auto height = TakeDimension(rest);
    if (!height || width->decimal != height->decimal)
        return std::nullopt;

    PlanImageRequest request;
    request.m_is3d = TakePrefix(rest, "-3d");
    if (TakePrefix(rest, "-all")) {
        request.m_floor.reset();
    } else if (TakePrefix(rest, "-f")) {
        // "f-1" names a floor that is not in the plan.
        const bool negative = TakePrefix(rest, "-");
        int32_t index = 0;
        size_t digits = 0;
        while (digits < rest.size() && IsDigit(rest[digits])) {
            if (digits == 4)
                return std::nullopt;
            index = index * 10 + (rest[digits] - '0');
            ++digits;
        }
        // At least one digit is needed, and -1 is the only negative index let through: "-f7" gives
        // 7, while "-f-2" and "-f-0" are refused.
        if (digits == 0 || (negative && index != 1))
            return std::nullopt;
        rest.remove_prefix(digits);
        request.m_floor = negative ? -index : index;
    } else {
        return std::nullopt;
    }
    // The longer word is tried first; "-crop" would match it too and leave "ToLargest" behind,
    // which fails at the point below.
    if (TakePrefix(rest, "-cropToLargest"))
        request.m_cropped = 2;
    else if (TakePrefix(rest, "-crop"))
        request.m_cropped = 1;
    request.m_epc = TakePrefix(rest, "-epc");
    if (TakePrefix(rest, "-preview"))
        request.m_preview = 1;
    else if (TakePrefix(rest, "-plainpreview"))
        request.m_preview = 2;
    if (!TakePrefix(rest, "."))
        return std::nullopt;
    // All that remains is compared, so text after the extension refuses the name.
    if (EqualsIgnoringCase(rest, "jpg"))
        request.m_format = 0;
    else if (EqualsIgnoringCase(rest, "png"))
        request.m_format = 1;
    else if (EqualsIgnoringCase(rest, "pdf"))
        request.m_format = 2;
    else
        return std::nullopt;

    // Sizes are checked before anything is made of them.
    if (width->decimal) {
        // Preview sizes are taken in pixels only.
        if (request.m_preview != 0)
            return std::nullopt;
        // Bounds are compared in tenths: 1 to 15 inches is 10 to 150, so 15.1 (151) is refused.
        for (int32_t tenths : {width->tenths, height->tenths})
            if (tenths < s_imageMinInches * 10 || tenths > s_imageMaxInches * 10)
                return std::nullopt;
        request.m_dpi = 300;
        // 300 pixels an inch is 30 a tenth: 11.0 inches is 110 tenths, 3300 pixels.
        request.m_width = width->tenths * 30;
        request.m_height = height->tenths * 30;
    } else {
        const int32_t lowest = request.m_preview != 0 ? 1 : s_imageMinPixels;
        const int32_t highest = request.m_preview != 0 ? s_previewMaxPixels : s_imageMaxPixels;
        for (int32_t tenths : {width->tenths, height->tenths})
            if (tenths < lowest * 10 || tenths > highest * 10)
                return std::nullopt;
        request.m_dpi = 96;
        // Exact: without a decimal digit the tenths are a multiple of ten.
        request.m_width = width->tenths / 10;
        request.m_height = height->tenths / 10;
    }
    return request;
}

std::vector<FloorPlacement> PlaceFloorsInImage(const std::vector<CMRect>& extents,
                                               const std::vector<CMRect>& planExtents, int32_t width, int32_t height,
                                               int32_t cropped)
{
    // Sized before the early return, so the result matches the extents one to one even then, with
    // each scale left at 0.
    std::vector<FloorPlacement> placements(extents.size());
    if (extents.empty() || width <= 0 || height <= 0)
        return placements;
    const double columnWidth = double(width) / double(extents.size());
    // A twentieth of the shorter side, at least 4. Two floors in 800 x 600 get columns of 400 and
    // a margin of 20, leaving 360 x 560 to draw in.
    const double margin = std::max(4.0, std::round(std::min(columnWidth, double(height)) / 20.0));
    const double innerWidth = std::max(1.0, columnWidth - 2.0 * margin);
    const double innerHeight = std::max(1.0, double(height) - 2.0 * margin);

    // One side is enough, so a flat rectangle counts too; fit raises the missing side to 1 and so
    // never divides by zero.
    auto hasArea = [](const CMRect& rect) { return rect.m_Width() > 0 || rect.m_Height() > 0; };
    auto fit = [&](const CMRect& rect) {
        const double w = double(std::max<int64_t>(rect.m_Width(), 1));
        const double h = double(std::max<int64_t>(rect.m_Height(), 1));
        return std::min(innerWidth / w, innerHeight / h);
    };
    auto centre = [](const CMRect& rect) {
        // Added in 64 bits, since the sum of two large coordinates can overflow 32.
        return CMPoint(static_cast<int32_t>((int64_t(rect.m_left) + rect.m_right) / 2),
                       static_cast<int32_t>((int64_t(rect.m_top) + rect.m_bottom) / 2));
    };

    CMRect whole;
    bool any = false;
    for (const CMRect& extent : planExtents)
        if (hasArea(extent)) {
            whole = any ? whole.m_UnionWith(extent) : extent;
            any = true;
        }
    // Without rooms anywhere: 10 plan units a unit, about the plan's origin.
    const double fallbackScale = 0.1;
    // Fitted to one column, not to the full image, because each floor is drawn in its own column.
    double shared = any ? fit(whole) : fallbackScale;
    if (cropped == 2 && any) {
        // The largest floor is the one fitted at the smallest scale.
        double smallest = -1.0;
        // With 360 x 560 to draw in, extents of 1000 x 1000 and 2000 x 1000 fit at 0.36 and 0.18,
        // so 0.18 is shared. The negative start means none seen yet; real scales are above zero.
        for (const CMRect& extent : planExtents)
            if (hasArea(extent))
                smallest = smallest < 0.0 ? fit(extent) : std::min(smallest, fit(extent));
        shared = smallest;
    }

    for (size_t i = 0; i < extents.size(); ++i) {
        FloorPlacement& placement = placements[i];
        const CMRect& extent = extents[i];
        // The middle of the column: 200 and 600 for two columns of 400.
        const double middle = columnWidth * (double(i) + 0.5);
        placement.m_imagePoint
            = CMPoint(static_cast<int32_t>(std::lround(middle)), static_cast<int32_t>(std::lround(height / 2.0)));
        if (cropped == 1 && hasArea(extent)) {
            placement.m_scale = fit(extent);
            placement.m_planCentre = centre(extent);
        } else if (cropped == 2 && hasArea(extent)) {
            placement.m_scale = shared;
            placement.m_planCentre = centre(extent);
        } else {
            // Without cropping the floors share one plan centre, so the same plan point falls at
            // the same place in each column. Floors without an extent also come here under the
            // other crop kinds.
            placement.m_scale = shared;
            placement.m_planCentre = any ? centre(whole) : CMPoint();
        }
    }
    return placements;
}

} // namespace Tarvex::editor
