#include "editor/ClickListOffers.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string_view>

#include "core/CRealLine.h"
#include "core/RealGeometry.h"
#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/InputServices.h"
#include "editor/MeshEditorServices.h"
#include "editor/ProgrammaticEdgeDrag.h"
#include "editor/Tracker.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"

namespace Tarvex::editor {

namespace {

bool PlanPointInBox(const CMRect& box, const CQVRMapping& mapping, const CMPoint& pixel)
{
    return box.m_ContainsPoint(mapping.m_ScreenToPlan(pixel));
}

CMPoint RoundedPlanPoint(const CRealPoint& point)
{
    return CMPoint(CMPoint::m_RoundToCoordinate(point.m_x), CMPoint::m_RoundToCoordinate(point.m_y));
}

// The target of a drag that moves the edge by the distance along its normal
// (dy, -dx), from the edge's midpoint.
CRealPoint TargetAcrossEdge(const mesh::MeshEdge& edge, double distance)
{
    const CRealPoint along = edge.m_GetEndPoint() - edge.m_GetStartPoint();
    CRealPoint across(along.m_y, -along.m_x);
    SetRealVectorLength(across, distance);
    return edge.m_GetMidPoint() + across;
}

// The edge is one of the current floor's mesh. An edge kept beyond a rebuild
// of the mesh points at vertices that have gone with the old mesh, so an
// edge is used only once it is found, by address, in the live mesh.
bool IsLiveFloorEdge(CQVRBaseApp_Edit& editor, const mesh::MeshEdge* edge)
{
    CQVRData* plan = editor.m_GetData();
    const std::shared_ptr<CFloor> floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    if (!edge || !floor || !floor->m_mesh)
        return false;
    const auto& edges = floor->m_mesh->m_edges;
    return std::any_of(edges.begin(), edges.end(), [edge](const auto& listed) { return listed.get() == edge; });
}

} // namespace

CMRect TruncatedPlanBox(const PlanBox& box)
{
    return CMRect(CMPoint::m_TruncateToCoordinate(box[0]), CMPoint::m_TruncateToCoordinate(box[1]),
                  CMPoint::m_TruncateToCoordinate(box[2]), CMPoint::m_TruncateToCoordinate(box[3]));
}

// ---- the drag by program --------------------------------------------------------------

bool RunProgrammaticEdgeDrag(CurrentCycle& cycle, const std::shared_ptr<mesh::MeshEdge>& edge,
                             const CQVRMapping& mapping, const CRealPoint& target)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    if (!IsLiveFloorEdge(editor, edge.get()) || !edge->m_start || !edge->m_GetNext())
        return false;
    try {
        const CMPoint pixel = mapping.m_PlanToScreen(RoundedPlanPoint(edge->m_GetMidPoint()));
        editor.m_GetMeshEditorServices().m_StartMeshEdgeDrag(cycle, edge, mapping, pixel);
        const std::shared_ptr<Tracker> tracker = editor.m_state->m_tracker;
        auto* drag = dynamic_cast<ProgrammaticEdgeDrag*>(tracker.get());
        if (!drag)
            return false;
        drag->m_ClearTouchHold();
        drag->m_MoveEdgeTo(editor, target);
        tracker->OnTrackerMouseUp(cycle, mapping, RoundedPlanPoint(target));
    } catch (const std::exception& error) {
        editor.m_AddToErrorLog(std::string("RunProgrammaticEdgeDrag:\r\n") + error.what());
        editor.m_ClearTracker();
        editor.m_layers->m_overlay.m_repaint = true;
        return false;
    }
    editor.m_ClearTracker();
    editor.m_layers->m_overlay.m_repaint = true;
    return true;
}

// ---- the out-of-scale reset -----------------------------------------------------------

bool CClickList::ResetInternalWallSize::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CNormalWall> wall = m_wall.lock();
    if (!wall)
        return false;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    wall->m_ResetUserSize();
    wall->m_movedTooFar = 0;
    // The reset is an edit of the plan like any other: an undo step of its
    // own, so that an undo never takes it back together with the edit before.
    if (editor.m_GetData())
        editor.m_SetChanged("Reset wall size");
    InvalidateWholeView(editor);
    return true;
}

void AddResetWallSizeOffers(CQVRBaseApp_Edit& /*editor*/, CClickList& list, DrawDataForFloor* floorData)
{
    auto* record = dynamic_cast<DrawDataForFloorInEditor*>(floorData);
    if (!record)
        return;
    for (const OutOfScaleLabel& label : record->m_outOfScaleLabels) {
        if (label.done)
            continue;
        auto reset = std::make_shared<CClickList::ResetInternalWallSize>(label.wall);
        auto question = std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(kOutOfScaleQuestion, 2, std::move(reset));
        list.m_AddItem(std::make_unique<ClickItemMetricWithAction>(std::move(question), label.outline, 10));
    }
}

// ---- fine-tune buttons ------------------------------------------------------------------

CClickList::FineTuneLinesPlusMinusItem::FineTuneLinesPlusMinusItem(const FineTuneLine& record,
                                                                   const std::shared_ptr<mesh::MeshEdge>& edge,
                                                                   const PlanBox& button, int32_t step)
    : ClickItemMetric(edge, -1, TruncatedPlanBox(button), 0),
      m_line(record.wall),
      m_edge(edge),
      m_step(step),
      m_record(record)
{
}

bool CClickList::FineTuneLinesPlusMinusItem::m_HitTestExact(CQVRBaseApp_Edit&, CQVRDrawTextMeasurer*,
                                                            const CQVRMapping& mapping, const CMPoint& pixel) const
{
    return PlanPointInBox(m_planRect, mapping, pixel);
}

void CClickList::FineTuneLinesPlusMinusItem::m_OnClick(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint&)
{
    const std::shared_ptr<mesh::MeshEdge> edge = m_edge.lock();
    const std::shared_ptr<CWall> line = m_line.lock();
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    if (!line || !IsLiveFloorEdge(editor, edge.get()) || !edge->m_start || !edge->m_GetNext())
        return;
    // The buttons of the line being worked keep their place while the edge
    // moves under them.
    auto fineTune = std::make_shared<FineTuneLine>(m_record);
    fineTune->wall = line;
    fineTune->edge = edge;
    editor.m_state->m_fineTune = fineTune;
    RunProgrammaticEdgeDrag(cycle, edge, mapping, TargetAcrossEdge(*edge, m_step));
}

void AddFineTuneClickItems(CQVRBaseApp_Edit& editor, CClickList& list, DrawDataForFloor* floorData)
{
    auto* record = dynamic_cast<DrawDataForFloorInEditor*>(floorData);
    if (!record || !editor.m_HasFeatureWord("fineTunePlusMinus"))
        return;
    using Item = CClickList::FineTuneLinesPlusMinusItem;
    for (const FineTuneLine& fineTune : record->m_fineTuneLines) {
        const std::shared_ptr<mesh::MeshEdge> edge = fineTune.edge.lock();
        if (!edge || fineTune.wall.expired())
            continue;
        list.m_AddItem(std::make_unique<Item>(fineTune, edge, fineTune.plusButton, Item::s_step));
        list.m_AddItem(std::make_unique<Item>(fineTune, edge, fineTune.minusButton, -Item::s_step));
    }
}

// ---- bumps --------------------------------------------------------------------------------

namespace {

CMRect BumpButtonRect(const Bump& bump, const CQVRMapping& mapping)
{
    const CRealPoint centre = (bump.corners[0] + bump.corners[2]) * 0.5;
    // One pixel in plan units; none at a scale of 0.
    const double pixel = mapping.m_scale > 0
        ? static_cast<double>(CQVRMapping::s_unitScale) / static_cast<double>(mapping.m_scale)
        : 0.0;
    const double half = pixel * CClickList::BumpClickItem::s_halfSidePixels;
    return TruncatedPlanBox({centre.m_x - half, centre.m_y - half, centre.m_x + half, centre.m_y + half});
}

} // namespace

CClickList::BumpClickItem::BumpClickItem(const std::shared_ptr<Bump>& bump, const CQVRMapping& mapping)
    : ClickItemMetric(bump ? bump->edge : nullptr, -1, bump ? BumpButtonRect(*bump, mapping) : CMRect(), 0),
      m_bump(bump)
{
}

bool CClickList::BumpClickItem::m_HitTestExact(CQVRBaseApp_Edit&, CQVRDrawTextMeasurer*, const CQVRMapping& mapping,
                                               const CMPoint& pixel) const
{
    return PlanPointInBox(m_planRect, mapping, pixel);
}

void CClickList::BumpClickItem::m_OnClick(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint&)
{
    const std::shared_ptr<Bump> bump = m_bump.lock();
    const std::shared_ptr<mesh::MeshEdge> edge = bump ? bump->edge : nullptr;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    if (!IsLiveFloorEdge(editor, edge.get()) || !edge->m_start || !edge->m_GetNext())
        return;
    const CRealPoint start = edge->m_GetStartPoint();
    const CRealPoint along = edge->m_GetEndPoint() - start;
    const CRealLine line(start, along);
    const CMPoint a = RoundedPlanPoint(start + ScaledRealVector(along, line.m_DistanceAlong(bump->corners[3])));
    const CMPoint b = RoundedPlanPoint(start + ScaledRealVector(along, line.m_DistanceAlong(bump->corners[0])));
    const double depth = line.m_OffsetFromLine(bump->corners[1]).m_Length();

    try {
        // The wall is split where the bump begins and ends; a split that
        // does not happen leaves the wall as it is, rather than dragging the
        // whole edge.
        std::shared_ptr<mesh::MeshEdge> moved;
        switch (bump->kind) {
        case 0:
            if (editor.m_GetMeshEditorServices().m_SplitWallAt(editor, a))
                moved = edge;
            break;
        case 1:
            if (editor.m_GetMeshEditorServices().m_SplitWallAt(editor, a) && editor.m_GetMeshEditorServices().m_SplitWallAt(editor, b))
                moved = edge->m_GetNext();
            break;
        case 2:
            if (editor.m_GetMeshEditorServices().m_SplitWallAt(editor, b))
                moved = edge->m_GetNext();
            break;
        default:
            break;
        }
        // The splits may have made the mesh anew.
        if (!moved || !IsLiveFloorEdge(editor, moved.get()) || !moved->m_start || !moved->m_GetNext())
            return;
        // Only the stretch of the bump is dragged: a split that left the mesh
        // edge whole would otherwise hand over a neighbouring wall.
        const CMPoint from = bump->kind == 0 ? RoundedPlanPoint(start) : bump->kind == 1 ? a : b;
        const CMPoint to = bump->kind == 0 ? a : bump->kind == 1 ? b : RoundedPlanPoint(start + along);
        const auto near = [](const CRealPoint& point, const CMPoint& expected) {
            return std::fabs(point.m_x - expected.m_x) <= 1.0 && std::fabs(point.m_y - expected.m_y) <= 1.0;
        };
        const CRealPoint first = moved->m_GetStartPoint();
        const CRealPoint last = moved->m_GetEndPoint();
        if (!(near(first, from) && near(last, to)) && !(near(first, to) && near(last, from)))
            return;
        CRealPoint across(along.m_y, -along.m_x);
        SetRealVectorLength(across, depth);
        // The splits are a step of their own, recorded before the drag
        // records its step: otherwise the splits' label, saved at the end of
        // the cycle, would follow the drag's step as a second snapshot of the
        // same plan, an undo that changes nothing.
        editor.m_SavePendingUndo();
        RunProgrammaticEdgeDrag(cycle, moved, mapping, moved->m_GetMidPoint() + across);
    } catch (const std::exception& error) {
        editor.m_AddToErrorLog(std::string("CClickList::BumpClickItem::m_OnClick:\r\n") + error.what());
    }
}

void AddBumpClickItems(CQVRBaseApp_Edit& editor, CClickList& list, const std::shared_ptr<CRoom>& currentRoom,
                       DrawDataForFloor* floorData)
{
    if (!floorData || !currentRoom || !editor.m_HasFeatureWord("addBumps") || !editor.m_GetData())
        return;
    const CQVRMapping& mapping = editor.m_GetData()->m_mapping;
    for (const auto& roomData : floorData->m_rooms) {
        auto* record = dynamic_cast<DrawDataForRoomInEditor*>(roomData.get());
        if (!record || record->m_room.lock() != currentRoom)
            continue;
        for (const auto& bump : record->m_bumps)
            if (bump)
                list.m_AddItem(std::make_unique<CClickList::BumpClickItem>(bump, mapping));
    }
}

} // namespace Tarvex::editor
