#include "model/json/UnreadRoomItem.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/items/ItemJson.h"

UnreadRoomItem::UnreadRoomItem(const std::shared_ptr<CRoom>& room, CQVRData* plan) : CRoomItem(room, plan, 0) {}

namespace {

// Writing a JSON value out recurses once per level of nesting; a value from
// a damaged or hostile file is refused before it can exhaust the stack.
void CheckNesting(const nlohmann::json& json)
{
    constexpr size_t kMaxDepth = 64;
    std::vector<std::pair<const nlohmann::json*, size_t>> pending{{&json, 1}};
    while (!pending.empty()) {
        auto [value, depth] = pending.back();
        pending.pop_back();
        if (!value->is_structured())
            continue;
        if (depth > kMaxDepth)
            throw std::runtime_error("The plan holds an item nested too deeply to be kept");
        for (const auto& child : *value)
            pending.emplace_back(&child, depth + 1);
    }
}

} // namespace

nlohmann::json UnreadRoomItem::m_WriteJson() const
{
    nlohmann::json object = nlohmann::json::parse(m_keptJson);
    if (object.is_object() && object.contains("id"))
        object["id"] = m_id;
    return object;
}

void UnreadRoomItem::m_ReadJson(CQVRData* loadContext, const nlohmann::json& json)
{
    CheckNesting(json);
    m_keptJson = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!json.is_object())
        return;
    // A type code or id of an unexpected JSON type is kept in the text but
    // not taken over.
    if (const nlohmann::json* type = Tarvex::FindJsonValue(json, "itemType"); type && type->is_number_integer())
        m_savedItemType = Tarvex::JsonToInt(*type);
    if (const nlohmann::json* id = Tarvex::FindJsonValue(json, "id"); id && id->is_number())
        m_ReadIdFromJson(loadContext, json);
}
