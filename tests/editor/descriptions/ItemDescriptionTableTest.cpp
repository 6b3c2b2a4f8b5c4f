// The item description table: sub-type names and markers by type and
// sub-type, glazing, window facing, section keys, empty entries, and the
// text of a door into a cupboard room.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Angles.h"
#include "editor/descriptions/Descriptions.h"
#include "editor/descriptions/ItemDescriptionTable.h"
#include "model/items/CRoomItemSize.h"
#include "model/items/fittings/CRoomItemCupboard.h"
#include "model/items/fittings/CRoomItemFireplace.h"
#include "model/items/fittings/CRoomItemFittings.h"
#include "model/items/fittings/CRoomItemRadiator.h"
#include "model/items/openings/CRoomItemDoorKinds.h"
#include "model/items/openings/CRoomItemWindowKinds.h"
#include "tests/editor/descriptions/DescriptionFixture.h"
#include "tests/headless/HeadlessEditor.h"

namespace ItemDescriptionTableTest {

using Tarvex::ItemDescriptionTable;
using tarvex_test::descriptions::DescriptionPlan;

// The helpers look up an item's entry in the table and put one question to it. They use the result
// of m_Find without testing it, so an item passed to them must be of a type that has an entry.
class ItemDescriptionTableTest : public ::testing::Test {
protected:
    ItemDescriptionTable table;
    DescriptionPlan plan;
    std::shared_ptr<CRoom> room = plan.Room("Lounge");

    // The entry receives the table as well, because a text can depend on other items' entries, as
    // with a door into a cupboard room.
    std::string SubTypeName(const CRoomItem& item) const
    {
        return table.m_Find(item)->GetSubTypeName(table, item);
    }
    std::string Marker(const CRoomItem& item) const { return table.m_Find(item)->GetAutoMarker(item); }
    std::string Text(const CRoomItem& item) const { return table.m_Find(item)->GetItemText(table, item); }
    std::string Key(const CRoomItem& item) const { return table.m_Find(item)->GetSectionKey(item); }
};

TEST_F(ItemDescriptionTableTest, DoorsNameTheirKindAfterTheirGlazingAndMarkBoth)
{
    // The number picks the glazing words for the name and the marker separately, so 4 has a name
    // but no glazing marker, while 0 and 8 have neither. The double and triple markers contain a
    // blank that the others lack, and the comparison is exact.
    const struct {
        int32_t glazing;
        const char* name;
        const char* marker;
    } cases[] = {
        {0, "door*p*", "{Door!Type!Door}"},
        {2, "half glazed door*p*", "{Door!Glazing!Half}{Door!Glazing!Glazed}{Door!Type!Door}"},
        {3, "part glazed door*p*", "{Door!Glazing!Part}{Door!Glazing!Glazed}{Door!Type!Door}"},
        // Single glazing is named but not marked.
        {4, "single glazed door*p*", "{Door!Type!Door}"},
        {5, "double glazed door*p*", "{Door!Glazing!Double} {Door!Glazing!Glazed}{Door!Type!Door}"},
        {6, "triple glazed door*p*", "{Door!Glazing!Triple} {Door!Glazing!Glazed}{Door!Type!Door}"},
        {7, "secondary glazed door*p*", "{Door!Glazing!Secondary}{Door!Glazing!Glazed}{Door!Type!Door}"},
        {8, "door*p*", "{Door!Type!Door}"},
    };
    for (const auto& c : cases) {
        auto door = plan.Add<CRoomItemDoorSingle>(room);
        door->m_glazed = c.glazing;
        EXPECT_EQ(SubTypeName(*door), c.name) << c.glazing;
        EXPECT_EQ(Marker(*door), c.marker) << c.glazing;
        EXPECT_EQ(Key(*door), "Door");
    }

    // A patio door is marked with its own kind and then with the plain door, so that both words
    // appear in the description.
    auto patio = plan.Add<CRoomItemDoorPatio>(room);
    patio->m_glazed = 5;
    EXPECT_EQ(SubTypeName(*patio), "double glazed patio door*p*");
    EXPECT_EQ(Marker(*patio), "{Door!Glazing!Double} {Door!Glazing!Glazed}{Door!Type!Patio}{Door!Type!Door}");
    // An opening is named as open plan, without the word door and without the *p* that the other
    // door names carry.
    EXPECT_EQ(SubTypeName(*plan.Add<CRoomItemDoorOpening>(room)), "open plan");

    // Bi-fold or tri-fold by the panels.
    auto bifold = plan.Add<RoomItemDoorBifold>(room);
    // One panel on each side makes two, a bi-fold; two and one make three, a tri-fold. Only the
    // marker follows the panels: the name stays "bi-fold".
    bifold->m_leftPanels = 1;
    bifold->m_rightPanels = 1;
    EXPECT_EQ(Marker(*bifold), "{Door!Type!Bifold}{Door!Type!Door}");
    bifold->m_leftPanels = 2;
    EXPECT_EQ(Marker(*bifold), "{Door!Type!Trifold}{Door!Type!Door}");
    EXPECT_EQ(SubTypeName(*bifold), "bi-fold door*p*");
}

TEST_F(ItemDescriptionTableTest, WindowsFaceBySideOfTheirWallAndSkylightsFaceNowhere)
{
    // Walls 0 to 3 run at 0, 90, 180 and 270 degrees.
    const char* const facings[] = {" to rear", " to side", " to front", " to side"};
    const char* const markers[] = {"{Window!To!Rear}", "{Window!To!Side}", "{Window!To!Front}", "{Window!To!Side}"};
    for (std::size_t wall = 0; wall < 4; ++wall) {
        auto window = plan.Add<CRoomItemWindowNormal>(room, wall);
        window->m_glazed = 5;
        // The name is put together as glazing, kind and facing, with the facing after the *p*.
        EXPECT_EQ(SubTypeName(*window), std::string("double glazed window*p*") + facings[wall]);
        EXPECT_EQ(Marker(*window), std::string("{Window!Glazing!Double}{Window!Glazing!Glazed}{Window!Type!Window}")
                                       + markers[wall]);
        EXPECT_EQ(Key(*window), "Window");
    }
    auto bay = plan.Add<CRoomItemWindowAngledBay>(room, 2);
    EXPECT_EQ(SubTypeName(*bay), "bay window*p* to front");
    // Doors' glazing names do not apply to windows.
    bay->m_glazed = 2;
    EXPECT_EQ(SubTypeName(*bay), "bay window*p* to front");

    // On wall 1 an ordinary window would end in " to side"; the skylight leaves the facing out of
    // both its name and its marker.
    auto skylight = plan.Add<CRoomItemWindowSkylight>(room, 1);
    skylight->m_glazed = 6;
    EXPECT_EQ(SubTypeName(*skylight), "triple glazed skylight*p*");
    EXPECT_EQ(Marker(*skylight), "{Window!Glazing!Triple}{Window!Glazing!Glazed}{Window!Type!Skylight}");
}

TEST(WindowFacing, TheQuartersChangeAtTheirBoundaries)
{
    // Small enough to land just below a boundary while still being told apart from it in a double.
    const double eps = 1e-9;
    // Each quarter includes its lower bound and excludes its upper one: 45 degrees is already
    // side, a hair less is still rear. Angles outside one turn are brought back first, so -3 pi
    // counts as pi and faces the front.
    const struct {
        double wallAngle;
        const char* suffix;
    } cases[] = {
        {-kPi / 4, " to rear"},          {kPi / 4 - eps, " to rear"},      {kPi / 4, " to side"},
        {3 * kPi / 4 - eps, " to side"}, {3 * kPi / 4, " to front"},       {5 * kPi / 4 - eps, " to front"},
        {5 * kPi / 4, " to side"},       {7 * kPi / 4 - eps, " to side"},  {7 * kPi / 4, " to rear"},
        {-3 * kPi, " to front"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tarvex::GetWindowFacing(c.wallAngle).suffix, c.suffix) << c.wallAngle;
}

TEST_F(ItemDescriptionTableTest, RadiatorsCupboardsAndFireplacesBySubType)
{
    // Sub-types 7 and 11 have a name but no phrase to mark, so their marker is empty. Numbers
    // outside the list, 12 and -1, give empty texts for both.
    const struct {
        int32_t subType;
        const char* name;
        const char* marker;
    } radiators[] = {
        {0, "radiator*p*", "{Radiator!Quick!Single}"},
        {4, "heated towel rail*p*", "{Radiator!Quick!HeatedTowelRail}"},
        {7, "triple panel radiator*p*", ""},
        {11, "school style radiator*p*", ""},
        {12, "", ""},
        {-1, "", ""},
    };
    for (const auto& c : radiators) {
        auto radiator = std::make_shared<CRoomItemRadiator>(room, plan.plan.get(), c.subType);
        // Set again after construction, so the look-ups see exactly this number whatever the
        // constructor makes of -1 or 12.
        radiator->m_subType = c.subType;
        EXPECT_EQ(SubTypeName(*radiator), c.name) << c.subType;
        EXPECT_EQ(Marker(*radiator), c.marker) << c.subType;
        EXPECT_EQ(Key(*radiator), "Radiator");
    }

    // For cupboards the sub-type also chooses the section key, where radiators share one. Any
    // number without a kind of its own, such as 9, is treated like 0, the storage cupboard.
    const struct {
        int32_t subType;
        const char* name;
        const char* marker;
        const char* key;
    } cupboards[] = {
        {1, "Airing cupboard", "{AiringCupboard!Location!AiringCupboard}", "AiringCupboard"},
        {2, "Boiler cupboard", "{BoilerCupboard!Location!BoilerCupboard}", "BoilerCupboard"},
        {3, "wardrobe*p*", "{Wardrobe!Main!Wardrobe}", "Wardrobe"},
        {0, "Storage cupboard", "{StorageCupboard!Main!Cupboard}", "StorageCupboard"},
        {9, "Storage cupboard", "{StorageCupboard!Main!Cupboard}", "StorageCupboard"},
    };
    for (const auto& c : cupboards) {
        auto cupboard = plan.Add<CRoomItemCupboardNormal>(room, 0, 0, c.subType);
        cupboard->m_subType = c.subType;
        EXPECT_EQ(SubTypeName(*cupboard), c.name) << c.subType;
        EXPECT_EQ(Marker(*cupboard), c.marker) << c.subType;
        EXPECT_EQ(Key(*cupboard), c.key) << c.subType;
    }

    auto fireplace = plan.Add<CRoomItemFireplace>(room, 0, 0, 0);
    EXPECT_EQ(SubTypeName(*fireplace), "fireplace*p*");
    EXPECT_EQ(Marker(*fireplace), "{Fireplace!Main!Fireplace}");
    // The flag puts "open" before the name and adds a marker in front of the usual one rather than
    // replacing it.
    fireplace->m_hasOpenFireplace = 1;
    EXPECT_EQ(SubTypeName(*fireplace), "open fireplace*p*");
    EXPECT_EQ(Marker(*fireplace), "{Fireplace!Main!Open}{Fireplace!Main!Fireplace}");
    // A typed text stands in for the name in contents lists.
    fireplace->m_description = "Inglenook";
    EXPECT_EQ(Text(*fireplace), "Inglenook");
}

TEST_F(ItemDescriptionTableTest, DefaultsSimpleEntriesAndEmptyEntries)
{
    // The hob has an entry that answers with defaults: a marker of one blank and the key
    // "Unknown", neither of them empty.
    auto hob = plan.Add<CRoomItemHob>(room, 0, 0, 0);
    EXPECT_EQ(SubTypeName(*hob), "hob*p*");
    EXPECT_EQ(Marker(*hob), " ");
    EXPECT_EQ(Key(*hob), "Unknown");
    EXPECT_TRUE(table.m_Find(*hob)->HasPhrases());

    auto toilet = plan.Add<CRoomItemToilet>(room, 0, 0, 0);
    // A simple entry knows only a name for its type. That name comes from GetSubTypeNameFor,
    // whatever number is passed, while the questions about the item itself get a blank or nothing.
    const Tarvex::IItemDescription* simple = table.m_Find(*toilet);
    EXPECT_EQ(SubTypeName(*toilet), " ");
    EXPECT_EQ(Text(*toilet), "");
    EXPECT_EQ(Key(*toilet), "");
    EXPECT_EQ(simple->GetSubTypeNameFor(5), "toilet");
    EXPECT_FALSE(simple->HasPhrases());
    EXPECT_EQ(simple->GetAutoMarkerObject(), nullptr);

    // Types without a description, and numbers outside the table.
    for (int32_t index : {-1, 0, 1, 3, 4, 5, 8, 18, 21, 23, 24, 26, 27, 28, 30, 31, 34, 38, 39, 47, 1000})
        EXPECT_EQ(table.GetIndexedObject(index), nullptr) << index;
    for (int32_t index : {6, 7, 9, 10, 16, 17, 19, 20, 22, 25, 29, 32, 33, 35, 36, 37, 40, 46})
        EXPECT_NE(table.GetIndexedObject(index), nullptr) << index;
    // Each entry owns its objects.
    EXPECT_NE(table.GetIndexedObject(6), table.GetIndexedObject(7));
    EXPECT_NE(table.GetIndexedObject(32)->GetAutoMarkerObject(), table.GetIndexedObject(33)->GetAutoMarkerObject());
    EXPECT_EQ(table.GetIndexedObject(17)->GetSubTypeNameFor(0), "Up and over door");

    // Size labels: "max" only for an automatic maximum.
    auto size = std::make_shared<CRoomItemSize>(room, plan.plan.get(), 0);
    // The automatic flag alone is not enough: the label says "max" only once m_isMaxSize is set
    // too.
    size->m_autoMax = true;
    size->m_isMaxSize = false;
    EXPECT_EQ(SubTypeName(*size), "");
    EXPECT_EQ(Marker(*size), "");
    size->m_isMaxSize = true;
    EXPECT_EQ(SubTypeName(*size), "max");
    EXPECT_EQ(Marker(*size), "{Size!MaxMin!Max}");
    EXPECT_EQ(Key(*size), "Size");
}

TEST_F(ItemDescriptionTableTest, HyperTextsAreDescribedByTheSectionOfTheirSubType)
{
    // Indexed by the text's section number. Numbers 12 and 13 share a key, so the key alone does
    // not lead back to the number.
    const char* const keys[] = {"KitchenUnits", "KitchenAppliances", "Flooring",     "Walls",
                                "Ceilings",     "Bedroom",           "Bathroom",     "Cloakroom",
                                "ShowerRoom",   "Garage",            "Conservatory", "FrontOfHouse",
                                "SideOfHouse",  "SideOfHouse",       "RearOfHouse",  "Other"};
    for (int32_t section = 0; section < 16; ++section)
        EXPECT_EQ(Key(*plan.Text(room, 0, section, "x")), keys[section]) << section;
    // Numbers just past the sixteen sections and below zero fall back to the room shape.
    EXPECT_EQ(Key(*plan.Text(room, 0, 16, "x")), "RoomShape");
    EXPECT_EQ(Key(*plan.Text(room, 0, -2, "x")), "RoomShape");
}

TEST_F(ItemDescriptionTableTest, ADoorIntoACupboardRoomNamesWhatTheCupboardHolds)
{
    auto cupboard = plan.Room("(Cupboard)");
    // The flag, not the room's name, has to be set for the room to count as a cupboard here; the
    // name is only a label.
    cupboard->m_isCupboard = 1;
    plan.Add<CRoomItemCupboardRoom>(cupboard, 0, 0, 0);

    auto door = plan.Add<CRoomItemDoorSingle>(room);
    // Makes the door lead into the cupboard room, so its text can name what lies behind it. The
    // *p* of the plain door text is then gone.
    DescriptionPlan::Lead(*door, cupboard);
    EXPECT_EQ(Text(*door), "door to Storage cupboard");
    door->m_glazed = 2;
    EXPECT_EQ(Text(*door), "half glazed door to Storage cupboard");

    // An empty cupboard keeps the door's text.
    auto empty = plan.Room("(Cupboard)");
    empty->m_isCupboard = 1;
    // With nothing in the cupboard there is nothing to name, so the text falls back to glazing and
    // kind, *p* included.
    DescriptionPlan::Lead(*door, empty);
    EXPECT_EQ(Text(*door), "half glazed door*p*");

    // Two cupboard rooms with doors into each other: each text names the
    // other's contents once and ends.
    auto first = plan.Room("(Cupboard)");
    auto second = plan.Room("(Cupboard)");
    first->m_isCupboard = second->m_isCupboard = 1;
    auto there = plan.Add<CRoomItemDoorSingle>(first);
    auto back = plan.Add<CRoomItemDoorSingle>(second);
    there->m_glazed = back->m_glazed = 3;
    DescriptionPlan::Lead(*there, second);
    DescriptionPlan::Lead(*back, first);
    // The first door names the second, the second looks into the room of the first, and there the
    // nesting stops with the plain word "Cupboard". Without that stop the two doors would describe
    // each other without end.
    EXPECT_EQ(Text(*there), "part glazed door to part glazed door to Cupboard");
    // The depth counter has to be back at 0 after each text, or the next one would start as if it
    // were already nested.
    EXPECT_EQ(table.m_summaryDepth, 0);
}

TEST(ItemDescriptionRole, TheInstalledDescriptionsAnswerTheItemsSeams)
{
    tarvex_test::HeadlessEditor editor;
    DescriptionPlan plan;
    auto room = plan.Room("Lounge");
    auto cupboard = plan.Add<CRoomItemCupboardNormal>(room, 0, 0, 2);
    cupboard->m_subType = 2;
    auto bath = plan.Add<CRoomItemBath>(room, 0, 0, 0);

    // Without the role every type is unknown.
    EXPECT_EQ(cupboard->m_GetTypeName(editor.m_GetItemContext()), "Unknown");
    EXPECT_EQ(Tarvex::editor::GetIndexedObject(editor, 6), nullptr);

    auto descriptions = Tarvex::editor::InstallDescriptions(editor);
    // The service holds a plain pointer to the very object that is returned.
    EXPECT_EQ(editor.m_GetData()->m_services.describer, descriptions.get());
    EXPECT_NE(Tarvex::editor::GetIndexedObject(editor, 6), nullptr);
    EXPECT_EQ(Tarvex::editor::GetIndexedObject(editor, 47), nullptr);
    EXPECT_EQ(cupboard->m_GetTypeName(editor.m_GetItemContext()), "BoilerCupboard");
    // The bath has no section key to offer, so its type stays "Unknown" after installation, and
    // its description text below is absent rather than empty.
    EXPECT_EQ(bath->m_GetTypeName(editor.m_GetItemContext()), "Unknown");
    EXPECT_EQ(editor.m_GetItemContext()->m_GetItemDescriptionText(*cupboard), "Boiler cupboard");
    EXPECT_EQ(editor.m_GetItemContext()->m_GetItemDescriptionText(*bath), std::nullopt);
    // Despite its name this returns the readable name of the sub-type, with its *p*, and not a
    // marker in braces.
    EXPECT_EQ(descriptions->m_GetMarkerForSubType(25, 1), "double radiator*p*");
    EXPECT_EQ(descriptions->m_GetMarkerForSubType(29, 1), "space");
    // Type 4 has no entry in the table, which gives no value at all rather than an empty name.
    EXPECT_EQ(descriptions->m_GetMarkerForSubType(4, 0), std::nullopt);
    EXPECT_EQ(descriptions->m_GetSubTypeName(editor, *cupboard), "Boiler cupboard");
}

} // namespace ItemDescriptionTableTest
