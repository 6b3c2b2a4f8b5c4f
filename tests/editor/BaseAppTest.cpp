// The application base: switches, texts, fonts, version and the rules that
// apply a new standard wall thickness to a plan.

#include <gtest/gtest.h>

#include "editor/CQVRBaseApp.h"
#include "model/RoomCalculator.h"
#include "strings/Strings.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanFixture.h"

namespace {

// Every index below s_featureSwitchCount is asked, so a switch that comes on unexpectedly fails a
// case just as one that stays off does. With no words 0, 3 and 9 are on. One word may turn on
// several: fineTunePlusMinus adds 5, 6 and 15. A single leading "/" or "-" is allowed, but
// "--testmode" changes nothing.
TEST(BaseAppSwitches, DefaultsAndCommandLineWords)
{
    struct Case {
        std::vector<std::string> arguments;
        // Listed in ascending order, because the loop below collects the indices that way and the
        // vectors are compared element by element.
        std::vector<size_t> on;
        bool skia = false;
    };
    const Case cases[] = {
        {{}, {0, 3, 9}},
        {{"tarvex", "showSvgItems"}, {0, 3, 9, 14}},
        {{"/testmode"}, {0, 3, 9, 14}},
        {{"-fineTunePlusMinus"}, {0, 3, 5, 6, 9, 15}},
        {{"addBumps", "allowLidar"}, {0, 3, 7, 9, 11, 18}},
        {{"/skiaPolygons"}, {0, 3, 9}, true},
        // Only whole arguments count: never a word inside a plan's path.
        {{"/home/me/allowLidar/plan.json", "xaddBumps", "testmodes", "--testmode", "/"}, {0, 3, 9}},
    };
    for (const Case& c : cases) {
        // A new application for each case, so words given in one case cannot leave switches on for
        // the next.
        CQVRBaseApp app;
        app.m_ApplyCommandLine(c.arguments);
        std::vector<size_t> on;
        for (size_t i = 0; i < CQVRBaseApp::s_featureSwitchCount; ++i)
            if (app.m_HasFeature(i))
                on.push_back(i);
        EXPECT_EQ(on, c.on) << ::testing::PrintToString(c.arguments);
        // This flag stands apart from the numbered switches: /skiaPolygons sets it and leaves the
        // list at 0, 3, 9.
        EXPECT_EQ(app.m_useSkiaPolygons, c.skia);
    }
}

TEST(BaseAppSwitches, SwitchOfItsOwnWord)
{
    // A word also shared by other switches stands for the switch whose only
    // word it is; a word without such a switch is never on.
    struct Case {
        std::vector<std::string> arguments;
        const char* word;
        bool on;
    };
    // The rows work in pairs. showQuickDrawPlanScale is given and fineTunePlusMinus asked for: a
    // related word is not enough. fewerAutoRooms stays off even when it is itself given, and the
    // empty word is off whatever the arguments are.
    const Case cases[] = {
        {{}, "fineTunePlusMinus", false},
        {{"fineTunePlusMinus"}, "fineTunePlusMinus", true},
        {{"showQuickDrawPlanScale"}, "fineTunePlusMinus", false},
        {{"addBumps"}, "addBumps", true},
        {{"fewerAutoRooms"}, "addBumps", false},
        {{"fewerAutoRooms"}, "fewerAutoRooms", false},
        {{"allowRoomDragging"}, "allowRoomDragging", true},
        {{"allowLidar"}, "allowRoomDragging", false},
        {{"allowLidar"}, "", false},
    };
    for (const Case& c : cases) {
        CQVRBaseApp app;
        app.m_ApplyCommandLine(c.arguments);
        // The message prints both arguments and word, since the same arguments occur in more than
        // one row.
        EXPECT_EQ(app.m_HasFeatureWord(c.word), c.on) << ::testing::PrintToString(c.arguments) << " " << c.word;
    }
}

TEST(BaseAppTexts, EnglishByDefault)
{
    CQVRBaseApp app;
    EXPECT_EQ(app.m_GetUnnamedText(), "Unnamed");
    EXPECT_EQ(app.m_GetTextGoesHere(), "(Text goes here)");
    EXPECT_EQ(app.m_GetFloorNames().size(), 13u);
    // The whole text is compared, so a change of the application's version number must be made
    // here too.
    EXPECT_EQ(app.m_GetVersionText(), "9.6.4.23643");

    // The named types run from 0 to 6; -1 and 7 lie just outside on either side and must give
    // "(Unknown)" rather than read beyond the names.
    const std::pair<int32_t, const char*> wallTypes[] = {
        {0, "Heat Loss"},  {1, "Party Wall"}, {2, "Alternative"}, {3, "Heated corridor"}, {4, "U/H corr. + alt wall"},
        {5, "(Excluded)"}, {6, "Glazed"},     {-1, "(Unknown)"},  {7, "(Unknown)"},
    };
    for (const auto& [type, name] : wallTypes)
        EXPECT_EQ(app.m_GetHeatLossWallTypeName(type), name) << type;

    // Ids 99 and -1 have no font of their own and fall back to Arial, the same name that id 1
    // gives.
    const std::pair<int32_t, const char*> fonts[]
        = {{0, "Tahoma"}, {1, "Arial"}, {2, "Segoe UI"}, {3, "Courier New"}, {99, "Arial"}, {-1, "Arial"}};
    auto provider = app.m_GetFontNameProvider();
    for (const auto& [id, name] : fonts)
        EXPECT_EQ(provider(id), name) << id;
}

// Of the three languages only 1 gives a text different from the plain application's; 0 and 2 give
// the English one.
TEST(BaseAppTexts, TheEditorAnswersInItsLanguage)
{
    for (int32_t language : {0, 1, 2}) {
        tarvex_test::HeadlessOptions options;
        options.language = language;
        tarvex_test::HeadlessEditor editor(options);
        CQVRBaseApp english;
        if (language == 1)
            EXPECT_NE(editor.m_GetUnnamedText(), english.m_GetUnnamedText());
        else
            EXPECT_EQ(editor.m_GetUnnamedText(), english.m_GetUnnamedText());
        // Being different from English is not enough for language 1: the text must also be the one
        // in the editor's own string table.
        EXPECT_EQ(editor.m_GetUnnamedText(), editor.m_GetStrings()->m_Unnamed2());
    }
}

// Two rooms side by side, the wall between them 100 thick. The plan has no
// mesh service: the rules reach into real floor meshes only.
struct ThicknessTest : tarvex_test::FakePlan {
    std::shared_ptr<CFloor> floor;
    std::shared_ptr<CRoom> left;
    std::shared_ptr<CRoom> right;
    CQVRBaseApp app;

    // The thickness is set first and the rooms are calculated last, when both are in place, so the
    // calculation sees them side by side.
    ThicknessTest() : FakePlan(false)
    {
        floor = plan->m_AddFloor(0);
        plan->m_settings.thicknesses.internal = 100;
        left = addRectangle(*floor, 0, 0, 4000, 3000);
        // The left room ends at x = 4000 and this one starts at 4100, so the gap equals the
        // internal thickness of 100. Change one of these numbers and the others must follow.
        right = addRectangle(*floor, 4100, 0, 3000, 3000);
        Tarvex::RoomCalculator calculator;
        floor->m_RecalculateRooms(calculator, false, plan->m_mapping);
    }
    // Returns the corners by value, in wall order, so a list taken before a change can be compared
    // with the room after it.
    std::vector<CMPoint> starts(const CRoom& room) const
    {
        std::vector<CMPoint> points;
        for (const auto& wall : room.m_walls)
            points.push_back(wall->m_start);
        return points;
    }
};

TEST(BaseAppThickness, ValuesOutsideTheRangeAreIgnored)
{
    // The range is 50 to 1000, both ends included. 49 and 1001 are ignored without an error: the
    // internal value stays at the fixture's 100, the external one at the 200 the plan had before.
    const std::pair<int32_t, int32_t> cases[] = {{49, 100}, {1001, 100}, {50, 50}, {1000, 1000}};
    for (const auto& [value, expected] : cases) {
        // Made anew for each value; otherwise an ignored value would be compared with what the
        // previous case had set.
        ThicknessTest plan;
        plan.app.m_SetStandardInternalThickness(*plan.plan, value);
        EXPECT_EQ(plan.plan->m_settings.thicknesses.internal, expected) << value;
        plan.app.m_SetStandardExternalThickness(*plan.plan, value);
        EXPECT_EQ(plan.plan->m_settings.thicknesses.external, value == 49 || value == 1001 ? 200 : value) << value;
    }
}

TEST(BaseAppThickness, AThickerInternalWallMovesTheRoomBeyondIt)
{
    ThicknessTest plan;
    const auto leftBefore = plan.starts(*plan.left);
    auto rightExpected = plan.starts(*plan.right);
    // The wall grows from 100 to 120, so each corner of the right room is expected 20 further
    // along x, for example 4100 becomes 4120. The left room keeps its place.
    for (CMPoint& point : rightExpected)
        point.m_x += 20;

    plan.app.m_SetStandardInternalThickness(*plan.plan, 120);
    EXPECT_EQ(plan.starts(*plan.left), leftBefore);
    EXPECT_EQ(plan.starts(*plan.right), rightExpected);

    // Back again.
    plan.app.m_SetStandardInternalThickness(*plan.plan, 100);
    // Going back to 100 moves the room by -20, from 4120 to 4100, so repeated changes do not add
    // up.
    EXPECT_EQ(plan.right->m_walls.front()->m_start, CMPoint(4100, 0));
}

TEST(BaseAppThickness, ACustomThicknessOrAnExteriorWallMovesNothing)
{
    {
        ThicknessTest plan;
        // m_walls[1] is the left room's wall facing the other room. With a thickness of its own on
        // every section it does not follow the standard, so the 40 added by 140 moves nothing.
        for (const auto& section : plan.left->m_walls[1]->m_sections)
            section->m_customThickness = 150;
        const auto before = plan.starts(*plan.right);
        plan.app.m_SetStandardInternalThickness(*plan.plan, 140);
        EXPECT_EQ(plan.starts(*plan.right), before);
    }
    {
        // Apart: every wall is exterior.
        tarvex_test::FakePlan fixture(false);
        auto floor = fixture.plan->m_AddFloor(0);
        auto left = fixture.addRectangle(*floor, 0, 0, 4000, 3000);
        // The gap here is 6000 - 4000 = 2000, wider than the largest thickness accepted, so no
        // wall is shared.
        auto right = fixture.addRectangle(*floor, 6000, 0, 3000, 3000);
        CQVRBaseApp app;
        app.m_SetStandardInternalThickness(*fixture.plan, 140);
        EXPECT_EQ(right->m_walls.front()->m_start, CMPoint(6000, 0));
    }
}

} // namespace
