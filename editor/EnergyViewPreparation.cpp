/*
 * Prepares what the energy view shows of one floor. The heat-loss runs are fetched first; each is
 * then cut at the user's splits, and every section gets a length label and, where the run has a
 * wall height, a height label below it. Walls, items and titles of the rooms follow, then the
 * window and item labels and the floor title. Labels and section lines are appended to m_drawData,
 * while the run information stays in the floor's own drawing data because the item labels are laid
 * out from it at the end.
 */
#include "editor/EnergyViewPreparation.h"

#include <cmath>
#include <cstdint>

#include "core/NumberFormat.h"
#include "core/RealGeometry.h"
#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/FrameServices.h"
#include "editor/ItemEditorServices.h"
#include "editor/RoomPreparation.h"
#include "editor/ToolbarServices.h"
#include "mesh/HeatLossRuns.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/FloorHeatLossQueries.h"
#include "model/FloorMeshService.h"
#include "model/items/CRoomItem.h"
#include "render/DrawDataInEditor.h"

namespace Tarvex::editor {

namespace {

// Runs of this type show "n/a" in place of their length and height.
constexpr int32_t s_excludedType = 5;
constexpr int32_t s_labelWidth = 44;
constexpr int32_t s_labelHeight = 18;

// The vector scaled to the length; a zero vector stays zero.
CRealPoint ScaledAlong(CRealPoint vector, double length)
{
    // A zero vector has no direction to scale along, so it is returned before the length is set.
    if (vector.m_x == 0.0 && vector.m_y == 0.0)
        return vector;
    SetRealVectorLength(vector, length);
    return vector;
}

int32_t RoundedLength(double length) { return static_cast<int32_t>(std::round(length)); }

// Rooms that take no part in the heat-loss plan's walls.
bool IsLeftOutOfEnergyView(const CRoom& room)
{
    // One match is enough to leave the room out. Both the wall preparation and the item
    // preparation use this test, so a new condition here affects the two together.
    return room.m_extension == 4 || room.m_outside != 0 || room.m_IsSide() || room.m_isExternal != 0;
}

} // namespace

std::vector<std::shared_ptr<HeatLossInfoUserSplit>>
SelectHeatLossSplits(const std::vector<std::shared_ptr<HeatLossInfoUserSplit>>& splits,
                     const mesh::MeshHeatLossInfo& run)
{
    std::vector<std::shared_ptr<HeatLossInfoUserSplit>> selected;
    const auto runEdge = run.m_edge.lock();
    for (const auto& split : splits) {
        if (!split)
            continue;
        const auto edge = split->m_edge.lock();
        // Two expired edges would both lock to null and compare equal; testing the split's edge
        // first keeps such a split from matching. The section start has to agree as well, since
        // runs on the same edge are told apart by it.
        if (edge && edge == runEdge && split->m_sectionStart == run.m_sectionStart)
            selected.push_back(split);
    }
    return selected;
}

LabelColours GetHeatLossLabelColours(int32_t heatLossType)
{
    switch (heatLossType) {
    case 0:
        return GetLabelColours(0);
    case 1:
        return GetLabelColours(1);
    case 2:
        return GetLabelColours(2);
    // Types 4 and 6 share one set of colours. Type 3, the excluded type 5 and unknown values take
    // the default set.
    case 4:
    case 6:
        return GetLabelColours(4);
    default:
        return GetLabelColours(3);
    }
}

CMRect PlaceLabelRect(const CQVRMapping& mapping, const CRealPoint& point, const CMRect& planArea)
{
    const CMPoint plan(static_cast<int32_t>(std::round(point.m_x)), static_cast<int32_t>(std::round(point.m_y)));
    const CMPoint pixel = mapping.m_PlanToScreen(plan);
    // A point at pixel (100,50) gives the box (78,41,122,59).
    CMRect rect(pixel.m_x - s_labelWidth / 2, pixel.m_y - s_labelHeight / 2, pixel.m_x + s_labelWidth / 2,
                pixel.m_y + s_labelHeight / 2);
    auto shift = [&rect](int32_t dx, int32_t dy) {
        rect = CMRect(rect.m_left + dx, rect.m_top + dy, rect.m_right + dx, rect.m_bottom + dy);
    };
    // The order of the shifts decides which side wins when the area is too small: a box centred at
    // x 10 first moves from -12..32 to 0..44, and with the area's right at 30 it then moves to
    // -14..30. In the same way the bottom wins over the top.
    if (rect.m_left < 0)
        shift(-rect.m_left, 0);
    if (rect.m_right > planArea.m_right)
        shift(planArea.m_right - rect.m_right, 0);
    if (rect.m_top < planArea.m_top)
        shift(0, planArea.m_top - rect.m_top);
    if (rect.m_bottom > planArea.m_bottom)
        shift(0, planArea.m_bottom - rect.m_bottom);
    return rect;
}

} // namespace Tarvex::editor

using Tarvex::editor::HeatLossSectionLabel;

// Adds the length label of one section and, below it, the height label of its run. The point is
// the section's centre in plan units; lastPart is 1 for the section after the last split and 0
// otherwise.
void CQVRBaseApp_Edit::m_AddHeatLossLabel(const CMRect& planArea, int unitType, const CRealPoint& point, int32_t length,
                                          const Tarvex::mesh::MeshHeatLossInfo& run,
                                          const std::shared_ptr<Tarvex::editor::HeatLossInfoUserSplit>& split,
                                          int lastPart)
{
    CQVRDrawTextMeasurer* measurer = m_GetTextMeasurer();
    if (!m_drawData || !m_data || !measurer)
        return;
    const bool excluded = run.m_heatLossType == Tarvex::editor::s_excludedType;
    std::string text;
    if (excluded)
        text = "n/a";
    else if (length != 0)
        text = FormatMeasurement(length, unitType, false);
    // A length of 0 leaves the text empty unless the run is excluded, and the return then drops
    // the height label too, so a height never stands without a length above it.
    if (text.empty())
        return;
    const double defaultSize = static_cast<double>(static_cast<float>(m_GetFontSize(0)));
    // The box is placed before the text is laid out, and the height label is derived from this
    // placed box, so both labels keep the same left and right edges.
    CMRect rect = Tarvex::editor::PlaceLabelRect(m_data->m_mapping, point, planArea);

    HeatLossSectionLabel label;
    label.label = Tarvex::MakeTextLabel(*measurer, defaultSize, text, rect, false, 0.0);
    label.colours = Tarvex::editor::GetHeatLossLabelColours(run.m_heatLossType);
    label.run = run;
    label.split = split;
    label.lastPart = lastPart;
    label.kind = 0;
    m_drawData->m_heatLossLengthLabels.push_back(label);

    if (run.m_wallHeight <= 0)
        return;
    const std::string height = excluded ? std::string("n/a") : FormatMeasurement(run.m_wallHeight, unitType, false);
    if (height.empty())
        return;
    // The box height plus a gap of 4 pixels: a box from 41 to 59 puts the height label at 63 to
    // 81. The moved box is not fitted into the plan area again, so it can reach past the bottom.
    const int32_t down = static_cast<int32_t>(rect.m_Height()) + 4;
    rect = CMRect(rect.m_left, rect.m_top + down, rect.m_right, rect.m_bottom + down);
    HeatLossSectionLabel heightLabel;
    heightLabel.label = Tarvex::MakeTextLabel(*measurer, defaultSize, "h: " + height, rect, false,
                                              0.7 * static_cast<double>(m_GetFontSize(0)));
    heightLabel.colours = Tarvex::LabelColours{0x808080, 0x404040, 0xFFFFFF, 255};
    heightLabel.run = run;
    // Kind 1 marks a height label, kind 0 a length label. The split is left unset here, as the
    // height belongs to the whole run.
    heightLabel.kind = 1;
    m_drawData->m_heatLossHeightLabels.push_back(heightLabel);
}

void CQVRBaseApp_Edit::m_PrepareEpcItems(Tarvex::DrawDataForRoom& roomData, const std::shared_ptr<CRoom>& room)
{
    if (!room || Tarvex::editor::IsLeftOutOfEnergyView(*room))
        return;
    // The loop runs over a copy, so it stays valid if preparing an item changes the room's list.
    const auto items = room->m_items;
    for (const auto& item : items)
        if (item && item->m_IsShownOnEpcPlan())
            m_GetItemEditorServices().m_PrepareItem(*this, roomData.m_GetDrawDataForItem(item), item, true, 1);
}

// Fills the drawing data for the energy view of one floor. It does nothing once the floor has
// expired, or without a plan or drawing data.
void CQVRBaseApp_Edit::m_PrepareEnergyView(Tarvex::editor::DrawDataForFloorInEditor& floorData)
{
    const std::shared_ptr<CFloor> floor = floorData.m_floor.lock();
    if (!floor || !m_data || !m_drawData)
        return;
    CQVRData& plan = *m_data;
    // The mesh made for heat loss takes precedence; the floor's ordinary mesh serves until there
    // is one.
    const std::shared_ptr<Tarvex::mesh::Mesh> mesh = floor->m_heatLossMesh ? floor->m_heatLossMesh : floor->m_mesh;
    // Cleared first, so that without a mesh service no runs from an earlier pass remain.
    floorData.m_heatLossInfo.reset();
    if (plan.m_services.meshService)
        floorData.m_heatLossInfo = plan.m_services.meshService->m_MakeFloorHeatLossInfo(
            *floor, mesh.get(), m_GetToolbarServices().m_GetEnergyViewExtension(*this));

    const CMRect planArea = m_GetPlanArea();
    const int unitType = plan.m_GetEditorSizeFormat();
    const StandardThicknesses thicknesses = plan.m_GetThicknesses();
    if (floorData.m_heatLossInfo) {
        for (const auto& runPointer : floorData.m_heatLossInfo->m_GetRuns()) {
            // The direction of a run comes from its first two points, so a run with fewer cannot
            // be placed.
            if (!runPointer || runPointer->m_points.size() < 2)
                continue;
            const Tarvex::mesh::MeshHeatLossInfo& run = *runPointer;
            const CRealPoint start = run.m_points[0];
            const CRealPoint along = run.m_points[1] - run.m_points[0];
            int32_t length = 0;
            // A stored length above 0 wins over the one computed from the run. Excluded runs keep
            // 0, as their label does not show a number.
            if (run.m_heatLossType != Tarvex::editor::s_excludedType)
                length = Tarvex::editor::RoundedLength(run.m_length > 0.0 ? run.m_length : run.m_GetLength());
            // If the edge has expired the depth stays 0: the labels then sit on the run's own line
            // and the section lines have no extent.
            double depth = 0.0;
            if (const auto edge = run.m_edge.lock())
                depth = edge->m_GetOffsets(thicknesses) + edge->m_GetWallThickness(thicknesses);
            // The run's direction turned by a quarter: along (100,0) gives the normal (0,-100).
            // With a depth of 30, outer lies at (0,-30) from the start and middle, where the
            // labels go, at (0,-15).
            const CRealPoint normal(along.m_y, -along.m_x);
            const CRealPoint outer = start + Tarvex::editor::ScaledAlong(normal, depth);
            const CRealPoint middle = start + Tarvex::editor::ScaledAlong(normal, depth / 2.0);
            const double runLength = along.m_Length();
            const auto splits = Tarvex::editor::SelectHeatLossSplits(m_state->m_heatLossSplits, run);
            if (splits.empty()) {
                m_AddHeatLossLabel(planArea, unitType, middle + Tarvex::editor::ScaledAlong(along, runLength / 2.0),
                                   length, run, nullptr, 0);
                continue;
            }
            // Each section is measured from the split before it, so the splits need to come in
            // ascending position; they are not sorted here. With a run of 400 and splits at 100
            // and 250, the loop puts labels at 50 and 175 with lengths 100 and 150.
            double previous = 0.0;
            for (const auto& split : splits) {
                const double position = split->m_position;
                m_AddHeatLossLabel(planArea, unitType,
                                   middle + Tarvex::editor::ScaledAlong(along, (position - previous) / 2.0 + previous),
                                   Tarvex::editor::RoundedLength(position - previous), run, split, 0);
                // The section line crosses the wall at the split, from the run's line to the outer
                // side, and is stored as a point and a vector.
                const CRealPoint from = start + Tarvex::editor::ScaledAlong(along, position);
                const CRealPoint to = outer + Tarvex::editor::ScaledAlong(along, position);
                m_drawData->m_sectionLines.emplace_back(from, to - from);
                previous = position;
            }
            // The rest after the last split: for 400 with the last split at 250, the label sits at
            // 325 and shows 150. Its length is taken from the run's displayed length, not from the
            // distance between the points, as the two can differ. It carries the last split again,
            // and the final 1 tells it from the section before that split.
            m_AddHeatLossLabel(planArea, unitType,
                               middle + Tarvex::editor::ScaledAlong(along, (runLength - previous) / 2.0 + previous),
                               length - Tarvex::editor::RoundedLength(previous), run, splits.back(), 1);
        }
    }

    // A copy of the room list, so that both loops see the same rooms even if the preparation
    // changes the floor's list.
    const auto rooms = floor->m_rooms;
    for (const auto& room : rooms) {
        // Rooms in the roof are skipped for the walls only; the next loop still prepares their
        // items.
        if (!room || Tarvex::editor::IsLeftOutOfEnergyView(*room) || room->m_isRoomInRoof != 0)
            continue;
        m_PrepareExtraWalls(*room, m_GetTextMeasurer());
        room->m_CalcWallDrawPoints(plan.m_mapping);
    }
    for (const auto& room : rooms) {
        if (!room)
            continue;
        const auto roomData = floorData.m_GetDrawDataForRoom(room);
        if (!roomData)
            continue;
        m_PrepareEpcItems(*roomData, room);
        // Titles are prepared even for rooms left out of the energy view, since only the item
        // preparation before it tests for them.
        Tarvex::editor::PrepareNamedAreaTitles(*this, room, *roomData);
    }

    Tarvex::CollectWindowLabels(*floor, m_drawData->m_windowLabels);
    // Item labels need a measurer for their layout and are skipped without one. The run
    // information passed along is null when none was made.
    if (CQVRDrawTextMeasurer* measurer = m_GetTextMeasurer())
        Tarvex::LayOutItemLabels(*measurer, floorData.m_heatLossInfo.get(), m_drawData->m_itemLabels);
    m_PrepareFloorTitle(*floor, true, floorData);
}
