#pragma once

// Dragging a measuring point of a room's size check: the point's target on
// the plan, whose press starts the drag, and the tracker that moves the
// point with the pointer.
//
// The point keeps the offset it had from the pointer at the press, and its
// label moves with it. Each movement attaches it to the wall of its room
// that it lies on (the nearest of those whose drawn band holds it), or
// leaves it unattached, so that the measure runs between the walls the user
// drops its ends on.
// A release that leaves the point where it was and on the same wall changes
// nothing; any other release marks the point modified and the plan changed
// with "Move measure point".

#include <cstdint>
#include <memory>

#include "core/CMPoint.h"
#include "editor/ClickItem.h"
#include "editor/Tracker.h"

class CMeasurePoint;
class CNamedArea;
class CRoom;
class CWall;

namespace Tarvex::editor {

class CMeasureTracker : public Tracker {
public:
    // The press point (plan units), the measuring point (held weakly), its
    // position at the press and the wall it was attached to (or none).
    CMeasureTracker(const CMPoint& press, const std::shared_ptr<CMeasurePoint>& point, const CMPoint& startPosition,
                    const std::shared_ptr<CWall>& wall);

    void m_DrawOverlay(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, CQVRDrawTextMeasurer* measurer,
                       bool energyView, CClickList& clickList) override;
    void m_PrepareDraw(CQVRBaseApp_Edit& editor, bool energyView, DrawDataInEditor& drawData) override;
    void m_AddClickItems(CClickList& /*clickList*/) override { }
    bool m_OnTrackerMouseMove(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, const CMPoint& plan) override;
    bool OnTrackerMouseUp(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& plan) override;

    // The undo label of a moved point.
    static constexpr const char* s_undoLabel = "Move measure point";

private:
    // The point's room: its wall's at the press, else the plan's current
    // room; and the named area whose measures hold the point.
    std::shared_ptr<CRoom> m_FindRoom(CQVRBaseApp_Edit& editor) const;
    CNamedArea* m_FindArea(CQVRBaseApp_Edit& editor) const;
    // Puts the point where the pointer leads it and finds its wall.
    void m_Follow(CQVRBaseApp_Edit& editor, CMeasurePoint& point, const CMPoint& plan);

    CMPoint m_press;
    std::weak_ptr<CMeasurePoint> m_point;
    CMPoint m_startPosition;
    CMPoint m_startLabel;
    std::weak_ptr<CWall> m_wall;
};

// A measuring point on the plan: a square of the font size's half side
// (CQVRBaseApp_Edit::m_GetFontSize(14)) about its label, and within it a
// circle of that radius. A press starts dragging the point.
class MeasurePointClickItem : public ClickItemPixels {
public:
    // The target about the point's label position in pixels.
    MeasurePointClickItem(const std::shared_ptr<CMeasurePoint>& point, const CQVRMapping& mapping, int32_t halfSize);

    bool m_HitTestExact(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer* measurer, const CQVRMapping& mapping,
                        const CMPoint& pixel) const override;
    void m_OnMouseDown(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel) override;

    std::weak_ptr<CMeasurePoint> m_point;
};

} // namespace Tarvex::editor
