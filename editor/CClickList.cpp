/*
 * Collects what can be clicked at the moment and finds the target under a pixel. The order of
 * adding is the rule everything here rests on: the search runs from the back, so a target added
 * later wins over an earlier one it overlaps. m_Rebuild empties the list and refills it for the
 * editor's current mode, plan first, then panels, dialogs and the item menu; during a drag it only
 * appends. Room fills and room items are rebuilt often with little change, so their targets are
 * kept from one fill to the next and taken again where object and rectangle still match.
 */
#include "editor/CClickList.h"

#include <algorithm>
#include <utility>

#include "core/CQVRObject.h"
#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CatalogueServices.h"
#include "editor/ClickItem.h"
#include "editor/ClickListOffers.h"
#include "editor/EpcServices.h"
#include "editor/InputServices.h"
#include "editor/ItemEditorServices.h"
#include "editor/ItemMenuServices.h"
#include "editor/MeshEditorServices.h"
#include "editor/PlanClickItems.h"
#include "editor/RoomHitByUser.h"
#include "editor/RoomToolServices.h"
#include "editor/Tracker.h"
#include "editor/UiServices.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/RoomPrefetch.h"
#include "model/items/CRoomItem.h"
#include "render/DrawDataInEditor.h"

namespace Tarvex::editor {

namespace {

// The start screen is filled as in plan mode even with the energy view on.
constexpr const char* s_startScreenName = "UIDlgStart2";

// Whether the target was made for the object (the same object, not one made
// where it stood: the link's owner is compared) and the rectangle, as part
// -1 with no minimum size, as every room fill and room item target is.
template <typename Target, typename Object>
bool MadeFor(const Target& target, std::weak_ptr<Object> Target::*link, const std::shared_ptr<Object>& object,
             const CMRect& rect)
{
    // Neither owner ordering before the other means that both share one control block. A link
    // whose object is gone still holds its block, so a new object at the same address does not
    // match.
    const std::weak_ptr<Object>& linked = target.*link;
    return !linked.owner_before(object) && !object.owner_before(linked) && target.m_part == -1
        && target.m_minHalfSize == 0 && target.m_planRect == rect;
}

// The target the fill before made at the place this fill has reached for the
// object, or at the next place (the object before was taken out); null when
// neither was made for the object and rectangle.
template <typename Target, typename Object>
std::shared_ptr<Target> TakeTargetAgain(std::vector<std::shared_ptr<Target>>& before, std::size_t& taken,
                                        std::weak_ptr<Object> Target::*link, const std::shared_ptr<Object>& object,
                                        const CMRect& rect)
{
    // Looking one place ahead bridges a single gap. With A, B, C before and A removed, B is found
    // at place 1, taken becomes 2, and C follows at 2. After two neighbouring removals nothing
    // matches and taken stays put, so the remaining targets are simply made anew. An inserted
    // object finds nothing and leaves taken alone, so those after it still match.
    for (std::size_t at = taken; at < before.size() && at <= taken + 1; ++at)
        if (before[at] && MadeFor(*before[at], link, object, rect)) {
            taken = at + 1;
            return std::move(before[at]);
        }
    return nullptr;
}

} // namespace

// Makes the targets of the last fill the candidates for the next one. Candidates that were not
// taken again are released here, one fill later. The explicit clear is needed because a vector
// that was moved from has no guaranteed content.
template <typename Target> void CClickList::KeptTargets<Target>::m_StartFill()
{
    before = std::move(now);
    now.clear();
    taken = 0;
}

CClickList::CClickList() { m_items.reserve(300); }

CClickList::~CClickList() = default;

void CClickList::m_AddItem(std::unique_ptr<ClickItem> item)
{
    // m_FindItemAt and m_FindForObject dereference every entry unchecked, so a null target must
    // not get into the list.
    if (item)
        m_items.push_back(std::shared_ptr<ClickItem>(std::move(item)));
}

void CClickList::m_AddSharedItem(std::shared_ptr<ClickItem> item)
{
    if (item)
        m_items.push_back(std::move(item));
}

// Also starts a new fill of the kept targets. Clearing twice without a fill between them leaves no
// candidates, and the next fill then makes all its targets anew.
void CClickList::m_Clear()
{
    m_items.clear();
    m_roomFills.m_StartFill();
    m_itemTargets.m_StartFill();
    m_trackerPanelsAdded = false;
}

std::shared_ptr<ClickItem> CClickList::m_FindItemAt(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer* measurer,
                                                    const CQVRMapping& mapping, const CMPoint& pixel) const
{
    // Walks from the last added to the first, so the topmost target under the pixel is returned. A
    // target without an element skips the enabled check and counts as it is.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        const std::shared_ptr<ClickItem>& item = *it;
        if (!item->m_HitTestExact(editor, measurer, mapping, pixel))
            continue;
        const std::shared_ptr<CQVRObject> element = item->m_GetSharedObject();
        // A disabled button is transparent to the pointer.
        if (element && !editor.m_GetUiServices().m_IsElementEnabled(editor, *element))
            continue;
        return item;
    }
    return {};
}

bool CClickList::m_FindForObject(const CQVRObject* object) const
{
    return std::any_of(m_items.begin(), m_items.end(),
                       [object](const std::shared_ptr<ClickItem>& item) { return item->m_IsForObject(object); });
}

void CClickList::m_AddTrackerItems(Tracker& tracker) { tracker.m_AddClickItems(*this); }

void CClickList::m_Rebuild(CQVRBaseApp_Edit& editor, DrawDataInEditor* drawData)
{
    AppState& state = *editor.m_state;
    // This branch returns before m_Clear, which is what preserves the earlier targets. It also
    // leaves m_trackerPanelsAdded set; only m_Clear resets it, so if the list is emptied during a
    // drag, the next rebuild adds the panels again.
    if (state.m_tracker) {
        // The targets of the moment the drag began stay; the panels are
        // appended once per drag, not at every frame of it.
        m_AddTrackerItems(*state.m_tracker);
        if (!m_trackerPanelsAdded) {
            m_AddPanelItems(editor);
            m_trackerPanelsAdded = true;
        }
        return;
    }

    CQVRData* plan = editor.m_GetData();
    std::shared_ptr<CFloor> floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    if (!floor && plan)
        floor = plan->m_GetMainFloor();
    // Stays null without draw data or without a floor, and is handed on as a raw pointer, so the
    // steps below receive null in that case.
    std::shared_ptr<DrawDataForFloor> floorData;
    if (drawData && floor)
        floorData = drawData->m_GetDrawDataForFloor(floor);

    m_Clear();
    InputDialog* top = editor.m_GetTopDialog();
    const bool dialogOpen = top != nullptr;
    // The first mode that applies decides, so the order of these tests is their priority. The
    // flooring mode adds its fills and panels even under an open dialog; compass, energy view,
    // room creator and QuickDraw add nothing of their own while one is open.
    if (state.m_3dFlooringOpen) {
        if (floor)
            m_AddRoomFills(*floor);
        m_AddPanelItems(editor);
    } else if (state.m_editingCompass) {
        if (!dialogOpen)
            m_AddPanelItems(editor);
    } else if (editor.m_IsEnergyViewOn() && (!top || top->m_GetName() != s_startScreenName)) {
        if (!dialogOpen) {
            if (floor)
                m_AddEnergyViewItems(editor, *floor, floorData.get());
            m_AddPanelItems(editor);
        }
    } else if (editor.m_IsRoomCreatorRunning()) {
        // The creator's corners, handles and labels, then the panels over
        // them: its mode panel and the bottom toolbar win where they lie.
        if (!dialogOpen) {
            editor.m_GetRoomToolServices().m_AddRoomCreatorItems(editor, *this);
            m_AddPanelItems(editor);
        }
    } else if (editor.m_IsQuickDrawRunning()) {
        if (!dialogOpen)
            m_AddPanelItems(editor);
    } else {
        m_AddPlanItems(editor, floorData.get());
        m_AddPanelItems(editor);
        if (top)
            top->m_AddClickItems(editor, *this);
    }

    // Dialogs come after the plan and the panels, so that their targets win wherever they cover
    // them.
    if (dialogOpen)
        m_AddDialogItems(editor);

    // The item menu goes in last and so lies over everything else, unless the top dialog bars it.
    InputItemMenu* menu = editor.m_GetItemMenuServices().m_GetItemMenu(editor);
    if (menu && menu->m_HasRows() && (!top || !top->m_BarsItemMenu())) {
        if (dialogOpen) {
            // A failing menu must not take the dialog's targets with it.
            try {
                // Targets the menu added before it failed stay in the list.
                menu->m_AddClickItems(editor, *this);
            } catch (...) {
            }
        } else {
            menu->m_AddClickItems(editor, *this);
        }
    }
}

void CClickList::m_AddPanelItems(CQVRBaseApp_Edit& editor)
{
    for (ClickTargetSource* panel : editor.m_GetUiServices().m_GetPanels(editor))
        if (panel)
            panel->m_AddClickItems(editor, *this);
}

void CClickList::m_AddDialogItems(CQVRBaseApp_Edit& editor)
{
    const std::vector<InputDialog*> dialogs = editor.m_GetUiServices().m_GetDialogs(editor);
    // From the top down to the first dialog that hides those beneath it.
    std::size_t lowest = dialogs.size();
    // With three dialogs of which the middle one hides those beneath, lowest goes from 3 to 2 to 1
    // and stops, so the dialogs at 1 and 2 are added. When none hides the others it reaches 0 and
    // all are added. Adding then runs upwards, so the top dialog wins.
    while (lowest > 0) {
        --lowest;
        if (dialogs[lowest] && dialogs[lowest]->m_HidesDialogsBeneath())
            break;
    }
    for (std::size_t i = lowest; i < dialogs.size(); ++i)
        if (dialogs[i])
            dialogs[i]->m_AddClickItems(editor, *this);
}

void CClickList::m_AddFloorTitle(CFloor& floor)
{
    if (floor.m_titleItem)
        m_AddItem(std::make_unique<RoomItemClickItem>(floor.m_titleItem, floor.m_titleItem->m_bounds, -1));
}

void CClickList::m_AddPlanItems(CQVRBaseApp_Edit& editor, DrawDataForFloor* floorData)
{
    InputServices& services = editor.m_GetInputServices();
    // When the custom layer supplies the targets it replaces those of the plan altogether,
    // including the floor title and the compass.
    if (editor.m_GetRoomToolServices().m_AddCustomLayerItems(editor, *this))
        return;
    CQVRData* plan = editor.m_GetData();
    if (editor.m_IsDialogOpen() || !plan || plan->m_floors.empty())
        return;
    std::shared_ptr<CFloor> floor = plan->m_GetCurrentFloor();
    if (!floor)
        floor = plan->m_GetMainFloor();
    AppState& state = *editor.m_state;
    if (floor->m_rooms.empty()) {
        m_AddStairsReachingFloor(editor, *floor);
        m_AddFloorTitle(*floor);
    } else {
        auto addOffer = [&](const std::shared_ptr<AutoRoom>& offer) {
            if (!offer)
                return;
            if (std::shared_ptr<CAction> action = services.m_MakeAutoRoomAction(offer))
                m_AddItem(std::make_unique<ClickItemMetricWithAction>(std::move(action), offer->m_outline, 10));
        };
        // While one offer has its menu open, only that offer is added, and after the floor title,
        // so that it wins over the title. Otherwise all offers go in beneath it. Either way they
        // precede m_Build, whose targets therefore win over them.
        if (!state.m_menuAutoRoom)
            for (const auto& offer : state.m_autoRooms)
                addOffer(offer);
        m_AddFloorTitle(*floor);
        if (state.m_menuAutoRoom)
            addOffer(state.m_menuAutoRoom);
        m_Build(editor, plan->m_GetCurrentRoom(), *floor, floorData);
    }
    // The compass belongs to the main floor only, and going in last it wins over the plan targets
    // it overlaps.
    if (plan->m_compass && floor == plan->m_GetMainFloor())
        m_AddItem(std::make_unique<RoomItemClickItem>(plan->m_compass, plan->m_compass->m_bounds, -1));
}

void CClickList::m_Build(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& currentRoom, CFloor& floor,
                         DrawDataForFloor* floorData)
{
    InputServices& services = editor.m_GetInputServices();
    MeshEditorServices& meshEditor = editor.m_GetMeshEditorServices();
    // While the current room's sizes are being checked, the measures are the only targets built
    // here; rooms, items and walls cannot be hit.
    if (currentRoom && currentRoom->m_checkSizesMode != 0) {
        meshEditor.m_AddPlanTargets(PlanTargetStep::SizeCheckMeasures, editor, *this, floor, currentRoom, floorData);
        return;
    }
    if (currentRoom) {
        AddBumpClickItems(editor, *this, currentRoom, floorData);
        services.m_AddPlanTargets(PlanTargetStep::Bumps, editor, *this, floor, currentRoom, floorData);
    }
    // Large areas go in early and small handles late. If the fills came after the items or
    // vertices, they would swallow the clicks meant for those.
    m_AddRoomFills(floor);
    meshEditor.m_AddPlanTargets(PlanTargetStep::MeshEdges, editor, *this, floor, currentRoom, floorData);
    for (std::size_t i = 0; i < floor.m_rooms.size(); ++i) {
        Tarvex::PrefetchRoomItemsAhead(floor.m_rooms, i);
        // The current room is left out here and its items are added after the stairs, so they win
        // over the items of other rooms.
        if (const auto& room = floor.m_rooms[i]; room && room != currentRoom)
            editor.m_GetItemEditorServices().m_AddRoomItemTargets(editor, *this, room);
    }
    m_AddStairsReachingFloor(editor, floor);
    if (currentRoom)
        editor.m_GetItemEditorServices().m_AddRoomItemTargets(editor, *this, currentRoom);
    services.m_AddPlanTargets(PlanTargetStep::OutOfScaleWallSizes, editor, *this, floor, currentRoom, floorData);
    meshEditor.m_AddPlanTargets(PlanTargetStep::WallSizeLabels, editor, *this, floor, currentRoom, floorData);
    AddResetWallSizeOffers(editor, *this, floorData);
    services.m_AddPlanTargets(PlanTargetStep::ResetWallSizeOffers, editor, *this, floor, currentRoom, floorData);
    meshEditor.m_AddPlanTargets(PlanTargetStep::MeshVertices, editor, *this, floor, currentRoom, floorData);
    if (currentRoom && !currentRoom->m_IsSide())
        editor.m_GetItemEditorServices().m_AddPlanTargets(PlanTargetStep::RoomTitleTargets, editor, *this, floor, currentRoom, floorData);
    AddFineTuneClickItems(editor, *this, floorData);
    services.m_AddPlanTargets(PlanTargetStep::FineTuneButtons, editor, *this, floor, currentRoom, floorData);
}

void CClickList::m_AddRoomFills(CFloor& floor)
{
    for (std::size_t i = 0; i < floor.m_rooms.size(); ++i) {
        Tarvex::PrefetchListedAhead(floor.m_rooms, i);
        const auto& room = floor.m_rooms[i];
        if (!room)
            continue;
        // Reuse depends on the rooms coming in the same order as in the fill before. A room whose
        // bounds changed no longer matches and gets a new target.
        std::shared_ptr<RoomFillClickItem> target = TakeTargetAgain(m_roomFills.before, m_roomFills.taken,
                                                                     &RoomFillClickItem::m_room, room, room->m_bounds);
        if (!target)
            target = std::make_shared<RoomFillClickItem>(room, room->m_bounds);
        // Copied into the kept list before the pointer is moved away: the click list and the next
        // fill share one target.
        m_roomFills.now.push_back(target);
        m_AddSharedItem(std::move(target));
    }
}

void CClickList::m_AddRoomItemTarget(const std::shared_ptr<CRoomItem>& item)
{
    if (!item)
        return;
    std::shared_ptr<RoomItemClickItem> target = TakeTargetAgain(m_itemTargets.before, m_itemTargets.taken,
                                                                &RoomItemClickItem::m_item, item, item->m_bounds);
    if (!target)
        target = std::make_shared<RoomItemClickItem>(item, item->m_bounds, -1);
    m_itemTargets.now.push_back(target);
    m_AddSharedItem(std::move(target));
}

void CClickList::m_AddEnergyViewItems(CQVRBaseApp_Edit& editor, CFloor& floor, DrawDataForFloor* floorData)
{
    // The labels are added last, so they win over the fills and the title they lie on.
    m_AddRoomFills(floor);
    m_AddFloorTitle(floor);
    editor.m_GetEpcServices().m_AddPlanTargets(PlanTargetStep::EnergyViewLabels, editor, *this, floor,
                                               editor.m_GetData() ? editor.m_GetData()->m_GetCurrentRoom() : nullptr,
                                               floorData);
}

void CClickList::m_AddStairsReachingFloor(CQVRBaseApp_Edit& editor, CFloor& floor)
{
    CQVRData* plan = editor.m_GetData();
    if (!plan)
        return;
    for (const auto& stairs : plan->m_GetStairsReachingFloor(&floor)) {
        std::shared_ptr<CRoom> room = stairs ? stairs->m_GetRoom() : nullptr;
        if (!room)
            continue;
        // Only stairs still listed in their room's items.
        const auto found = std::find(room->m_items.begin(), room->m_items.end(), stairs);
        // These targets are made new each time and bypass m_itemTargets, so they do not disturb
        // its order of reuse.
        if (found != room->m_items.end())
            m_AddItem(std::make_unique<RoomItemClickItem>(*found, (*found)->m_bounds, -1));
    }
}

// ---- the neutral services ---------------------------------------------------------------

bool CatalogueServices::m_IsAddingItem(CQVRBaseApp_Edit& editor) { return editor.m_state->m_addingItem; }

// The room must not be null; m_Build checks that before both of its calls. The object being
// tracked gets no target from here.
void ItemEditorServices::m_AddRoomItemTargets(CQVRBaseApp_Edit& editor, CClickList& list, const std::shared_ptr<CRoom>& room)
{
    std::shared_ptr<CQVRObject> tracked;
    if (editor.m_state->m_tracker)
        tracked = editor.m_state->m_tracker->m_GetTrackedObject();
    for (const auto& item : room->m_items) {
        if (!item || (tracked && tracked.get() == item.get()))
            continue;
        list.m_AddRoomItemTarget(item);
    }
}

std::shared_ptr<RoomHitByUser> InputServices::m_MakeRoomHit(CQVRBaseApp_Edit& editor,
                                                            const std::shared_ptr<CRoom>& room, const CMPoint& plan,
                                                            bool itemMenuOpen)
{
    CQVRData* data = editor.m_GetData();
    // The current room is read at the moment of the press, and is null when there is no plan.
    auto press = std::make_shared<RoomHitByUser>(room, data ? data->m_GetCurrentRoom() : nullptr, plan, itemMenuOpen);
    press->m_StartPressTimer(editor);
    return press;
}

} // namespace Tarvex::editor
