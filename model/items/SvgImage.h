#pragma once

// A parsed SVG picture as the SVG symbols read it: its size and its shapes
// in document order, every path as cubic segments.
//
// The parser (SvgImageParser.cpp) reads the elements and attributes that
// simple drawings use: svg, g, path, rect, circle, ellipse, line, polyline
// and polygon; transform, fill, stroke, stroke-width, opacity, fill-opacity
// and stroke-opacity, as attributes or in a style attribute; width, height
// and viewBox of the root. Everything else is skipped. Coordinates are SVG
// pixels (96 per inch) after every transform and after the view box is
// mapped onto (0, 0)-(width, height).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CRealPoint.h"

// A fill or stroke: a plain colour or not (none, a gradient, a pattern).
struct SvgPaint {
    bool isColour = false;
    // 0xAABBGGRR: red in the lowest byte, the alpha byte carrying the
    // element's opacity times its fill or stroke opacity.
    uint32_t colour = 0;
};

struct SvgPath {
    // Cubic segments of four points sharing their ends: 3k + 1 points.
    // Straight pieces have their controls at the thirds; arcs are split
    // into cubics of at most a quarter turn.
    std::vector<CRealPoint> points;
    bool closed = false;
};

struct SvgImageShape {
    SvgPaint fill;
    SvgPaint stroke;
    double strokeWidth = 1.0;
    std::vector<SvgPath> paths;
};

struct SvgImage {
    double width = 0.0;
    double height = 0.0;
    std::vector<SvgImageShape> shapes;
};

// Parses an SVG document. A text that is not well-formed XML, or whose root
// is not an svg element, throws std::runtime_error.
std::unique_ptr<SvgImage> ParseSvgImage(const std::string& text);
