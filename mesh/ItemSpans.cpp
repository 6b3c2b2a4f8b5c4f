/*
 * Carries a room's items over a mesh edit in two stages that share lists of ItemSpan. Before the
 * edit, items are collected per face, their span lines are adjusted by comparing the face with its
 * edited copy, and a span is marked settled once a step has decided it, so that later steps pass
 * it by. After the edit, the apply functions use the span lines to look up edges of the changed
 * mesh and give the items their wall, room and place. Spans hold items weakly, so an item deleted
 * in between is skipped.
 */
#include "mesh/ItemSpans.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Angles.h"
#include "core/RealGeometry.h"
#include "mesh/EdgeMatching.h"
#include "mesh/MeshDirection.h"
#include "mesh/WallMatching.h"
#include "model/CExtraWall.h"
#include "model/CNormalWall.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/items/CRoomItem.h"
#include "model/items/ItemTypes.h"

namespace Tarvex::mesh {

namespace {

// A free item whose width does not fit 32 bits counts as this wide.
constexpr int64_t kOverflowWidth = 100000;
// How far from an edge's offset line the middle of an item on it may lie.
constexpr double kItemOnEdgeDistance = 5.0;
// How far from an edge the middle of a span may lie for the edge to take it.
constexpr double kSpanNearEdge = 99.0;
constexpr double kSpanNearEdgeMargin = 0.5;

CRealPoint PlanPointToReal(const CMPoint& point) { return CRealPoint(point.m_x, point.m_y); }

// The direction is the whole edge vector and not a unit vector, so its length is the edge's
// length. The trimming and placing code below relies on that.
CRealLine EdgeLine(const MeshEdge& edge) { return CRealLine(edge.m_GetStartPoint(), edge.m_GetVector()); }

CRealPoint SpanEnd(const ItemSpan& span) { return span.m_line.m_origin + span.m_line.m_direction; }

CRealPoint SpanMiddle(const ItemSpan& span) { return span.m_line.m_origin + span.m_line.m_direction * 0.5; }

// Compares headings only; the lengths of the two vectors play no part.
bool AgreesWith(const CRealPoint& a, const CRealPoint& b)
{
    return DirectionsAgree(VectorDirection(a), VectorDirection(b), kOneDegree);
}

// The span moved onto the line between the distances a and b along it.
void PlaceSpanOn(ItemSpan& span, const CRealLine& line, double a, double b)
{
    // Both ends are measured from the line's own origin, so the span loses any sideways offset it
    // had and keeps only its place along the line.
    const CRealPoint start = line.m_origin + ScaledRealVector(line.m_direction, a);
    const CRealPoint end = line.m_origin + ScaledRealVector(line.m_direction, b);
    span.m_line = CRealLine(start, end - start);
}

std::vector<ItemSpan> Appended(std::vector<ItemSpan> list, const std::vector<ItemSpan>& more)
{
    list.insert(list.end(), more.begin(), more.end());
    return list;
}

// The last changed edges before and after the edit: the floor edge ending
// where g starts and the copy edge ending where o starts.
std::pair<std::shared_ptr<MeshEdge>, std::shared_ptr<MeshEdge>> EdgesBefore(const MeshFace& floorFace,
                                                                           const MeshFace& copyFace,
                                                                           const EdgePair& anchor)
{
    // Either edge can be null when the face has no such edge, so callers test both before use.
    return {floorFace.m_FindEdgeEndingAtVertex(anchor.first->m_start),
            copyFace.m_FindEdgeEndingAtVertex(anchor.second->m_start)};
}

// Rounds a coordinate to what a float can hold. Whole numbers are exact up to 16777216; 16777217,
// for example, comes back as 16777216.
float SinglePrecision(double value) { return static_cast<float>(value); }

} // namespace

bool CanTrimToWall(const CRoomItem& item)
{
    switch (static_cast<ItemKind>(item.m_GetItemType())) {
    case ItemKind::WindowNormal:
    case ItemKind::WindowAngledBay:
    case ItemKind::WindowBow:
    case ItemKind::WindowSquareBay:
    case ItemKind::DoorOpening:
    case ItemKind::DoorFolding:
    case ItemKind::DoorPatio:
    case ItemKind::DoorSliding:
        return true;
    // Items of the remaining kinds are still settled by the fitting functions, but their span
    // keeps its full width.
    default:
        return false;
    }
}

// Drops both ends of the item's wall span at right angles onto the edge's line. The result is not
// clamped to the edge, so it may begin before the edge's start or run past its end.
CRealLine GetItemSpanOnEdge(RoomUpdateHost& host, const CRoomItem& item, const MeshEdge& edge)
{
    const auto wall = item.m_wall.lock();
    const auto [s, e] = host.m_GetWallSpan(item);
    // With an expired wall both ends become the same default point, which gives a span of no
    // length instead of a failure.
    const CRealPoint a = wall ? PlanPointToReal(wall->m_GetPointAt(s)) : CRealPoint();
    const CRealPoint b = wall ? PlanPointToReal(wall->m_GetPointAt(e)) : CRealPoint();
    const CRealLine line = EdgeLine(edge);
    const CRealPoint start = line.m_origin + ScaledRealVector(line.m_direction, line.m_DistanceAlong(a));
    const CRealPoint end = line.m_origin + ScaledRealVector(line.m_direction, line.m_DistanceAlong(b));
    return CRealLine(start, end - start);
}

std::vector<ItemSpan> CollectWallItemsOfFace(RoomUpdateHost& host, const MeshFace& face)
{
    std::vector<ItemSpan> spans;
    const auto room = face.m_room.lock();
    if (!room)
        return spans;
    const auto edges = face.m_GetEdges();
    for (const auto& item : room->m_items) {
        if (!item || !item->m_IsWallItem())
            continue;
        // An item without a live wall, or on a wall that no edge of this face carries, gets no
        // span, and ApplyWallItemSpans will then leave it alone.
        const auto wall = item->m_wall.lock();
        if (!wall)
            continue;
        // Several edges may carry one wall. The first in ring order is taken, and the item may
        // really stand beside a later one; the span then simply lies beyond the first edge's end
        // on the same line.
        const auto carrier = std::find_if(edges.begin(), edges.end(),
                                          [&](const auto& edge) { return edge->m_wall.lock() == wall; });
        if (carrier != edges.end())
            spans.push_back({item, GetItemSpanOnEdge(host, *item, **carrier), false});
    }
    return spans;
}

std::vector<ItemSpan> CollectFreeItemsOfFace(const MeshFace& face)
{
    std::vector<ItemSpan> spans;
    const auto room = face.m_room.lock();
    if (!room)
        return spans;
    for (const auto& item : room->m_items) {
        if (!item || item->m_IsWallItem())
            continue;
        const CMRect& r = item->m_bounds;
        // The subtraction is done in 64 bits because the rectangle's sides can be further apart
        // than 32 bits hold: from -2000000000 to 2000000000 is 4000000000, which is then replaced
        // by kOverflowWidth.
        int64_t w = static_cast<int64_t>(r.m_right) - r.m_left;
        if (w > std::numeric_limits<int32_t>::max() || w < std::numeric_limits<int32_t>::min())
            w = kOverflowWidth;
        // The sum is also 64-bit, and the halving drops the fraction towards zero: sides at 100
        // and 301 give 200.
        const int64_t cx = (static_cast<int64_t>(r.m_left) + r.m_right) / 2;
        const int64_t cy = (static_cast<int64_t>(r.m_top) + r.m_bottom) / 2;
        const CRealPoint start(SinglePrecision(static_cast<double>(cx)), SinglePrecision(static_cast<double>(cy)));
        // The span begins at the centre and runs along the x axis for the item's width.
        // ApplyFreeItemSpans later looks for an edge with this heading.
        const CRealPoint direction(SinglePrecision(static_cast<double>((cx + w) - cx)), 0.0);
        spans.push_back({item, CRealLine(start, direction), false});
    }
    return spans;
}

// Judges by where the item stands on its wall now, not by any span line, so trimming a span does
// not change the answer.
bool IsItemOnEdge(RoomUpdateHost& host, const MeshEdge& edge, const CRoomItem& item, StandardThicknesses thicknesses)
{
    const auto wall = item.m_wall.lock();
    if (!wall)
        return false;
    const CRealLine offsetLine = edge.m_GetOffsetLine(thicknesses);
    const auto [s, e] = host.m_GetWallSpan(item);
    // The sum is formed in double so that it cannot overflow an integer, and the cast drops the
    // half: a span from 101 to 204 has its middle at 152.
    const CRealPoint middle = PlanPointToReal(wall->m_GetPointAt(static_cast<int32_t>((static_cast<double>(s) + e) * 0.5)));
    return offsetLine.m_IsNearSegment(middle, kItemOnEdgeDistance, 0.0);
}

// Returns indexes into the list so that callers can change the spans in place. Settled spans and
// those whose item is gone are left out, which lets callers run edge after edge without deciding a
// span twice.
std::vector<std::size_t> FindSpansOnEdge(RoomUpdateHost& host, const MeshEdge& edge,
                                         const std::vector<ItemSpan>& spans, StandardThicknesses thicknesses)
{
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (spans[i].m_settled)
            continue;
        if (auto item = spans[i].m_item.lock(); item && IsItemOnEdge(host, edge, *item, thicknesses))
            found.push_back(i);
    }
    return found;
}

// Marks the spans on unchanged edges as decided without touching their lines, so they keep the
// place recorded at collection.
void SettleSpansOnEdges(RoomUpdateHost& host, std::vector<ItemSpan>& spans,
                        const std::vector<std::shared_ptr<MeshEdge>>& edges, StandardThicknesses thicknesses)
{
    for (const auto& edge : edges)
        if (edge)
            for (std::size_t i : FindSpansOnEdge(host, *edge, spans, thicknesses))
                spans[i].m_settled = true;
}

// Measures how far the new corner reaches into the span and cuts off that much. With a span from
// 100 to 180 on a line that now starts at 110 and a thickness of 10, the corner is at 120, e is 20
// and a width of 60 remains, provided the item's minimum is no more than 60. On a false result the
// span is unchanged.
bool TrimSpanStart(RoomUpdateHost& host, ItemSpan& span, const CRealLine& line, double thickness)
{
    const CRealPoint corner = line.m_origin + ScaledRealVector(line.m_direction, thickness);
    const double e = span.m_line.m_DistanceAlong(corner);
    const double length = span.m_line.m_direction.m_Length();
    // The corner lies at or before the span's start, so nothing needs cutting.
    if (e <= 0.0)
        return true;
    // The corner lies past the span's far end, so no part of the span would be left.
    if (e > length)
        return false;
    auto item = span.m_item.lock();
    const double minimum = item ? host.m_GetMinWidth(*item) : 0.0;
    if (length - e < minimum)
        return false;
    // The new origin is the corner itself, so the span also moves sideways onto the given line
    // while keeping its own heading.
    span.m_line = CRealLine(corner, ScaledRealVector(span.m_line.m_direction, length - e));
    return true;
}

// Mirror of TrimSpanStart, where e is the width that would remain and not the width cut off. With
// a span from 100 to 180 and the corner at 150, e is 50 and the span becomes 100 to 150. The
// meaning of the two range tests is swapped accordingly.
bool TrimSpanEnd(RoomUpdateHost& host, ItemSpan& span, const CRealLine& line, double thickness)
{
    const CRealPoint corner
        = line.m_origin + ScaledRealVector(line.m_direction, line.m_direction.m_Length() - thickness);
    const double e = span.m_line.m_DistanceAlong(corner);
    const double length = span.m_line.m_direction.m_Length();
    if (e <= 0.0)
        return false;
    if (e > length)
        return true;
    auto item = span.m_item.lock();
    const double minimum = item ? host.m_GetMinWidth(*item) : 0.0;
    if (e < minimum)
        return false;
    span.m_line = CRealLine(span.m_line.m_origin, ScaledRealVector(span.m_line.m_direction, e));
    return true;
}

// Finds the items by the floor edge, where they still stand, but trims them against the copy edge,
// which has the new corner.
void FitSpansToEdgeWithMovedStart(RoomUpdateHost& host, std::vector<ItemSpan>& spans, const MeshEdge& floorEdge,
                                  const MeshEdge& copyEdge, StandardThicknesses thicknesses)
{
    for (std::size_t i : FindSpansOnEdge(host, floorEdge, spans, thicknesses)) {
        if (auto item = spans[i].m_item.lock(); item && CanTrimToWall(*item))
            TrimSpanStart(host, spans[i], EdgeLine(copyEdge), floorEdge.m_GetWallThickness(thicknesses));
        // Settled whether or not the trim succeeded or applied, so the item keeps its span here
        // and no later step moves it to another edge.
        spans[i].m_settled = true;
    }
}

void FitSpansToEdgeWithMovedEnd(RoomUpdateHost& host, std::vector<ItemSpan>& spans, const MeshEdge& floorEdge,
                                const MeshEdge& copyEdge, StandardThicknesses thicknesses)
{
    // The wall that turns off at this edge's end belongs to the next edge, so its thickness is the
    // one to stay clear of. Without a next edge the span is trimmed to the bare end of the line.
    const auto following = floorEdge.m_GetNext();
    const double thickness = following ? following->m_GetWallThickness(thicknesses) : 0.0;
    for (std::size_t i : FindSpansOnEdge(host, floorEdge, spans, thicknesses)) {
        if (auto item = spans[i].m_item.lock(); item && CanTrimToWall(*item))
            TrimSpanEnd(host, spans[i], EdgeLine(copyEdge), thickness);
        spans[i].m_settled = true;
    }
}

// Works round the ring from the first edge pair that is unchanged after the edit. It fits the edge
// before that pair, settles the unchanged run, fits the edge after the run, and then moves the
// spans still open onto the copy's changed edges. The order matters, since each step sees only
// spans that the earlier ones left unsettled.
std::vector<ItemSpan> CalculateWallItemsForOneFaceWithDraggedEdge(RoomUpdateHost& host, const MeshFace& floorFace,
                                                                  const MeshFace& copyFace, const MeshEdge& dragged,
                                                                  StandardThicknesses thicknesses)
{
    std::vector<ItemSpan> spans = CollectWallItemsOfFace(host, floorFace);
    const EdgePair anchor = FindFirstUnchangedEdgeAfterChange(floorFace, copyFace);
    // Without a matching pair there is nothing to measure the change against, so the spans go back
    // as collected.
    if (!anchor.first || !anchor.second)
        return spans;
    const auto [v, vCopy] = EdgesBefore(floorFace, copyFace, anchor);
    // The edge before the anchor counts as merely shortened or lengthened only if it kept its
    // heading; otherwise its spans stay open for the steps below.
    if (v && vCopy && AgreesWith(v->m_GetVector(), vCopy->m_GetVector()))
        FitSpansToEdgeWithMovedStart(host, spans, *v, *vCopy, thicknesses);
    const IdenticalEdgeRun run = CollectIdenticalEdgeRun(anchor.first, anchor.second);
    SettleSpansOnEdges(host, spans, run.m_floorEdges, thicknesses);
    // Taking back() needs a run of at least one pair, which the anchor pair is there to supply.
    auto b = run.m_floorEdges.back()->m_GetNext();
    auto c = run.m_copyEdges.back()->m_GetNext();
    // An edge after the run that does not head the dragged edge's way has only had its end moved,
    // so its spans are trimmed here and the walk starts one edge later. The dragged edge itself is
    // not trimmed, as its items are to be moved by the loop below.
    if (b && c && !AreVectorsSameDirection(c->m_GetVector(), dragged.m_GetVector())) {
        if (b.get() != &dragged)
            FitSpansToEdgeWithMovedEnd(host, spans, *b, *c, thicknesses);
        c = c->m_GetNext();
    }
    // The walk is bounded by the copy edge before the anchor, or by the anchor itself when that
    // edge heads the dragged edge's way.
    const auto target = vCopy && AreVectorsSameDirection(vCopy->m_GetVector(), dragged.m_GetVector())
        ? anchor.second
        : vCopy;
    if (c)
        for (const ChangedEdge& w : CollectChangedEdges(c, target, dragged.m_GetVector())) {
            if (w.m_otherWay)
                continue;
            const CRealLine line = EdgeLine(*w.m_edge);
            const double length = line.m_direction.m_Length();
            for (ItemSpan& span : spans) {
                if (span.m_settled)
                    continue;
                const double a = line.m_DistanceAlong(span.m_line.m_origin);
                const double bAlong = line.m_DistanceAlong(SpanEnd(span));
                // Only a piece that holds the whole span takes it. On a piece 200 long, a span
                // from 20 to 90 is placed, while one from 150 to 230 stays open for the next
                // piece.
                if (a < 0.0 || bAlong > length)
                    continue;
                PlaceSpanOn(span, line, a, bAlong);
                span.m_settled = true;
            }
        }
    // Spans that no piece could hold keep their line and are closed as well.
    for (ItemSpan& span : spans)
        span.m_settled = true;
    return spans;
}

// The variant for a face without a dragged edge: only the edges on either side of the unchanged
// run are fitted, and spans elsewhere keep the line they were collected with.
std::vector<ItemSpan> CalculateWallItemsForOneFace(RoomUpdateHost& host, const MeshFace& floorFace,
                                                   const MeshFace& copyFace, StandardThicknesses thicknesses)
{
    std::vector<ItemSpan> spans = CollectWallItemsOfFace(host, floorFace);
    const EdgePair anchor = FindFirstUnchangedEdgeAfterChange(floorFace, copyFace);
    if (!anchor.first || !anchor.second)
        return spans;
    const auto [v, vCopy] = EdgesBefore(floorFace, copyFace, anchor);
    if (v && vCopy)
        FitSpansToEdgeWithMovedStart(host, spans, *v, *vCopy, thicknesses);
    const IdenticalEdgeRun run = CollectIdenticalEdgeRun(anchor.first, anchor.second);
    SettleSpansOnEdges(host, spans, run.m_floorEdges, thicknesses);
    auto b = run.m_floorEdges.back()->m_GetNext();
    auto c = run.m_copyEdges.back()->m_GetNext();
    if (b && c)
        FitSpansToEdgeWithMovedEnd(host, spans, *b, *c, thicknesses);
    for (ItemSpan& span : spans)
        span.m_settled = true;
    return spans;
}

ItemSpans CalculateItemsForDraggedEdges(RoomUpdateHost& host, const Mesh& floor, const Mesh& copy,
                                        const std::shared_ptr<MeshEdge>& dragged,
                                        const std::shared_ptr<MeshEdge>& second, StandardThicknesses thicknesses)
{
    ItemSpans result;
    auto face = dragged ? dragged->m_GetFace() : nullptr;
    auto copyFace = face ? FindCopyFace(floor, copy, *face) : nullptr;
    // Also returns empty when only the second edge has a copied face, because the dragged edge's
    // face leads.
    if (!copyFace)
        return result;
    result.m_freeItems = CollectFreeItemsOfFace(*face);
    result.m_wallItems = CalculateWallItemsForOneFaceWithDraggedEdge(host, *face, *copyFace, *dragged, thicknesses);
    auto secondFace = second ? second->m_GetFace() : nullptr;
    auto secondCopy = secondFace ? FindCopyFace(floor, copy, *secondFace) : nullptr;
    // If both edges bound the same face, its items are listed twice. For wall items
    // ApplyWallItemSpans then uses the first entry, the one worked out for the dragged edge.
    if (secondCopy) {
        result.m_freeItems = Appended(result.m_freeItems, CollectFreeItemsOfFace(*secondFace));
        result.m_wallItems = Appended(
            result.m_wallItems,
            CalculateWallItemsForOneFaceWithDraggedEdge(host, *secondFace, *secondCopy, *second, thicknesses));
    }
    return result;
}

void ApplyWallItemSpans(RoomUpdateHost& host, const Mesh& mesh, const std::vector<ItemSpan>& spans)
{
    // One span per item, its first, in list order.
    std::vector<const CRoomItem*> seen;
    for (const ItemSpan& span : spans) {
        const auto item = span.m_item.lock();
        if (!item || std::find(seen.begin(), seen.end(), item.get()) != seen.end())
            continue;
        seen.push_back(item.get());
        const CRealPoint middle = SpanMiddle(span);
        const auto near = mesh.m_FindEdgesNearPoint(middle, kSpanNearEdge, kSpanNearEdgeMargin);
        bool placed = false;
        for (const auto& edge : near) {
            // Being near is not enough: the edge must also head the span's way, and the host must
            // accept the item on its line. This keeps an item near a corner off the crossing wall.
            if (!AgreesWith(edge->m_GetVector(), span.m_line.m_direction)
                || !host.m_IsOnWallLine(*item, EdgeLine(*edge), span.m_line))
                continue;
            const auto section = edge->m_wallSection.lock();
            // The wall of the edge's section takes precedence; the edge's own wall is used only
            // when there is no live section.
            const auto wall = section ? section->m_wall.lock() : edge->m_wall.lock();
            if (wall) {
                if (auto room = wall->m_GetRoom(); room && room != item->m_GetRoom())
                    host.m_MoveItemToRoom(item, room);
                // The wall is set before the host is called, since the host receives only the item
                // and the span line and must find the new wall through the item.
                item->m_wall = wall;
                host.m_GetDistanceOnWall(*item, span.m_line);
                placed = true;
            }
            // The first edge that matches ends the search even if it has no live wall; the item
            // then goes on to the fitting step below.
            break;
        }
        // With no edge nearby the item keeps its wall, but still has to follow it if that wall now
        // belongs to another room.
        if (near.empty())
            if (auto wall = item->m_wall.lock())
                if (auto room = wall->m_GetRoom(); room && room != item->m_GetRoom())
                    host.m_MoveItemToRoom(item, room);
        if (placed)
            continue;
        // Wall and room are read afresh because the steps above may have changed them. The fit is
        // made only if the item's room really contains the wall.
        const auto wall = item->m_wall.lock();
        const auto room = item->m_GetRoom();
        if (wall && room && room->m_FindWall(wall.get()))
            host.m_FitItemToWall(*item);
    }
}

void ApplyFreeItemSpans(RoomUpdateHost& host, const Mesh& mesh, const std::vector<ItemSpan>& spans)
{
    for (const ItemSpan& span : spans) {
        const auto item = span.m_item.lock();
        if (!item || mesh.m_faces.empty())
            continue;
        const CRealPoint middle = SpanMiddle(span);
        // The first face serves as the fallback when the middle lies in none of the polygons.
        MeshFace* face = mesh.m_faces.front().get();
        for (const auto& candidate : mesh.m_faces)
            if (IsPointInRealPolygon(candidate->m_GetVertexPoints(), middle)) {
                face = candidate.get();
                break;
            }
        std::shared_ptr<MeshEdge> edge;
        for (const auto& e : face->m_GetEdges())
            if (AgreesWith(e->m_GetVector(), span.m_line.m_direction)) {
                edge = e;
                break;
            }
        // An item of a face without an edge its way stays where it is.
        if (!edge)
            continue;
        // An edge without a live wall leaves the item's wall and room as they are, but the
        // distances below are still taken from that edge.
        if (auto wall = edge->m_wall.lock()) {
            if (item->m_wall.lock() != wall)
                item->m_wall = wall;
            if (auto room = wall->m_GetRoom(); room && room != item->m_GetRoom())
                host.m_MoveItemToRoom(item, room);
        }
        const CRealLine line = EdgeLine(*edge);
        // Splits the middle's position into a part across the line and a part along it. For a line
        // from (0, 0) heading along x and a middle at (-30, 40), the offset is (0, 40) and the
        // foot (-30, 0), so m_onSide becomes -30 and m_fromWall 40.
        const CRealPoint offset = line.m_OffsetFromLine(middle);
        const CRealPoint foot = middle - offset;
        const CRealPoint along = foot - line.m_origin;
        double distance = along.m_Length();
        // A length has no sign, so a foot lying behind the line's start is recognised by its
        // opposite heading. Below kMeshEpsilon the vector is too short for its heading to mean
        // anything.
        if (distance >= kMeshEpsilon
            && std::fabs(NormaliseAngle(VectorDirection(along) - VectorDirection(line.m_direction))) >= kPi / 2.0)
            distance = -distance;
        item->m_onSide = static_cast<int32_t>(std::lround(distance));
        item->m_fromWall = static_cast<int32_t>(offset.m_Length());
    }
}

void MoveItemToRoom(const std::shared_ptr<CRoomItem>& item, const std::shared_ptr<CRoom>& room)
{
    if (!item || !room)
        return;
    // The caller's reference may be an element of the old room's item list, which the erase below
    // changes, so a copy of the pointer keeps the item alive and the reference stable.
    const std::shared_ptr<CRoomItem> held = item;
    const auto from = held->m_GetRoom();
    if (from == room)
        return;
    // The item's extra walls and the items standing on them, before anything
    // moves.
    std::vector<std::pair<std::shared_ptr<CExtraWall>, std::vector<std::shared_ptr<CRoomItem>>>> attached;
    // Looked up while the item and its walls still belong to the old room, because both queries
    // are put to that room.
    if (from)
        for (const auto& wall : from->m_GetExtraWallsAttachedTo(held.get()))
            attached.push_back({wall, from->m_GetItemsOnWall(wall.get())});
    auto transfer = [&](const std::shared_ptr<CRoomItem>& moved) {
        if (from)
            std::erase(from->m_items, moved);
        moved->m_room = room;
        room->m_items.push_back(moved);
    };
    transfer(held);
    for (const auto& [wall, items] : attached) {
        if (from) {
            const auto place = std::find(from->m_extraWalls.begin(), from->m_extraWalls.end(), wall);
            if (place != from->m_extraWalls.end())
                from->m_extraWalls.erase(place);
        }
        wall->m_room = room;
        room->m_extraWalls.push_back(wall);
        // The moved item is already in the new room; transferring it again would list it there
        // twice.
        for (const auto& standing : items)
            if (standing != held)
                transfer(standing);
    }
}

} // namespace Tarvex::mesh
