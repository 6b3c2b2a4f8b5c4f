#pragma once

// The segments of normal stairs: straight flights, quarter turns (three
// winders or a flat quarter landing) and half landings, each with the two
// layouts it draws: one for the stairs' own floor and one for the floor the
// stairs reach.
//
// A segment is a parallelogram given by an origin, an across vector (its
// length is the stair width) and an along vector (the direction of travel;
// its length is the run). A layout is made once per rebuild from a break
// position and a kind: 0 visible, 1 broken (the break line crosses the
// segment and the layout holds both halves), 2 hidden (drawn only grey, and
// only when hidden parts are shown). The break line is drawn as a diagonal
// with a small jog in its middle; on the own floor the stairs are drawn up to
// it, on the floor reached from it onwards. Plan units are millimetres;
// colours are 0x00BBGGRR.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/CRealPoint.h"

namespace Tarvex {

class Drawing;
class RoomItemStairsNormal;
class StairSegment;

using StairSegmentList = std::vector<std::shared_ptr<StairSegment>>;

// A line given by a point and a vector.
struct StairLine {
    CRealPoint point;
    CRealPoint vector;
};

// A marker point and its colour.
struct StairDebugPoint {
    CRealPoint point;
    int32_t colour = 0;
};

// Layout kinds.
enum StairLayoutKind : int32_t {
    StairLayoutVisible = 0,
    StairLayoutBroken = 1,
    StairLayoutHidden = 2,
};

class StairSegmentLayout {
public:
    virtual ~StairSegmentLayout() = default;

    int32_t m_kind = StairLayoutVisible;
};

// The layout of a flight: treads, the two halves of the broken part with the
// parts of the tread edges inside it, handrail, newel post and arrow.
class StairSegmentStraightLayout : public StairSegmentLayout {
public:
    std::vector<CRealPoint> m_firstBreakPart;
    std::vector<CRealPoint> m_secondBreakPart;
    std::vector<std::vector<CRealPoint>> m_treadsBefore;
    std::vector<std::vector<CRealPoint>> m_treadsAfter;
    std::vector<StairLine> m_firstNosingParts;
    std::vector<StairLine> m_secondNosingParts;
    std::vector<CRealPoint> m_arrow;
    std::vector<CRealPoint> m_rail;
    std::vector<CRealPoint> m_newel;
    CRealPoint m_breakHandle;
};

// The layout of a quarter turn.
class StairSegmentSingleTurnLayout : public StairSegmentLayout {
public:
    std::vector<CRealPoint> m_outline;
    std::vector<CRealPoint> m_firstHalf;
    std::vector<CRealPoint> m_secondHalf;
    StairLine m_firstWinderLine;
    StairLine m_secondWinderLine;
    std::vector<CRealPoint> m_newel;
    CRealPoint m_breakHandle;
};

// The layout of a half landing.
class StairSegmentDoubleTurnLayout : public StairSegmentLayout {
public:
    std::vector<CRealPoint> m_outline;
    CRealPoint m_centre;
};

class StairSegment {
public:
    explicit StairSegment(const std::weak_ptr<RoomItemStairsNormal>& stairs);
    virtual ~StairSegment();

    StairSegment(const StairSegment&) = delete;
    StairSegment& operator=(const StairSegment&) = delete;

    // ---- virtual operations, in table order ----------------------------

    // Centre of the broken part of the own-floor (or other-floor) layout;
    // (0, 0) without one.
    virtual CRealPoint m_GetBreakHandlePoint(bool otherFloor) const;
    // Walking distance of the point within the segment; -1 outside it.
    virtual double m_GetDistanceAt(const CRealPoint& point) const;
    // Origin (red), origin + across (green) and origin + along (blue), for
    // a segment with a width; nothing otherwise.
    virtual std::vector<StairDebugPoint> m_GetDebugPoints() const;
    // The fewest steps a segment must have to hold a break.
    virtual int32_t m_GetMinStepsForBreak(const StairSegmentList& segments) const;
    virtual std::vector<StairLine> m_GetEdgeLines(const StairSegmentList& segments) const = 0;
    virtual int32_t m_GetTurnCount() const = 0;
    virtual int32_t m_GetStepCount() const = 0;
    // The line where the next segment starts.
    virtual StairLine m_GetEndLine() const;
    // The direction of travel leaving the segment, of the given length.
    virtual CRealPoint m_GetRunVector(double length) const;
    // Build and keep the layouts; breakDistance is the break's distance
    // within this segment, or -1 when the break lies elsewhere.
    virtual void m_CreateOwnFloorLayout(const StairSegmentList& segments, double breakDistance, int32_t kind);
    virtual void m_CreateOtherFloorLayout(const StairSegmentList& segments, double breakDistance, int32_t kind);
    // Draw one pass (0, 1 or 2) of a layout.
    virtual void m_DrawOwnFloorLayout(Drawing& drawing, int pass, bool showHidden) const = 0;
    virtual void m_DrawOtherFloorLayout(Drawing& drawing, int pass, bool showHidden) const = 0;

    // origin, origin + along, origin + along + across, origin + across.
    std::vector<CRealPoint> m_GetOutline() const;

    std::weak_ptr<RoomItemStairsNormal> m_stairs;
    CRealPoint m_origin;
    CRealPoint m_across;
    CRealPoint m_along;
    bool m_ownFloorBroken = false;
    bool m_otherFloorBroken = false;
    int32_t m_parent = -1;
    int32_t m_index = 0;
};

// A straight flight of steps of about 200 each, 1 to 15 of them.
class StairSegmentStraight : public StairSegment {
public:
    using StairSegment::StairSegment;

    CRealPoint m_GetBreakHandlePoint(bool otherFloor) const override;
    double m_GetDistanceAt(const CRealPoint& point) const override;
    // 2 when the flight holds the bottom step, else 1.
    int32_t m_GetMinStepsForBreak(const StairSegmentList& segments) const override;
    std::vector<StairLine> m_GetEdgeLines(const StairSegmentList& segments) const override;
    int32_t m_GetTurnCount() const override { return 0; }
    int32_t m_GetStepCount() const override;
    void m_CreateOwnFloorLayout(const StairSegmentList& segments, double breakDistance, int32_t kind) override;
    void m_CreateOtherFloorLayout(const StairSegmentList& segments, double breakDistance, int32_t kind) override;
    void m_DrawOwnFloorLayout(Drawing& drawing, int pass, bool showHidden) const override;
    void m_DrawOtherFloorLayout(Drawing& drawing, int pass, bool showHidden) const override;

    // The bottom step is this flight's first tread (first segment of stairs
    // leading up) or its last (the only segment of stairs leading down).
    bool m_StartsWithBottomStep(const StairSegmentList& segments) const;
    bool m_EndsWithBottomStep(const StairSegmentList& segments) const;

    std::shared_ptr<StairSegmentStraightLayout> m_ownFloorLayout;
    std::shared_ptr<StairSegmentStraightLayout> m_otherFloorLayout;

private:
    std::shared_ptr<StairSegmentStraightLayout> m_BuildLayout(const StairSegmentList& segments, double breakDistance,
                                                              int32_t kind, bool otherFloor) const;
};

// A quarter turn: a square of the stair width.
class StairSegmentSingleTurn : public StairSegment {
public:
    using StairSegment::StairSegment;

    CRealPoint m_GetBreakHandlePoint(bool otherFloor) const override;
    double m_GetDistanceAt(const CRealPoint& point) const override;
    std::vector<StairLine> m_GetEdgeLines(const StairSegmentList& segments) const override;
    int32_t m_GetTurnCount() const override { return 1; }
    int32_t m_GetStepCount() const override { return 3; }
    StairLine m_GetEndLine() const override;
    CRealPoint m_GetRunVector(double length) const override;
    void m_CreateOwnFloorLayout(const StairSegmentList& segments, double breakDistance, int32_t kind) override;
    void m_CreateOtherFloorLayout(const StairSegmentList& segments, double breakDistance, int32_t kind) override;
    void m_DrawOwnFloorLayout(Drawing& drawing, int pass, bool showHidden) const override;
    void m_DrawOtherFloorLayout(Drawing& drawing, int pass, bool showHidden) const override;

    std::shared_ptr<StairSegmentSingleTurnLayout> m_ownFloorLayout;
    std::shared_ptr<StairSegmentSingleTurnLayout> m_otherFloorLayout;

private:
    std::shared_ptr<StairSegmentSingleTurnLayout> m_BuildLayout(double breakDistance, int32_t kind) const;
    void m_DrawLayout(Drawing& drawing, const StairSegmentSingleTurnLayout* layout, int pass, bool showHidden,
                      bool otherFloor) const;
};

// A half landing, where the stairs turn back or split into two arms.
class StairSegmentDoubleTurn : public StairSegment {
public:
    using StairSegment::StairSegment;

    CRealPoint m_GetBreakHandlePoint(bool otherFloor) const override;
    double m_GetDistanceAt(const CRealPoint& point) const override;
    std::vector<StairLine> m_GetEdgeLines(const StairSegmentList& segments) const override;
    int32_t m_GetTurnCount() const override { return 2; }
    int32_t m_GetStepCount() const override { return 1; }
    void m_CreateOwnFloorLayout(const StairSegmentList& segments, double breakDistance, int32_t kind) override;
    void m_CreateOtherFloorLayout(const StairSegmentList& segments, double breakDistance, int32_t kind) override;
    void m_DrawOwnFloorLayout(Drawing& drawing, int pass, bool showHidden) const override;
    void m_DrawOtherFloorLayout(Drawing& drawing, int pass, bool showHidden) const override;

    std::shared_ptr<StairSegmentDoubleTurnLayout> m_ownFloorLayout;
    std::shared_ptr<StairSegmentDoubleTurnLayout> m_otherFloorLayout;
};

// A flight with no own-floor layout and an empty, hidden other-floor layout.
std::shared_ptr<StairSegmentStraight> MakeStraightSegment(const std::weak_ptr<RoomItemStairsNormal>& stairs);

// The step count of a flight of the given run: the run rounded to whole
// units, divided by 200 and rounded down, held to 1 .. 15.
int32_t StairFlightStepCount(double run);

// Draws every segment of the stairs for passes 0, 1 and 2 in turn: the
// own-floor layouts when the floor drawn is the stairs' own floor, else the
// other-floor layouts, hidden parts included.
void DrawStairSegments(Drawing& drawing, const RoomItemStairsNormal& stairs, bool ownFloor);

} // namespace Tarvex
