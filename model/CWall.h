#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/CMLine.h"
#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "core/CQVRObject.h"
#include "model/ModelForward.h"
#include "model/StandardThicknesses.h"

struct RoomDescriptionCounts;

namespace Tarvex::mesh {
class MeshEdge;
}

// A wall of a room: a line from m_start along m_vector (plan units, along the
// room's inner face), its sections, and weak links to its room and its
// neighbours. CNormalWall is a wall of the room outline, CExtraWall a free
// wall inside the room.
class CWall : public CQVRObject {
public:
    // The id comes from the plan's wall counter (when the room is on a plan);
    // line and corners start at zero.
    explicit CWall(const std::shared_ptr<CRoom>& room);

    int32_t m_id = -1;
    CMPoint m_start;
    CMPoint m_vector;
    std::weak_ptr<CRoom> m_room;
    std::weak_ptr<CWall> m_next;
    std::weak_ptr<CWall> m_previous;
    std::weak_ptr<CWall> m_opposite;
    std::vector<std::shared_ptr<CWallSection>> m_sections;
    // The live sections, of any wall, whose other-wall link names this wall
    // (kept by the links themselves).
    std::vector<CWallSection*> m_sectionsNamingThis;
    // Start of the wall's far edge.
    CMPoint m_offsetStartCorner;
    // Drawing corners: start, end, far end, far start (plan units).
    std::array<CMPoint, 4> m_drawPoints{};
    // Rectangle of the wall's size label (plan units).
    CMRect m_sizeLabelRect;
    // Set on every wall of a room while its number pad is open; not saved.
    int32_t m_mark = 0;
    // Largest section thickness, -1 until computed.
    mutable int32_t m_cachedThickness = -1;
    // The 15 sample points of a curved wall's curve (empty when straight).
    std::vector<CMPoint> m_curvePoints;

    int32_t m_GetId() const { return m_id; }
    CMLine m_GetLine() const { return CMLine(m_start, m_vector); }
    std::shared_ptr<CRoom> m_GetRoom() const { return m_room.lock(); }
    // The plan of the wall's room, or null.
    CQVRData* m_GetData() const;
    // The plan's standard thicknesses (the defaults without a plan).
    StandardThicknesses m_GetPlanThicknesses() const;

    // 1 for an outline wall, 0 for a free wall.
    virtual int m_GetWallKind() const { return 0; }
    bool m_IsNormalWall() const { return m_GetWallKind() == 1; }
    virtual bool m_IsCurved() const { return false; }
    // Length of (dx, dy), truncated, never negative.
    virtual int32_t m_GetRealSize() const;
    int32_t m_GetLength() const { return m_GetRealSize(); }
    virtual CMPoint m_GetEndPoint() const;
    virtual bool m_AllowsStairs() const { return false; }
    virtual bool m_AllowsDoors() const { return m_AllowsStairs(); }
    bool m_AcceptsDoors() const { return m_AllowsDoors(); }
    virtual bool m_IsExteriorAt(int32_t position) const;
    bool m_IsInNonCupboardRoom() const;

    // The wall point at the distance from its start (along the curve of a
    // curved wall).
    virtual CMPoint m_GetPointAt(int32_t distance) const;
    // Direction at the position, radians in [0, 2*pi).
    virtual double m_GetAngleAt(int32_t position) const;
    // Perpendicular distance of the point from the wall line (from the curve
    // of a curved wall), never negative.
    virtual int32_t m_GetDistanceToPoint(const CMPoint& point) const;
    // Position of the point along the wall line; within the tolerance before
    // the start gives 0, within it beyond the end gives the length.
    int32_t m_GetPositionWithTolerance(const CMPoint& point, int32_t tolerance) const;
    // Mean of the two points' positions, each clamped to 0..length.
    int32_t m_GetMidPosition(const CMPoint& p, const CMPoint& q) const;

    // The section whose span holds the position (clamped to 0..length).
    std::shared_ptr<CWallSection> m_GetSectionAt(int32_t position) const;
    // The room on the other side at the position, through the section there
    // and its opposite section.
    std::shared_ptr<CRoom> m_GetRoomAcross(int32_t position) const;
    std::shared_ptr<CRoom> m_GetRoomOnOtherSideAt(int32_t position) const { return m_GetRoomAcross(position); }
    // The floor-mesh edge that carries the section at the distance; empty
    // when none (or without a mesh).
    std::shared_ptr<Tarvex::mesh::MeshEdge> m_GetMeshEdgeAt(int32_t distance) const;

    // Thickness at the position: the section's thickness there, the pair
    // supplying the defaults.
    virtual int32_t m_GetThicknessAt(int32_t position, StandardThicknesses thicknesses,
                                     const CRoomItem* item = nullptr) const;
    int32_t m_GetThickness() const;
    // Largest section thickness (sections without custom thickness at the
    // standard internal thickness); the standard internal thickness without sections.
    virtual int32_t m_GetInternalThickness() const;
    // Unit normal pointing away from the room, scaled to the length.
    CMPoint m_GetOutwardNormal(int32_t length) const;
    // The same for a room of the winding sign (CRoom::m_GetWindingSign).
    CMPoint m_GetOutwardNormal(int32_t length, int windingSign) const;
    CMPoint m_GetThicknessOffsetAt(int32_t position, StandardThicknesses thicknesses) const;
    bool m_IsPointBeyondThickness(const CMPoint& point, StandardThicknesses thicknesses) const;

    // Bounding rectangle of the wall band (index -1) or of one section.
    CMRect m_GetBoundingRect(int index) const;
    // Distance from the wall when the point passes the bounds test, else -1.
    int32_t m_HitTestPosition(const CMPoint& point) const;
    static constexpr int s_hitPartWall = -1;
    static constexpr int s_hitPartSizeLabel = 8;
    bool m_HitTest(const CQVRMapping& mapping, const CMPoint& point, int part) const;
    bool m_HasWallItems() const;

    void m_RecalcSectionRects(StandardThicknesses thicknesses);
    // Drawing corners, widened to at least 24 pixels in each axis.
    void m_CalcDrawPoints(const CQVRMapping& mapping);
    // The same with the room's standard thicknesses and winding sign given
    // (CRoom::m_CalcWallDrawPoints works them out once for all its walls).
    void m_CalcDrawPoints(const CQVRMapping& mapping, StandardThicknesses thicknesses, int windingSign);
    // Flag 0 turns start and vector (x, y) -> (-y, x), flag 1 -> (y, -x).
    void m_Rotate90(int flag);
    // The point turned as m_Rotate90 turns a wall's points.
    static CMPoint m_TurnQuarter(const CMPoint& point, int flag);

    // Lines an attachable item (a cupboard) up with the wall's ends when its
    // own ends lie within 3 pixels of them.
    virtual void m_AlignItem(const CQVRMapping& mapping, CRoomItem& item, StandardThicknesses thicknesses);
    void m_AttachItem(const CQVRMapping& mapping, CRoomItem& item, StandardThicknesses thicknesses)
    {
        m_AlignItem(mapping, item, thicknesses);
    }

    // Item creator of the editor for this wall; empty without one.
    virtual std::shared_ptr<Tarvex::WallItemCreator> m_CreateWallItemCreator();
    std::shared_ptr<Tarvex::WallItemCreator> m_CreateItemCreator() { return m_CreateWallItemCreator(); }

    // Appends a section for the span.
    std::shared_ptr<CWallSection> m_AddSection(const std::shared_ptr<CWall>& otherWall, int32_t start, int32_t end);

    // Adds an item on the wall to the room's description counts, through
    // the plan's describer, when the section under it qualifies (a room wall
    // with a section there); other walls add nothing.
    virtual void m_AddItemToCounts(RoomDescriptionCounts& counts, CRoomItem& item);

    // Fits a span (start and width along the wall) at the wall's start: a
    // start above 0 is limited to the length less the standard internal
    // thickness; a start at or below 0 moves to where the previous wall meets
    // the span at the depth into the room, the span's end staying put (the
    // width grows by what the start moved back). Outline walls only.
    std::pair<int32_t, int32_t> m_FitSpanAtStart(int32_t start, int32_t width, int32_t depth) const;

    // Moves corners of an item-local quad that reach past the wall's ends so
    // that they meet the neighbouring walls; unchanged in the base.
    virtual void m_FitQuadToCorners(int32_t position, int32_t width, std::array<CMPoint, 4>& corners) const;
};
