#pragma once

// Where the parts of a plan's JSON text lie, found without parsing the text
// into a tree, so that the plan reader can parse and read one room at a time
// and free each room's tree before the next (PlanLoad.cpp). Not for use
// outside model/json.
//
// The index covers the plain shape every plan file has: an object whose
// "floors" is an array of objects, whose "rooms" and "sides" are arrays of
// objects. Values are not checked here, only the brackets, commas and colons
// of the objects and arrays the index walks; each value is checked when the
// reader parses it. Keys the index compares are plain (no escapes), so that
// a key matches exactly when the parsed key would.

#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

namespace Tarvex::plan_json {

// Where the string whose opening quote comes just before `from` ends: the
// place after its closing quote, the first quote after an even number of
// backslashes (a backslash escapes the character after it); npos when the
// text ends first. The end is searched for, not stepped to, as most of a
// plan's text is keys and texts.
std::size_t FindJsonStringEnd(std::string_view text, std::size_t from);

// A value's bytes in the text: [begin, end).
struct TextSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool m_IsSet() const { return end > begin; }
};

struct IndexedMember {
    std::string_view key;
    TextSpan value;
};

struct IndexedRoom {
    TextSpan object;
    // The value under "items" (the last one when the key is repeated, as
    // the parsed object keeps it); not set when absent.
    TextSpan items;
    // What the plan reader counts against the plan's limits before reading:
    // the lengths of "walls" and "extraWalls", of "items", and of "hypers" in
    // each named area (values that are not arrays count nothing).
    std::size_t walls = 0;
    std::size_t itemCount = 0;
};

struct IndexedFloor {
    // Every member but "rooms", "sides" and "mesh", in text order.
    std::vector<IndexedMember> members;
    TextSpan mesh;
    bool hasRooms = false;
    bool hasSides = false;
    std::vector<IndexedRoom> rooms;
    std::vector<IndexedRoom> sides;
};

struct PlanTextIndex {
    // Every member of the document but "floors", in text order.
    std::vector<IndexedMember> members;
    bool hasFloors = false;
    std::vector<IndexedFloor> floors;
};

// Fills index; false when the text does not have the plain shape above (or
// is not well formed where the index walks it): the plan is then read from
// a whole tree, which gives the library's own errors. Also false when
// objects and arrays nest deeper than `nesting` levels anywhere in the text
// (brackets inside strings do not count): a text the index takes nests no
// deeper, as the plan text's nesting check counts the levels.
bool IndexPlanText(std::string_view text, PlanTextIndex& index,
                   std::size_t nesting = std::numeric_limits<std::size_t>::max());

} // namespace Tarvex::plan_json
