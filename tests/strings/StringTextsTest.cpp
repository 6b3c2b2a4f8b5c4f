// The texts that matter most, checked byte for byte in both languages.

#include "strings/Strings_de_de.h"
#include "strings/Strings_en_gb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace Tarvex::editor {
namespace {

using TextOperation = std::string (Strings::*)() const;

// One row of an expectation table: an operation and the exact text it must return. The tests below
// loop over arrays of such rows and call each operation on the English table, the German one or
// both. The pointer is to a member of the base class Strings, so one row serves either object and
// virtual dispatch selects the language. Texts that need an argument or return several strings do
// not fit this shape and have tests of their own.
struct ExpectedText {
    // Printed through SCOPED_TRACE when a row fails, because a member pointer gives no readable
    // name.
    const char* m_name;
    TextOperation m_operation;
    const char* m_text;
};

// GoogleTest builds a new fixture object for each test, so no test sees tables used by another.
// Both tables are default-constructed, without any settings.
class StringTextsTest : public ::testing::Test {
protected:
    Strings_en_gb m_english;
    Strings_de_de m_german;
};

// The three formats are told apart only by their field, so exchanging two of them would compile
// and show the wrong unit. Comparing each field with its full text catches that.
TEST_F(StringTextsTest, AreaFormatsComeInTheOrderMetresFeetBoth)
{
    const AreaFormatStrings en = m_english.m_ApproxSqMetresSqFeet();
    EXPECT_EQ(en.m_sqMetres, "Approx. %s sq. metres");
    EXPECT_EQ(en.m_sqFeet, "Approx. %s sq. feet");
    EXPECT_EQ(en.m_sqMetresAndFeet, "Approx. %s sq. metres (%s sq. feet)");

    const AreaFormatStrings de = m_german.m_ApproxSqMetresSqFeet();
    EXPECT_EQ(de.m_sqMetres, "Ungefähr. %s Quadratmeter");
    EXPECT_EQ(de.m_sqFeet, "Ungefähr. %s Quadratfuß");
    EXPECT_EQ(de.m_sqMetresAndFeet, "Ungefähr. %s Quadratmeter (%s Quadratfuß)");
}

// snprintf fills placeholders by position, so the combined format must name metres first in order
// to match callers that pass metres and then feet.
TEST_F(StringTextsTest, AreaFormatsFillInMetresBeforeFeet)
{
    const AreaFormatStrings en = m_english.m_ApproxSqMetresSqFeet();
    // The filled text is 40 characters long, so 128 bytes leave ample room and nothing is cut off.
    std::vector<char> out(128);
    // Both placeholders are %s, so the numbers have to be passed as ready-made strings; passing a
    // double here would be undefined behaviour.
    std::snprintf(out.data(), out.size(), en.m_sqMetresAndFeet.c_str(), "12.5", "134.5");
    EXPECT_STREQ(out.data(), "Approx. 12.5 sq. metres (134.5 sq. feet)");
}

// Entry level + 3 names a floor; levels outside -3..9 are clamped by the caller.
TEST_F(StringTextsTest, FloorNamesByLevel)
{
    // The two name fields share their names with the fixture's tables; inside the loop c.m_english
    // is an expected text, while plain m_english is the table.
    struct Case {
        int m_level;
        const char* m_english;
        const char* m_german;
    };
    const Case cases[] = {
        {-3, "Lower Floor", "Untere Etage"},  {-2, "Sub-basement", "Unterkellerung"},
        {-1, "Basement", "Untergeschoss"},    {0, "Ground Floor", "Erdgeschoss"},
        {1, "First Floor", "Erster Stock"},   {2, "Second Floor", "Zweite Etage"},
        {3, "Third Floor", "Dritter Stock"},  {4, "Fourth Floor", "Vierte Etage"},
        {5, "Fifth Floor", "Fünfte Etage"},   {6, "Sixth Floor", "Sechste Etage"},
        {7, "Seventh Floor", "Siebte Etage"}, {8, "Eighth Floor", "Achte Etage"},
        {9, "Top Floor", "Obergeschoss"},
    };
    const std::vector<std::string> en = m_english.m_LowerFloor();
    const std::vector<std::string> de = m_german.m_LowerFloor();
    // The loop indexes the vectors without a bounds check, up to 9 + 3 = 12, so a shorter list
    // must stop the test before that.
    ASSERT_EQ(en.size(), 13u);
    ASSERT_EQ(de.size(), 13u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_level);
        // The offset of 3 moves the lowest level to the front: level -3 reads entry 0, the ground
        // floor reads entry 3 and level 9 reads entry 12.
        EXPECT_EQ(en[c.m_level + 3], c.m_english);
        EXPECT_EQ(de[c.m_level + 3], c.m_german);
    }
}

// The first text takes the name in two places and the second in one. The expected strings also fix
// the blanks around it, such as the one that follows the line breaks in the English question but
// not in the German one.
TEST_F(StringTextsTest, ComposedTextsInsertTheAppName)
{
    EXPECT_EQ(
        m_english.m_AlreadyEditingNon("Varnolt"),
        "You are already editing a non-Varnolt plan.\r\n\r\n Would you like to use this plan for your Varnolt survey?");
    EXPECT_EQ(m_english.m_PleaseFinishAbandonPlanThen("Varnolt"),
              "Please finish or abandon this plan, then\r\nrequest another new plan via Varnolt.");
    EXPECT_EQ(
        m_german.m_AlreadyEditingNon("Varnolt"),
        "Sie bearbeiten bereits eine nicht-Varnolt Plan.\r\n\r\nWürden Sie diesen Plan gerne für Ihre Varnolt umfrage?");
    // In German the name stands at the very end, directly before the full stop, so the pieces
    // cannot be split at the same place in both languages.
    EXPECT_EQ(
        m_german.m_PleaseFinishAbandonPlanThen("Varnolt"),
        "Bitte beenden Sie den Plan oder geben Sie ihn auf, dann\r\neinen weiteren neuen Plan via anfordern Varnolt.");
}

// An empty name is not a special case: the surrounding pieces are neither trimmed nor reworded.
// The blank before and the blank after the name both stay, which gives two in a row before
// "survey" and "umfrage".
TEST_F(StringTextsTest, ComposedTextsWithAnEmptyNameJoinTheirPiecesAsTheyAre)
{
    EXPECT_EQ(m_english.m_AlreadyEditingNon(""),
              "You are already editing a non- plan.\r\n\r\n Would you like to use this plan for your  survey?");
    EXPECT_EQ(m_english.m_PleaseFinishAbandonPlanThen(""),
              "Please finish or abandon this plan, then\r\nrequest another new plan via .");
    EXPECT_EQ(m_german.m_AlreadyEditingNon(""),
              "Sie bearbeiten bereits eine nicht- Plan.\r\n\r\nWürden Sie diesen Plan gerne für Ihre  umfrage?");
    EXPECT_EQ(m_german.m_PleaseFinishAbandonPlanThen(""),
              "Bitte beenden Sie den Plan oder geben Sie ihn auf, dann\r\neinen weiteren neuen Plan via anfordern .");
}

// The line break at the end of the name also survives, so the closing full stop lands on a line of
// its own.
TEST_F(StringTextsTest, ComposedTextsKeepNamesWithSpecialCharactersAsGiven)
{
    // A name is text, never a format: percent signs and line breaks pass through.
    EXPECT_EQ(m_english.m_PleaseFinishAbandonPlanThen("A%sB\r\n"),
              "Please finish or abandon this plan, then\r\nrequest another new plan via A%sB\r\n.");
}

// The thirty operations whose German text is the English one.
TEST_F(StringTextsTest, ThirtyOperationsAreEnglishInBothTables)
{
    // Operations with the same text, such as m_Alternative and m_Alternative2, have separate rows
    // because each is a separate function that could change by itself.
    const ExpectedText same[] = {
        {"m_IncorrectPassword", &Strings::m_IncorrectPassword, "Incorrect password."},
        {"m_PersonalAccountsNotAllowed", &Strings::m_PersonalAccountsNotAllowed, "Personal accounts are not allowed."},
        {"m_PleaseCheckVerificationEmail", &Strings::m_PleaseCheckVerificationEmail,
         "Please check for a verification email."},
        {"m_ThereNoAccountEmailAddress", &Strings::m_ThereNoAccountEmailAddress,
         "There is no account for that email address."},
        {"m_V6AccountsNotAllowed", &Strings::m_V6AccountsNotAllowed, "v6 accounts are not allowed."},
        {"m_OK", &Strings::m_OK, "OK"},
        {"m_Alternative", &Strings::m_Alternative, "Alternative"},
        {"m_Alternative2", &Strings::m_Alternative2, "Alternative"},
        {"m_Proofing", &Strings::m_Proofing, "Proofing..."},
        {"m_SemiTransparent", &Strings::m_SemiTransparent, "Semi-transparent"},
        {"m_Designer", &Strings::m_Designer, "Designer"},
        {"m_Bidet", &Strings::m_Bidet, "Bidet"},
        {"m_Proofing2", &Strings::m_Proofing2, "Proofing..."},
        {"m_Patchwork", &Strings::m_Patchwork, "Patchwork"},
        {"m_EPC", &Strings::m_EPC, "EPC"},
        {"m_N300dpi", &Strings::m_N300dpi, "300dpi"},
        {"m_N96dpi", &Strings::m_N96dpi, "96dpi"},
        {"m_A4", &Strings::m_A4, "A4"},
        {"m_JPG", &Strings::m_JPG, "JPG"},
        {"m_PDF", &Strings::m_PDF, "PDF"},
        {"m_PNG", &Strings::m_PNG, "PNG"},
        {"m_USLegal", &Strings::m_USLegal, "US Legal"},
        {"m_SorryButTransferAlreadyProgress", &Strings::m_SorryButTransferAlreadyProgress,
         "Sorry, but a transfer is already\r\nin progress for this plan."},
        {"m_Maximum15", &Strings::m_Maximum15, "Maximum of 15\""},
        {"m_LOGIN", &Strings::m_LOGIN, "LOGIN"},
        {"m_SquareAreaGroup2", &Strings::m_SquareAreaGroup2, "SquareAreaGroup"},
        {"m_Ellipse", &Strings::m_Ellipse, "Ellipse"},
        {"m_Door", &Strings::m_Door, "Door"},
        {"m_Gas", &Strings::m_Gas, "Gas"},
        {"m_UFHM", &Strings::m_UFHM, "UFHM"},
    };
    // The array takes its size from its rows, so this check fails when a row is dropped or added
    // without the count being adjusted.
    ASSERT_EQ(std::size(same), 30u);
    for (const ExpectedText& t : same) {
        SCOPED_TRACE(t.m_name);
        // The same literal is compared with both tables, so translating one of these texts means
        // taking its row out of this list and lowering the count.
        EXPECT_EQ((m_english.*t.m_operation)(), t.m_text);
        EXPECT_EQ((m_german.*t.m_operation)(), t.m_text);
    }
}

// Images that carry words: the German table names the variant with "_german"
// before ".png".
TEST_F(StringTextsTest, ImageNamesHaveAGermanVariant)
{
    // Only the English file name is listed and the German one is derived from it below. Each row
    // must therefore end in ".png", since the derivation cuts off four characters without looking
    // at them.
    const ExpectedText images[] = {
        {"m_RoomcreatorMessagePng", &Strings::m_RoomcreatorMessagePng, "roomcreator_message.png"},
        {"m_QuickdrawMessageTouchmodePng", &Strings::m_QuickdrawMessageTouchmodePng, "quickdraw_message_touchmode.png"},
        {"m_QuickdrawMessageTouchmodeIphonePng", &Strings::m_QuickdrawMessageTouchmodeIphonePng,
         "quickdraw_message_touchmode_iphone.png"},
        {"m_QuickdrawTooltipPng", &Strings::m_QuickdrawTooltipPng, "quickdraw_tooltip.png"},
        {"m_ButtonCancelPng", &Strings::m_ButtonCancelPng, "button_cancel.png"},
        {"m_ButtonFinishPng", &Strings::m_ButtonFinishPng, "button_finish.png"},
        {"m_SwitchStdViewPng", &Strings::m_SwitchStdViewPng, "switch_to_std_view.png"},
        {"m_SwitchEpcViewPng", &Strings::m_SwitchEpcViewPng, "switch_to_epc_view.png"},
        {"m_QuickdrawPng", &Strings::m_QuickdrawPng, "quickdraw.png"},
        {"m_WallbywallPng", &Strings::m_WallbywallPng, "wallbywall.png"},
    };
    for (const ExpectedText& t : images) {
        SCOPED_TRACE(t.m_name);
        const std::string english = t.m_text;
        EXPECT_EQ((m_english.*t.m_operation)(), english);
        // Dropping the last four characters removes ".png": "quickdraw.png" has 13, the first 9
        // give "quickdraw", and the result is "quickdraw_german.png".
        EXPECT_EQ((m_german.*t.m_operation)(), english.substr(0, english.size() - 4) + "_german.png");
    }
}

// Many of these texts are fragments that callers join with names or numbers. A lost blank in " of
// " or "Uploading data " would run words together on screen, although the text would still look
// right by itself.
TEST_F(StringTextsTest, EnglishPiecesKeepTheirBlanksAndBreaks)
{
    // The logo size text holds a percent sign that is meant literally. In a printf format "% o"
    // would be read as a conversion, so that text must not be used as a format string.
    const ExpectedText texts[] = {
        {"m_AlreadyEditingPlan", &Strings::m_AlreadyEditingPlan, "You are already editing a plan.\r\n"},
        {"m_UploadingData", &Strings::m_UploadingData, "Uploading data "},
        {"m_Custom", &Strings::m_Custom, "Custom: "},
        {"m_Height", &Strings::m_Height, "Height:"},
        {"m_Change", &Strings::m_Change, "Change..."},
        {"m_Change2", &Strings::m_Change2, "Change..."},
        {"m_NotValid", &Strings::m_NotValid, "\r\n\r\nis not valid."},
        {"m_NotValidCountryCode", &Strings::m_NotValidCountryCode, "\r\n\r\nis not valid for your country code ("},
        {"m_CropLargest", &Strings::m_CropLargest, "Crop to\r\nlargest"},
        {"m_FullyCropped", &Strings::m_FullyCropped, "Fully\r\ncropped"},
        {"m_NoCropping", &Strings::m_NoCropping, "No\r\ncropping"},
        {"m_Of", &Strings::m_Of, " of "},
        {"m_Minimum1", &Strings::m_Minimum1, "Minimum of 1\""},
        {"m_PleaseUse", &Strings::m_PleaseUse, "Please use your "},
        {"m_AppDeletePlanWouldLike", &Strings::m_AppDeletePlanWouldLike,
         " app to\r\ndelete this plan.\r\n\r\nWould you like to switch to "},
        {"m_WhatWantDo", &Strings::m_WhatWantDo, ".\r\n\r\nIs this what you want to do?"},
        {"m_Now", &Strings::m_Now, " now?"},
        {"m_LogoSizeSmallestFloor", &Strings::m_LogoSizeSmallestFloor, "Logo size (% of smallest floor):"},
        {"m_TextGoesHere", &Strings::m_TextGoesHere, "(Text goes here)"},
        {"m_Unnamed2", &Strings::m_Unnamed2, "Unnamed"},
        {"m_HeatLoss", &Strings::m_HeatLoss, "Heat Loss"},
        {"m_UHCorrAltWall", &Strings::m_UHCorrAltWall, "U/H corr. + alt wall"},
        {"m_Unknown3", &Strings::m_Unknown3, "(Unknown)"},
    };
    // Only the English table is checked here; the blanks at the ends of the German texts are held
    // to the English ones in the tests that compare both tables.
    for (const ExpectedText& t : texts) {
        SCOPED_TRACE(t.m_name);
        EXPECT_EQ((m_english.*t.m_operation)(), t.m_text);
    }
}

// Equal or nearly equal texts invite merging, but the operations are separate. m_Custom ends in a
// blank and m_EnterOwn does not, and m_Change and m_Change2 share one English text but differ in
// German.
TEST_F(StringTextsTest, GermanTextsThatLookAlikeStaySeparate)
{
    // Blanks count here as well, for example the two in a row in m_Specify and the one before the
    // line break in m_TapRoomChangeFlooringComing. An editor that tidies whitespace in either
    // place would break the match.
    const ExpectedText texts[] = {
        {"m_Custom", &Strings::m_Custom, "Benutzerdefiniert: "},
        {"m_EnterOwn", &Strings::m_EnterOwn, "Benutzerdefiniert:"},
        {"m_Change", &Strings::m_Change, "Ändern Sie..."},
        {"m_Change2", &Strings::m_Change2, "Ändern..."},
        {"m_Unknown", &Strings::m_Unknown, "Unbekannt"},
        {"m_Unknown2", &Strings::m_Unknown2, "Unbekannt"},
        {"m_Panels", &Strings::m_Panels, "Paneele..."},
        {"m_Panels2", &Strings::m_Panels2, "Paneele"},
        {"m_Address", &Strings::m_Address, "Adresse"},
        {"m_Address2", &Strings::m_Address2, "Adresse"},
        {"m_PostalCodeFirstLineAddress", &Strings::m_PostalCodeFirstLineAddress,
         "Postleitzahl und erste Zeile der Adresse sind erforderlich."},
        {"m_ZipCodeFirstLineAddress", &Strings::m_ZipCodeFirstLineAddress,
         "Postleitzahl und erste Zeile der Adresse sind erforderlich."},
        {"m_SIGNUP", &Strings::m_SIGNUP, "Anmelden"},
        {"m_Minimum1", &Strings::m_Minimum1, "Minimum von 1\""},
        {"m_Specify", &Strings::m_Specify, "Geben Sie  an..."},
        {"m_TapRoomChangeFlooringComing", &Strings::m_TapRoomChangeFlooringComing,
         "Wählen Sie einen Raum, um den Bodenbelag \r\nzu ändern (in Kürze)"},
        {"m_SizeWallHasBeenWorked", &Strings::m_SizeWallHasBeenWorked,
         "Die Größe dieser Mauer wurde berechnet\r\nvon anderen nicht verschlossenen Wänden, die Sie gemessen "
         "haben.\r\n\r\nDie Wände entriegeln?"},
    };
    for (const ExpectedText& t : texts) {
        SCOPED_TRACE(t.m_name);
        // The comparison is by bytes, so umlauts match only if this file and the German table
        // encode them alike.
        EXPECT_EQ((m_german.*t.m_operation)(), t.m_text);
    }
}

// German texts that were broken for a German reader (a stray letter, an
// unfinished placeholder, a word of the wrong sense) and now read correctly.
TEST_F(StringTextsTest, CorrectedGermanTexts)
{
    // Some rows are fragments on purpose: m_Floor2 starts in lower case and m_Openings3 ends in an
    // open bracket, so neither should be completed into a sentence. m_Openings and m_Openings3
    // differ only in what follows the word.
    const ExpectedText texts[] = {
        {"m_ContactingServer", &Strings::m_ContactingServer, "Verbindung zum Server..."},
        {"m_Closed", &Strings::m_Closed, "Geschlossen"},
        {"m_DownloadImagesReports", &Strings::m_DownloadImagesReports, "Bilder, Berichte, XML herunterladen"},
        {"m_Airing", &Strings::m_Airing, "Lüftung"},
        {"m_FloorWallColours", &Strings::m_FloorWallColours, "Boden- und Wandfarben"},
        {"m_RoomHasChangedPreviouslyEdited", &Strings::m_RoomHasChangedPreviouslyEdited,
         "Der Raum hat sich geändert, und Sie haben zuvor die\r\nGrößenpfeile bearbeitet.\r\n\r\nJetzt Größen "
         "überprüfen?"},
        {"m_SorryButCustomerDoesNot", &Strings::m_SorryButCustomerDoesNot,
         "Tut mir leid, aber dieser Kunde hat kein\r\nTarvex-Konto."},
        {"m_Floor2", &Strings::m_Floor2, "sind die Zimmer in dieser Etage:"},
        {"m_Openings", &Strings::m_Openings, "Öffnungen:"},
        {"m_Openings3", &Strings::m_Openings3, "Öffnungen ("},
        {"m_WC", &Strings::m_WC, "WC"},
        {"m_Stat", &Strings::m_Stat, "Thermostat"},
        {"m_TapFillWall", &Strings::m_TapFillWall, "Tippen, um die Wand zu füllen"},
        {"m_Landscape", &Strings::m_Landscape, "Querformat"},
        {"m_Portrait", &Strings::m_Portrait, "Hochformat"},
        {"m_FeetOnly", &Strings::m_FeetOnly, "Nur Fuß"},
        {"m_RIR", &Strings::m_RIR, "RIR"},
    };
    // A mismatch is reported with EXPECT, so the loop goes on and one run lists each German text
    // that differs.
    for (const ExpectedText& t : texts) {
        SCOPED_TRACE(t.m_name);
        EXPECT_EQ((m_german.*t.m_operation)(), t.m_text);
    }
}

} // namespace
} // namespace Tarvex::editor
