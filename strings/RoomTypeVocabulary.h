#pragma once

// The 93 room types (numbered 0 to 92): the key written to the exports as
// "underlying_room_type", and the names the room-name dialogs list in English
// and in German. Each call builds a new map.

#include <cstdint>
#include <map>
#include <string>

namespace Tarvex::editor {

std::map<std::int32_t, std::string> GetRoomTypeKeys();
std::map<std::int32_t, std::string> GetRoomTypeNamesEnglish();
std::map<std::int32_t, std::string> GetRoomTypeNamesGerman();

} // namespace Tarvex::editor
