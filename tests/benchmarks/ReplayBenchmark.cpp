// Preparing and replaying the display lists of many plan symbols onto the
// Cairo drawing surface, beside a raw twin that draws the same paths, fills,
// strokes and texts from the same records straight onto one cairo_t. Both run
// in the same process over the same lists, so their ratio holds on a busy
// machine; each paint makes its text measurer as the editor does.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>
#include <pango/pangocairo.h>

#include "core/Angles.h"
#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "drawing/IMetaDrawItem.h"
#include "drawing/MetaColour.h"
#include "drawing/MetaDrawReplay.h"
#include "drawing/symbols/CQVRSymbol.h"
#include "drawing/symbols/Symbols.h"
#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "tests/benchmarks/PairedTiming.h"
#include "tests/support/FakeDrawItem.h"

namespace {

// A cell is 2000 plan units shown on 24 pixels, so one unit is 0.012 pixel and a row of 100 cells
// is 2400 pixels wide.
constexpr int kColumns = 100;
constexpr int kCellPixels = 24;
constexpr int kCellUnits = 2000;

// Symbols in a grid of 100 columns, every built-in symbol in turn, a quarter
// of them turned by 30 degrees and a quarter by 90.
struct Scene {
    // Filled in step with the lists: the item at an index is the one the list at that index was
    // drawn from.
    std::vector<std::shared_ptr<tarvex_test::FakeDrawItem>> items;
    std::vector<std::unique_ptr<CMetaDraw>> lists;
    CQVRMapping mapping;
    int width = 0;
    int height = 0;

    // Lays out the symbols and draws each into its own list once, so that the timed paints only
    // read ready-made records.
    explicit Scene(int count)
    {
        const double scale = double(kCellPixels) / kCellUnits;
        mapping.m_fitScale = scale;
        mapping.m_zoomFactor = 1.0;
        mapping.m_effectiveScale = scale;
        // The integer scale is pixels per unit times 100000, here 0.012 * 100000 = 1200.
        // RawPainter derives its half pixel from it.
        mapping.m_scale = static_cast<int64_t>(scale * 100000.0);
        width = kColumns * kCellPixels;
        // Rounded up to whole rows: 250 symbols need (250 + 99) / 100 = 3 rows, which is 72
        // pixels.
        height = (count + kColumns - 1) / kColumns * kCellPixels;

        std::vector<std::unique_ptr<CCustomMetaDraw>> symbols;
        // Names for which no symbol is created are left out, so the grid has no gaps. At least one
        // must remain, since the loop below takes its index modulo the number of symbols.
        for (std::string_view name : BuiltInSymbolNames())
            if (auto symbol = Tarvex::symbols::CreateSymbol(name))
                symbols.push_back(std::move(symbol));
        for (int i = 0; i < count; ++i) {
            const CCustomMetaDraw& symbol = *symbols[static_cast<size_t>(i) % symbols.size()];
            auto item = std::make_shared<tarvex_test::FakeDrawItem>();
            // The middle of the cell: symbol 0 stands at (1000, 1000), symbol 101 in column 1 of
            // row 1 at (3000, 3000).
            item->position
                = CMPoint((i % kColumns) * kCellUnits + kCellUnits / 2, (i / kColumns) * kCellUnits + kCellUnits / 2);
            // A symbol without a positive default size gets 500 units, a quarter of a cell.
            item->width = symbol.m_GetDefaultWidth() > 0 ? symbol.m_GetDefaultWidth() : 500;
            item->depth = symbol.m_GetDefaultLength() > 0 ? symbol.m_GetDefaultLength() : 500;
            item->special = 1;
            ItemDrawTransform transform;
            // The turn changes after a whole pass through the symbols, not from one to the next,
            // so the same symbol comes up in each position: the first and third passes are
            // upright, the second is turned by 30 degrees and the fourth by 90.
            const int turn = (i / static_cast<int>(symbols.size())) % 4;
            transform.m_angle1 = turn == 1 ? kPi / 6 : (turn == 3 ? kPi / 2 : 0.0);
            // The list itself gets an unturned transform; the turn goes in through the transform
            // handed to Draw.
            auto list = std::make_unique<CMetaDraw>(nullptr, item, std::make_unique<ItemDrawTransform>());
            symbol.Draw(*item, *list, transform);
            items.push_back(item);
            lists.push_back(std::move(list));
        }
    }
};

// Not inlined, so that a profiler can collect one paint on its own
// (valgrind --tool=callgrind --toggle-collect='*PaintThroughSurface*').
[[gnu::noinline]] void PaintThroughSurface(DrawingEditorGtk& surface, Scene& scene)
{
    auto measurer = surface.m_CreateTextMeasurer();
    Tarvex::MetaReplayOptions options;
    options.inPlan = true;
    // The same colour that RawPainter passes to ResolveMetaColour, so that both paints resolve
    // colour codes from the same given colour.
    options.givenColour = 0x204080;
    // Set before the first list and reset after the last, so the whole grid is replayed under one
    // transform and the next paint starts afresh.
    surface.m_SetScaleTransform();
    for (auto& list : scene.lists) {
        // Preparation comes before the replay of each list and is repeated in every paint, so its
        // cost is part of the measured time.
        Tarvex::PrepareMetaDrawForReplay(*list, measurer.get(), surface.m_mapping, false, false);
        Tarvex::ReplayMetaDraw(surface, *list, options);
    }
    surface.m_ResetTransform();
}

// The raw twin: the same records drawn with plain Cairo and Pango calls, in
// the colours of their codes, with pens and fills as the records set them.
class RawPainter {
public:
    // Borrows the context, which must outlive the painter, and owns one layout and one font
    // description that all texts of a paint share. Half a pixel in plan units is 0.5 / (scale /
    // 100000), or 50000 / scale: at a scale of 1200 that is 41.67, rounded to 42. A scale that is
    // not positive gives 1 instead of a division by zero.
    RawPainter(cairo_t* cr, const CQVRMapping& mapping)
        : m_cr(cr),
          m_halfPixel(mapping.m_scale > 0 ? static_cast<int32_t>(std::llround(50000.0 / double(mapping.m_scale))) : 1)
    {
        m_layout = pango_cairo_create_layout(cr);
        pango_cairo_context_set_resolution(pango_layout_get_context(m_layout), 96.0);
        m_font = pango_font_description_from_string("Arial");
    }
    ~RawPainter()
    {
        pango_font_description_free(m_font);
        g_object_unref(m_layout);
    }
    RawPainter(const RawPainter&) = delete;
    RawPainter& operator=(const RawPainter&) = delete;

    // Walks the records in order, because pen and fill records draw nothing themselves but set the
    // members that later shapes use. Coordinates are relative to the item, so the item's origin is
    // added to each point.
    void m_Paint(CMetaDraw& list)
    {
        const CMPoint origin = list.m_GetItemOrigin();
        bool inPolygon = false;
        bool polygonOpen = false;
        for (const auto& record : list.m_GetItems()) {
            switch (record->m_GetKind()) {
            case MetaKindPen: {
                const auto& pen = static_cast<const CMetaItemPen&>(*record);
                m_pen = ResolveMetaColour(list, pen.m_colour, 0x204080, 0, 0);
                // At least half a pixel wide, as the replay draws pens.
                m_penWidth = std::max(pen.m_width == 0 ? 5 : pen.m_width, m_halfPixel);
                break;
            }
            case MetaKindFill: {
                const auto& fill = static_cast<const CMetaItemFill&>(*record);
                m_fill = ResolveMetaColour(list, fill.m_colour, 0x204080, 0, 0);
                m_filled = fill.m_fill == 1;
                break;
            }
            // From here to the end record, lines add corners to one path instead of being stroked
            // singly.
            case MetaKindStartPolygon:
                inPolygon = true;
                polygonOpen = false;
                cairo_new_path(m_cr);
                break;
            case MetaKindLine: {
                const auto& line = static_cast<const CMetaItemLine&>(*record);
                const CMPoint a = line.m_start + origin;
                // Only the start of each edge is used: edges AB, BC and CA give the corners A, B
                // and C, and closing the path draws the last edge. The first corner must be a
                // move, the others lines.
                if (inPolygon) {
                    if (polygonOpen)
                        cairo_line_to(m_cr, a.m_x, a.m_y);
                    else
                        cairo_move_to(m_cr, a.m_x, a.m_y);
                    polygonOpen = true;
                    break;
                }
                const CMPoint b = line.m_end + origin;
                cairo_move_to(m_cr, a.m_x, a.m_y);
                cairo_line_to(m_cr, b.m_x, b.m_y);
                m_Stroke(m_penWidth);
                break;
            }
            case MetaKindEndPolygon:
                cairo_close_path(m_cr);
                // Polygon outlines take a fixed width of 5 units, whatever pen width is set.
                m_FillAndStroke(5);
                inPolygon = false;
                break;
            case MetaKindRect: {
                const auto& rect = static_cast<const CMetaItemRect&>(*record);
                cairo_new_path(m_cr);
                // After cairo_new_path there is no current point, so Cairo treats the first
                // cairo_line_to as a move.
                for (const CMPoint& corner : rect.m_quad.m_corners)
                    cairo_line_to(m_cr, corner.m_x + origin.m_x, corner.m_y + origin.m_y);
                cairo_close_path(m_cr);
                m_FillAndStroke(m_penWidth);
                break;
            }
            case MetaKindCircle:
                m_Ellipse(static_cast<const CMetaItemCircle&>(*record).m_square, 0.0, origin);
                break;
            case MetaKindEllipse: {
                const auto& ellipse = static_cast<const CMetaItemEllipse&>(*record);
                m_Ellipse(ellipse.m_rect, ellipse.m_angle, origin);
                break;
            }
            case MetaKindArc:
                m_Arc(static_cast<const CMetaItemArc&>(*record), origin);
                break;
            case MetaKindText:
                m_Text(static_cast<const CMetaItemText&>(*record), list, origin);
                break;
            default:
                break;
            }
        }
    }

private:
    // Colours hold red in the lowest byte: 0x204080 gives red 0x80, green 0x40 and blue 0x20, or
    // about 0.50, 0.25 and 0.13.
    void m_Source(int colour)
    {
        cairo_set_source_rgb(m_cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                             ((colour >> 16) & 0xFF) / 255.0);
    }
    // cairo_stroke clears the path, so whatever is to be filled must be filled before this call.
    void m_Stroke(double width)
    {
        m_Source(m_pen);
        cairo_set_line_width(m_cr, width);
        cairo_stroke(m_cr);
    }
    // The fill goes first and keeps the path, so that the outline is drawn over its edge and not
    // half covered by it.
    void m_FillAndStroke(double width)
    {
        if (m_filled) {
            m_Source(m_fill);
            cairo_fill_preserve(m_cr);
        }
        m_Stroke(width);
    }
    // Builds the path as a unit circle that the transform stretches, turns and moves into place.
    // The angle is in radians, as cairo_rotate takes it.
    void m_Ellipse(const CMRect& rect, double angle, const CMPoint& origin)
    {
        // Worked in doubles so that an odd sum keeps its half: edges at 0 and 5 give a centre of
        // 2.5 and a radius of 2.5.
        const double cx = (double(rect.m_left) + rect.m_right) / 2 + origin.m_x;
        const double cy = (double(rect.m_top) + rect.m_bottom) / 2 + origin.m_y;
        const double rx = std::fabs(double(rect.m_right) - rect.m_left) / 2;
        const double ry = std::fabs(double(rect.m_bottom) - rect.m_top) / 2;
        // A flat rectangle draws nothing; scaling by zero would make the matrix singular and put
        // the context into an error state, which stops all later drawing on it.
        if (!(rx > 0) || !(ry > 0))
            return;
        cairo_new_path(m_cr);
        cairo_save(m_cr);
        cairo_translate(m_cr, cx, cy);
        cairo_rotate(m_cr, angle);
        cairo_scale(m_cr, rx, ry);
        cairo_arc(m_cr, 0, 0, 1, 0, 2 * kPi);
        // The path survives the restore, but the stretching does not. Stroking under the scaled
        // matrix would multiply the pen width by the radii and make it uneven.
        cairo_restore(m_cr);
        cairo_close_path(m_cr);
        m_FillAndStroke(m_penWidth);
    }
    // Draws one of three forms: a shape is closed by its chord, filled and outlined all round; a
    // filled arc that is no shape becomes a pie whose curve alone is outlined; otherwise only the
    // curve is stroked.
    void m_Arc(const CMetaItemArc& arc, const CMPoint& origin)
    {
        // cairo_arc runs towards growing angles, which is clockwise on screen with y pointing
        // down. For direction 1 the ends are swapped, so that the same call covers the arc from
        // the second point to the first.
        const bool clockwise = arc.m_direction != 1;
        const CMPoint start = (clockwise ? arc.m_first : arc.m_second) + origin;
        const CMPoint end = (clockwise ? arc.m_second : arc.m_first) + origin;
        const CMPoint centre = arc.m_centre + origin;
        const double a0 = std::atan2(double(start.m_y) - centre.m_y, double(start.m_x) - centre.m_x);
        double a1 = std::atan2(double(end.m_y) - centre.m_y, double(end.m_x) - centre.m_x);
        // Brings the end past the start: from 90 to -90 degrees becomes 90 to 270, a sweep of 180.
        // Ends at equal angles keep a sweep of zero, not a full circle.
        if (a1 < a0)
            a1 += 2 * kPi;
        // The radius comes from the start point alone; of the end point only the angle counts.
        const double radius = std::hypot(double(start.m_x) - centre.m_x, double(start.m_y) - centre.m_y);
        cairo_new_path(m_cr);
        // With the centre as current point, cairo_arc first draws a line to the arc's start, and
        // closing the path adds the other radius.
        if (!arc.m_shape && m_filled)
            cairo_move_to(m_cr, centre.m_x, centre.m_y);
        cairo_arc(m_cr, centre.m_x, centre.m_y, radius, a0, a1);
        // A shape is filled even when the fill record has switched filling off.
        if (arc.m_shape || m_filled) {
            cairo_close_path(m_cr);
            m_Source(m_fill);
            cairo_fill_preserve(m_cr);
        }
        // The pie's path still holds both radii, so it is replaced by the bare curve before
        // stroking.
        if (!arc.m_shape && m_filled) {
            cairo_new_path(m_cr);
            cairo_arc(m_cr, centre.m_x, centre.m_y, radius, a0, a1);
        }
        m_Stroke(m_penWidth);
    }
    void m_Text(const CMetaItemText& text, const CMetaDraw& list, const CMPoint& origin)
    {
        pango_font_description_set_weight(m_font, text.m_bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(m_font, text.m_italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        // An absolute size is in the context's own units, here plan units, and is not converted by
        // the resolution as a size in points would be. The minimum of 1 keeps the size above zero.
        pango_font_description_set_absolute_size(m_font, std::max(text.m_height, 1) * PANGO_SCALE);
        pango_layout_set_font_description(m_layout, m_font);
        pango_layout_set_text(m_layout, text.m_text.data(), static_cast<int>(text.m_text.size()));
        const CMPoint at = text.m_position + origin;
        PangoRectangle ink;
        // Pango measures in units of 1/PANGO_SCALE, hence the divisions below. The ink rectangle
        // covers the visible marks, not the advance widths.
        pango_layout_get_extents(m_layout, &ink, nullptr);
        const double baseline = pango_layout_get_baseline(m_layout) / double(PANGO_SCALE);
        cairo_save(m_cr);
        // Moving the origin to the text's point first makes the rotation turn about that point.
        cairo_translate(m_cr, at.m_x, at.m_y);
        // The angle comes in tenths of a degree, and the minus sign turns it anticlockwise on
        // screen: 900 becomes -90 degrees.
        if (text.m_placement == CMetaItemText::s_placementUpright)
            cairo_rotate(m_cr, -text.m_GetUprightRotation(list, 0.0).angle / 10.0 * kPi / 180.0);
        // Needed after the transform has changed and before showing, so that Pango lays the text
        // out for the matrix in force.
        pango_cairo_update_layout(m_cr, m_layout);
        m_Source(ResolveMetaColour(list, text.m_colour, 0x204080, 0, 0));
        // Pango draws from the layout's top left corner. Ink starting at 1 and 20 wide gives x =
        // -11, putting its middle on the point; a baseline at 16 gives y = -8, so the point lies
        // halfway between the layout's top and the baseline.
        cairo_move_to(m_cr, -(ink.x + ink.width / 2.0) / PANGO_SCALE, -baseline / 2);
        pango_cairo_show_layout(m_cr, m_layout);
        cairo_restore(m_cr);
    }

    cairo_t* m_cr;
    PangoLayout* m_layout = nullptr;
    PangoFontDescription* m_font = nullptr;
    int32_t m_halfPixel = 1;
    int m_pen = 0;
    int m_fill = 0;
    // Unset, a pen is 5 wide, as in the replay.
    int32_t m_penWidth = 5;
    bool m_filled = false;
};

// The painter, with its layout and font, is made anew in each paint, so that cost is counted here
// as the measurer's is in PaintThroughSurface. The matrix is reset at both ends, so a paint does
// not depend on what the context was left with.
[[gnu::noinline]] void PaintRaw(cairo_t* cr, Scene& scene)
{
    cairo_identity_matrix(cr);
    const double s = scene.mapping.m_effectiveScale;
    cairo_scale(cr, s, s);
    RawPainter painter(cr, scene.mapping);
    for (auto& list : scene.lists)
        painter.m_Paint(*list);
    cairo_identity_matrix(cr);
}

void BM_ReplayOnSurface(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    DrawingEditorGtk surface(scene.mapping, scene.width, scene.height);
    // Cleared once, outside the timed loop: each paint goes over the one before, and the clearing
    // is not measured.
    surface.m_Clear(0xFFFFFF);
    for (auto _ : state)
        PaintThroughSurface(surface, scene);
    // Counts symbols, so the reported rate is symbols per second and can be compared between grid
    // sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReplayRawCairo(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, scene.width, scene.height);
    cairo_t* cr = cairo_create(image);
    // White, as the surface is cleared to in the other benchmarks.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (auto _ : state)
        PaintRaw(cr, scene);
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Both paints in each iteration, one after the other on the same lists, with
// their times and ratio as counters: the ratio of one run, which holds while
// the machine's load changes between separate benchmarks.
void BM_ReplayPaired(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    DrawingEditorGtk surface(scene.mapping, scene.width, scene.height);
    surface.m_Clear(0xFFFFFF);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, scene.width, scene.height);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const tarvex_bench::PairedTimes times = tarvex_bench::TimePaired(
        state, [&] { PaintThroughSurface(surface, scene); }, [&] { PaintRaw(cr, scene); });
    // Destroyed only after the timing, since the second paint draws on this context; the reporting
    // needs nothing but the times.
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    tarvex_bench::ReportPaired(state, times, "surface_ms");
}

} // namespace

// The counts fill 5, 20 and 80 whole rows, on images 120, 480 and 1920 pixels high.
BENCHMARK(BM_ReplayPaired)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayOnSurface)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayRawCairo)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
