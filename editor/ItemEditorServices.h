#pragma once

// The item-editor role: what input and the frame ask of the editors of room
// items (hit tests, item targets, refitting, drawing while edited) and of the
// room editor. The item editors fill it (editor/items/); the defaults are the
// editor core's own base behaviour. Set by the composition root
// (CQVRBaseApp_Edit::m_SetItemEditorServices).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "core/CRealPoint.h"
#include "model/items/RecreateItemMetaDraw.h"

class CExtraWall;
class CFloor;
class CNormalWall;
class CQVRBaseApp_Edit;
class CQVRDrawTextMeasurer;
class CQVRMapping;
class CQVRObject;
class CRoom;
class CRoomItem;

namespace Tarvex {
class WallItemCreator;
class DrawDataForFloor;
class DrawDataForItem;
class Drawing;
} // namespace Tarvex

namespace Tarvex::editor {

class CClickList;
class RoomItemExtenderEditor;
enum class PlanTargetStep;

class ItemEditorServices {
public:
    ItemEditorServices();
    virtual ~ItemEditorServices();
    ItemEditorServices(const ItemEditorServices&) = delete;
    ItemEditorServices& operator=(const ItemEditorServices&) = delete;

    // ---- input: items and their targets ----------------------------------------
    // The plan's targets of the item editors' step
    // (PlanTargetStep::RoomTitleTargets).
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
    // hit records, on one of its records (what it draws or a hit record).
    virtual bool m_CanPlaceAt(CQVRBaseApp_Edit& editor, const CRoomItem& item, int32_t part,
                              CQVRDrawTextMeasurer* measurer, const CQVRMapping& mapping, const CMPoint& plan);
    // A double press soon after an item was placed: the item fits its wall
    // again and its menu opens; true when done.
    virtual bool m_RefitItemToWall(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoomItem>& /*item*/)
    {
        return false;
    }
    // The editor of the item's type; the base editor when no type has one.
    virtual RoomItemExtenderEditor& m_GetItemEditor(CQVRBaseApp_Edit& editor, const CRoomItem& item);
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

    // After the room's walls changed: true when every item of the room still
    // lies within its walls; otherwise the room editor has queued the offer to
    // delete those outside and the answer is false. Without a room editor
    // every item passes.
    virtual bool m_CheckItemsWithinWalls(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoom>& /*room*/)
    {
        return true;
    }

    // After a change of the room's shape or size: the room editor asks
    // whether the edited size arrows should be checked again. Nothing without
    // a room editor.
    virtual void m_InitHypers(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoom>& /*room*/) { }

    // The creators of new items on a room's outline wall and on a free wall;
    // none without the item editors (walls then make no items).
    virtual std::shared_ptr<Tarvex::WallItemCreator>
    m_CreateNormalWallItemCreator(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CNormalWall>& /*wall*/)
    {
        return {};
    }
    virtual std::shared_ptr<Tarvex::WallItemCreator>
    m_CreateExtraWallItemCreator(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CExtraWall>& /*wall*/)
    {
        return {};
    }

    // ---- the frame: the item editors -------------------------------------------
    // Lays the item out for the frame into its draw data. By default the item
    // makes its display lists (rebuilt through the plan symbols) and bounds.
    virtual void m_PrepareItem(CQVRBaseApp_Edit& app, const std::shared_ptr<DrawDataForItem>& drawData,
                               const std::shared_ptr<CRoomItem>& item, bool energyView, int highlight);
    // Stairs that reach the current floor lay themselves out again; by
    // default they rebuild their parts.
    virtual void m_RefreshStairs(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoomItem>& stairs);
    // The selected item drawn last, from its cached drawing.
    virtual void m_DrawSelectedItem(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing,
                                    const std::shared_ptr<CRoomItem>& item, const std::shared_ptr<CQVRObject>& hovered);
    // The selected item, drawn last; none by default.
    virtual std::shared_ptr<CRoomItem> m_GetSelectedItem(CQVRBaseApp_Edit& /*app*/) { return {}; }
    // What rebuilds items' display lists in this editor: by default the
    // general rebuild (the item draws itself, or its plan symbol does).
    virtual std::unique_ptr<Tarvex::RecreateItemMetaDraw> m_CreateRecreateItemMetaDraw(CQVRBaseApp_Edit& app);
    // A room the item follows changed: the item fits itself to it again
    // (nothing by default).
    virtual void m_RefitItemToRoom(CQVRBaseApp_Edit& /*app*/, const std::shared_ptr<CRoomItem>& /*item*/) { }

    // The editor of item types without one of their own; made on first use.
    std::shared_ptr<RoomItemExtenderEditor> m_baseItemEditor;
};

// The services' recreator, made only when an item asks it for a display
// list: an item that keeps its drawing never does, and every item is
// prepared on every frame.
class LazyItemRecreator final : public Tarvex::RecreateItemMetaDraw {
public:
    LazyItemRecreator(ItemEditorServices& services, CQVRBaseApp_Edit& app) : m_services(services), m_app(app) { }

    void m_RecreateForItem(CQVRData* data, Tarvex::ItemContext* context,
                           const std::shared_ptr<CRoomItem>& item) override
    {
        m_Made().m_RecreateForItem(data, context, item);
    }
    void m_NewMetaDraw(Tarvex::ItemContext* app, const std::shared_ptr<CRoomItem>& item,
                       Tarvex::ItemContext* context) override
    {
        m_Made().m_NewMetaDraw(app, item, context);
    }

private:
    Tarvex::RecreateItemMetaDraw& m_Made()
    {
        if (!m_made)
            m_made = m_services.m_CreateRecreateItemMetaDraw(m_app);
        return *m_made;
    }

    ItemEditorServices& m_services;
    CQVRBaseApp_Edit& m_app;
    std::unique_ptr<Tarvex::RecreateItemMetaDraw> m_made;
};

} // namespace Tarvex::editor
