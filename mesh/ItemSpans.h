#pragma once

// Items carried across an edit of a floor's mesh by where they stand on the
// plan: before the edit each wall item's extent on its wall is recorded as a
// span on its edge's line (trimmed clear of a corner that moved in on it,
// when the item can be trimmed), each free item's centre and width; after the
// edit the wall items go onto the wall now under their span and the free
// items onto a wall of the face they stand in. Moving an item into another
// room takes its extra walls and the items on them along.

#include <cstddef>
#include <memory>
#include <vector>

#include "core/CRealLine.h"
#include "mesh/Mesh.h"
#include "mesh/RoomFromFace.h"

namespace Tarvex::mesh {

struct ItemSpan {
    std::weak_ptr<CRoomItem> m_item;
    CRealLine m_line;
    bool m_settled = false;
};

struct ItemSpans {
    std::vector<ItemSpan> m_wallItems;
    std::vector<ItemSpan> m_freeItems;
};

// Windows other than skylights and opening, folding, patio and sliding doors
// may be trimmed to stay clear of a corner that moved in on them.
bool CanTrimToWall(const CRoomItem& item);

// The item's stretch of its wall projected onto the edge's line.
CRealLine GetItemSpanOnEdge(RoomUpdateHost& host, const CRoomItem& item, const MeshEdge& edge);
// The wall items of the face's room whose wall an edge of the face carries.
std::vector<ItemSpan> CollectWallItemsOfFace(RoomUpdateHost& host, const MeshFace& face);
// The free items of the face's room: their rectangle's centre and width.
std::vector<ItemSpan> CollectFreeItemsOfFace(const MeshFace& face);

// The middle of the item's span on its wall lies within 5 of the edge's
// offset line, strictly between its ends.
bool IsItemOnEdge(RoomUpdateHost& host, const MeshEdge& edge, const CRoomItem& item, StandardThicknesses thicknesses);
std::vector<std::size_t> FindSpansOnEdge(RoomUpdateHost& host, const MeshEdge& edge,
                                         const std::vector<ItemSpan>& spans, StandardThicknesses thicknesses);
void SettleSpansOnEdges(RoomUpdateHost& host, std::vector<ItemSpan>& spans,
                        const std::vector<std::shared_ptr<MeshEdge>>& edges, StandardThicknesses thicknesses);
// The span kept one wall thickness clear of the new start (end) of the line
// when at least the type's smallest width remains; true when it lies clear.
bool TrimSpanStart(RoomUpdateHost& host, ItemSpan& span, const CRealLine& line, double thickness);
bool TrimSpanEnd(RoomUpdateHost& host, ItemSpan& span, const CRealLine& line, double thickness);
void FitSpansToEdgeWithMovedStart(RoomUpdateHost& host, std::vector<ItemSpan>& spans, const MeshEdge& floorEdge,
                                  const MeshEdge& copyEdge, StandardThicknesses thicknesses);
void FitSpansToEdgeWithMovedEnd(RoomUpdateHost& host, std::vector<ItemSpan>& spans, const MeshEdge& floorEdge,
                                const MeshEdge& copyEdge, StandardThicknesses thicknesses);

std::vector<ItemSpan> CalculateWallItemsForOneFaceWithDraggedEdge(RoomUpdateHost& host, const MeshFace& floorFace,
                                                                  const MeshFace& copyFace, const MeshEdge& dragged,
                                                                  StandardThicknesses thicknesses);
std::vector<ItemSpan> CalculateWallItemsForOneFace(RoomUpdateHost& host, const MeshFace& floorFace,
                                                   const MeshFace& copyFace, StandardThicknesses thicknesses);
// Before an edge drag is applied: the spans of the dragged edge's face (and
// of the second edge's face); empty when the face has no copy.
ItemSpans CalculateItemsForDraggedEdges(RoomUpdateHost& host, const Mesh& floor, const Mesh& copy,
                                        const std::shared_ptr<MeshEdge>& dragged,
                                        const std::shared_ptr<MeshEdge>& second, StandardThicknesses thicknesses);

// After the edit: each wall item (once, by its first span) onto the wall
// under its span's middle running its way, with the span's width and place;
// an item no edge takes is fitted to its wall.
void ApplyWallItemSpans(RoomUpdateHost& host, const Mesh& mesh, const std::vector<ItemSpan>& spans);
// Each free item onto the first wall of the face it stands in that runs its
// span's way, at its place; an item without such an edge stays as it is.
void ApplyFreeItemSpans(RoomUpdateHost& host, const Mesh& mesh, const std::vector<ItemSpan>& spans);

// Moves the item into the room with its extra walls and the items standing
// on them, in their order.
void MoveItemToRoom(const std::shared_ptr<CRoomItem>& item, const std::shared_ptr<CRoom>& room);

} // namespace Tarvex::mesh
