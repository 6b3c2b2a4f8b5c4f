#pragma once

// The panel types pointer and keyboard input see (targets of dialogs,
// panels and the item menu), and what input asks of the parts of the editor
// that have no role of their own: the plan target steps that no feature role
// takes, the automatic-room action, the press on a room, the size
// description, the wall check, undo and the upload of local files. Each
// operation has a neutral default; the composition root hands the editor the
// real services (CQVRBaseApp_Edit::m_SetInputServices). The feature parts
// fill their own roles: UiServices, ToolbarServices, RoomToolServices,
// CatalogueServices, ItemEditorServices, ItemMenuServices and
// MeshEditorServices.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "core/CRealPoint.h"

class CAction;
class CFloor;
class CMeasurePoint;
class CNamedArea;
class CNormalWall;
class CQVRBaseApp_Edit;
class CQVRDrawTextMeasurer;
class CQVRMapping;
class CQVRObject;
class CRoom;
class CRoomItem;

namespace Tarvex {
class DrawDataForFloor;
class Drawing;
} // namespace Tarvex

namespace Tarvex::mesh {
class MeshEdge;
}

namespace Tarvex::editor {

class AutoRoom;
class CClickList;
class ItemAdder;
class RoomItemExtenderEditor;
class ClickItem;
class CurrentCycle;
class RoomHitByUser;
struct KeyboardState;

// Something on screen that adds click targets for its laid-out elements.
class ClickTargetSource {
public:
    virtual ~ClickTargetSource() = default;
    virtual void m_AddClickItems(CQVRBaseApp_Edit& editor, CClickList& list) = 0;
};

// An open dialog as pointer and keyboard input see it.
class InputDialog : public ClickTargetSource {
public:
    virtual std::string m_GetName() const = 0;
    // The dialogs beneath this one get no targets.
    virtual bool m_HidesDialogsBeneath() const { return false; }
    // The item menu adds no targets while this dialog is on top.
    virtual bool m_BarsItemMenu() const { return false; }
    virtual void m_OnPointerDown(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*pixel*/) { }
    virtual void m_OnPointerDrag(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*pixel*/) { }
    virtual void m_OnHoverChanged(CQVRBaseApp_Edit& /*editor*/) { }
    // The dialog's key input.
    virtual void m_OnKey(CurrentCycle& /*cycle*/, const KeyboardState& /*key*/) { }
};

// The open item menu as pointer and keyboard input see it.
class InputItemMenu : public ClickTargetSource {
public:
    virtual bool m_HasRows() const = 0;
    // The target belongs to the menu, stands for the menu or one of its
    // rows, or is a target of the menu's selected item: a press on it keeps
    // the menu open.
    virtual bool m_KeepsMenuOpen(const ClickItem& target) const = 0;
    // Enter, Escape, Left, Right, Delete and Backspace; true when used.
    virtual bool m_OnKey(CurrentCycle& /*cycle*/, const KeyboardState& /*key*/) { return false; }
};

// Where the plan's target builders of later parts of the editor come in,
// in the order the click list is filled.
enum class PlanTargetStep {
    // The room is in its size check: the measuring points and size label of
    // its first named area (nothing else is added then).
    SizeCheckMeasures,
    // Bump offers of the current room ("addBumps").
    Bumps,
    // The floor mesh's edges.
    MeshEdges,
    // Out-of-scale wall sizes of the rooms other than the current room.
    OutOfScaleWallSizes,
    // The wall size labels of the floor's draw data.
    WallSizeLabels,
    // Offers to reset out-of-scale internal wall sizes.
    ResetWallSizeOffers,
    // The floor mesh's vertices.
    MeshVertices,
    // The current room's named-area title targets (room title editor).
    RoomTitleTargets,
    // The fine-tune buttons ("fineTunePlusMinus").
    FineTuneButtons,
    // The heat-loss labels of the energy view.
    EnergyViewLabels,
};

class InputServices {
public:
    virtual ~InputServices() = default;

    // ---- targets of the plan ------------------------------------------------------
    // The floor's record of the frame's draw data (wall size labels, fine-tune
    // lines, bump offers; its root holds the energy view's heat-loss labels)
    // is null when the list is rebuilt without a frame.
    virtual void m_AddPlanTargets(PlanTargetStep /*step*/, CQVRBaseApp_Edit& /*editor*/, CClickList& /*list*/,
                                  CFloor& /*floor*/, const std::shared_ptr<CRoom>& /*currentRoom*/,
                                  DrawDataForFloor* /*floorData*/)
    {
    }
    // The action of an automatic-room offer: by default the editor's own,
    // which creates the offered room.
    virtual std::shared_ptr<CAction> m_MakeAutoRoomAction(const std::shared_ptr<AutoRoom>& offer);
    // The press of a room's fill; the room move supplies its own.
    virtual std::shared_ptr<RoomHitByUser> m_MakeRoomHit(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room,
                                                         const CMPoint& plan, bool itemMenuOpen);

    // ---- plan-wide commands ----------------------------------------------------------
    // Checks the walls an edit changed (the editor's wall check).
    virtual void m_CheckChangedWalls(CQVRBaseApp_Edit& editor);
    // Takes back the last undo step (the editor's undo store).
    virtual void m_Undo(CQVRBaseApp_Edit& editor);
};

} // namespace Tarvex::editor
