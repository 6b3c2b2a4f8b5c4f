// The view layers, their change flags and dirty rectangles, and the repaint
// requests they turn into.

#include <gtest/gtest.h>

#include <vector>

#include "editor/CurrentCycle.h"
#include "editor/EditorView.h"
#include "tests/headless/HeadlessEditor.h"

namespace {

using Tarvex::editor::EditorLayers;
using Tarvex::editor::LayerMain;
using tarvex_test::HeadlessCycle;
using tarvex_test::HeadlessEditor;

// Checks how change flags and dirty rectangles of the main and overlay layers build up and become
// repaint requests. The main layer combines the flags of its sub-layers, while the overlay has
// flags of its own. m_InvalidateDirtyLayers turns changed layers into requests that the headless
// editor records, and the flags stay set until something clears them. New layers start out
// changed, so tests that count requests clear both layers first. The last test sends queued
// actions through a pass, one asking for a repaint and others opening addresses.
TEST(EditorLayers, NewLayersAskForEverything)
{
    EditorLayers layers;
    EXPECT_TRUE(layers.m_main.m_IsChanged1());
    EXPECT_TRUE(layers.m_main.m_IsChanged2());
    EXPECT_TRUE(layers.m_main.m_IsChanged3());
    EXPECT_TRUE(layers.m_main.m_inUse);
    EXPECT_TRUE(layers.m_overlay.m_IsChanged1());
    EXPECT_TRUE(layers.m_overlay.m_IsChanged2());
    EXPECT_FALSE(layers.m_overlay.m_IsChanged3());
    EXPECT_FALSE(layers.m_overlay.m_inUse);
    // The main layer points back at the set that contains it, so the pointer has to name this very
    // object.
    EXPECT_EQ(layers.m_main.m_layers, &layers);
}

// The three questions are independent: clearing the second leaves the first set. On the main layer
// each answer is true while at least one sub-layer still has the flag, so clearing clickList on
// sub-layer 6 alone changes nothing.
TEST(EditorLayers, ClearingFlags)
{
    EditorLayers layers;
    layers.m_main.m_ClearChanged2();
    EXPECT_FALSE(layers.m_main.m_IsChanged2());
    EXPECT_TRUE(layers.m_main.m_IsChanged1());
    layers.m_main.m_subLayers[6].clickList = false;
    EXPECT_TRUE(layers.m_main.m_IsChanged3()) << "the other sub-layers still ask";
    layers.m_main.m_ClearAllChanged();
    for (const auto& sub : layers.m_main.m_subLayers)
        EXPECT_FALSE(sub.prepare || sub.repaint || sub.clickList);

    // The overlay's third flag was never set; clearing it must not touch the other two.
    layers.m_overlay.m_ClearChanged3();
    EXPECT_TRUE(layers.m_overlay.m_IsChanged1() && layers.m_overlay.m_IsChanged2());
    layers.m_overlay.m_ClearAllChanged();
    EXPECT_FALSE(layers.m_overlay.m_IsChanged1() || layers.m_overlay.m_IsChanged2());
}

// A new rectangle is dropped if a stored one covers it, and it replaces those that it covers.
// Rectangles that merely overlap both stay, with no union formed.
TEST(EditorLayers, DirtyRectanglesMerge)
{
    struct Case {
        const char* name;
        std::vector<CMRect> added;
        std::vector<CMRect> expected;
    };
    // An empty rectangle stands for the whole view. In the last case it replaces {0, 0, 10, 10},
    // and then {2, 2, 5, 5} and the second empty one add nothing, so a single entry remains. The
    // lists are compared in order.
    const Case cases[] = {
        {"covered", {{0, 0, 10, 10}, {2, 2, 5, 5}}, {{0, 0, 10, 10}}},
        {"covering", {{2, 2, 5, 5}, {0, 0, 10, 10}}, {{0, 0, 10, 10}}},
        {"apart", {{0, 0, 10, 10}, {20, 0, 30, 10}}, {{0, 0, 10, 10}, {20, 0, 30, 10}}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 10, 10}, {5, 5, 15, 15}}},
        {"covering the second", {{0, 0, 1, 1}, {20, 20, 30, 30}, {19, 19, 31, 31}}, {{0, 0, 1, 1}, {19, 19, 31, 31}}},
        {"whole view", {{0, 0, 10, 10}, {}, {2, 2, 5, 5}, {}}, {{}}},
    };
    for (const Case& c : cases) {
        EditorLayers layers;
        for (const CMRect& rect : c.added)
            layers.m_overlay.m_AddDirtyRect(rect);
        EXPECT_EQ(layers.m_overlay.m_dirtyRects, c.expected) << c.name;
    }
}

// Sub-layer 0 holds the plan and is left out of a whole view redraw. A change that affects the
// plan's own drawing therefore has to call m_SetPlanLayerChanged as well.
TEST(EditorLayers, WholeViewRedrawLeavesThePlanSubLayer)
{
    HeadlessEditor editor;
    editor.m_layers->m_main.m_ClearAllChanged();
    Tarvex::editor::InvalidateWholeView(editor);
    // Held by reference, so the checks after the second call see the new flags.
    const auto& subs = editor.m_layers->m_main.m_subLayers;
    EXPECT_FALSE(subs[0].prepare || subs[0].repaint || subs[0].clickList);
    for (int i = 1; i < LayerMain::s_subLayerCount; ++i)
        EXPECT_TRUE(subs[size_t(i)].prepare && subs[size_t(i)].repaint && subs[size_t(i)].clickList) << i;

    editor.m_SetPlanLayerChanged();
    EXPECT_TRUE(subs[0].prepare && subs[0].repaint && subs[0].clickList);
}

// However many sub-layers have changed, the main layer yields one request, and the overlay's
// requests go to a list of their own. Unchanged layers yield none.
TEST(EditorLayers, ChangedLayersBecomeOneRepaintRequestEach)
{
    HeadlessEditor editor;
    HeadlessCycle cycle(editor, false);
    auto& main = editor.m_layers->m_main;
    auto& overlay = editor.m_layers->m_overlay;

    main.m_ClearAllChanged();
    overlay.m_ClearAllChanged();
    editor.m_InvalidateDirtyLayers(cycle);
    EXPECT_TRUE(editor.m_invalidations.empty());
    EXPECT_TRUE(editor.m_overlayInvalidations.empty());

    // Marks several sub-layers at once, yet one empty rectangle, meaning the whole view, is both
    // requested and kept in m_dirtyRects for the painter.
    Tarvex::editor::InvalidateWholeView(editor);
    editor.m_InvalidateDirtyLayers(cycle);
    EXPECT_EQ(editor.m_invalidations, std::vector<CMRect>{CMRect()});
    EXPECT_TRUE(editor.m_overlayInvalidations.empty());
    EXPECT_EQ(main.m_dirtyRects, std::vector<CMRect>{CMRect()});
    EXPECT_TRUE(main.m_IsChanged2()) << "the painter clears the flags, not the request";

    // Clearing stands in for a finished paint. With the main flags left set, the next call would
    // ask for that layer again and its count would not stay at 1.
    main.m_ClearAllChanged();
    overlay.m_repaint = true;
    editor.m_InvalidateDirtyLayers(cycle);
    EXPECT_EQ(editor.m_overlayInvalidations, std::vector<CMRect>{CMRect()});
    EXPECT_EQ(editor.m_invalidations.size(), 1u);
}

TEST(EditorActions, InvalidateAndOpenUrl)
{
    HeadlessEditor editor;
    // Lets the new editor's first pass go by, and the lines below wipe its requests and flags, so
    // that the request found later can come only from the queued action.
    editor.m_RunEvent();
    editor.m_invalidations.clear();
    editor.m_layers->m_main.m_ClearAllChanged();
    editor.m_layers->m_overlay.m_ClearAllChanged();

    editor.m_QueueAction(std::make_shared<CQVRBaseApp_Edit::InvalidateAction>());
    editor.m_RunScheduledPasses();
    EXPECT_EQ(editor.m_invalidations, std::vector<CMRect>{CMRect()});

    struct Case {
        const char* url;
        bool opened;
    };
    // An address opens only with an http or https scheme, in either letter case, and with
    // something after the slashes. Other schemes, plain paths, the empty text and an address with
    // a line break are refused.
    const Case cases[] = {
        {"https://example.org/help", true},
        {"HTTP://example.org", true},
        {"http://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"https://example.org/\r\nInjected", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Both records are emptied for each case, so the count and the "refused" entry belong to
        // this address alone.
        editor.m_openedUrls.clear();
        editor.m_ClearLog();
        editor.m_QueueAction(std::make_shared<CQVRBaseApp_Edit::OpenUrl>(c.url));
        editor.m_RunScheduledPasses();
        EXPECT_EQ(editor.m_openedUrls.size(), c.opened ? 1u : 0u) << c.url;
        const std::string log = editor.m_GetLogText();
        EXPECT_EQ(log.find("refused") != std::string::npos, !c.opened) << c.url;
        // The refused address must not put its raw line break into the log, where the rest of it
        // would look like an entry of its own.
        EXPECT_EQ(log.find("\r\nInjected"), std::string::npos);
    }
}

} // namespace
