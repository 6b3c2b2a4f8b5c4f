/*
 * Keeps the room creator's lifetime links, answers questions about the corners drawn so far, and
 * chooses and installs the top toolbar. Most answers come from walking m_chosenCorners, which can
 * mix real and automatic entries, so its size is not the number of real corners. The start wall is
 * held weakly and locked at each use, so the answers change once it is gone. The actions change
 * the creator or close it first and refresh toolbar, hint and view afterwards.
 */
#include "editor/rooms/RoomCreator.h"

#include <algorithm>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EditorView.h"
#include "editor/FrameServices.h"
#include "editor/UiServices.h"
#include "editor/rooms/CornerMath.h"
#include "editor/rooms/ChosenCornerGeometry.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CWall.h"
#include "model/CWallSection.h"
#include "model/items/CRoomItem.h"

namespace Tarvex::editor::roomcreator {

using namespace math;

namespace {

// The toolbars' sub-layer of the main layer: it lays its panels out again
// when its prepare flag is set.
constexpr size_t s_toolbarSubLayer = 5;

// Closes the open number pad (through the editor's hook).
class DeleteNumberPad : public CAction {
public:
    bool RunActionWithApp(CQVRBaseApp_Edit& app) override
    {
        app.m_DeleteNumberPad();
        return true;
    }
};

std::string ShownTopToolbarName(CQVRBaseApp_Edit& editor)
{
    // An empty name stands for no toolbar on show and equals none of the names from
    // RoomCreatorToolbarName.
    const FrameUi* ui = editor.m_GetUiServices().m_GetUi(editor);
    return ui && ui->topToolbar ? ui->topToolbar->m_GetName() : std::string();
}

} // namespace

RCHandle::~RCHandle() { m_creator = nullptr; }

// These names also serve as identity: m_UpdateToolbar and m_OffersCandidateCorners compare them
// with the toolbar on show, so each kind needs its own.
std::string RoomCreatorToolbarName(RoomCreatorToolbar toolbar)
{
    switch (toolbar) {
    case RoomCreatorToolbar::copyRoomBelow:
        return "tt_copyroombelow";
    case RoomCreatorToolbar::newFloorWallByWall:
        return "UITTRoomAdderNewFloor";
    case RoomCreatorToolbar::roomCreator:
        break;
    }
    return "tt_roomcreator";
}

// The start corners and handles are made here, before any wall is known, so that other methods can
// read them without a null test. They receive a plain pointer to the creator, which the destructor
// clears again. The floor, wall, section and door are not kept alive by being passed in.
RoomCreator::RoomCreator(const std::shared_ptr<CFloor>& floor, const std::shared_ptr<CWall>& startWall,
                         const std::shared_ptr<CRoomItem>& door, int32_t startPosition,
                         const std::shared_ptr<CWallSection>& startSection, bool modeFlag, int32_t thickness)
    : m_startPosition(startPosition),
      m_floor(floor),
      m_startWall(startWall),
      m_startSection(startSection),
      m_startDoor(door),
      m_preview(std::make_shared<RoomCreatorPreview>()),
      m_mainCorner(std::make_shared<CRCAvailableCorner>(this, nullptr, 0, false, false, false, false, thickness)),
      m_reverseCorner(std::make_shared<CRCAvailableCorner>(this, nullptr, 0, false, false, false, false, thickness)),
      m_dragger(std::make_shared<RCDragger>(this)),
      m_mainGrabber(std::make_shared<RCGrabber>(this)),
      m_reverseGrabber(std::make_shared<RCGrabber>(this)),
      m_largeHandles(modeFlag)
{
}

RoomCreator::~RoomCreator()
{
    // Corners and handles that outlive the creator (held by a click target
    // or a snap) must not reach it.
    for (const auto& corner : m_chosenCorners)
        corner->m_creator = nullptr;
    for (const auto& corner : m_availableCorners)
        corner->m_creator = nullptr;
    m_mainCorner->m_creator = nullptr;
    m_reverseCorner->m_creator = nullptr;
    m_dragger->m_creator = nullptr;
    m_mainGrabber->m_creator = nullptr;
    m_reverseGrabber->m_creator = nullptr;
}

bool RoomCreator::m_HasStartWall() const { return m_startWall.lock() != nullptr; }

int32_t RoomCreator::m_StartWallThickness(int32_t t) const
{
    const auto wall = m_startWall.lock();
    if (!wall)
        return t;
    const auto section = wall->m_GetSectionAt(m_startPosition);
    // Both standard thicknesses are given as t, so it makes no difference which of them a section
    // without its own thickness uses.
    return section ? section->m_GetThickness(StandardThicknesses{t, t}) : t;
}

int32_t RoomCreator::m_WhichEndOfStartWall(int32_t thickness) const
{
    if (m_chosenCorners.size() < 2)
        return -1;
    // The first entry that is not automatic decides alone. On the start wall, a corner near the
    // main end gives 1 and any other gives 0; off the start wall the main end gives 0 and the
    // reverse end 1. Near means strictly closer than the thickness: with 100, a distance of 99
    // counts and 100 does not.
    for (const auto& corner : m_chosenCorners) {
        if (corner->m_isAutomatic)
            continue;
        const bool nearMain = Distance(corner->m_position, m_mainCorner->m_position) < thickness;
        if (corner->m_onStartWall)
            return nearMain ? 1 : 0;
        if (nearMain)
            return 0;
        if (Distance(corner->m_position, m_reverseCorner->m_position) < thickness)
            return 1;
        return -1;
    }
    return -1;
}

bool RoomCreator::m_IsAtStart(int32_t thickness) const
{
    const int32_t count = CountRealCorners(m_chosenCorners);
    // A lone entry is still at the start, because m_WhichEndOfStartWall gives -1 for fewer than
    // two. An automatic entry plus one real corner near the main end, off the start wall, gives 0
    // and is past it.
    return count == 0 || (count == 1 && m_WhichEndOfStartWall(thickness) == -1);
}

CMRect RoomCreator::m_GetBounds() const
{
    CMRect bounds;
    bool any = false;
    for (const auto& corner : m_chosenCorners) {
        if (!corner->m_IsReal())
            continue;
        const CMPoint p = corner->m_position;
        // The first real corner seeds the rectangle; growing it from an empty one would pull the
        // origin in. Corners at (2000, 3000) and (5000, 1000) give left 2000, top 1000, right
        // 5000, bottom 3000.
        if (!any) {
            bounds = CMRect(p.m_x, p.m_y, p.m_x, p.m_y);
            any = true;
            continue;
        }
        bounds.m_left = std::min(bounds.m_left, p.m_x);
        bounds.m_top = std::min(bounds.m_top, p.m_y);
        bounds.m_right = std::max(bounds.m_right, p.m_x);
        bounds.m_bottom = std::max(bounds.m_bottom, p.m_y);
    }
    if (any)
        return bounds;
    if (const auto wall = m_startWall.lock())
        return wall->m_GetBoundingRect(-1);
    return CMRect();
}

bool RoomCreator::m_AllowsReverseGrabber(const CRCChosenCorner& corner, size_t floorCount) const
{
    // A wall vector of zero gives no direction to place a grabber by.
    if (corner.m_wallVector.m_IsZero())
        return false;
    return m_HasStartWall() || floorCount >= 2 || CountRealCorners(m_chosenCorners) > 2;
}

std::shared_ptr<CRCChosenCorner> RoomCreator::m_GetNumberPadCorner(bool numberPadFlag) const
{
    if (!numberPadFlag)
        return nullptr;
    const int32_t count = CountRealCorners(m_chosenCorners);
    // This follows the corner test of m_EnterValue, except that there a single real corner also
    // needs a second entry in the list.
    if (count < 2) {
        bool firstOnStartWall = false;
        for (const auto& corner : m_chosenCorners)
            if (!corner->m_isAutomatic) {
                firstOnStartWall = corner->m_onStartWall;
                break;
            }
        if (!(count == 1 && firstOnStartWall))
            return nullptr;
    }
    // The entry before the last real corner, wrapping to the last entry.
    const int32_t last = LastRealCornerIndex(m_chosenCorners);
    // A real corner exists at this point, so the index is not negative. Index 3 gives entry 2;
    // index 0 would give -1 and takes the last entry instead, which in a list of one is the corner
    // itself.
    if (last == 0)
        return m_chosenCorners.back();
    return m_chosenCorners[static_cast<size_t>(last - 1)];
}

int32_t RoomCreator::m_GetNumberPadState(const CQVRData& plan) const
{
    const int32_t count = CountRealCorners(m_chosenCorners);
    const bool hasStartWall = m_HasStartWall();
    const auto current = plan.m_GetCurrentFloor();
    if (!hasStartWall && current != plan.m_GetMainFloor() && count == 0)
        return 0;
    // A start wall lowers the need by one corner: two real corners give state 1 with it and state
    // 2 without it.
    if (count < (hasStartWall ? 2 : 3))
        return 2;
    return 1;
}

void RoomCreator::m_SetDraggedCornerKind(int32_t kind)
{
    const int32_t dragged = DraggedCornerIndex(m_chosenCorners);
    if (dragged < 0)
        return;
    CRCChosenCorner& corner = *m_chosenCorners[static_cast<size_t>(dragged)];
    // The kind outlasts the drag and matters later: m_ApplyLength moves a corner only when its
    // kind is 0 or 7.
    corner.m_snapKind = kind;
    corner.m_isDragged = false;
}

void RoomCreator::m_CloseNumPadIfIsOpen(CQVRBaseApp_Edit& editor) const
{
    if (!editor.m_IsNumberPadOpen() || editor.m_IsDialogOpen())
        return;
    // The pad is not deleted on the spot; its closing waits in the action queue, and the editor is
    // woken after it is queued.
    editor.m_QueueActionWithSource(std::make_shared<DeleteNumberPad>(), "RoomCreator::m_CloseNumPadIfIsOpen");
    editor.m_WakeUp();
}

bool RoomCreator::m_OffersCandidateCorners(CQVRBaseApp_Edit& editor, const CFloor& floor) const
{
    if (!m_HasStartWall() && (floor.m_plan == nullptr || !floor.m_plan->m_GetReferenceFloor(&floor)))
        return false;
    // The test reads the toolbar on show, not m_copyRoomBelow, so setting that flag does not
    // change the answer until the toolbar is replaced.
    return ShownTopToolbarName(editor) != RoomCreatorToolbarName(RoomCreatorToolbar::copyRoomBelow);
}

RoomCreatorToolbar RoomCreator::m_ChooseToolbar(const CQVRData& plan) const
{
    // Copy mode wins over everything else. The new-floor toolbar needs at least two floors, a
    // current floor without rooms and no chosen corner, so the first corner placed ends it.
    if (m_copyRoomBelow)
        return RoomCreatorToolbar::copyRoomBelow;
    if (plan.m_floors.size() < 2)
        return RoomCreatorToolbar::roomCreator;
    const auto current = plan.m_GetCurrentFloor();
    if (current && current->m_rooms.empty() && m_chosenCorners.empty())
        return RoomCreatorToolbar::newFloorWallByWall;
    return RoomCreatorToolbar::roomCreator;
}

std::shared_ptr<FramePanel> RoomCreator::m_CreateToolbar(CQVRBaseApp_Edit& editor, RoomToolPanels& panels)
{
    if (editor.m_GetData() == nullptr)
        return nullptr;
    return panels.m_MakeRoomCreatorToolbar(editor, *this, m_ChooseToolbar(*editor.m_GetData()));
}

void RoomCreator::m_UpdateToolbar(CQVRBaseApp_Edit& editor, RoomToolPanels& panels)
{
    FrameUi* ui = editor.m_GetUiServices().m_GetUi(editor);
    if (ui == nullptr)
        return;
    std::shared_ptr<FramePanel> toolbar = m_CreateToolbar(editor, panels);
    if (!toolbar)
        return;
    // The name is known only once the new toolbar is made. When it matches, the new one is dropped
    // and the one on show keeps its state.
    if (ui->topToolbar && ui->topToolbar->m_GetName() == toolbar->m_GetName())
        return;
    if (editor.m_layers)
        editor.m_layers->m_main.m_subLayers[s_toolbarSubLayer].prepare = true;
    // Clearing the list drops click targets gathered while the old toolbar was on show.
    editor.m_ClearClickList();
    ui->topToolbar = std::move(toolbar);
    InvalidateWholeView(editor);
}

bool RoomCreator::CloseRoomCreator::RunActionWithApp(CQVRBaseApp_Edit& app)
{
    // The creator is tested but not locked, so this action does not prolong its life while the app
    // closes it.
    if (m_creator.expired())
        return true;
    app.m_CloseRoomCreator();
    app.m_UpdateToolbarAndHint();
    InvalidateWholeView(app);
    return true;
}

bool RoomCreator::CopyRoom::RunActionWithApp(CQVRBaseApp_Edit& app)
{
    const auto creator = m_creator.lock();
    if (!creator)
        return true;
    // The flag has to be set before the toolbar update, since m_ChooseToolbar looks at it first.
    creator->m_copyRoomBelow = true;
    app.m_ClearImagePreviews();
    app.m_ReleaseAddRoomHint();
    app.m_UpdateToolbarAndHint();
    InvalidateWholeView(app);
    return true;
}

} // namespace Tarvex::editor::roomcreator
