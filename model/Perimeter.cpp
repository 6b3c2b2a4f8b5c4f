/*
 * Turns the perimeter sections of a floor's plain rooms into perimeter walls and carries heat-loss
 * stretches over to them. The floor's rebuild looks for sections not yet covered, follows the
 * links to the next exterior section from there, and then sizes the info lists of those rooms'
 * walls to match. An info list and the sorted result of m_GetWallsAlong are paired by index alone,
 * so the list must be synced before an info is looked up.
 */
#include "model/Perimeter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/IntegerGeometry.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/WallPerimeterInfo.h"

namespace {

// The position of the section in its wall's list, or -1.
int32_t IndexInWall(const CWall& wall, const CWallSection* section)
{
    for (std::size_t i = 0; i < wall.m_sections.size(); ++i)
        if (wall.m_sections[i].get() == section)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t Difference(int32_t to, int32_t from)
{
    // Subtracting in 64 bits cannot overflow. From 0 to -2147483648 gives 100000, while from 1 to
    // -2147483648 is one lower still and is clamped to -2147483647.
    int64_t difference = int64_t(to) - from;
    if (difference == std::numeric_limits<int32_t>::min())
        return 100000;
    return static_cast<int32_t>(std::clamp<int64_t>(difference, -std::numeric_limits<int32_t>::max(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

bool IsPlainRoomForPerimeter(const CRoom& room)
{
    // Both passes of m_RebuildPerimeter ask this, so the rooms searched for starting sections are
    // also the ones whose walls get their info lists sized.
    return room.m_extension != 4 && room.m_outside == 0 && !room.m_IsSide() && room.m_isExternal == 0;
}

// ---- perimeter walls --------------------------------------------------------------

CMPoint CPerimeterWall::m_GetStartPoint() const
{
    if (m_sections.empty())
        return CMPoint();
    const CPerimeterSection& first = m_sections.front();
    auto wall = first.m_wall.lock();
    if (!wall)
        return CMPoint();
    // An index of -1, or one beyond the wall's present sections, falls back to the start of the
    // whole wall.
    if (first.m_sectionIndex >= 0 && static_cast<std::size_t>(first.m_sectionIndex) < wall->m_sections.size())
        return wall->m_GetPointAt(wall->m_sections[static_cast<std::size_t>(first.m_sectionIndex)]->m_start);
    return wall->m_start;
}

void CPerimeterWall::m_CalcGeometry(int32_t thickness)
{
    CMPoint start = m_GetStartPoint();
    CMPoint end;
    if (!m_sections.empty()) {
        const CPerimeterSection& last = m_sections.back();
        if (auto wall = last.m_wall.lock()) {
            if (last.m_sectionIndex >= 0 && static_cast<std::size_t>(last.m_sectionIndex) < wall->m_sections.size())
                end = wall->m_GetPointAt(wall->m_sections[static_cast<std::size_t>(last.m_sectionIndex)]->m_end);
            else
                end = wall->m_GetEndPoint();
        }
    }
    m_startPoint = start;
    m_direction = CMPoint(Difference(end.m_x, start.m_x), Difference(end.m_y, start.m_y));
    CMPoint offset = m_direction;
    // Three quarters of a turn equal one quarter the other way, so the outer start lies square to
    // the wall, the thickness away from its start.
    RotateVector(offset, 3.0 * M_PI / 2.0);
    SetVectorLength(offset, thickness);
    m_outerStartPoint = CMPoint(CMPoint::m_ClampCoordinate(int64_t(start.m_x) + offset.m_x),
                                CMPoint::m_ClampCoordinate(int64_t(start.m_y) + offset.m_y));
}

// The info at index i belongs to the i-th perimeter wall along the wall. Differing sizes mean the
// list is not synced and give null. The pointer goes into the wall's own list, so a later resize
// can invalidate it.
WallPerimeterInfo* CPerimeterWall::m_FindWallPerimeterInfo(CNormalWall& wall) const
{
    if (!m_perimeter)
        return nullptr;
    auto along = m_perimeter->m_GetWallsAlong(wall);
    if (along.size() != wall.m_wallPerimeterInfo.size())
        return nullptr;
    for (std::size_t i = 0; i < along.size(); ++i)
        if (along[i].get() == this)
            return &wall.m_wallPerimeterInfo[i];
    return nullptr;
}

// Replaces this wall's stretches with copies of the source's and returns whether the source held
// more than one plain default stretch. The result says nothing about whether this wall's previous
// stretches differed.
bool CPerimeterWall::m_TakeHeatLossInfos(const CPerimeterWall& source, int32_t thickness)
{
    bool changed = source.m_heatLossInfos.size() >= 2;
    m_heatLossInfos.clear();
    for (const auto& info : source.m_heatLossInfos) {
        if (!info)
            continue;
        // New objects are needed because the starts and ends are adjusted below, which must not
        // alter the source.
        m_heatLossInfos.push_back(std::make_shared<CHeatLossInfo>(info->GetFirstValue(), info->GetSecondValue(),
                                                                  info->GetThirdValue()));
        if (!changed)
            changed = info->m_start > 0 || info->m_end > 0 || info->m_heatLossType != 0;
    }
    // At least one stretch has to exist, since front and back are used below without a check.
    if (m_heatLossInfos.empty())
        m_heatLossInfos.push_back(std::make_shared<CHeatLossInfo>());
    m_CalcGeometry(thickness);

    // Contiguous stretches: from the start to the end of the wall.
    m_heatLossInfos.front()->m_start = 0;
    m_heatLossInfos.back()->m_end = 0;
    // Each start follows the end before it, which closes gaps and overlaps: stretches 5 to 300 and
    // 320 to 700 become 0 to 300 and 300 to 0, where the last 0 stands for the wall's end.
    for (std::size_t i = 1; i < m_heatLossInfos.size(); ++i)
        if (m_heatLossInfos[i]->m_start != m_heatLossInfos[i - 1]->m_end)
            m_heatLossInfos[i]->m_start = m_heatLossInfos[i - 1]->m_end;

    // The wall behind the first section keeps the stretches as its entries;
    // a perimeter wall without a live first wall has nowhere to write them.
    if (m_sections.empty())
        return changed;
    auto wall = m_sections.front().m_wall.lock();
    if (!wall || !m_perimeter)
        return changed;
    // Syncing comes first because the lookup gives null while the list has the wrong size.
    wall->m_SyncWallPerimeterInfo(*m_perimeter);
    WallPerimeterInfo* info = m_FindWallPerimeterInfo(*wall);
    if (!info)
        return changed;
    info->entries.clear();
    // Each entry holds the position where its type begins: types 1 and 2 meeting at 300 give
    // entries at 0 and 300. A single stretch of type 0 leaves the list empty.
    if (m_heatLossInfos.size() >= 2) {
        info->entries.push_back({0, m_heatLossInfos[0]->m_heatLossType, false, 0});
        for (std::size_t i = 1; i < m_heatLossInfos.size(); ++i)
            info->entries.push_back({m_heatLossInfos[i - 1]->m_end, m_heatLossInfos[i]->m_heatLossType, false, 0});
    } else if (m_heatLossInfos.front()->m_heatLossType != 0) {
        info->entries.push_back({0, m_heatLossInfos.front()->m_heatLossType, false, 0});
    }
    return changed;
}

// ---- perimeters --------------------------------------------------------------------

std::shared_ptr<CPerimeterWall> CPerimeter::m_AddWall()
{
    auto wall = std::make_shared<CPerimeterWall>(this);
    m_walls.push_back(wall);
    return wall;
}

// Serves as the test for sections already covered. A section whose wall has expired never matches,
// not even when a null wall is asked for.
std::shared_ptr<CPerimeterWall> CPerimeter::m_FindWallForSection(const CWall* wall, int32_t sectionIndex) const
{
    for (const auto& perimeterWall : m_walls)
        for (const CPerimeterSection& section : perimeterWall->m_sections) {
            auto held = section.m_wall.lock();
            if (held && held.get() == wall && section.m_sectionIndex == sectionIndex)
                return perimeterWall;
        }
    return {};
}

// Follows the exterior links from the section, adding perimeter walls until the chain ends or
// meets a covered section. Returns whether the first of them reached the last section of the
// starting wall; later passes do not affect the result.
bool CPerimeter::m_BuildWallFrom(const std::shared_ptr<CWallSection>& startSection)
{
    bool passedLast = false;
    bool first = true;
    std::shared_ptr<CWallSection> start = startSection;
    // Each pass builds one perimeter wall; a run cut at the section limit
    // goes on in a new wall from the section that did not fit.
    while (start) {
        auto startWall = std::dynamic_pointer_cast<CNormalWall>(start->m_wall.lock());
        if (!startWall)
            break;
        auto perimeterWall = m_AddWall();
        bool result = false;
        std::shared_ptr<CWallSection> current = start;
        std::shared_ptr<CWallSection> next;
        while (true) {
            auto currentWall = std::dynamic_pointer_cast<CNormalWall>(current->m_wall.lock());
            int32_t index = currentWall ? IndexInWall(*currentWall, current.get()) : -1;
            perimeterWall->m_sections.emplace_back(currentWall, index);
            if (currentWall == startWall && index == static_cast<int32_t>(startWall->m_sections.size()) - 1)
                result = true;
            next = current->m_nextExterior.lock();
            bool goesOn = false;
            if (next && next->m_IsExterior()) {
                CMPoint a = current->m_line.m_direction;
                CMPoint b = next->m_line.m_direction;
                auto roomA = current->m_GetRoom();
                auto roomB = next->m_GetRoom();
                // A perimeter wall runs on only in a straight line, and only between rooms that
                // agree in extension and in the roof flag.
                goesOn = (IsSameDirection(a, b) || IsOppositeDirection(a, b)) && roomA && roomB
                         && roomA->m_extension == roomB->m_extension && roomA->m_isRoomInRoof == roomB->m_isRoomInRoof;
            }
            // The section is added before this check, so next still names the first section left
            // out, and the outer loop can start there.
            if (!goesOn || perimeterWall->m_sections.size() >= s_sectionsPerWall)
                break;
            current = next;
        }
        if (first)
            passedLast = result;
        first = false;
        start.reset();
        // A corner also starts a new wall here, so one call can go round a whole outline. With
        // four one-section walls linked in a ring it builds four perimeter walls, then finds the
        // first section covered and stops.
        if (next && next->m_IsPerimeterSection()) {
            auto nextWall = next->m_wall.lock();
            if (nextWall && !m_FindWallForSection(nextWall.get(), IndexInWall(*nextWall, next.get())))
                start = next;
        }
    }
    return passedLast;
}

// Only the first section's wall counts, so a perimeter wall running over several walls is listed
// for one of them. The order is by distance along the wall, and equal distances keep the order of
// building.
std::vector<std::shared_ptr<CPerimeterWall>> CPerimeter::m_GetWallsAlong(const CWall& wall) const
{
    std::vector<std::pair<int32_t, std::shared_ptr<CPerimeterWall>>> found;
    CMLine line = wall.m_GetLine();
    for (const auto& perimeterWall : m_walls) {
        if (perimeterWall->m_sections.empty())
            continue;
        auto first = perimeterWall->m_sections.front().m_wall.lock();
        if (first.get() != &wall)
            continue;
        found.emplace_back(line.m_DistanceAlong(perimeterWall->m_GetStartPoint()), perimeterWall);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::shared_ptr<CPerimeterWall>> walls;
    for (auto& entry : found)
        walls.push_back(std::move(entry.second));
    return walls;
}

void CPerimeter::m_TakeHeatLossFrom(const CPerimeter& loaded, int32_t thickness)
{
    // With equal counts the walls are paired by index and their positions are not compared.
    if (m_walls.size() == loaded.m_walls.size()) {
        for (std::size_t i = 0; i < m_walls.size(); ++i)
            m_walls[i]->m_TakeHeatLossInfos(*loaded.m_walls[i], thickness);
        return;
    }
    for (const auto& wall : m_walls) {
        const CPerimeterWall* source = nullptr;
        CMPoint start = wall->m_GetStartPoint();
        for (const auto& candidate : loaded.m_walls)
            if (candidate->m_GetStartPoint() == start) {
                source = candidate.get();
                break;
            }
        // Without an equal start point, the starts of the room walls underneath are tried in
        // section order. A wall that finds no source keeps its stretches, and one source may serve
        // several walls.
        for (std::size_t s = 0; !source && s < wall->m_sections.size(); ++s) {
            auto roomWall = wall->m_sections[s].m_wall.lock();
            if (!roomWall)
                continue;
            for (const auto& candidate : loaded.m_walls)
                if (candidate->m_GetStartPoint() == roomWall->m_start) {
                    source = candidate.get();
                    break;
                }
            if (source)
                break;
        }
        if (source)
            wall->m_TakeHeatLossInfos(*source, thickness);
    }
}

// ---- the floor's and the wall's part -------------------------------------------------

void CNormalWall::m_SyncWallPerimeterInfo(const CPerimeter& perimeter)
{
    // Existing infos keep their index; new ones are added, or surplus ones dropped, at the end.
    m_wallPerimeterInfo.resize(perimeter.m_GetWallsAlong(*this).size());
}

void CFloor::m_RebuildPerimeter(int32_t version, std::shared_ptr<CPerimeter>& holder)
{
    auto perimeter = std::make_shared<CPerimeter>(this);
    perimeter->m_madeByLoader = 1;
    for (const auto& room : m_rooms) {
        if (!room || !IsPlainRoomForPerimeter(*room))
            continue;
        for (const auto& wall : room->m_walls)
            for (std::size_t i = 0; i < wall->m_sections.size(); ++i) {
                const auto& section = wall->m_sections[i];
                if (!section || !section->m_IsPerimeterSection()
                    || perimeter->m_FindWallForSection(wall.get(), static_cast<int32_t>(i)))
                    continue;
                // When the first perimeter wall reached this wall's last section, the rest is
                // covered and the search moves to the next wall. Otherwise the later sections are
                // still checked one by one.
                if (perimeter->m_BuildWallFrom(section))
                    break;
            }
    }
    // Syncing waits until all perimeter walls exist, because each list's size depends on the
    // finished set.
    for (const auto& room : m_rooms)
        if (room && IsPlainRoomForPerimeter(*room))
            for (const auto& wall : room->m_walls)
                wall->m_SyncWallPerimeterInfo(*perimeter);
    // The transfer reads the perimeter still in the holder, so it must come before the holder is
    // replaced below. Without a plan there is no thickness, and nothing is transferred.
    if (version < 2022041900 && holder && m_plan)
        perimeter->m_TakeHeatLossFrom(*holder, m_plan->m_GetThicknesses().external);
    holder = perimeter;
    m_perimeter = perimeter;
}
