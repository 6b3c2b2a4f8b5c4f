/*
 * Connects the editor to the shared painting code, which knows it through an item painter, a wall
 * painter and a RoomPaintContext. A draw call on the editor builds a fresh context and hands it to
 * a free painting function; the two adapters below bring single items and walls back to the
 * editor's own drawing methods. Recorded items end in m_DrawItemHighlight, which picks a display
 * list and replays it on the surface. EditorRoomUpdateHost serves the other direction: when an
 * edited mesh is applied to rooms, it passes each request on to the editor, its item editors or
 * its mesh role.
 */
#include "editor/EditorPainting.h"

#include <algorithm>

#include "drawing/CMetaDraw.h"
#include "drawing/Drawing.h"
#include "drawing/MetaDrawReplay.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/Tracker.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "render/ItemPainter.h"
#include "editor/ItemDragServices.h"
#include "editor/ItemEditorServices.h"
#include "editor/MeshEditorServices.h"
#include "mesh/ItemSpans.h"
#include "model/CQVRData.h"
#include "model/items/RecreateItemMetaDraw.h"

namespace {

// Items are drawn by replaying their display lists through the editor.
class EditorItemPainter : public Tarvex::ItemPainter {
public:
    explicit EditorItemPainter(CQVRBaseApp_Edit& editor) : m_editor(editor) { }
    void m_DrawItem(Tarvex::Drawing& drawing, const std::shared_ptr<CRoomItem>& item, bool energyView) override
    {
        // The bool result is dropped: an item without a recorded drawing is simply left out of the
        // picture.
        if (item)
            m_editor.m_DrawItemHighlight(item, drawing, energyView, true);
    }

private:
    // A plain reference, because the editor itself makes and holds the painter; a shared pointer
    // back would form a cycle.
    CQVRBaseApp_Edit& m_editor;
};

// Walls are drawn by the editor's wall painting.
class EditorWallPainter : public Tarvex::WallPainter {
public:
    explicit EditorWallPainter(CQVRBaseApp_Edit& editor) : m_editor(editor) { }
    void m_DrawWall(const std::shared_ptr<CWall>& wall, Tarvex::Drawing& drawing, int outlineColour, float outlineWidth,
                    bool fill, int fillColour) override
    {
        // The cast gives null both for an empty pointer and for a wall that is not a CNormalWall,
        // so this one test filters both and nothing is drawn for them.
        if (const auto* normal = dynamic_cast<const CNormalWall*>(wall.get()))
            m_editor.m_DrawWall(*normal, drawing, outlineColour, outlineWidth, fill, fillColour);
    }
    void m_DrawRoomWall(const std::shared_ptr<CWall>& wall, Tarvex::Drawing& drawing, int outlineColour, bool fill,
                        int fillColour) override
    {
        if (const auto* normal = dynamic_cast<const CNormalWall*>(wall.get()))
            m_editor.m_DrawRoomWall(*normal, drawing, outlineColour, fill, fillColour);
    }
    void m_DrawCurveHandles(const CNormalWall& wall, const CQVRMapping& mapping, Tarvex::Drawing& drawing) override
    {
        // The wall draws its handles itself, so this is the one call here that does not go through
        // the editor.
        wall.m_DrawCurveHandles(mapping, drawing);
    }

private:
    CQVRBaseApp_Edit& m_editor;
};

} // namespace

namespace Tarvex::editor {

std::shared_ptr<CRoomItem> GetDraggedItem(CQVRBaseApp_Edit& editor)
{
    if (!editor.m_state || !editor.m_state->m_tracker)
        return nullptr;
    // The result shares ownership with the tracker, so the item lives on for the caller even if
    // the tracker is cleared meanwhile.
    return std::dynamic_pointer_cast<CRoomItem>(editor.m_state->m_tracker->m_GetTrackedObject());
}

RoomPaintContext MakeRoomPaintContext(CQVRBaseApp_Edit& editor)
{
    // The context borrows everything through raw pointers and owns nothing, which is why the draw
    // methods below build a new one for each call and do not keep it.
    RoomPaintContext context;
    context.items = &editor.m_GetItemPainter();
    context.walls = &editor.m_GetWallPainter();
    context.energyView = editor.m_energyView;
    // Without an interaction state the spans, the dragged item and the hovered object keep the
    // defaults of RoomPaintContext.
    if (editor.m_state) {
        context.wallSpans = &editor.m_state->m_wallSpans;
        context.draggedItem = GetDraggedItem(editor).get();
        // The hover link does not keep its object alive: once that object is gone, lock() yields
        // null and nothing counts as hovered.
        context.hovered = editor.m_state->m_hoverItem.lock().get();
    }
    return context;
}

void EditorRoomUpdateHost::m_MoveItemToRoom(const std::shared_ptr<CRoomItem>& item, const std::shared_ptr<CRoom>& room)
{
    // The caller may pass an entry of the old room's list itself: hold the
    // item before that entry is erased.
    const std::shared_ptr<CRoomItem> moved = item;
    mesh::MoveItemToRoom(moved, room);
}

void EditorRoomUpdateHost::m_RecalculateRooms() { m_editor.m_GetMeshEditorServices().m_RecalculateRooms(m_editor); }

void EditorRoomUpdateHost::m_FindAutoRooms(const mesh::Mesh& mesh) { m_editor.m_FindAutoRooms(mesh); }

bool EditorRoomUpdateHost::m_CheckItemsWithinWalls(const std::shared_ptr<CRoom>& room)
{
    return m_editor.m_GetItemEditorServices().m_CheckItemsWithinWalls(m_editor, room);
}

int32_t EditorRoomUpdateHost::m_GetDistanceOnWall(CRoomItem& item, const CRealLine& line)
{
    // The answer is read from the item after it has been placed, so the order of the two
    // statements matters. Asking for the distance may change the item, hence the non-const
    // reference, unlike the queries below.
    m_editor.m_GetItemEditorServices().m_GetItemEditor(m_editor, item).m_PlaceOnSegment(
        item, WallSegment{line.m_origin, line.m_direction});
    return item.m_onSide;
}

std::pair<int32_t, int32_t> EditorRoomUpdateHost::m_GetWallSpan(const CRoomItem& item)
{
    return m_editor.m_GetItemEditorServices().m_GetItemEditor(m_editor, item).m_GetWallSpan(item);
}

int32_t EditorRoomUpdateHost::m_GetMinWidth(const CRoomItem& item)
{
    return m_editor.m_GetItemEditorServices().m_GetItemEditor(m_editor, item).m_GetMinWidthFor(item);
}

bool EditorRoomUpdateHost::m_IsOnWallLine(const CRoomItem& item, const CRealLine& edgeLine, const CRealLine& span)
{
    // The item only selects which item editor answers; the test itself gets just the two lines,
    // rewritten as wall segments.
    return m_editor.m_GetItemEditorServices().m_GetItemEditor(m_editor, item).m_IsOnWallLine(
        WallSegment{edgeLine.m_origin, edgeLine.m_direction}, WallSegment{span.m_origin, span.m_direction});
}

void EditorRoomUpdateHost::m_FitItemToWall(CRoomItem& item)
{
    // Fitting needs the plan's mapping, so without a plan the item stays as it is.
    if (CQVRData* plan = m_editor.m_GetData())
        m_editor.m_GetItemEditorServices().m_GetItemEditor(m_editor, item).m_FitItemToWall(m_editor, item,
                                                                                           plan->m_mapping);
}

void EditorRoomUpdateHost::m_AdaptRoomItemsToRoom(const std::shared_ptr<CRoom>& room)
{
    m_editor.m_AdaptRoomItemsToRoom(room);
}

// The leading :: in the body is needed: without it the name would find this member, which takes
// three arguments and not four, and the call would not compile.
void EditorRoomUpdateHost::RecreateRoomNamedAreas(const std::shared_ptr<CRoom>& room, const CQVRMapping& mapping,
                                                  bool flag)
{
    ::RecreateRoomNamedAreas(m_editor, room, mapping, flag);
}

void EditorRoomUpdateHost::m_RefreshPlan() { m_editor.m_RefreshPlan(); }

} // namespace Tarvex::editor

void RecreateRoomNamedAreas(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room, const CQVRMapping& mapping,
                            bool flag)
{
    if (!room)
        return;
    // One rebuilder serves all areas of the room; it is released when the function returns.
    const auto rebuilder = editor.m_GetItemEditorServices().m_CreateRecreateItemMetaDraw(editor);
    // The loop walks a copy of the list, so a rebuild that changes the room's own list cannot
    // invalidate the iteration.
    const auto areas = room->m_namedAreas;
    for (const auto& area : areas)
        if (area)
            area->m_RecreateMetaDraw(editor.m_GetItemContext(), mapping, flag ? 1 : 0, *rebuilder);
}

bool CQVRBaseApp_Edit::m_DrawItemHighlight(const std::shared_ptr<CRoomItem>& item, Tarvex::Drawing& surface,
                                           bool energyView, bool secondFlag)
{
    if (!item)
        return false;
    // The first list decides whether there is anything to draw, even in the energy view: if it is
    // missing or empty the result is false and the second list is not looked at.
    CMetaDraw* list = item->m_GetMetaDraw();
    if (list == nullptr || list->m_GetCount() == 0)
        return false;
    // In the energy view an opening or title is replayed from its second list. Having none counts
    // as handled, so the result is true although nothing is painted.
    if (energyView && item->m_IsOpeningOrTitle()) {
        list = item->m_GetSecondMetaDraw();
        if (list == nullptr)
            return true;
    }
    // Preparing takes the mapping of this very surface and has to come before the replay, which
    // reads the same list.
    Tarvex::PrepareMetaDrawForReplay(*list, m_GetTextMeasurer(), surface.m_mapping, false, secondFlag);
    Tarvex::MetaReplayOptions options;
    options.drawEveryRecord = false;
    options.inPlan = surface.m_transformApplied != 0;
    options.planKindFlag = energyView ? 1 : 0;
    // Without a selection the replay gets 0.
    options.planKindValue = m_energyViewSelection.value_or(0);
    Tarvex::ReplayMetaDraw(surface, *list, options);
    return true;
}

void CQVRBaseApp_Edit::m_AdaptRoomItemsToRoom(const std::shared_ptr<CRoom>& room)
{
    if (!room)
        return;
    // A copy again, so that a refit may add or remove items of the room during the loop. Items
    // other than cupboards with walls are left alone.
    const auto items = room->m_items;
    for (const auto& item : items)
        if (item && item->m_IsCupboardWithWalls())
            m_GetItemEditorServices().m_RefitItemToRoom(*this, item);
}

void CQVRBaseApp_Edit::m_DrawRoomWalls(const CRoom& room, Tarvex::Drawing& surface, int firstColour, int secondColour)
{
    Tarvex::DrawRoomWalls(room, surface, firstColour, secondColour, Tarvex::editor::MakeRoomPaintContext(*this));
}

void CQVRBaseApp_Edit::m_DrawRoomItems(Tarvex::Drawing& surface, Tarvex::DrawDataForRoom& roomData)
{
    Tarvex::DrawRoomItems(surface, roomData, Tarvex::editor::MakeRoomPaintContext(*this));
}

void CQVRBaseApp_Edit::m_DrawNamedAreaTitles(Tarvex::DrawDataForRoom& roomData, Tarvex::Drawing& surface)
{
    Tarvex::DrawNamedAreaTitles(roomData, surface, Tarvex::editor::MakeRoomPaintContext(*this));
}

void CQVRBaseApp_Edit::m_DrawItems(const std::vector<std::shared_ptr<Tarvex::DrawDataForItemStairs>>& list,
                                   Tarvex::Drawing& surface, bool /*secondFlag*/, bool energyView)
{
    // Needs no paint context: the painter and the energy flag are enough here, and the caller's
    // second flag has no effect.
    Tarvex::DrawItems(list, surface, m_GetItemPainter(), energyView);
}

void CQVRBaseApp_Edit::m_DrawWallsOfOtherRooms(const CFloor& floor, Tarvex::Drawing& surface, const CRoom* room,
                                               int colourA, int colourB)
{
    Tarvex::DrawWallsOfOtherRooms(floor, surface, room, colourA, colourB, Tarvex::editor::MakeRoomPaintContext(*this));
}

Tarvex::ItemPainter& CQVRBaseApp_Edit::m_GetItemPainter()
{
    // Made on the first call and then reused, since its address goes into the paint contexts. The
    // class is local to this file, so the getter has to be defined here too.
    if (!m_itemPainter)
        m_itemPainter = std::make_shared<EditorItemPainter>(*this);
    return *m_itemPainter;
}

Tarvex::WallPainter& CQVRBaseApp_Edit::m_GetWallPainter()
{
    if (!m_wallPainter)
        m_wallPainter = std::make_shared<EditorWallPainter>(*this);
    return *m_wallPainter;
}
