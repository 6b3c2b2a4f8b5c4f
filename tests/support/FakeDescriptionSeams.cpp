/*
 * Answers the plan description's questions from maps and lists that a test fills beforehand.
 * Look-ups go by room id, item id, floor address or a pair of keys, and a key that isn't there
 * gives an empty, null or zero answer instead of an error. Two heat-loss answers are worked out
 * from the runs the test gives: the lengths summed by type, and the run at a place on a wall.
 */
#include "tests/support/FakeDescriptionSeams.h"

#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "tests/support/MeshBuilder.h"

#include <nlohmann/json.hpp>

namespace tarvex_test {

namespace {

std::string TextOf(const std::map<int32_t, std::string>& texts, int32_t id)
{
    auto found = texts.find(id);
    return found == texts.end() ? std::string() : found->second;
}

} // namespace

std::string FakeDescriber::m_BuildRoomDescriptionBlock(const CRoom& room) { return TextOf(blocks, room.m_id); }

std::string FakeDescriber::m_GetRoomDescriptionText(const CRoom& room) { return TextOf(descriptionTexts, room.m_id); }

std::string FakeDescriber::m_BuildRoomContentsText(const CRoom& room) { return TextOf(contents, room.m_id); }

std::vector<std::string> FakeDescriber::m_BuildPropertyBullets(const CQVRData&) { return bullets; }

std::optional<std::string> FakeDescriber::m_GetMarkerForSubType(int32_t itemType, int32_t subType)
{
    // A pair without a marker gives nullopt, which a caller can tell from a marker set to an empty
    // string.
    auto found = markers.find({itemType, subType});
    if (found == markers.end())
        return std::nullopt;
    return found->second;
}

Tarvex::FloorHeatLossQueries::LengthsByType FakeFloorHeatLoss::m_GetRunLengthsByHeatLossType() const
{
    LengthsByType lengths{};
    for (const auto& run : runs) {
        // The type is used as an index, so null runs and types outside 0 to s_heatLossTypeCount -
        // 1 are passed over. Two runs of type 0 with lengths 300 and 200 leave 500 in entry 0.
        if (run && run->m_heatLossType >= 0 && run->m_heatLossType < s_heatLossTypeCount)
            lengths[static_cast<std::size_t>(run->m_heatLossType)] += run->m_GetLength();
    }
    return lengths;
}

std::pair<int64_t, int64_t> FakeFloorHeatLoss::m_GetAlternativeWallOpeningAreas(int32_t extension) const
{
    auto found = openingAreas.find(extension);
    return found == openingAreas.end() ? std::pair<int64_t, int64_t>{0, 0} : found->second;
}

double FakeFloorHeatLoss::m_CountOpeningsByHeatLossType(int32_t type) const
{
    auto found = openingsByType.find(type);
    return found == openingsByType.end() ? 0.0 : found->second;
}

std::shared_ptr<Tarvex::mesh::Mesh> FakeDescriptionMeshService::m_BuildHeatLossMesh(CFloor& floor,
                                                                                    const Tarvex::mesh::Mesh&)
{
    // The key is the floor's address, so an equal copy of the floor finds nothing. The mesh is
    // shared with the map, and changes made to it show up in later calls.
    auto found = heatLossMeshes.find(&floor);
    return found == heatLossMeshes.end() ? nullptr : found->second;
}

std::unique_ptr<Tarvex::FloorHeatLossQueries>
FakeDescriptionMeshService::m_MakeFloorHeatLossInfo(CFloor& floor, const Tarvex::mesh::Mesh*,
                                                    std::optional<int32_t> extension)
{
    // nullopt is a key of its own: asking for extension 2 doesn't fall back to the entry for every
    // extension. The copy handed out has its own figures, but its runs are shared pointers to the
    // same run objects.
    auto found = infos.find({&floor, extension});
    if (found == infos.end())
        return std::make_unique<FakeFloorHeatLoss>();
    return std::make_unique<FakeFloorHeatLoss>(found->second);
}

Tarvex::EdgeHeatLossPieces FakeDescriptionMeshService::m_BuildEdgeHeatLossPieces(const Tarvex::FloorHeatLossQueries&,
                                                                                const Tarvex::mesh::Mesh&)
{
    return pieces;
}

std::optional<Tarvex::EdgeHeatLossPiece>
FakeDescriptionMeshService::m_FindItemHeatLossPiece(const Tarvex::EdgeHeatLossPieces&, const CRoomItem& item)
{
    auto found = itemPieces.find(item.m_id);
    if (found == itemPieces.end())
        return std::nullopt;
    return found->second;
}

std::string FakeDescriptionMeshService::m_GetGlazingGapText(const CRoomItem& item) { return TextOf(glazingGaps, item.m_id); }

bool NoteItem::m_WriteOwnJson(nlohmann::json& object) const
{
    // Assigns the whole object, so keys already in it are lost. The text "Hi" and target 5 give a
    // "note" object holding text "Hi" and targetItemId 5.
    object = {{"note", {{"text", text}, {"targetItemId", target}}}};
    return true;
}

Tarvex::HeatLossRunAt FakeFloorHeatLoss::m_FindHeatLossRunAt(const CWall& wall, int32_t position) const
{
    return HeatLossRunAtOf(runs, wall, position);
}

} // namespace tarvex_test
