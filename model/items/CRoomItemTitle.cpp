/*
 * Saves and loads the common data of titles and keeps their bounds from becoming too narrow. JSON
 * is written and read by key, while the older archive format is a plain sequence of values that
 * depends on the file version. Both readers fill the same fields, but only the archive reader can
 * draw a new id from the plan here and set the owning room.
 */
#include "model/items/CRoomItemTitle.h"

#include <nlohmann/json.hpp>

#include "core/CXArchive.h"
#include "core/PointJson.h"
#include "model/CQVRData.h"
#include "model/items/ItemJson.h"
#include "model/items/ItemJsonMembers.h"

using nlohmann::json;

CRoomItemTitle::CRoomItemTitle(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t subType)
    : CRoomItem(room, document, subType)
{
}

void CRoomItemTitle::m_PlaceBounds(const CMRect& rect)
{
    CRoomItem::m_PlaceBounds(rect);
    if (m_bounds.m_Width() < s_minimumWidth) {
        // The centre is summed in 64 bits because two large coordinates could overflow. Bounds
        // from 100 to 500 have their centre at 300 and become -600 to 1200, which is 1800 wide.
        int64_t centre = (int64_t(m_bounds.m_left) + m_bounds.m_right) / 2;
        m_bounds.m_left = CMPoint::m_ClampCoordinate(centre - s_minimumWidth / 2);
        m_bounds.m_right = CMPoint::m_ClampCoordinate(centre + s_minimumWidth / 2);
    }
}

// The base class is not called, so a member added there does not reach a title's JSON by itself. A
// new key must also be added to kTitleReadKeys and m_ReadJson to survive a reload.
void CRoomItemTitle::m_AddJsonMembers(ItemJsonMembers& object) const
{
    object["id"] = m_id;
    object["contentsMarked"] = m_contentsMarked;
    object["description"] = m_description;
    object["movedByUser"] = m_movedByUser;
    object["typedDescription"] = m_hasTypedDescription;
    object["caption"] = m_GetCaption();
    object["describeInArea"] = m_describeInArea;
    object["absAnchor"] = PointToJson(m_absAnchor);
    object["tags"] = m_tags;
    object["customTitleSize"] = m_customTitleSize;
}

namespace {

// The keys a title reads, in byte order.
constexpr std::array<std::string_view, 10> kTitleReadKeys{
    "absAnchor", "caption",     "contentsMarked", "customTitleSize", "describeInArea", "description",
    "id",        "movedByUser", "tags",           "typedDescription"};
// A key added out of order stops the build here; the array's size has to grow with it.
static_assert(Tarvex::JsonKeysInOrder(kTitleReadKeys));

// Being consteval, the index is worked out by the compiler, so the reads below do not search for
// their key at run time.
consteval std::size_t TitleKey(std::string_view key) { return Tarvex::JsonKeyIndex(kTitleReadKeys, key); }

} // namespace

void CRoomItemTitle::m_ReadJson(CQVRData* loadContext, const json& object)
{
    // The key set is always written whole; a key that is missing all the
    // same leaves the value the title was made with.
    Tarvex::RequireJsonObject(object);
    const Tarvex::JsonMembers members(object, kTitleReadKeys);
    Tarvex::ReadItemId(*this, loadContext, members[TitleKey("id")]);
    Tarvex::ReadJsonString(members[TitleKey("contentsMarked")], m_contentsMarked);
    Tarvex::ReadJsonString(members[TitleKey("description")], m_description);
    Tarvex::ReadJsonInt(members[TitleKey("movedByUser")], m_movedByUser);
    Tarvex::ReadJsonInt(members[TitleKey("typedDescription")], m_hasTypedDescription);
    Tarvex::ReadJsonString(members[TitleKey("caption")], m_caption);
    Tarvex::ReadJsonInt(members[TitleKey("describeInArea")], m_describeInArea);
    Tarvex::ReadJsonPoint(members[TitleKey("absAnchor")], m_absAnchor);
    Tarvex::ReadJsonString(members[TitleKey("tags")], m_tags);
    Tarvex::ReadJsonInt(members[TitleKey("customTitleSize")], m_customTitleSize);
}

bool CRoomItemTitle::m_ReadFromArchive(CXArchive& archive, CQVRData* plan, const std::shared_ptr<CRoom>& room,
                                       int32_t fileVersion)
{
    // The order of these reads is the file format. Moving, adding or dropping one makes all later
    // values come from the wrong place.
    int32_t id = archive.m_ReadInt();
    if (id == 0) {
        // Old files saved titles without an id. The id comes from the plan
        // being loaded, so it is unique in that plan and does not depend on
        // what else was opened before.
        if (plan)
            id = plan->m_TakeItemId();
    }
    // Without a plan, a record with id 0 keeps 0.
    m_id = id;
    m_contentsMarked = archive.m_ReadString();
    m_description = archive.m_ReadString();
    m_movedByUser = archive.m_ReadInt();
    m_hasTypedDescription = archive.m_ReadInt();
    m_caption = archive.m_ReadString();
    m_describeInArea = archive.m_ReadInt();
    m_absAnchor.m_x = archive.m_ReadInt();
    m_absAnchor.m_y = archive.m_ReadInt();
    // Files before version 4102 have no tags here, so m_tags stays as it was. m_customTitleSize is
    // not part of this record at all and keeps its value too.
    if (fileVersion >= 4102)
        m_tags = archive.m_ReadString();
    m_room = room;
    return true;
}
