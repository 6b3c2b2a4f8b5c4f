#include "model/json/UnreadRoomItem.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/items/ItemJson.h"
#include "model/json/PlanJson.h"

UnreadRoomItem::UnreadRoomItem(const std::shared_ptr<CRoom>& room, CQVRData* plan) : CRoomItem(room, plan, 0) { }

nlohmann::json UnreadRoomItem::m_WriteJson() const
{
    nlohmann::json object = nlohmann::json::parse(m_keptJson);
    // The id is always written, also for an item stored without one, so that
    // the item keeps its id from one load to the next and the links to it
    // (a free wall attached to it) hold.
    if (object.is_object())
        object["id"] = m_id;
    return object;
}

void UnreadRoomItem::m_ReadJson(CQVRData* loadContext, const nlohmann::json& json)
{
    Tarvex::plan_json::CheckJsonNesting(json, "The plan holds an item nested too deeply to be kept");
    m_keptJson = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // A type code or id of an unexpected JSON type is kept in the text but
    // not taken over; without an id of its own the item is given a new one
    // once the plan is read, as an item stored without an id is.
    if (const nlohmann::json* type = Tarvex::FindJsonValue(json, "itemType"); type && type->is_number_integer())
        m_savedItemType = Tarvex::JsonToInt(*type);
    const nlohmann::json* id = Tarvex::FindJsonValue(json, "id");
    Tarvex::ReadItemId(*this, loadContext, id && id->is_number() ? id : nullptr);
}
