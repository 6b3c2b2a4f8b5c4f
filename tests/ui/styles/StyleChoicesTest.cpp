// The readings the style pages build their buttons from, as tables: the
// saved styles' drop-down texts and ids, the colour scheme, shadows, logo,
// more options and text options selections and enabled rows, the custom
// colours shown, and the logo file check and its size limit.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/styles/StyleChoices.h"

namespace StyleChoicesTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::ui;

// The tests call plain functions that turn a style string, or a list of saved entries, into the
// selections and enabled states of the style pages, with no editor, dialog or service involved.
// Each test walks a table of inputs and expected readings and prints the row's label or style when
// one differs. A style is a run of key=value pairs parted by semicolons. In the lists, an entry
// with neither name nor email is the account's own default, one with an email is a customer, and
// one with a name alone is a saved style.
std::shared_ptr<CustomerAndStyleInfo> Entry(int32_t id, const std::string& email, const std::string& name)
{
    auto entry = std::make_shared<CustomerAndStyleInfo>();
    entry->m_id = id;
    entry->m_email = email;
    entry->m_name = name;
    return entry;
}

// Handed to the functions by the caller, so the expected lists are built from these same strings.
const std::string kDefault = "Your default style";
const std::string kNew = "New style...";

TEST(StyleChoices, DropDownTextsPutTheSavedStylesInByteOrderAfterTheTwoFixedTexts)
{
    struct Case {
        const char* what;
        CustomerAndStyleList list;
        std::vector<std::string> items;
    };
    // Byte order puts capitals first: "A" (65), "a" (97), "b" (98). The account's own entry adds
    // no line of its own, since the first fixed text stands for it, and both fixed texts appear
    // even for an empty list.
    const Case cases[] = {
        {"none saved", {Entry(1, "", "")}, {kDefault, kNew}},
        {"b, A, a", {Entry(1, "", ""), Entry(2, "", "b"), Entry(3, "", "A"), Entry(4, "", "a")},
         {kDefault, kNew, "A", "a", "b"}},
        {"a customer's entry is not a style", {Entry(2, "c@example.com", "Cust"), Entry(3, "", "Mine")},
         {kDefault, kNew, "Mine"}},
        {"empty list", {}, {kDefault, kNew}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StyleDropDownItems(c.list, kDefault, kNew), c.items) << c.what;
}

TEST(StyleChoices, ShownTextAndChosenIdFollowTheList)
{
    // "Blue" is here twice, as a saved style (11) and as a customer (12), so a lookup by name
    // alone could return the wrong id.
    const CustomerAndStyleList withOwn{Entry(10, "", ""), Entry(11, "", "Blue"), Entry(12, "z@example.com", "Blue")};
    const CustomerAndStyleList withoutOwn{Entry(11, "", "Blue")};
    struct Case {
        const char* what;
        const CustomerAndStyleList* list;
        int32_t id;
        std::string shown;
    };
    // An id that is not in the list shows the default text instead of an empty box.
    const Case shown[] = {
        {"own entry", &withOwn, 10, kDefault},
        {"saved style", &withOwn, 11, "Blue"},
        {"unknown id", &withOwn, 99, kDefault},
        {"none chosen", &withoutOwn, 0, kDefault},
    };
    for (const Case& c : shown)
        EXPECT_EQ(StyleDropDownText(*c.list, c.id, kDefault), c.shown) << c.what;

    struct IdCase {
        const char* what;
        const CustomerAndStyleList* list;
        std::string text;
        int32_t id;
    };
    // The way back from text to id ends at the own entry's id, or at 0 when the list has none. The
    // two directions are not exact inverses: id 99 shows the default text, and that text gives 10.
    const IdCase ids[] = {
        {"default with an own entry", &withOwn, kDefault, 10},
        {"default without one", &withoutOwn, kDefault, 0},
        {"a saved name, not the customer of that name", &withOwn, "Blue", 11},
        {"a name not listed falls back to the default", &withOwn, "Gone", 10},
    };
    for (const IdCase& c : ids)
        EXPECT_EQ(StyleIdForText(*c.list, c.text, kDefault), c.id) << c.what;
}

TEST(StyleChoices, ColourSchemeSelectsOnlyTheOfferedSchemes)
{
    // A number that is no offered scheme, such as 3 or 9, gives -1 so that no button is marked. A
    // missing or unreadable value gives 0, and a 0x prefix is read as hexadecimal.
    const std::pair<const char*, int32_t> cases[] = {
        {";", 0}, {"fc=1", 1}, {"fc=6", 6}, {"fc=7", 7}, {"fc=8;cfc=ff0000", 8}, {"fc=3", -1}, {"fc=9", -1},
        {"fc=abc", 0}, {"fc=0x8", 8},
    };
    for (const auto& [style, selected] : cases)
        EXPECT_EQ(SelectedColourScheme(style), selected) << style;
}

TEST(StyleChoices, ShadowsReadWithTheirDefaultsAndEnableTheWallRowsOnlyWithADirection)
{
    struct Case {
        const char* style;
        uint32_t direction, length, depth, items;
        bool wallRows;
    };
    // A missing or empty value takes the default, length 1 and depth 2, but an unreadable one
    // counts as 0: "wss=abc" gives length 0, not 1. The wall rows depend on the direction alone,
    // so "is=3" sets the item shadows and leaves them disabled.
    const Case cases[] = {
        {";", 0, 1, 2, 0, false},
        {"wsd=2", 2, 1, 2, 0, true},
        {"wsd=1;wss=0;wsl=0", 1, 0, 0, 0, true},
        {"wss=;wsl=", 0, 1, 2, 0, false},
        {"wss=abc;wsd=abc", 0, 0, 2, 0, false},
        {"is=3", 0, 1, 2, 3, false},
    };
    for (const Case& c : cases) {
        const ShadowChoices read = ReadShadowChoices(c.style);
        EXPECT_EQ(read.direction, c.direction) << c.style;
        EXPECT_EQ(read.length, c.length) << c.style;
        EXPECT_EQ(read.depth, c.depth) << c.style;
        EXPECT_EQ(read.items, c.items) << c.style;
        EXPECT_EQ(read.wallRowsEnabled, c.wallRows) << c.style;
    }
}

TEST(StyleChoices, LogoRowsAreEnabledByTheLogoFlagTypeAndPlacement)
{
    struct Case {
        const char* style;
        bool hasLogo;
        bool type, placement, layer, size;
        int32_t white;
    };
    // Without a logo the four rows are disabled, yet the size link is still read from the style.
    // With a logo but no "lgt" only the type row works. The link is "lgp" divided by 100 when that
    // is an offered size: 8000 gives 80, while 7500 matches none and gives 0.
    const Case cases[] = {
        {"lgt=1;lgp=8000", false, false, false, false, false, 80},
        {";", true, true, false, false, false, 0},
        {"lgt=1;lgp=8000", true, true, true, true, true, 80},
        {"lgt=2;lgo=1;lgp=7500", true, true, true, false, true, 0},
        {"lgt=1;lgp=10000", true, true, true, true, true, 100},
        {"lgt=1;lgp=1000", true, true, true, true, true, 10},
    };
    for (const Case& c : cases) {
        const LogoChoices read = ReadLogoChoices(c.style, c.hasLogo);
        EXPECT_EQ(read.typeEnabled, c.type) << c.style;
        EXPECT_EQ(read.placementEnabled, c.placement) << c.style;
        EXPECT_EQ(read.layerEnabled, c.layer) << c.style;
        EXPECT_EQ(read.sizeEnabled, c.size) << c.style;
        EXPECT_EQ(read.whiteSizeLink, c.white) << c.style;
    }
}

TEST(StyleChoices, MoreOptionsAndTextOptionsReadOddValuesAsTheSpecifiedChoice)
{
    struct More {
        const char* style;
        int32_t format;
        uint32_t bevel;
        bool transparent, available;
    };
    // Only the exact text "1" means transparent; "01" and "true" do not. The option is available
    // for format 1 alone, whatever the style says.
    const More more[] = {
        {";", 1, 0, false, true},   {"trn=1;wb=2", 1, 2, true, true}, {"trn=01", 1, 0, false, true},
        {"trn=true", 0, 0, false, false}, {"wb=1", 2, 1, false, false},
    };
    for (const More& c : more) {
        const MoreOptionChoices read = ReadMoreOptionChoices(c.style, c.format);
        EXPECT_EQ(read.bevel, c.bevel) << c.style;
        EXPECT_EQ(read.transparent, c.transparent) << c.style;
        EXPECT_EQ(read.transparencyAvailable, c.available) << c.style;
    }
    struct Text {
        const char* style;
        bool caps, names, sizes, address;
        uint32_t area;
    };
    // "ac" takes an x in either case. Names and sizes are shown unless their hide key is 1, so an
    // empty or unreadable value leaves them shown, whereas the address needs exactly "1" to
    // appear.
    const Text texts[] = {
        {";", false, true, true, false, 0},
        {"ac=x;hrn=1;hm=1;ad=1;sa=3", true, false, false, true, 3},
        {"ac=X;hrn=;hm=abc;ad=01;sa=2", false, true, true, false, 2},
    };
    for (const Text& c : texts) {
        const TextChoices read = ReadTextChoices(c.style);
        EXPECT_EQ(read.allCaps, c.caps) << c.style;
        EXPECT_EQ(read.showRoomNames, c.names) << c.style;
        EXPECT_EQ(read.showRoomSizes, c.sizes) << c.style;
        EXPECT_EQ(read.showAddress, c.address) << c.style;
        EXPECT_EQ(read.squareArea, c.area) << c.style;
    }
}

TEST(StyleChoices, CustomColoursShowTheirStandIns)
{
    struct Case {
        const char* style;
        unsigned int floor, wallFill, outline, itemFill, lines;
    };
    // The style writes red first and the result holds red in the lowest byte, so "ff0000" becomes
    // 0x0000FF. Floor and item fill are white when absent. With "cwf" alone, the outline and the
    // item lines take the wall fill's colour.
    const Case cases[] = {
        {"fc=8", 0xFFFFFF, 0, 0, 0xFFFFFF, 0},
        {"fc=8;cwf=0000ff", 0xFFFFFF, 0xFF0000, 0xFF0000, 0xFFFFFF, 0xFF0000},
        {"cfc=ff0000;cwo=00ff00;iwc=000000;cfl=zz", 0x0000FF, 0, 0x00FF00, 0, 0},
    };
    for (const Case& c : cases) {
        const CustomColours read = ReadCustomColours(c.style);
        EXPECT_EQ(read.floor, c.floor) << c.style;
        EXPECT_EQ(read.wallFill, c.wallFill) << c.style;
        EXPECT_EQ(read.wallOutline, c.outline) << c.style;
        EXPECT_EQ(read.itemFill, c.itemFill) << c.style;
        EXPECT_EQ(read.itemLines, c.lines) << c.style;
    }
    // Choosing the custom scheme is not enough; at least one colour has to be given.
    EXPECT_FALSE(HasCustomColours("fc=8"));
    EXPECT_TRUE(HasCustomColours("cwo=123456"));
}

TEST(StyleChoices, LogoFilesMustBeginAsAPngOrAJpeg)
{
    using namespace std::string_literals;
    // A PNG needs its full signature of eight bytes, so the one cut off after six fails. The first
    // two bytes of a JPEG are not enough either.
    const std::pair<std::string, bool> cases[] = {
        {"\x89PNG\r\n\x1a\n rest"s, true}, {"\xff\xd8\xff\xe0"s, true}, {"\x89PNG\r\n"s, false},
        {"hello, world"s, false},         {""s, false},                   {"\xff\xd8"s, false},
    };
    // The bytes may not be printable, so a failure shows the length, which differs in every row.
    for (const auto& [bytes, logo] : cases)
        EXPECT_EQ(IsLogoImage(bytes), logo) << bytes.size();
}

TEST(StyleChoices, TheLogoFileLimitIsTheLargestFileWhoseBodyFits)
{
    // The id is written into the body, so its number of digits takes room from the file. The limit
    // itself must fit and three bytes more must not, which pins it to within three bytes.
    for (const int32_t id : {7, 12345}) {
        const std::size_t limit = LogoFileLimit(id);
        EXPECT_LE(LogoUploadBody(id, std::string(limit, 'x')).size(), s_logoBodyLimit) << id;
        EXPECT_GT(LogoUploadBody(id, std::string(limit + 3, 'x')).size(), s_logoBodyLimit) << id;
    }
    // With a four-digit id the body of the largest file is exactly the limit.
    EXPECT_EQ(LogoUploadBody(1234, std::string(LogoFileLimit(1234), 'x')).size(), s_logoBodyLimit);
}

} // namespace StyleChoicesTest
