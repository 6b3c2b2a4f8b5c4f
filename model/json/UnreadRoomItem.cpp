#include "model/json/UnreadRoomItem.h"

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/ItemJson.h"
#include "model/json/PlanJson.h"
#include "model/json/PlanLoadSteps.h"

namespace {

// The kept value as an int32, as the common item keys are read; none when
// it is not a number or does not fit (it stays in the text as it is).
std::optional<int32_t> KeptNumber(const nlohmann::json* value)
{
    if (!value || !value->is_number())
        return std::nullopt;
    try {
        return Tarvex::JsonToInt(*value);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// The compact text the item keeps of its object.
std::string KeptText(const nlohmann::json& object)
{
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

UnreadRoomItem::UnreadRoomItem(const std::shared_ptr<CRoom>& room, CQVRData* plan) : CRoomItem(room, plan, 0) { }

bool UnreadRoomItem::m_WriteOwnJson(nlohmann::json& object) const
{
    object = nlohmann::json::parse(m_keptJson);
    if (!object.is_object())
        return true;
    // The id is always written, also for an item stored without one, so that
    // the item keeps its id from one load to the next and the links to it
    // (a free wall attached to it) hold.
    object["id"] = m_id;
    // The wall is named only while it is a wall of the item's room under
    // that id: never a wall that went, nor another wall.
    const auto wall = m_GetWall();
    const auto room = m_GetRoom();
    if (wall && room && room->m_FindWallById(wall->m_GetId()) == wall) {
        object["wallId"] = wall->m_GetId();
        if (m_onSideRead)
            object["onSide"] = m_onSide;
    } else if (m_wallLinkRead) {
        object.erase("wallId");
    }
    return true;
}

void UnreadRoomItem::m_ReadJson(CQVRData* loadContext, const nlohmann::json& json)
{
    Tarvex::plan_json::CheckJsonNesting(json, "The plan holds an item nested too deeply to be kept");
    m_keptJson = KeptText(json);
    // A type code or id of an unexpected JSON type is kept in the text but
    // not taken over; without an id of its own the item is given a new one
    // once the plan is read, as an item stored without an id is.
    if (const nlohmann::json* type = Tarvex::FindJsonValue(json, "itemType"); type && type->is_number_integer())
        m_savedItemType = Tarvex::JsonToInt(*type);
    const nlohmann::json* id = Tarvex::FindJsonValue(json, "id");
    Tarvex::ReadItemId(*this, loadContext, id && id->is_number() ? id : nullptr);

    // The wall link binds, as every item's does, to the room's wall the file
    // names; one that names none is dropped rather than written back, where
    // it would name whatever wall later takes the id.
    m_wall.reset();
    m_wallLinkRead = false;
    m_onSideRead = false;
    const nlohmann::json* wallId = Tarvex::FindJsonValue(json, "wallId");
    const std::optional<int32_t> wallNumber = KeptNumber(wallId);
    if (wallId && wallId->is_number() && (!wallNumber || *wallNumber >= 0)) {
        const auto room = m_GetRoom();
        m_wall = wallNumber && room ? room->m_FindWallById(*wallNumber) : nullptr;
        m_wallLinkRead = m_wall.lock() != nullptr;
        if (!m_wallLinkRead) {
            if (loadContext)
                Tarvex::plan_json::RecordLoadIssue(
                    *loadContext, "KnownLoadIssue-UnreadItemWallLinkDropped-" + wallId->dump(), room ? room->m_id : -1);
            nlohmann::json kept = json;
            kept.erase("wallId");
            m_keptJson = KeptText(kept);
        }
    }
    if (const std::optional<int32_t> onSide = KeptNumber(Tarvex::FindJsonValue(json, "onSide"))) {
        m_onSide = *onSide;
        m_onSideRead = true;
    }
}
