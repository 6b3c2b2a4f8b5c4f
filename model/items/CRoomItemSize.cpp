/*
 * Stores and loads a size label and chooses the text it shows. JSON loading runs through the base
 * class and then adds autoMax, while archive loading copies its common fields from a record that
 * has already been read.
 */
#include "model/items/CRoomItemSize.h"

#include <nlohmann/json.hpp>

#include "core/CXArchive.h"
#include "model/items/ItemJson.h"
#include "model/items/ItemJsonMembers.h"

using nlohmann::json;

CRoomItemSize::CRoomItemSize(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t subType)
    : CRoomItemHyper(room, document, subType)
{
}

void CRoomItemSize::m_AddJsonMembers(ItemJsonMembers& members) const
{
    CRoomItemHyper::m_AddJsonMembers(members);
    members["roomItemSize"] = json{{"autoMax", m_autoMax}};
}

void CRoomItemSize::m_ReadJson(CQVRData* loadContext, const json& object)
{
    CRoomItemHyper::m_ReadJson(loadContext, object);
    if (const json* own = Tarvex::FindClassObject(object, "roomItemSize"))
        Tarvex::ReadJsonBool(*own, "autoMax", m_autoMax);
}

bool CRoomItemSize::m_ReadFromArchive(CXArchive& archive, const std::shared_ptr<CRoom>&,
                                      const HyperArchiveRecord& record, int32_t fileVersion)
{
    // Older files have no such byte; reading one would shift all that follows. There m_autoMax
    // keeps its current value.
    if (fileVersion > 7010399)
        m_autoMax = archive.m_ReadByte() != 0;
    m_caption = record.caption;
    m_contentsMarked = record.contentsMarked;
    m_SetDescriptionFromArchive(record.description);
    m_tags = record.tags;
    return true;
}

// Both flags are needed, the user's permission and the room's mark.
std::string CRoomItemSize::m_GetMaxText() const { return m_autoMax && m_isMaxSize ? "max" : ""; }

std::string CRoomItemSize::m_GetMeasureText() const
{
    std::string text = m_GetCaption();
    return text.empty() ? m_GetMaxText() : text;
}
