// The common keys of an item object in the plan JSON, and the common values
// of an item read from an older archive plan.

#include "model/items/CRoomItem.h"

#include <nlohmann/json.hpp>

#include "core/CXArchive.h"
#include "core/PointJson.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/ItemJson.h"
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

json CRoomItem::m_WriteJson() const
{
    json object = json::object();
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

    if (auto wall = m_GetWall()) {
        auto room = m_GetRoom();
        if (!room || wall->m_GetRoom() == room) {
            object["wallId"] = wall->m_GetId();
        } else if (!room->m_walls.empty()) {
            // A wall of another room cannot be named from this room: the
            // item is saved against its own room's first wall.
            object["wallId"] = room->m_walls.front()->m_GetId();
        }
    }
    return object;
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
