// What the window shows after the plan was read again (the reload after a
// quarter turn or a flip, an undo) is made from the plan as it now stands:
// every room title is laid out inside its room with its room's size, and the
// automatic rooms offered are those of the floor's mesh as it now is, on the
// headless editor composed as the program composes it (the real item
// editors, item factory, mesh editor and floor meshes).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "drawing/CMetaDraw.h"
#include "drawing/CMetaItem.h"
#include "editor/AppState.h"
#include "editor/AutoRooms.h"
#include "editor/CurrentCycle.h"
#include "editor/EditorView.h"
#include "editor/items/ItemEditors.h"
#include "editor/items/ItemFactoryForTarvex.h"
#include "editor/menus/ItemMenus.h"
#include "editor/mesh/MeshEditor.h"
#include "mesh/Mesh.h"
#include "mesh/MeshService.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CMeasureLine.h"
#include "model/CRoom.h"
#include "model/Measures.h"
#include "model/items/CRoomItem.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/RecordingDrawing.h"
#include "ui/toolbars/BottomSubToolbars.h"
#include "ui/toolbars/UIBottomToolbarCpp.h"

namespace prepared_after_read_test {

using Tarvex::editor::ui::UIBottomToolbarCpp;
using Tarvex::editor::ui::UISubToolbarFlipHorizontal;
using Tarvex::editor::ui::UISubToolbarFlipVertical;
using Tarvex::editor::ui::UISubToolbarRotate;

// The program's composition on the headless editor, the two-room plan opened
// from its file (rooms 4000 and 3000 wide, 3000 deep, side by side, their
// measures and title anchors never laid: all at (0, 0)).
struct OpenedTwoRooms {
    Tarvex::mesh::MeshService meshes;
    tarvex_test::HeadlessEditor editor{[] {
        tarvex_test::HeadlessOptions options;
        options.makeItemFactory = [](CQVRBaseApp_Edit& app) {
            return std::make_unique<Tarvex::editor::ItemFactoryForTarvex>(app);
        };
        return options;
    }()};
    tarvex_test::RecordingDrawing surface;

    explicit OpenedTwoRooms(const nlohmann::json& file = tarvex_test::TwoRoomPlanJsonWithoutMeshes())
    {
        editor.m_GetData()->m_services.meshService = &meshes;
        Tarvex::editor::InstallItemEditors(editor);
        Tarvex::editor::InstallMeshEditor(editor);
        Tarvex::editor::InstallItemMenus(editor);
        const std::string path = editor.m_GetDataFolder() + "/Two rooms.json";
        std::ofstream(path) << file.dump();
        opened = editor.m_OpenPlanFile(path);
        Frame();
    }

    CQVRData& Plan() { return *editor.m_GetData(); }
    std::shared_ptr<CFloor> Floor() { return Plan().m_GetCurrentFloor(); }

    // A paint as the window's: its cycle (whose pass runs), then the frame.
    void Frame()
    {
        surface.calls.clear();
        tarvex_test::HeadlessCycle cycle(editor);
        cycle.m_DrawFrame(surface, *editor.m_GetTextMeasurer());
        editor.m_Paint();
    }
    // A button's action run by a click: its event, then what it woke.
    void Click(const std::shared_ptr<CAction>& action)
    {
        editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) { action->RunAction(cycle); });
        editor.m_RunScheduledPasses();
        Frame();
    }
    void Rotate() { Click(std::make_shared<UISubToolbarRotate::RotateOneFloor>(0)); }
    void FlipAcross() { Click(std::make_shared<UISubToolbarFlipHorizontal::FlipOneHorizontal>()); }
    void FlipOver() { Click(std::make_shared<UISubToolbarFlipVertical::FlipOneVertical>()); }
    void Undo() { Click(std::make_shared<UIBottomToolbarCpp::Undo>(editor)); }
    // Ctrl+Z, which leaves the pointer where it is.
    void UndoByKeys()
    {
        editor.m_KeyDown('Z', 2);
        editor.m_KeyUp('Z', 2);
        editor.m_RunScheduledPasses();
        Frame();
    }
    // A press and a release on the plan point.
    void Tap(const CMPoint& at)
    {
        const CMPoint pixel = Plan().m_mapping.m_PlanToScreen(at);
        editor.m_PointerPress(pixel);
        Frame();
        editor.m_PointerRelease(pixel);
        editor.m_RunScheduledPasses();
        Frame();
    }

    // A press, moves in steps and a release of the pointer from the plan
    // point by the plan offset, each followed by a frame.
    void Drag(const CMPoint& from, const CMPoint& by)
    {
        const CMPoint start = Plan().m_mapping.m_PlanToScreen(from);
        const CMPoint end = Plan().m_mapping.m_PlanToScreen(from + by);
        editor.m_PointerPress(start);
        Frame();
        for (int step = 1; step <= 6; ++step) {
            editor.m_PointerMove(CMPoint(start.m_x + (end.m_x - start.m_x) * step / 6,
                                          start.m_y + (end.m_y - start.m_y) * step / 6),
                                  true);
            Frame();
        }
        editor.m_PointerRelease(end);
        editor.m_RunScheduledPasses();
        Frame();
    }
    // The outer corner of the floor's mesh farthest right and down.
    CMPoint OuterBottomRight()
    {
        CRealPoint best(-1e9, -1e9);
        for (const auto& vertex : Floor()->m_mesh->m_vertices)
            if (vertex->m_point.m_x + vertex->m_point.m_y > best.m_x + best.m_y)
                best = vertex->m_point;
        return CMPoint(static_cast<int32_t>(best.m_x), static_cast<int32_t>(best.m_y));
    }

    // The outlines offered now.
    std::vector<std::vector<CRealPoint>> Offered() const
    {
        std::vector<std::vector<CRealPoint>> outlines;
        for (const auto& offer : editor.m_state->m_autoRooms)
            outlines.push_back(offer->m_outline);
        return outlines;
    }
    // The outlines the current floor's mesh offers as it stands.
    std::vector<std::vector<CRealPoint>> OfferedByTheMesh()
    {
        std::vector<std::vector<CRealPoint>> outlines;
        for (const auto& outline : Tarvex::editor::FindAutoRoomOutlines(*Floor()->m_mesh))
            if (Tarvex::editor::IsAutoRoomOutlineOffered(outline, false))
                outlines.push_back(outline);
        return outlines;
    }

    // Each text of each room's titles that does not stand inside its room
    // (200 units in from its walls), or of a title without a drawing.
    std::string TitleTextsOutsideTheirRooms()
    {
        std::string outside;
        for (std::size_t r = 0; r < Floor()->m_rooms.size(); ++r) {
            const CRoom& room = *Floor()->m_rooms[r];
            const CMRect inner = room.m_bounds.m_Normalised();
            for (const auto& area : room.m_namedAreas) {
                const CMetaDraw* list = area->m_titleItem ? area->m_titleItem->m_GetMetaDraw() : nullptr;
                if (!list) {
                    outside += "room " + std::to_string(r) + ": a title without a drawing\n";
                    continue;
                }
                for (const auto& record : list->m_GetItems()) {
                    const auto* text = dynamic_cast<const CMetaItemText*>(record.get());
                    if (!text)
                        continue;
                    // The records stand relative to the title's position.
                    const CMPoint at = area->m_titleItem->m_position + text->m_position;
                    if (at.m_x < inner.m_left + 200 || at.m_x > inner.m_right - 200 || at.m_y < inner.m_top + 200
                        || at.m_y > inner.m_bottom - 200)
                        outside += "room " + std::to_string(r) + ": \"" + text->m_text + "\" at "
                            + std::to_string(at.m_x) + ", " + std::to_string(at.m_y) + "\n";
                }
            }
        }
        return outside;
    }

    bool opened = false;
};

struct Case {
    const char* name;
    std::function<void(OpenedTwoRooms&)> steps;
    // The steps leave an automatic room on offer (shown to have happened).
    bool leavesAnOffer = false;
};

// A drag of the second room's bottom wall 1000 up leaves a pocket below it,
// which is offered, as is the pocket a drag of its outer bottom-right corner
// 1000 up and in leaves. The undo takes the wall or corner back, and its
// offer with it. A click on a door in an outside wall opens its menu, which
// offers a room beside the door (and is an undo step); an undo by the keys
// closes the menu, and its offer goes with it.
TEST(PreparedAfterRead, TitlesStandInTheirRoomsAndTheOffersAreTheMeshsAfterEachRead)
{
    const std::vector<Case> cases{
        {"opened", [](OpenedTwoRooms&) {}},
        {"a quarter turn", [](OpenedTwoRooms& s) { s.Rotate(); }},
        {"a quarter turn and its undo",
         [](OpenedTwoRooms& s) {
             s.Rotate();
             s.Undo();
         }},
        {"a flip across", [](OpenedTwoRooms& s) { s.FlipAcross(); }},
        {"a flip across and its undo",
         [](OpenedTwoRooms& s) {
             s.FlipAcross();
             s.Undo();
         }},
        {"a flip over and its undo",
         [](OpenedTwoRooms& s) {
             s.FlipOver();
             s.Undo();
         }},
        {"a wall dragged", [](OpenedTwoRooms& s) { s.Drag(CMPoint(5600, 3050), CMPoint(0, -1000)); }, true},
        {"a wall dragged and its undo",
         [](OpenedTwoRooms& s) {
             s.Drag(CMPoint(5600, 3050), CMPoint(0, -1000));
             ASSERT_FALSE(s.Offered().empty()) << "no offer after the drag";
             s.Undo();
         }},
        {"a corner dragged", [](OpenedTwoRooms& s) { s.Drag(s.OuterBottomRight(), CMPoint(-1000, -1000)); }, true},
        {"a corner dragged and its undo",
         [](OpenedTwoRooms& s) {
             s.Drag(s.OuterBottomRight(), CMPoint(-1000, -1000));
             ASSERT_FALSE(s.Offered().empty()) << "no offer after the drag";
             s.Undo();
         }},
        {"a door's menu offering a room beside its door, then Ctrl+Z",
         [](OpenedTwoRooms& s) {
             // The door in the first room's top wall, 500 along it.
             s.Tap(CMPoint(500, -100));
             ASSERT_TRUE(s.editor.m_state->m_menuAutoRoom) << "no room offered beside the door";
             s.UndoByKeys();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenedTwoRooms s;
        ASSERT_TRUE(s.opened);
        c.steps(s);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_EQ(s.Floor()->m_rooms.size(), 2U);
        EXPECT_EQ(s.TitleTextsOutsideTheirRooms(), "");
        EXPECT_EQ(s.Offered(), s.OfferedByTheMesh());
        EXPECT_EQ(!s.Offered().empty(), c.leavesAnOffer);
        EXPECT_FALSE(s.editor.m_state->m_menuAutoRoom && !s.editor.m_itemMenu) << "a closed menu's offer";
    }
}

// The titles give their rooms' sizes in the first frame after the plan is
// opened, and the plan written then reopens with the same measures.
TEST(PreparedAfterRead, TitlesGiveTheirRoomsSizesAtOnce)
{
    OpenedTwoRooms s;
    ASSERT_TRUE(s.opened);
    const std::vector<std::vector<std::string>> expected{{"3.00m x 4.00m", "(9'10\" x 13'1\")"},
                                                         {"3.00m x 3.00m", "(9'10\" x 9'10\")"}};
    for (std::size_t r = 0; r < 2; ++r) {
        const CNamedArea* area = s.Floor()->m_rooms[r]->m_GetMainArea();
        ASSERT_TRUE(area && area->m_titleItem && area->m_titleItem->m_GetMetaDraw());
        std::vector<std::string> texts;
        for (const auto& record : area->m_titleItem->m_GetMetaDraw()->m_GetItems())
            if (const auto* text = dynamic_cast<const CMetaItemText*>(record.get()))
                texts.push_back(text->m_text);
        ASSERT_GE(texts.size(), 2U) << r;
        EXPECT_EQ(std::vector<std::string>(texts.end() - 2, texts.end()), expected[r]) << r;
    }
}

// The first room's main measures in the file: the width line laid as the
// case says (ends given, or both at (0, 0)), each end marked set by the user
// or not; the length line never laid.
nlohmann::json WithFirstWidthLine(const CMPoint& from, const CMPoint& to, int modified)
{
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    nlohmann::json& line = plan["floors"][0]["rooms"][0]["namedAreas"][0]["mainMeasures"]["mlWidth"];
    line["from"]["measurePoint"] = {{"x", from.m_x}, {"y", from.m_y}};
    line["to"]["measurePoint"] = {{"x", to.m_x}, {"y", to.m_y}};
    line["from"]["isModified"] = modified;
    line["to"]["isModified"] = modified;
    line["size"] = CMLine(from, to - from).m_Length();
    return plan;
}

// Measures are laid across their rooms when the plan's measures were never
// laid, and kept as the file has them once any end of them is the user's;
// either way the plan the editor then writes reopens exactly as written.
TEST(PreparedAfterRead, MeasuresNeverLaidAreLaidAndThePlanReopensAsWritten)
{
    struct MeasureCase {
        const char* name;
        nlohmann::json file;
        // The first room's width and length after the open.
        int32_t width;
        int32_t length;
    };
    const std::vector<MeasureCase> cases{
        {"never laid", tarvex_test::TwoRoomPlanJsonWithoutMeshes(), 4000, 3000},
        {"a width line set by the user, the length line never laid",
         WithFirstWidthLine(CMPoint(300, 1500), CMPoint(3700, 1500), 1), 3400, 0},
        {"both ends of the width line at one point, set by the user",
         WithFirstWidthLine(CMPoint(2000, 1500), CMPoint(2000, 1500), 1), 0, 0},
    };
    for (const MeasureCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenedTwoRooms first(c.file);
        ASSERT_TRUE(first.opened);
        const Tarvex::Measures& measures = *first.Floor()->m_rooms[0]->m_GetMainArea()->m_mainMeasures;
        EXPECT_EQ(measures.m_lines.m_width->m_size, c.width);
        EXPECT_EQ(measures.m_lines.m_length->m_size, c.length);
        const std::string written = first.editor.m_GetPlanText(false);
        OpenedTwoRooms second(nlohmann::json::parse(written));
        ASSERT_TRUE(second.opened);
        EXPECT_EQ(second.editor.m_GetPlanText(false), written);
    }
}

} // namespace prepared_after_read_test
