/*
 * Saves curved stairs as JSON and restores them from JSON or through the old loader. Both reading
 * paths fill the item first and then put it on its floor's list of stairs.
 */
#include "model/items/stairs/CRoomItemStairsCurved.h"

#include <nlohmann/json.hpp>

#include "model/items/ItemJson.h"
#include "model/items/ItemJsonMembers.h"
#include "model/items/OldLoader_RoomItem_Interface.h"

CRoomItemStairsCurved::CRoomItemStairsCurved(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t subType)
    : CRoomItemStairs(room, document, subType),
      m_curvedline(CMLine(), CMLine(), CMLine(), CurveControl(), CurveControl())
{
}

void CRoomItemStairsCurved::m_AddJsonMembers(ItemJsonMembers& members) const
{
    CRoomItem::m_AddJsonMembers(members);
    // The class key and member names must match those m_ReadJson looks up, or saved curves would
    // not come back.
    members["roomItemStairsCurved"] = {
        {"breakAtStep", m_breakAtStep},
        {"breakOtherAtStep", m_breakOtherAtStep},
        {"curvedline", m_curvedline.m_ToJson()},
    };
}

void CRoomItemStairsCurved::m_ReadJson(CQVRData* loadContext, const nlohmann::json& json)
{
    CRoomItem::m_ReadJson(loadContext, json);
    if (const nlohmann::json* stairs = Tarvex::FindClassObject(json, "roomItemStairsCurved")) {
        Tarvex::ReadJsonInt(*stairs, "breakAtStep", m_breakAtStep);
        Tarvex::ReadJsonInt(*stairs, "breakOtherAtStep", m_breakOtherAtStep);
        if (const nlohmann::json* curve = Tarvex::FindJsonValue(*stairs, "curvedline"))
            m_curvedline.m_FromJson(*curve);
    }
    // Stands outside the block above, so stairs whose record lacks the class object are still
    // listed, with their break steps and curve left unchanged.
    m_AddToFloorStairs();
}

void CRoomItemStairsCurved::m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader)
{
    loader.m_ReadStairsCurved(*this);
    m_AddToFloorStairs();
}
