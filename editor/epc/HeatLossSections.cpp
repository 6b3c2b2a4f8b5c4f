/*
 * Finds what a heat-loss label still refers to in the present plan and writes edited entries back
 * to its edge. The label holds its edge weakly, so lookups can come back empty and callers have to
 * test the result. Splits are kept in order of edge, section start and position, and LabelPiece
 * turns neighbours in that order into the limits of a piece. An edit ends with StoreEntries or
 * CloseSectionMenu, which both have the whole view redrawn.
 */
#include "editor/epc/HeatLossSections.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EnergyViewPreparation.h"
#include "editor/ToolbarServices.h"
#include "mesh/HeatLossRuns.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/FloorHeatLossQueries.h"
#include "model/FloorMeshService.h"
#include "render/HeatLossSplit.h"

namespace Tarvex::editor {

// The returned pointer shares ownership, so the edge stays alive for as long as the caller holds
// it.
std::shared_ptr<mesh::MeshEdge> LabelEdge(const HeatLossSectionLabel& label) { return label.run.m_edge.lock(); }

std::vector<std::shared_ptr<HeatLossInfoUserSplit>> SplitsOfEdge(CQVRBaseApp_Edit& editor, const mesh::MeshEdge& edge)
{
    std::vector<std::shared_ptr<HeatLossInfoUserSplit>> found;
    // Empty entries and splits whose edge has expired match no edge and are passed over.
    for (const auto& split : editor.m_state->m_heatLossSplits)
        if (split && split->m_edge.lock().get() == &edge)
            found.push_back(split);
    return found;
}

void OrderHeatLossSplits(std::vector<std::shared_ptr<HeatLossInfoUserSplit>>& splits)
{
    // Comparing edge addresses only groups the splits of one edge together; std::less is used
    // because a plain < on unrelated pointers has no guaranteed order. Within an edge, start and
    // position pairs (0, 900), (2000, 100), (0, 300) become (0, 300), (0, 900), (2000, 100).
    std::stable_sort(splits.begin(), splits.end(), [](const auto& a, const auto& b) {
        const mesh::MeshEdge* edgeA = a ? a->m_edge.lock().get() : nullptr;
        const mesh::MeshEdge* edgeB = b ? b->m_edge.lock().get() : nullptr;
        if (edgeA != edgeB)
            return std::less<const mesh::MeshEdge*>()(edgeA, edgeB);
        if (!a || !b)
            return false;
        if (a->m_sectionStart != b->m_sectionStart)
            return a->m_sectionStart < b->m_sectionStart;
        return a->m_position < b->m_position;
    });
}

std::optional<RunPiece> LabelPiece(CQVRBaseApp_Edit& editor, const HeatLossSectionLabel& label)
{
    // Without a split the label stands for the whole run, so both ends stay open. That differs
    // from the empty result below, which means the split is no longer there.
    if (!label.split)
        return RunPiece{};
    const auto splits = SelectHeatLossSplits(editor.m_state->m_heatLossSplits, label.run);
    const auto at = std::find(splits.begin(), splits.end(), label.split);
    if (at == splits.end())
        return std::nullopt;
    // A split labels the piece before it, and with lastPart set the piece after it. With splits at
    // 1000 and 2500, the second gives 1000 to 2500, or 2500 to the open end with lastPart; the
    // first gives the open start to 1000.
    const std::size_t h = static_cast<std::size_t>(at - splits.begin());
    RunPiece piece;
    if (label.lastPart != 0) {
        piece.from = label.split->m_position;
        return piece;
    }
    if (h > 0)
        piece.from = splits[h - 1]->m_position;
    piece.to = label.split->m_position;
    return piece;
}

int32_t CurrentRunLength(const mesh::MeshHeatLossInfo& run)
{
    if (run.m_heatLossType == 5)
        return 0;
    const double length = run.m_curveNumber != 0 ? run.m_length : run.m_GetLength();
    // Rounds where WallRunsLength truncates, so the same distance can differ by one: 2499.6 is
    // 2500 here and 2499 there.
    return static_cast<int32_t>(std::round(length));
}

std::optional<int32_t> WallRunsLength(CQVRBaseApp_Edit& editor, const HeatLossSectionLabel& label)
{
    const auto edge = LabelEdge(label);
    const auto wall = edge ? edge->m_wall.lock() : nullptr;
    const auto room = wall ? wall->m_GetRoom() : nullptr;
    CFloor* floorOfWall = room ? room->m_GetFloor() : nullptr;
    CQVRData* plan = editor.m_GetData();
    if (!floorOfWall || !plan)
        return std::nullopt;
    // The room hands out a plain pointer, but the draw data is looked up by shared pointer, so the
    // owning one is searched for in the plan. A floor that is not in the plan gives no length.
    std::shared_ptr<CFloor> floor;
    for (const auto& candidate : plan->m_floors)
        if (candidate.get() == floorOfWall)
            floor = candidate;
    if (!floor)
        return std::nullopt;
    // The floor's heat-loss information of the frame, made when absent.
    std::shared_ptr<FloorHeatLossQueries> info;
    std::shared_ptr<DrawDataForFloorInEditor> floorData;
    if (editor.m_drawData)
        floorData = std::dynamic_pointer_cast<DrawDataForFloorInEditor>(editor.m_drawData->m_GetDrawDataForFloor(floor));
    if (floorData)
        info = floorData->m_heatLossInfo;
    // Only made when the frame has none, from the heat-loss mesh if the floor has one and
    // otherwise from its ordinary mesh. It is kept in the floor's draw data so that later calls
    // find it.
    if (!info && plan->m_services.meshService) {
        const auto mesh = floor->m_heatLossMesh ? floor->m_heatLossMesh : floor->m_mesh;
        info = plan->m_services.meshService->m_MakeFloorHeatLossInfo(
            *floor, mesh.get(), editor.m_GetToolbarServices().m_GetEnergyViewExtension(editor));
        if (floorData)
            floorData->m_heatLossInfo = info;
    }
    if (!info)
        return std::nullopt;
    const mesh::MeshHeatLossInfo* first = nullptr;
    const mesh::MeshHeatLossInfo* last = nullptr;
    // First and last follow the order of the run list. The result is the straight distance between
    // their outer ends, gaps included: runs from 0 to 1500 and from 1600 to 4000.7 along one line
    // give 4000.
    for (const auto& run : info->m_GetRuns()) {
        const auto runEdge = run ? run->m_edge.lock() : nullptr;
        if (!runEdge || runEdge->m_wall.lock() != wall || run->m_points.size() < 2)
            continue;
        if (!first)
            first = run.get();
        last = run.get();
    }
    if (!first)
        return std::nullopt;
    return static_cast<int32_t>((last->m_points[1] - first->m_points[0]).m_Length());
}

void StoreEntries(CQVRBaseApp_Edit& editor, mesh::MeshEdge& edge, HeatLossEntries entries,
                  const std::string& undoLabel)
{
    // The new entries are in place before the undo label is set, so the plan already holds the
    // edited state by then.
    edge.m_heatLossSections = std::move(entries);
    editor.m_SetChanged(undoLabel);
    InvalidateWholeView(editor);
}

void CloseSectionMenu(CQVRBaseApp_Edit& editor)
{
    // The menu is closed first, so the toolbars and hint are worked out without it.
    CloseMenu(editor.m_itemMenu, editor);
    editor.m_UpdateToolbarAndHint();
    InvalidateWholeView(editor);
}

} // namespace Tarvex::editor
