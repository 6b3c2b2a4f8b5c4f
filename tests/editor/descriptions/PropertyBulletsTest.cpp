// Property bullets: counts at their boundaries, the glazing table, heating
// precedence, bathroom forms, room feature texts, the cap of ten and the
// XML block.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/descriptions/PropertyBullets.h"
#include "model/items/fittings/CRoomItemRadiator.h"
#include "model/items/openings/CRoomItemWindowKinds.h"
#include "persistence/CTagBuffer.h"
#include "tests/editor/descriptions/DescriptionFixture.h"

namespace PropertyBulletsTest {

using namespace Tarvex::editor;
using tarvex_test::descriptions::DescriptionPlan;

// Builds small plans with DescriptionPlan, derives the property bullets from them and mostly
// compares whole lists, so that order and absent bullets are checked along with the wording.
// Bullets() is the common path: it fills a vector through BuildPropertyBullets and hands it back
// for the comparison. Room kinds, area types and marker texts such as {Window!Glazing!Double} are
// the inputs that decide which bullets appear. The last tests also call AddPropertyBullet for the
// length limit and WritePropertyBullets for the XML form.
std::vector<std::string> Bullets(const CQVRData& plan)
{
    // The old entry must be gone after the build: the comparisons are exact, so a list that was
    // appended to instead of replaced would fail even for an empty plan.
    std::vector<std::string> bullets{"stale"};
    BuildPropertyBullets(bullets, plan);
    return bullets;
}

using Bullets_t = std::vector<std::string>;

TEST(PropertyBullets, RoomCountsAtTheirBoundaries)
{
    DescriptionPlan empty;
    EXPECT_EQ(Bullets(*empty.plan), Bullets_t{});

    // A single bedroom or bathroom is worth a bullet in the singular, but a single reception room
    // gives none.
    DescriptionPlan one;
    one.Room("Bedroom", 1);
    one.Room("Lounge", 6);
    one.Room("Bathroom", 2);
    EXPECT_EQ(Bullets(*one.plan), (Bullets_t{"1 Bedroom", "1 Bathroom"}));

    // Two differently named rooms of kind 6 add up to "2 Receptions" and two of kind 2 to "2
    // Bathrooms". Twelve bedrooms stay a figure and are not spelled out.
    DescriptionPlan many;
    for (int i = 0; i < 12; ++i)
        many.Room("Bedroom", 1);
    many.Room("Lounge", 6);
    many.Room("Dining room", 6);
    many.Room("Bathroom", 2);
    many.Room("Shower", 2);
    EXPECT_EQ(Bullets(*many.plan), (Bullets_t{"12 Bedrooms", "2 Receptions", "2 Bathrooms"}));
}

TEST(PropertyBullets, ReceptionsAreCountedOnTheMainFloorOrElseTheLast)
{
    DescriptionPlan plan;
    plan.Room("Lounge", 6);
    plan.Room("Dining", 6);
    auto upper = std::make_shared<CFloor>(*plan.plan);
    plan.plan->m_floors.push_back(upper);
    // With no main floor the last floor is used. That is the empty upper one, so the two reception
    // rooms below go uncounted until their floor becomes the main floor.
    plan.floor->m_isMainFloor = false;
    upper->m_isMainFloor = false;
    EXPECT_EQ(Bullets(*plan.plan), Bullets_t{});
    plan.floor->m_isMainFloor = true;
    EXPECT_EQ(Bullets(*plan.plan), Bullets_t{"2 Receptions"});
}

// "Part" appears when some window lacks the glazing, and "uPVC" only when the windows with that
// glazing all have the PVCu marker. So {dblU, dbl} loses "uPVC" but not the whole house, while
// {dblU, single} keeps "uPVC" and gains "Part".
TEST(PropertyBullets, GlazingFollowsTheWindowCounts)
{
    const char* const dbl = "{Window!Glazing!Double}{Window!Glazing!Glazed}";
    const char* const dblU = "{Window!Glazing!Double}{Window!Glazing!Glazed}{Window!Material!PVCu}";
    const char* const tri = "{Window!Glazing!Triple}{Window!Glazing!Glazed}";
    const char* const triU = "{Window!Glazing!Triple}{Window!Glazing!Glazed}{Window!Material!PVCu}";
    const char* const single = "{Window!Type!Window}";
    // Double without "Glazed" counts as a window only.
    const char* const notGlazed = "{Window!Glazing!Double}{Window!Material!PVCu}";
    // A null bullet stands for an empty list, since a plan without double or triple glazing gets
    // no glazing bullet.
    const struct {
        std::vector<const char*> windows;
        const char* bullet;
    } cases[] = {
        {{}, nullptr},
        {{single}, nullptr},
        {{dblU, dblU}, "uPVC Double Glazing"},
        {{dblU, dbl}, "Double Glazing"},
        {{dblU, single}, "Part uPVC Double Glazing"},
        {{dbl, single}, "Part Double Glazing"},
        {{dbl, notGlazed}, "Part Double Glazing"},
        {{triU, triU}, "uPVC Triple Glazing"},
        {{triU, tri}, "Triple Glazing"},
        {{tri, dbl}, "Part Triple, Part Double Glazing"},
        {{triU, single}, "Part uPVC Triple Glazing"},
        {{tri, single}, "Part Triple Glazing"},
    };
    // A fresh plan per case keeps the window counts of one row out of the next.
    for (const auto& c : cases) {
        DescriptionPlan plan;
        auto room = plan.Room("Lounge");
        for (const char* marked : c.windows)
            plan.Add<CRoomItemWindowNormal>(room)->m_contentsMarked = marked;
        EXPECT_EQ(Bullets(*plan.plan), c.bullet ? Bullets_t{c.bullet} : Bullets_t{}) << c.windows.size();
    }
}

// The quick gas marker wins even beside an oil fuel marker. Otherwise the bullet needs both the
// radiator heating type and a fuel, and either one alone gives nothing.
TEST(PropertyBullets, HeatingByTheBoilerMarkers)
{
    const struct {
        const char* markers;
        const char* bullet;
    } cases[] = {
        {"{Boiler!Quick!GasRadHeating}{Boiler!Fuel!Oil}", "Gas Radiator Central Heating"},
        {"{Boiler!Type!RadHeating}{Boiler!Fuel!Gas}", "Gas Radiator Central Heating"},
        {"{Boiler!Type!RadHeating}{Boiler!Fuel!Oil}", "Oil-Fired Radiator Central Heating"},
        {"{Boiler!Type!RadHeating}", nullptr},
        {"{Boiler!Fuel!Gas}", nullptr},
    };
    for (const auto& c : cases) {
        DescriptionPlan plan;
        auto room = plan.Room("Kitchen");
        plan.Text(room, 0, 15, "boiler", c.markers);
        EXPECT_EQ(Bullets(*plan.plan), c.bullet ? Bullets_t{c.bullet} : Bullets_t{}) << c.markers;
    }
    // A radiator's markers count too.
    DescriptionPlan plan;
    auto room = plan.Room("Hall");
    auto radiator = std::make_shared<CRoomItemRadiator>(room, plan.plan.get(), 0);
    radiator->m_contentsMarked = "{Boiler!Quick!GasRadHeating}";
    room->m_items.push_back(radiator);
    EXPECT_EQ(Bullets(*plan.plan), Bullets_t{"Gas Radiator Central Heating"});
}

TEST(PropertyBullets, BathroomsEnSuitesKitchensAndGarages)
{
    DescriptionPlan plan;
    plan.Room("En-suite", 2)->m_namedAreas[0]->m_areaType = 30;
    EXPECT_EQ(Bullets(*plan.plan), Bullets_t{"1 En-suite"});
    // The lone en-suite had its own bullet; with a plain bathroom beside it the two merge into one
    // count, 1 + 1 = 2, with the en-suite mentioned in brackets.
    plan.Room("Bathroom", 2);
    EXPECT_EQ(Bullets(*plan.plan), Bullets_t{"2 Bathrooms (inc En-suite)"});

    auto kitchen = plan.Room("Kitchen", 7);
    plan.Text(kitchen, 0, 0, "units", "{KitchenUnits!CommonPhrases!Fitted}");
    plan.Room("Study", 8);
    auto garage = plan.Room("Garage", 4);
    // The markers stand in the order garage, detached, double, yet the bullet reads "Detached
    // Double Garage": its word order does not follow the markers. Likewise the kitchen comes first
    // although its room was added after the bathrooms.
    plan.Text(garage, 0, 9, "garage", "{Garage!Size!Garage}{Garage!Position!Detached}{Garage!Size!Double}");
    EXPECT_EQ(Bullets(*plan.plan),
              (Bullets_t{"Fitted Kitchen", "2 Bathrooms (inc En-suite)", "Study", "Detached Double Garage"}));

    DescriptionPlan carport;
    auto port = carport.Room("Car port", 4);
    carport.Text(port, 0, 9, "car port", "{Garage!Carport!CarPort}");
    auto refitted = carport.Room("Kitchen/Diner", 7);
    carport.Text(refitted, 0, 0, "units", "{KitchenUnits!Units!Refitted}");
    EXPECT_EQ(Bullets(*carport.plan), (Bullets_t{"Refitted Kitchen/Diner", "Car Port"}));
}

TEST(PropertyBullets, EveryFeatureInOrderAndNeverMoreThanTen)
{
    DescriptionPlan plan;
    plan.Room("Bedroom", 1);
    plan.Room("Lounge", 6);
    plan.Room("Dining", 6);
    auto kitchen = plan.Room("Kitchen", 7);
    plan.Add<CRoomItemWindowNormal>(kitchen)->m_contentsMarked = "{Window!Glazing!Double}{Window!Glazing!Glazed}";
    plan.Text(kitchen, 0, 15, "boiler", "{Boiler!Quick!GasRadHeating}");
    plan.Room("Bathroom", 2);
    plan.Room("Study", 8);
    plan.Room("Garage", 4);
    EXPECT_EQ(Bullets(*plan.plan),
              (Bullets_t{"1 Bedroom", "2 Receptions", "Double Glazing", "Gas Radiator Central Heating", "Kitchen",
                         "1 Bathroom", "Study", "Garage"}));

    // Twelve equal bullets leave ten, so the limit drops the surplus and repeated texts are not
    // merged.
    std::vector<std::string> list;
    for (int i = 0; i < 12; ++i)
        AddPropertyBullet(list, "b");
    EXPECT_EQ(list.size(), 10u);
}

TEST(PropertyBullets, TheXmlBlockEscapesEachBulletOnce)
{
    // An empty list still writes the enclosing BULLETS element, just without entries.
    CTagBuffer empty;
    WritePropertyBullets({}, empty);
    EXPECT_EQ(empty.m_GetText().find("<BULLET>"), std::string::npos);
    EXPECT_NE(empty.m_GetText().find("<BULLETS>"), std::string::npos);
    EXPECT_NE(empty.m_GetText().find("</BULLETS>"), std::string::npos);

    CTagBuffer full;
    WritePropertyBullets({"3 Bedrooms", "Garden <south> & patio", ""}, full);
    const std::string& text = full.m_GetText();
    EXPECT_NE(text.find("<BULLET>3 Bedrooms</BULLET>"), std::string::npos) << text;
    EXPECT_EQ(text.find("<south>"), std::string::npos) << text;
    // A text escaped twice would turn "<" into "&amp;lt;", which is what this search rules out.
    // The empty third bullet keeps its place as a self-closing element.
    EXPECT_EQ(text.find("&amp;lt;"), std::string::npos) << text;
    EXPECT_NE(text.find("<BULLET />"), std::string::npos) << text;
}

} // namespace PropertyBulletsTest
