/*
 * Saves and loads the text items of a room, as plan JSON or from an archive record that has
 * already been read. m_AddJsonMembers writes seven members and m_ReadJson reads the same seven, so
 * a key added to one belongs in the other and in kHyperReadKeys too. The archive path copies the
 * record's fields and sends the description through m_SetDescriptionFromArchive, which splits off
 * the typed marker.
 */
#include "model/items/CRoomItemHyper.h"

#include <nlohmann/json.hpp>

#include "core/TextHelpers.h"
#include "model/items/ItemJson.h"
#include "model/items/ItemJsonMembers.h"

using nlohmann::json;

CRoomItemHyper::CRoomItemHyper(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t subType)
    : CRoomItem(room, document, subType), m_hyperKind(subType)
{
}

void CRoomItemHyper::m_AddJsonMembers(ItemJsonMembers& object) const
{
    object["caption"] = m_GetCaption();
    object["contentsMarked"] = m_contentsMarked;
    object["description"] = m_description;
    object["hasTypedDescription"] = m_hasTypedDescription;
    object["id"] = m_id;
    object["subType"] = m_subType;
    object["tags"] = m_tags;
}

namespace {

// The keys a hyper item reads, in byte order.
constexpr std::array<std::string_view, 7> kHyperReadKeys{
    "caption", "contentsMarked", "description", "hasTypedDescription", "id", "subType", "tags"};
// A key inserted out of order stops the build here.
static_assert(Tarvex::JsonKeysInOrder(kHyperReadKeys));

consteval std::size_t HyperKey(std::string_view key) { return Tarvex::JsonKeyIndex(kHyperReadKeys, key); }

} // namespace

void CRoomItemHyper::m_ReadJson(CQVRData* loadContext, const json& object)
{
    // The key set is always written whole; a missing key leaves the value
    // the hyper was made with.
    Tarvex::RequireJsonObject(object);
    const Tarvex::JsonMembers members(object, kHyperReadKeys);
    Tarvex::ReadJsonString(members[HyperKey("caption")], m_caption);
    Tarvex::ReadJsonString(members[HyperKey("contentsMarked")], m_contentsMarked);
    Tarvex::ReadJsonString(members[HyperKey("description")], m_description);
    Tarvex::ReadJsonInt(members[HyperKey("hasTypedDescription")], m_hasTypedDescription);
    // Besides reading the id, this notes it in loadContext and keeps the plan's item counter above
    // it; with a null loadContext it only reads.
    Tarvex::ReadItemId(*this, loadContext, members[HyperKey("id")]);
    // m_hyperKind is not updated along with this and keeps the subType given to the constructor.
    Tarvex::ReadJsonInt(members[HyperKey("subType")], m_subType);
    Tarvex::ReadJsonString(members[HyperKey("tags")], m_tags);
}

void CRoomItemHyper::m_SetDescriptionFromArchive(const std::string& description)
{
    static const std::string kTyped = "(user)";
    // "(user)Hall" sets the flag and stores "Hall"; plain "Hall" is stored whole and leaves the
    // flag as it was.
    if (StartsWith(description, kTyped)) {
        m_hasTypedDescription = 1;
        m_description = description.substr(kTyped.size());
    } else {
        m_description = description;
    }
}

bool CRoomItemHyper::m_ReadFromArchive(CXArchive&, const std::shared_ptr<CRoom>& room, const HyperArchiveRecord& record,
                                       int32_t)
{
    m_id = record.id;
    m_contentsMarked = record.contentsMarked;
    m_SetDescriptionFromArchive(record.description);
    m_caption = record.caption;
    m_tags = record.tags;
    m_room = room;
    return true;
}
