#pragma once

// Four complete templates of the phrase book, as fixtures: a plain list, a
// nesting with "<WITH" and optional parts, links and a click-ordered group,
// and count words with a footer and a two-group "<WITH" level. Lines are
// separated by LF and indented with tabs; none ends with a line break.

#include <memory>
#include <map>
#include <string>
#include <vector>

#include "editor/descriptions/DescriptionBook.h"

namespace tarvex_test::descriptions {

inline const std::string kServingHatch = "TITLE: Serving hatch (via Walls, More kitchen options)\n<\nSECTION: ServingHatch\n\tGROUP: Main {Box}\n\t\tGlazed\n\t\tServing hatch {Bold}; Hatch {Bold}\n\t\tto Dining Room {KeepCaps}\n\t\tto Lounge {KeepCaps}\n\t\tto Lounge/Diner {KeepCaps}\n\t\tfrom Kitchen {KeepCaps}\n\t\tfrom Kitchen/Breakfast Room {KeepCaps}\n>";
inline const std::string kAccessToLoft = "TITLE: Access to loft (via Cupboards and Ceiling)\n<\nSECTION: AccessToLoft\n\tGROUP: Loft {Box}\n\t\tAccess to {Bold}; Trapdoor into; Loft hatch\n\t\tPart; Fully\n\t\tBoarded\n\t\t<[Double] Insulated>\n\t\tLoft {Bold}; Attic; Roof; Eaves\n\t\tArea; Space\n\tGROUP: With {Box}\n\t\t{Title} With {NoSelect}\n\t\t<WITH\t<Pull down; Retracting; Sliding\n\t\t\t\tMetal; Style... {SubLink=Effect}\n\t\t\t\tLadder {Bold}; Steps; Stairs>\n\t\t\t\tStorage space; Cupboards; Shelving\n\t\t\t\t<<AND Power; <[Fitted] Light [point]>>; [Connected]>\n\t\t>\n>";
inline const std::string kFrontOfHouse = "TITLE: Front of House\n<LIST\n\nSECTION: FrontOfHouse\n\tGROUP: Intro {Box}\n\t\tTo the front; Frontage\n\t\tGeneral description... {SubLink=Outside}\n\tGROUP: Main {Box, ClickOrder}\n\t\tExternal Parking... {SubLink=ExternalParking}\n\t\tFence, wall or hedge... {SubLink=FenceWallOrHedge}\n\t\tMain Gates or access... {SubLink=GateAndAccess}\n\t\tDriveway... {SubLink=Driveway}\n\t\tParking area... {SubLink=ParkingArea}\n\t\tPath... {SubLink=Path}\n\t\tGarden... {SubLink=FrontGarden}\n\t\tHard Standing, Courtyard etc... {SubLink=FrontArea}\n\t\tAccess to side... {SubLink=AccessToSide}\n\t\tLight, tap, other items... {SubLink=GardenItems}\n\n>";
inline const std::string kWardrobe = "TITLE: Wardrobe\n<\nSECTION: Wardrobe\n\tGROUP: RangeOfWardrobes {Box}\n\t\t<Fitted [with a]>\n\t\tRange of wardrobes\n\tGROUP: Main {Box}\n\t\t*1*; *2*; *3*; *4*\n\t\tFitted; Built-in; Free standing\n\t\tWalk-in; Over-stairs\n\t\tStyle... {SubLink=Effect}\n\t\tDouble {Bold}; Single; Triple\n\t\t{Footer} Wardrobe(s) {Bold, AutoSelect, Name=Wardrobe}\n\n\t\t<WITH\n\t\t\tGROUP: WardrobeDoor {Box}\n\t\t\t\t\t{Title} with {SubTitle}\n\t\t\t\t<\t[Part] [Full-length] Mirrored; Louvre fronted\n\t\t\t\t\tFolding; Sliding\n\t\t\t\t\t<Door {Bold, AutoSelect} [s]>\n\t\t\t\t>\n\t\t\tGROUP: InWardrobe {Box}\n\t\t\t\t<Hanging rail [s]>; Shelving\n\t\t\t\tOverhead storage; <Cupboard [s]>; Drawers\n\t\t>\n>";

// A book of the given keys and templates (keys lower case, in order); a key
// without a template gives an empty text.
class TestBook : public Tarvex::editor::DescriptionBook {
public:
    TestBook(std::vector<std::string> keys, std::map<std::string, std::string> templates)
        : m_keys(std::move(keys)), m_templates(std::move(templates))
    {
    }
    std::vector<std::string> GetDescriptionSectionKeys() const override { return m_keys; }
    std::string GetDescriptionTemplate(const std::string& key) const override
    {
        std::string lower = key;
        for (char& c : lower) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        const auto found = m_templates.find(lower);
        return found == m_templates.end() ? std::string() : found->second;
    }

private:
    std::vector<std::string> m_keys;
    std::map<std::string, std::string> m_templates;
};

// The four quoted templates under their keys, with "effect" and "outside"
// keys that have no template.
inline std::shared_ptr<TestBook> MakeQuotedBook()
{
    return std::make_shared<TestBook>(
        std::vector<std::string> { "accesstoloft", "effect", "frontofhouse", "outside", "servinghatch", "wardrobe" },
        std::map<std::string, std::string> { { "accesstoloft", kAccessToLoft },
                                             { "frontofhouse", kFrontOfHouse },
                                             { "servinghatch", kServingHatch },
                                             { "wardrobe", kWardrobe } });
}

} // namespace tarvex_test::descriptions
