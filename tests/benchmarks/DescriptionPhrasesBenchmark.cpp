// The description dialog's per-frame path over 200, 800 and 3200 phrase
// items in groups of 20: every phrase measured in its style through Pango,
// flowed into rows and placed (centred, lone plurals joined to the phrase
// before them), then drawn on the Cairo surface (its box, then its text);
// beside it, the raw twin draws the primitives that drawing asked for with
// plain Cairo and Pango calls in the same run. Texts vary in style, length
// and marked state as a section's phrases do.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <span>
#include <string>

#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "drawing/CQVRMapping.h"
#include "editor/descriptions/DescriptionContents.h"
#include "editor/descriptions/DescriptionPhrases.h"
#include "tests/benchmarks/MeasuredView.h"
#include "tests/benchmarks/RawCairoTwin.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/headless/HeadlessEditor.h"

namespace {

using namespace Tarvex::editor;
using tarvex_bench::ThreadMicroseconds;

constexpr int kWidth = 1200;
constexpr int kHeight = 800;
constexpr int kPerGroup = 20;

const char* const kTexts[] = { "Fitted",  "Wardrobe(s)", "s",         "Built-in", "Range of wardrobes",
                               "*2*",     "Style...",    "Mirrored",  "Louvre fronted", "Door~s~",
                               "Sliding", "with",        "Overhead storage", "es", "Hanging rail" };
const PhraseStyle kStyles[] = { PhraseStyle::Plain,  PhraseStyle::Bold,          PhraseStyle::Plain,
                                PhraseStyle::Plain,  PhraseStyle::Title,         PhraseStyle::Plain,
                                PhraseStyle::SubLink, PhraseStyle::OptionalBefore, PhraseStyle::Plain,
                                PhraseStyle::Bold,   PhraseStyle::Plain,         PhraseStyle::SubTitle,
                                PhraseStyle::Plain,  PhraseStyle::OptionalAfter, PhraseStyle::Link };

struct PhraseScene {
    tarvex_test::HeadlessEditor editor { tarvex_bench::MeasuredViewOptions(kWidth, kHeight) };
    CQVRMapping mapping;
    DrawingEditorGtk surface { mapping, kWidth, kHeight };
    tarvex_bench::RawPaintCapture capture { surface };
    CContents contents;
    CContentsSection section { contents };
    std::span<const tarvex_bench::RawPrimitive> drawn;

    explicit PhraseScene(int phrases)
    {
        for (int i = 0; i < phrases; ++i) {
            if (i % kPerGroup == 0)
                section.m_Groups.push_back(std::make_unique<CContentsGroup>(section));
            CContentsGroup& group = *section.m_Groups.back();
            group.m_Items.push_back(std::make_unique<CContentsItemBase>(group));
            CContentsItemBase& item = *group.m_Items.back();
            const auto kind = static_cast<std::size_t>(i) % std::size(kTexts);
            item.m_Text = kTexts[kind];
            item.m_Style = kStyles[kind];
            item.m_IsSubLink = item.m_Style == PhraseStyle::SubLink ? 1 : 0;
            item.m_Marked = i % 3 == 0 ? 1 : 0;
            if (item.m_IsSubLink && i % 2 == 0)
                item.m_SubText = "ornate oak effect";
        }
        m_Measure();
        m_Layout();
        m_Draw(capture);
        drawn = std::span(capture.m_primitives);
    }

    [[gnu::noinline]] void m_Measure()
    {
        for (const auto& group : section.m_Groups) {
            for (const auto& item : group->m_Items) {
                item->m_Rect = CMRect();
                MeasureDescriptionPhrase(editor, *item);
            }
        }
    }

    // Rows of the measured phrases, 6 pixels apart, wrapped at the dialog's
    // width; each group a band of its own; then every phrase placed.
    [[gnu::noinline]] void m_Layout()
    {
        int32_t top = 0;
        for (const auto& group : section.m_Groups) {
            group->m_Rect = CMRect(0, top, kWidth, top);
            int32_t x = 0;
            int32_t y = 0;
            for (const auto& item : group->m_Items) {
                const int32_t width = item->m_Rect.m_right - item->m_Rect.m_left;
                const int32_t height = item->m_Rect.m_bottom - item->m_Rect.m_top;
                if (x > 0 && x + width > kWidth) {
                    x = 0;
                    y += height + 4;
                }
                item->m_Rect = CMRect(x, y, x + width, y + height);
                x += width + 6;
            }
            PhrasePlacement previous = kNoPhrasePlaced;
            for (const auto& item : group->m_Items)
                previous = LayoutDescriptionPhrase(editor, *item, previous);
            top = (top + y + 30) % kHeight;
        }
    }

    [[gnu::noinline]] void m_Draw(Tarvex::Drawing& drawing)
    {
        for (const auto& group : section.m_Groups) {
            const CMPoint origin(group->m_Rect.m_left, group->m_Rect.m_top);
            for (const auto& item : group->m_Items)
                DrawDescriptionPhrase(editor, drawing, *item, origin);
        }
    }
};

PhraseScene& Kept(int phrases)
{
    static std::map<int, std::unique_ptr<PhraseScene>> kept;
    auto& entry = kept[phrases];
    if (!entry)
        entry = std::make_unique<PhraseScene>(phrases);
    return *entry;
}

void BM_DescriptionPhrases(benchmark::State& state)
{
    PhraseScene& scene = Kept(static_cast<int>(state.range(0)));
    tarvex_bench::RawCairoPainter raw(kWidth, kHeight);
    // One paint of each before the timing: the first pays for the image's
    // pages, the fonts and the text layouts.
    scene.m_Draw(scene.surface);
    raw.m_Paint(scene.drawn);
    double measure = 0;
    double layout = 0;
    double draw = 0;
    double rawDraw = 0;
    for (auto _ : state) {
        const double t0 = ThreadMicroseconds();
        scene.m_Measure();
        const double t1 = ThreadMicroseconds();
        scene.m_Layout();
        const double t2 = ThreadMicroseconds();
        scene.m_Draw(scene.surface);
        const double t3 = ThreadMicroseconds();
        raw.m_Paint(scene.drawn);
        const double t4 = ThreadMicroseconds();
        measure += t1 - t0;
        layout += t2 - t1;
        draw += t3 - t2;
        rawDraw += t4 - t3;
    }
    if (!scene.surface.m_IsHealthy())
        state.SkipWithError("the surface's Cairo context failed");
    const double runs = static_cast<double>(state.iterations());
    state.counters["measure_ms"] = measure / runs / 1e3;
    state.counters["layout_ms"] = layout / runs / 1e3;
    state.counters["draw_ms"] = draw / runs / 1e3;
    state.counters["raw_draw_ms"] = rawDraw / runs / 1e3;
    state.counters["draw_ratio"] = rawDraw > 0 ? draw / rawDraw : 0.0;
    state.counters["frame_ms"] = (measure + layout + draw) / runs / 1e3;
    state.counters["primitives"] = static_cast<double>(scene.drawn.size());
    state.counters["untwinned"] = static_cast<double>(scene.capture.m_untwinned);
}

} // namespace

BENCHMARK(BM_DescriptionPhrases)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);
