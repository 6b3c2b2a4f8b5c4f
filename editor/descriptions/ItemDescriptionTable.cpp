// The item description table and the description objects of its entries.

#include "editor/descriptions/ItemDescriptionTable.h"

#include <memory>

#include "core/Angles.h"
#include "core/TextHelpers.h"
#include "editor/descriptions/RoomTexts.h"
#include "model/CNamedArea.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "model/items/CRoomItemSize.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "model/items/ItemTypes.h"
#include "model/items/fittings/CRoomItemFireplace.h"
#include "model/items/openings/CRoomItemDoor.h"
#include "model/items/openings/CRoomItemDoorKinds.h"
#include "model/items/openings/CRoomItemWindow.h"
#include "model/items/openings/CRoomItemWindowKinds.h"

namespace Tarvex {

namespace {

// Gives items their names, markers, section keys and texts through one description object per item
// type. The table's constructor fills a slot for each described type, and m_Find goes from an item
// to its type number and on to the slot. Most wording comes from small sub-type and marker objects
// handed to an entry, and overrides add what depends on the item, such as glazing, facing or an
// open fire. Calls take the table along so that an entry can look up others and a door can
// describe the cupboard behind it. Names may carry the mark *p*, which is left in the text except
// where a door's text is joined to a cupboard's summary.
std::string EraseEvery(std::string text, std::string_view what)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
    return text;
}

// The glazing number of a door or window; other items have none.
int32_t GlazingOf(const CRoomItem& item)
{
    // The field can be read on any item, so the casts are what confine glazing to doors and
    // windows. 0 matches no case in the prefix and marker functions and so adds nothing.
    if (dynamic_cast<const CRoomItemDoor*>(&item) || dynamic_cast<const CRoomItemWindow*>(&item))
        return item.m_glazed;
    return 0;
}

// The sub-type name of the entry of the item's type (this object when the
// table holds no entry for it).
std::string EntrySubTypeName(const ItemDescriptionTable& table, const IItemDescription& self, const CRoomItem& item)
{
    const IItemDescription* entry = table.m_Find(item);
    // Calls GetSubTypeNameFor and not GetSubTypeName: the door, window and fireplace overrides of
    // the latter call this function, and would go round without end.
    return (entry ? *entry : self).GetSubTypeNameFor(item.m_subType);
}

// Asked for both the name and the marker, so the two agree on whether the fireplace is open.
bool IsOpenFireplace(const CRoomItem& item)
{
    const auto* fireplace = dynamic_cast<const CRoomItemFireplace*>(&item);
    return fireplace && fireplace->m_hasOpenFireplace != 0;
}

std::string SizeMaxText(const CRoomItem& item)
{
    const auto* size = dynamic_cast<const CRoomItemSize*>(&item);
    return size ? size->m_GetMaxText() : std::string();
}

// Every window kind but the skylight faces a side of the house.
bool HasFacing(const CRoomItem& item)
{
    return dynamic_cast<const CRoomItemWindow*>(&item) && !dynamic_cast<const CRoomItemWindowSkylight*>(&item);
}

} // namespace

// ---- sub-type names and markers ---------------------------------------------

std::string SubTypeDescriptionCupboard::GetSubTypeName(int32_t subType) const
{
    // The marker and the section key of a cupboard tell the same three numbers apart. A new kind
    // needs a case in all three switches, or it counts as a storage cupboard in those left out.
    switch (subType) {
    case 1: return "Airing cupboard";
    case 2: return "Boiler cupboard";
    case 3: return "wardrobe*p*";
    default: return "Storage cupboard";
    }
}

std::string SubTypeDescriptionRadiator::GetSubTypeName(int32_t subType) const
{
    // The position in the list is the sub-type number, so new names can only go at the end; one
    // put in between would rename the radiators after it.
    static const char* const names[] = {"radiator*p*",
                                        "double radiator*p*",
                                        "warm air vent*p*",
                                        "electric storage heater*p*",
                                        "heated towel rail*p*",
                                        "electric radiator*p*",
                                        "water or oil filled radiator*p*",
                                        "triple panel radiator*p*",
                                        "column radiator*p*",
                                        "designer radiator*p*",
                                        "old cast iron radiator*p*",
                                        "school style radiator*p*"};
    if (subType < 0 || subType >= static_cast<int32_t>(std::size(names)))
        return {};
    return names[subType];
}

std::string DescriptionAutoMarkerCupboard::GetMarkerKey(const CRoomItem&, int32_t subType) const
{
    switch (subType) {
    case 1: return "{AiringCupboard!Location!AiringCupboard}";
    case 2: return "{BoilerCupboard!Location!BoilerCupboard}";
    case 3: return "{Wardrobe!Main!Wardrobe}";
    default: return "{StorageCupboard!Main!Cupboard}";
    }
}

std::string DescriptionAutoMarkerRadiator::GetMarkerKey(const CRoomItem&, int32_t subType) const
{
    static const char* const markers[] = {"{Radiator!Quick!Single}", "{Radiator!Quick!Double}",
                                          "{Radiator!Quick!WarmAirVent}", "{Radiator!Quick!StorageHeater}",
                                          "{Radiator!Quick!HeatedTowelRail}"};
    // Markers exist for sub-types 0 to 4. The further ones, which do have names, get an empty
    // marker, as do negative numbers.
    if (subType < 0 || subType >= static_cast<int32_t>(std::size(markers)))
        return {};
    return markers[subType];
}

std::string RoomItemDoorBifoldDescriptionAutoMarker::GetMarkerKey(const CRoomItem& item, int32_t) const
{
    uint32_t panels = 0;
    if (const auto* door = dynamic_cast<const RoomItemDoorBifold*>(&item))
        panels = door->m_leftPanels + door->m_rightPanels;
    // One panel on each side makes 2 and a bifold; 2 + 1 or 2 + 2 makes a trifold. An item of
    // another class counts 0 panels and takes the bifold marker.
    return panels <= 2 ? "{Door!Type!Bifold}{Door!Type!Door}" : "{Door!Type!Trifold}{Door!Type!Door}";
}

std::string DoorGlazingPrefix(int32_t glazing)
{
    // Each prefix ends in a blank so that it can be put straight before the name, as in "half
    // glazed door*p*".
    switch (glazing) {
    case 2: return "half glazed ";
    case 3: return "part glazed ";
    case 4: return "single glazed ";
    case 5: return "double glazed ";
    case 6: return "triple glazed ";
    case 7: return "secondary glazed ";
    default: return {};
    }
}

std::string DoorGlazingMarker(int32_t glazing)
{
    // Goes by the same numbers as DoorGlazingPrefix, except that 4 has a prefix there and no
    // marker here.
    switch (glazing) {
    case 2: return "{Door!Glazing!Half}{Door!Glazing!Glazed}";
    case 3: return "{Door!Glazing!Part}{Door!Glazing!Glazed}";
    // The blanks inside these two are part of the markers.
    case 5: return "{Door!Glazing!Double} {Door!Glazing!Glazed}";
    case 6: return "{Door!Glazing!Triple} {Door!Glazing!Glazed}";
    case 7: return "{Door!Glazing!Secondary}{Door!Glazing!Glazed}";
    default: return {};
    }
}

std::string WindowGlazingPrefix(int32_t glazing)
{
    // Windows word only 5 to 7. The numbers 2 to 4, which doors do word, leave a window's name
    // plain.
    switch (glazing) {
    case 5: return "double glazed ";
    case 6: return "triple glazed ";
    case 7: return "secondary glazed ";
    default: return {};
    }
}

std::string WindowGlazingMarker(int32_t glazing)
{
    switch (glazing) {
    case 5: return "{Window!Glazing!Double}{Window!Glazing!Glazed}";
    case 6: return "{Window!Glazing!Triple}{Window!Glazing!Glazed}";
    case 7: return "{Window!Glazing!Secondary}{Window!Glazing!Glazed}";
    default: return {};
    }
}

WindowFacing GetWindowFacing(double wallAngle)
{
    // The angle is in radians. Adding an eighth of a turn centres each side on a right angle, so
    // rear covers 45 degrees either way of 0 and not 0 to 90. A wall at 0 becomes 45 and faces the
    // rear, 90 becomes 135 and faces the side, 180 becomes 225 and faces the front, and 270
    // becomes 315, the side again.
    const double degrees = NormaliseAnglePositive(wallAngle + kPi / 4) * 360.0 / kTwoPi;
    if (degrees < 90)
        return {" to rear", "{Window!To!Rear}"};
    if (degrees < 180)
        return {" to side", "{Window!To!Side}"};
    if (degrees < 270)
        return {" to front", "{Window!To!Front}"};
    return {" to side", "{Window!To!Side}"};
}

// ---- the default description ---------------------------------------------------

std::string ItemDescription::GetSubTypeNameFor(int32_t subType) const
{
    // An entry without a sub-type object answers a single blank, which a test for empty text does
    // not catch.
    return m_subType ? m_subType->GetSubTypeName(subType) : std::string(" ");
}

std::string ItemDescription::GetSubTypeName(const ItemDescriptionTable&, const CRoomItem& item) const
{
    return GetSubTypeNameFor(item.m_subType);
}

std::string ItemDescription::m_OwnMarker(const CRoomItem& item) const
{
    const DescriptionAutoMarker* marker = GetAutoMarkerObject();
    // Here too a missing object gives one blank: the hob has a name but no marker, so its marker
    // is " ".
    return marker ? marker->GetMarkerKey(item, item.m_subType) : std::string(" ");
}

std::string ItemDescription::GetAutoMarker(const CRoomItem& item) const { return m_OwnMarker(item); }

std::string ItemDescription::GetItemText(const ItemDescriptionTable& table, const CRoomItem& item) const
{
    // A description on the item replaces the whole generated name, so glazing and facing words are
    // not added to it.
    return item.m_description.empty() ? GetSubTypeName(table, item) : item.m_description;
}

std::string ItemDescription::GetDescription(const ItemDescriptionTable& table, const CRoomItem& item) const
{
    return GetItemText(table, item);
}

std::string ItemDescription::GetSectionKey(const CRoomItem&) const { return "Unknown"; }

// ---- overrides --------------------------------------------------------------------

std::string RoomItemCupboardDescription::GetSectionKey(const CRoomItem& item) const
{
    switch (item.m_subType) {
    case 1: return "AiringCupboard";
    case 2: return "BoilerCupboard";
    case 3: return "Wardrobe";
    default: return "StorageCupboard";
    }
}

std::string RoomItemDoorDescription::GetSubTypeName(const ItemDescriptionTable& table, const CRoomItem& item) const
{
    return DoorGlazingPrefix(GlazingOf(item)) + EntrySubTypeName(table, *this, item);
}

std::string RoomItemDoorDescription::GetAutoMarker(const CRoomItem& item) const
{
    // The glazing comes before the type, as in the name: a half glazed single door gives
    // "{Door!Glazing!Half}{Door!Glazing!Glazed}{Door!Type!Door}".
    return DoorGlazingMarker(GlazingOf(item)) + m_OwnMarker(item);
}

std::string RoomItemDoorDescription::GetItemText(const ItemDescriptionTable& table, const CRoomItem& item) const
{
    std::string text = item.m_description;
    if (text.empty()) {
        const IItemDescription* entry = table.m_Find(item);
        // Asks the entry for the full name, glazing included, since the result stands as the
        // door's text.
        text = (entry ? *entry : *this).GetSubTypeName(table, item);
    }
    const auto* door = dynamic_cast<const CRoomItemDoor*>(&item);
    // With a summary depth above zero a door gives its plain text and starts no further summary,
    // which stops doors and cupboards from describing each other in turn.
    if (!door || table.m_summaryDepth > 0)
        return text;
    const std::shared_ptr<CRoom> leadsTo = door->m_GetLeadsToRoom();
    // Only a cupboard on the far side is described. A door whose own room is the one it leads to,
    // or that leads to an ordinary room, keeps its plain text.
    if (!leadsTo || leadsTo == item.m_GetRoom() || !leadsTo->m_isCupboard)
        return text;
    std::string summary = editor::BuildRoomContentsSummary(table, *leadsTo);
    if (summary.empty())
        return text;
    if (text.empty())
        return summary;
    summary = TrimLeft(summary);
    // Takes off leading commas one by one, with the blanks after each, so that the summary can
    // follow "to" directly.
    while (!summary.empty() && summary.front() == ',')
        summary = TrimLeft(std::string_view(summary).substr(1));
    // "door*p*" with ", radiator*p*" becomes "door to radiator*p*": the marks go from the door's
    // text only, and those in the summary stay.
    return EraseEvery(std::move(text), "*p*") + " to " + summary;
}

std::string RoomItemFireplaceDescription::GetSubTypeName(const ItemDescriptionTable& table,
                                                         const CRoomItem& item) const
{
    return (IsOpenFireplace(item) ? "open " : "") + EntrySubTypeName(table, *this, item);
}

std::string RoomItemFireplaceDescription::GetAutoMarker(const CRoomItem& item) const
{
    // An open fireplace gets this marker in front of its own one, matching "open " in front of the
    // name.
    return (IsOpenFireplace(item) ? "{Fireplace!Main!Open}" : "") + m_OwnMarker(item);
}

std::string RoomItemHyperRoomDescription::GetSectionKey(const CRoomItem& item) const
{
    // Indexed by sub-type. "SideOfHouse" stands at both 12 and 13, and taking one out would move
    // "RearOfHouse" off 14 and "Other" off 15.
    static const char* const keys[] = {"KitchenUnits", "KitchenAppliances", "Flooring",    "Walls",
                                       "Ceilings",     "Bedroom",           "Bathroom",    "Cloakroom",
                                       "ShowerRoom",   "Garage",            "Conservatory", "FrontOfHouse",
                                       "SideOfHouse",  "SideOfHouse",       "RearOfHouse", "Other"};
    // Numbers outside the list are room shapes, so the answer is never empty.
    if (item.m_subType < 0 || item.m_subType >= static_cast<int32_t>(std::size(keys)))
        return "RoomShape";
    return keys[item.m_subType];
}

std::string RoomItemSizeDescription::GetSubTypeName(const ItemDescriptionTable&, const CRoomItem& item) const
{
    return SizeMaxText(item);
}

std::string RoomItemSizeDescription::GetAutoMarker(const CRoomItem& item) const
{
    // Tied to the same text as the name, so the marker appears only when there is a maximum to
    // show.
    return SizeMaxText(item).empty() ? std::string() : std::string("{Size!MaxMin!Max}");
}

std::string RoomItemTitleRoomDescription::GetDescription(const ItemDescriptionTable&, const CRoomItem& item) const
{
    // A title whose description starts with a parenthesis gives no text at all, whatever its room
    // holds.
    if (StartsWith(item.m_description, "("))
        return {};
    const auto* title = dynamic_cast<const CRoomItemTitleRoom*>(&item);
    const std::shared_ptr<CRoom> room = item.m_GetRoom();
    // A room can have several named areas, each possibly with a title. Only the title of the first
    // one yields the block, so the room is not described twice. The order of the tests matters:
    // the room and its list are checked before front() is used.
    if (!title || !room || room->m_namedAreas.empty() || room->m_namedAreas.front().get() != title->m_GetNamedArea())
        return {};
    return editor::BuildRoomDescriptionBlock(*room);
}

std::string RoomItemWindowDescription::GetSubTypeName(const ItemDescriptionTable& table, const CRoomItem& item) const
{
    // Put together from left to right, for example "double glazed " + "bay window*p*" + " to
    // rear". The facing comes after the *p* mark, and a skylight has none.
    std::string name = WindowGlazingPrefix(GlazingOf(item)) + EntrySubTypeName(table, *this, item);
    if (HasFacing(item))
        name += GetWindowFacing(item.m_GetWallAngle()).suffix;
    return name;
}

std::string RoomItemWindowDescription::GetAutoMarker(const CRoomItem& item) const
{
    std::string marker = WindowGlazingMarker(GlazingOf(item)) + m_OwnMarker(item);
    // The facing marker goes last, in step with the name.
    if (HasFacing(item))
        marker += GetWindowFacing(item.m_GetWallAngle()).marker;
    return marker;
}

// ---- the table ----------------------------------------------------------------------

namespace {

// Both helper objects may be left out; the entry then answers a blank for whatever an override
// does not supply.
template <class Description>
std::shared_ptr<IItemDescription> Described(std::shared_ptr<SubTypeDescription> subType = {},
                                            std::shared_ptr<DescriptionAutoMarker> marker = {})
{
    return std::make_shared<Description>(std::move(subType), std::move(marker));
}

template <class Description>
std::shared_ptr<IItemDescription> Named(const char* subType, const char* marker)
{
    // A null marker text makes no marker object, since a string must not be built from a null
    // pointer.
    return Described<Description>(std::make_shared<SubTypeDescriptionSimple>(subType),
                                  marker ? std::make_shared<DescriptionAutoMarkerSimple>(marker) : nullptr);
}

} // namespace

ItemDescriptionTable::ItemDescriptionTable()
{
    // Types not set below keep an empty slot, which lookups report as no description. The index is
    // not checked here, so a new kind has to lie below s_size.
    auto set = [this](ItemKind kind, std::shared_ptr<IItemDescription> entry) {
        m_entries[static_cast<std::size_t>(ToInt(kind))] = std::move(entry);
    };
    // Each call makes a new entry, so the two cupboard kinds behave alike without sharing an
    // object.
    auto cupboard = [] {
        return Described<RoomItemCupboardDescription>(std::make_shared<SubTypeDescriptionCupboard>(),
                                                      std::make_shared<DescriptionAutoMarkerCupboard>());
    };
    set(ItemKind::CupboardNormal, cupboard());
    set(ItemKind::CupboardRoom, cupboard());
    set(ItemKind::DoorBifold,
        Described<RoomItemDoorDescription>(std::make_shared<SubTypeDescriptionSimple>("bi-fold door*p*"),
                                           std::make_shared<RoomItemDoorBifoldDescriptionAutoMarker>()));
    set(ItemKind::DoorDouble,
        Named<RoomItemDoorDescription>("double door*p*", "{Door!Type!Double}{Door!Type!Door}"));
    set(ItemKind::DoorFolding,
        Named<RoomItemDoorDescription>("folding door*p*", "{Door!Type!Folding}{Door!Type!Door}"));
    set(ItemKind::DoorOpening, Named<RoomItemDoorDescription>("open plan", "{Door!OpenPlan!OpenPlan}"));
    set(ItemKind::DoorPatio, Named<RoomItemDoorDescription>("patio door*p*", "{Door!Type!Patio}{Door!Type!Door}"));
    set(ItemKind::DoorSingle, Named<RoomItemDoorDescription>("door*p*", "{Door!Type!Door}"));
    set(ItemKind::DoorSliding,
        Named<RoomItemDoorDescription>("sliding door*p*", "{Door!Type!Sliding}{Door!Type!Door}"));
    set(ItemKind::Fireplace, Named<RoomItemFireplaceDescription>("fireplace*p*", "{Fireplace!Main!Fireplace}"));
    set(ItemKind::GarageDoor, Named<RoomItemGarageDoorDescription>(
                                  "Up and over door", "{GarageDoor!Type!UpAndOver}{GarageDoor!Type!Door}"));
    set(ItemKind::Hob, Named<ItemDescription>("hob*p*", nullptr));
    set(ItemKind::HyperRoom, Described<RoomItemHyperRoomDescription>());
    set(ItemKind::Size, Described<RoomItemSizeDescription>());
    set(ItemKind::Radiator,
        Described<RoomItemRadiatorDescription>(std::make_shared<SubTypeDescriptionRadiator>(),
                                               std::make_shared<DescriptionAutoMarkerRadiator>()));
    set(ItemKind::Space, std::make_shared<ItemDescriptionSimple>("space"));
    set(ItemKind::StairsNormal, Named<RoomItemStairsDescription>("stairs", "{Stairs!Main!Stairs}"));
    set(ItemKind::StairsSpiral, Named<RoomItemStairsDescription>("stairs", "{Stairs!Main!Stairs}"));
    set(ItemKind::TitleRoom, Described<RoomItemTitleRoomDescription>());
    set(ItemKind::TitleFloor, Described<RoomItemTitleFloorDescription>());
    set(ItemKind::Toilet, std::make_shared<ItemDescriptionSimple>("toilet"));
    set(ItemKind::WindowAngledBay,
        Named<RoomItemWindowDescription>("bay window*p*", "{Window!Type!Bay}{Window!Type!Window}"));
    set(ItemKind::WindowBow,
        Named<RoomItemWindowDescription>("bow window*p*", "{Window!Type!Bow}{Window!Type!Window}"));
    set(ItemKind::WindowNormal, Named<RoomItemWindowDescription>("window*p*", "{Window!Type!Window}"));
    set(ItemKind::WindowSkylight, Named<RoomItemWindowDescription>("skylight*p*", "{Window!Type!Skylight}"));
    set(ItemKind::WindowSquareBay,
        Named<RoomItemWindowDescription>("box window*p*", "{Window!Type!Box}{Window!Type!Window}"));
    set(ItemKind::Worktop, std::make_shared<ItemDescriptionSimple>("worktop"));
    set(ItemKind::Worktop2, std::make_shared<ItemDescriptionSimple>("worktop"));
}

std::shared_ptr<IItemDescription> ItemDescriptionTable::GetIndexedObject(int32_t index) const
{
    // Checked before the cast, because a negative number would turn into a huge index.
    if (index < 0 || index >= s_size)
        return {};
    return m_entries[static_cast<std::size_t>(index)];
}

const IItemDescription* ItemDescriptionTable::m_Find(const CRoomItem& item) const
{
    // The shared pointer is gone after this line, but the table's own slot keeps the entry alive.
    // The result must therefore not outlive the table.
    return GetIndexedObject(item.m_GetItemType()).get();
}

} // namespace Tarvex
