#include "model/items/CRoomItemSize.h"

#include <nlohmann/json.hpp>

#include "core/CXArchive.h"
#include "model/Measures.h"
#include "model/items/ItemJson.h"

using nlohmann::json;

namespace {

// How the measures read a size label: its typed text (the caption) and the
// two flags that allow "max".
Tarvex::Measures::SizeItemState ReadSizeItem(const CRoomItem& item)
{
    Tarvex::Measures::SizeItemState state;
    state.text = item.m_GetCaption();
    if (auto size = dynamic_cast<const CRoomItemSize*>(&item)) {
        state.firstFlag = size->m_autoMax;
        state.secondFlag = size->m_isMaxSize;
    }
    return state;
}

} // namespace

CRoomItemSize::CRoomItemSize(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t subType)
    : CRoomItemHyper(room, document, subType)
{
    // Once a size label exists, the measures read their texts through it.
    if (!Tarvex::Measures::s_sizeItemReader)
        Tarvex::Measures::s_sizeItemReader = ReadSizeItem;
}

json CRoomItemSize::m_WriteJson() const
{
    json object = CRoomItemHyper::m_WriteJson();
    object["roomItemSize"] = json{{"autoMax", m_autoMax}};
    return object;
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
    if (fileVersion > 7010399)
        m_autoMax = archive.m_ReadByte() != 0;
    m_caption = record.caption;
    m_contentsMarked = record.contentsMarked;
    m_SetDescriptionFromArchive(record.description);
    m_tags = record.tags;
    return true;
}

std::string CRoomItemSize::m_GetMaxText() const
{
    return m_autoMax && m_isMaxSize ? "max" : "";
}
