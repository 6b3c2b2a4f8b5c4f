#pragma once

// The room texts of the property description: a room's contents sentence
// ("Fireplace, two radiators."), the house-side texts of the outside areas,
// the marked-up description block of a room, and the contents summary a
// door into a cupboard room uses.
//
// The sentences walk through the floor: a door into the room that follows
// in the floor's room list is left out of the room's contents and ends its
// sentence with "door to:", which the next room's block continues.
//
// Every part is composed in one order of 20 parts: cupboard rooms, the
// bathroom, shower room, kitchen units and appliances, garage and
// conservatory texts, windows, the bedroom and cloakroom texts, fireplaces,
// cupboards, radiators, garage doors, the flooring, walls, ceilings and
// other texts, straight stairs, and doors.

#include <cstdint>
#include <string>
#include <vector>

class CNamedArea;
class CRoom;

namespace Tarvex {
class ItemDescriptionTable;
}

namespace Tarvex::editor {

// Turns a contents list (entries ", *n*(text*p*)") into words with plural
// "s" for the entries counted more than once; "~s~" becomes "(s)".
std::string ResolvePluralMarkers(std::string text);
// ", " before each text that is not empty, all joined.
std::string JoinWithCommaPrefixes(const std::vector<std::string>& texts);
// Trims the text, makes the counts words and the first letter a capital,
// removes the markup and tidies punctuation; with ending set it ends with a
// full stop (or a colon it has).
std::string TidySentence(std::string text, bool ending);

struct ItemListText {
    std::string list;
    // A door's text came out empty.
    bool door = false;
};

// Adds the texts of the room's items of one contents kind described in the
// area to the list. With leaveNext set a door into the next room is left
// out; with it clear only such doors are kept.
ItemListText AppendAreaItemTexts(const ItemDescriptionTable& table, const CRoom& room, std::string list, int32_t kind,
                                 bool leaveNext, const CRoom* next, const CNamedArea* area);
std::string BuildAreaItemKindText(const ItemDescriptionTable& table, const CRoom& room, int32_t kind, bool leaveNext,
                                  const CRoom* next, const CNamedArea* area);
std::string BuildRoomItemKindText(const ItemDescriptionTable& table, const CRoom& room, int32_t kind,
                                  const CRoom* next);
std::string BuildRoomHyperText(const CRoom& room, int32_t subType);
std::string BuildAreaContentsList(const ItemDescriptionTable& table, const CRoom& room, const CRoom* next,
                                  const CNamedArea* area);
std::string BuildRoomContentsSummary(const ItemDescriptionTable& table, const CRoom& room);
std::string BuildSingleAreaContentsText(const ItemDescriptionTable& table, const CRoom& room);
std::string BuildMultiAreaContentsText(const ItemDescriptionTable& table, const CRoom& room);
// The typed contents, or the sentence of the room's areas.
std::string BuildRoomContentsText(const ItemDescriptionTable& table, const CRoom& room);
// The typed contents, or the house-side text.
std::string GetRoomDescriptionText(const CRoom& room);
std::string BuildHouseSideText(const CRoom& room);
// "<+b>NAME<-b> title" and the text, CR LF line ends; empty for a room
// whose name is empty or begins with "(" (house sides always have a block).
std::string BuildRoomDescriptionBlock(const CRoom& room);

// The room that follows the room in its floor's list: with skipOutside, the
// first later room that is not an outside room. Null when there is none.
const CRoom* FindNextRoom(const CRoom& room, bool skipOutside);

} // namespace Tarvex::editor
