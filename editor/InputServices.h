#pragma once

// What pointer and keyboard handling ask of the parts of the editor that
// come above the editor core: dialogs, panels and toolbars, the item menu,
// the room-drawing tools, the item adder, the item catalogue's shortcuts,
// the mesh editor's and item editors' targets, wall and description
// commands, undo and the upload of local files. Each operation has a neutral
// default (nothing open, nothing running, nothing added), so the editor core
// works on its own; the composition root hands the editor the real services
// (CQVRBaseApp_Edit::m_SetInputServices).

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
class CRoomItemSize;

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

    // ---- dialogs, panels and toolbars ---------------------------------------
    // The open dialogs, the lowest first.
    virtual std::vector<InputDialog*> m_GetDialogs(CQVRBaseApp_Edit& /*editor*/) { return {}; }
    // The panels that are shown, in the order they add targets: the
    // bottom-right links, the EPC links, the bottom toolbar, the add-room
    // hint, the top toolbar, the open number pad.
    virtual std::vector<ClickTargetSource*> m_GetPanels(CQVRBaseApp_Edit& /*editor*/) { return {}; }
    // The UI element's action reports itself enabled.
    virtual bool m_IsElementEnabled(CQVRBaseApp_Edit& /*editor*/, const CQVRObject& /*element*/) { return true; }
    // The UI element's shortcut text (a tooltip starts when it is not empty).
    virtual std::string m_GetShortcutText(const CQVRObject& /*element*/) { return std::string(); }
    virtual void m_CloseSubToolbars(CQVRBaseApp_Edit& /*editor*/) { }
    // Closes the sub-toolbars the pointer has left; true when the view must
    // be redrawn.
    virtual bool m_CheckSubToolbarHover(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*pixel*/) { return false; }
    // The open number pad's key input; true when used.
    virtual bool m_NumberPadOnKey(CurrentCycle& /*cycle*/, const KeyboardState& /*key*/) { return false; }
    // The number pad's model is told it closes (before it is deleted).
    virtual void m_OnNumberPadClosed(CQVRBaseApp_Edit& /*editor*/) { }

    // ---- the item menu ------------------------------------------------------------
    virtual InputItemMenu* m_GetItemMenu(CQVRBaseApp_Edit& /*editor*/) { return nullptr; }

    // ---- the room-drawing tools -------------------------------------------------
    virtual void m_AddRoomCreatorItems(CQVRBaseApp_Edit& /*editor*/, CClickList& /*list*/) { }
    virtual void m_OnRoomCreatorPointer(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*plan*/, double /*speed*/,
                                        uint32_t /*tick*/)
    {
    }
    virtual void m_OnRoomCreatorEmptyClick(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*plan*/,
                                           const CMPoint& /*pixel*/)
    {
    }
    // A button-less move near the tool's current line needs a redraw.
    virtual bool m_RoomCreatorWantsHoverRedraw(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*plan*/) { return false; }
    virtual CMRect m_GetRoomCreatorBounds(CQVRBaseApp_Edit& /*editor*/) { return CMRect(); }
    virtual void m_UpdateRoomCreator(CQVRBaseApp_Edit& /*editor*/) { }
    virtual bool m_RoomCreatorOnKey(CurrentCycle& /*cycle*/, const KeyboardState& /*key*/) { return false; }
    virtual void m_QuickDrawPress(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*plan*/) { }
    virtual void m_QuickDrawDrag(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*plan*/) { }
    virtual void m_QuickDrawHover(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*plan*/) { }
    virtual void m_QuickDrawRelease(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*plan*/) { }
    virtual bool m_QuickDrawOnKey(CurrentCycle& /*cycle*/, const KeyboardState& /*key*/) { return false; }
    // The action that starts QuickDraw; none until the tool exists.
    virtual std::shared_ptr<CAction> m_MakeQuickDrawStart() { return {}; }
    // A custom layer of the main layer (the room creator's wall chooser)
    // adds its targets; true when nothing else of the plan is added.
    virtual bool m_AddCustomLayerItems(CQVRBaseApp_Edit& /*editor*/, CClickList& /*list*/) { return false; }

    // ---- the item adder -------------------------------------------------------------
    // A catalogue item is being added.
    virtual bool m_IsAddingItem(CQVRBaseApp_Edit& editor);
    // The adder holds a press of its own.
    virtual bool m_HasAdderPress(CQVRBaseApp_Edit& /*editor*/) { return false; }
    virtual void m_ClearAdderPress(CQVRBaseApp_Edit& /*editor*/) { }
    // Places the new item at the press; true when placed.
    virtual bool m_PlaceAtPress(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*pixel*/, const CMPoint& /*plan*/)
    {
        return false;
    }
    virtual void m_AdderPointerMove(CurrentCycle& /*cycle*/, const CMPoint& /*pixel*/, const CMPoint& /*plan*/) { }
    // Whether the ghost of the new item may start (always with a mouse).
    virtual bool m_GhostMayStart(CQVRBaseApp_Edit& /*editor*/) { return true; }
    // The action that starts the ghost tracker at the plan point.
    virtual std::shared_ptr<CAction> m_MakeStartGhost(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*plan*/)
    {
        return {};
    }
    // Looks the keys up in the catalogue's shortcut table and, when they name
    // an item, starts adding it; several: more than one shortcut begins with
    // the key (the default one was chosen).
    virtual bool m_StartItemByShortcut(CQVRBaseApp_Edit& /*editor*/, const std::vector<KeyboardState>& /*keys*/,
                                       bool& /*several*/)
    {
        return false;
    }

    // ---- targets of the plan ------------------------------------------------------
    // The floor's record of the frame's draw data (wall size labels, fine-tune
    // lines, bump offers; its root holds the energy view's heat-loss labels)
    // is null when the list is rebuilt without a frame.
    virtual void m_AddPlanTargets(PlanTargetStep /*step*/, CQVRBaseApp_Edit& /*editor*/, CClickList& /*list*/,
                                  CFloor& /*floor*/, const std::shared_ptr<CRoom>& /*currentRoom*/,
                                  DrawDataForFloor* /*floorData*/)
    {
    }
    // The targets of a room's items; by default one over each item's
    // bounding rectangle, leaving out the item being dragged.
    virtual void m_AddRoomItemTargets(CQVRBaseApp_Edit& editor, CClickList& list, const std::shared_ptr<CRoom>& room);
    // The item's own hit test at the plan point for the part (-1: the whole
    // item): by default inside its bounds and, when its display list holds
    // hit records, inside one of them.
    virtual bool m_CanPlaceAt(CQVRBaseApp_Edit& editor, const CRoomItem& item, int32_t part,
                              CQVRDrawTextMeasurer* measurer, const CQVRMapping& mapping, const CMPoint& plan);
    // The action of an automatic-room offer: by default the editor's own,
    // which creates the offered room.
    virtual std::shared_ptr<CAction> m_MakeAutoRoomAction(const std::shared_ptr<AutoRoom>& offer);
    // The press of a room's fill; the room move supplies its own.
    virtual std::shared_ptr<RoomHitByUser> m_MakeRoomHit(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room,
                                                         const CMPoint& plan, bool itemMenuOpen);

    // ---- commands of targets ------------------------------------------------------
    // The wall's size label was clicked: its number pad or choices.
    virtual void m_OnClickWallSize(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CNormalWall>& /*wall*/) { }
    // The description dialog of a size label.
    virtual void m_OpenSizeDescription(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoomItemSize>& /*item*/) { }
    // A double press soon after an item was placed: the item fits its wall
    // again and its menu opens; true when done.
    virtual bool m_RefitItemToWall(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoomItem>& /*item*/)
    {
        return false;
    }
    // Splits the wall under the plan point; true when it split.
    virtual bool m_SplitWallAt(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*plan*/) { return false; }

    // ---- the mesh editor and the room editor --------------------------------------------
    // Presses on the mesh edge at the pixel point: the mesh editor's edge
    // drag becomes the active tracker (a tracker already active gets the
    // position instead). Nothing without a mesh editor.
    virtual void m_StartMeshEdgeDrag(CurrentCycle& /*cycle*/, const std::shared_ptr<mesh::MeshEdge>& /*edge*/,
                                     const CQVRMapping& /*mapping*/, const CMPoint& /*pixel*/)
    {
    }
    // Draws the named area's main measures: lines, arrow ends, guides and
    // size labels, the active point's end drawn as the one held.
    virtual void m_DrawMeasureLines(CQVRBaseApp_Edit& /*editor*/, Tarvex::Drawing& /*surface*/, CNamedArea& /*area*/,
                                    const CMeasurePoint* /*active*/)
    {
    }
    // Creates a room on the floor from an outline (plan units), the corners
    // of its walls and their typed sizes (0: none), and finishes its walls;
    // the new room, or none without a room editor.
    virtual std::shared_ptr<CRoom> m_CreateRoomFromOutline(CQVRBaseApp_Edit& /*editor*/, CFloor& /*floor*/,
                                                           const CQVRMapping& /*mapping*/,
                                                           const std::vector<CRealPoint>& /*outline*/,
                                                           const std::vector<CRealPoint>& /*wallCorners*/,
                                                           const std::vector<int32_t>& /*userSizes*/)
    {
        return {};
    }

    // ---- plan-wide commands ----------------------------------------------------------
    // Checks the walls an edit changed (the editor's wall check).
    virtual void m_CheckChangedWalls(CQVRBaseApp_Edit& editor);
    // Takes back the last undo step (the editor's undo store).
    virtual void m_Undo(CQVRBaseApp_Edit& editor);
    // Sends the local data files to the user's account.
    virtual void m_UploadLocalDataFiles(CQVRBaseApp_Edit& /*editor*/) { }

    // ---- the drags of items, the ghost and the room move ---------------------------
    // The editor of the item's type; the base editor when no type has one.
    virtual RoomItemExtenderEditor& m_GetItemEditor(CQVRBaseApp_Edit& editor, const CRoomItem& item);
    // The catalogue's item adder; none until the catalogue exists.
    virtual ItemAdder* m_GetItemAdder(CQVRBaseApp_Edit& /*editor*/) { return nullptr; }
    // Opens the item's menu; by default the item only becomes the menu's item.
    virtual void m_OpenItemMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item);
    // The bottom toolbar taken out of the UI while the ghost exists (none by
    // default), and given back.
    virtual std::shared_ptr<CQVRObject> m_TakeBottomToolbar(CQVRBaseApp_Edit& /*editor*/) { return {}; }
    virtual void m_GiveBackBottomToolbar(CQVRBaseApp_Edit& /*editor*/, std::shared_ptr<CQVRObject> /*toolbar*/) { }
    // The pixel size of the image store's image; (0, 0) when it has none.
    virtual CMPoint m_GetImageSize(CQVRBaseApp_Edit& /*editor*/, int32_t /*index*/) { return CMPoint(); }
    // The menu a repeated tap on a room opens: its main menu, or its energy
    // settings in the energy view; none by default.
    virtual std::shared_ptr<CAction> m_MakeRoomMenuAction(CQVRBaseApp_Edit& /*editor*/,
                                                          const std::shared_ptr<CRoom>& /*room*/, bool /*energyView*/)
    {
        return {};
    }
    // A message in the middle of the view, closed after the time given.
    virtual void m_ShowCentredMessage(CQVRBaseApp_Edit& /*editor*/, const std::string& /*text*/,
                                      uint32_t /*durationMs*/)
    {
    }
    // Moving a room (the new room is made by m_CreateRoomFromOutline): the
    // floor mesh takes the change of the room's face, and the current floor
    // is recalculated.
    virtual void m_ApplyMeshFaceChange(CQVRBaseApp_Edit& /*editor*/, CFloor& /*floor*/,
                                       const std::shared_ptr<CRoom>& /*room*/)
    {
    }
    virtual void m_RecalculateCurrentFloor(CQVRBaseApp_Edit& /*editor*/) { }

    // The UI element under the pointer, which elements set for themselves
    // when asked for their rectangle at a point.
    std::weak_ptr<CQVRObject> m_hoveredElement;
    // The editor of item types without one of their own; made on first use.
    std::shared_ptr<RoomItemExtenderEditor> m_baseItemEditor;
};

} // namespace Tarvex::editor
