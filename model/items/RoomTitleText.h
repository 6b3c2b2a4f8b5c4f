#pragma once

// The text rules of room titles that do not depend on the room itself.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The text with its first CR LF pair taken out (later ones stay).
std::string RemoveFirstCrLf(const std::string& text);

// A room name split into the lines a title shows. Words go on lines of their
// own; a one-letter word joins the line before it ("Bedroom 2" stays on one
// line; a letter is one UTF-8 character with any combining accents after it); the first "_" of a line becomes a blank, so words joined by an
// underscore share a line. An empty name gives no lines.
std::vector<std::string> SplitTitleNameLines(const std::string& name);

// A room type chosen in the room names dialog: a key ("Bedroom") with an
// optional habitability after a "/" ("Bedroom/habitable").
struct RoomTypeChoice {
    int32_t areaType = 14;
    // -1 (automatic) without a "/", 1 for "habitable", 0 for "nonhabitable"
    // (compared without regard to case); nothing for any other text after "/".
    std::optional<int32_t> habitable;
};

RoomTypeChoice ParseRoomTypeKey(const std::string& key);
