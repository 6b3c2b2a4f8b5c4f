/*
 * Keeps a built-in cupboard's corners, its three surrounding walls and its door in step. Size,
 * depth and position give four corners in wall coordinates; these are turned into plan coordinates
 * to place the walls, and the length of the placed front decides the door's width. The walls are
 * found again through the room on each use and told apart by their position in that list: 0 and 2
 * are the sides, 1 is the front. Creation therefore runs in a fixed order of corners, walls,
 * placing and door, and later updates repeat the placing.
 */
#include "model/items/fittings/CRoomItemCupboard.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/CRealPoint.h"
#include "core/PointJson.h"
#include "core/RealGeometry.h"
#include "model/CExtraWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/ItemFactory.h"
#include "model/items/ItemJson.h"
#include "model/items/ItemJsonMembers.h"
#include "model/items/OldLoader_RoomItem_Interface.h"
#include "model/items/WallItemCreator.h"
#include "model/items/WallItemConstruction.h"

using nlohmann::json;
using Tarvex::DocumentOfWall;
using Tarvex::RoomOfWall;

namespace {

// The frame a door of the kind needs on each side of its opening.
int32_t DoorFrameAllowance(int32_t doorKind)
{
    // Kinds 2, 3, 4 and 6, and any number outside the known kinds, share the last value.
    if (doorKind == 0 || doorKind == 1)
        return 70;
    if (doorKind == 5)
        return 100;
    return 160;
}

// A point in wall coordinates turned by the wall's angle and moved to the
// wall's start.
CMPoint WallPointToPlan(const CMPoint& origin, double angle, const CMPoint& local)
{
    // Turning comes before moving, because the angle applies about the wall's start. With the
    // start at (1000, 2000) and a half turn, the local point (300, 100) becomes (-300, -100) and
    // then (700, 1900). Rounding happens once, at the end.
    CRealPoint turned(local.m_x, local.m_y);
    RotateRealVector(turned, angle);
    return CMPoint(CMPoint::m_RoundToCoordinate(origin.m_x + turned.m_x),
                   CMPoint::m_RoundToCoordinate(origin.m_y + turned.m_y));
}

void PlaceExtraWall(CExtraWall& wall, const CMPoint& from, const CMPoint& to)
{
    wall.m_start = from;
    wall.m_farCorner = to;
    wall.m_vector = to - from;
    // The cached thickness and the drawing belong to the old position, so both are dropped
    // whenever the wall is moved.
    wall.m_cachedThickness = -1;
    wall.m_metaDraw.reset();
}

} // namespace

// ---- common cupboard data ------------------------------------------------------

CRoomItemCupboard::CRoomItemCupboard(const std::shared_ptr<CWall>& wall, int32_t subType)
    : CRoomItem(RoomOfWall(wall), DocumentOfWall(wall), subType)
{
    // The base class is given only the room and the document, both null for a null wall, so the
    // wall itself is set separately.
    m_SetWall(wall);
}

void CRoomItemCupboard::m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader)
{
    loader.m_ReadCupboard(*this);
}

void CRoomItemCupboard::m_AddJsonMembers(ItemJsonMembers& members) const
{
    CRoomItem::m_AddJsonMembers(members);
    json corners = json::array();
    for (const CMPoint& corner : m_corners)
        corners.push_back(PointToJsonCxCy(corner));
    members["roomItemCupboard"] = {{"doorSubType", m_doorSubType}, {"corners", std::move(corners)}};
}

void CRoomItemCupboard::m_ReadJson(CQVRData* loadContext, const json& object)
{
    CRoomItem::m_ReadJson(loadContext, object);
    const json* cupboard = Tarvex::FindClassObject(object, "roomItemCupboard");
    if (!cupboard)
        return;
    Tarvex::ReadJsonInt(*cupboard, "doorSubType", m_doorSubType);
    // A missing list keeps the present corners. A value that reaches get_ref and is not an array
    // makes it throw the JSON library's type error.
    const json* corners = Tarvex::FindJsonValue(*cupboard, "corners");
    if (!corners)
        return;
    // Entries beyond the fourth are ignored; fewer leave the rest as they were.
    const auto& list = corners->get_ref<const json::array_t&>();
    for (std::size_t i = 0; i < list.size() && i < m_corners.size(); ++i)
        m_corners[i] = PointFromJsonCxCy(list[i]);
}

// ---- cupboard with walls ---------------------------------------------------------

CRoomItemCupboardNormal::CRoomItemCupboardNormal(const std::shared_ptr<CWall>& wall, int32_t subType)
    : CRoomItemCupboard(wall, subType)
{
}

int32_t CRoomItemCupboardNormal::m_GetInternalThickness() const
{
    auto room = m_GetRoom();
    CQVRData* plan = room ? room->m_GetData() : nullptr;
    return plan ? plan->m_GetThicknesses().internal : StandardThicknesses().internal;
}

void CRoomItemCupboardNormal::m_UpdateCorners(int32_t thickness)
{
    // The size is replaced only when both measures are under 500: size 300 with depth 600 stays
    // 300. Halving drops the remainder, so an odd size of 501 spans 500.
    const int64_t size = (m_size < 500 && m_depth < 500) ? 500 : m_size;
    const int64_t h = size / 2;
    const int64_t p = m_onSide;
    auto at = [](int64_t x, int64_t y) { return CMPoint(CMPoint::m_ClampCoordinate(x), CMPoint::m_ClampCoordinate(y)); };
    // Both orders run round the rectangle in the same direction. For position 2000, size 1000,
    // depth 600 and thickness 100, the inner case gives (2500, 0), (2500, 500), (1500, 500),
    // (1500, 0). The outer case starts at (1500, 0), lies at negative y and uses the full depth,
    // so its back is at -600.
    if (m_isOuter) {
        const int64_t back = -int64_t(m_depth);
        m_corners = {at(p - h, 0), at(p - h, back), at(p + h, back), at(p + h, 0)};
    } else {
        const int64_t back = int64_t(m_depth) - thickness;
        m_corners = {at(p + h, 0), at(p + h, back), at(p - h, back), at(p - h, 0)};
    }
}

int32_t CRoomItemCupboardNormal::m_GetAttachedWallId() const
{
    auto wall = m_GetCupboardWall();
    return wall ? wall->m_GetId() : -1;
}

std::shared_ptr<CExtraWall> CRoomItemCupboardNormal::m_GetCupboardWall() const
{
    auto room = m_GetRoom();
    if (!room)
        return nullptr;
    auto walls = room->m_GetExtraWallsAttachedTo(this);
    return walls.empty() ? nullptr : walls.front();
}

bool CRoomItemCupboardNormal::m_CreateAttachedWalls(Tarvex::ItemContext* app, Tarvex::ItemFactory& factory)
{
    auto room = m_GetRoom();
    if (!room)
        return false;
    // Both measures are raised first, because m_UpdateAttachedWalls refuses a cupboard under 500
    // both ways and would leave the new walls unplaced.
    m_size = std::max(m_size, 500);
    m_depth = std::max(m_depth, 500);
    m_UpdateCorners(m_GetInternalThickness());

    std::shared_ptr<CRoomItem> self = m_GetShared();
    for (int i = 0; i < 3; ++i) {
        // The editor's factory makes the room's free walls; a plan without
        // one gets plain model walls.
        std::shared_ptr<CExtraWall> wall = factory.m_CreateWall(room);
        if (wall)
            room->m_extraWalls.push_back(wall);
        else
            wall = room->m_CreateExtraWall(nullptr);
        // The link is kept both as a pointer and as the item's id, so the two must be set
        // together.
        wall->m_attachedTo = self;
        wall->m_attachedToItemId = m_id;
        wall->m_madeByItem = true;
    }
    // The walls must be placed before the door is added, since the door's width and position come
    // from the length of the front.
    m_UpdateAttachedWalls();

    if (m_GetAttachedWallId() == -1)
        return false;
    auto walls = room->m_GetExtraWallsAttachedTo(this);
    // A door that does not fit is simply left out; the result still reports success, because it
    // speaks only for the walls.
    if (walls.size() >= 2)
        m_AddDoor(app, room, walls[1]);
    return true;
}

bool CRoomItemCupboardNormal::m_UpdateAttachedWalls()
{
    if (m_size < 500 && m_depth < 500)
        return false;
    auto room = m_GetRoom();
    auto wall = m_GetWall();
    if (!room || !wall)
        return false;
    auto walls = room->m_GetExtraWallsAttachedTo(this);
    if (walls.size() < 3)
        return false;

    const int32_t t = m_GetInternalThickness();
    m_UpdateCorners(t);
    const CMPoint origin = wall->m_start;
    const double angle = wall->m_GetAngleAt(0);
    auto plan = [&](int64_t x, int64_t y) {
        return WallPointToPlan(origin, angle, CMPoint(CMPoint::m_ClampCoordinate(x), CMPoint::m_ClampCoordinate(y)));
    };
    PlaceExtraWall(*walls[0], plan(m_corners[0].m_x, m_corners[0].m_y), plan(m_corners[1].m_x, m_corners[1].m_y));
    // The front's ends are shifted by the thickness in wall x. In the inner example above it runs
    // from 2600 to 1400, past both sides; in the outer one from 1600 to 2400, between them.
    PlaceExtraWall(*walls[1], plan(int64_t(m_corners[1].m_x) + t, m_corners[1].m_y),
                   plan(int64_t(m_corners[2].m_x) - t, m_corners[2].m_y));
    PlaceExtraWall(*walls[2], plan(m_corners[2].m_x, m_corners[2].m_y), plan(m_corners[3].m_x, m_corners[3].m_y));

    // Refitting has to follow the placing, as it measures the front's new length. The request is
    // cleared once served, while the early returns above leave it waiting for the next update.
    if (m_doorRefitRequest == 1) {
        m_RefitDoors();
        m_doorRefitRequest = -1;
    }
    m_ClearCachedDrawing();
    return true;
}

int32_t CRoomItemCupboardNormal::m_GetDoorWidthFor(const std::shared_ptr<CWall>& wall, int32_t length,
                                                    int32_t doorKind) const
{
    if (!wall)
        return 0;
    auto creator = wall->m_CreateWallItemCreator();
    if (!creator)
        return 0;
    // A door of the kind, made only to be asked what width it can have.
    auto door = creator->m_CreateWallItem(doorKind);
    // The trial door is not added to the room here and only answers the width question. A result
    // of 0 also stands for a missing wall, creator or door, which m_AddDoor takes as no door.
    if (!door)
        return 0;
    return door->m_GetWidthToFit(length, m_GetInternalThickness(), DoorFrameAllowance(doorKind));
}

void CRoomItemCupboardNormal::m_AddDoor(Tarvex::ItemContext*, const std::shared_ptr<CRoom>& room,
                                        const std::shared_ptr<CWall>& wall)
{
    if (!room || !wall)
        return;
    const int32_t length = wall->m_GetRealSize();
    const int32_t width = m_GetDoorWidthFor(wall, length, m_doorSubType);
    if (width <= 0)
        return;
    CQVRData* plan = room->m_GetData();
    Tarvex::PlanItemFactory* factory = plan ? plan->m_services.itemFactory : nullptr;
    // The point and the position name the same middle: on a front 1200 long both lie 600 from its
    // start. The factory is null when the room has no plan, and the room is still asked for the
    // item.
    auto door = room->m_CreateItem(factory, Tarvex::ToInt(Tarvex::ItemTypeCode::Door), m_doorSubType, std::string(),
                                   wall, wall->m_GetPointAt(length / 2));
    if (door)
        door->m_SetPositionAndWidth(length / 2, width);
}

void CRoomItemCupboardNormal::m_RefitDoors()
{
    auto room = m_GetRoom();
    if (!room)
        return;
    // The doors stand in the front, the second of the cupboard's walls.
    auto walls = room->m_GetExtraWallsAttachedTo(this);
    if (walls.size() < 2)
        return;
    const auto& front = walls[1];
    const int32_t width = m_GetDoorWidthFor(front, front->m_GetRealSize(), m_doorSubType);
    // The width is worked out once from the cupboard's door kind and given to every item found on
    // the front, without checking the item's type.
    for (const auto& item : room->m_GetItemsOnWall(front.get()))
        item->m_CentreOnWall(width);
}

// ---- cupboard room marker ----------------------------------------------------------

CRoomItemCupboardRoom::CRoomItemCupboardRoom(const std::shared_ptr<CWall>& wall, int32_t subType)
    : CRoomItemCupboard(wall, subType)
{
}
