// The room-type colour page: its groups, links and swatches read from the
// stored list; a colour chosen in the chooser or typed writes all nine under
// "rgc"; the stored colour chosen again writes nothing; the reset link only
// while a list is stored.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "editor/AppState.h"
#include "editor/SaveFormat.h"
#include "editor/StyleSettings.h"
#include "tests/ui/UiTestFixture.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIWidgets.h"
#include "ui/export/ExportDialogs.h"
#include "ui/export/RoomColourPages.h"

namespace RoomColourPagesTest {

using namespace Tarvex::editor::ui;

// Keeps the chooser's question; the test answers it.
class FakeChooser : public ColourChooser {
public:
    void m_ChooseColour(CQVRBaseApp_Edit&, unsigned int colour,
                        std::function<void(Tarvex::editor::CurrentCycle&, unsigned int)> chosen) override
    {
        asked = colour;
        answer = std::move(chosen);
    }
    unsigned int asked = 0;
    std::function<void(Tarvex::editor::CurrentCycle&, unsigned int)> answer;
};

class RoomTypeColours : public tarvex_test::UiFixture {
protected:
    RoomTypeColours() { InstallExport(editor, nullptr, chooser); }

    std::string& Style() { return editor.m_state->m_imageSettings->m_save2D.m_styleSettings; }
    void Run(const std::shared_ptr<CAction>& action)
    {
        editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) { action->RunAction(cycle); });
    }

    std::shared_ptr<FakeChooser> chooser = std::make_shared<FakeChooser>();
};

TEST_F(RoomTypeColours, GroupsShowTheirColoursAsUpperCaseLinksAndSwatches)
{
    Style() = "rgc=ff0000,00ff00";
    UIDlgByRoomTypeSettings page(editor);
    struct Case {
        const char* label;
        const char* link;
        const char* swatch;
        int32_t fill;
    };
    const Case cases[] = {
        {"Receptions", "#FF0000", "receptions", 0x0000FF},
        {"Kitchens", "#00FF00", "kitchens", 0x00FF00},
        {"Bedrooms", "#D5FB9B", "bedrooms", 0x9BFBD5},
        {"Hallways", "#E7C7FC", "halls", 0xFCC7E7},
        {"Bathrooms", "#D5EDFD", "bathrooms", 0xFDEDD5},
        {"Conserv.", "#FFDAA3", "conservatory", 0xA3DAFF},
        {"Cupboards", "#DCFDD5", "cupboards", 0xD5FDDC},
        {"Garage etc", "#DBDBDB", "garageEtc", 0xDBDBDB},
        {"Other types", "#FFFFFF", "other", 0xFFFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_NE(page.m_root->m_FindText(c.label), nullptr) << c.label;
        EXPECT_NE(page.m_root->m_FindText(c.link), nullptr) << c.label;
        auto* swatch = dynamic_cast<CppUIButton*>(page.m_FindByName(c.swatch));
        ASSERT_NE(swatch, nullptr) << c.swatch;
        EXPECT_EQ(swatch->m_look.m_fillColour, c.fill) << c.swatch;
    }
    EXPECT_EQ(page.m_dim, 0);
}

TEST_F(RoomTypeColours, TheFirstChangeWritesAllNineColoursAndTheSameColourWritesNothing)
{
    Style() = "fc=7";
    // The stored (default) colour chosen again.
    auto same = std::make_shared<UIDlgByRoomTypeSettings::PickColour::ApplyNewColour>(1);
    same->m_colour = Tarvex::editor::DefaultRoomTypeColour(1);
    Run(same);
    editor.m_RunScheduledPasses();
    EXPECT_EQ(Style(), "fc=7");

    // Through the chooser, which opens on the group's colour.
    Run(std::make_shared<UIDlgByRoomTypeSettings::PickColour>(1));
    EXPECT_EQ(chooser->asked, Tarvex::editor::DefaultRoomTypeColour(1));
    ASSERT_TRUE(chooser->answer);
    editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) { chooser->answer(cycle, 0x00FF00); });
    editor.m_RunScheduledPasses();
    EXPECT_EQ(Tarvex::editor::GetStyleSetting(Style(), "rgc"),
              "FDEDD5,00FF00,D5FB9B,E7C7FC,D5EDFD,FFDAA3,DCFDD5,DBDBDB,FFFFFF");
    EXPECT_EQ(Tarvex::editor::GetStyleSetting(Style(), "fc"), "7");
}

TEST_F(RoomTypeColours, ResetRemovesTheListAndIsOfferedOnlyWhileOneIsStored)
{
    auto reset = std::make_shared<UIDlgByRoomTypeSettings::ResetToDefaults>(editor);
    Style() = "fc=7";
    EXPECT_FALSE(reset->IsEnabled());
    Style() = "fc=6;rgc=ff0000";
    EXPECT_TRUE(reset->IsEnabled());
    Run(reset);
    EXPECT_EQ(Style(), "fc=6");
    EXPECT_FALSE(reset->IsEnabled());
}

TEST_F(RoomTypeColours, PatchworkShowsFiveColoursAndKeepsTheRoomTypesPlaces)
{
    Style() = "fc=6";
    UIDlgPatchworkSettings page(editor);
    for (const char* swatch : {"colour1", "colour2", "colour3", "colour4", "colour5"})
        EXPECT_NE(page.m_FindByName(swatch), nullptr) << swatch;
    EXPECT_EQ(page.m_FindByName("receptions"), nullptr);
    EXPECT_NE(page.m_root->m_FindText("#FDD5ED"), nullptr);

    struct Case {
        const char* stored;
        const char* written;
    };
    const Case cases[] = {
        // Without a list, the places after the five take the room types'
        // defaults rather than black.
        {"fc=6", "FDEDD5,00FF00,D5FB9B,E7C7FC,D5EDFD,FFDAA3,DCFDD5,DBDBDB,FFFFFF"},
        // A list stored by the room-type page keeps its places 5 to 8.
        {"fc=6;rgc=111111,222222,333333,444444,555555,666666,777777,888888,999999",
         "111111,00FF00,333333,444444,555555,666666,777777,888888,999999"},
        // A short list: its entries, then the defaults.
        {"fc=6;rgc=111111", "111111,00FF00,D5FB9B,E7C7FC,D5EDFD,FFDAA3,DCFDD5,DBDBDB,FFFFFF"},
    };
    for (const Case& c : cases) {
        Style() = c.stored;
        auto apply = std::make_shared<UIDlgPatchworkSettings::PickColour::ApplyNewColour>(1);
        apply->m_colour = 0x00FF00;
        Run(apply);
        editor.m_RunScheduledPasses();
        EXPECT_EQ(Tarvex::editor::GetStyleSetting(Style(), "rgc"), c.written) << c.stored;
    }
}

} // namespace RoomColourPagesTest
