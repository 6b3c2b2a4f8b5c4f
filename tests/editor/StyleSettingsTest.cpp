// The style settings text: reading its pieces, writing it back in canonical
// form, the logo number and the colours read from it with their defaults.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "editor/StyleSettings.h"

namespace StyleSettingsTest {

using Tarvex::editor::GetStyleSetting;
using Tarvex::editor::GetStyleSettingLgt;
using Tarvex::editor::ParseStyleSettings;
using Tarvex::editor::SetStyleSetting;

TEST(StyleSettings, Parsing)
{
    using Map = std::map<std::string, std::string>;
    struct Case {
        const char* text;
        Map expected;
    };
    const Case cases[] = {
        {"", {}},
        {";", {}},
        // Empty pieces and an empty key are skipped; a piece without "=" is
        // a key with an empty value.
        {"a=1;;b=2;=3;c", {{"a", "1"}, {"b", "2"}, {"c", ""}}},
        // Only the first "=" splits.
        {"a=b=c", {{"a", "b=c"}}},
        // The later piece wins.
        {"fc=1;fc=7", {{"fc", "7"}}},
        // Keys are compared byte by byte.
        {"FC=1;fc=2", {{"FC", "1"}, {"fc", "2"}}},
        {"=;=x;;", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseStyleSettings(c.text), c.expected) << c.text;
}

TEST(StyleSettings, ReadingOneKey)
{
    struct Case {
        const char* text;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"", "fc", ""},
        {";", "fc", ""},
        {"fc=8;cfc=ff8000", "cfc", "ff8000"},
        {"fc=8;cfc=ff8000", "cf", ""},
        {"ac", "ac", ""},
        {"a=b=c", "a", "b=c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetStyleSetting(c.text, c.key), c.expected) << c.text << " " << c.key;
}

TEST(StyleSettings, CanonicalWriting)
{
    struct Case {
        const char* text;
        const char* key;
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        // Keys in byte order whatever order they were read in.
        {"fc=1;ac=x", "lgt", "3", "ac=x;fc=1;lgt=3"},
        {"b=1;a=1", "B", "1", "B=1;a=1;b=1"},
        // Leaving the custom scheme removes its colours; staying keeps them.
        {"wss=2;fc=8;cwf=ff0000", "fc", "6", "fc=6;wss=2"},
        {"wss=2;fc=8;cwf=ff0000", "fc", "8", "cwf=ff0000;fc=8;wss=2"},
        {"fc=8;cfc=1;cwf=2;cwo=3;cfl=4;iwc=5;tf=2", "fc", "0", "tf=2"},
        {"fc=8;cfc=00ff00", "fc", "", ";"},
        // A custom colour set without touching "fc" stays.
        {"fc=1", "cfc", "ff0000", "cfc=ff0000;fc=1"},
        // Defaults are left out: "2" for wsl, "1" for wss, "0" for the rest.
        {"wsl=3", "wsl", "2", ";"},
        {"wss=3", "wss", "1", ";"},
        {"", "wsl", "0", "wsl=0"},
        {"", "wss", "0", "wss=0"},
        {"tf=1", "tf", "0", ";"},
        {"tf=1", "tf", "", ";"},
        // Other default values written in the input are dropped too.
        {"a=0;wsl=2;wss=1;b=1", "c", "2", "b=1;c=2"},
        // Values are compared whole.
        {"", "tf", "00", "tf=00"},
        {"", "wb", "0.0", "wb=0.0"},
        {"", "wsl", "02", "wsl=02"},
        // A key without "=" is written back with one.
        {"ac", "fc", "1", "ac=;fc=1"},
        // Nothing left gives ";", never the empty text.
        {"", "fc", "", ";"},
        {";", "lgt", "0", ";"},
        // "=" in a value survives.
        {"a=b=c", "d", "1", "a=b=c;d=1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetStyleSetting(c.text, c.key, c.value), c.expected)
            << c.text << " " << c.key << "=" << c.value;
}

TEST(StyleSettings, LogoNumber)
{
    struct Case {
        const char* text;
        uint32_t expected;
    };
    const Case cases[] = {
        {"lgt=0x1f", 31}, {"lgt=12", 12}, {"lgt=abc", 0}, {"", 0}, {"lgt", 0}, {"lgp=8000", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetStyleSettingLgt(c.text), c.expected) << c.text;
}

TEST(StyleSettings, FillColours)
{
    struct Case {
        const char* text;
        unsigned int wall;
        unsigned int item;
    };
    const Case cases[] = {
        {"", 0, 0xFFFFFF},
        {"cwf=;iwc=", 0, 0xFFFFFF},
        {"cwf=ff8000;iwc=0000FF", 0x0080FF, 0xFF0000},
        {"cwf=White;iwc=fff", 0xFFFFFF, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tarvex::editor::m_GetWallFillColour(c.text), c.wall) << c.text;
        EXPECT_EQ(Tarvex::editor::m_GetItemFillColour(c.text), c.item) << c.text;
    }
}

TEST(StyleSettings, RoomColourLists)
{
    struct Case {
        const char* text;
        std::size_t index;
        unsigned int roomType;
        unsigned int patchwork;
    };
    const Case cases[] = {
        // Absent: the built-in lists, which differ from index 5 on.
        {"", 0, 0xD5EDFD, 0xD5EDFD},
        {"", 4, 0xFDEDD5, 0xFDEDD5},
        {"", 5, 0xA3DAFF, 0},
        {"", 8, 0xFFFFFF, 0},
        {"rgc=", 7, 0xDBDBDB, 0},
        // Short: the listed entries, then the defaults; the index equal to
        // the number of entries is the first default.
        {"rgc=ff0000,00ff00", 1, 0x00FF00, 0x00FF00},
        {"rgc=ff0000,00ff00", 2, 0x9BFBD5, 0x9BFBD5},
        {"rgc=ff0000,00ff00", 5, 0xA3DAFF, 0},
        // An empty entry is black.
        {"rgc=ff0000,,00ff00", 1, 0, 0},
        {"rgc=ff0000,,00ff00", 2, 0x00FF00, 0x00FF00},
        // A long list: only the first nine are read.
        {"rgc=000001,000002,000003,000004,000005,000006,000007,000008,000009,ffffff", 8, 0x090000,
         0x090000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tarvex::editor::m_GetRoomTypeColour(c.text, c.index), c.roomType) << c.text << " " << c.index;
        EXPECT_EQ(Tarvex::editor::m_GetPatchworkColour(c.text, c.index), c.patchwork) << c.text << " " << c.index;
    }
}

} // namespace StyleSettingsTest
