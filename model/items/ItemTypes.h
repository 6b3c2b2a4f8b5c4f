#pragma once

// The two numbering schemes of item classes.
//
// The item type code is what a plan file saves as "itemType" and what the
// item factory creates from; several classes share a code (every window is
// 0, every door 6). The item kind is not saved: it indexes the editor's
// registry of item kinds (display names, editors, catalogue entries), one
// number per concrete class. The two are distinct types so that one is never
// passed where the other is meant.

#include <cstdint>
#include <string>

namespace Tarvex {

enum class ItemTypeCode : int32_t {
    Window = 0, // every window kind, by subType
    Fireplace = 1,
    Radiator = 2,
    StairsNormal = 3,
    CupboardNormal = 4,
    Door = 6, // every door kind, by subType
    GarageDoor = 7,
    Bath = 9,
    Basin = 10,
    Toilet = 11,
    Shower = 12,
    Sink = 13,
    Hob = 14,
    Worktop = 15,
    Wall = 17,
    Space = 18,
    TitleRoom = 19,
    TitleFloor = 20,
    HyperRoom = 21, // also size labels; hypers never write it
    HyperRoomShape = 23,
    Splitter = 25,
    CupboardRoom = 28,
    Custom = 31,
    Worktop2 = 32,
    Compass = 36,
    StairsSpiral = 37,
    StairsCurved = 38,
    AddTitle = 39,
    Svg = 43,
    Note = 44,
    ASHP = 45,
    Line = 46,
    GSHP = 47,
    WaterCylinder = 48,
    None = 49, // belongs to no class
};

enum class ItemKind : int32_t {
    AddTitle = 1,
    ASHP = 2,
    Basin = 3,
    Bath = 4,
    Compass = 5,
    CupboardNormal = 6,
    CupboardRoom = 7,
    Custom = 8,
    DoorBifold = 9,
    DoorDouble = 10,
    DoorFolding = 11,
    DoorOpening = 12,
    DoorPatio = 13,
    DoorSingle = 14,
    DoorSliding = 15,
    Fireplace = 16,
    GarageDoor = 17,
    GSHP = 18,
    Hob = 19,
    HyperRoom = 20,
    HyperRoomShape = 21,
    Size = 22,
    Line = 23,
    Note = 24,
    Radiator = 25,
    Shower = 26,
    SinkButler = 27,
    Sink = 28,
    Space = 29,
    Splitter = 30,
    StairsCurved = 31,
    StairsNormal = 32,
    StairsSpiral = 33,
    Svg = 34,
    TitleRoom = 35,
    TitleFloor = 36,
    Toilet = 37,
    Wall = 38,
    WaterCylinder = 39,
    WindowAngledBay = 40,
    WindowBow = 41,
    WindowNormal = 42,
    WindowSkylight = 43,
    WindowSquareBay = 44,
    Worktop = 45,
    Worktop2 = 46,
};

constexpr int32_t ToInt(ItemTypeCode code) { return static_cast<int32_t>(code); }
constexpr int32_t ToInt(ItemKind kind) { return static_cast<int32_t>(kind); }

// A sink is a butler sink when its scriptName is exactly "sink_butler" or
// "sink_butler_double".
inline ItemKind SinkItemKind(const std::string& scriptName)
{
    return scriptName == "sink_butler" || scriptName == "sink_butler_double" ? ItemKind::SinkButler : ItemKind::Sink;
}

} // namespace Tarvex
