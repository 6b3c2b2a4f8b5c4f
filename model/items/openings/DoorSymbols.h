#pragma once

// The plan symbols of doors: the jamb and fit of a door on its wall, the
// layouts of single and double leaves, the drawers that append a door kind's
// symbol to a display list, and the calculators of a door's glazing label
// point.
//
// Everything is drawn in the door's item-local frame: x along the wall with
// 0 at the door's reference point (the opening's centre; the middle of the
// first leaf for a double door), y = 0 on the wall's face on the door's side,
// the wall between -t and 0 and the leaves swinging towards positive y.
// Halving truncates towards zero; products with a fraction are worked out in
// double precision and truncated.

#include <cstdint>

#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "model/StandardThicknesses.h"

class CMetaDraw;
class CRoomItemDoor;
class ItemDrawTransform;
class RoomItemDoorBifold;

namespace Tarvex {

// Colour codes of the door symbols (0x00BBGGRR values or replay codes).
inline constexpr int32_t s_doorKnockOut = 0x070000; // the wall behind a door, painted white
inline constexpr int32_t s_doorSwingArea = 0x080000;
inline constexpr int32_t s_doorMarkerWhite = 0x010000;
inline constexpr int32_t s_doorWhite = 0xFFFFFF;

// The jamb width on each side of an opening and whether the door fits on its
// wall at the position asked.
struct DoorSwing {
    int32_t jamb = 0;
    bool fits = false;
};

struct DoorSingleLayout {
    CMRect leftJamb;
    CMRect rightJamb;
    CMRect cutOut;
    CMRect step;
    CMPoint hinge;
    CMPoint closedEnd;
    CMPoint openEnd;
};

struct DoorDoubleLayout {
    int32_t frameDepth = 0;
    CMPoint leftHinge;
    CMPoint leftClosedEnd;
    CMPoint leftOpenEnd;
    CMPoint rightHinge;
    CMPoint rightClosedEnd;
    CMPoint rightOpenEnd;
    CMRect cutOut;
    CMRect leftJamb;
    CMRect rightJamb;
    CMRect step;
};

// The jamb width of a door of width W centred at position on the door's wall,
// and whether it fits between the wall's ends.
DoorSwing ComputeDoorSwing(const CRoomItemDoor& door, int32_t width, int32_t position, bool showFrame,
                           bool isExtraWall, StandardThicknesses thicknesses);
// The same for a double door with leaves of leafWidth whose reference point
// (the first leaf's middle) is at position.
DoorSwing ComputeDoorDoubleSwing(const CRoomItemDoor& door, int32_t leafWidth, int32_t position, bool showFrame,
                                 bool isExtraWall, StandardThicknesses thicknesses);

void ComputeDoorSingleLayout(DoorSingleLayout& layout, const CRoomItemDoor& door, int32_t width, bool showFrame,
                             bool isExtraWall, StandardThicknesses thicknesses);
void ComputeDoorDoubleLayout(DoorDoubleLayout& layout, const CRoomItemDoor& door, int32_t leafWidth, bool showFrame,
                             bool isExtraWall, StandardThicknesses thicknesses);

void DrawDoorSingleLayout(const DoorSingleLayout& layout, CMetaDraw& list, const ItemDrawTransform& transform,
                          bool exterior, bool mainFloor, bool isOuter, bool hasDoorFrame, bool hasDoorStep);
void DrawDoorDoubleLayout(const DoorDoubleLayout& layout, CMetaDraw& list, const ItemDrawTransform& transform,
                          bool exterior, bool mainFloor, bool isOuter, bool hasDoorFrame, bool hasDoorStep);
// The simplified double door: cut-out, dotted arcs and leaves.
void DrawDoorDoubleOutline(const DoorDoubleLayout& layout, CMetaDraw& list, const ItemDrawTransform& transform);

// What a drawer is given besides the door and the list.
struct DoorDrawArguments {
    int32_t width = 0;     // the usable width
    int32_t thickness = 0; // the wall's thickness at the door
    bool isExtraWall = false;
    bool exterior = false;
    bool mainFloor = false;
    bool simplified = false; // the energy plan's drawing
    int32_t hitLength = 0;   // plan length of 20 screen pixels
    StandardThicknesses thicknesses;
};

// Appends a door kind's symbol. Each door owns one; the drawers keep no state
// between calls.
class MetaDrawDoor {
public:
    virtual ~MetaDrawDoor() = default;
    virtual void Draw(CRoomItemDoor& door, CMetaDraw& list, const ItemDrawTransform& transform,
                      const DoorDrawArguments& arguments) = 0;
};

class MetaDrawDoorSingle : public MetaDrawDoor {
public:
    void Draw(CRoomItemDoor& door, CMetaDraw& list, const ItemDrawTransform& transform,
              const DoorDrawArguments& arguments) override;
};

// Also sets the door's measureLeft to its position.
class MetaDrawDoorDouble : public MetaDrawDoor {
public:
    void Draw(CRoomItemDoor& door, CMetaDraw& list, const ItemDrawTransform& transform,
              const DoorDrawArguments& arguments) override;
};

class MetaDrawDoorPatio : public MetaDrawDoor {
public:
    void Draw(CRoomItemDoor& door, CMetaDraw& list, const ItemDrawTransform& transform,
              const DoorDrawArguments& arguments) override;
};

class MetaDrawDoorOpening : public MetaDrawDoor {
public:
    void Draw(CRoomItemDoor& door, CMetaDraw& list, const ItemDrawTransform& transform,
              const DoorDrawArguments& arguments) override;
};

class MetaDrawDoorSliding : public MetaDrawDoor {
public:
    void Draw(CRoomItemDoor& door, CMetaDraw& list, const ItemDrawTransform& transform,
              const DoorDrawArguments& arguments) override;
};

class MetaDrawDoorFolding : public MetaDrawDoor {
public:
    void Draw(CRoomItemDoor& door, CMetaDraw& list, const ItemDrawTransform& transform,
              const DoorDrawArguments& arguments) override;
};

// Reads the panel counts of the bifold door that owns it.
class MetaDrawDoorBifold : public MetaDrawDoor {
public:
    explicit MetaDrawDoorBifold(const RoomItemDoorBifold* door) : m_door(door) { }
    void Draw(CRoomItemDoor& door, CMetaDraw& list, const ItemDrawTransform& transform,
              const DoorDrawArguments& arguments) override;

private:
    const RoomItemDoorBifold* m_door;
};

// The item-local point of a door's glazing label for a label of the given
// text height on a wall of thickness t.
class MetaDrawGlazingDoor {
public:
    virtual ~MetaDrawGlazingDoor() = default;
    virtual CMPoint m_GetGlazing(const CRoomItemDoor& door, int32_t labelHeight, int32_t thickness,
                                 StandardThicknesses thicknesses) const = 0;
};

class MetaDrawGlazingDoorSingle : public MetaDrawGlazingDoor {
public:
    CMPoint m_GetGlazing(const CRoomItemDoor& door, int32_t labelHeight, int32_t thickness,
                         StandardThicknesses thicknesses) const override;
};

class MetaDrawGlazingDoorDouble : public MetaDrawGlazingDoor {
public:
    CMPoint m_GetGlazing(const CRoomItemDoor& door, int32_t labelHeight, int32_t thickness,
                         StandardThicknesses thicknesses) const override;
};

class MetaDrawGlazingDoorPatio : public MetaDrawGlazingDoor {
public:
    CMPoint m_GetGlazing(const CRoomItemDoor& door, int32_t labelHeight, int32_t thickness,
                         StandardThicknesses thicknesses) const override;
};

class MetaDrawGlazingDoorOpening : public MetaDrawGlazingDoor {
public:
    CMPoint m_GetGlazing(const CRoomItemDoor& door, int32_t labelHeight, int32_t thickness,
                         StandardThicknesses thicknesses) const override;
};

class MetaDrawGlazingDoorFoldingSliding : public MetaDrawGlazingDoor {
public:
    CMPoint m_GetGlazing(const CRoomItemDoor& door, int32_t labelHeight, int32_t thickness,
                         StandardThicknesses thicknesses) const override;
};

} // namespace Tarvex
