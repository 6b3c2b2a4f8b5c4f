// An item's object written straight into the plan's text is, byte for byte,
// the dump of its tree: for every kind of item a wall makes, and for the
// ways a type's members meet the common ones.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ItemTestSupport.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "model/items/ItemJsonMembers.h"
#include "model/items/PlanItemFactoryForItems.h"
#include "model/items/SvgSymbol.h"
#include "model/items/WallItemCreator.h"
#include "model/json/JsonTextWriter.h"
#include "tests/support/RealItemCreator.h"

namespace {

using nlohmann::json;
using Item = std::shared_ptr<CRoomItem>;

// An item context that offers the built-in symbols but no plan: the base gets null, so m_GetData()
// returns null here. The table is filled in the constructor body because it is a member of this
// class and does not exist yet while the base is being built.
class JsonTextSymbols : public itemtest::TestContext {
public:
    JsonTextSymbols() : TestContext(nullptr) { AddBuiltInSvgSymbols(table); }
    const SvgSymbolTable* m_GetSvgSymbols() const override { return &table; }
    SvgSymbolTable table;
};

// The members refer to one another by address: factory is given itemFactory and context, and
// services is given host and factory. They are declared before plan and room so that they are
// built first and destroyed last. An instance has to stay where it was built, since a copy would
// still refer to the members of the first one.
struct JsonTextPlan {
    JsonTextSymbols context;
    tarvex_test::RealItemHost host;
    itemtest::WallItemsOnlyFactory itemFactory;
    Tarvex::PlanItemFactoryForItems factory{&itemFactory, &context};
    Tarvex::ModelServices services;
    std::shared_ptr<CQVRData> plan;
    std::shared_ptr<CRoom> room;

    JsonTextPlan()
    {
        // The services are filled in before the plan is made, because its constructor receives
        // them.
        services.host = &host;
        services.itemFactory = &factory;
        plan = std::make_shared<CQVRData>(services);
        plan->m_documentOpen = 1;
        auto floor = plan->m_AddFloor(0);
        room = floor->m_NewRoom();
        // Each wall gets only its start point; the next corner in the list is where it ends, and
        // the last wall closes the ring back to (0, 0). That gives a room of 4000 by 3000.
        for (const CMPoint& corner : {CMPoint(0, 0), CMPoint(4000, 0), CMPoint(4000, 3000), CMPoint(0, 3000)})
            room->m_AppendWall(&factory, room)->m_start = corner;
        room->m_mainWall = room->m_walls.front();
        // Recalculation runs once, after all four walls and the main wall are set, so that it
        // works on the closed outline.
        room->m_RecalculateAll(plan.get(), plan->m_mapping);
    }
};

// Returns what the direct writer produces for one item. The item is written behind a "[" that is
// already in the buffer, as it would be inside an array, and that one character is cut off again
// before the comparison. Preparing comes first because writing takes the prepared text as its
// argument. A refusal to write fails the test here, but the text so far is still returned.
std::string TextOf(const CRoomItem& item)
{
    std::string text = "[";
    Tarvex::plan_json::JsonTextWriter writer(text);
    ItemJsonText prepared = item.m_PrepareJsonText();
    EXPECT_TRUE(item.m_WriteJsonText(writer, prepared));
    return text.substr(1);
}

TEST(ItemJsonText, EveryKindOfWallItemWritesTheDumpOfItsTree)
{
    JsonTextPlan f;
    // All the items are made on the first wall, which runs from (0, 0) to (4000, 0).
    auto creator = f.host.m_CreateNormalWallItemCreator(f.room->m_walls.front());
    ASSERT_NE(creator, nullptr);
    using Make = std::function<Item(Tarvex::WallItemCreator&)>;
    // Each entry pairs a name for failure messages with the call that makes the item. A new create
    // operation on the creator is not picked up by itself; it needs a row here to be covered.
    const std::vector<std::pair<const char*, Make>> kinds = {
        {"straight stairs", [](auto& c) { return c.m_CreateStairsNormal(0); }},
        {"spiral stairs", [](auto& c) { return c.m_CreateStairsSpiral(0); }},
        {"curved stairs", [](auto& c) { return c.m_CreateStairsCurved(0); }},
        {"title", [](auto& c) { return c.m_CreateAddTitle(0); }},
        {"basin", [](auto& c) { return c.m_CreateBasin(0, true); }},
        {"bath", [](auto& c) { return c.m_CreateBath(0); }},
        {"cupboard", [](auto& c) { return c.m_CreateCupboardNormal(0); }},
        {"cupboard room", [](auto& c) { return c.m_CreateCupboardRoom(0); }},
        {"custom", [](auto& c) { return c.m_CreateCustom(0); }},
        {"fireplace", [](auto& c) { return c.m_CreateFireplace(0); }},
        {"garage door", [](auto& c) { return c.m_CreateGarageDoor(); }},
        {"hob", [](auto& c) { return c.m_CreateHob(0); }},
        {"single door", [](auto& c) { return c.m_CreateDoorSingle(0); }},
        {"double door", [](auto& c) { return c.m_CreateDoorDouble(0); }},
        {"patio door", [](auto& c) { return c.m_CreateDoorPatio(0); }},
        {"bifold door", [](auto& c) { return c.m_CreateDoorBifold(0); }},
        {"folding door", [](auto& c) { return c.m_CreateDoorFolding(0); }},
        {"sliding door", [](auto& c) { return c.m_CreateDoorSliding(0); }},
        {"opening", [](auto& c) { return c.m_CreateDoorOpening(0); }},
        {"radiator", [](auto& c) { return c.m_CreateRadiator(0); }},
        {"shower", [](auto& c) { return c.m_CreateShower(0); }},
        {"sink", [](auto& c) { return c.m_CreateSink(0, "butler"); }},
        {"space", [](auto& c) { return c.m_CreateSpace(0); }},
        {"toilet", [](auto& c) { return c.m_CreateToilet(0); }},
        {"angled bay", [](auto& c) { return c.m_CreateWindowAngledBay(); }},
        {"bow window", [](auto& c) { return c.m_CreateWindowBow(); }},
        {"square bay", [](auto& c) { return c.m_CreateWindowSquareBay(); }},
        {"window", [](auto& c) { return c.m_CreateWindowNormal(); }},
        {"skylight", [](auto& c) { return c.m_CreateWindowSkylight(); }},
        {"worktop", [](auto& c) { return c.m_CreateWorktop(); }},
        {"second worktop", [](auto& c) { return c.m_CreateWorktop2(); }},
        {"note", [](auto& c) { return c.m_CreateNote(); }},
        {"air source heat pump", [](auto& c) { return c.m_CreateASHP(); }},
        {"ground source heat pump", [](auto& c) { return c.m_CreateGSHP(); }},
        {"line", [](auto& c) { return c.m_CreateLine(); }},
        {"water cylinder", [](auto& c) { return c.m_CreateWaterCylinder(); }},
    };
    for (const auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        Item item = make(*creator);
        // A null item ends the whole test, not just this round, so later kinds go unchecked until
        // it is resolved.
        ASSERT_NE(item, nullptr);
        // Values whose text the two writers must agree on: a fraction, a
        // text beyond ASCII with a quote, tags.
        item->m_rotate = 22.5;
        item->m_description = "Größe \"A\"";
        item->m_tags = "a,b";
        // dump() without arguments gives compact text with keys in byte order, leaves UTF-8
        // characters as they are and escapes the quotes, so the description has to appear as Größe
        // \"A\" in both texts.
        EXPECT_EQ(TextOf(*item), item->m_WriteJson().dump());
    }
}

// A type whose members sort before, between and after the common ones, and
// one that sets a common key itself.
class MemberOrderItem : public CRoomItem {
public:
    using CRoomItem::CRoomItem;
    int32_t m_GetItemType() const override { return 0; }
    void m_AddJsonMembers(ItemJsonMembers& members) const override
    {
        // Set deliberately out of order: "aa" must come out first and "zz" last, whatever the
        // order of assignment. "zz" is set again below, so a writer that just appended members
        // would emit it twice.
        members["zz"] = 1;
        members["caption"] = "own caption";
        members["aa"] = json::array({1, 2});
        members["j"] = json::object();
        members["zz"] = 2;
    }
};

// An item that supplies its complete JSON itself: the object passed in is replaced, not added to,
// and true reports that this was done. The test changes own between writes to try different
// values.
class OwnObjectItem : public CRoomItem {
public:
    using CRoomItem::CRoomItem;
    int32_t m_GetItemType() const override { return 0; }
    bool m_WriteOwnJson(json& object) const override
    {
        object = own;
        return true;
    }
    json own;
};

TEST(ItemJsonText, MembersTakeTheirPlaceInByteOrderAndAnOwnObjectStandsWhole)
{
    JsonTextPlan f;
    MemberOrderItem ordered(f.room, f.plan.get(), 0);
    const std::string text = TextOf(ordered);
    EXPECT_EQ(text, ordered.m_WriteJson().dump());
    EXPECT_NE(text.find("\"caption\":\"own caption\""), std::string::npos);
    // The closing brace in the searched text also proves that "zz" is the last member of the
    // object.
    EXPECT_NE(text.find("\"zz\":2}"), std::string::npos) << "a key set twice keeps the later value";

    OwnObjectItem own(f.room, f.plan.get(), 0);
    // The keys are given out of order; the dump sorts them, so the expected text is
    // {"id":7,"kept":"as read"} with none of the common members.
    own.own = {{"kept", "as read"}, {"id", 7}};
    EXPECT_EQ(TextOf(own), own.m_WriteJson().dump());
    // A JSON null is not an object. Writing must then report false and leave the buffer untouched,
    // which is why the writer is used directly here: TextOf expects success.
    own.own = nullptr;
    std::string nothing;
    Tarvex::plan_json::JsonTextWriter writer(nothing);
    ItemJsonText prepared = own.m_PrepareJsonText();
    EXPECT_FALSE(own.m_WriteJsonText(writer, prepared));
    EXPECT_EQ(nothing, "");
}

} // namespace
