// Parsing SVG pictures with SVG++ over rapidxml_ns. The SVG++ headers stay in
// this file: they are heavy templates, and nothing else needs them.

// g++ (12) warns, once SVG++'s arc-to-curve iterator is inlined into the path
// builder, that the iterator's control points may be read uninitialised. They
// are read only after the iterator's first step has set them (an arc of no
// segments is never read), so the warning is switched off for this file
// alone; clang sees nothing to warn about. It comes before the includes
// because g++ reports it at the point type's constructor, in a header.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "model/items/SvgImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include <rapidxml_ns/rapidxml_ns.hpp>
#include <svgpp/policy/xml/rapidxml_ns.hpp>
#include <svgpp/svgpp.hpp>

namespace {

namespace tag = svgpp::tag;

// Colours come out of the parser as 0x00BBGGRR.
struct RedLowColourLayout {
    // The top byte stays zero here, because WithAlpha later puts the alpha there; pure red, for
    // example, is 0x000000FF.
    static const int preset_bits = 0;
    static const int r_offset = 0;
    static const int g_offset = 8;
    static const int b_offset = 16;
};
using ColourFactory = svgpp::factory::color::integer<uint32_t, RedLowColourLayout>;

// x' = a x + c y + e, y' = b x + d y + f.
using Affine = std::array<double, 6>;
constexpr Affine kIdentity{1.0, 0.0, 0.0, 1.0, 0.0, 0.0};

// The product applies n first and m second. With m a shift by (10, 0) and n a scaling by 2, the
// point (1, 0) goes to (2, 0) and then to (12, 0).
Affine Multiply(const Affine& m, const Affine& n)
{
    return {m[0] * n[0] + m[2] * n[1],        m[1] * n[0] + m[3] * n[1],
            m[0] * n[2] + m[2] * n[3],        m[1] * n[2] + m[3] * n[3],
            m[0] * n[4] + m[2] * n[5] + m[4], m[1] * n[4] + m[3] * n[5] + m[5]};
}

CRealPoint Apply(const Affine& m, const CRealPoint& p)
{
    return CRealPoint(m[0] * p.m_x + m[2] * p.m_y + m[4], m[1] * p.m_x + m[3] * p.m_y + m[5]);
}

// None and Other both end up as "no plain colour" in the emitted shape; only Colour makes use of
// rgb.
struct Paint {
    enum Kind { None, Colour, Other } kind = None;
    uint32_t rgb = 0;
};

// The inherited drawing state of one element, and the paths of a shape
// element, collected until the element ends.
struct ElementState {
    // Without any attribute a shape is filled in opaque black and has no stroke, which are SVG's
    // initial values.
    Paint fill{Paint::Colour, 0};
    Paint stroke;
    double strokeWidth = 1.0;
    double opacity = 1.0;
    double fillOpacity = 1.0;
    double strokeOpacity = 1.0;
    Affine transform = kIdentity;
    bool isShape = false;
    std::vector<SvgPath> paths;
};

// Picks the elements that emit a shape when they end; svg and g only hand their state down to
// their children.
template <class Tag>
constexpr bool IsShapeElement = std::is_same_v<Tag, tag::element::path> || std::is_same_v<Tag, tag::element::rect>
                                || std::is_same_v<Tag, tag::element::circle>
                                || std::is_same_v<Tag, tag::element::ellipse>
                                || std::is_same_v<Tag, tag::element::line>
                                || std::is_same_v<Tag, tag::element::polyline>
                                || std::is_same_v<Tag, tag::element::polygon>;

// Rounds the opacity to a byte and places it above the colour: 0.5 gives 127.5, which rounds to
// 128, so black becomes 0x80000000.
uint32_t WithAlpha(const Paint& paint, double opacity)
{
    const double alpha = std::clamp(opacity, 0.0, 1.0) * 255.0;
    return (paint.rgb & 0xFFFFFFu) | (static_cast<uint32_t>(std::lround(alpha)) << 24);
}

// Receives the events of the SVG++ traversal. Attributes change the state on top of the stack,
// path events gather points in m_points, m_EndSubpath moves them into that state, and leaving the
// element turns its paths into a shape. m_Finish comes last and once, as it moves the shapes out.
class ImageBuilder {
public:
    ImageBuilder() { m_stack.emplace_back(); }

    // ---- elements -------------------------------------------------------

    template <class ElementTag> void on_enter_element(ElementTag)
    {
        // A copy, so that the child starts from its parent's paint and transform while its own
        // attributes leave the parent and later siblings untouched.
        ElementState state = m_stack.back();
        state.isShape = IsShapeElement<ElementTag>;
        // Paths are not inherited: copied ones would be emitted a second time with the child.
        state.paths.clear();
        m_stack.push_back(std::move(state));
        ++m_depth;
    }

    void on_exit_element()
    {
        // The shape must be emitted before the pop, since m_EmitShape still reads this state and
        // may add a last subpath to the top of the stack.
        ElementState& state = m_stack.back();
        if (state.isShape)
            m_EmitShape(state);
        m_stack.pop_back();
        --m_depth;
    }

    // ---- path events (absolute coordinates, cubics only) ----------------

    void path_move_to(double x, double y, tag::coordinate::absolute)
    {
        // A move also ends a subpath that was not closed, which is then kept as an open path.
        m_EndSubpath();
        m_start = m_current = CRealPoint(x, y);
        m_open = true;
        m_points.assign(1, m_current);
    }

    void path_line_to(double x, double y, tag::coordinate::absolute)
    {
        // After a close the next line may come without a move; it then starts where the closed
        // subpath began.
        m_BeginIfNeeded();
        const CRealPoint end(x, y);
        const CRealPoint step = end - m_current;
        // Two controls and the end are added; the start is already the last point. From (0, 0) to
        // (9, 0) this appends (3, 0), (6, 0) and (9, 0).
        m_points.push_back(m_current + step * (1.0 / 3.0));
        m_points.push_back(m_current + step * (2.0 / 3.0));
        m_points.push_back(end);
        m_current = end;
    }

    void path_cubic_bezier_to(double x1, double y1, double x2, double y2, double x, double y,
                              tag::coordinate::absolute)
    {
        m_BeginIfNeeded();
        m_points.emplace_back(x1, y1);
        m_points.emplace_back(x2, y2);
        m_current = CRealPoint(x, y);
        m_points.push_back(m_current);
    }

    void path_close_subpath()
    {
        // With nothing open there is no last point to adjust, so a stray close is ignored.
        if (!m_open)
            return;
        // Back to the start with a straight piece unless the path is there
        // (up to the rounding of an arc that ends where it began).
        const CRealPoint gap = m_start - m_current;
        // Within the tolerance the last point is set to the start exactly, which avoids a tiny
        // extra segment and leaves the ends equal.
        if (std::fabs(gap.m_x) <= 1e-9 && std::fabs(gap.m_y) <= 1e-9)
            m_points.back() = m_start;
        else
            path_line_to(m_start.m_x, m_start.m_y, tag::coordinate::absolute());
        // Must be set before m_EndSubpath, which stores the flag with the path and then clears it.
        m_closed = true;
        m_EndSubpath();
        // The pen returns to the start, so a following segment without a move continues from
        // there.
        m_current = m_start;
    }

    void path_exit() { m_EndSubpath(); }

    // ---- rectangles, circles and ellipses, made here so that every corner
    // and quarter of a turn is one cubic from axis point to axis point ----

    void set_rect(double x, double y, double width, double height, double rx, double ry)
    {
        // Written as a negated test so that a NaN size is rejected along with zero and negative
        // ones; such a rectangle adds no path.
        if (!(width > 0.0 && height > 0.0))
            return;
        // Radii reach at most half a side, so opposite corners cannot overlap: a width of 10 with
        // rx 8 uses 5, and the straight piece between the corners shrinks to no length.
        rx = std::clamp(rx, 0.0, width / 2.0);
        ry = std::clamp(ry, 0.0, height / 2.0);
        if (rx <= 0.0 || ry <= 0.0) {
            // Corners need both radii; if either is zero the rectangle is drawn with square
            // corners.
            set_rect(x, y, width, height);
            return;
        }
        path_move_to(x + rx, y, tag::coordinate::absolute());
        path_line_to(x + width - rx, y, tag::coordinate::absolute());
        // With y pointing down, quadrant 3 runs from the top of the ellipse to its right side.
        // Each quarter begins exactly where the line before it ended, which m_Quarter relies on.
        m_Quarter(CRealPoint(x + width - rx, y + ry), rx, ry, 3);
        path_line_to(x + width, y + height - ry, tag::coordinate::absolute());
        m_Quarter(CRealPoint(x + width - rx, y + height - ry), rx, ry, 0);
        path_line_to(x + rx, y + height, tag::coordinate::absolute());
        m_Quarter(CRealPoint(x + rx, y + height - ry), rx, ry, 1);
        path_line_to(x, y + ry, tag::coordinate::absolute());
        // This quarter ends at (x + rx, y), where the path began, so the close has at most
        // rounding to remove.
        m_Quarter(CRealPoint(x + rx, y + ry), rx, ry, 2);
        path_close_subpath();
        path_exit();
    }

    void set_rect(double x, double y, double width, double height)
    {
        if (!(width > 0.0 && height > 0.0))
            return;
        path_move_to(x, y, tag::coordinate::absolute());
        path_line_to(x + width, y, tag::coordinate::absolute());
        path_line_to(x + width, y + height, tag::coordinate::absolute());
        path_line_to(x, y + height, tag::coordinate::absolute());
        // The close draws the fourth side, from the lower left corner back to (x, y).
        path_close_subpath();
        path_exit();
    }

    void set_circle(double cx, double cy, double r) { set_ellipse(cx, cy, r, r); }

    // Four quarters from (cx + rx, cy) by increasing angle.
    void set_ellipse(double cx, double cy, double rx, double ry)
    {
        // As for rectangles, a zero, negative or NaN radius gives no path.
        if (!(rx > 0.0 && ry > 0.0))
            return;
        const CRealPoint centre(cx, cy);
        path_move_to(cx + rx, cy, tag::coordinate::absolute());
        // Four cubics after the starting point make 13 points; the last quarter returns to the
        // start before the close.
        for (int quadrant = 0; quadrant < 4; ++quadrant)
            m_Quarter(centre, rx, ry, quadrant);
        path_close_subpath();
        path_exit();
    }

    // ---- transforms ----------------------------------------------------

    void transform_matrix(const boost::array<double, 6>& matrix)
    {
        // The new matrix goes on the right, so it acts on the points before the transforms
        // inherited from the parents do.
        Affine& transform = m_stack.back().transform;
        transform = Multiply(transform, {matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5]});
    }

    // ---- the root's size ------------------------------------------------

    void set(tag::attribute::width, double value)
    {
        // Sizes count only while no element has been entered; the width of anything nested must
        // not replace the picture's.
        if (m_depth == 0)
            m_width = value;
    }
    void set(tag::attribute::height, double value)
    {
        if (m_depth == 0)
            m_height = value;
    }
    void set(tag::attribute::viewBox, double x, double y, double width, double height)
    {
        // Same rule as for the width: only the root's view box decides the mapping in m_Finish.
        if (m_depth == 0) {
            m_hasViewBox = true;
            m_viewBox = {x, y, width, height};
        }
    }

    // ---- paint ------------------------------------------------------------

    void set(tag::attribute::fill, tag::value::none) { m_stack.back().fill = Paint{}; }
    // The color property is not tracked, so currentColor is taken as black.
    void set(tag::attribute::fill, tag::value::currentColor) { m_stack.back().fill = Paint{Paint::Colour, 0}; }
    void set(tag::attribute::fill, uint32_t colour, tag::skip_icc_color = tag::skip_icc_color())
    {
        m_stack.back().fill = Paint{Paint::Colour, colour};
    }
    // This and the next three overloads take references to gradients, patterns and the like, with
    // or without a fallback. The fallback is not used: the paint becomes Other, which emits no
    // colour.
    template <class IRI> void set(tag::attribute::fill, const IRI&) { m_stack.back().fill = Paint{Paint::Other, 0}; }
    template <class IRI> void set(tag::attribute::fill, tag::iri_fragment, const IRI&)
    {
        m_stack.back().fill = Paint{Paint::Other, 0};
    }
    template <class IRI, class Fallback> void set(tag::attribute::fill, const IRI&, Fallback)
    {
        m_stack.back().fill = Paint{Paint::Other, 0};
    }
    template <class IRI, class Fallback> void set(tag::attribute::fill, tag::iri_fragment, const IRI&, Fallback)
    {
        m_stack.back().fill = Paint{Paint::Other, 0};
    }

    // The stroke overloads mirror those of the fill; none matters here when a parent set a stroke
    // that the child must not inherit.
    void set(tag::attribute::stroke, tag::value::none) { m_stack.back().stroke = Paint{}; }
    void set(tag::attribute::stroke, tag::value::currentColor) { m_stack.back().stroke = Paint{Paint::Colour, 0}; }
    void set(tag::attribute::stroke, uint32_t colour, tag::skip_icc_color = tag::skip_icc_color())
    {
        m_stack.back().stroke = Paint{Paint::Colour, colour};
    }
    template <class IRI> void set(tag::attribute::stroke, const IRI&)
    {
        m_stack.back().stroke = Paint{Paint::Other, 0};
    }
    template <class IRI> void set(tag::attribute::stroke, tag::iri_fragment, const IRI&)
    {
        m_stack.back().stroke = Paint{Paint::Other, 0};
    }
    template <class IRI, class Fallback> void set(tag::attribute::stroke, const IRI&, Fallback)
    {
        m_stack.back().stroke = Paint{Paint::Other, 0};
    }
    template <class IRI, class Fallback> void set(tag::attribute::stroke, tag::iri_fragment, const IRI&, Fallback)
    {
        m_stack.back().stroke = Paint{Paint::Other, 0};
    }

    // Kept in the element's own units; m_EmitShape and m_Finish scale it along with the points.
    void set(tag::attribute::stroke_width, double value) { m_stack.back().strokeWidth = value; }
    void set(tag::attribute::opacity, double value) { m_stack.back().opacity = std::clamp(value, 0.0, 1.0); }
    void set(tag::attribute::fill_opacity, double value) { m_stack.back().fillOpacity = std::clamp(value, 0.0, 1.0); }
    void set(tag::attribute::stroke_opacity, double value)
    {
        m_stack.back().strokeOpacity = std::clamp(value, 0.0, 1.0);
    }

    // Every other value is not read.
    template <class... Args> void set(const Args&...) { }

    // ---- result -----------------------------------------------------------

    // The picture with the root's view box mapped onto (0, 0)-(width,
    // height); without a width and height the view box's own size is used.
    std::unique_ptr<SvgImage> m_Finish()
    {
        auto image = std::make_unique<SvgImage>();
        double width = m_width;
        double height = m_height;
        Affine viewBox = kIdentity;
        if (m_hasViewBox) {
            // A missing or non-positive size is taken from the view box, which makes the scale
            // along that axis 1.
            if (width <= 0.0)
                width = m_viewBox[2];
            if (height <= 0.0)
                height = m_viewBox[3];
            // A view box without extent along an axis keeps the scale 1 instead of dividing by
            // zero.
            const double sx = m_viewBox[2] > 0.0 ? width / m_viewBox[2] : 1.0;
            const double sy = m_viewBox[3] > 0.0 ? height / m_viewBox[3] : 1.0;
            // The offset is scaled because it is added after the scaling. With a view box of 10 0
            // 100 50 and a size of 200 by 100, both scales are 2 and x = 10 maps to 20 - 20 = 0, x
            // = 110 to 200.
            viewBox = {sx, 0.0, 0.0, sy, -m_viewBox[0] * sx, -m_viewBox[1] * sy};
        }
        image->width = width;
        image->height = height;
        // A stroke has one width, so unequal scales are averaged as the root of the area factor:
        // scales of 4 and 1 widen it by 2.
        const double scale = std::sqrt(std::fabs(viewBox[0] * viewBox[3] - viewBox[1] * viewBox[2]));
        for (SvgImageShape& shape : m_shapes) {
            for (SvgPath& path : shape.paths) {
                for (CRealPoint& point : path.points)
                    point = Apply(viewBox, point);
            }
            shape.strokeWidth *= scale;
        }
        image->shapes = std::move(m_shapes);
        return image;
    }

private:
    // The cubic of a quarter of an ellipse from the angle quadrant x 90
    // degrees to the next axis point.
    void m_Quarter(const CRealPoint& centre, double rx, double ry, int quadrant)
    {
        // Control distance of a cubic that follows a quarter circle.
        constexpr double kappa = 0.5522847498307936;
        // Whole-number cosines and sines put the ends exactly on the axes, so neighbouring
        // quarters meet without rounding from trigonometric functions.
        static constexpr int cosines[4] = {1, 0, -1, 0};
        static constexpr int sines[4] = {0, 1, 0, -1};
        const int from = quadrant % 4;
        const int to = (quadrant + 1) % 4;
        const CRealPoint start = centre + CRealPoint(rx * cosines[from], ry * sines[from]);
        const CRealPoint end = centre + CRealPoint(rx * cosines[to], ry * sines[to]);
        const CRealPoint startTangent(-rx * sines[from], ry * cosines[from]);
        const CRealPoint endTangent(-rx * sines[to], ry * cosines[to]);
        // The controls lie on the tangents at both ends. For radius 10 around (0, 0), quadrant 0
        // runs from (10, 0) to (0, 10) with controls near (10, 5.52) and (5.52, 10).
        const CRealPoint first = start + startTangent * kappa;
        const CRealPoint second = end - endTangent * kappa;
        // Only the controls and the end are passed on; the current point must already be the
        // quarter's start.
        path_cubic_bezier_to(first.m_x, first.m_y, second.m_x, second.m_y, end.m_x, end.m_y,
                             tag::coordinate::absolute());
    }

    // Reopens a subpath at the current point for a segment that follows a close without a move.
    void m_BeginIfNeeded()
    {
        if (!m_open) {
            m_open = true;
            m_start = m_current;
            m_points.assign(1, m_current);
        }
    }

    void m_EndSubpath()
    {
        // Four points are one cubic, the least that can be drawn; a move with nothing after it
        // leaves a single point and is dropped.
        if (m_open && m_points.size() >= 4)
            m_stack.back().paths.push_back(SvgPath{std::move(m_points), m_closed});
        // Also brings the vector back to a known empty state after the move. m_start and m_current
        // are left alone, since a close still needs them.
        m_points.clear();
        m_open = false;
        m_closed = false;
    }

    void m_EmitShape(ElementState& state)
    {
        // Catches a subpath still open at the element's end, while its state is on top of the
        // stack.
        m_EndSubpath();
        if (state.paths.empty())
            return;
        SvgImageShape shape;
        // Points are transformed only now, when the element's attributes have been read, so the
        // order of transform and path data does not matter.
        const Affine& m = state.transform;
        for (SvgPath& path : state.paths) {
            for (CRealPoint& point : path.points)
                point = Apply(m, point);
        }
        shape.paths = std::move(state.paths);
        // The determinant's root is the mean scale: under scale(3) it is the root of 9, and a
        // width of 2 becomes 6.
        shape.strokeWidth = state.strokeWidth * std::sqrt(std::fabs(m[0] * m[3] - m[1] * m[2]));
        // A paint that is not a colour keeps the default SvgPaint, but the shape is still added
        // with its paths. Opacities multiply: 0.5 and 0.5 give 0.25, an alpha of 64.
        if (state.fill.kind == Paint::Colour)
            shape.fill = SvgPaint{true, WithAlpha(state.fill, state.opacity * state.fillOpacity)};
        if (state.stroke.kind == Paint::Colour)
            shape.stroke = SvgPaint{true, WithAlpha(state.stroke, state.opacity * state.strokeOpacity)};
        m_shapes.push_back(std::move(shape));
    }

    // The bottom entry holds the initial values and also takes the attributes set before any
    // element is entered; exits pop only what entries pushed.
    std::vector<ElementState> m_stack;
    std::vector<SvgImageShape> m_shapes;
    // Entered elements not yet left, so one less than the size of m_stack.
    int m_depth = 0;
    double m_width = 0.0;
    double m_height = 0.0;
    bool m_hasViewBox = false;
    // Left, top, width and height; used only when m_hasViewBox is set.
    std::array<double, 4> m_viewBox{};

    std::vector<CRealPoint> m_points;
    // Outlives the end of a subpath, because a close returns the current point to it.
    CRealPoint m_start;
    CRealPoint m_current;
    bool m_open = false;
    bool m_closed = false;
};

// Lines and polygons come as paths; rectangles, circles and ellipses as
// their attributes (set_rect, set_circle, set_ellipse).
struct BasicShapes {
    using convert_to_path = boost::mpl::set3<tag::element::line, tag::element::polyline, tag::element::polygon>;
    using collect_attributes = boost::mpl::set3<tag::element::rect, tag::element::circle, tag::element::ellipse>;
    // Keeps rounded rectangles out of the path conversion too, so they arrive at the set_rect
    // overload with radii.
    static const bool convert_only_rounded_rect_to_path = false;
};

// Elements and attributes the picture is built from; anything else in a
// document is passed over.
template <class Context> struct SkipUnknown : svgpp::policy::error::raise_exception<Context> {
    // Returning true lets the traversal go on past the element; errors not overridden here still
    // throw through the base class.
    template <class... Args> static bool unknown_element(const Context&, const Args&...) { return true; }
    template <class... Args> static bool unknown_attribute(const Context&, const Args&...) { return true; }
};

using ProcessedElements
    = boost::mpl::set<tag::element::svg, tag::element::g, tag::element::path, tag::element::rect,
                      tag::element::circle, tag::element::ellipse, tag::element::line, tag::element::polyline,
                      tag::element::polygon>::type;

using ProcessedAttributes = boost::mpl::fold<
    boost::mpl::protect<boost::mpl::joint_view<svgpp::traits::shapes_attributes_by_element,
                                               svgpp::traits::viewport_attributes>>,
    boost::mpl::set<tag::attribute::transform, tag::attribute::fill, tag::attribute::stroke,
                    tag::attribute::stroke_width, tag::attribute::opacity, tag::attribute::fill_opacity,
                    tag::attribute::stroke_opacity>::type,
    boost::mpl::insert<boost::mpl::_1, boost::mpl::_2>>::type;

using Traversal = svgpp::document_traversal<svgpp::processed_elements<ProcessedElements>,
                                            svgpp::processed_attributes<ProcessedAttributes>,
                                            svgpp::path_policy<svgpp::policy::path::minimal>,
                                            svgpp::basic_shapes_policy<BasicShapes>,
                                            svgpp::color_factory<ColourFactory>,
                                            svgpp::error_policy<SkipUnknown<ImageBuilder>>>;

} // namespace

// Works in three stages: rapidxml builds a tree, SVG++ walks it and feeds the builder, and the
// builder maps the result onto the picture's size. Errors of both libraries leave as
// std::runtime_error.
std::unique_ptr<SvgImage> ParseSvgImage(const std::string& text)
{
    // rapidxml parses in place: it gets its own terminated copy.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    rapidxml_ns::xml_document<> document;
    try {
        // The tree points into the buffer, which therefore has to stay alive and unchanged until
        // the traversal is over.
        document.parse<0>(buffer.data());
    } catch (const rapidxml_ns::parse_error& error) {
        throw std::runtime_error(std::string("SVG is not well-formed XML: ") + error.what());
    }
    // Nodes before the root that are not elements, such as a document type, are stepped over.
    rapidxml_ns::xml_node<>* root = document.first_node();
    while (root && root->type() != rapidxml_ns::node_element)
        root = root->next_sibling();
    // The name is compared by its length, as it need not end in a terminator. The size test
    // rejects a shorter name such as "sv", which would pass the comparison alone. A prefixed
    // svg:svg is accepted, since only the local name counts.
    if (!root || std::strncmp(root->local_name(), "svg", root->local_name_size()) != 0
        || root->local_name_size() != 3)
        throw std::runtime_error("SVG has no svg root element");

    ImageBuilder builder;
    try {
        Traversal::load_document(root, builder);
    } catch (const svgpp::exception_base& error) {
        throw std::runtime_error(std::string("SVG could not be read: ") + error.what());
    }
    return builder.m_Finish();
}
