#include "model/CNamedArea.h"

#include <algorithm>
#include <cstdint>
#include <cmath>

#include "core/NumberFormat.h"
#include "model/CExtraWall.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/RoomDescriber.h"
#include "model/items/CRoomItem.h"
#include "model/items/RecreateItemMetaDraw.h"

namespace {

// sin(0.5 degrees): how far from a right angle a corner may be.
constexpr double kRightAngleTolerance = 0.0087;

// Two walls of non-zero length that meet at a right angle: their dot product
// is near zero relative to their lengths. Corners lie on whole millimetres,
// so the corners of a rectangle turned on the plan are rounded and its angles
// are right only within a margin; half a degree is well above that rounding
// for walls longer than a few hundred millimetres and well below any corner
// drawn on purpose.
bool MeetAtRightAngle(const CMPoint& first, const CMPoint& second)
{
    const double ax = first.m_x, ay = first.m_y, bx = second.m_x, by = second.m_y;
    const double lengths = std::hypot(ax, ay) * std::hypot(bx, by);
    if (lengths <= 0.0)
        return false;
    return std::fabs(ax * bx + ay * by) <= lengths * kRightAngleTolerance;
}

} // namespace

CNamedArea::CNamedArea(const std::shared_ptr<CRoom>& room) : m_room(room) { }

void CNamedArea::m_SetAreaType(int32_t areaType)
{
    if (areaType == m_areaType)
        return;
    m_areaType = areaType;
    // The description items follow the area type; the description code
    // rebuilds the list. Without it the items stay as they are rather than
    // losing descriptions.
    auto room = m_room.lock();
    CQVRData* plan = room ? room->m_GetData() : nullptr;
    if (plan && plan->m_services.describer)
        plan->m_services.describer->m_RebuildHypers(*this);
}

CNamedArea::HyperState CNamedArea::m_ReadHyper(const CRoomItem& item)
{
    HyperState state;
    state.kind = item.m_subType;
    state.description = item.m_description;
    state.isPreRoom = item.m_isPreRoom != 0;
    return state;
}

std::string CNamedArea::m_GetHyperDescription(int32_t kind) const
{
    for (const auto& hyper : m_hypers)
        if (hyper) {
            const HyperState state = m_ReadHyper(*hyper);
            if (state.kind == kind)
                return state.description;
        }
    return {};
}

std::string CNamedArea::m_ListItemDescriptions(int32_t subType) const
{
    std::string text;
    for (const auto& hyper : m_hypers) {
        if (!hyper)
            continue;
        const HyperState state = m_ReadHyper(*hyper);
        if (state.kind != subType || state.isPreRoom || state.description.empty())
            continue;
        std::string description = state.description;
        const size_t last = description.find_last_not_of(" \t\r\n");
        description.erase(last == std::string::npos ? 0 : last + 1);
        text += ", " + description;
    }
    return text;
}

bool CNamedArea::m_HasUserTitle() const
{
    // The title's shown name, or the area's name when it has no title item.
    const std::string name = m_titleItem ? m_titleItem->m_GetShownTitle() : m_titleText;
    return !name.empty() && name != "(New_Room)" && name != "(No_Title)";
}

bool CNamedArea::m_ShowsSize(bool metresFlag, bool feetFlag) const
{
    if (m_showSizeOnFloorPlan == 1)
        return true;
    if (m_showSizeOnFloorPlan != -1 || (!metresFlag && !feetFlag))
        return false;
    auto room = m_room.lock();
    if (!room || room->m_walls.size() != 4 || room->m_extraWalls.size() >= 16)
        return false;
    // A rectangle, whichever way it is turned: four straight walls, each
    // meeting the next at a right angle.
    const auto& walls = room->m_walls;
    for (const auto& wall : walls)
        if (!wall || wall->m_IsCurved())
            return false;
    for (std::size_t i = 0; i < walls.size(); ++i)
        if (!MeetAtRightAngle(walls[i]->m_vector, walls[(i + 1) % walls.size()]->m_vector))
            return false;
    // Automatic sizes suit rooms that are not far from square: the longest
    // and the shortest side differ by at most 1500.
    int64_t longest = 0;
    int64_t shortest = INT64_MAX;
    for (const auto& wall : room->m_walls) {
        longest = std::max<int64_t>(longest, wall->m_GetLength());
        shortest = std::min<int64_t>(shortest, wall->m_GetLength());
    }
    if (longest - shortest > 1500)
        return false;
    return true;
}

std::string CNamedArea::m_GetSizeText(bool shortForm) const
{
    if (!m_mainMeasures)
        return {};
    const int32_t width = m_mainMeasures->m_lines.m_width->m_size;
    const int32_t length = m_mainMeasures->m_lines.m_length->m_size;
    if (width <= 0 || length <= 0)
        return {};
    const char* format = shortForm ? "%.1f" : "%.2f";
    return FormatDouble(format, width / 1000.0) + "m x " + FormatDouble(format, length / 1000.0) + "m";
}

void CNamedArea::m_PlaceMeasures(const CQVRMapping& mapping, int kind)
{
    if (auto room = m_room.lock())
        room->m_PlaceMeasures(*this, mapping, kind);
}

void CNamedArea::m_RecreateMetaDraw(Tarvex::ItemContext* context, const CQVRMapping& mapping, int /*flag*/,
                                    Tarvex::RecreateItemMetaDraw& rebuilder)
{
    auto room = m_room.lock();
    if (m_titleItem) {
        m_titleItem->m_ClearCachedDrawing();
        rebuilder.m_RecreateForItem(room ? room->m_GetData() : nullptr, context, m_titleItem);
    }
    m_PlaceMeasures(mapping, 1);
    if (room && room->m_checkSizesMode == 2)
        m_PlaceMeasures(mapping, 2);
}
