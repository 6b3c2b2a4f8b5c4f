#pragma once

// Item phrases: the like items of a room counted for its property
// description ("three radiators").
//
// A phrase is a text of entries, each ", *" count "*(" item text ")", in the
// order in which their texts were first added; each text has one entry. The
// description builder turns a finished phrase into words.

#include <string>

class CRoom;
class CRoomItem;

namespace Tarvex {

class ItemContext;

struct ItemPhraseResult {
    std::string phrase;
    // The item's text came out empty and the item is a door.
    bool doorWithoutText = false;
};

// Adds the item to the phrase: the description text of its kind, completed
// by the item (doors add where they lead, given the room and the flag), is
// counted in its entry or appended as a new entry with the count 1. An
// empty text leaves the phrase as it is.
ItemPhraseResult AddItemToPhrase(const ItemContext& context, const CRoomItem& item, const std::string& phrase,
                                 const CRoom* room, bool flag);

} // namespace Tarvex
