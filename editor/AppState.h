#pragma once

// The editor's run-time state that is not part of the plan document: the
// active tracker, the hover, the pending tooltip, the automatic-room offers,
// the view pan, the pending undo label, the ids that go into server paths,
// the image settings and the flags that actions, toolbars and pointer
// handlers read. One instance per editor (CQVRBaseApp_Edit::m_state); it
// belongs to the UI thread.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "core/CRealPoint.h"
#include "editor/CAction.h"
#include "editor/EditorView.h"
#include "editor/SaveFormat.h"
#include "model/items/ItemStyles.h"
#include "persistence/CustomerAndStyleInfo.h"

class CQVRBaseApp_Edit;
class CQVRObject;
class CRoomItem;
class CWall;

namespace Tarvex::editor {

// Records of the trackers, the room press, heat-loss splits, keyboard
// shortcuts and the fine-tune lines; each is defined with the code that uses
// it. Owned ones are held by shared pointers, so this record needs none of
// their definitions.
class Tracker;
class RoomHitByUser;
class HeatLossInfoUserSplit;
struct KeyboardState;
struct FineTuneLine;

// An automatic room offered on the plan: a closed area that no room covers,
// and where its clickable target sits.
class AutoRoom {
public:
    AutoRoom() = default;
    // Copies the outline; the label point is its centroid, or a point inside
    // it when the centroid lies outside.
    explicit AutoRoom(std::vector<CRealPoint> outline);

    // Creates the offered room (defined with the automatic rooms).
    class OnClickAutoRoom;

    // The corners of the 250 x 250 square centred on the point.
    static std::vector<CRealPoint> m_GetTargetSquare(const CRealPoint& point);

    // The area's corners in plan units.
    std::vector<CRealPoint> m_outline;
    // The target's place: the centroid, or a point inside the outline when
    // the centroid lies outside it.
    CRealPoint m_labelPoint;
};

class AppState {
public:
    AppState();
    ~AppState();
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // Waits 250 ms, then shows the element's hint as a tooltip.
    void setToolTip(CQVRBaseApp_Edit& app, const std::shared_ptr<CQVRObject>& element);
    void m_ClearHover();
    // Whether the chosen 3D (or 2D) style is one of the loaded styles with
    // style data, other than none and the default.
    bool m_HasChosenStyle(const CQVRBaseApp_Edit& app, bool is3d) const;

    // The tooltip's timer: repaints the tooltip of the element still pending.
    class OnToolTipTimer : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };

    // Wall id -> start and end along the wall of the part drawn instead of
    // the whole wall; a wall has a span when either is non-zero.
    std::unordered_map<int32_t, std::pair<int32_t, int32_t>> m_wallSpans;
    std::shared_ptr<Tracker> m_tracker;
    std::weak_ptr<CRoomItem> m_menuItem;
    // The item whose description is open.
    std::weak_ptr<CRoomItem> m_describedItem;
    bool m_3dFlooringOpen = false;
    // The stairs item whose stairwell is being edited.
    std::weak_ptr<CRoomItem> m_stairwellItem;
    std::set<int32_t> m_visitedPlanIds;
    bool m_firstPreparationDone = false;
    int32_t m_accountId = 0;
    int32_t m_styleLock = 0;
    int32_t m_tokenThirdId = 0;
    int32_t m_currentPlanId = 0;
    std::unique_ptr<PlanImageSettings> m_imageSettings;
    int32_t m_planInfoVersion = 0;
    std::string m_qirt;
    int32_t m_defaultStyleId = 0;
    int32_t m_accountInfoVersion = 0;
    int32_t m_notLoggedInId = 0;
    bool m_offline = false;
    std::weak_ptr<CQVRObject> m_toolTipObject;
    int32_t m_toolTipKind = -1;
    int32_t m_toolTipDue = 0;
    std::vector<std::shared_ptr<HeatLossInfoUserSplit>> m_heatLossSplits;
    // 0 QuickDraw, 1 wall by wall, 2 lidar scan.
    int32_t m_lastRoomMethod = 0;
    std::shared_ptr<RoomHitByUser> m_roomHit;
    std::vector<std::shared_ptr<AutoRoom>> m_autoRooms;
    std::shared_ptr<AutoRoom> m_menuAutoRoom;
    bool m_panArmed = false;
    CMPoint m_panStartPointer;
    CMPoint m_panStartOrigin;
    bool m_panMoved = false;
    CMRect m_hoverRect;
    int32_t m_savedExternalThickness = 0;
    CMPoint m_itemDragStart;
    bool m_editingCompass = false;
    int32_t m_lastClickTime = 0;
    std::weak_ptr<CRoomItem> m_lastClickedItem;
    // Plan units; 0 means the door editor's own default.
    int32_t m_singleDoorDefaultWidth = 762;
    std::weak_ptr<CRoomItem> m_descriptionItem;
    std::weak_ptr<CQVRObject> m_hoverItem;
    bool m_autoSaveEnabled = true;
    // Label of the undo step the current change asks for; copied to the
    // editor at the end of a pass.
    std::string m_undoLabel;
    bool m_addingItem = false;
    bool m_viewPositioned = false;
    // 1 Shift, 2 Ctrl.
    int32_t m_keyModifiers = 0;
    bool m_roomCreatorOnLastCorner = false;
    // The first key of a two-key shortcut; null while none is awaited.
    std::shared_ptr<KeyboardState> m_pendingShortcutKey;
    int32_t m_hoverPart = -1;
    bool m_isMasterAccount = false;
    std::unique_ptr<LayerDrawing> m_trackerDrawing;
    std::weak_ptr<CWall> m_fineTuneWall;
    bool m_addingByShortcut = false;
    // The fine-tune record whose buttons the user works; null while none.
    std::shared_ptr<FineTuneLine> m_fineTune;
    bool m_refreshAccountOnStart = false;
    // What the checks after an edit found wrong, in order (for example an
    // edge drag that left the floor's mesh invalid).
    std::vector<std::string> m_validationMessages;
    // Shows the construction of a mesh drag (rails, bands, regions) on the
    // overlay; nothing sets it.
    bool m_showDragConstruction = false;
    // The style of the line and of the note changed last; new lines and
    // notes take them. They last as long as the editor and are not saved.
    Tarvex::LineStyle m_lineStyle;
    Tarvex::NoteStyle m_noteStyle;
};

// Closes the item menu in the slot: empties the click list, clears the
// hover and deletes the menu. An empty slot leaves everything as it is.
class ItemMenu;
void CloseMenu(std::shared_ptr<ItemMenu>& menu, CQVRBaseApp_Edit& app);

} // namespace Tarvex::editor
