#include "model/items/RoomTitleText.h"

#include "core/TextHelpers.h"

std::string RemoveFirstCrLf(const std::string& text)
{
    std::string result = text;
    std::size_t at = result.find("\r\n");
    if (at != std::string::npos)
        result.erase(at, 2);
    return result;
}

std::vector<std::string> SplitTitleNameLines(const std::string& name)
{
    std::vector<std::string> lines;
    if (name.empty())
        return lines;
    std::string text = TrimLeft(name + " ");
    while (!text.empty()) {
        std::string line;
        std::size_t blank = text.find(' ');
        if (blank == std::string::npos) {
            line = text;
            text.clear();
        } else {
            line = text.substr(0, blank);
            text = TrimLeft(std::string_view(text).substr(blank + 1));
        }
        // A one-letter word stays with the word before it.
        if (text.size() >= 2 && text[0] != ' ' && text[1] == ' ') {
            line += ' ';
            line += text[0];
            text = TrimLeft(std::string_view(text).substr(2));
        }
        std::size_t underscore = line.find('_');
        if (underscore != std::string::npos)
            line[underscore] = ' ';
        lines.push_back(line);
    }
    return lines;
}

RoomTypeChoice ParseRoomTypeKey(const std::string& key)
{
    static const struct {
        const char* key;
        int32_t areaType;
    } kAreaTypes[] = {
        {"Hall", 0},    {"Bedroom", 1},   {"Bathroom", 2}, {"ShowerRoom", 3}, {"Garage", 4},
        {"WC", 5},      {"Reception", 6}, {"Kitchen", 7},  {"Conservatory", 8}, {"OtherRoom", 13},
    };

    RoomTypeChoice choice;
    std::string typeKey = key;
    std::size_t slash = key.find('/');
    if (slash == std::string::npos) {
        choice.habitable = -1;
    } else {
        typeKey = key.substr(0, slash);
        std::string habitability = key.substr(slash + 1);
        if (CompareNoCase(habitability, "habitable") == 0)
            choice.habitable = 1;
        else if (CompareNoCase(habitability, "nonhabitable") == 0)
            choice.habitable = 0;
    }
    for (const auto& entry : kAreaTypes) {
        if (typeKey == entry.key) {
            choice.areaType = entry.areaType;
            break;
        }
    }
    return choice;
}
