// The common keys of an item object in the plan JSON, and the common values
// of an item read from an older archive plan.

#include "model/items/CRoomItem.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CXArchive.h"
#include "core/PointJson.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/ItemJson.h"
#include "model/items/ItemJsonMembers.h"
#include "model/json/JsonTextWriter.h"
#include "model/json/PlanJson.h"

using nlohmann::json;

namespace {

// The room's wall with that id; the room's first wall when it has no such
// wall; none when the room has no walls at all (or is gone), so that the
// item is left unattached rather than linked to a wall that does not exist.
// The id a wall stored without one holds while the plan is read names none.
std::shared_ptr<CWall> FindWallOrFirst(const std::shared_ptr<CRoom>& room, int32_t wallId)
{
    if (!room)
        return nullptr;
    if (wallId != Tarvex::kIdNotRead)
        if (auto wall = room->m_FindWallById(wallId))
            return wall;
    if (!room->m_walls.empty())
        return room->m_walls.front();
    return nullptr;
}

} // namespace

// The wall the item names in its object: its own wall when that is a wall of
// its room (or it has no room); for a wall of another room, its room's first
// wall; none without a wall.
const CWall* CRoomItem::m_GetWallToWrite() const
{
    auto wall = m_GetWall();
    if (!wall)
        return nullptr;
    auto room = m_GetRoom();
    if (!room || wall->m_GetRoom() == room)
        return wall.get();
    // A wall of another room cannot be named from this room: the item is
    // saved against its own room's first wall.
    return room->m_walls.empty() ? nullptr : room->m_walls.front().get();
}

json CRoomItem::m_WriteJson() const
{
    json own;
    if (m_WriteOwnJson(own))
        return own;
    json object = json::object();
    if (m_HasCommonJsonMembers()) {
        object["id"] = m_id;
        object["absAnchor"] = PointToJson(m_absAnchor);
        object["actualHeight"] = m_actualHeight;
        object["caption"] = m_GetCaption();
        object["contentsMarked"] = m_contentsMarked;
        object["depth"] = m_depth;
        object["describeInArea"] = m_describeInArea;
        object["description"] = m_description;
        object["draftProofing"] = m_draftProofing;
        object["fromWall"] = m_fromWall;
        object["hasTypedDescription"] = m_hasTypedDescription;
        object["isMirrorImage"] = m_isMirrorImage;
        object["isOuter"] = m_isOuter;
        object["isPreRoom"] = m_isPreRoom;
        object["itemType"] = m_GetItemTypeCode();
        object["measureDepth"] = m_measureDepth;
        object["measureLeft"] = m_measureLeft;
        object["measureSize"] = m_measureSize;
        object["mixerType"] = m_mixerType;
        object["onSide"] = m_onSide;
        object["openingsForEPCActual"] = m_openingsForEPCActual;
        object["rotate"] = static_cast<double>(m_rotate);
        object["scriptName"] = m_scriptName;
        object["size"] = m_size;
        object["showOnPlanType"] = m_showOnPlanType;
        object["special"] = m_special;
        object["subType"] = m_subType;
        object["tags"] = m_tags;
        if (const CWall* wall = m_GetWallToWrite())
            object["wallId"] = wall->m_GetId();
    }
    ItemJsonMembers members;
    m_AddJsonMembers(members);
    for (auto& [key, value] : members.m_members)
        object[key] = std::move(value);
    return object;
}

ItemJsonText CRoomItem::m_PrepareJsonText() const
{
    ItemJsonText prepared;
    prepared.m_own = m_WriteOwnJson(prepared.m_ownObject);
    if (!prepared.m_own)
        m_AddJsonMembers(prepared.m_members);
    return prepared;
}

bool CRoomItem::m_WriteJsonText(Tarvex::plan_json::JsonTextWriter& w, ItemJsonText& prepared) const
{
    if (prepared.m_own) {
        if (prepared.m_ownObject.is_null())
            return false;
        w.m_Json(prepared.m_ownObject);
        return true;
    }
    // The members in byte order, as the library keeps an object's keys.
    std::vector<std::pair<std::string, json>*> sorted;
    for (auto& member : prepared.m_members.m_members)
        sorted.push_back(&member);
    std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    std::size_t next = 0;
    // Writes the members before the key; true when one of them has the key
    // (it then stands instead of the common member).
    const auto membersBefore = [&](std::string_view key) {
        while (next < sorted.size() && sorted[next]->first < key) {
            w.m_Key(sorted[next]->first);
            w.m_Json(sorted[next]->second);
            ++next;
        }
        if (next < sorted.size() && sorted[next]->first == key) {
            w.m_Key(key);
            w.m_Json(sorted[next]->second);
            ++next;
            return true;
        }
        return false;
    };
    const auto member = [&](std::string_view key, const auto& value) {
        if (!membersBefore(key))
            w.m_Member(key, value);
    };
    w.m_Open('{');
    if (m_HasCommonJsonMembers()) {
        if (!membersBefore("absAnchor"))
            w.m_Point("absAnchor", m_absAnchor);
        member("actualHeight", m_actualHeight);
        member("caption", m_GetCaption());
        member("contentsMarked", m_contentsMarked);
        member("depth", m_depth);
        member("describeInArea", m_describeInArea);
        member("description", m_description);
        member("draftProofing", m_draftProofing);
        member("fromWall", m_fromWall);
        member("hasTypedDescription", m_hasTypedDescription);
        member("id", m_id);
        member("isMirrorImage", m_isMirrorImage);
        member("isOuter", m_isOuter);
        member("isPreRoom", m_isPreRoom);
        member("itemType", m_GetItemTypeCode());
        member("measureDepth", m_measureDepth);
        member("measureLeft", m_measureLeft);
        member("measureSize", m_measureSize);
        member("mixerType", m_mixerType);
        member("onSide", m_onSide);
        member("openingsForEPCActual", m_openingsForEPCActual);
        member("rotate", static_cast<double>(m_rotate));
        member("scriptName", m_scriptName);
        member("showOnPlanType", m_showOnPlanType);
        member("size", m_size);
        member("special", m_special);
        member("subType", m_subType);
        member("tags", m_tags);
        if (const CWall* wall = m_GetWallToWrite())
            member("wallId", wall->m_GetId());
    }
    for (; next < sorted.size(); ++next) {
        w.m_Key(sorted[next]->first);
        w.m_Json(sorted[next]->second);
    }
    w.m_Close('}');
    return true;
}

namespace {

// The common keys an item reads, in byte order.
constexpr std::array<std::string_view, 27> kCommonItemReadKeys{"absAnchor",
                                                               "actualHeight",
                                                               "caption",
                                                               "contentsMarked",
                                                               "depth",
                                                               "describeInArea",
                                                               "description",
                                                               "draftProofing",
                                                               "fromWall",
                                                               "hasTypedDescription",
                                                               "id",
                                                               "isMirrorImage",
                                                               "isOuter",
                                                               "isPreRoom",
                                                               "measureDepth",
                                                               "measureLeft",
                                                               "measureSize",
                                                               "mixerType",
                                                               "onSide",
                                                               "openingsForEPCActual",
                                                               "rotate",
                                                               "scriptName",
                                                               "showOnPlanType",
                                                               "size",
                                                               "special",
                                                               "tags",
                                                               "wallId"};
static_assert(Tarvex::JsonKeysInOrder(kCommonItemReadKeys));

consteval std::size_t CommonItemKey(std::string_view key) { return Tarvex::JsonKeyIndex(kCommonItemReadKeys, key); }

} // namespace

void CRoomItem::m_ReadJson(CQVRData* loadContext, const json& object)
{
    // Every key is looked up before it is read: a key missing from an item
    // written by another version leaves the value the creator gave, while a
    // value of the wrong type stops the reading of the plan.
    Tarvex::RequireJsonObject(object);
    const Tarvex::JsonMembers members(object, kCommonItemReadKeys);
    Tarvex::ReadItemId(*this, loadContext, members[CommonItemKey("id")]);
    Tarvex::ReadJsonPoint(members[CommonItemKey("absAnchor")], m_absAnchor);
    Tarvex::ReadJsonInt(members[CommonItemKey("actualHeight")], m_actualHeight);
    Tarvex::ReadJsonString(members[CommonItemKey("caption")], m_caption);
    Tarvex::ReadJsonString(members[CommonItemKey("contentsMarked")], m_contentsMarked);
    Tarvex::ReadJsonInt(members[CommonItemKey("depth")], m_depth);
    Tarvex::ReadJsonInt(members[CommonItemKey("describeInArea")], m_describeInArea);
    Tarvex::ReadJsonString(members[CommonItemKey("description")], m_description);
    Tarvex::ReadJsonNumberInt(members[CommonItemKey("draftProofing")], m_draftProofing);
    Tarvex::ReadJsonInt(members[CommonItemKey("fromWall")], m_fromWall);
    Tarvex::ReadJsonInt(members[CommonItemKey("hasTypedDescription")], m_hasTypedDescription);
    Tarvex::ReadJsonInt(members[CommonItemKey("isMirrorImage")], m_isMirrorImage);
    Tarvex::ReadJsonInt(members[CommonItemKey("isOuter")], m_isOuter);
    Tarvex::ReadJsonInt(members[CommonItemKey("isPreRoom")], m_isPreRoom);
    Tarvex::ReadJsonInt(members[CommonItemKey("measureDepth")], m_measureDepth);
    Tarvex::ReadJsonInt(members[CommonItemKey("measureLeft")], m_measureLeft);
    Tarvex::ReadJsonInt(members[CommonItemKey("measureSize")], m_measureSize);
    Tarvex::ReadJsonNumberInt(members[CommonItemKey("mixerType")], m_mixerType);
    Tarvex::ReadJsonInt(members[CommonItemKey("onSide")], m_onSide);
    Tarvex::ReadJsonInt(members[CommonItemKey("openingsForEPCActual")], m_openingsForEPCActual);
    Tarvex::ReadJsonDouble(members[CommonItemKey("rotate")], m_rotate);
    Tarvex::ReadJsonString(members[CommonItemKey("scriptName")], m_scriptName);
    Tarvex::ReadJsonInt(members[CommonItemKey("size")], m_size);
    Tarvex::ReadJsonInt(members[CommonItemKey("special")], m_special);
    Tarvex::ReadJsonString(members[CommonItemKey("tags")], m_tags);

    int32_t wallId = -1;
    if (Tarvex::ReadJsonInt(members[CommonItemKey("wallId")], wallId))
        m_wall = FindWallOrFirst(m_GetRoom(), wallId);

    Tarvex::ReadJsonNumberInt(members[CommonItemKey("showOnPlanType")], m_showOnPlanType);
}

void CRoomItem::m_ReadIdFromJson(CQVRData* loadContext, const json& object)
{
    Tarvex::ReadItemId(*this, loadContext, Tarvex::FindJsonValue(object, "id"));
}

void Tarvex::ReadItemId(CRoomItem& item, CQVRData* loadContext, const json* found)
{
    const bool read = Tarvex::ReadJsonInt(found, item.m_id);
    if (read)
        Tarvex::plan_json::CheckId(item.m_id, "an item");
    if (!loadContext)
        return;
    auto self = std::static_pointer_cast<CRoomItem>(item.weak_from_this().lock());
    if (!read) {
        // An item stored without an id (a title object made up by a plan
        // copy) holds the id it was made with, which an item read later may
        // own: it is given a new id with the repeated ones, after the whole
        // plan is read.
        loadContext->m_itemsWithTakenIds.push_back(self);
        return;
    }
    // The plan notes the id (a repeated one is renumbered once the whole
    // plan is read) and keeps its counter above every id it has seen.
    loadContext->m_RegisterLoadedItemId(item.m_id, self);
    if (loadContext->m_itemCounter <= item.m_id && item.m_id < INT32_MAX)
        loadContext->m_itemCounter = item.m_id + 1;
}

// ---- older archive format ----------------------------------------------------

OldArchivePlacementRecord OldArchivePlacementRecord::m_Read(CXArchive& archive, int32_t version)
{
    OldArchivePlacementRecord record;
    record.describeInArea = archive.m_ReadInt();
    record.onSide = archive.m_ReadInt();
    record.measureDepth = archive.m_ReadInt();
    archive.m_ReadInt(); // not used
    record.measureSize = archive.m_ReadInt();
    archive.m_ReadInt(); // not used
    record.wallId = archive.m_ReadInt();
    archive.m_ReadInt(); // not used
    if (version < 4904)
        archive.m_ReadInt(); // not used
    record.size = archive.m_ReadInt();
    record.depth = archive.m_ReadInt();
    record.anchorX = archive.m_ReadInt();
    record.anchorY = archive.m_ReadInt();
    if (version > 4010)
        record.tags = archive.m_ReadString();
    if (version > 4906)
        record.scriptName = archive.m_ReadString();
    if (version > 4924)
        record.special = archive.m_ReadInt();
    if (version > 4932)
        record.fromWall = archive.m_ReadInt();
    if (version >= 4950)
        record.rotate = archive.m_ReadDouble();
    return record;
}

void CRoomItem::m_ApplyOldArchiveRecords(const OldArchiveItemRecord& itemRecord,
                                         const OldArchivePlacementRecord& placementRecord)
{
    m_id = itemRecord.id;
    m_hasTypedDescription = itemRecord.hasTypedDescription;
    m_SetCaption(itemRecord.caption);
    m_contentsMarked = itemRecord.contentsMarked;
    m_description = itemRecord.description;
    m_isOuter = itemRecord.isOuter;
    m_isMirrorImage = itemRecord.isMirrorImage;
    m_isPreRoom = itemRecord.isPreRoom;

    m_describeInArea = placementRecord.describeInArea;
    m_onSide = placementRecord.onSide;
    m_measureDepth = placementRecord.measureDepth;
    m_measureSize = placementRecord.measureSize;
    m_wall = FindWallOrFirst(m_GetRoom(), placementRecord.wallId);
    m_size = placementRecord.size;
    m_depth = placementRecord.depth;
    m_absAnchor = CMPoint(placementRecord.anchorX, placementRecord.anchorY);
    m_tags = placementRecord.tags;
    m_scriptName = placementRecord.scriptName;
    m_special = placementRecord.special;
    m_fromWall = placementRecord.fromWall;
    m_rotate = placementRecord.rotate;
}
