// SVG symbols: anchor, shapes and outline, and the symbol table.

#include "model/items/SvgSymbol.h"

#include <nlohmann/json.hpp>

#include "core/ClipperBridge.h"
#include "core/RealGeometry.h"
#include "model/items/SvgImage.h"

namespace {

// The anchor coordinate of one axis: one of its three words, or a number.
double AnchorCoordinate(const nlohmann::json& value, double size, const char* low, const char* high)
{
    // A word is resolved against the picture's size on that axis: with a size of 40, "center"
    // gives 20 and the high word 40. A number is taken as it stands, in the same units as the
    // size, so it may lie outside the picture.
    if (value.is_string()) {
        const auto& word = value.get_ref<const std::string&>();
        if (word == "center")
            return size / 2.0;
        if (word == low)
            return 0.0;
        if (word == high)
            return size;
        return 0.0;
    }
    return value.get<double>();
}

std::vector<SvgSegment> Segments(const SvgPath& path)
{
    std::vector<SvgSegment> segments;
    // Neighbouring segments share an end point, so the index moves by 3 while each segment takes 4
    // points: 7 points give segments 0 to 3 and 3 to 6. Points left over at the end are dropped,
    // and fewer than 4 give no segment.
    for (std::size_t i = 0; i + 3 < path.points.size(); i += 3)
        segments.push_back({path.points[i], path.points[i + 1], path.points[i + 2], path.points[i + 3]});
    return segments;
}

} // namespace

SvgSymbol::SvgSymbol(const std::string& svgText, const std::string& anchorJson) : m_image(ParseSvgImage(svgText))
{
    if (anchorJson.empty())
        return;
    const nlohmann::json anchor = nlohmann::json::parse(anchorJson);
    const nlohmann::json& origin = anchor.at("origin");
    m_anchor.m_x = AnchorCoordinate(origin.at("x"), m_image->width, "left", "right");
    m_anchor.m_y = AnchorCoordinate(origin.at("y"), m_image->height, "top", "bottom");
    const std::string rotation = anchor.at("rotation").get<std::string>();
    if (rotation == "withWall")
        m_rotationMode = SvgRotationMode::WithWall;
    else if (rotation == "none")
        m_rotationMode = SvgRotationMode::None;
}

SvgSymbol::~SvgSymbol() = default;

double SvgSymbol::m_GetWidth() const { return m_image->width; }
double SvgSymbol::m_GetHeight() const { return m_image->height; }

void SvgSymbol::m_BuildShapesAndOutline()
{
    m_built = false;
    m_Build();
}

const std::vector<SvgShape>& SvgSymbol::m_GetShapes() const
{
    m_Build();
    return m_shapes;
}

const std::vector<CRealPoint>& SvgSymbol::m_GetOutline() const
{
    m_Build();
    return m_outline;
}

void SvgSymbol::m_Build() const
{
    // The flag is set only as the last step, so a build cut short by an exception runs again from
    // empty lists on the next call.
    if (m_built)
        return;
    m_shapes.clear();
    m_outline.clear();

    std::vector<std::vector<CRealPoint>> subjects;
    for (const SvgImageShape& imageShape : m_image->shapes) {
        SvgShape shape;
        // The top byte is the alpha: 0x800000FF splits into the colour 0x0000FF and an opacity of
        // 128 / 255, about 0.5.
        if (imageShape.stroke.isColour) {
            shape.strokeColour = imageShape.stroke.colour & 0xFFFFFFu;
            shape.strokeOpacity = static_cast<double>(imageShape.stroke.colour >> 24) / 255.0;
        }
        shape.strokeWidth = imageShape.strokeWidth;
        if (imageShape.fill.isColour) {
            shape.fillColour = imageShape.fill.colour & 0xFFFFFFu;
            shape.fillOpacity = static_cast<double>(imageShape.fill.colour >> 24) / 255.0;
        }

        std::vector<SvgContour> holes;
        for (const SvgPath& path : imageShape.paths) {
            if (path.points.size() < 2)
                continue;
            std::vector<SvgSegment> segments = Segments(path);
            if (!path.closed) {
                shape.openPaths.push_back(std::move(segments));
                continue;
            }
            SvgContour contour;
            // Only start points are taken, so each curve counts as its chord in the area, hole and
            // outline work below.
            for (const SvgSegment& segment : segments)
                contour.polygon.push_back(segment[0]);
            contour.segments = std::move(segments);
            if (GetRealPolygonSignedArea(contour.polygon) >= 0.0)
                shape.contours.push_back(std::move(contour));
            else
                holes.push_back(std::move(contour));
        }
        // Holes wait until all the shape's outer contours are known, since an owner may come later
        // in the path list. One without an owner joins the contours at once, so a hole earlier in
        // the list can still be put into it.
        for (auto hole = holes.rbegin(); hole != holes.rend(); ++hole) {
            SvgContour* owner = nullptr;
            for (SvgContour& contour : shape.contours) {
                if (!hole->polygon.empty() && IsPointInRealPolygon(contour.polygon, hole->polygon.front())) {
                    owner = &contour;
                    break;
                }
            }
            if (owner)
                owner->holes.push_back(std::move(*hole));
            else
                shape.contours.push_back(std::move(*hole));
        }

        // Holes that found an owner are left out here, so the outline runs across them as if they
        // were filled.
        for (const SvgContour& contour : shape.contours)
            subjects.push_back(contour.polygon);
        m_shapes.push_back(std::move(shape));
    }

    // Cleaned at 1415 Clipper units, about 1.38 pixels.
    const std::vector<std::vector<CRealPoint>> united = UnionRealPolygonsCleaned(subjects, 1415.0);
    if (!united.empty())
        m_outline = united.front();
    m_built = true;
}

void SvgSymbolTable::m_Add(const std::string& name, std::unique_ptr<SvgSymbol> symbol)
{
    // Replacing a symbol ends the life of the old one, so pointers m_Find gave out for this name
    // must not be used afterwards.
    m_symbols[name] = std::move(symbol);
}

const SvgSymbol* SvgSymbolTable::m_Find(const std::string& name) const
{
    auto found = m_symbols.find(name);
    return found == m_symbols.end() ? nullptr : found->second.get();
}

std::vector<std::string> SvgSymbolTable::m_GetNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : m_symbols)
        names.push_back(entry.first);
    return names;
}

const SvgSymbol* FindSvgSymbol(const SvgSymbolTable& table, const std::string& name) { return table.m_Find(name); }
