/*
 * Writes the ROOMEPC element of one room: its areas, ceiling height and lights, its walls with
 * their heat-loss pieces, the rooms it covers on the floor below and its radiators. WriteRoomEpc
 * drives the order and passes the room's face in the heat-loss mesh on to WriteFaceWalls and
 * WriteRoomBelow; a room without a face gets placeholder walls and neither covered rooms nor
 * radiators. The version in the context decides which elements and attributes appear. Tags nest in
 * the shared buffer, so a path that leaves early must first close what it opened.
 */
#include "persistence/DescriptionXml.h"

#include "core/ClipperBridge.h"
#include "core/CoreLog.h"
#include "core/NumberFormat.h"
#include "core/RealGeometry.h"
#include "core/Text.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/ExtensionInfo.h"
#include "model/items/CRoomItem.h"
#include "model/items/RadiatorTypes.h"
#include "persistence/CTagBuffer.h"
#include "persistence/HeatLossKeys.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Placeholder walls of rooms without a face take ids from here for the whole
// run of the program, so two descriptions written one after the other never
// share one.
std::int32_t s_nextPlaceholderWallId = 10000;

// Rounds halves away from zero before the value is formatted: 2.25 to one decimal goes through
// 22.5 and 23 to 2.3.
double RoundToDecimals(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// Clipper cleaning distance: about 1.4 plan units.
constexpr double kCleanDistance = 1415.0;

// Writes one WALL for each edge that has a wall, run by run. The length of the run's wall is
// shared out in proportion to the edges: a wall of 4000 over edges of 3000 and 1200 gives 4000 *
// 3000 / 4200 = 2857 and 4000 * 1200 / 4200 = 1143. The shares are rounded one by one, so their
// sum can differ slightly from the wall's length.
void WriteFaceWalls(CTagBuffer& buffer, const DescriptionContext& context, const Tarvex::mesh::MeshFace& face,
                    const Tarvex::EdgeHeatLossPieces& pieces)
{
    const auto edges = face.m_GetEdges();
    for (const auto& run : face.m_GetEdgeRuns()) {
        if (run.empty())
            continue;
        // The wall of the first edge stands for the whole run. If that edge is gone or has no
        // wall, the run is skipped, whatever its later edges hold.
        auto first = run.front().lock();
        std::shared_ptr<CWall> runWall = first ? first->m_wall.lock() : nullptr;
        if (!runWall)
            continue;
        const double wallLength = runWall->m_GetLength();
        double runLength = 0.0;
        // Edges without a wall count towards the run's length too, although their share is not
        // written below.
        for (const auto& weak : run) {
            if (auto edge = weak.lock())
                runLength += edge->m_GetLength();
        }
        for (const auto& weak : run) {
            auto edge = weak.lock();
            std::shared_ptr<CWall> wall = edge ? edge->m_wall.lock() : nullptr;
            if (!wall)
                continue;
            // The test keeps a run of zero length from dividing by zero.
            double share = runLength > 0.0 ? std::round(wallLength * std::round(edge->m_GetLength()) / runLength) : 0.0;
            // Casting a double outside the 32-bit range is undefined, so such a share becomes 0. A
            // share that is not a number fails both comparisons and becomes 0 as well.
            std::int32_t mm = share > INT32_MIN && share < INT32_MAX ? static_cast<std::int32_t>(share) : 0;
            // The index is the edge's place in the face's edge list, not in its run; an edge that
            // is not listed gets 0.
            auto found = std::find(edges.begin(), edges.end(), edge);
            std::int64_t index = found == edges.end() ? 0 : found - edges.begin();
            std::string opening = "WALL id=\"" + FormatInt("%d", wall->m_GetId()) + "\" index=\"" +
                                  FormatInt("%d", static_cast<std::int32_t>(index)) + "\" mm=\"" +
                                  FormatInt("%d", mm) + "\"";
            // The attribute needs an edge on the other side, with a face whose room is still
            // alive. Otherwise it is left out rather than written empty.
            if (auto opposite = edge->m_GetOpposite()) {
                if (auto oppositeFace = opposite->m_GetFace()) {
                    if (auto oppositeRoom = oppositeFace->m_room.lock())
                        opening += " oppositeRoom=\"" + FormatInt("%d", oppositeRoom->m_id) + "\"";
                }
            }
            buffer.m_OpenTag(opening);
            // A section on the edge itself or on its wall is enough. With neither, the WALL
            // element stays without HEATLOSS lines even if pieces exist for the edge.
            bool hasSection = edge->m_wallSection.lock() || !wall->m_sections.empty();
            // Pieces are looked up by the edge's address, so they match only if they were built
            // from the same mesh as this face.
            auto edgePieces = pieces.find(edge.get());
            if (hasSection && edgePieces != pieces.end()) {
                for (const Tarvex::EdgeHeatLossPiece& piece : edgePieces->second) {
                    std::string name = "HEATLOSS type=\"" + Tarvex::HeatLossTypeToKey(piece.heatLossType)
                                       + "\" length=\"" +
                                       FormatInt("%d", piece.length) + "\"";
                    if (context.version > 2025031999)
                        name += " heatLossId=\"" + FormatInt("%d", piece.heatLossId) + "\"";
                    buffer.m_AddTag(name, "");
                }
            }
            buffer.m_CloseTag("WALL");
        }
    }
}

// One self-closing RADIATOR line: the column count for column radiators, the
// finish for towel rails, the convector count for the rest. The counts and
// finish are read from the radiator's EPC record.
void WriteRadiator(CTagBuffer& buffer, const CRoomItem& radiator)
{
    std::int64_t columns = 0;
    std::int64_t convectors = 0;
    std::string finish;
    // Kept as a local copy because the lambda and the iterators below refer into it.
    const nlohmann::json record = radiator.m_GetEpcJson().second;
    if (record.is_object()) {
        // A missing key and a value of another kind both count as 0, so "4" as text or 4.0 is not
        // taken as a count.
        auto number = [&record](const char* key) -> std::int64_t {
            auto found = record.find(key);
            return found != record.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
        };
        columns = number("columnCount");
        convectors = number("convectorCount");
        auto found = record.find("finishType");
        if (found != record.end() && found->is_string())
            finish = found->get<std::string>();
    }
    const std::int32_t type = radiator.m_GetSubType();
    std::string opening = "RADIATOR id=\"" + FormatInt("%d", radiator.m_id) + "\" rad_type=\"" +
                          Text::m_EscapeXmlTagText(GetRadiatorTypeExportKey(type), true) + "\"";
    // Negative counts are raised to 0 before the cast; -1 would otherwise be written as
    // 18446744073709551615.
    if (type == 8)
        opening += " columns=\"" + UInt64ToString(static_cast<std::uint64_t>(std::max<std::int64_t>(columns, 0))) + "\"";
    else if (type == 4)
        opening += std::string(" finish=\"") + (finish == "White" ? "White" : "Other") + "\"";
    else
        opening += " convectors=\"" + UInt64ToString(static_cast<std::uint64_t>(std::max<std::int64_t>(convectors, 0))) + "\"";
    buffer.m_OpenTag(opening);
    buffer.m_CloseTag("RADIATOR");
}

} // namespace

// Shows the id the next placeholder wall will get without using it up. The counter moves on when
// WriteRoomEpc writes walls for a room without a face.
std::int32_t PeekPlaceholderWallId()
{
    return s_nextPlaceholderWallId;
}

// The mesh and the pieces must belong together, since WriteFaceWalls finds pieces by edge address.
// Figures that are missing or zero either drop their element, as with the ceiling height, or are
// written as 0.0, as with the internal walls.
void WriteRoomEpc(CTagBuffer& buffer, const DescriptionContext& context, const CRoom& room,
                  const Tarvex::mesh::Mesh& heatLossMesh, const Tarvex::EdgeHeatLossPieces& pieces)
{
    const CQVRData* plan = &context.plan;
    const CNamedArea* area = room.m_GetMainArea();
    buffer.m_OpenTag("ROOMEPC");
    // Either reason is enough: a main area of room type 0, or extension 4. A room without a main
    // area is judged by its extension alone.
    const bool excluded = (area && area->m_roomType == 0) || room.m_extension == 4;
    buffer.m_AddTag("EXTENSION", excluded ? std::string("Excl") : ExtensionCode(room.m_extension));

    // Areas come in square plan units and are divided by a million: 12340000 for the outline and
    // 560000 for the items give 12.9. The item part is included here and given again below on its
    // own.
    const double outline = static_cast<double>(room.m_CalcArea(CRoom::s_areaOutline, plan));
    const double items = static_cast<double>(room.m_CalcArea(CRoom::s_areaItems, plan));
    buffer.m_AddTag("INTERNALAREA", FormatDouble("%2.1f", (outline + items) / 1000000.0));
    // The test looks at the unrounded area, so 30000 still gets its element, with the text 0.0.
    if (items > 0)
        buffer.m_AddTag("INCLUDESWINDOWAREA", FormatDouble("%2.1f", RoundToDecimals(items / 1000000.0, 1)));
    // Stays 0 for rooms that fail the test, and the element is written all the same.
    double internalWalls = 0.0;
    if (room.m_extension != 4 && room.m_outside == 0 && room.m_isExternal == 0 && !room.m_IsSide())
        internalWalls = static_cast<double>(room.m_CalcArea(CRoom::s_areaSections, plan)) / 1000000.0;
    buffer.m_AddTag("INTWALLAREA", FormatDouble("%2.1f", RoundToDecimals(internalWalls, 1)));
    const std::int32_t height = room.m_GetCeilingHeight();
    if (height > 0)
        buffer.m_AddTag("CEILINGHEIGHT", FormatDouble("%4.2f", RoundToDecimals(height / 1000.0, 2)));
    if (room.m_IsHabitable())
        buffer.m_AddTag("HABITABLE", room.m_IsHeated() ? "heated" : "unheated");

    // Added in 64 bits so that the sum of large counts does not overflow.
    const std::int64_t lights =
        std::int64_t(room.m_lightsStandard) + room.m_lightsLowEnergy + room.m_lightsCFL;
    if (lights >= 1) {
        // Older versions merge low-energy and CFL lights and leave out zero counts: 2, 3 and 1
        // become STD 2 and LOW 4. Newer ones write the three counts separately, zeros included.
        if (context.version < 2025052600) {
            buffer.m_OpenTag("LIGHTING");
            if (room.m_lightsStandard > 0)
                buffer.m_AddTag("STD", room.m_lightsStandard);
            const std::int64_t low = std::int64_t(room.m_lightsLowEnergy) + room.m_lightsCFL;
            if (low > 0)
                buffer.m_AddTag("LOW", static_cast<std::int32_t>(std::min<std::int64_t>(low, INT32_MAX)));
            buffer.m_CloseTag("LIGHTING");
        } else {
            buffer.m_OpenTag("BULBS");
            buffer.m_AddTag("INCANDESCENT", room.m_lightsStandard);
            buffer.m_AddTag("LED", room.m_lightsLowEnergy);
            buffer.m_AddTag("CFL", room.m_lightsCFL);
            buffer.m_CloseTag("BULBS");
        }
    }
    buffer.m_AddTag("WALLSIZES", room.m_GetWallsText());

    const std::shared_ptr<Tarvex::mesh::MeshFace> face = heatLossMesh.m_FindFaceForRoom(&room);
    if (context.version >= 2024112600) {
        buffer.m_OpenTag("WALLS");
        if (face) {
            WriteFaceWalls(buffer, context, *face, pieces);
        } else {
            // Four walls of 1000 with indexes 0 to 3 stand in for the unknown shape. They use up
            // four ids, so writing the same room again gives other ids.
            for (int index = 0; index < 4; ++index) {
                buffer.m_OpenTag("WALL id=\"" + FormatInt("%d", s_nextPlaceholderWallId++) + "\" index=\"" +
                                 FormatInt("%d", index) + "\" mm=\"1000\"");
                buffer.m_CloseTag("WALL");
            }
        }
        buffer.m_CloseTag("WALLS");
        // Both blocks depend on the face, though the radiators themselves are collected from the
        // room.
        if (face) {
            WriteRoomBelow(buffer, context, room, *face);
            const RoomExportItems summary = room.m_CollectItemsForExport();
            if (!summary.radiators.empty()) {
                buffer.m_OpenTag("RADIATORS");
                for (const auto& weak : summary.radiators) {
                    if (auto radiator = weak.lock())
                        WriteRadiator(buffer, *radiator);
                }
                buffer.m_CloseTag("RADIATORS");
            }
        }
    }
    buffer.m_CloseTag("ROOMEPC");
}

// Compares the room's face with the rooms of the next floor down and reports what is left over as
// overhang. A face of 20 square metres over rooms that cover 12 and 5 gets two ROOMBELOW lines and
// an OVERHANG of 3.00, because 19.8 is more than 17.
void WriteRoomBelow(CTagBuffer& buffer, const DescriptionContext& context, const CRoom& room,
                    const Tarvex::mesh::MeshFace& face)
{
    const CFloor* floor = room.m_GetFloor();
    const int index = floor ? context.plan.m_IndexOfFloor(floor) : -1;
    // Covers both the floor at index 0, which has nothing below it, and a room whose floor is not
    // found. Neither gets even an empty COVERSROOMS element.
    if (index < 1)
        return;
    const auto& below = context.plan.m_floors[static_cast<std::size_t>(index - 1)];
    buffer.m_OpenTag("COVERSROOMS");
    if (face.m_polygon.empty() || !below) {
        buffer.m_CloseTag("COVERSROOMS");
        return;
    }
    // Both polygons relative to a point of this face: Clipper's range is a
    // few kilometres, a plan's much wider.
    const CRealPoint origin = face.m_polygon.front();
    // The sign of the area depends on which way the polygon runs, so it is dropped.
    const double area = std::abs(GetRealPolygonSignedArea(face.m_polygon));
    double covered = 0.0;
    bool outOfRange = false;
    // If the floor below has no mesh, nothing counts as covered and the whole room is written as
    // overhang.
    if (below->m_mesh) {
        for (const auto& lower : below->m_mesh->m_faces) {
            if (!lower || lower->m_polygon.empty())
                continue;
            std::shared_ptr<CRoom> lowerRoom = lower->m_room.lock();
            if (!lowerRoom)
                continue;
            double overlap = 0.0;
            try {
                // The pieces are added with their signs so that one wound the other way, such as a
                // hole, is subtracted. The sign of the total is dropped only afterwards.
                double signedSum = 0.0;
                for (const auto& piece :
                     IntersectAndCleanRealPolygons(face.m_polygon, lower->m_polygon, origin, kCleanDistance))
                    signedSum += GetRealPolygonSignedArea(piece);
                overlap = std::abs(signedSum);
            } catch (const std::out_of_range&) {
                // The remaining rooms are still compared and listed, but the covered sum is now
                // incomplete, and an overhang worked out from it would be too large.
                outOfRange = true;
                continue;
            }
            if (overlap > 0.0) {
                buffer.m_OpenTag("ROOMBELOW id=\"" + FormatInt("%d", lowerRoom->m_id) + "\" sqm=\"" +
                                 FormatTwoDecimals(overlap / 1000000.0) + "\"");
                buffer.m_CloseTag("ROOMBELOW");
                covered += overlap;
            }
        }
    }
    if (outOfRange) {
        Tarvex::CoreLog("Plan description: room " + FormatInt("%d", room.m_id) +
                        " lies too far from a room of the floor below to compare them; no overhang written");
    } else if (area * 0.99 > covered) {
        buffer.m_OpenTag("OVERHANG sqm=\"" + FormatTwoDecimals((area - covered) / 1000000.0) + "\"");
        buffer.m_CloseTag("OVERHANG");
    }
    buffer.m_CloseTag("COVERSROOMS");
}
