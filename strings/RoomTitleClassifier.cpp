#include "strings/RoomTitleClassifier.h"

#include <utility>
#include <vector>

namespace Tarvex::editor {

namespace {

struct RoomClass {
    std::string m_name;
    // Lower case; the blanks around a word are part of it, so " bed " does
    // not match "bedroom" and " kitchen" matches "kitchens" too.
    std::vector<std::string> m_words;
};

// Order matters: the first class with a matching word wins, so
// " kitchen diner " is a habitable kitchen before it is a plain kitchen, and
// " wash" (kitchen) is tested before " washroom " (bathroom).
const std::vector<RoomClass>& RoomClasses()
{
    static const std::vector<RoomClass> classes = {
        {"Bedroom", {" bedroom ", " bed ", " guest ", " loft ", " balcony ", " master ", " dressing ", " box room "}},
        {"Kitchen/Habitable", {" breakfast ", " kitchen diner ", " kitchen dining "}},
        {"Kitchen", {" kitchen", " utility ", " larder ", " breakfast ", " laundry ", " wash", " pantry ", " cellar "}},
        {"Reception",
         {" reception ", " lounge ", " living ", " sitting ", "drawing", " dining ", " family room ", " games ",
          " play", " snug ", " study ", " office ", " communal "}},
        {"Hall", {" entrance ", " hall ", " hallway", " landing ", " lobby ", " vestibule ", " boot ", " porch "}},
        {"WC", {" wc ", " cloakroom ", " toilet "}},
        {"ShowerRoom", {" shower", " wet "}},
        {"Bathroom", {" bath", " ensuite ", " en suite ", " washroom "}},
        {"Garage",
         {" garage ", " shed ", " workshop ", " stable", " kennel", " car port ", " carport ", " bunker ", " summer"}},
        {"Conservatory", {" conservatory ", " garden room ", " sun ", " greenhouse ", " potting shed "}},
        {"OtherRoom",
         {" store ", " boiler ", " alcove ", " recess ", " closet", " basement", " cupboard ", " storage "}},
    };
    return classes;
}

// One left-to-right pass over non-overlapping occurrences.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (;;) {
        std::size_t hit = text.find(from, start);
        if (hit == std::string::npos)
            break;
        result.append(text, start, hit - start);
        result.append(to);
        start = hit + from.size();
    }
    result.append(text, start, std::string::npos);
    text = std::move(result);
}

} // namespace

std::string NormaliseRoomTitle(std::string_view title)
{
    std::string text(title);
    for (char& c : text) {
        // ASCII letters only, whatever the process locale: bytes of
        // multi-byte UTF-8 characters stay as they are.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    ReplaceAll(text, "/", " ");
    ReplaceAll(text, ".", " ");
    ReplaceAll(text, "-", " ");
    ReplaceAll(text, "  ", " ");
    return " " + text + " ";
}

std::string ClassifyRoomTitle(std::string_view title)
{
    const std::string normalised = NormaliseRoomTitle(title);
    for (const RoomClass& roomClass : RoomClasses()) {
        for (const std::string& word : roomClass.m_words) {
            if (normalised.find(word) != std::string::npos)
                return roomClass.m_name;
        }
    }
    return {};
}

} // namespace Tarvex::editor
