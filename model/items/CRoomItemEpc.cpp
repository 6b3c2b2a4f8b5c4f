// The item's part in the EPC totals of its floor.

#include "model/items/CRoomItem.h"

#include "model/CWall.h"
#include "model/CWallSection.h"
#include "model/EpcTotals.h"
#include "model/FloorHeatLossQueries.h"

void CRoomItem::m_AddToEpcTotals(EpcTotals& totals, const Tarvex::FloorHeatLossQueries& heatLoss) const
{
    if (!m_IsWallItem())
        return;
    auto wall = m_GetWall();
    if (!wall || !wall->m_IsNormalWall())
        return;
    // Only an opening in the building's outside counts: the section under the
    // item bounds the building and has no wall on its other side.
    auto section = wall->m_GetSectionAt(m_onSide);
    if (section && section->m_IsExterior())
        m_AddOpeningToEpcTotals(heatLoss, totals);
}

void CRoomItem::m_AddOpeningToEpcTotals(const Tarvex::FloorHeatLossQueries& heatLoss, EpcTotals& totals) const
{
    ItemEpcCounts counts;
    m_AddToEpcCounts(counts, &heatLoss);
    for (const auto& [glazingCode, count] : counts.openingsByCategory)
        AddEpcCount(totals.m_windowsByGlazing[glazingCode], count);
    AddEpcCount(totals.m_windowsDraftProofingIgnored, counts.draughtProofing[0]);
    AddEpcCount(totals.m_windowsNotDraftProofed, counts.draughtProofing[1]);
    AddEpcCount(totals.m_windowsDraftProofed, counts.draughtProofing[2]);
    AddEpcCount(totals.m_totalOpenings, counts.openings);
}

int32_t CRoomItem::m_GetOpeningsIntoCountedRoom() const { return 0; }
