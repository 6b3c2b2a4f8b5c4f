// The editor object: what a new one holds, its set-up and small operations.

#include <gtest/gtest.h>

#include <set>

#include "core/CCommonFile.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/AppState.h"
#include "model/CQVRData.h"
#include "tests/headless/HeadlessEditor.h"

namespace {

using tarvex_test::HeadlessEditor;
using tarvex_test::HeadlessOptions;

TEST(Editor, ANewEditor)
{
    // Without this option the constructor initialises the editor too, and the checks would no
    // longer describe an untouched one.
    HeadlessEditor editor(HeadlessOptions::NotInitialised());
    ASSERT_NE(editor.m_GetData(), nullptr);
    EXPECT_TRUE(editor.m_IsQueueEmpty());
    EXPECT_TRUE(editor.m_layers->m_main.m_IsChanged1() && editor.m_layers->m_main.m_IsChanged2()
                && editor.m_layers->m_main.m_IsChanged3());
    EXPECT_EQ(editor.m_installationId, "undefined");
    EXPECT_EQ(editor.m_deviceKind, 1);
    EXPECT_FALSE(editor.m_initialised);
    EXPECT_TRUE(CCommonFile::m_FileExists(editor.m_GetDataFolder()));
    // The plan asks the editor for its floor names and clock.
    ASSERT_NE(editor.m_GetData()->m_services.host, nullptr);
    EXPECT_EQ(editor.m_GetData()->m_services.host->m_GetFloorNames(), editor.m_GetFloorNames());
    // The clock is read twice, once through the host and once directly, so the check needs a clock
    // that stands still between the two reads.
    EXPECT_EQ(editor.m_GetData()->m_services.host->m_GetTickCount(), int64_t(editor.m_GetTickCount()));
    EXPECT_NE(editor.m_GetData()->m_services.itemFactory, nullptr);
}

TEST(Editor, InitialisingTwiceKeepsTheDocumentAndLoadsImagesOnce)
{
    HeadlessEditor editor;
    EXPECT_TRUE(editor.m_initialised);
    EXPECT_EQ(editor.m_viewRect, editor.m_clientRect);
    EXPECT_GT(editor.m_startTime, 0);
    ASSERT_EQ(editor.m_loadedImageFolders.size(), 1u);
    EXPECT_EQ(editor.m_loadedImageFolders[0], CCommonFile::m_CombinePath(editor.m_GetDataFolder(), "images"));
    // The count is taken before the second initialisation; symbols loaded again on top of the
    // first ones would raise it.
    const size_t symbols = editor.m_GetSymbolList()->size();
    EXPECT_GT(symbols, 0u);

    CQVRData* document = editor.m_GetData();
    // The constructor has already initialised the editor, so this is the second time. The document
    // must remain the same object, as others may hold its address.
    editor.m_Initialise();
    EXPECT_EQ(editor.m_GetData(), document);
    EXPECT_EQ(editor.m_loadedImageFolders.size(), 1u);
    EXPECT_EQ(editor.m_GetSymbolList()->size(), symbols);
}

TEST(Editor, GuidTexts)
{
    HeadlessEditor editor;
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string guid = editor.m_NewGuidText();
        ASSERT_EQ(guid.size(), 36u);
        // The groups have 8, 4, 4, 4 and 12 digits, which with four hyphens makes 36 characters.
        // Position 14 opens the third group and holds the version digit, 4 for a random
        // identifier.
        for (size_t at : {8u, 13u, 18u, 23u})
            EXPECT_EQ(guid[at], '-') << guid;
        EXPECT_EQ(guid[14], '4') << guid;
        EXPECT_EQ(guid.find_first_not_of("0123456789abcdef-"), std::string::npos) << guid;
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 20u);
}

TEST(Editor, Folders)
{
    HeadlessEditor editor;
    // The result ends in a slash, so a file name can be appended directly.
    EXPECT_EQ(editor.m_GetOfflineFolder(), editor.m_GetDataFolder() + "/offline/");
}

TEST(Editor, LargeScreen)
{
    struct ModeEditor : HeadlessEditor {
        bool mode = false;
        bool m_HasModeFlag() override { return mode; }
    };
    struct Case {
        bool mode;
        CMRect client;
        bool large;
    };
    // With the mode flag on, a width of 1180 or a height of 752 is enough by itself, and 1179 by
    // 751 misses both by one. Without the flag even 2000 by 2000 is not large.
    const Case cases[] = {
        {false, {0, 0, 2000, 2000}, false},
        {true, {0, 0, 1180, 100}, true},
        {true, {0, 0, 100, 752}, true},
        {true, {0, 0, 1179, 751}, false},
    };
    for (const Case& c : cases) {
        ModeEditor editor;
        editor.mode = c.mode;
        editor.m_clientRect = c.client;
        EXPECT_EQ(editor.m_IsLargeScreen(), c.large) << c.client.m_right << "x" << c.client.m_bottom;
    }
}

TEST(Editor, TextsAreMeasuredThroughTheMeasurer)
{
    HeadlessEditor editor;
    TextStyle style;
    style.m_fontId = 3;
    style.m_size = 10;
    auto measure = editor.m_GetTextMeasureFunction();
    const auto size = style.m_MeasureText(editor.m_GetFontNameProvider(), measure, "abcd");
    // The style knows its font by id and the measurer by name. The sizes are compared with a
    // direct call that names the font id 3 is expected to stand for.
    const auto direct = editor.m_GetTextMeasurer()->m_MeasureText("abcd", "Courier New", 10, false, false, false);
    EXPECT_EQ(size.first, direct.width);
    EXPECT_EQ(size.second, direct.height);
    // Rules out two equal sizes of zero.
    EXPECT_GT(size.first, 0);
}

TEST(Editor, ThicknessChangesRedrawTheWholePlan)
{
    HeadlessEditor editor;
    // A new editor starts with its change flags set, so they are cleared first; otherwise the
    // check below would pass without the thickness change marking anything.
    editor.m_layers->m_main.m_ClearAllChanged();
    editor.m_SetStandardExternalThickness(*editor.m_GetData(), 250);
    EXPECT_EQ(editor.m_GetData()->m_settings.thicknesses.external, 250);
    for (const auto& sub : editor.m_layers->m_main.m_subLayers)
        EXPECT_TRUE(sub.prepare && sub.repaint && sub.clickList);
}

TEST(Editor, TheFirstPassPreparesOnceAndAnOpenPlanEveryPassUntilPrepared)
{
    // The overrides count and do nothing else. In particular the preparation never marks the plan
    // as prepared, so the test decides when that happens.
    struct CountingEditor : HeadlessEditor {
        int contents = 0;
        int extents = 0;
        int preparations = 0;
        void m_CreateContentsIfMissing() override { ++contents; }
        void m_OnSetExtent() override { ++extents; }
        void m_PrepareOpenDocument() override { ++preparations; }
    } editor;
    editor.m_RunEvent();
    // A second pass must not repeat the work of the first, so both counters stay at 1.
    editor.m_RunEvent();
    EXPECT_EQ(editor.contents, 1);
    EXPECT_EQ(editor.extents, 1);
    EXPECT_EQ(editor.preparations, 0) << "no plan open";

    editor.m_GetData()->m_documentOpen = 1;
    editor.m_RunEvent();
    // One pass may prepare more than once, so only a lower bound is checked and the exact count is
    // kept for the next comparison.
    EXPECT_GE(editor.preparations, 1);
    const int before = editor.preparations;
    // Set by hand because the counting override does not do it. From here a pass must leave the
    // count alone, although the plan is still open.
    editor.m_GetData()->m_preparedForDrawing = true;
    editor.m_RunEvent();
    EXPECT_EQ(editor.preparations, before);
}

} // namespace
