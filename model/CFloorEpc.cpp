// A floor's part in the EPC totals.

#include <cmath>
#include <limits>

#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/EpcTotals.h"
#include "model/FloorHeatLossQueries.h"
#include "model/items/CRoomItem.h"
#include "model/items/ItemTypes.h"

namespace {

// Whole millimetres, half away from zero, held to the 32-bit range; a length
// that is not a number counts as 0.
int32_t RoundLength(double length)
{
    if (!std::isfinite(length))
        return 0;
    const double rounded = std::round(length);
    if (rounded >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (rounded <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

// A room takes part in the totals unless its extension is "n/a" (4) or its
// main area has no room type, which makes its effective extension "n/a".
bool TakesPart(const CRoom& room) { return room.m_GetEffectiveExtension() != 4; }

bool HoldsBathOrShower(const CRoom& room)
{
    for (const auto& item : room.m_items) {
        const int32_t code = item->m_GetItemTypeCode();
        if (code == Tarvex::ToInt(Tarvex::ItemTypeCode::Bath) || code == Tarvex::ToInt(Tarvex::ItemTypeCode::Shower))
            return true;
    }
    return false;
}

} // namespace

void CFloor::m_AddToEpcTotals(EpcTotals& totals, const Tarvex::FloorHeatLossQueries& heatLoss) const
{
    if (m_plan) {
        totals.m_totalArea = m_GetTotalArea(std::nullopt, *m_plan);
        totals.m_roomInRoofArea = m_GetRoomInRoofArea(std::nullopt, *m_plan);
        totals.m_averageCeilingHeight = m_GetAverageCeilingHeight(std::nullopt, *m_plan);
    }

    // Heated-corridor runs (type 3) and excluded runs (5) are not summed.
    const auto runs = heatLoss.m_GetRunLengthsByHeatLossType();
    const auto bays = heatLoss.m_GetBayLengthsByHeatLossType();
    totals.m_heatLossPerimeter = RoundLength(runs[0] + bays[0]);
    totals.m_uhCorridorAltWallPerimeter
        = RoundLength(runs[4] + bays[4] + heatLoss.m_GetAlternativeWallLength() + bays[2]);
    totals.m_glazedPerimeter = RoundLength(runs[6]);
    totals.m_partyWallPerimeter = RoundLength(runs[1]);

    // The house-side areas are not rooms of the list and are not visited.
    for (const auto& room : m_rooms) {
        if (!TakesPart(*room)) {
            for (const auto& item : room->m_items)
                AddEpcCount(totals.m_totalOpenings, item->m_GetOpeningsIntoCountedRoom());
            continue;
        }
        if (room->m_IsHabitable() != 0) {
            AddEpcCount(totals.m_habitableRooms, 1);
            if (room->m_IsHeated() != 0)
                AddEpcCount(totals.m_heatedRooms, 1);
        }
        AddEpcCount(totals.m_lowEnergyBulbs, room->m_lightsLowEnergy);
        AddEpcCount(totals.m_standardBulbs, room->m_lightsStandard);
        AddEpcCount(totals.m_cflBulbs, room->m_lightsCFL);
        for (const auto& item : room->m_items)
            item->m_AddToEpcTotals(totals, heatLoss);
    }
    for (const auto& room : m_rooms)
        if (TakesPart(*room) && HoldsBathOrShower(*room))
            AddEpcCount(totals.m_bathOrShowerRooms, 1);
}
