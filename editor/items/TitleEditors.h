#pragma once

// The editors of room and floor titles: titles stay off walls, a dragged
// title counts as placed by the user, a room title is not dragged while its
// room checks its sizes and its drag ends as one "Moved title" step (a click
// on it asks for its menu), and a floor title dropped onto a room goes back
// to where its drag started.

#include <memory>
#include <optional>

#include "editor/CAction.h"
#include "editor/items/ItemEditorClasses.h"

class CMetaDraw;
class CRoomItemTitleRoom;

namespace Tarvex::editor {
class CClickList;
}

namespace Tarvex::editor {

class RoomItemTitleEditor : public ItemEditorBase {
public:
    bool m_CanChangeWall(const CRoomItem& /*item*/) const override { return false; }
    bool m_CanFitToWall(const CRoomItem& /*item*/) const override { return false; }
    void m_AttachToWall(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoomItem>& /*item*/,
                        const std::shared_ptr<CRoom>& /*room*/, const CQVRMapping& /*mapping*/,
                        bool /*newItem*/) override
    {
    }
    // The free drag, after which the title counts as placed by the user.
    void m_SnapPosition(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& plan, const CMPoint& press) override;
};

class RoomItemTitleRoomEditor : public RoomItemTitleEditor {
public:
    // Click and drag of less than this many view pixels both across and
    // down is a click.
    static constexpr int32_t s_clickPixels = 5;

    // The title's area becomes its room's current area; in a room checking
    // its sizes the title is not dragged (the view is only drawn again).
    void m_StartDrag(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item, const CMPoint& plan) override;
    // m_FinishMoving.
    void m_OnMoved(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item, bool openMenu, const CMPoint& press,
                   const CMPoint& plan) override;
    // The room's size links made again; a click on the title's detail part,
    // or on its name part when its description begins with a letter, opens
    // the title's menu, and a click on the name part of a title without a
    // name of its own opens the room names dialog for its area (through the
    // dialogs role); every end of a drag or click is one "Moved title" step.
    void m_FinishMoving(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item, const CMPoint& press,
                        const CMPoint& plan);
    // Part 10 the name part, part 11 the detail part (right and bottom edges
    // left out; nothing while the title has no rectangle); part -1 the whole
    // rectangle; other parts nothing.
    std::optional<bool> m_HitTest(CQVRBaseApp_Edit& editor, const CRoomItem& item, const CQVRMapping& mapping,
                                  const CMPoint& plan, int32_t part) override;
    // The name part and the detail part of the title's rectangle, split where
    // its details start; both the anchor point alone while it has none.
    static CMRect m_GetNamePart(const CRoomItemTitleRoom& title);
    static CMRect m_GetDetailPart(const CRoomItemTitleRoom& title);
    // The title laid out for the frame: its plan-view text into its display
    // list, or on the energy view its energy-view text into its second
    // list; the title's bounds come from the list laid out.
    void m_PrepareForDrawing(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                             bool energyView) override;
    // The second list of a title is its energy-view text (m_LayOutTitle).
    void m_ForwardToItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item, const CQVRMapping& mapping,
                         CMetaDraw& list, Tarvex::ItemContext* context) override;
    // Part 2 the name part, part 4 the detail part, both on the screen of
    // the mapping (right and bottom edges left out); other parts nothing.
    bool m_HitTestPart(const CRoomItem& item, const CQVRMapping& mapping, const CMPoint& pixel,
                       int32_t part) const override;
    // The title as the plan draws it; on the energy view a habitable room's
    // title is framed in light grey, 125 plan units around its text.
    void m_DrawInPlan(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, const std::shared_ptr<CRoomItem>& item,
                      bool energyView) override;
    // The plan-view text laid out into the title's display list, which
    // gives the title its bounds.
    static void m_BuildTitleDrawing(CQVRBaseApp_Edit& editor, CRoomItemTitleRoom& title);
    // The title's lines for the view written into the list from its anchor
    // down: the name lines, bold, then the detail lines (the room's sizes on
    // the plan view; on the energy view "room in roof", "habitable",
    // "heated", in italics). Names and details are emphasised as the view
    // gives: on the plan view a name of the user's own that is shown and the
    // sizes when shown; on the energy view also the name of a room of no
    // type or of an extension, and the details of a room in the roof or a
    // habitable room. A title the pointer is not over shortens what is not
    // emphasised: the name of a room less than 1800 wide becomes "...", and
    // details that would run below the room's bottom (less four external
    // wall thicknesses) become "?m". Records where the details start
    // (m_detailLinesTop). False when the title has no room, area or plan.
    static bool m_LayOutTitle(CQVRBaseApp_Edit& editor, CRoomItemTitleRoom& title, CMetaDraw& list, bool energyView);
};

class RoomItemTitleFloorEditor : public RoomItemTitleEditor {
public:
    // A floor title that now overlaps a room of its floor goes back to where
    // its drag started; then the base's end of a move.
    void m_OnMoved(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item, bool openMenu, const CMPoint& press,
                   const CMPoint& plan) override;
};

// Click targets of kind 10 (a title's name part) and 11 (its detail part)
// for the titles of the room's named areas.
void AddRoomTitleTargets(CClickList& list, const CRoom& room);

// The add-title tool: dropped in a room, it adds a further title there. Its
// rules apply to add-title items only; any other item given to it (the
// tests' stand-in items report its type) keeps the base rules, so the rules
// that take no item (free standing, extra walls) stay the base's.
class RoomItemAddTitleExtenderEditor : public ActionItemEditor {
public:
    bool m_CanChangeWall(const CRoomItem& item) const override;
    // The item's anchor goes to the press; nothing else changes.
    void m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                        const std::shared_ptr<NewItemSettings>& settings, bool mirror) override;
    // After the base's end of a move: the tool's room becomes the current
    // floor's current room and an AddTitle for it is queued.
    void m_OnMoved(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item, bool openMenu, const CMPoint& press,
                   const CMPoint& plan) override;
};

// Adds a title to the room (held weakly; nothing once it has gone). A room
// whose main title has a name of the user's own gets a new named area (type
// 14, no name) whose title stands at the pointer, placed by the user, and
// becomes the room's current area; a room whose main title has none shows
// the message that the main name must be chosen first; a room without a
// named area gets nothing. The new area's room names dialog opens next
// (through the dialogs role).
class AddTitle : public CAction {
public:
    explicit AddTitle(const std::shared_ptr<CRoom>& room) : m_room(room) { }
    bool RunAction(CurrentCycle& cycle) override;

    std::weak_ptr<CRoom> m_room;
};

} // namespace Tarvex::editor
