// Colours typed in the RGB entry box: the texts taken and their colours, and
// the texts refused (which would otherwise silently give black).

#include <gtest/gtest.h>

#include <optional>

#include "ui/export/RgbEntry.h"

namespace RgbEntryTest {

TEST(RgbEntry, TextsTakenAndRefused)
{
    struct Case {
        const char* text;
        std::optional<unsigned int> colour;
    };
    const Case cases[] = {
        {"#a3daff", 0xFFDAA3},
        {"A3DAFF", 0xFFDAA3},
        {"#A3DAFF", 0xFFDAA3},
        {"#000000", 0},
        {"White", 0xFFFFFF},
        {"#Black", 0},
        // Refused.
        {"", std::nullopt},
        {"#", std::nullopt},
        {"##A3DAFF", std::nullopt},
        {"#FFF", std::nullopt},
        {" A3DAFF", std::nullopt},
        {"white", std::nullopt},
        {"black", std::nullopt},
        {"A3DAFF0", std::nullopt},
        {"GGGGGG", std::nullopt},
        {"12345Z", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tarvex::editor::ui::ReadRgbEntry(c.text), c.colour) << '"' << c.text << '"';
}

} // namespace RgbEntryTest
