#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/CMPolygon.h"
#include "core/CRealPoint.h"
#include "core/CWallCurve.h"
#include "core/CurveControl.h"
#include "model/CWall.h"
#include "model/CWallCorner.h"
#include "model/WallPerimeterInfo.h"

// A wall of a room's outline. Its end is the next wall's start.
class CPerimeter;
class CQVRMapping;
namespace Tarvex {
class Drawing;
}

class CNormalWall : public CWall {
public:
    explicit CNormalWall(const std::shared_ptr<CRoom>& room);

    // The typed length; below 1 means none.
    int32_t m_userSize = 0;
    // 1 typed on the number pad, 0 none.
    int32_t m_wallSizeType = 0;
    // Non-zero when the size follows from the other walls.
    int32_t m_deducedSize = 0;
    // Non-zero when the wall was stretched out of scale.
    int32_t m_movedTooFar = 0;
    // The wall's thickness band (plan units).
    CMPolygon m_outline;
    // Corners against the previous wall, set by m_CalcCorners.
    CMPoint m_outerStartCorner;
    CMPoint m_thicknessOffsetCorner;
    CMPoint m_innerStartPoint;
    std::unique_ptr<CWallCorner> m_corner;
    // Read from older plans only.
    std::vector<WallPerimeterInfo> m_wallPerimeterInfo;
    // A curved wall keeps its curve; null for a straight wall.
    std::shared_ptr<CWallCurve> m_curve;

    int m_GetWallKind() const override { return 1; }
    bool m_IsCurved() const override { return m_curve != nullptr; }
    CMPoint m_GetEndPoint() const override;
    bool m_AllowsStairs() const override;
    bool m_IsExteriorAt(int32_t position) const override;
    CMPoint m_GetPointAt(int32_t distance) const override;
    double m_GetAngleAt(int32_t position) const override;
    int32_t m_GetDistanceToPoint(const CMPoint& point) const override;
    void m_AlignItem(const CQVRMapping& mapping, CRoomItem& item, StandardThicknesses thicknesses) override;
    std::shared_ptr<Tarvex::WallItemCreator> m_CreateWallItemCreator() override;
    void m_AddItemToCounts(RoomDescriptionCounts& counts, CRoomItem& item) override;
    void m_FitQuadToCorners(int32_t position, int32_t width, std::array<CMPoint, 4>& corners) const override;

    // Makes the perimeter information list as long as the list of the
    // perimeter's walls along this wall (entries added or removed at its
    // end; the others are kept).
    void m_SyncWallPerimeterInfo(const CPerimeter& perimeter);
    std::shared_ptr<CNormalWall> m_GetNextWall() const;
    std::shared_ptr<CNormalWall> m_GetPreviousWall() const;

    // Thickness-offset corners against the previous wall.
    void m_CalcCorners(StandardThicknesses thicknesses);
    int32_t m_CountExteriorSections() const;
    // A new section of the owner wall for the span, numbered with the wall's
    // section count; the caller appends it.
    std::shared_ptr<CWallSection> m_CreateSection(const std::shared_ptr<CWall>& owner,
                                                  const std::shared_ptr<CWall>& otherWall, int32_t start,
                                                  int32_t end) const;
    // Interior angle at the start.
    double m_GetCornerAngle() const;
    // A third of the shorter of this wall and the next.
    int32_t m_GetCornerLimit() const;
    CMPoint m_GetInnerEndPoint() const;
    // The line between the inner faces of the previous and next walls.
    CMLine m_GetInternalLine() const;
    bool m_IsFarFromPreviousWall(const CMPoint& point) const;
    bool m_IsSharedWithOneWall() const;
    // True for a straight wall; for a curved one while the turn from the
    // previous to the next wall stays under three quarters of pi.
    bool m_CanCreateRoomBeside() const;
    // A straight wall of an upper or lower floor with a room of the reference
    // floor at the position.
    bool m_FindRoomToCopy(int mode, int32_t position) const;
    // Merges neighbouring sections of the same kind; true when any merged.
    bool m_MergeSections();
    // Moves the start keeping the vector; a straight wall takes the next
    // wall's start along. Returns the shift.
    CMPoint m_MoveTo(const CMPoint& point);
    void m_PropagateMove(const std::shared_ptr<CWall>& stopWall, const CMPoint& shift, int stepLimit);
    void m_ResetUserSize();
    void m_SetLength(const CMPoint& extentCentre, int32_t length, int32_t internalThickness);
    // Relinks the room's items on this wall along this wall and the next.
    void m_RelinkItems();
    // Drops the curve.
    void m_RemoveCurveData()
    {
        m_curve.reset();
        m_curvePoints.clear();
    }

    // ---- curved walls -----------------------------------------------------
    // The default control vectors at the start and the end, from the wall's
    // line and its neighbours' lines.
    std::pair<CRealPoint, CRealPoint> m_GetDefaultCurveControls() const;
    // Stores the controls and builds a new curve from this, the next and the
    // previous wall's lines; then the curve points.
    void m_UpdateFromNeighbours(const CurveControl& control1, const CurveControl& control2,
                                StandardThicknesses thicknesses);
    // Rebuilds the curve's sampler from the current lines.
    void m_CalcCurveShape();
    // The 15 curve points and the band polygon for the thickness.
    void m_CalcCurvePoints(int32_t thickness);
    void m_UpdateCurve(StandardThicknesses thicknesses);
    void m_RefreshCurve(StandardThicknesses thicknesses) { m_UpdateCurve(thicknesses); }
    // Gives the wall a neutral curve (or removes it) and recalculates the room.
    void m_MakeCurved(const CQVRMapping& mapping, CQVRData* plan);
    void m_RemoveCurve(const CQVRMapping& mapping, CQVRData* plan);
    // Follows the curve of the wall across (which runs the other way): its
    // controls mirrored onto this wall.
    void m_FollowCurvedWallAcross(CQVRData* plan, const std::shared_ptr<CNormalWall>& across,
                                  StandardThicknesses thicknesses);
    // The handles at the start, the end and (when the two ends are alike)
    // the apex of a curved wall whose curve is built, in pixels
    // (model/CurveHandles.h); nothing for a straight wall.
    void m_DrawCurveHandles(const CQVRMapping& mapping, Tarvex::Drawing& drawing) const;

private:
    CMLine m_PreviousLine() const;
    CMLine m_NextLine() const;
};
