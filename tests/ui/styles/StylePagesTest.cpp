// The style pages against the stand-in service: for each page, the button
// shown selected for stored, default and odd values, the rows that cannot be
// used, and the keys each choice writes (those at their default disappear)
// and sends with SetStyle; the colour scheme's pages; the custom colours'
// apply and reset; the logo type rule and the white size link.

#include "tests/ui/styles/StyleFixture.h"

#include <functional>

#include "ui/CppUIButtons.h"
#include "ui/export/RoomColourPages.h"
#include "ui/export/UIDlgDisclaimer.h"
#include "ui/export/UIDlgEnterRgb.h"
#include "ui/export/UIDlgFont.h"
#include "ui/styles/UIDlg2dColourScheme.h"
#include "ui/styles/UIDlg2dCustomColours.h"
#include "ui/styles/UIDlg2dMoreOptions.h"
#include "ui/styles/UIDlg2dShadows.h"
#include "ui/styles/UIDlgTextOptions.h"

namespace StylePagesTest {

using namespace style_fixture;
using namespace Tarvex::editor::ui;

// Runs the style pages as a user would and checks three results of each choice: the style text,
// the button drawn as selected and the texts the service received with SetStyle. A test stores a
// style text, opens a page on it, presses buttons by name and waits for the requests before it
// looks. Style texts are key=value pairs joined by semicolons, expected in alphabetical key order,
// with ";" when no key is left. Storing a text directly sends nothing, so what the service
// received comes from the actions alone. Button lookups go to the top dialog, so tests close the
// dialogs before starting on another page.
class StylePages : public StyleFixture {
protected:
    // The extra arguments follow the app into the page's constructor. The result is null when the
    // top dialog is not a Page, so callers assert on it. It is a plain pointer into the dialog
    // group and must not be used after the dialogs are closed.
    template <typename Page, typename... Args> Page* OpenPage(const std::string& style, Args... args)
    {
        // Stored before the page is made, so that whatever the page reads while it is built is
        // already this style.
        Style2d() = style;
        editor->m_RunEvent([&](CurrentCycle& cycle) {
            Dialogs().m_OpenDialog(cycle.m_GetApp(), std::make_shared<Page>(cycle.m_GetApp(), args...));
        });
        auto* page = TopAs<Page>();
        if (page)
            page->m_Layout(*editor);
        return page;
    }
    // Presses the named button of the top page; then the page is built
    // again as the toolkit builds it before the next frame.
    void PressNamed(const std::string& name)
    {
        // A failed assertion inside Press, such as for an unknown name or a disabled button,
        // leaves Press only; the lines below still run.
        Press(ActionOf(name));
        // The top dialog is looked up anew because the press may have opened another page. The
        // cast gives null for a dialog that is no StylePage, which is then left as it is.
        if (auto* page = dynamic_cast<StylePage*>(Top()); page && page->m_NeedsRebuild(*editor, page->m_lastAvailableRect)) {
            page->m_Rebuild(*editor);
            page->m_Layout(*editor);
        }
    }
};

TEST_F(StylePages, ColourSchemeHighlightsTheStoredSchemeAndWritesFc)
{
    struct Shown {
        const char* style;
        const char* selected;
    };
    // A style without "fc" selects the same button as fc=0, while fc=3 has no button on the page
    // and so selects none of the five.
    const Shown shown[] = {{";", "fc=0"}, {"fc=1", "fc=1"}, {"fc=8;cfc=ff0000", "fc=8"}, {"fc=3", nullptr}};
    for (const Shown& c : shown) {
        ASSERT_NE(OpenPage<UIDlg2dColourScheme>(c.style), nullptr);
        // The null test comes first because comparing a std::string with a null pointer is
        // undefined; with null, all five names are expected unselected.
        for (const char* name : {"fc=1", "fc=0", "fc=6", "fc=7", "fc=8"})
            EXPECT_EQ(Selected(name), c.selected && std::string(name) == c.selected) << c.style << " " << name;
        Dialogs().m_CloseAllDialogs();
    }

    struct Press {
        const char* style;
        const char* button;
        const char* written;
    };
    // Leaving scheme 8 for 1 also drops "cfc", so "cfc=ff0000;fc=8" becomes "fc=1". Scheme 0 is
    // the default, so choosing it removes "fc" and leaves ";".
    const Press presses[] = {
        {"cfc=ff0000;fc=8", "fc=1", "fc=1"},
        {"fc=1", "fc=0", ";"},
    };
    for (const Press& c : presses) {
        ASSERT_NE(OpenPage<UIDlg2dColourScheme>(c.style), nullptr);
        PressNamed(c.button);
        EXPECT_EQ(Style2d(), c.written) << c.style;
        // Asserted before back(), which is undefined on an empty vector.
        ASSERT_FALSE(SentStyles().empty());
        EXPECT_EQ(SentStyles().back(), c.written);
        EXPECT_TRUE(Selected(c.button)) << "the page shows the choice";
        Dialogs().m_CloseAllDialogs();
    }
}

TEST_F(StylePages, TheSchemesWithTheirOwnColoursOpenTheirPages)
{
    ASSERT_NE(OpenPage<UIDlg2dColourScheme>(";"), nullptr);
    // One press does two things: it stores the scheme and opens that scheme's own page on top, so
    // the dialog checked next is no longer the colour scheme page.
    PressNamed("fc=6");
    EXPECT_NE(TopAs<UIDlgPatchworkSettings>(), nullptr);
    EXPECT_EQ(Style2d(), "fc=6");
    Dialogs().m_CloseAllDialogs();

    ASSERT_NE(OpenPage<UIDlg2dColourScheme>(";"), nullptr);
    PressNamed("fc=7");
    EXPECT_NE(TopAs<UIDlgByRoomTypeSettings>(), nullptr);
    EXPECT_EQ(Style2d(), "fc=7");
    Dialogs().m_CloseAllDialogs();

    // Custom keeps the custom colours when it is the scheme already.
    ASSERT_NE(OpenPage<UIDlg2dColourScheme>("cfc=ff0000;fc=8"), nullptr);
    PressNamed("fc=8");
    EXPECT_NE(TopAs<UIDlg2dCustomColours>(), nullptr);
    EXPECT_EQ(Style2d(), "cfc=ff0000;fc=8");
}

TEST_F(StylePages, CustomColoursApplyOnlyAChangeAndRemoveBlackOrWhiteItems)
{
    struct Case {
        const char* style;
        CustomColour colour;
        // The red part is in the lowest byte, the reverse of the style text: 0x0080FF has red FF,
        // green 80 and blue 00, and is written as "ff8000".
        unsigned int chosen;
        const char* written;
        bool sent;
    };
    // The colour that removes a key depends on the part: black for the floor, white for the item
    // fill. Black is therefore an ordinary item fill and is stored as "iwc=000000". Removing a key
    // that is not there changes nothing, and then nothing is sent.
    const Case cases[] = {
        {"cfc=ff0000;fc=8", CustomColour::floor, 0x000000, "fc=8", true},
        {"fc=8", CustomColour::floor, 0x000000, "fc=8", false},
        {"fc=8;iwc=00ff00", CustomColour::itemFill, 0xFFFFFF, "fc=8", true},
        {"fc=8", CustomColour::itemFill, 0x000000, "fc=8;iwc=000000", true},
        {"fc=8", CustomColour::wallOutline, 0x0080FF, "cwo=ff8000;fc=8", true},
        {"fc=8", CustomColour::itemFill, 0xFFFFFF, "fc=8", false},
    };
    for (const Case& c : cases) {
        Style2d() = c.style;
        // The service keeps the requests of the earlier rows too, so each row counts from here.
        const std::size_t before = SentStyles().size();
        std::shared_ptr<ColorPickerOnOk> apply;
        // The default branch serves the wall outline, the one other colour in the table.
        switch (c.colour) {
        case CustomColour::floor:
            apply = std::make_shared<UIDlg2dCustomColours::PickFloorColour::ApplyNewColour>();
            break;
        case CustomColour::itemFill:
            apply = std::make_shared<UIDlg2dCustomColours::PickItemFillColour::ApplyNewColour>();
            break;
        default:
            apply = std::make_shared<UIDlg2dCustomColours::PickWallOutlineColour::ApplyNewColour>();
            break;
        }
        // Setting the colour by hand takes the place of the picker; no dialog is open while these
        // actions run.
        apply->m_colour = c.chosen;
        Press(apply);
        EXPECT_EQ(Style2d(), c.written) << c.style;
        EXPECT_EQ(SentStyles().size(), before + (c.sent ? 1u : 0u)) << c.style;
    }
}

TEST_F(StylePages, ResetRemovesTheCustomColoursAndSendsOnce)
{
    // Made once, before any style is stored, and asked again after each change: whether it is
    // enabled must follow the current style, not the one at construction. Scheme 8 without a
    // custom colour is not enough to enable it.
    auto reset = std::make_shared<UIDlg2dCustomColours::ResetToDefaults>(*editor);
    Style2d() = "fc=8";
    EXPECT_FALSE(reset->IsEnabled());
    Style2d() = "cwo=123456;fc=8";
    EXPECT_TRUE(reset->IsEnabled());
    // All five custom colour keys are present, so the single request below shows that they are
    // removed together and not one by one.
    Style2d() = "cfc=ff0000;cfl=00ff00;cwf=0000ff;cwo=123456;fc=8;iwc=ffff00";
    Press(reset);
    EXPECT_EQ(Style2d(), "fc=8");
    ASSERT_EQ(SentStyles().size(), 1u);
    EXPECT_EQ(SentStyles()[0], "fc=8");
}

TEST_F(StylePages, TheCustomColourLinksShowTheWallFillForOutlineAndLines)
{
    ASSERT_NE(OpenPage<UIDlg2dCustomColours>("cwf=0000ff;fc=8"), nullptr);
    auto* swatch = dynamic_cast<CppUIButton*>(Top()->m_FindByName("WallOutline"));
    ASSERT_NE(swatch, nullptr);
    // The style has no "cwo", so the outline's swatch takes the wall fill. Text 0000ff is pure
    // blue, which is 0xFF0000 with red in the lowest byte.
    EXPECT_EQ(swatch->m_look.m_fillColour, 0xFF0000);
    EXPECT_NE(Top()->m_root->m_FindText("#0000FF"), nullptr);
    auto* floor = dynamic_cast<CppUIButton*>(Top()->m_FindByName("FloorColour"));
    ASSERT_NE(floor, nullptr);
    // The wall fill does not carry over to the floor: without "cfc" its swatch is white.
    EXPECT_EQ(floor->m_look.m_fillColour, 0xFFFFFF);
}

TEST_F(StylePages, ShadowsSelectAndWriteTheirKeys)
{
    auto* page = OpenPage<UIDlg2dShadows>(";");
    ASSERT_NE(page, nullptr);
    for (const char* name : {"wsd=0", "wss=1", "wsl=2", "is-off"})
        EXPECT_TRUE(Selected(name)) << name;
    // With wsd=0 the strength and length rows still show their defaults as selected, but their
    // other choices cannot be pressed.
    EXPECT_FALSE(ActionOf("wss=0")->IsEnabled());
    EXPECT_FALSE(ActionOf("wsl=4")->IsEnabled());

    struct Case {
        const char* button;
        const char* written;
    };
    // The rows build on each other, since the style is not reset between them; wsd=2 must come
    // first because it enables the "wss" and "wsl" buttons. The values wss=1 and wsl=2 are
    // defaults, so pressing them takes the key out again: "wsd=2;wss=0" goes back to "wsd=2".
    const Case cases[] = {
        {"wsd=2", "wsd=2"},         {"wss=0", "wsd=2;wss=0"}, {"wss=1", "wsd=2"},    {"wsl=0", "wsd=2;wsl=0"},
        {"wsl=2", "wsd=2"},         {"is-on", "is=2;wsd=2"},  {"is=3", "is=3;wsd=2"}, {"is-off", "wsd=2"},
        {"wsd=0", ";"},
    };
    for (const Case& c : cases) {
        PressNamed(c.button);
        EXPECT_EQ(Style2d(), c.written) << c.button;
    }
    // Each of the nine presses changes the style, and each change is sent once.
    EXPECT_EQ(SentStyles().size(), 9u);
    EXPECT_FALSE(ActionOf("wss=2")->IsEnabled());

    // "is" 3 shows both On and Long; "wss" abc reads 0 (Short).
    Dialogs().m_CloseAllDialogs();
    ASSERT_NE(OpenPage<UIDlg2dShadows>("is=3;wss=abc"), nullptr);
    EXPECT_TRUE(Selected("is-on"));
    EXPECT_TRUE(Selected("is=3"));
    EXPECT_TRUE(Selected("wss=0"));
}

TEST_F(StylePages, MoreOptionsSelectBevelsAndTransparencyOnlyForPng)
{
    struct Case {
        const char* style;
        int32_t format;
        const char* selectedBevel;
        const char* selectedTransparency;
        bool available;
    };
    // Button numbers are not the stored values: wb=2 selects "wb1", and wb=1 selects neither
    // bevel. Transparency is compared as text, so "01" does not count as 1. In the last row the
    // stored trn=1 stays selected although the format makes the choice unavailable.
    const Case cases[] = {
        {";", 1, "wb0", "trn0", true},
        {"wb=2;trn=1", 1, "wb1", "trn1", true},
        {"wb=1;trn=01", 0, nullptr, "trn0", false},
        {"trn=1", 2, "wb0", "trn1", false},
    };
    for (const Case& c : cases) {
        Images().m_save2D.m_format = c.format;
        ASSERT_NE(OpenPage<UIDlg2dMoreOptions>(c.style), nullptr);
        for (const char* name : {"wb0", "wb1"})
            EXPECT_EQ(Selected(name), c.selectedBevel && std::string(name) == c.selectedBevel) << c.style;
        EXPECT_TRUE(Selected(c.selectedTransparency)) << c.style;
        EXPECT_EQ(ActionOf("trn1")->IsEnabled(), c.available) << c.style;
        EXPECT_EQ(Top()->m_root->m_FindText("(only available for PNG images)") != nullptr, !c.available) << c.style;
        Dialogs().m_CloseAllDialogs();
    }

    Images().m_save2D.m_format = 1;
    ASSERT_NE(OpenPage<UIDlg2dMoreOptions>(";"), nullptr);
    PressNamed("wb1");
    EXPECT_EQ(Style2d(), "wb=2");
    PressNamed("trn1");
    EXPECT_EQ(Style2d(), "trn=1;wb=2");
    PressNamed("trn0");
    PressNamed("wb0");
    EXPECT_EQ(Style2d(), ";");
    // Shadows... opens the shadows page above this one.
    Press(std::make_shared<UIDlg2dMoreOptions::Shadows>());
    EXPECT_NE(TopAs<UIDlg2dShadows>(), nullptr);
    // The options page stays open underneath.
    EXPECT_EQ(Dialogs().m_GetCount(), 2u);
}

TEST_F(StylePages, TheLogoTypeRuleSetsAndClearsTheSize)
{
    // Without a logo the rows are disabled even though the stored style has a logo type and size.
    Images().m_hasLogo = false;
    ASSERT_NE(OpenPage<UIDlg2dMoreOptions>("lgt=1;lgp=8000"), nullptr);
    for (const char* name : {"lgt0", "lgt1", "lgo0", "lgz1"})
        EXPECT_FALSE(ActionOf(name)->IsEnabled()) << name;
    Dialogs().m_CloseAllDialogs();

    Images().m_hasLogo = true;
    ASSERT_NE(OpenPage<UIDlg2dMoreOptions>(";"), nullptr);
    EXPECT_TRUE(Selected("lgt0"));
    // A logo alone does not enable this row; a type other than "lgt0" has to be chosen first.
    EXPECT_FALSE(ActionOf("lgo1")->IsEnabled());
    struct Case {
        const char* button;
        const char* written;
    };
    // The order matters: "lgt1" comes before the "lgo" and "lgz" buttons, which need a type.
    // Choosing a type from ";" also writes lgp=8000, changing the type keeps the size, and "lgt0"
    // removes both. The last row sets a type again for the size checks that follow.
    const Case cases[] = {
        {"lgt2", "lgp=8000;lgt=2"},
        {"lgt1", "lgp=8000;lgt=1"},
        {"lgo1", "lgo=1;lgp=8000;lgt=1"},
        {"lgo0", "lgp=8000;lgt=1"},
        {"lgz1", "lgp=8000;lgt=1;lgz=1"},
        {"lgz0", "lgp=8000;lgt=1"},
        {"lgt0", ";"},
        {"lgt1", "lgp=8000;lgt=1"},
    };
    for (const Case& c : cases) {
        PressNamed(c.button);
        EXPECT_EQ(Style2d(), c.written) << c.button;
        EXPECT_EQ(SentStyles().back(), c.written) << c.button;
    }
    // The white size link follows "lgp"; a size link writes percent x 100.
    EXPECT_EQ(Top()->m_root->m_FindText("80")->m_style.m_colour, 0xFFFFFFU);
    auto percent = std::make_shared<UIDlg2dMoreOptions::LogoPercent>(30, 0, true);
    Press(percent);
    EXPECT_EQ(Style2d(), "lgp=3000;lgt=1");
}

TEST_F(StylePages, TextOptionsSelectAndWriteTheirKeys)
{
    ASSERT_NE(OpenPage<UIDlgTextOptions>(";", 0), nullptr);
    for (const char* name : {"ac-1", "hrn-1", "hm-1", "ad-2", "sa=0"})
        EXPECT_TRUE(Selected(name)) << name;
    struct Case {
        const char* button;
        const char* written;
    };
    // The number in a button's name is its place, not its value: "ac-2" writes ac=x and "hrn-2"
    // writes hrn=1. For "ad" the second button is the default, so "ad-1" writes the key and "ad-2"
    // removes it. The "sa" buttons are named after what they write, and each replaces the one
    // before.
    const Case cases[] = {
        {"ac-2", "ac=x"},       {"ac-1", ";"},   {"hrn-2", "hrn=1"}, {"hrn-1", ";"},  {"hm-2", "hm=1"},
        {"hm-1", ";"},          {"ad-1", "ad=1"}, {"ad-2", ";"},      {"sa=1", "sa=1"}, {"sa=3", "sa=3"},
        {"sa=2", "sa=2"},       {"sa=0", ";"},
    };
    for (const Case& c : cases) {
        PressNamed(c.button);
        EXPECT_EQ(Style2d(), c.written) << c.button;
        EXPECT_TRUE(Selected(c.button)) << c.button;
    }
    // Odd values: "hrn" empty shows names, "ad" 01 hides the address.
    Dialogs().m_CloseAllDialogs();
    ASSERT_NE(OpenPage<UIDlgTextOptions>("ad=01;hrn=", 0), nullptr);
    EXPECT_TRUE(Selected("hrn-1"));
    EXPECT_TRUE(Selected("ad-2"));
    // The 3D page writes the 3D style only.
    Dialogs().m_CloseAllDialogs();
    Style2d() = ";";
    Images().m_save3D.m_styleSettings = ";";
    editor->m_RunEvent([&](CurrentCycle& cycle) {
        Dialogs().m_OpenDialog(cycle.m_GetApp(), std::make_shared<UIDlgTextOptions>(cycle.m_GetApp(), 1));
    });
    Top()->m_Layout(*editor);
    PressNamed("ac-2");
    EXPECT_EQ(Images().m_save3D.m_styleSettings, "ac=x");
    EXPECT_EQ(Style2d(), ";");
    // Font... opens the font page of the same style.
    Press(std::make_shared<UIDlgTextOptions::Font>(1));
    // Asserted because the next line uses the pointer.
    ASSERT_NE(TopAs<UIDlgFont>(), nullptr);
    EXPECT_EQ(TopAs<UIDlgFont>()->m_is3d, 1);
}

// A colour action that counts its runs.
class CountingColour : public ColorPickerOnOk {
public:
    bool RunAction(CurrentCycle&) override
    {
        ++runs;
        return true;
    }
    int runs = 0;
};

// A dialog's own action queued behind the dialog's close in one pass (the
// font page's choice behind a close, an OK behind a Cancel), then run once
// more as a stale click item delivers it: it finds the dialog gone and
// changes nothing, and the program goes on.
TEST_F(StylePages, ADialogsActionQueuedBehindItsCloseFindsTheDialogGone)
{
    // Shared with the RGB case, so its count shows whether that dialog's OK ever delivered a
    // colour.
    const auto colour = std::make_shared<CountingColour>();
    struct Case {
        const char* name;
        std::shared_ptr<CAction> open;
        // The dialog's action, taken from the open dialog.
        std::function<std::shared_ptr<CAction>(CppUIDialog2&)> action;
    };
    const std::vector<Case> cases = {
        {"font page", std::make_shared<UIDlgTextOptions::Font>(0),
         [](CppUIDialog2& dialog) {
             // Casting to a reference throws on a wrong dialog type instead of giving null. The
             // list is set to 9 so that the change action has a choice it could write over tf=2.
             auto& page = dynamic_cast<UIDlgFont&>(dialog);
             page.m_fontSet->m_SetValue(9);
             return page.m_fontSet->m_changeAction;
         }},
        {"disclaimer", std::make_shared<UIDlgTextOptions::Disclaimer>(0),
         [](CppUIDialog2& dialog) { return dialog.m_enterButton->m_action; }},
        {"RGB box", std::make_shared<EnterRgb>("Kitchens", "#A3DAFF", colour),
         [](CppUIDialog2& dialog) { return dialog.m_enterButton->m_action; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Style2d() = "tf=2";
        Images().m_disclaimer = "Not to scale";
        // Counted for each case, as the service keeps what earlier cases sent.
        const std::size_t sent = SentStyles().size();
        Press(c.open);
        ASSERT_NE(Top(), nullptr);
        // This pointer keeps the action alive after its dialog is closed, which both runs below
        // depend on.
        const std::shared_ptr<CAction> action = c.action(*Top());
        ASSERT_TRUE(action);
        // The close is queued first and the wake-up comes after both, so the action's turn comes
        // when its dialog has already been closed.
        editor->m_QueueAction(std::make_shared<CppUIDialog2::CloseOneDialog>());
        editor->m_QueueAction(action);
        editor->m_WakeUp();
        WaitForRequests();
        EXPECT_EQ(Top(), nullptr);
        // Run directly and not through Press, whose enabled check could stop the test before the
        // action runs.
        editor->m_RunEvent([&](CurrentCycle& cycle) { action->RunAction(cycle); });
        WaitForRequests();
        EXPECT_EQ(Top(), nullptr);
        EXPECT_EQ(Style2d(), "tf=2");
        EXPECT_EQ(Images().m_disclaimer, "Not to scale");
        EXPECT_EQ(SentStyles().size(), sent);
        EXPECT_EQ(colour->runs, 0);
    }
}

} // namespace StylePagesTest
