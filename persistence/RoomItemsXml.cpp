/*
 * Writes a room's ITEMS element, with the notes attached to an item inside that item's ITEM, and
 * after it a NOTES element for the notes left over. WriteRoomItems has MakeRecord turn the items
 * into records of finished texts, adds the note blocks to them and then has WriteItem write them
 * in the same order. MakeRecord fills the fields for whatever version is asked for, and WriteItem
 * decides which of them appear. Notes placed inside an item are remembered by address so that
 * WriteNotes can leave them out. A room without a floor, mesh or face writes nothing.
 */
#include "persistence/DescriptionXml.h"

#include "core/NumberFormat.h"
#include "core/Text.h"
#include "core/TextHelpers.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CNormalWall.h"
#include "model/CWall.h"
#include "model/RoomDescriber.h"
#include "model/items/CRoomItem.h"
#include "persistence/CTagBuffer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>

namespace {

// The texts of one ITEM element, made for every item before any is written.
struct ItemXmlRecord {
    std::string id;
    std::string width;
    std::string height;
    std::string depth;
    std::string type;
    // Empty for an item without a wall.
    std::string wallId;
    // Empty as well when the wall is not a normal wall of this room.
    std::string wallIndex;
    std::string glazing;
    std::string glazingDepth;
    std::string draftProofing;
    std::string openings;
    std::string aspect;
    std::string insulation;
    std::string orientation;
    // -1 means no heat-loss piece was found, and the type text below is then empty.
    std::int32_t heatLossId = -1;
    std::string heatLossType;
    nlohmann::json extra;
    // The NOTES block of the notes attached to the item, as tag text.
    std::string notes;
};

// A note's text and the id of the item it is attached to (-1: none), as its
// saved form holds them.
struct NoteFields {
    std::string text;
    std::int32_t target = -1;
};

// Reads the note through its saved JSON form. Whatever is missing or of the wrong kind keeps its
// default, and if saving throws, the note counts as unattached with an empty text, so the export
// goes on.
NoteFields ReadNote(const CRoomItem& note)
{
    NoteFields fields;
    nlohmann::json saved;
    try {
        saved = note.m_WriteJson();
    } catch (const std::exception&) {
        return fields;
    }
    auto object = saved.find("note");
    if (object == saved.end() || !object->is_object())
        return fields;
    auto text = object->find("text");
    if (text != object->end() && text->is_string())
        fields.text = text->get<std::string>();
    auto target = object->find("targetItemId");
    if (target != object->end() && target->is_number_integer()) {
        std::int64_t id = target->get<std::int64_t>();
        // An id outside 32 bits leaves the note unattached. Cut down to 32 bits, 4294967301 would
        // turn into 5 and attach the note to another item.
        if (id >= INT32_MIN && id <= INT32_MAX)
            fields.target = static_cast<std::int32_t>(id);
    }
    return fields;
}

// Starts with a space so that results can be appended one after another: depth and 120 give the
// text depth="120" with a space before it. The value is escaped, the name goes in as it stands.
std::string Attribute(std::string_view name, std::string_view value)
{
    std::string text = " ";
    text += name;
    text += "=\"";
    text += Text::m_EscapeXmlTagText(value, true);
    text += '"';
    return text;
}

// The edges must be those of the room's face in the floor's mesh, in face order, because the wall
// index is a position in that list.
ItemXmlRecord MakeRecord(const DescriptionContext& context, const CRoom& room, const CRoomItem& item,
                         const std::vector<std::shared_ptr<Tarvex::mesh::MeshEdge>>& edges,
                         const Tarvex::EdgeHeatLossPieces& pieces,
                         const std::map<std::int32_t, std::int32_t>& itemNumbers)
{
    ItemXmlRecord record;
    record.id = FormatInt("%d", item.m_id);
    record.width = FormatInt("%d", item.m_size);
    record.height = FormatInt("%d", item.m_GetActualHeight());
    record.depth = FormatInt("%d", item.m_depth);
    record.type = ItemKindText(context, item);
    if (item.m_HasWall()) {
        std::shared_ptr<CWall> wall = item.m_GetWall();
        record.wallId = FormatInt("%d", wall->m_GetId());
        if (wall->m_IsNormalWall() && room.m_FindWall(wall.get())) {
            // A wall can have several edges; the one at the item's position along the wall is
            // taken. If it is not in the face's list, the index falls back to 0.
            int index = IndexOfSharedPtr(edges, wall->m_GetMeshEdgeAt(item.m_onSide));
            record.wallIndex = FormatInt("%d", index < 0 ? 0 : index);
        }
    }
    // Capped at the largest 32-bit number, so a huge version still counts as newest instead of
    // wrapping round.
    const std::int32_t version = static_cast<std::int32_t>(std::min<std::int64_t>(context.version, INT32_MAX));
    record.glazing = item.m_GetGlazingText(version);
    if (Tarvex::FloorMeshService* meshes = context.plan.m_services.meshService)
        record.glazingDepth = meshes->m_GetGlazingGapText(item);
    const std::int32_t draftProofing = item.m_GetDraftProofing();
    // States other than 2 and 3 give an empty text, and WriteItem then drops the attribute.
    record.draftProofing = draftProofing == 2 ? "No" : draftProofing == 3 ? "Yes" : "";
    const std::int32_t openings = item.m_GetOpeningsForEpc();
    if (openings >= 1)
        record.openings = FormatInt("%d", openings);
    record.aspect = item.m_GetAspectText();
    if (item.m_IsInsulated())
        record.insulation = "Insulated";
    // Without a compass the plan's north means nothing for the export, so the orientation stays
    // empty.
    if (context.plan.m_compass)
        record.orientation = item.m_GetCompassPoint(context.plan.m_radNorth);
    if (Tarvex::FloorMeshService* meshes = context.plan.m_services.meshService) {
        // A piece with a negative id is treated like no piece at all.
        if (auto piece = meshes->m_FindItemHeatLossPiece(pieces, item); piece && piece->heatLossId >= 0) {
            record.heatLossId = piece->heatLossId;
            record.heatLossType = DescriptionContext::m_HeatLossTypeName(context.strings, piece->heatLossType);
        }
    }
    record.extra = item.m_GetExportAttributes(version, itemNumbers);
    return record;
}

// Before version 2024112600 an ITEM carries just its id and size plus a fixed DESCRIPTION. From
// then on depth, type, wallId and wallIndex are written even when empty, while the optional
// attributes appear only with a value.
void WriteItem(CTagBuffer& buffer, const DescriptionContext& context, const ItemXmlRecord& record)
{
    std::string attributes;
    if (context.version >= 2024112600) {
        attributes += Attribute("depth", record.depth);
        attributes += Attribute("type", record.type);
        attributes += Attribute("wallId", record.wallId);
        attributes += Attribute("wallIndex", record.wallIndex);
        auto optional = [&attributes](std::string_view name, const std::string& value) {
            if (!value.empty())
                attributes += Attribute(name, value);
        };
        optional("glazing", record.glazing);
        if (context.version > 2025031999)
            optional("glazingDepth", record.glazingDepth);
        optional("draftProofing", record.draftProofing);
        optional("insulation", record.insulation);
        optional("openings", record.openings);
        optional("aspect", record.aspect);
        optional("orientation", record.orientation);
        if (context.version > 2025031999 && record.heatLossId >= 0) {
            attributes += Attribute("heatLossId", FormatInt("%d", record.heatLossId));
            attributes += Attribute("heatLossType", record.heatLossType);
        }
        if (record.extra.is_object()) {
            // nlohmann's object keeps its keys in ascending order.
            for (const auto& [key, value] : record.extra.items()) {
                // Unsigned must be tested before integer: the integer test is true for unsigned
                // numbers too, and a value above the signed range would come out wrong. Nulls,
                // lists and nested objects match no branch and are left out.
                if (value.is_string())
                    attributes += Attribute(key, value.get<std::string>());
                else if (value.is_number_unsigned())
                    attributes += Attribute(key, UInt64ToString(value.get<std::uint64_t>()));
                else if (value.is_number_integer())
                    attributes += Attribute(key, std::to_string(value.get<std::int64_t>()));
                else if (value.is_number_float())
                    attributes += Attribute(key, FormatDecimalPlaces(value.get<double>(), 2));
                else if (value.is_boolean())
                    attributes += Attribute(key, value.get<bool>() ? "true" : "false");
            }
        }
    }
    // Id, width and height are formatted numbers and need no escaping; the other attributes were
    // escaped in Attribute.
    buffer.m_OpenTag("ITEM id=\"" + record.id + "\" width=\"" + record.width + "\" height=\"" + record.height + "\"" +
                     attributes);
    // The block is finished tag text already, so it is appended as it is; escaping it would turn
    // its tags into plain text.
    if (!record.notes.empty())
        buffer.m_AppendText(record.notes);
    if (context.version < 2024112600)
        buffer.m_AddTag("DESCRIPTION", "item");
    buffer.m_CloseTag("ITEM");
}

} // namespace

// Turns the describer's marker for the item into a lower-case word with underscores: "*pDouble
// Door-A" loses "*p", then the hyphen, and becomes "double_doora". Without a marker, or if nothing
// is left of it, the item's script name is used unchanged.
std::string ItemKindText(const DescriptionContext& context, const CRoomItem& item)
{
    std::optional<std::string> marker;
    if (Tarvex::RoomDescriber* describer = context.plan.m_services.describer)
        marker = describer->m_GetMarkerForSubType(item.m_GetItemType(), item.m_GetSubType());
    std::string kind;
    if (marker) {
        std::string text = Trim(*marker);
        std::size_t star = text.find("*p");
        // Removed before the loop, which would drop the star alone and leave the p in the word.
        if (star != std::string::npos)
            text.erase(star, 2);
        for (char c : text) {
            if (c == '*' || c == '-')
                continue;
            if (c == ' ')
                kind += '_';
            else if (c >= 'A' && c <= 'Z')
                kind += static_cast<char>(c - 'A' + 'a');
            else
                kind += c;
        }
    }
    if (kind.empty())
        kind = item.m_GetScriptName();
    return kind;
}

void WriteRoomItems(CTagBuffer& buffer, const DescriptionContext& context, const CRoom& room,
                    const Tarvex::EdgeHeatLossPieces& pieces, const std::map<std::int32_t, std::int32_t>& itemNumbers)
{
    const CFloor* floor = room.m_GetFloor();
    if (!floor || !floor->m_mesh)
        return;
    std::shared_ptr<Tarvex::mesh::MeshFace> face = floor->m_mesh->m_FindFaceForRoom(&room);
    if (!face)
        return;
    const auto edges = face->m_GetEdges();
    const RoomExportItems summary = room.m_CollectItemsForExport();
    std::vector<std::pair<std::shared_ptr<CRoomItem>, NoteFields>> notes;
    // Each note is read once here, so the item loop can compare targets without going through JSON
    // again.
    for (const auto& weak : summary.notes) {
        if (auto note = weak.lock())
            notes.emplace_back(note, ReadNote(*note));
    }
    std::vector<const CRoomItem*> written;
    std::vector<ItemXmlRecord> records;
    for (const auto& item : room.m_items) {
        if (!item)
            continue;
        // Notes get a record too, so a note among the room's items is written as an ITEM of its
        // own. It just takes no notes itself.
        records.push_back(MakeRecord(context, room, *item, edges, pieces, itemNumbers));
        const bool isNote = std::any_of(notes.begin(), notes.end(),
                                        [&item](const auto& entry) { return entry.first == item; });
        if (isNote)
            continue;
        // Built in a buffer of its own because the ITEM it belongs in is opened later. NOTES is
        // opened at the first matching note, so an item without notes leaves the text empty.
        CTagBuffer block;
        for (const auto& [note, fields] : notes) {
            if (fields.target != item->m_id)
                continue;
            if (block.m_GetText().empty())
                block.m_OpenTag("NOTES");
            block.m_AddTag("NOTE", fields.text);
            written.push_back(note.get());
        }
        if (!block.m_GetText().empty()) {
            block.m_CloseTag("NOTES");
            records.back().notes = block.m_TakeText();
        }
    }
    if (!records.empty()) {
        buffer.m_OpenTag("ITEMS");
        for (const ItemXmlRecord& record : records)
            WriteItem(buffer, context, record);
        buffer.m_CloseTag("ITEMS");
    }
    // Reached when a note was not placed: it has no target, its target is not in this room, or its
    // target is itself a note.
    if (!notes.empty() && notes.size() != written.size())
        WriteNotes(buffer, summary, written);
}

// Takes the notes from the summary again and skips those already written. The caller makes sure
// some are left, since the NOTES element is opened without checking.
void WriteNotes(CTagBuffer& buffer, const RoomExportItems& summary, const std::vector<const CRoomItem*>& written)
{
    buffer.m_OpenTag("NOTES");
    for (const auto& weak : summary.notes) {
        auto note = weak.lock();
        if (!note || std::find(written.begin(), written.end(), note.get()) != written.end())
            continue;
        buffer.m_AddTag("NOTE", ReadNote(*note).text);
    }
    buffer.m_CloseTag("NOTES");
}
