#pragma once

// The editor's draw data: the root with the editor's heat-loss labels and
// leader records, and the floor and room records that carry the editor's
// overlays.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/CMRect.h"
#include "core/CRealLine.h"
#include "core/CRealPoint.h"
#include "core/TextStyle.h"
#include "drawing/TextLabel.h"
#include "mesh/HeatLossRuns.h"
#include "render/CornerAngleLabels.h"
#include "render/DrawData.h"
#include "render/HeatLossSplit.h"

class CWall;
class CNormalWall;
class CRoom;

namespace Tarvex {
class FloorHeatLossQueries;
}

namespace Tarvex::mesh {
class MeshEdge;
}

namespace Tarvex::editor {

// A rectangle in plan units: left, top, right, bottom.
using PlanBox = std::array<double, 4>;

// A mark across a straight wall where the mesh splits it: a point on one face
// of the wall and the vector across to the other face, and the edge that
// starts at the split vertex (not owned).
struct WallSplitMark {
    CRealLine line;
    const mesh::MeshEdge* edge = nullptr;
};

// One straight side of the current room's face while its size labels are
// laid out: its edges in face order and its sort rank (1 a lone outside
// edge, 2 a lone shared edge, 4 several edges of which one is shared, 5
// several outside edges).
struct SideRun {
    std::vector<std::weak_ptr<mesh::MeshEdge>> edges;
    int rank = 0;
};

// The size label of one side of the current room: the side's edges, the
// label box (plan units), a leader from the side to the box (all zero when
// there is none) and the length shown (plan units).
struct WallRunLabel {
    std::vector<std::weak_ptr<mesh::MeshEdge>> edges;
    PlanBox rect{};
    CRealLine leader;
    int length = 0;
};

// The size label of a wall of another room (or of a current room without a
// face); a typed size that disagrees with the drawn one is a mismatch, drawn
// red over a highlighted box.
struct WallSizeLabel {
    std::string text;
    CRealPoint centre;
    TextStyle style;
    bool mismatch = false;
    std::vector<CRealPoint> highlight;
    std::shared_ptr<CWall> wall;
};

// The share of one room in a floor's wall size labels: the room (only
// compared, never followed) and its labels' place in the list.
struct RoomLabelShare {
    const CRoom* room = nullptr;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

// A wall whose typed size has gone out of scale, offered for a reset: the
// outline of its size label (plan units) and the wall; done once answered.
struct OutOfScaleLabel {
    bool done = false;
    std::vector<CRealPoint> outline;
    std::weak_ptr<CNormalWall> wall;
};

// The measure drawn beside a wall being fine-tuned and its plus and minus
// buttons. The line is a copy of the wall's line moved out from it, the two
// ticks cross its ends; the rooms are those beyond the wall pair. The wall
// identifies the record between frames (the buttons of the one the user
// works keep their place) and the mesh edge is the one the buttons move.
struct FineTuneLine {
    std::weak_ptr<CRoom> firstRoom;
    std::weak_ptr<CRoom> secondRoom;
    CRealLine line;
    CRealLine startTick;
    CRealLine endTick;
    PlanBox plusButton{};
    PlanBox minusButton{};
    std::weak_ptr<CWall> wall;
    std::weak_ptr<mesh::MeshEdge> edge;
};

// An offer to push part of an outside wall of the current room out: kind 0
// at the edge's start corner, 1 its middle third, 2 at its end corner; the
// rectangle in plan units (the first and fourth corners on the wall's outer
// face, the second and third outside it); the face edge it belongs to.
struct Bump {
    int kind = 0;
    std::array<CRealPoint, 4> corners{};
    std::shared_ptr<mesh::MeshEdge> edge;
};

// The label of one heat-loss section: its laid-out text label and the
// colours it is drawn in.
struct HeatLossSectionLabel {
    TextLabel label;
    LabelColours colours;
    // The run the label belongs to (a copy), the user's split at whose end
    // the labelled section lies (the last split for the part after it; empty
    // when the run is not split), 1 for the part after the last split, and
    // the kind: 0 a length label, 1 a height label.
    mesh::MeshHeatLossInfo run;
    std::shared_ptr<HeatLossInfoUserSplit> split;
    int lastPart = 0;
    uint8_t kind = 0;
};

// A leader drawn from a point: the point and two further values.
struct LeaderRecord {
    CRealPoint point;
    double first = 0.0;
    double second = 0.0;
};

// A floor record of the editor; its overlay lists are filled while the
// frame is prepared.
class DrawDataForFloorInEditor : public DrawDataForFloor {
public:
    using DrawDataForFloor::DrawDataForFloor;

    // A room the frame keeps (see DrawDataInEditor::m_keptRooms) takes its
    // record, with its items' records, over from the frame before; any other
    // room gets a new one.
    std::shared_ptr<DrawDataForRoom> CreateDrawDataForRoom(const std::shared_ptr<CRoom>& room) override;

    // The record of the room, taken out of this (the frame before's) floor
    // record for the next frame's; null when there is none. The record at
    // the position the next frame's record will take is looked at first:
    // while the floor's rooms stay as they were, each room's record is there.
    std::shared_ptr<DrawDataForRoom> m_HandOverRoomRecord(const std::shared_ptr<CRoom>& room,
                                                          std::size_t position);

    // The mesh the mesh's own overlays below (split marks, corner angles,
    // walls out of line) were collected from, its version then, and whether
    // they were taken over from the frame before instead of collected.
    std::weak_ptr<const void> m_overlaysMesh;
    std::uint64_t m_overlaysMeshVersion = 0;
    bool m_overlaysKept = false;
    std::vector<WallSplitMark> m_splitMarks;
    std::vector<AngleLabel> m_cornerAngleLabels;
    std::vector<const mesh::MeshEdge*> m_outOfLineEdges;
    std::vector<WallRunLabel> m_runLabels;
    std::set<const CWall*> m_labelledWalls;
    std::vector<WallSizeLabel> m_wallSizeLabels;
    // Each room's share of the wall size labels, in the floor's room order
    // (empty when the labels were not made room by room).
    std::vector<RoomLabelShare> m_wallSizeLabelShares;
    std::vector<FineTuneLine> m_fineTuneLines;
    std::vector<OutOfScaleLabel> m_outOfScaleLabels;
    // The floor's heat-loss information while the energy view is shown.
    std::shared_ptr<FloorHeatLossQueries> m_heatLossInfo;

private:
    // The room records by room, made when the next frame first asks.
    bool m_handOverIndexed = false;
    std::unordered_map<const CRoom*, std::shared_ptr<DrawDataForRoom>> m_handOver;
};

// A room record of the editor: the bump offers of the current room.
class DrawDataForRoomInEditor : public DrawDataForRoom {
public:
    using DrawDataForRoom::DrawDataForRoom;

    std::vector<std::shared_ptr<Bump>> m_bumps;
};

// What a full preparation of the plan was made for: the plan and current
// room, the window, the settings the rooms' drawing reads, and the change
// record's time. A later frame made for the same may keep what this one
// prepared for the rooms the record shows unchanged since then (the record
// itself answers for the floor shown, the view's scale and place and the
// energy view).
struct PreparedFrameKey {
    // Whether this frame prepared every room of the current floor without a
    // drag, a drawing tool or the compass edit (which read the rooms as they
    // move or prepare only part of them), so a later frame may keep its rooms.
    bool preparedEveryRoom = false;
    // Whether this frame may keep rooms of the frame before: plan mode only
    // (the energy view's preparation adds its labels to the tree).
    bool mayKeep = false;
    std::weak_ptr<const void> plan;
    std::weak_ptr<const void> currentRoom;
    const void* planAddress = nullptr;
    const void* currentRoomAddress = nullptr;
    CMRect client;
    int sizeFormat = 0;
    std::uint64_t thicknesses = 0;
    std::uint64_t preparedAt = 0;

    // Whether a frame described by the next key may keep the rooms this
    // one prepared (the same plan, current room, window and settings, and
    // the record's clock not gone back).
    bool m_Allows(const PreparedFrameKey& next) const;
};

class DrawDataInEditor : public DrawData {
public:
    using DrawData::DrawData;

    // The key of this tree's preparation; and, when the frame before was
    // made for the same, the time since which an unchanged room keeps what
    // that frame prepared for it (its walls' drawing corners, rectangles,
    // items' and titles' drawings). Without a time every room is prepared.
    PreparedFrameKey m_preparedFor;
    std::optional<std::uint64_t> m_keepRoomsUnchangedSince;
    // The rooms whose outline this frame kept (found unchanged and with the
    // drawing rectangle the frame before left them).
    std::unordered_set<const CRoom*> m_keptRooms;
    // The tree of the frame before while this one is prepared from it (kept
    // rooms take their records over); dropped when the preparation ends.
    std::shared_ptr<DrawDataInEditor> m_frameBefore;

    // The record of the floor in the frame before; null when there is none.
    DrawDataForFloorInEditor* m_FloorRecordBefore(const CFloor* floor) const;

    std::shared_ptr<DrawDataForFloor> CreateDrawDataForFloor(const std::shared_ptr<CFloor>& floor) override;

    std::vector<HeatLossSectionLabel> m_heatLossLengthLabels;
    std::vector<HeatLossSectionLabel> m_heatLossHeightLabels;
    std::vector<LeaderRecord> m_leaders;
    // The lines across heat-loss runs where the user split them (plan units).
    std::vector<CRealLine> m_sectionLines;
};

} // namespace Tarvex::editor
