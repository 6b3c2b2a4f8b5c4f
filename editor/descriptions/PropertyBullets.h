#pragma once

// The property bullets: the short key facts of a plan ("3 Bedrooms",
// "uPVC Double Glazing", "Gas Radiator Central Heating") that its exports
// carry beside the full description. At most ten.

#include <cstdint>
#include <string>
#include <vector>

class CQVRData;
class CRoom;
class CRoomItem;
class CTagBuffer;

namespace Tarvex::editor {

// What the rooms and their items tell of the property.
struct PropertyFeatures {
    int32_t m_Windows = 0;
    int32_t m_DoubleGlazed = 0;
    int32_t m_TripleGlazed = 0;
    int32_t m_UpvcGlazed = 0;
    std::string m_HeatingText;
    std::string m_KitchenText;
    std::string m_EnSuiteText;
    std::string m_ExtraRoomText;
    std::string m_GarageText;
    // The description markers of the rooms and items, one after another.
    std::string m_FeatureMarkers;
};

// The item's part: a window counts itself and its glazing; a radiator, a
// fireplace and a garage door add their markers.
void AddItemFeatures(const CRoomItem& item, PropertyFeatures& features);
// The room's part: its items', its description markers, and the kitchen,
// en-suite, extra room and garage texts by the type of its main area.
void BuildRoomFeaturePhrases(const CRoom& room, PropertyFeatures& features);

// Appends the bullet while the list holds fewer than ten.
void AddPropertyBullet(std::vector<std::string>& bullets, const std::string& text);
// Empties the list and fills it from the plan.
void BuildPropertyBullets(std::vector<std::string>& bullets, const CQVRData& plan);
// The "BULLETS" block, one "BULLET" per bullet (escaped by the buffer).
void WritePropertyBullets(const std::vector<std::string>& bullets, CTagBuffer& buffer);

} // namespace Tarvex::editor
