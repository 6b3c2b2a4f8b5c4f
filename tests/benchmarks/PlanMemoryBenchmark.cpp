// What the editor holds for a plan once it is open and on screen, against
// the plan file's size, for generated plans of 40, 640 and 3200 rooms
// (floors of 40 rooms, three items a room; 640 rooms make a file of some
// 4 MB): the plan text opened by a headless editor as a plan file is, then
// two full frames prepared and painted on a 1920 x 1080 Cairo surface. The
// editor makes the plan's items as the program does (its own item factory
// and item editors); a run where an item of either plan was kept as unread
// text instead is reported as an error, not measured.
//
// Each size is measured in a child process of its own, so that what one
// measurement leaves behind (or the generator's plan) does not hide the next
// one's growth. What the program needs before any plan is open (the toolkit,
// fonts, the window's surfaces, the decoded image pack, and the program's
// code that opening and drawing a plan runs) does not grow with the plan: the
// child first makes the editor and its surface and opens and draws a plan of
// one room, and the plan measured is opened after that, in its place.
// - fixed_mb: that first part, the resident memory after the one-room plan's
//   frames less that before the editor was made;
// - held_mb: the heap in use after the measured plan's second frame less the
//   heap in use before its open (malloc's own count): the model, the meshes,
//   the undo snapshot of the open and the frame data the editor keeps;
// - peak_mb: the process's peak resident memory during the open and the
//   frames less its resident memory before them (the kernel's peak mark,
//   reset before the open);
// - held_ratio and peak_ratio: each ÷ the file's size;
// - whole_peak_ratio: the peak with the first part, (fixed_mb + peak_mb) ÷
//   the file's size.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EditorView.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "tests/benchmarks/MeasuredView.h"
#include "tests/benchmarks/ProgramItems.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/GeneratedBenchmarkPlan.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A line of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 when absent.
long StatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return 0;
}

size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

struct Measured {
    double fixedBytes = 0;
    double heldBytes = 0;
    double peakBytes = 0;
    int rooms = 0;
    // The items the opens kept as unread text.
    size_t keptUnread = 0;
};

// In the child: the editor made and a one-room plan opened and drawn twice,
// then the plan measured opened in its place and drawn twice; what the first
// part cost, and what the plan held and the peak of its open and frames.
Measured MeasureOpenAndFrames(const std::string& firstText, const std::string& text)
{
    Measured measured;
    malloc_trim(0);
    const long residentAtStart = StatusKb("VmRSS");
    tarvex_bench::ProgramItemsEditor editor(tarvex_bench::MeasuredViewOptions(kWidth, kHeight));
    tarvex_test::HeadlessCycle cycle(editor, false);
    if (!editor.m_OpenFromString(firstText))
        return measured;
    // The document stays the same object when another plan is read into it.
    CQVRData& plan = *editor.m_GetData();
    plan.m_documentOpen = 1;
    DrawingEditorGtk surface(&cycle, plan.m_mapping, kWidth, kHeight, nullptr, nullptr,
                             tarvex_bench::ViewSurfaceSettings(kWidth, kHeight));
    const std::unique_ptr<CQVRDrawTextMeasurer> measurer(surface.m_CreateTextMeasurer());
    const auto drawTwice = [&] {
        editor.m_RunEvent();
        for (int frame = 0; frame < 2; ++frame) {
            Tarvex::editor::FullRedraw(editor);
            cycle.m_DrawFrame(surface, *measurer);
        }
    };
    drawTwice();
    // Freed memory handed back, so that the open's growth shows in the
    // resident size; then the kernel's peak mark reset to the present.
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long residentBefore = StatusKb("VmRSS");
    const size_t heapBefore = HeapInUse();
    measured.fixedBytes = double(residentBefore - residentAtStart) * 1024.0;
    if (!editor.m_OpenFromString(text) || editor.m_GetData() != &plan)
        return measured;
    plan.m_documentOpen = 1;
    for (const auto& floor : plan.m_floors)
        measured.rooms += static_cast<int>(floor->m_rooms.size());
    drawTwice();
    measured.heldBytes = double(HeapInUse()) - double(heapBefore);
    measured.peakBytes = double(StatusKb("VmHWM") - residentBefore) * 1024.0;
    measured.keptUnread = tarvex_bench::ItemsKeptUnread(editor);
    return measured;
}

void BM_PlanMemoryOnScreen(benchmark::State& state)
{
    const int rooms = static_cast<int>(state.range(0));
    std::string firstText;
    std::string text;
    {
        tarvex_test::GeneratedPlan first;
        first.m_Generate(1, 1);
        firstText = first.plan->m_SaveDataToText();
        tarvex_test::GeneratedPlan generated;
        generated.m_Generate(rooms / 40, 40);
        text = generated.plan->m_SaveDataToText();
    }
    Measured measured;
    for (auto _ : state) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(pipeEnds[0]);
            const Measured result = MeasureOpenAndFrames(firstText, text);
            const ssize_t written = write(pipeEnds[1], &result, sizeof result);
            _exit(written == ssize_t(sizeof result) ? 0 : 1);
        }
        close(pipeEnds[1]);
        const ssize_t got = child > 0 ? read(pipeEnds[0], &measured, sizeof measured) : -1;
        close(pipeEnds[0]);
        int status = 0;
        if (child > 0)
            waitpid(child, &status, 0);
        if (got != ssize_t(sizeof measured) || measured.rooms != rooms) {
            state.SkipWithError("the plan was not opened whole");
            return;
        }
        if (measured.keptUnread != 0) {
            state.SkipWithError("items of the plan were kept as unread text, not made");
            return;
        }
    }
    const double file = double(text.size());
    state.counters["file_mb"] = file / 1048576.0;
    state.counters["fixed_mb"] = measured.fixedBytes / 1048576.0;
    state.counters["held_mb"] = measured.heldBytes / 1048576.0;
    state.counters["peak_mb"] = measured.peakBytes / 1048576.0;
    state.counters["held_ratio"] = measured.heldBytes / file;
    state.counters["peak_ratio"] = measured.peakBytes / file;
    state.counters["whole_peak_ratio"] = (measured.fixedBytes + measured.peakBytes) / file;
}

BENCHMARK(BM_PlanMemoryOnScreen)->Arg(40)->Arg(640)->Arg(3200)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
