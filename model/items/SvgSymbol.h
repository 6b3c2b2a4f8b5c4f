#pragma once

// SvgSymbol: a built-in vector picture that SVG items place on a wall, with
// the anchor point that sits on the wall, its shapes as the SVG item editor
// draws them and its outline for the item's bounds. SvgSymbolTable holds the
// application's symbols by name.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CRealPoint.h"

struct SvgImage;

// One cubic segment: start, first control, second control, end.
using SvgSegment = std::array<CRealPoint, 4>;

// A closed path: its segments, the polygon of their start points and the
// holes cut into it (each of the same form, without holes of its own).
struct SvgContour {
    std::vector<SvgSegment> segments;
    std::vector<CRealPoint> polygon;
    std::vector<SvgContour> holes;
};

// One shape of the picture, in the picture's order.
struct SvgShape {
    std::vector<SvgContour> contours;
    // The segments of the paths that are not closed.
    std::vector<std::vector<SvgSegment>> openPaths;
    // Colours without their alpha byte (red in the lowest byte).
    uint32_t strokeColour = 0;
    double strokeWidth = 0.0;
    // Alpha byte / 255 for a plain colour, else 0.
    double strokeOpacity = 0.0;
    uint32_t fillColour = 0;
    double fillOpacity = 0.0;
};

// How a placed symbol turns: with its wall, or by the item's own angle only.
enum class SvgRotationMode : int32_t {
    WithWall = 0,
    None = 1,
};

class SvgSymbol {
public:
    // Parses the SVG document and reads the anchor JSON: {"origin": {"x":
    // "center" | "left" | "right" | number, "y": "center" | "top" | "bottom"
    // | number}, "rotation": "withWall" | "none"}. Another text leaves that
    // coordinate at 0 (or the rotation as it is). An empty anchor text leaves
    // the anchor at (0, 0). A document that cannot be parsed throws
    // std::runtime_error; an anchor text that is not JSON, or lacks a key, or
    // has a value of another type, throws the JSON library's error.
    SvgSymbol(const std::string& svgText, const std::string& anchorJson);
    ~SvgSymbol();

    SvgSymbol(const SvgSymbol&) = delete;
    SvgSymbol& operator=(const SvgSymbol&) = delete;

    double m_GetWidth() const;
    double m_GetHeight() const;
    const SvgImage& m_GetImage() const { return *m_image; }
    const CRealPoint& m_GetAnchor() const { return m_anchor; }
    SvgRotationMode m_GetRotationMode() const { return m_rotationMode; }

    // Builds the shapes and the outline from the picture (again).
    //
    // Closed paths with a signed area of 0 or more are outer contours, the
    // others holes; holes, taken from the last, go into the first contour of
    // their shape that holds their first point (even-odd), or become outer
    // contours of their own. The outline is the first polygon of the union
    // (non-zero rule) of every outer contour's polygon, cleaned at 1415 / 1024
    // pixels; empty when the union is. Paths that are not closed are stroked
    // but add no area, so they are left out of the union.
    void m_BuildShapesAndOutline();
    // The shapes and the outline, built on first use.
    const std::vector<SvgShape>& m_GetShapes() const;
    const std::vector<CRealPoint>& m_GetOutline() const;
    bool m_HasBuiltShapes() const { return m_built; }

private:
    std::unique_ptr<SvgImage> m_image;
    CRealPoint m_anchor;
    SvgRotationMode m_rotationMode = SvgRotationMode::WithWall;
    // Built on first use; the table hands symbols out as const.
    mutable bool m_built = false;
    mutable std::vector<SvgShape> m_shapes;
    mutable std::vector<CRealPoint> m_outline;

    void m_Build() const;
};

// The application's symbols by name (byte-wise order); it owns them alone.
class SvgSymbolTable {
public:
    // Stores the symbol under the name, destroying one stored there before.
    void m_Add(const std::string& name, std::unique_ptr<SvgSymbol> symbol);
    // The symbol of that name, or null.
    const SvgSymbol* m_Find(const std::string& name) const;
    std::vector<std::string> m_GetNames() const;

private:
    std::map<std::string, std::unique_ptr<SvgSymbol>> m_symbols;
};

// The symbol of that name in the table, or null.
const SvgSymbol* FindSvgSymbol(const SvgSymbolTable& table, const std::string& name);

// Fills the table with the program's built-in symbols, "fire-door" and
// "sample".
void AddBuiltInSvgSymbols(SvgSymbolTable& table);
