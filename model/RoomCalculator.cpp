#include "model/RoomCalculator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/ModelGeometry.h"
#include "model/items/CRoomItem.h"

using namespace Tarvex::model_geometry;

namespace Tarvex {

void RoomCalculator::m_RecalculateRoom(CRoom& room, CQVRData* plan, const CQVRMapping& mapping, int /*flag*/)
{
    room.m_Recalculate(plan, mapping);
}

void RoomCalculator::m_AfterRoomChanged(CRoom&) {}

StandardThicknesses RoomCalculator::m_ThicknessesForRoom(const CRoom& room, StandardThicknesses plan)
{
    if (room.m_isExternal != 0)
        plan.external = 100;
    return plan;
}

void RoomCalculator::m_CalculateRoom(CRoom& room, CQVRData* plan, const CQVRMapping& mapping)
{
    bool changed = false;
    for (const auto& wall : room.m_walls)
        changed = CalculateWallSections(wall, plan, mapping, 0) || changed;
    const StandardThicknesses thicknesses = m_ThicknessesForRoom(room, room.m_GetThicknesses());
    for (const auto& wall : room.m_walls)
        wall->m_RecalcSectionRects(thicknesses);
    if (changed)
        room.m_sectionsChanged = 1;
    for (const auto& item : room.m_items)
        if (item && item->m_scriptName.empty())
            item->m_ClearCachedDrawing();
}

void RoomCalculator::m_CalculateFloor(CFloor& floor, const CQVRMapping& mapping, int /*flag*/)
{
    floor.m_RecalculateRooms(*this, false, mapping);
    for (const auto& room : floor.m_rooms)
        room->m_ReconnectWalls();
    floor.m_calculated = true;
}

namespace {

struct Span {
    int32_t start = 0;
    int32_t end = 0;
    std::shared_ptr<CNormalWall> other;
};

// Spans of the wall that face an opposite wall of another room of the floor
// across at most the largest standard thickness.
std::vector<Span> FindSharedSpans(const CNormalWall& wall, const CFloor& floor, StandardThicknesses thicknesses)
{
    std::vector<Span> spans;
    const auto room = wall.m_GetRoom();
    const int32_t length = wall.m_GetLength();
    if (length <= 0 || wall.m_IsCurved())
        return spans;
    const CMLine line = wall.m_GetLine();
    const CMPoint outward = wall.m_GetOutwardNormal(1000);
    const double reach = std::max(thicknesses.internal, thicknesses.external) + 1.0;
    for (const auto& otherRoom : floor.m_rooms) {
        if (otherRoom == room)
            continue;
        for (const auto& other : otherRoom->m_walls) {
            if (other->m_IsCurved() || other->m_vector.m_IsZero())
                continue;
            if (Cross(other->m_vector, wall.m_vector) != 0 || Dot(other->m_vector, wall.m_vector) >= 0)
                continue;
            const double across = double(Dot(other->m_start - wall.m_start, outward)) / 1000.0;
            if (across < -0.5 || across > reach)
                continue;
            const double a = AlongReal(line, other->m_start);
            const double b = AlongReal(line, other->m_GetEndPoint());
            const int32_t from = Clamp32(std::max(0.0, std::min(a, b)));
            const int32_t to = Clamp32(std::min(double(length), std::max(a, b)));
            if (to - from >= 1)
                spans.push_back({from, to, other});
        }
    }
    std::sort(spans.begin(), spans.end(), [](const Span& x, const Span& y) { return x.start < y.start; });
    // Overlapping spans keep the part of the later one beyond the earlier.
    std::vector<Span> result;
    for (const Span& span : spans) {
        if (!result.empty() && span.start < result.back().end) {
            if (span.end <= result.back().end)
                continue;
            result.push_back({result.back().end, span.end, span.other});
        } else {
            result.push_back(span);
        }
    }
    return result;
}

} // namespace

bool CalculateWallSections(const std::shared_ptr<CNormalWall>& wall, CQVRData* plan, const CQVRMapping& /*mapping*/,
                           int /*flag*/)
{
    if (!wall)
        return false;
    auto room = wall->m_GetRoom();
    CFloor* floor = room ? room->m_GetFloor() : nullptr;
    const StandardThicknesses thicknesses = plan ? plan->m_GetThicknesses() : StandardThicknesses();
    const int32_t length = wall->m_GetLength();
    std::vector<Span> spans;
    if (floor)
        spans = FindSharedSpans(*wall, *floor, thicknesses);
    // The whole wall, shared spans and the exterior gaps between them.
    std::vector<Span> wanted;
    int32_t position = 0;
    for (const Span& span : spans) {
        if (span.start > position)
            wanted.push_back({position, span.start, nullptr});
        wanted.push_back(span);
        position = span.end;
    }
    if (position < length || wanted.empty())
        wanted.push_back({position, length, nullptr});

    const auto& old = wall->m_sections;
    bool same = old.size() == wanted.size();
    for (size_t i = 0; same && i < old.size(); ++i)
        same = old[i]->m_start == wanted[i].start && old[i]->m_end == wanted[i].end
            && old[i]->m_otherWall.lock() == wanted[i].other;
    if (same)
        return false;

    auto previousSections = wall->m_sections;
    wall->m_sections.clear();
    for (const Span& span : wanted) {
        auto section = AppendWallSection(wall, span.other, span.start, span.end);
        // A custom thickness stays with the span that holds its old middle.
        const int32_t middle = static_cast<int32_t>((int64_t(span.start) + span.end) / 2);
        for (const auto& before : previousSections)
            if (before->m_start <= middle && middle <= before->m_end && before->m_customThickness > 0)
                section->m_customThickness = before->m_customThickness;
    }
    wall->m_cachedThickness = -1;
    return true;
}

} // namespace Tarvex
