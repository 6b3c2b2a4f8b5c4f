// The meta-item editors: one per record kind, replaying a display list
// record by record through the display-list replay.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "drawing/CMetaItem.h"
#include "drawing/MetaColour.h"
#include "drawing/MetaDrawReplay.h"
#include "editor/items/MetaItemEditors.h"
#include "tests/support/FakeDrawItem.h"
#include "tests/support/FixedWidthMeasurer.h"
#include "tests/support/RecordingDrawing.h"

using namespace tarvex_test;

namespace {

// Checks that a display list replayed through the table of record editors gives the expected
// drawing calls. Each test adds records to a list that belongs to a fake item, replays it through
// the fixture's Replay and reads the recorded calls, or the values that the replay leaves in the
// list and its records. Order matters in a list, since a pen or fill applies to the shapes added
// after it. Two tests also replay the same list without the table and compare the calls one by
// one.
const ItemDrawTransform kIdentity;

class MetaEditorsTest : public ::testing::Test {
protected:
    // The list is made for the item, so the item has to exist first. The scale of 100000 makes one
    // plan unit a pixel, which lets most tests read sizes without converting them; tests of other
    // scales change it before replaying.
    void SetUp() override
    {
        item = MakeItem(1000, 1000);
        list = MakeList(item);
        surface.m_mapping.m_scale = 100000;
    }
    // The defaults are an ordinary plan painting with text at full size and hidden records left
    // out. Calls are added to the surface without clearing it, so a test that replays more than
    // once has to clear them or allow for the earlier ones.
    void Replay(bool every = false, bool inPlan = true, int32_t percent = 100, CMPoint centre = CMPoint())
    {
        Tarvex::MetaReplayOptions options;
        options.drawEveryRecord = every;
        options.inPlan = inPlan;
        options.textScalePercent = percent;
        options.textScaleCentre = centre;
        Tarvex::ReplayThroughMetaEditors(table, surface, *list, &measurer, options);
    }

    // Holds no state of a single replay that the tests depend on, so one table serves several
    // replays and lists.
    Tarvex::MetaItemEditorTable table;
    std::shared_ptr<FakeDrawItem> item;
    std::unique_ptr<CMetaDraw> list;
    RecordingDrawing surface;
    FixedWidthMeasurer measurer;
};

} // namespace

TEST_F(MetaEditorsTest, EveryKindHasItsEditorAndOnlyShapesUseThePen)
{
    struct Case {
        int kind;
        bool usesPen;
    };
    const Case cases[] = {{MetaKindArc, true},     {MetaKindCircle, true},
                          {MetaKindEllipse, true}, {MetaKindEndPolygon, true},
                          {MetaKindFill, false},   {MetaKindHitPoly, true},
                          {MetaKindLine, true},    {MetaKindPen, false},
                          {MetaKindRect, true},    {MetaKindStartPolygon, true},
                          {MetaKindText, false}};
    for (const Case& c : cases) {
        // The table can be searched by kind, as here, or by a record, as the polygon test further
        // down does. The result may be null, so it is asserted before it is used.
        const Tarvex::IMetaItemEditorExtender* editor = table.m_Find(c.kind);
        ASSERT_NE(editor, nullptr) << c.kind;
        EXPECT_EQ(editor->m_UsesPen(), c.usesPen) << c.kind;
        EXPECT_FALSE(editor->m_IsEditable()) << c.kind;
    }
    // Numbers outside the known kinds give null instead of some neighbouring editor, on either
    // side of the range.
    EXPECT_EQ(table.m_Find(11), nullptr);
    EXPECT_EQ(table.m_Find(-1), nullptr);
}

TEST_F(MetaEditorsTest, PenWidthIsAtLeastHalfAPixelInPlanUnits)
{
    struct Case {
        int64_t scale;
        int32_t width;
        int32_t expected;
    };
    // A pixel is 100000 / scale units: at 10000 it is 10 units, so width 3 is raised to 5; at 1000
    // it is 100 units, so 0 becomes 50. Width 3 at one unit a pixel is wide enough and stays.
    // Width 0 there gives 5, more than half a pixel, so zero is not treated as just a very thin
    // pen.
    const Case cases[] = {{10000, 3, 5}, {100000, 3, 3}, {100000, 0, 5}, {1000, 0, 50}};
    for (const Case& c : cases) {
        // A new list for each case, so that it holds a single pen and the width read afterwards
        // comes from that one.
        list = MakeList(item);
        list->m_AddPen(0, 0, c.width);
        surface.m_mapping.m_scale = c.scale;
        Replay();
        EXPECT_EQ(list->m_penWidth, c.expected) << c.scale << " " << c.width;
    }
}

TEST_F(MetaEditorsTest, AClosedPolygonIsDrawnOnceWithoutItsLines)
{
    list->m_SetFill(1, 0);
    list->m_AddPolygon(kIdentity, {CMPoint(0, 0), CMPoint(100, 0), CMPoint(0, 100)});
    Replay(false, false);
    // The polygon's sides must not be drawn as lines of their own as well, or the outline would be
    // painted twice.
    EXPECT_EQ(surface.m_Count("line"), 0);
    EXPECT_EQ(surface.m_Count("fillPolygon"), 1);
    EXPECT_EQ(surface.m_Count("drawPolygon"), 1);
    // Nothing of the polygon is left on the list after the replay, so the next replay does not
    // begin inside an open one.
    EXPECT_EQ(list->m_replayPolygon, nullptr);
}

TEST_F(MetaEditorsTest, ARectangleWithPenStyleThreeIsFilledButNotOutlined)
{
    // The middle argument is the pen style. It has to be added before the rectangle to apply to
    // it.
    list->m_AddPen(0, 3, 0);
    list->m_SetFill(1, 0);
    list->m_AddRect(kIdentity, CMRect(0, 0, 100, 100));
    Replay();
    // A rectangle is painted as a polygon, so it is the polygon calls that are counted here.
    EXPECT_EQ(surface.m_Count("fillPolygon"), 1);
    EXPECT_EQ(surface.m_Count("drawPolygon"), 0);
}

TEST_F(MetaEditorsTest, AHiddenTextKeepsItsWidthAndIsDrawnOnlyWhenEveryRecordIsAsked)
{
    list->m_AddText(kIdentity, CMPoint(0, 0), "ABCD", 300, false, false, 0x020000, 6, 0);
    // The cast is unchecked and relies on the text being the first and only record of the list.
    auto* text = static_cast<CMetaItemText*>(list->m_GetAt(0));
    // A width that measuring this text would not give. If it still stands after a replay, the text
    // was skipped before it was measured; the second replay, which asks for every record, replaces
    // it.
    text->m_width = 77;
    Replay();
    EXPECT_EQ(text->m_width, 77);
    EXPECT_EQ(surface.m_Count("text"), 0);
    Replay(true);
    EXPECT_NE(text->m_width, 77);
    EXPECT_EQ(surface.m_Count("text"), 1);
}

TEST_F(MetaEditorsTest, TextAtScaleZeroIsDrawnAtSizeTwo)
{
    list->m_AddText(kIdentity, CMPoint(0, 0), "A", 250, false, false, 0, 6, 0);
    surface.m_mapping.m_scale = 0;
    Replay(false, false);
    // Asserted before the first call is read, since an empty record would make the index invalid.
    // At scale 0 the size would shrink to nothing, and the recorded 2 shows that it is held at a
    // smallest size.
    ASSERT_EQ(surface.calls.size(), 1u);
    EXPECT_NE(surface.calls[0].find(" size 2 "), std::string::npos) << surface.calls[0];
}

TEST_F(MetaEditorsTest, TextScaleHalvesTheSizeAndTheDistanceFromTheItemsCentre)
{
    // The item's origin is (0, 0): a text 1000 units right of the centre.
    list->m_AddText(kIdentity, CMPoint(1000, 0), "A", 200, false, false, 0, 6, 0);
    // At 50 percent around (0, 0) the text moves from 1000 to 500 and its size goes from 200 to
    // 100. The item's origin is added after the scaling, so it is not halved.
    Replay(false, true, 50, CMPoint(0, 0));
    ASSERT_EQ(surface.calls.size(), 1u);
    const CMPoint origin = list->m_GetItemOrigin();
    const std::string expected = "text A at (" + std::to_string(500 + origin.m_x) + ",";
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // call begins with the expected text.
    EXPECT_EQ(surface.calls[0].rfind(expected, 0), 0u) << surface.calls[0];
    EXPECT_NE(surface.calls[0].find(" size 100 "), std::string::npos) << surface.calls[0];
}

TEST_F(MetaEditorsTest, TheTableDrawsWhatTheWholeReplayDraws)
{
    list->m_AddPen(0x000000, 0, 10);
    list->m_SetFill(1, 0x010101);
    list->m_AddRect(kIdentity, CMRect(0, 0, 100, 50));
    list->m_AddCircle(kIdentity, CMRect(0, 0, 40, 40));
    list->m_AddEllipse(kIdentity, CMRect(0, 0, 80, 40));
    list->m_AddPolygon(kIdentity, {CMPoint(0, 0), CMPoint(10, 0), CMPoint(0, 10)});
    list->m_Append(MakeMetaItemLine(kIdentity, CMPoint(0, 0), CMPoint(30, 0)));
    list->m_AddText(kIdentity, CMPoint(5, 5), "T", 100, true, false, 0, 0, 0);
    for (const bool inPlan : {true, false}) {
        surface.calls.clear();
        Replay(false, inPlan);
        const std::vector<std::string> throughTable = surface.calls;
        surface.calls.clear();
        // The direct replay needs this step first, as it takes the measurer that ReplayMetaDraw
        // itself is not given. The table's replay is handed the measurer and needs no separate
        // call.
        Tarvex::PrepareMetaDrawForReplay(*list, &measurer, surface.m_mapping, false, false);
        Tarvex::MetaReplayOptions options;
        options.inPlan = inPlan;
        Tarvex::ReplayMetaDraw(surface, *list, options);
        // Compares the whole sequences, so a different order of the same calls fails too.
        EXPECT_EQ(throughTable, surface.calls) << inPlan;
    }
}

// The table takes the item's answers once for the list; each record asking
// the item itself draws the same, whatever the colour codes, the item's room
// and dimming, and once the item is gone.
TEST_F(MetaEditorsTest, TheListsFactsTakenOnceDrawWhatEachRecordAskingTheItemDraws)
{
    // Each code is used for a pen, a fill and a text, with the pen and fill before the rectangle
    // they colour. The list is built once; between the cases below only the item's answers and the
    // options change.
    for (const int32_t code : {MetaColour::Black, MetaColour::White, MetaColour::Given, MetaColour::LightGrey,
                               MetaColour::Marker1, MetaColour::Marker7, MetaColour::Marker8, 0x123456}) {
        list->m_AddPen(code, 0, 10);
        list->m_SetFill(1, code);
        list->m_AddRect(kIdentity, CMRect(0, 0, 100, 50));
        list->m_AddText(kIdentity, CMPoint(5, 5), "T", 100, false, false, code, 0, 0);
    }
    struct Case {
        bool inRoom;
        bool dimmed;
        int planKind;
        bool gone;
    };
    const Case cases[] = {{true, false, 0, false}, {false, false, 0, false}, {true, true, 1, false},
                          {false, true, 0, false}, {true, false, 0, true}};
    for (const Case& c : cases) {
        item->inRoom = c.inRoom;
        item->dimmedOnEnergyPlan = c.dimmed;
        item->position = CMPoint(c.inRoom ? 1000 : INT32_MIN, 250);
        std::shared_ptr<FakeDrawItem> held = item;
        if (c.gone)
            item.reset();
        Tarvex::MetaReplayOptions options;
        // Asks for every record, so that a colour code which hides a text does not drop it from
        // the comparison.
        options.drawEveryRecord = true;
        options.planKindFlag = c.planKind;
        options.givenColour = 0x445566;
        surface.calls.clear();
        Tarvex::ReplayThroughMetaEditors(table, surface, *list, &measurer, options);
        const std::vector<std::string> once = surface.calls;
        surface.calls.clear();
        // Prepared once for the whole list, before the loop replays its records singly in list
        // order. That order has to be kept, because pens and fills set what later records draw
        // with.
        Tarvex::PrepareMetaDrawForReplay(*list, &measurer, surface.m_mapping, false, false);
        for (const auto& record : list->m_GetItems())
            Tarvex::ReplayMetaRecord(surface, *list, *record, options);
        EXPECT_EQ(once, surface.calls) << c.inRoom << c.dimmed << c.planKind << c.gone;
        // Two empty recordings would be equal as well, so this makes sure that something was
        // drawn.
        EXPECT_FALSE(once.empty());
        item = held;
    }
}

TEST_F(MetaEditorsTest, TheStartOfAPolygonGivesItsOwnPolygonAsHitPolygon)
{
    list->m_AddPolygon(kIdentity, {CMPoint(0, 0), CMPoint(10, 0), CMPoint(0, 10)});
    const CMetaItem* start = list->m_GetAt(0);
    ASSERT_TRUE(start->m_IsPolygonStart());
    const CMPolygon hit = table.m_Find(*start)->m_GetHitPolygon(*start);
    EXPECT_EQ(hit, static_cast<const CMetaItemStartPolygon*>(start)->m_polygon);
    // The answer depends on the editor and not on the record: the line editor gives an empty
    // polygon even when it is handed the start of one.
    EXPECT_TRUE(table.m_Find(MetaKindLine)->m_GetHitPolygon(*start).m_points.empty());
}

TEST_F(MetaEditorsTest, AnEllipseIsInscribedInItsBoxUnlessTurnedThenDrawnInFourBezierQuarters)
{
    ItemDrawTransform turned;
    turned.m_angle1 = 0.5;
    struct Case {
        const char* name;
        const ItemDrawTransform* transform;
        int ellipses;
        int lines;
    };
    // A turned ellipse: four quarters, each followed in 17 line pieces.
    const Case cases[] = {{"upright", &kIdentity, 1, 0}, {"turned", &turned, 0, 4 * 17}};
    for (const Case& c : cases) {
        for (const bool inPlan : {false, true}) {
            // Both the list and the calls start afresh in each round, otherwise the ellipses of
            // earlier rounds would be counted again.
            list = MakeList(item);
            surface.calls.clear();
            // The box is 400 by 200 around (0, 0). The unequal sides matter, because a circle
            // would look the same however it is turned.
            list->m_AddEllipse(*c.transform, CMRect(-200, -100, 200, 100));
            Replay(false, inPlan);
            EXPECT_EQ(surface.m_Count("drawEllipse"), c.ellipses) << c.name << " in plan " << inPlan;
            EXPECT_EQ(surface.m_Count("line"), c.lines) << c.name << " in plan " << inPlan;
        }
    }
}
