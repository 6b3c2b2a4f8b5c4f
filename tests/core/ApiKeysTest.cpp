/*
 * Checks that text comes back unchanged from masking and unmasking, and that the key getters
 * accept a setting stored either plain or masked.
 */
#include "core/ApiKeys.h"

#include "core/SettingsSource.h"

#include <gtest/gtest.h>

namespace {

TEST(MaskedString, UnmasksWhatItMasked)
{
    for (std::string plain : {std::string(), std::string("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"), std::string(300, 'k'),
                              std::string("\x00\xFF\x80", 3)}) {
        std::string masked = MaskString(plain);
        EXPECT_TRUE(IsMaskedString(masked));
        // The short inputs are left out because an empty prefix is found at position 0 of any
        // text.
        if (plain.size() > 4) {
            EXPECT_EQ(masked.find(plain.substr(0, 4)), std::string::npos);
        }
        EXPECT_EQ(UnmaskString(masked), plain);
    }
}

TEST(MaskedString, MalformedGivesEmpty)
{
    EXPECT_EQ(UnmaskString("plain"), "");
    // A text that has the prefix but a malformed rest gives the empty string, the same as one
    // without the prefix.
    EXPECT_EQ(UnmaskString("tvx1:abc"), "");
    EXPECT_EQ(UnmaskString("tvx1:zz"), "");
}

TEST(ApiKeys, ReadFromSettingsPlainOrMasked)
{
    Tarvex::MapSettingsSource settings;
    EXPECT_EQ(GetAppApiKey(settings), "");
    EXPECT_EQ(GetRenderServiceKey(settings), "");
    EXPECT_EQ(GetThreeDStatusKey(settings), "");
    settings.m_SetValue("AppApiKey", "plain-key");
    settings.m_SetValue("RenderServiceKey", MaskString("render-key"));
    settings.m_SetValue("ThreeDStatusKey", MaskString("status-key"));
    EXPECT_EQ(GetAppApiKey(settings), "plain-key");
    EXPECT_EQ(GetRenderServiceKey(settings), "render-key");
    EXPECT_EQ(GetThreeDStatusKey(settings), "status-key");
}

} // namespace
