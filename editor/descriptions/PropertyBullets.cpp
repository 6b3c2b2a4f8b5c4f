// The property bullets and the features of rooms and items they read.

#include "editor/descriptions/PropertyBullets.h"

#include "core/NumberFormat.h"
#include "core/TextHelpers.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "model/items/ItemTypes.h"
#include "persistence/CTagBuffer.h"

namespace Tarvex::editor {

namespace {

// Derives a plan's short facts by searching the marker strings in its rooms' and items' texts.
// BuildPropertyBullets drives the work: it walks the floors, and BuildRoomFeaturePhrases and
// AddItemFeatures add each room's findings to one PropertyFeatures record shared by the whole
// plan. Counters and marker text grow with each room, while a text field keeps the first text that
// is not empty. Glazing and heating are judged only after the walk, because they depend on totals
// and on markers that may come from different rooms. WritePropertyBullets then just writes out the
// finished list.
bool HoldsMarker(const std::string& text, const char* marker) { return text.find(marker) != std::string::npos; }

// Every marker text of the room: its areas' description texts and its
// items'.
std::string RoomMarkers(const CRoom& room)
{
    // Takes the texts of items of any type, unlike m_FeatureMarkers, which receives item texts
    // from three types only.
    std::string markers;
    for (const auto& area : room.m_namedAreas)
        for (const auto& hyper : area->m_hypers)
            if (hyper)
                markers += hyper->m_contentsMarked;
    for (const auto& item : room.m_items)
        if (item)
            markers += item->m_contentsMarked;
    return markers;
}

std::string MainAreaName(const CRoom& room)
{
    // A missing main area, a missing title item and a title of another class all end as an empty
    // name, since dynamic_cast of a null pointer is null.
    const CNamedArea* area = room.m_GetMainArea();
    const auto* title = area ? dynamic_cast<const CRoomItemTitleRoom*>(area->m_titleItem.get()) : nullptr;
    return title ? title->m_GetRoomName() : std::string();
}

// "Garage" with the words of the "Garage" section's Position and Size
// markers ("Detached Double Garage"), or "Car Port" for its car port.
std::string GarageText(const std::string& markers)
{
    // The car port marker wins over position and size markers, which are then ignored.
    if (HoldsMarker(markers, "{Garage!Carport!CarPort}"))
        return "Car Port";
    // The first match in table order wins. Each word carries its own trailing blank, so a word
    // that is left out leaves no gap.
    static const std::pair<const char*, const char*> positions[] = {{"{Garage!Position!Detached}", "Detached "},
                                                                     {"{Garage!Position!Integral}", "Integral "},
                                                                     {"{Garage!Position!Attached}", "Attached "}};
    // The closing brace is part of each marker, so "{Garage!Size!Double}" does not match inside
    // "{Garage!Size!DoubleLength}".
    static const std::pair<const char*, const char*> sizes[] = {{"{Garage!Size!DoubleLength}", "Double Length "},
                                                                 {"{Garage!Size!TripleLength}", "Triple Length "},
                                                                 {"{Garage!Size!Double}", "Double "},
                                                                 {"{Garage!Size!Triple}", "Triple "},
                                                                 {"{Garage!Size!Tandem}", "Tandem "}};
    std::string text;
    for (const auto& [marker, word] : positions)
        if (HoldsMarker(markers, marker)) {
            text += word;
            break;
        }
    for (const auto& [marker, word] : sizes)
        if (HoldsMarker(markers, marker)) {
            text += word;
            break;
        }
    // Never empty: without markers it is "Garage", and with Attached and Tandem it is "Attached
    // Tandem Garage".
    return text + "Garage";
}

// The width of two pads a single digit, so 3 gives " 3" and the trim makes it "3".
std::string CountText(int count) { return TrimLeft(FormatInt("%2d", count)); }

} // namespace

void AddItemFeatures(const CRoomItem& item, PropertyFeatures& features)
{
    const int32_t code = item.m_GetItemTypeCode();
    const std::string& marked = item.m_contentsMarked;
    if (code == ToInt(ItemTypeCode::Window)) {
        // Every window counts, glazed or not, because this total is what the glazing counters are
        // compared with.
        ++features.m_Windows;
        // The three counters move only for a window marked as glazed, and by at most one per
        // window, so none can exceed m_Windows. A window marked both triple and double raises
        // both.
        if (HoldsMarker(marked, "{Window!Glazing!Glazed}")) {
            if (HoldsMarker(marked, "{Window!Glazing!Triple}"))
                ++features.m_TripleGlazed;
            if (HoldsMarker(marked, "{Window!Glazing!Double}"))
                ++features.m_DoubleGlazed;
            if (HoldsMarker(marked, "{Window!Material!PVCu}"))
                ++features.m_UpvcGlazed;
        }
    } else if (code == ToInt(ItemTypeCode::Radiator) || code == ToInt(ItemTypeCode::Fireplace)
               || code == ToInt(ItemTypeCode::GarageDoor)) {
        features.m_FeatureMarkers += marked;
    }
}

void BuildRoomFeaturePhrases(const CRoom& room, PropertyFeatures& features)
{
    // Items are read before the main area is looked up, so the windows of a room without a main
    // area still count.
    for (const auto& item : room.m_items)
        if (item)
            AddItemFeatures(*item, features);
    const CNamedArea* area = room.m_GetMainArea();
    if (!area)
        return;
    std::string markers;
    for (const auto& named : room.m_namedAreas)
        for (const auto& hyper : named->m_hypers)
            if (hyper)
                markers += hyper->m_contentsMarked;
    // Area texts join the plan-wide markers whatever the room type; the heating search reads them
    // later.
    features.m_FeatureMarkers += markers;
    const std::string all = RoomMarkers(room);
    switch (area->m_roomType) {
    case 7: {
        std::string prefix;
        // Refitted is tested first, so a room with both markers is "Refitted ". With neither, the
        // bullet is the plain room name.
        if (HoldsMarker(all, "{KitchenUnits!Units!Refitted}"))
            prefix = "Refitted ";
        else if (HoldsMarker(all, "{KitchenUnits!Units!Fitted}") || HoldsMarker(all, "{KitchenUnits!CommonPhrases!Fitted}"))
            prefix = "Fitted ";
        // The first room with a text settles it. A room with neither prefix nor name leaves the
        // field empty for a later one.
        if (features.m_KitchenText.empty())
            features.m_KitchenText = prefix + MainAreaName(room);
        break;
    }
    case 2:
    case 3:
        // The area type narrows this case further. BuildPropertyBullets only asks whether this
        // text is empty and never prints it.
        if (area->m_areaType >= 29 && area->m_areaType <= 31 && features.m_EnSuiteText.empty())
            features.m_EnSuiteText = MainAreaName(room);
        break;
    case 8:
        if (features.m_ExtraRoomText.empty())
            features.m_ExtraRoomText = MainAreaName(room);
        break;
    case 4:
        if (features.m_GarageText.empty())
            features.m_GarageText = GarageText(all);
        break;
    default: break;
    }
}

void AddPropertyBullet(std::vector<std::string>& bullets, const std::string& text)
{
    if (bullets.size() < 10)
        bullets.push_back(text);
}

void BuildPropertyBullets(std::vector<std::string>& bullets, const CQVRData& plan)
{
    bullets.clear();
    const int bedrooms = plan.m_CountBedrooms();
    // No bullet for zero bedrooms; 1 gives "1 Bedroom" and 3 gives "3 Bedrooms".
    if (bedrooms > 0)
        AddPropertyBullet(bullets, CountText(bedrooms) + " Bedroom" + (bedrooms == 1 ? "" : "s"));

    const CFloor* mainFloor = nullptr;
    for (const auto& floor : plan.m_floors)
        if (floor && floor->m_isMainFloor) {
            mainFloor = floor.get();
            break;
        }
    // Without a flagged floor the last one in the list stands in. That entry may be null, hence
    // the test that follows.
    if (!mainFloor && !plan.m_floors.empty())
        mainFloor = plan.m_floors.back().get();
    if (mainFloor) {
        int receptions = 0;
        for (const auto& room : mainFloor->m_rooms) {
            const CNamedArea* area = room ? room->m_GetMainArea() : nullptr;
            if (area && area->m_roomType == 6)
                ++receptions;
        }
        // Only the main floor's rooms are counted, and a single reception room gets no bullet.
        if (receptions > 1)
            AddPropertyBullet(bullets, CountText(receptions) + " Receptions");
    }

    PropertyFeatures features;
    for (const auto& floor : plan.m_floors)
        if (floor)
            for (const auto& room : floor->m_rooms)
                if (room)
                    BuildRoomFeaturePhrases(*room, features);

    const std::string& markers = features.m_FeatureMarkers;
    // The quick marker decides alone. Otherwise the type marker needs a fuel marker as well; with
    // neither gas nor oil there is no heating bullet.
    if (HoldsMarker(markers, "{Boiler!Quick!GasRadHeating}")) {
        features.m_HeatingText = "Gas Radiator Central Heating";
    } else if (HoldsMarker(markers, "{Boiler!Type!RadHeating}")) {
        if (HoldsMarker(markers, "{Boiler!Fuel!Gas}"))
            features.m_HeatingText = "Gas Radiator Central Heating";
        else if (HoldsMarker(markers, "{Boiler!Fuel!Oil}"))
            features.m_HeatingText = "Oil-Fired Radiator Central Heating";
    }

    const int32_t w = features.m_Windows;
    const int32_t d = features.m_DoubleGlazed;
    const int32_t t = features.m_TripleGlazed;
    const int32_t u = features.m_UpvcGlazed;
    std::string glazing;
    // Equality with the window total means the whole property, less means part. With 8 windows, 3
    // triple, none double and 2 uPVC the text is "Part uPVC Triple Glazing"; with 8 double and 8
    // uPVC it is "uPVC Double Glazing". Without windows all counts are 0, no branch applies and
    // the text stays empty.
    if (t > 0 && t == w)
        glazing = u == w ? "uPVC Triple Glazing" : "Triple Glazing";
    else if (t > 0 && t < w)
        glazing = d > 0 ? "Part Triple, Part Double Glazing" : (u > 0 ? "Part uPVC Triple Glazing" : "Part Triple Glazing");
    else if (t == 0 && d > 0 && d == w)
        glazing = u == w ? "uPVC Double Glazing" : "Double Glazing";
    else if (t == 0 && d > 0 && d < w)
        glazing = u > 0 ? "Part uPVC Double Glazing" : "Part Double Glazing";
    if (!glazing.empty())
        AddPropertyBullet(bullets, glazing);
    if (!features.m_HeatingText.empty())
        AddPropertyBullet(bullets, features.m_HeatingText);
    if (!features.m_KitchenText.empty())
        AddPropertyBullet(bullets, features.m_KitchenText);

    const int bathrooms = plan.m_CountBathrooms();
    if (bathrooms > 0) {
        const bool enSuite = !features.m_EnSuiteText.empty();
        // A sole bathroom in a plan with an en-suite is named as the en-suite itself; three
        // bathrooms give "3 Bathrooms (inc En-suite)".
        if (bathrooms == 1 && enSuite)
            AddPropertyBullet(bullets, "1 En-suite");
        else
            AddPropertyBullet(bullets, FormatInt("%d", bathrooms) + " Bathroom" + (bathrooms == 1 ? "" : "s")
                                           + (enSuite ? " (inc En-suite)" : ""));
    }
    if (!features.m_ExtraRoomText.empty())
        AddPropertyBullet(bullets, features.m_ExtraRoomText);
    // This is the eighth possible bullet, so this function alone stays below the limit of ten.
    if (!features.m_GarageText.empty())
        AddPropertyBullet(bullets, features.m_GarageText);
}

void WritePropertyBullets(const std::vector<std::string>& bullets, CTagBuffer& buffer)
{
    // An empty list still writes the opening and closing tags.
    buffer.m_OpenTag("BULLETS");
    for (const std::string& bullet : bullets)
        buffer.m_AddTag("BULLET", bullet);
    buffer.m_CloseTag("BULLETS");
}

} // namespace Tarvex::editor
