#pragma once

// Automatic rooms: closed areas of a floor that no room covers, offered as a
// target that creates a room of exactly that outline in one click, and the
// rectangle offered beside a wall with nothing on its other side.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CRealPoint.h"
#include "editor/AppState.h"
#include "editor/CAction.h"

class CWall;

namespace Tarvex::mesh {
class Mesh;
}

namespace Tarvex::editor {

// Creates the offered room on the current floor ("Create room"); a room that
// leaves the floor's mesh invalid is taken back at once.
class AutoRoom::OnClickAutoRoom : public CAction {
public:
    explicit OnClickAutoRoom(std::shared_ptr<AutoRoom> offer) : m_offer(std::move(offer)) { }
    bool RunAction(CurrentCycle& cycle) override;

    std::shared_ptr<AutoRoom> m_offer;
};

// Smallest area offered (square plan units), and the limits that apply with
// "fewerAutoRooms": at least that area and more than four corners.
inline constexpr double kAutoRoomMinimumArea = 250000.0;
inline constexpr double kFewerAutoRoomsMinimumArea = 2250000.0;

// The filter of CQVRBaseApp_Edit::m_AddAutoRoom on the outline's signed area
// and its number of corners.
bool IsAutoRoomOutlineOffered(const std::vector<CRealPoint>& outline, bool fewerAutoRooms);

// The outlines a floor mesh offers, in the order they are offered, before the
// filter: for each block of faces its enclosed inner outlines, then the
// holes of the union of the block's outline with a ring closing off its
// bounding box (the pockets between the outline and the box). Each outline
// runs so that its signed area is positive. The clipping is done relative to
// a point of the first block; throws std::out_of_range when a point lies too
// far from it.
std::vector<std::vector<CRealPoint>> FindAutoRoomOutlines(const mesh::Mesh& mesh);

// The outline offered beside the wall at the position along it: a rectangle
// on the mesh edge there, reaching away from its room as far as the edge is
// long but no further than 2000; empty without an edge, or when something
// adjoins the wall there.
std::vector<CRealPoint> GetWallAutoRoomOutline(const CWall& wall, int32_t position);

} // namespace Tarvex::editor
