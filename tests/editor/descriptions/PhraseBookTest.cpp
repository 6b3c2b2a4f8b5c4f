// The built-in phrase book: every template parsed with the template parser
// and compared with the book's table (sections, titles, outer markers,
// groups with their flags, phrase counts, links, named phrases); the markers
// that the item descriptions, the property bullets, the room features and
// the window counts write name phrases of the book; the key list and the
// key look-up; the book on the headless editor; and a few descriptions
// expanded from the authored templates.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/CoreLog.h"
#include "core/DescriptionMarkup.h"
#include "editor/descriptions/DescriptionContents.h"
#include "editor/descriptions/DescriptionTemplate.h"
#include "editor/descriptions/Descriptions.h"
#include "editor/descriptions/PhraseBook.h"
#include "editor/descriptions/PhraseExpansion.h"
#include "tests/editor/descriptions/QuotedTemplates.h"
#include "tests/headless/HeadlessEditor.h"

namespace PhraseBookTest {

using Tarvex::editor::CContents;
using Tarvex::editor::CContentsItemBase;
using Tarvex::editor::CContentsSection;
using Tarvex::editor::GetDescriptionSectionKeys;
using Tarvex::editor::GetDescriptionTemplate;

// One row of the book's table. Groups: names in text order, "*" for a group
// without "Box", " (ClickOrder)" for a click-ordered one. Links: the targets
// of "Link=" and of "SubLink=" each in order of first use.
struct BookRow {
    // Rows are compared with the book's key list by position, so they must stand in the same order
    // as the keys.
    const char* key;
    const char* section; // empty: the key has no template
    // Expected as 1 or 0 in the parsed section's m_Exclusive.
    bool exclusive;
    // Empty when the template has no title line.
    const char* title;
    // The whole line that opens the template before its SECTION line, or empty when the section is
    // not wrapped in a level of its own.
    const char* outer;
    // Compared as one string with the result of GroupsOf, so the order, the commas and the
    // suffixes all count.
    const char* groups;
    // All items of all groups together, including those that are links.
    int phrases;
    // Written exactly as LinksOf builds it: plain links first, then a semicolon, then sub-links.
    const char* links;
};

// Changing a template means changing its row, and also the totals of groups and phrases further
// down. A new key needs a row at its alphabetical place, even if it has no template, since the
// tests walk this table and the key list side by side.
const BookRow kBook[] = {
    {"accesstoloft", "AccessToLoft", false, "Access to loft (via Cupboards and Ceiling)", "<", "Loft, With", 31,
     "SubLink: Effect"},
    {"accesstoside", "AccessToSide", false, "Access to Side (via Front of House etc)", "<", "Main, Through, ThroughTo",
     14, ""},
    {"airingcupboard", "AiringCupboard", false, "Airing Cupboard", "<", "Basic*, Location, Housing, With, Links*", 31,
     "Link: StorageCupboard, BoilerCupboard; SubLink: AccessToLoft, Boiler"},
    {"basin", "Basin", false, "Basin (via Bedroom)", "<", "Fitted, Main, With, Taps, Tiling, Shaver", 32,
     "SubLink: Effect, BathroomTiling"},
    {"bath", "Bath", false, "Bath (via Bathroom)", "<", "Main, Handgrips, BathShower, Taps, Screen", 42,
     "SubLink: Effect, Shower"},
    {"bathroom", "Bathroom", false, "", "<LIST", "Fitted, Suite, More, WC, Tiling, Other*", 29,
     "SubLink: Effect, Bath, BathroomBasin, Shower, BathroomExtras"},
    {"bathroombasin", "BathroomBasin", false, "Bathroom Basin (via Bathroom, Shower, Cloakroom)", "<",
     "Fitted, Main, With, Taps, Tiling, Shaver", 32, "SubLink: Effect, BathroomTiling"},
    {"bathroomextras", "BathroomExtras", false, "Bathroom Extras (via Bathroom, Shower, Cloakroom)", "<LIST",
     "WC, Tiling, Fitments, Shaver", 18, "SubLink: BathroomTiling"},
    {"bathroomtiling", "BathroomTiling", false, "Bathroom Tiling (via Bathroom, Shower, Cloakroom)", "<AND",
     "Tiling, More, More2", 26, ""},
    {"bedroom", "Bedroom", true, "", "<", "Suite, Main, WardrobeDoor, InWardrobe, MoreWardrobes*, Links*", 36,
     "SubLink: Effect, WardrobeMenu, MoreBeds"},
    {"boiler", "Boiler", false, "", "<", "Quick, Concealed, Fuel, Type, Main, Serving, With", 20, ""},
    {"boilercupboard", "BoilerCupboard", false, "Boiler Cupboard", "<LIST", "Basic*, Location, Housing, More, Links*",
     41, "Link: AiringCupboard, StorageCupboard; SubLink: Tanks, AccessToLoft"},
    {"borders", "Borders", false, "Borders (via Gardens)", "<LIST", "Main, RangeOfTrees, FlowerBeds, Wall", 40, ""},
    {"ceilings", "Ceilings", false, "Ceiling", "<LIST", "QuickCeiling, Ceiling, With, Lights, Alarm, Roof, Links*", 40,
     "SubLink: Lights, AccessToLoft"},
    {"cloakroom", "Cloakroom", false, "", "<LIST", "Fitted, More, WC, Tiling", 24,
     "SubLink: Effect, BathroomBasin, BathroomExtras, BathroomTiling"},
    {"conservatory", "Conservatory", false, "", "<", "Construction, Windows, Roof, Fixtures", 27, ""},
    {"cooker", "Cooker", false, "Cooker (via Kitchen Appliances)", "<LIST", "Prefix*, Oven, Hob, Grill, Other", 35, ""},
    {"door", "Door", false, "", "<", "Entrance, Style, Prefix, Glazing, Frosting, Type, To, OpenPlan", 45,
     "SubLink: EntranceDoor, Effect, DoorMore, OpenPlan"},
    {"doormore", "DoorMore", false, "More door options (via Door)", "<",
     "DoorOptions*, Stained, Addons, Furnishings, To", 28, "SubLink: Effect"},
    {"driveway", "Driveway", false, "", "<", "Style, Material, Type, ToThe, LeadingTo, Parking, With", 32,
     "SubLink: ParkingArea"},
    {"effect", "Effect", false, "Styles", "<", "Age, Colour, Wood, Metal, Suffix", 35,
     "SubLink: EffectMore, EffectColour, EffectWood, EffectMetal"},
    {"effectcolour", "EffectColour", false, "Colours (via Styles)", "<", "Shade, Colour", 24, ""},
    {"effectmetal", "EffectMetal", false, "Metals (via Styles)", "<AND", "Metal", 9, ""},
    {"effectmore", "EffectMore", false, "More Styles (via Styles)", "<", "Age", 10, ""},
    {"effectwood", "EffectWood", false, "Wood (via Styles)", "<", "HowMuch, Effects, Wood, Stone, Type", 52, ""},
    {"entrance", "", false, "", "", "", 0, ""},
    {"entrancedoor", "EntranceDoor", true, "", "<LIST", "QuickPhrases, Lobby, Main, Flat*", 21,
     "SubLink: FlatEntrance"},
    {"externalparking", "ExternalParking", false, "", "", "Position, Access, For", 20, ""},
    {"fencewallorhedge", "FenceWallOrHedge", false, "", "<", "Enclosed, Wall, Fence, Hedge, Position", 23, ""},
    {"fireplace", "Fireplace", false, "", "<", "Feature, Main, Surround, Links*", 37,
     "SubLink: Effect, FireplaceMore, Plinths, Boiler"},
    {"fireplacemore", "FireplaceMore", false, "More fireplace options", "<LIST",
     "Point, Inset, Grate, ChimneyBreast, Mantle", 32, "SubLink: Effect"},
    {"flatentrance", "FlatEntrance", false, "Flat entrance options (via Entrance Door)", "<",
     "Flat*, Lobby, With, Upto, Frontdoor", 30, ""},
    {"flooring", "Flooring", false, "Floor", "<LIST", "Quick, Style, Tiled, Main, With, Heating, Links*", 31,
     "SubLink: EffectWood, Plinths"},
    {"floortitle", "", false, "", "", "", 0, ""},
    {"frontarea", "FrontArea", false, "Hard Standing, Courtyard (via Outside)", "<", "Material, Main, Courtyard", 12,
     ""},
    {"frontgarden", "FrontGarden", false, "", "<", "Main, Area, Links", 23, "SubLink: Path, Borders, RearOfHouse"},
    {"frontofhouse", "FrontOfHouse", false, "Front of House", "<LIST", "Intro, Main (ClickOrder)", 13,
     "SubLink: Outside, ExternalParking, FenceWallOrHedge, GateAndAccess, Driveway, ParkingArea, Path, FrontGarden, FrontArea, AccessToSide, GardenItems"},
    {"garage", "Garage", false, "", "<", "Position, Size, Carport, Block, Links*", 31, "SubLink: GarageInternal"},
    {"garagedoor", "GarageDoor", false, "Garage Door", "<", "Prefix, Type", 11, ""},
    {"garageinternal", "GarageInternal", false, "Internal Garage options (via Garage)", "<LIST",
     "Door, Power, With*, Loft, Floor, Links*, Usage", 26, "SubLink: Boiler, Utilities"},
    {"gardenaccess", "GardenAccess", false, "Gates, Doors, ... (via Gardens)", "<LIST",
     "Doors, Gates, Access, ThroughTo, Links", 27, "SubLink: PedestrianGate, RightOfWay"},
    {"gardenitems", "GardenItems", false, "Light, tap, other items (via Gardens)", "<LIST",
     "Main, Lights, Bench, Pergola", 27, ""},
    {"gardenmenu", "GardenMenu", false, "Additional patio, ... (via Gardens)", "<LIST",
     "Main*, SecondGarden, ThirdGarden", 7, "SubLink: RearOfHouse"},
    {"gardenpath", "", false, "", "", "", 0, ""},
    {"gateandaccess", "GateAndAccess", false, "Main Gates or access (via Outside)", "<LIST",
     "Main, Gates, Access, Fronts, Pedestrian", 26, "SubLink: PedestrianGate"},
    {"greenhouse", "GreenHouse", false, "", "<LIST", "GreenHouse, Shed, Summerhouse, Other", 37, ""},
    {"integral", "", false, "", "", "", 0, ""},
    {"kitchenappliances", "KitchenAppliances", false, "Kitchen Appliances", "<LIST",
     "BuiltIn, Plumbing, SpaceFor, Main, Links*", 36, "SubLink: Cooker"},
    {"kitchenetc", "", false, "", "", "", 0, ""},
    {"kitchenother", "KitchenOther", false, "More kitchen options (via Kitchen Units)", "<LIST",
     "ElectricalUnits, Integrated, Links*", 11, "SubLink: ServingHatch, Boiler"},
    {"kitchensink", "KitchenSink", false, "More sink options (via Kitchen units, Utilities)", "<",
     "Main, With, Tap, Cupboards, Worktop, Splashbacks", 39, ""},
    {"kitchenunits", "KitchenUnits", false, "Kitchen Units", "<LIST",
     "CommonPhrases, Units, With, Worktop, Sink, Links*", 35,
     "SubLink: Effect, UnitOptions, KitchenSink, KitchenOther"},
    {"lights", "Lights", false, "Lighting options (via Walls, Ceiling)", "<",
     "Concealed, Walls, Ceiling, With, Matching", 54, ""},
    {"morebeds", "MoreBeds", false, "More bedroom options (via Bedroom)", "<LIST",
     "LargeFurniture, Drawers, Display, Lights, Basin", 36, "SubLink: Effect, Basin"},
    {"moredado", "MoreDado", false, "More rail options (via Walls)", "<", "Rails, With", 7, ""},
    {"morepoints", "MorePoints", false, "More points (via Walls)", "<LIST",
     "TelPoints, TVPoints, OtherPoints, SinglePower, DoublePower", 30, ""},
    {"morewindows", "MoreWindows", false, "More Window Options (via Window)", "<AND", "With, Coverings, View", 32, ""},
    {"offices", "", false, "", "", "", 0, ""},
    {"openplan", "OpenPlan", false, "Open plan options (via Door)", "<", "Options, Rooms", 30, "SubLink: Effect"},
    {"other", "Other", false, "", "<", "Hypers, Main, BathRoom, Kitchen, Other", 31,
     "Link: Flooring, Walls, Ceilings, Door, Window, Stairs, Fireplace, Plinths, Wardrobe, StorageCupboard, Bathroom, ShowerRoom, Cloakroom, Bath, Shower, Basin, KitchenUnits, KitchenAppliances, Boiler, Utilities, Bedroom, Conservatory, Effect, RearOfHouse, FrontOfHouse, Garage"},
    {"outside", "Outside", false, "Outside", "<LIST", "Outside, Style, Garden, Plants, Situation", 34, ""},
    {"outsiderooms", "", false, "", "", "", 0, ""},
    {"parkingarea", "ParkingArea", false, "", "<LIST", "Position, For, CaravanPosition, CaravanFor", 32, ""},
    {"path", "Path", false, "", "<", "Main, Stones, Leading*, Door, Gate, Both", 34, ""},
    {"patio", "Patio", false, "", "<", "Main, Level, Material, Shape, Type, Walls, Barbecue", 38, ""},
    {"pedestriangate", "PedestrianGate", false, "Pedestrian access (via Garden Access, Gate and Access)", "<",
     "Pedestrian, To", 18, ""},
    {"plinths", "Plinths", false, "Plinths (via Fireplace, Floor, Walls)", "<", "Type, Main, SpaceFor, Sides", 26,
     "SubLink: Effect"},
    {"pond", "Pond", false, "", "<LIST", "Steps, Pond, Waterfall, Enclosed, Other", 18, ""},
    {"radiator", "Radiator", false, "", "<", "Quick, Main, Heater, Floor", 26, "SubLink: Boiler"},
    {"rearlawn", "RearLawn", false, "", "<LIST", "Main, Area, Links, Other", 27, "SubLink: Path, Borders"},
    {"rearofhouse", "RearOfHouse", false, "", "<LIST", "Intro, Main (ClickOrder), More", 16,
     "SubLink: Outside, FenceWallOrHedge, Patio, Path, RearLawn, Borders, Pond, VegPlot, GreenHouse, WCWorkshop, SwimmingPool, GardenItems, FrontArea, GardenAccess, AccessToSide, GardenMenu"},
    {"receptions", "", false, "", "", "", 0, ""},
    {"residential", "", false, "", "", "", 0, ""},
    {"rightofway", "RightOfWay", false, "", "<", "RightOfWay, Where, To", 18, ""},
    {"roomshape", "RoomShape", false, "Describe shape", "<", "RoomShape, RoomShape2", 15, ""},
    {"servinghatch", "ServingHatch", false, "Serving hatch (via Walls, More kitchen options)", "<", "Main", 8, ""},
    {"shower", "Shower", false, "More shower options (via Shower Suite, Bathroom Suite etc)", "<",
     "Shower, ShowerWith, SteamShower, OffBath, ShowerMore, Taps", 28, "SubLink: ShowerTypes, Effect"},
    {"showerroom", "ShowerRoom", false, "Shower Suite", "<", "CommonPhrases, Fitted, With, WC, Fitments, Tiling", 27,
     "SubLink: Effect, Shower, BathroomBasin, BathroomExtras, BathroomTiling"},
    {"showertypes", "ShowerTypes", false, "Shower Types (via Shower Suite)", "", "Main", 5, ""},
    {"sideofhouse", "SideOfHouse", false, "", "<LIST", "Main (ClickOrder)", 17,
     "SubLink: FenceWallOrHedge, Patio, Path, RearLawn, Borders, Pond, VegPlot, GreenHouse, WCWorkshop, SwimmingPool, GardenItems, GateAndAccess, GardenAccess, Driveway, FrontArea, ParkingArea, AccessToSide"},
    {"size", "Size", false, "Describe size", "<", "MaxMin, InclExcl, TypeOfArea", 28, ""},
    {"smallrooms", "", false, "", "", "", 0, ""},
    {"stairs", "Stairs", false, "", "<", "QuickPhrases, Main, LeadingTo, With, Spindles, Other", 37,
     "SubLink: EffectWood, StorageCupboard, Effect"},
    {"storagecupboard", "StorageCupboard", false, "", "<", "Basic*, Quick, Location, Main, With, More, Links*", 39,
     "Link: AiringCupboard, BoilerCupboard; SubLink: Tanks, AccessToLoft, Boiler"},
    {"swimmingpool", "SwimmingPool", false, "", "<", "Main, With, Cover, Pump", 23, ""},
    {"tanks", "Tanks", false, "Water Tanks... (via Cupboards)", "<", "Housing, Immersion", 11, ""},
    {"unitoptions", "UnitOptions", false, "More unit options (via Kitchen Units)", "<LIST",
     "Pantry, BreakfastBar, Island, OtherUnits, Display, DisplayShelves", 35, ""},
    {"upstairs", "", false, "", "", "", 0, ""},
    {"utilities", "Utilities", false, "Utilities (via Kitchen, Garage)", "",
     "Plumbing, Sink, Worktop, Cupboards, Shelves, SpaceFor", 31, "SubLink: KitchenSink"},
    {"vegplot", "VegPlot", false, "", "<LIST", "Vegetable, Fruit, Herb", 10, ""},
    {"walls", "Walls", false, "", "<LIST", "Walls*, Points, Rails, Lights, Material, Other, Links*", 28,
     "SubLink: MorePoints, MoreDado, Lights, EffectWood, WallsMore, ServingHatch, Plinths"},
    {"wallsmore", "WallsMore", false, "More wall options (via Walls)", "<LIST", "Alcoves, MoreWalls, Coving, Other", 46,
     "SubLink: Effect"},
    {"wardrobe", "Wardrobe", false, "Wardrobe", "<", "RangeOfWardrobes, Main, WardrobeDoor, InWardrobe", 33,
     "SubLink: Effect"},
    {"wardrobemenu", "WardrobeMenu", false, "More wardrobes (via Wardrobes)", "<LIST",
     "Main*, SecondWardrobe, ThirdWardrobe, FourthWardrobe, FifthWardrobe, SixthWardrobe", 16, "SubLink: Wardrobe"},
    {"wcworkshop", "WCWorkshop", false, "", "<LIST", "WC, Workshop, Store", 19, ""},
    {"window", "Window", false, "", "<", "Prefix, Material, Frosting, Glazing, Type, To, With", 41,
     "SubLink: Effect, MoreWindows"},
};

// The phrases that other parts of the program find by name.
struct NamedPhrase {
    // Spelt as in the SECTION line; the template look-up lowers the case itself, so the same word
    // also serves as the key.
    const char* section;
    const char* group;
    // The last part only. The parsed item carries the full name, such as "Window!Material!PVCu".
    const char* name;
    // The text as the template has it, before any expansion. It may differ from the name: "PVCu"
    // stands for "uPVC" and "Oil" for "Oil-fired".
    const char* text;
};

// These names are what markers in other code refer to, so renaming one in a template breaks that
// marker even when the phrase itself still reads the same.
const NamedPhrase kNamedPhrases[] = {
    {"AiringCupboard", "Location", "AiringCupboard", "Airing Cupboard"},
    {"Boiler", "Fuel", "Gas", "Gas"},
    {"Boiler", "Fuel", "Oil", "Oil-fired"},
    {"Boiler", "Quick", "GasRadHeating", "Wall mounted gas radiator heating boiler"},
    {"Boiler", "Type", "RadHeating", "Radiator Heating"},
    {"BoilerCupboard", "Location", "BoilerCupboard", "Boiler Cupboard"},
    {"Door", "Glazing", "Double", "Double"},
    {"Door", "Glazing", "Glazed", "Glazed"},
    {"Door", "Glazing", "Half", "Half"},
    {"Door", "Glazing", "Part", "Part"},
    {"Door", "Glazing", "Secondary", "Secondary"},
    {"Door", "Glazing", "Triple", "Triple"},
    {"Door", "OpenPlan", "OpenPlan", "Open plan"},
    {"Door", "Type", "Bifold", "Bi-fold"},
    {"Door", "Type", "Door", "Door"},
    {"Door", "Type", "Double", "Double"},
    {"Door", "Type", "Folding", "Folding"},
    {"Door", "Type", "Patio", "Patio"},
    {"Door", "Type", "Sliding", "Sliding"},
    {"Door", "Type", "Trifold", "Tri-fold"},
    {"Fireplace", "Main", "Fireplace", "Fireplace"},
    {"Fireplace", "Main", "Open", "Open"},
    {"Garage", "Carport", "CarPort", "Carport"},
    {"Garage", "Position", "Attached", "Attached"},
    {"Garage", "Position", "Detached", "Detached"},
    {"Garage", "Position", "Integral", "Integral"},
    {"Garage", "Size", "Double", "Double"},
    {"Garage", "Size", "DoubleLength", "Double Length"},
    {"Garage", "Size", "Garage", "Garage"},
    {"Garage", "Size", "Tandem", "Tandem"},
    {"Garage", "Size", "Triple", "Triple"},
    {"Garage", "Size", "TripleLength", "Triple Length"},
    {"GarageDoor", "Type", "Door", "Door"},
    {"GarageDoor", "Type", "UpAndOver", "Up and over"},
    {"KitchenUnits", "CommonPhrases", "Fitted", "Fitted with a"},
    {"KitchenUnits", "Units", "Fitted", "Fitted"},
    {"KitchenUnits", "Units", "Refitted", "Refitted"},
    {"Radiator", "Quick", "Double", "Double radiator"},
    {"Radiator", "Quick", "HeatedTowelRail", "Heated towel rail"},
    {"Radiator", "Quick", "Single", "Single radiator"},
    {"Radiator", "Quick", "StorageHeater", "Electric storage heater"},
    {"Radiator", "Quick", "WarmAirVent", "Warm air vent"},
    {"Size", "MaxMin", "Max", "Max"},
    {"Stairs", "Main", "Stairs", "Stairs"},
    {"StorageCupboard", "Main", "Cupboard", "Cupboard"},
    {"Wardrobe", "Main", "Wardrobe", "Wardrobe(s)"},
    {"Window", "Glazing", "Double", "Double"},
    {"Window", "Glazing", "Glazed", "Glazed"},
    {"Window", "Glazing", "Secondary", "Secondary"},
    {"Window", "Glazing", "Triple", "Triple"},
    {"Window", "Material", "PVCu", "uPVC"},
    {"Window", "To", "Front", "to front"},
    {"Window", "To", "Rear", "to rear"},
    {"Window", "To", "Side", "to side"},
    {"Window", "Type", "Bay", "Bay"},
    {"Window", "Type", "Bow", "Bow"},
    {"Window", "Type", "Box", "Box"},
    {"Window", "Type", "Skylight", "Skylight"},
    {"Window", "Type", "Window", "Window"},
};

// Splits at each newline and keeps empty lines, so "a\n\nb" gives "a", "" and "b". Even an empty
// text gives one empty line, so the result has a front and a back to look at.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        // The last line has no newline after it, so it runs to the end of the text, and the loop
        // then returns.
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

// Takes blanks and tabs off both ends but no other characters.
std::string Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    // A line of nothing but blanks has no first character to start from, and substr would throw on
    // npos.
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    // Both positions are inclusive, hence the + 1: in " ab " they are 1 and 2, which gives a
    // length of 2.
    return std::string(text.substr(first, last - first + 1));
}

// A comment starts with two backslashes, written as four in the literal, and may be indented.
// Searching backwards from position 0 can match only at the very start, which makes this a prefix
// test.
bool IsComment(const std::string& line) { return Trimmed(line).rfind("\\\\", 0) == 0; }

// A section parsed on its own from the book's text of the key.
struct ParsedTemplate {
    // Must be declared before the section, which is made by calling it. Members are destroyed in
    // reverse order, so the section also goes first.
    CContents contents;
    std::unique_ptr<CContentsSection> section = contents.NewSection();

    // Parses one template without creating the book's other sections, so a link in it is kept as a
    // name and not followed.
    explicit ParsedTemplate(const std::string& key)
    {
        // Only a starting value: the SECTION line gives the section its proper spelling, so the
        // key "BEDROOM" ends up as "Bedroom".
        section->m_Name = key;
        Tarvex::editor::ParseSectionTemplate(GetDescriptionTemplate(key), *section, contents);
    }
};

// Writes the groups in the notation of the table's groups column, so a row can be compared as one
// string, for example "Intro, Main (ClickOrder), More".
std::string GroupsOf(const CContentsSection& section)
{
    std::string groups;
    for (const auto& group : section.m_Groups) {
        if (!groups.empty())
            groups += ", ";
        groups += group->m_Name;
        // The star marks the group without a box, so a template that gains or loses "Box" shows up
        // as a different string.
        if (!group->m_Box)
            groups += "*";
        if (group->m_ClickOrder)
            groups += " (ClickOrder)";
    }
    return groups;
}

// Collects the link targets in the notation of the table's links column. A section without links
// gives an empty string.
std::string LinksOf(const CContentsSection& section)
{
    std::vector<std::string> links;
    std::vector<std::string> subLinks;
    for (const auto& group : section.m_Groups) {
        for (const auto& item : group->m_Items) {
            if (item->m_Link.empty())
                continue;
            // Bound by reference, so the target is added to the list of its own kind and not to a
            // copy.
            auto& list = item->m_IsSubLink ? subLinks : links;
            // A target used by several phrases is listed once, at the place where it was first
            // used.
            if (std::find(list.begin(), list.end(), item->m_Link) == list.end())
                list.push_back(item->m_Link);
        }
    }
    std::string text;
    // Plain links come before sub-links here, whichever the template uses first, so the string
    // does not depend on how the two kinds are mixed.
    for (const auto& [kind, list] : {std::pair{"Link: ", &links}, std::pair{"SubLink: ", &subLinks}}) {
        if (list->empty())
            continue;
        // The separator is written only when both kinds occur; with one kind the text starts
        // directly with its label.
        if (!text.empty())
            text += "; ";
        text += kind;
        for (std::size_t i = 0; i < list->size(); ++i)
            text += (i ? ", " : "") + (*list)[i];
    }
    return text;
}

// Searches all groups for the full name in the form "Section!Group!Phrase" and gives null when
// there is none. The section keeps ownership, so the pointer must not outlive it.
const CContentsItemBase* FindItem(const CContentsSection& section, const std::string& name)
{
    for (const auto& group : section.m_Groups) {
        for (const auto& item : group->m_Items) {
            if (item->m_Name == name)
                return item.get();
        }
    }
    return nullptr;
}

TEST(PhraseBook, EveryTemplateParsesToItsRowOfTheTable)
{
    const std::vector<std::string> keys = GetDescriptionSectionKeys();
    // An ASSERT, because the loop below uses the position of a key as an index into the table.
    ASSERT_EQ(keys.size(), std::size(kBook));
    std::size_t groups = 0;
    std::size_t phrases = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const BookRow& row = kBook[i];
        // Adds the key to each failure in this round, since the row's number would say little.
        SCOPED_TRACE(row.key);
        EXPECT_EQ(keys[i], row.key);
        const std::string text = GetDescriptionTemplate(row.key);
        // A key without a template is still part of the list. It must give an empty text, and
        // there is nothing to parse or count.
        if (std::string_view(row.section).empty()) {
            EXPECT_EQ(text, "");
            continue;
        }
        ParsedTemplate parsed(row.key);
        const CContentsSection& section = *parsed.section;
        EXPECT_EQ(section.m_Name, row.section);
        EXPECT_EQ(section.m_Exclusive, row.exclusive ? 1 : 0);
        EXPECT_EQ(GroupsOf(section), row.groups);
        std::size_t count = 0;
        for (const auto& group : section.m_Groups)
            count += group->m_Items.size();
        EXPECT_EQ(count, static_cast<std::size_t>(row.phrases));
        groups += section.m_Groups.size();
        phrases += count;
        EXPECT_EQ(LinksOf(section), row.links);

        // Exactly one SECTION line; the title line first when there is one;
        // the outer marker line before the SECTION line and ">" as the last
        // line, or neither.
        std::vector<std::string> lines = Lines(text);
        std::string title;
        int sectionLines = 0;
        for (const std::string& line : lines) {
            // The title must start in the first column; 6 is the length of "TITLE:".
            if (line.rfind("TITLE:", 0) == 0)
                title = Trimmed(line.substr(6));
            sectionLines += Trimmed(line).rfind("SECTION:", 0) == 0 ? 1 : 0;
        }
        EXPECT_EQ(sectionLines, 1);
        EXPECT_EQ(title, row.title);
        // The two sides must agree: a title stands in the first line, and a template without one
        // must not begin with a title line.
        EXPECT_EQ(lines.front().rfind("TITLE:", 0) == 0, !title.empty());
        // Comments at the end come off first. Otherwise the note that closes the fireplace
        // template would be taken for its last line in place of ">".
        while (!lines.empty() && IsComment(lines.back()))
            lines.pop_back();
        std::vector<std::string> body;
        for (const std::string& line : lines) {
            if (!Trimmed(line).empty() && line.rfind("TITLE:", 0) != 0)
                body.push_back(line);
        }
        // An ASSERT, because front() and back() below need at least one line.
        ASSERT_FALSE(body.empty());
        // Without an outer marker the SECTION line itself must come first. With one, the marker
        // comes first, SECTION second and the closing ">" last, blank lines and the title left
        // aside.
        if (std::string_view(row.outer).empty()) {
            EXPECT_EQ(body.front().rfind("SECTION:", 0), 0u) << body.front();
        } else {
            EXPECT_EQ(body.front(), row.outer);
            EXPECT_EQ(body.back(), ">");
            // Guards the access to the second line that follows.
            ASSERT_GE(body.size(), 2u);
            EXPECT_EQ(body[1].rfind("SECTION:", 0), 0u) << body[1];
        }

        // Every link names a section of the book and reads as a link.
        for (const auto& group : section.m_Groups) {
            for (const auto& item : group->m_Items) {
                if (item->m_Link.empty())
                    continue;
                // A link to a missing template would offer a choice that leads nowhere.
                EXPECT_FALSE(GetDescriptionTemplate(item->m_Link).empty()) << item->m_Link;
                // The names are compared with their case, which is stricter than the look-up: the
                // link must be spelt just as the target's own SECTION line spells it.
                EXPECT_EQ(ParsedTemplate(item->m_Link).section->m_Name, item->m_Link);
                // Three dots at the end tell the reader of the list that the phrase opens further
                // choices.
                EXPECT_TRUE(item->m_Text.ends_with("...")) << item->m_Text;
            }
        }
    }
    // Totals over the 85 templates. They catch a change that was made in a template and in its row
    // alike but not meant, and have to be brought up to date with each intended one.
    EXPECT_EQ(groups, 371u);
    EXPECT_EQ(phrases, 2312u);
}

TEST(PhraseBook, TextsAreDistinctSingleByteBalancedAndCommentedOnlyInTheFireplace)
{
    std::set<std::string> texts;
    // The ten comment lines in their order, without the two backslashes in front of each.
    const std::vector<std::string> fireplaceNote{
        "Order is:", "Living Flame effect", "Gas", "Fireplace", "with", "wooden", "surround", "and", "marble", "inset"};
    for (const std::string& key : GetDescriptionSectionKeys()) {
        SCOPED_TRACE(key);
        const std::string text = GetDescriptionTemplate(key);
        if (text.empty())
            continue;
        // The set refuses a text it already holds, which shows that two keys return the same
        // template.
        EXPECT_TRUE(texts.insert(text).second) << "shares its text with another key";
        // Allows tab, newline and printable ASCII from 0x20 to 0x7e, so a carriage return or an
        // accented letter fails. Each byte is made unsigned first, because a plain char may be
        // negative.
        EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte == '\t' || byte == '\n' || (byte >= 0x20 && byte < 0x7f);
        }));
        // Comments in templates are written with backslashes, so a pair of slashes would be read
        // as text.
        EXPECT_EQ(text.find("//"), std::string::npos);
        // A newline at the end would add an empty last line; back() can be called because empty
        // texts were skipped above.
        EXPECT_NE(text.back(), '\n');
        // The structure markers balance: no level closes before it opens,
        // and every level opened is closed.
        int depth = 0;
        // Counts up at "<" and down at ">": "<a<b>>" runs 1, 2, 1, 0. A final 0 alone would not
        // do, since "><" ends at 0 as well, so the depth is looked at after each character.
        for (const char c : text) {
            depth += c == '<' ? 1 : c == '>' ? -1 : 0;
            EXPECT_GE(depth, 0) << "a level closes before it opens";
            // Stops at the first surplus ">", which would otherwise be reported again for each
            // character after it.
            if (depth < 0)
                break;
        }
        EXPECT_EQ(depth, 0) << "levels left open";
        std::vector<std::string> comments;
        for (const std::string& line : Lines(text)) {
            // Only tabs are skipped, so a blank in the indentation becomes the first character
            // found and fails. A line that is empty or holds tabs alone has no such character and
            // passes.
            const std::size_t indent = line.find_first_not_of('\t');
            EXPECT_TRUE(indent == std::string::npos || line[indent] != ' ') << "indented with blanks: " << line;
            // Cuts two characters from the start of the line, so a comment matches the note only
            // if it begins in the first column.
            if (IsComment(line))
                comments.push_back(line.substr(2));
        }
        if (key == "fireplace") {
            EXPECT_EQ(comments, fireplaceNote);
            const std::vector<std::string> lines = Lines(text);
            // The last 10 lines are as many as the note has, so the note is both complete and
            // unbroken at the end.
            EXPECT_TRUE(std::all_of(lines.end() - 10, lines.end(), IsComment)) << "the note ends the text";
        } else {
            EXPECT_TRUE(comments.empty());
        }
    }
    // 96 keys less the 11 without a template, each text counted once.
    EXPECT_EQ(texts.size(), 85u);
}

TEST(PhraseBook, TheFourQuotedTemplatesStandAsWritten)
{
    struct Quoted {
        const char* key;
        // Points at the fixture's own string, so the quoted text is not copied into the table.
        const std::string* text;
        const char* groups;
        std::size_t phrases;
    };
    namespace fixtures = tarvex_test::descriptions;
    const Quoted quoted[] = {
        {"servinghatch", &fixtures::kServingHatch, "Main", 8},
        {"accesstoloft", &fixtures::kAccessToLoft, "Loft, With", 31},
        {"frontofhouse", &fixtures::kFrontOfHouse, "Intro, Main (ClickOrder)", 13},
        {"wardrobe", &fixtures::kWardrobe, "RangeOfWardrobes, Main, WardrobeDoor, InWardrobe", 33},
    };
    for (const Quoted& entry : quoted) {
        SCOPED_TRACE(entry.key);
        // Compares the whole text, layout included. A change that leaves the groups and counts as
        // they were, such as a reworded phrase, is still noticed here.
        EXPECT_EQ(GetDescriptionTemplate(entry.key), *entry.text);
        ParsedTemplate parsed(entry.key);
        EXPECT_EQ(GroupsOf(*parsed.section), entry.groups);
        std::size_t count = 0;
        for (const auto& group : parsed.section->m_Groups)
            count += group->m_Items.size();
        EXPECT_EQ(count, entry.phrases);
    }
}

TEST(PhraseBook, NamedPhrasesStandInTheirGroupsWithTheirTexts)
{
    for (const NamedPhrase& named : kNamedPhrases) {
        // Builds the full name by which items are known, such as "Door!Type!Patio".
        const std::string name = std::string(named.section) + "!" + named.group + "!" + named.name;
        SCOPED_TRACE(name);
        ParsedTemplate parsed(named.section);
        const CContentsItemBase* item = FindItem(*parsed.section, name);
        // The item is used right after this, so a missing name ends the test at that phrase and
        // those after it are not looked at.
        ASSERT_NE(item, nullptr);
        // The name contains a group, but the phrase must really stand in that group of the
        // template too.
        EXPECT_EQ(item->m_Group->m_Name, named.group);
        EXPECT_EQ(item->m_Text, named.text);
    }
}

// Every marker that other parts of the program write into a marker text
// names a phrase of the book: one that names none would silently describe
// nothing.
TEST(PhraseBook, MarkersWrittenElsewhereNamePhrasesOfTheBook)
{
    // Copied from the code that writes them, so a marker added or altered there has to be repeated
    // here. Some entries join several alternatives only to have each of them looked up; they are
    // not texts that an item would produce.
    const std::vector<std::string> markerTexts{
        // Item descriptions: sub-type markers, glazing, facing and auto
        // markers of doors, windows, fireplaces, stairs, sizes, garage doors.
        "{Door!Type!Double}{Door!Type!Door}",
        "{Door!Type!Folding}{Door!Type!Door}",
        "{Door!OpenPlan!OpenPlan}",
        "{Door!Type!Patio}{Door!Type!Door}",
        "{Door!Type!Sliding}{Door!Type!Door}",
        "{Door!Type!Bifold}{Door!Type!Door}",
        "{Door!Type!Trifold}{Door!Type!Door}",
        "{Fireplace!Main!Open}{Fireplace!Main!Fireplace}",
        "{GarageDoor!Type!UpAndOver}{GarageDoor!Type!Door}",
        "{Stairs!Main!Stairs}",
        "{Size!MaxMin!Max}",
        "{Window!Type!Bay}{Window!Type!Window}",
        "{Window!Type!Bow}{Window!Type!Window}",
        "{Window!Type!Skylight}",
        "{Window!Type!Box}{Window!Type!Window}",
        "{Window!To!Rear}{Window!To!Side}{Window!To!Front}",
        "{Door!Glazing!Half}{Door!Glazing!Glazed}",
        "{Door!Glazing!Part}{Door!Glazing!Glazed}",
        "{Door!Glazing!Double} {Door!Glazing!Glazed}",
        "{Door!Glazing!Triple} {Door!Glazing!Glazed}",
        "{Door!Glazing!Secondary}{Door!Glazing!Glazed}",
        "{Window!Glazing!Double}{Window!Glazing!Glazed}",
        "{Window!Glazing!Triple}{Window!Glazing!Glazed}",
        "{Window!Glazing!Secondary}{Window!Glazing!Glazed}",
        // Cupboards and radiators by sub-type.
        "{AiringCupboard!Location!AiringCupboard}",
        "{BoilerCupboard!Location!BoilerCupboard}",
        "{Wardrobe!Main!Wardrobe}",
        "{StorageCupboard!Main!Cupboard}",
        "{Radiator!Quick!Single}",
        "{Radiator!Quick!Double}",
        "{Radiator!Quick!WarmAirVent}",
        "{Radiator!Quick!StorageHeater}",
        "{Radiator!Quick!HeatedTowelRail}",
        // The property bullets' heating.
        "{Boiler!Quick!GasRadHeating}",
        "{Boiler!Type!RadHeating}{Boiler!Fuel!Gas}{Boiler!Fuel!Oil}",
        // The room features: kitchens and garages.
        "{KitchenUnits!Units!Fitted}{KitchenUnits!CommonPhrases!Fitted}{KitchenUnits!Units!Refitted}",
        "{Garage!Size!Double}{Garage!Size!Triple}{Garage!Size!Tandem}{Garage!Size!DoubleLength}",
        "{Garage!Size!TripleLength}{Garage!Size!Garage}{Garage!Position!Detached}{Garage!Position!Integral}",
        "{Garage!Position!Attached}{Garage!Carport!CarPort}",
        // The window counts of a room.
        "{Window!Glazing!Glazed}{Window!Glazing!Triple}{Window!Glazing!Double}{Window!Material!PVCu}",
    };
    CContents contents{Tarvex::editor::MakePhraseBook()};
    // The sections have to be created before any can be found.
    contents.m_CreateSections();
    std::size_t markers = 0;
    for (const std::string& text : markerTexts) {
        // Goes from one opening brace to the next, so blanks between markers, as in the glazing of
        // doors, are passed over.
        for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
            // Takes what lies between the braces: "{Size!MaxMin!Max}" gives "Size!MaxMin!Max", and
            // the part before the first "!" is then the section to search.
            const std::string name = text.substr(open + 1, text.find('}', open) - open - 1);
            SCOPED_TRACE(name);
            CContentsSection* section = contents.m_FindSection(name.substr(0, name.find('!')));
            ASSERT_NE(section, nullptr);
            EXPECT_NE(FindItem(*section, name), nullptr);
            ++markers;
        }
    }
    // Counts the markers that were really looked up. Without it, a loop that found no braces would
    // pass while testing nothing.
    EXPECT_EQ(markers, 75u);
}

TEST(PhraseBook, TemplateLookUpLowerCasesTheKeyAndMatchesItExactly)
{
    const std::string bedroom = GetDescriptionTemplate("bedroom");
    ASSERT_FALSE(bedroom.empty());
    struct Case {
        std::string key;
        std::string expected;
    };
    // Case is ignored but nothing is trimmed or guessed: a blank before, after or within the key,
    // a tab or a plural "s" finds nothing. "RECEPTIONS" is a key of the book and "sauna" is not,
    // yet both give an empty text, so the text alone does not tell whether a key exists.
    const std::vector<Case> cases{
        {"bedroom", bedroom}, {"Bedroom", bedroom}, {"BEDROOM", bedroom}, {"BedRoom", bedroom}, {" bedroom", ""},
        {"bedroom ", ""},     {"bed room", ""},     {"bedroom\t", ""},    {"bedrooms", ""},     {"", ""},
        {"sauna", ""},        {"RECEPTIONS", ""},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(GetDescriptionTemplate(entry.key), entry.expected) << "key \"" << entry.key << "\"";

    ParsedTemplate parsed("BEDROOM");
    // The name comes from the template, not from the spelling used to ask for it.
    EXPECT_EQ(parsed.section->m_Name, "Bedroom");
    EXPECT_EQ(parsed.section->m_Exclusive, 1);

    // Eleven keys have no template, and the book answers its own keys alone.
    const std::vector<std::string> withoutTemplate{"entrance",    "floortitle", "gardenpath",   "integral",
                                                   "kitchenetc",  "offices",    "outsiderooms", "receptions",
                                                   "residential", "smallrooms", "upstairs"};
    // Filled in the order of the key list, which is alphabetical, so it can be compared directly
    // with the list above.
    std::vector<std::string> empty;
    for (const std::string& key : GetDescriptionSectionKeys()) {
        if (GetDescriptionTemplate(key).empty())
            empty.push_back(key);
    }
    EXPECT_EQ(empty, withoutTemplate);
    // The book object must answer like the free function, and it lowers the case as well.
    EXPECT_EQ(Tarvex::editor::PhraseBook().GetDescriptionTemplate("Wardrobe"), GetDescriptionTemplate("wardrobe"));
}

TEST(PhraseBook, KeyListHoldsTheNinetySixKeysInAlphabeticalOrder)
{
    const std::vector<std::string> keys = GetDescriptionSectionKeys();
    ASSERT_EQ(keys.size(), 96u);
    EXPECT_EQ(keys.front(), "accesstoloft");
    EXPECT_EQ(keys.back(), "window");
    // The order matters beyond looks, because the rows of the table are matched to the keys by
    // position.
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // Looking at neighbours is enough to find duplicates, as equal keys stand side by side in a
    // sorted list.
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
    // A key with a capital letter or a blank could not be found, since the look-up lowers the case
    // of what it is asked for and compares the rest exactly.
    for (const std::string& key : keys)
        EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](char c) { return c >= 'a' && c <= 'z'; })) << key;
    // Gives the position of a key in the list.
    const auto at = [&keys](const char* key) { return std::find(keys.begin(), keys.end(), key) - keys.begin(); };
    // A word sorts before the longer words that begin with it, so "bath" comes before "bathroom"
    // and that before "bathroombasin".
    EXPECT_LT(at("bath"), at("bathroom"));
    EXPECT_LT(at("bathroom"), at("bathroombasin"));
    EXPECT_EQ(Tarvex::editor::PhraseBook().GetDescriptionSectionKeys(), keys);
}

TEST(PhraseBook, TheHeadlessEditorLoadsEverySectionAndParsesEachOnItsFirstLookUp)
{
    std::vector<std::string> log;
    // Put in place before the editor exists, so that messages from loading are caught as well. The
    // sink holds a reference to the log, so the former sink has to be back before the log goes.
    auto previous = Tarvex::SetCoreLogSink([&log](std::string_view line) { log.emplace_back(line); });
    tarvex_test::HeadlessEditor editor;
    auto descriptions = Tarvex::editor::InstallDescriptions(editor, Tarvex::editor::MakePhraseBook());
    // The contents are asked for only after the editor has run an event with the descriptions
    // installed.
    editor.m_RunEvent();
    CContents* contents = descriptions->m_GetContents();
    ASSERT_NE(contents, nullptr);
    std::vector<std::string> names;
    for (const auto& section : contents->m_Sections) {
        names.push_back(section->m_Name);
        // At this point a section is no more than its key: without groups, because nothing has
        // looked it up yet. Reading m_Sections directly does not cause parsing, so this loop has
        // to come before any m_FindSection.
        EXPECT_TRUE(section->m_Groups.empty()) << section->m_Name;
    }
    EXPECT_EQ(names, GetDescriptionSectionKeys());

    for (const BookRow& row : kBook) {
        SCOPED_TRACE(row.key);
        // The first look-up parses the template, which fills the groups. Sections without a
        // template can be found too, but stay empty.
        CContentsSection* section = contents->m_FindSection(row.key);
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->m_Groups.empty(), std::string_view(row.section).empty());
        if (!std::string_view(row.section).empty()) {
            // A second look-up by the name in the template must reach the same object, not create
            // or parse another.
            EXPECT_EQ(contents->m_FindSection(row.section), section);
        }
    }
    Tarvex::SetCoreLogSink(previous);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.empty()) << log.front();
}

// Descriptions expanded from choices a surveyor might make.
class PhraseBookExpansion : public ::testing::Test {
protected:
    // Shared by the calls within one test, and made anew for each test.
    CContents contents{Tarvex::editor::MakePhraseBook()};
    // The sections must exist before marker() or expand() is used.
    void SetUp() override { contents.m_CreateSections(); }

    // The marker of the phrase with this text in the section's group.
    std::string marker(const std::string& section, const std::string& group, const std::string& text)
    {
        const CContentsSection* found = contents.m_FindSection(section);
        // An unknown section ends in the same failure message as an unknown group or phrase.
        if (found) {
            for (const auto& each : found->m_Groups) {
                // The group has to be respected, because the same text can occur in several groups
                // of a section: the door has "Double" both as glazing and as type.
                if (each->m_Name != group)
                    continue;
                for (const auto& item : each->m_Items) {
                    // Found by the text that a user would see, so the tests need not know the
                    // names of phrases that the templates leave to the parser.
                    if (item->m_Text == text)
                        return "{" + item->m_Name + "}";
                }
            }
        }
        // A function that returns a value cannot use ASSERT, so the failure is recorded and an
        // empty marker returned.
        ADD_FAILURE() << "no phrase " << section << "!" << group << " \"" << text << "\"";
        return {};
    }
    // The block of a sub-link's choice.
    static std::string block(const std::string& linkMarker, const std::string& subText)
    {
        // Drops the braces, so the argument must be a complete marker as marker() returns it.
        const std::string name = linkMarker.substr(1, linkMarker.size() - 2);
        // The name frames the text on both sides: "{A!B!C}" with the text "t" becomes
        // "[A!B!C:t:A!B!C]". The closing name shows where this block ends even if the text
        // contains blocks of its own.
        return "[" + name + ":" + subText + ":" + name + "]";
    }
    std::string expand(const std::string& markers)
    {
        // The expansion still contains markup, which is stripped so that the tests can compare
        // plain sentences.
        return Tarvex::StripDescriptionMarkup(Tarvex::editor::ExpandDescription(contents, markers));
    }
};

TEST_F(PhraseBookExpansion, ABedroomAKitchenAndTheFrontOfTheHouseReadAsEnglish)
{
    // The phrase "*1*" leaves no word of its own in the sentence, and "Wardrobe(s)" comes out as
    // the singular "wardrobe". The "s" chosen after "Door" is joined to it without a blank, giving
    // "doors".
    const std::string bedroom = marker("Bedroom", "Suite", "Fitted with a") + marker("Bedroom", "Main", "*1*")
        + marker("Bedroom", "Main", "Double") + marker("Bedroom", "Main", "Wardrobe(s)")
        + marker("Bedroom", "WardrobeDoor", "Mirrored") + marker("Bedroom", "WardrobeDoor", "Sliding")
        + marker("Bedroom", "WardrobeDoor", "Door") + marker("Bedroom", "WardrobeDoor", "s")
        + marker("Bedroom", "InWardrobe", "Shelving");
    // Neither "with" before the doors nor "and" before the shelving was chosen; both come from the
    // expansion. The capitals of the later phrases are lowered, as they now stand inside a
    // sentence.
    EXPECT_EQ(expand(bedroom), "Fitted with a double wardrobe with mirrored sliding doors and shelving");

    // "Worktops" is chosen before "Laminate" and still reads "laminate worktops", so the order of
    // the markers alone does not settle the order of the words.
    const std::string kitchen = marker("KitchenUnits", "CommonPhrases", "Fitted with a")
        + marker("KitchenUnits", "Units", "Modern") + marker("KitchenUnits", "Units", "Range of")
        + marker("KitchenUnits", "Units", "wall and base units") + marker("KitchenUnits", "With", "Soft close doors")
        + marker("KitchenUnits", "With", "Glazed display cabinets") + marker("KitchenUnits", "Worktop", "Worktops")
        + marker("KitchenUnits", "Worktop", "Laminate") + marker("KitchenUnits", "Sink", "One and a half bowl sink");
    // The units, the worktops and the sink are separated by commas, while the two phrases after
    // "with" are joined by "and".
    EXPECT_EQ(expand(kitchen),
              "Fitted with a modern range of wall and base units with soft close doors and glazed "
              "display cabinets, laminate worktops, one and a half bowl sink");

    // Kept in variables because each link marker is needed twice: once as the choice itself and
    // once to name the block that holds what was chosen behind it.
    const std::string driveway = marker("FrontOfHouse", "Main", "Driveway...");
    const std::string path = marker("FrontOfHouse", "Main", "Path...");
    // The markers of the choices come first and the blocks follow. Each block is matched to its
    // choice by name, and its expanded text takes the place of the link's own text, so
    // "Driveway..." does not appear in the result.
    const std::string front = marker("FrontOfHouse", "Intro", "To the front") + driveway + path
        + block(driveway,
                marker("Driveway", "Material", "Block paved") + marker("Driveway", "Type", "Driveway")
                    + marker("Driveway", "LeadingTo", "leading to garage"))
        + block(path,
                marker("Path", "Main", "Paved") + marker("Path", "Main", "Path")
                    + marker("Path", "Leading", "leading to") + marker("Path", "Door", "front door"));
    EXPECT_EQ(expand(front), "To the front, block paved driveway leading to garage, paved path leading to front door");
}

// The markers that the item descriptions write read, expanded, as the names
// the items are given: glazing before the kind, the kind before the facing.
TEST_F(PhraseBookExpansion, ItemMarkersReadAsTheItemsNames)
{
    struct Case {
        std::string markers;
        std::string expected;
    };
    // The blank inside the door's glazing marker adds nothing to the sentence. A first letter is
    // raised even where the phrase begins small, so "uPVC" reads "UPVC", and later words are
    // lowered, so "Airing Cupboard" reads "Airing cupboard". The storage cupboard is the one whose
    // marker says less than its name: it reads only "Cupboard".
    const std::vector<Case> cases{
        {"{Door!Glazing!Double} {Door!Glazing!Glazed}{Door!Type!Door}", "Double glazed door"},
        {"{Door!Glazing!Half}{Door!Glazing!Glazed}{Door!Type!Patio}{Door!Type!Door}", "Half glazed patio door"},
        {"{Door!Type!Trifold}{Door!Type!Door}", "Tri-fold door"},
        {"{Door!OpenPlan!OpenPlan}", "Open plan"},
        {"{Window!Glazing!Double}{Window!Glazing!Glazed}{Window!Type!Bay}{Window!Type!Window}{Window!To!Rear}",
         "Double glazed bay window to rear"},
        {"{Window!Material!PVCu}{Window!Glazing!Triple}{Window!Glazing!Glazed}{Window!Type!Window}{Window!To!Front}",
         "UPVC triple glazed window to front"},
        {"{Window!Type!Skylight}", "Skylight"},
        {"{Fireplace!Main!Open}{Fireplace!Main!Fireplace}", "Open fireplace"},
        {"{GarageDoor!Type!UpAndOver}{GarageDoor!Type!Door}", "Up and over door"},
        {"{Garage!Position!Detached}{Garage!Size!Double}{Garage!Size!Garage}", "Detached double garage"},
        {"{Radiator!Quick!Double}", "Double radiator"},
        {"{Boiler!Quick!GasRadHeating}", "Wall mounted gas radiator heating boiler"},
        {"{AiringCupboard!Location!AiringCupboard}", "Airing cupboard"},
        {"{StorageCupboard!Main!Cupboard}", "Cupboard"},
        {"{Stairs!Main!Stairs}", "Stairs"},
    };
    // The cases share one set of contents, so an expansion must not leave anything behind that
    // alters the next one.
    for (const Case& entry : cases)
        EXPECT_EQ(expand(entry.markers), entry.expected) << entry.markers;
}

} // namespace PhraseBookTest
