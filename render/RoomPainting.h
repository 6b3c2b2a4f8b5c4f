#pragma once

// Painting rooms and their items: room outlines and white interior pieces,
// the walls of a room and of the other rooms of its floor, free walls, the
// items of a room in draw-layer order (with the stairs that reach the floor
// from a neighbouring floor), named-area titles, the floor title and the view
// painted while a wall of the current room is dragged. Also the list
// builders the painters share.
//
// Items are drawn through the editor's ItemPainter and walls through its
// WallPainter; walls the editor draws only in part (a span held for them)
// are left to it.

#include <memory>
#include <vector>

#include "core/CRealPoint.h"
#include "model/ModelForward.h"
#include "render/DrawData.h"
#include "render/WallPainting.h"

class CQVRMapping;
class CQVRObject;

namespace Tarvex {

class Drawing;
class DrawDataForItemStairs;
class ItemPainter;

// Wall id -> start and end of the part of the wall drawn instead of all of it.
using WallSpans = editor::WallSpanMap;

// A fill colour that stands for no fill.
inline constexpr int kNoFillColour = 0x10000;

// How the editor paints one wall.
class WallPainter {
public:
    virtual ~WallPainter() = default;
    // The wall band outlined in the colour at the width, filled in the fill
    // colour when fill is set, with its joint line.
    virtual void m_DrawWall(const std::shared_ptr<CWall>& wall, Drawing& drawing, int outlineColour, float outlineWidth,
                            bool fill, int fillColour)
        = 0;
    // A wall of a room: as m_DrawWall 1 wide, red again when it is off the
    // horizontal or vertical by a hair.
    virtual void m_DrawRoomWall(const std::shared_ptr<CWall>& wall, Drawing& drawing, int outlineColour, bool fill,
                                int fillColour)
        = 0;
    // The curve handles of a curved wall.
    virtual void m_DrawCurveHandles(const CNormalWall& wall, const CQVRMapping& mapping, Drawing& drawing) = 0;
};

// What the room and item painters read of the editor.
struct RoomPaintContext {
    ItemPainter* items = nullptr;
    WallPainter* walls = nullptr;
    // Walls with a span are not painted here; null holds none.
    const WallSpans* wallSpans = nullptr;
    bool energyView = false;
    // The item the active tracker drags (not drawn with its room).
    const CRoomItem* draggedItem = nullptr;
    // The object under the pointer.
    const CQVRObject* hovered = nullptr;
};

// The room's interior (its whole outline, RoomInteriorPolygons) filled white
// with a black border of max(5, half a pixel) plan units: one outline a room.
void DrawRoomWhitePolygons(const CRoom& room, Drawing& drawing);
// The same with the points made in the caller's list, which a loop over the
// rooms of a frame keeps from room to room.
void DrawRoomWhitePolygons(const CRoom& room, Drawing& drawing, std::vector<CRealPoint>& points);
// Every wall of the room without a span, outlined in the second colour and
// filled in the first unless that is kNoFillColour or the room is external.
void DrawRoomWalls(const CRoom& room, Drawing& drawing, int firstColour, int secondColour,
                   const RoomPaintContext& context);
// The display list of every visible free wall (given colour the first
// colour), then DrawRoomWalls.
void DrawRoomExtraWallsAndWalls(const CRoom& room, Drawing& drawing, int firstColour, int secondColour,
                                const RoomPaintContext& context);
// The room's items and the stairs reaching its floor in draw-layer order,
// without the dragged item and the free polygon worktops.
void DrawRoomItems(Drawing& drawing, DrawDataForRoom& roomData, const RoomPaintContext& context);
// The title item of each named area of the room.
void DrawNamedAreaTitles(DrawDataForRoom& roomData, Drawing& drawing, const RoomPaintContext& context);
// The item of each live entry; empty entries are skipped.
void DrawItems(const std::vector<std::shared_ptr<DrawDataForItemStairs>>& list, Drawing& drawing, ItemPainter& painter,
               bool energyView);
// DrawRoomItems of every room record of the floor record but the room's.
void DrawOtherRoomsOfFloor(DrawDataForFloor& floorData, Drawing& drawing, const CRoom* room,
                           const RoomPaintContext& context);
// Every room of the record's floor but the one to skip (none when null)
// whose view rectangle meets the surface's client rectangle: its outline
// white with a black border.
void DrawVisibleRoomsOfFloor(const DrawDataForFloor& floorData, Drawing& drawing, const CRoom* skip);
// The walls of every room of the floor but the room (colour a the fill,
// kNoFillColour for none; colour b the outline).
void DrawWallsOfOtherRooms(const CFloor& floor, Drawing& drawing, const CRoom* room, int colourA, int colourB,
                           const RoomPaintContext& context);
// The outline of every other room of the floor that is on screen.
void DrawOtherRoomOutlines(const CFloor& floor, Drawing& drawing, const CRoom* room);
// The hovered one of the stairs reaching the floor, outlined in blue dashes.
void DrawHoveredReachingStairs(const CFloor& floor, Drawing& drawing, const CQVRObject* hovered);
// The floor's own title item.
void DrawFloorTitle(Drawing& drawing, const CFloor& floor, ItemPainter& painter, bool energyView);

// ---- lists -------------------------------------------------------------------

std::vector<std::shared_ptr<CRoom>> CopyFloorRooms(const CFloor& floor);
std::vector<std::shared_ptr<CRoom>> CopyOtherFloorRooms(const CFloor& floor, const CRoom* room);
// The record of every room of the record's floor, made where missing.
std::vector<std::shared_ptr<DrawDataForRoom>> CollectFloorRoomDrawData(DrawDataForFloor& floorData);
std::vector<std::shared_ptr<DrawDataForRoom>> CollectOtherRoomDrawData(DrawDataForFloor& floorData, const CRoom* room);
// The item records of the live rooms' items (but the left-out one, whose
// record is neither made nor listed), then a new record for each stairs
// item reaching the floor, sorted by draw layer.
std::vector<std::shared_ptr<DrawDataForItem>>
CollectFloorItemDrawData(const CFloor& floor, const std::vector<std::shared_ptr<DrawDataForRoom>>& rooms,
                         const CQVRObject* leftOut = nullptr);
// The items of those records, in the same order, for a painter that walks
// the items themselves; the records are neither looked up nor made. Each
// item is seen where it stands, in its room's list (no count is taken on
// its owner), or, for stairs reaching the floor, in the list's own hold of
// them: the list holds while the rooms' item lists stay as they are, as
// they do while the floor is painted.
struct FloorItemsInDrawOrder {
    FloorItemsInDrawOrder() = default;
    // Moved, the held stairs stay where the list saw them; a copy would not.
    FloorItemsInDrawOrder(FloorItemsInDrawOrder&&) = default;
    FloorItemsInDrawOrder& operator=(FloorItemsInDrawOrder&&) = default;
    FloorItemsInDrawOrder(const FloorItemsInDrawOrder&) = delete;
    FloorItemsInDrawOrder& operator=(const FloorItemsInDrawOrder&) = delete;

    // Where the item is held, and the item itself (read without going
    // through its holder, which lies in its room's list).
    struct Entry {
        const std::shared_ptr<CRoomItem>* holder = nullptr;
        const CRoomItem* item = nullptr;
    };
    std::vector<Entry> items;
    std::vector<std::shared_ptr<CRoomItem>> reaching;

    std::size_t size() const { return items.size(); }
    const std::shared_ptr<CRoomItem>& operator[](std::size_t index) const { return *items[index].holder; }
    // The item at the index, or null past the end.
    const CRoomItem* m_ListedOrNull(std::size_t index) const
    {
        return index < items.size() ? items[index].item : nullptr;
    }
    // The items as a list of their own.
    std::vector<std::shared_ptr<CRoomItem>> m_Copy() const;
};
FloorItemsInDrawOrder CollectFloorItemsInDrawOrder(const CFloor& floor,
                                                   const std::vector<std::shared_ptr<DrawDataForRoom>>& rooms,
                                                   const CQVRObject* leftOut = nullptr);
// True when the first record's item is drawn before the second's.
bool CompareItemDrawLayer(const std::shared_ptr<DrawDataForItem>& a, const std::shared_ptr<DrawDataForItem>& b);
// The stairs records of the stairs reaching the record's floor but the
// excluded object, found under their own floor's record; an entry is empty
// when no stairs record answers.
std::vector<std::shared_ptr<DrawDataForItemStairs>> GetStairsDrawDataFromNextFloor(DrawDataForFloor& floorData,
                                                                                   const CQVRObject* excluded);

// The floor view while a wall of the room is dragged: the other rooms and
// their walls in grey, the room's outline and white pieces, the stairs
// reaching the floor, the dragged wall, the room's items and the wall's
// curve handles.
void DrawWallDragView(DrawData& root, const std::shared_ptr<CRoom>& room, const CQVRMapping& mapping, Drawing& drawing,
                      const std::shared_ptr<CWall>& draggedWall, const RoomPaintContext& context);

} // namespace Tarvex
