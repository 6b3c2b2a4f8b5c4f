// The built-in phrase book: the key list here, the texts from the constants
// made at build time out of templates/.

#include "editor/descriptions/PhraseBook.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "editor/descriptions/DescriptionContents.h"
#include "editor/descriptions/PhraseBookTemplates.h"

namespace Tarvex::editor {

namespace {

// Eleven keys have no template: their sections exist but stay empty.
constexpr std::array<std::string_view, 96> kSectionKeys = {
    "accesstoloft",
    "accesstoside",
    "airingcupboard",
    "basin",
    "bath",
    "bathroom",
    "bathroombasin",
    "bathroomextras",
    "bathroomtiling",
    "bedroom",
    "boiler",
    "boilercupboard",
    "borders",
    "ceilings",
    "cloakroom",
    "conservatory",
    "cooker",
    "door",
    "doormore",
    "driveway",
    "effect",
    "effectcolour",
    "effectmetal",
    "effectmore",
    "effectwood",
    "entrance",
    "entrancedoor",
    "externalparking",
    "fencewallorhedge",
    "fireplace",
    "fireplacemore",
    "flatentrance",
    "flooring",
    "floortitle",
    "frontarea",
    "frontgarden",
    "frontofhouse",
    "garage",
    "garagedoor",
    "garageinternal",
    "gardenaccess",
    "gardenitems",
    "gardenmenu",
    "gardenpath",
    "gateandaccess",
    "greenhouse",
    "integral",
    "kitchenappliances",
    "kitchenetc",
    "kitchenother",
    "kitchensink",
    "kitchenunits",
    "lights",
    "morebeds",
    "moredado",
    "morepoints",
    "morewindows",
    "offices",
    "openplan",
    "other",
    "outside",
    "outsiderooms",
    "parkingarea",
    "path",
    "patio",
    "pedestriangate",
    "plinths",
    "pond",
    "radiator",
    "rearlawn",
    "rearofhouse",
    "receptions",
    "residential",
    "rightofway",
    "roomshape",
    "servinghatch",
    "shower",
    "showerroom",
    "showertypes",
    "sideofhouse",
    "size",
    "smallrooms",
    "stairs",
    "storagecupboard",
    "swimmingpool",
    "tanks",
    "unitoptions",
    "upstairs",
    "utilities",
    "vegplot",
    "walls",
    "wallsmore",
    "wardrobe",
    "wardrobemenu",
    "wcworkshop",
    "window",
};

} // namespace

// Builds an owning string from each view on every call, so a caller may change its copy freely.
// The array's size is fixed at 96: removing a key without lowering it would leave an empty key at
// the end of the result.
std::vector<std::string> GetDescriptionSectionKeys() { return {kSectionKeys.begin(), kSectionKeys.end()}; }

// The key list above is not consulted here, so a new section needs its key there and its text in
// the templates. An item's section key "GarageDoor" is folded to "garagedoor" and found under that
// name.
std::string GetDescriptionTemplate(const std::string& key)
{
    const std::string lower = AsciiLower(key);
    const auto templates = PhraseBookTemplates();
    // Only the argument is folded, so a template key containing a capital would never match. The
    // scan is linear and does not depend on the templates' order.
    const auto found = std::find_if(templates.begin(), templates.end(),
                                    [&lower](const PhraseBookTemplate& entry) { return entry.key == lower; });
    // An unknown key and a template with no text both give an empty string; callers cannot tell
    // them apart.
    return found == templates.end() ? std::string() : std::string(found->text);
}

// The editor:: qualifier is needed: the bare name would find this member first and call itself
// without end.
std::vector<std::string> PhraseBook::GetDescriptionSectionKeys() const { return editor::GetDescriptionSectionKeys(); }

std::string PhraseBook::GetDescriptionTemplate(const std::string& key) const
{
    // Qualified for the same reason as the key list.
    return editor::GetDescriptionTemplate(key);
}

// Each call makes a separate book, but PhraseBook adds no data of its own, so all of them answer
// alike.
std::shared_ptr<const DescriptionBook> MakePhraseBook() { return std::make_shared<const PhraseBook>(); }

} // namespace Tarvex::editor
