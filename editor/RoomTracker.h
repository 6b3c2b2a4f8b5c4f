#pragma once

// Moving a whole room: a room press held still for a second, or the room's
// menu, starts a RoomTracker. The room follows the pointer, snaps to
// parallel edges of the floor within 10 pixels and turns red over another
// room; on release it is made again at its new place from the outline kept
// when it was created, recorded as "Move room", and taken back at once when
// the floor's mesh is no longer valid.
//
// All geometry of the floor is taken when the move starts, so a movement
// costs a translation, two scans of corners against floor edges and one
// overlap test. The overlap test works relative to a point of the floor; a
// floor too wide for the integer paths offers no move.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/CMPoint.h"
#include "core/CRealPoint.h"
#include "editor/CAction.h"
#include "editor/Tracker.h"

class CRoom;
class ClipperAreaOverlap;

namespace Tarvex::mesh {
class MeshEdge;
}

namespace Tarvex::editor {

class RoomHitByUser;

// The press timer's action; it acts only for the press that asked for it.
class OnPanStartTimer : public CAction {
public:
    explicit OnPanStartTimer(const std::shared_ptr<RoomHitByUser>& press) : m_press(press) { }
    bool RunAction(CurrentCycle& cycle) override;

    std::weak_ptr<RoomHitByUser> m_press;
};

// An edge of the floor as the snapping reads it.
struct FloorEdgeRecord {
    CRealPoint m_start;
    CRealPoint m_direction;
};

class RoomTracker : public Tracker {
public:
    static constexpr int32_t s_pressHoldMs = 1000;
    static constexpr int32_t s_messageMs = 2000;
    static constexpr double s_bandWidth = 50.0;
    static constexpr double s_cleanDistance = 1415.0;

    RoomTracker(const std::shared_ptr<CRoom>& room, const CMPoint& startPoint, bool startRecorded);
    ~RoomTracker() override;

    // False when the room has no face in its floor's mesh or the floor is
    // too wide for the overlap test: such a room is not moved.
    bool m_IsUsable() const { return m_usable; }

    void m_OnTrackerStart(CQVRBaseApp_Edit& editor, const CMPoint& plan) override;
    bool m_OnTrackerMouseMove(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, const CMPoint& plan) override;
    bool OnTrackerMouseUp(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& plan) override;
    void m_DrawOverlay(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, CQVRDrawTextMeasurer* measurer,
                       bool energyView, CClickList& clickList) override;
    void m_PrepareDraw(CQVRBaseApp_Edit& /*editor*/, bool /*energyView*/, DrawDataInEditor& /*drawData*/) override { }
    void m_AddClickItems(CClickList& /*clickList*/) override { }
    bool m_HighlightExtras(TrackerPlanPainter& /*painter*/, Tarvex::Drawing& /*surface*/,
                           CQVRDrawTextMeasurer* /*measurer*/, LayerDrawing* /*mainLayerDrawing*/) override
    {
        return true;
    }

    // Moves the room to the pointer offset, snapped, and tests the overlap;
    // the movement without the editor (the scale gives the snap distance).
    void m_MoveTo(const CMPoint& plan, int64_t scale);

    struct Snap {
        CRealPoint m_correction;
        std::size_t m_corner = 0;
        std::size_t m_floorEdge = 0;
    };
    // The nearest parallel floor edge within the distance of a corner edge,
    // skipping corner edges parallel to the direction to avoid; none when
    // the room already lies on it.
    std::optional<Snap> m_FindSnap(const std::vector<CRealPoint>& corners, double maxDistance,
                                   const CRealPoint* avoid) const;
    bool m_Overlaps(const std::vector<CRealPoint>& outline) const;

    std::weak_ptr<CRoom> m_room;
    CMPoint m_startPoint;
    std::vector<CRealPoint> m_faceOutline;
    std::vector<CRealPoint> m_movedOutline;
    std::vector<CRealPoint> m_corners;
    std::vector<CRealPoint> m_band;
    std::vector<CRealPoint> m_movedBand;
    CRealPoint m_offset;
    CRealPoint m_snappedOffset;
    std::vector<FloorEdgeRecord> m_floorEdges;
    std::vector<std::weak_ptr<Tarvex::mesh::MeshEdge>> m_floorEdgeObjects;
    std::vector<std::weak_ptr<Tarvex::mesh::MeshEdge>> m_snappedEdges;
    std::unique_ptr<ClipperAreaOverlap> m_othersUnion;
    bool m_overlaps = false;
    bool m_startRecorded = false;

private:
    // The floor edges by direction angle, each direction's lines sorted by
    // their signed offset from the origin across them: a snap search reads
    // only the parallel lines within reach, in place of every floor edge.
    struct ParallelLines {
        // (offset across the line, index of the floor edge)
        std::vector<std::pair<double, std::size_t>> m_lines;
    };
    std::map<double, ParallelLines> m_edgesByAngle;
    // Floor edges whose correction is measured along an axis while their
    // direction angle is not that axis (edges of next to no length): the
    // distance across their angle says nothing, so every search reads them.
    std::vector<std::size_t> m_unindexedEdges;

    bool m_usable = false;
    // The corners moved by the offset, kept to avoid a new list per movement.
    std::vector<CRealPoint> m_movedCorners;
};

} // namespace Tarvex::editor
