// The editor's option answers, the interaction state and the image save
// formats.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/ApiKeys.h"
#include "core/CQVRObject.h"
#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "editor/SaveFormat.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanFixture.h"

namespace {

using Tarvex::editor::Save2D;
using Tarvex::editor::Save3D;
using tarvex_test::HeadlessEditor;
using tarvex_test::HeadlessOptions;

// Pins down how the editor turns text settings into answers, when it allows a plan to be edited or
// finished, what its interaction state keeps or drops, and how image save formats are read,
// clamped and printed. Each test that needs an editor builds its own HeadlessEditor, sets
// settings, plan or state directly and then asks, so no test relies on another's leftovers.
// Reported issues and tooltips take effect later, through m_RunScheduledPasses() or an advance of
// the clock, and those tests run the passes first to start from a settled queue. The save format
// tests at the end work on plain format objects without an editor.
const std::string kKey1 = "11111111-AAAA-4BBB-8CCC-DDDDDDDDDDD1";
const std::string kKey3 = "33333333-AAAA-4BBB-8CCC-DDDDDDDDDDD3";
const std::string kKey4 = "44444444-AAAA-4BBB-8CCC-DDDDDDDDDDD4";
const std::string kKey5 = "55555555-AAAA-4BBB-8CCC-DDDDDDDDDDD5";
const std::string kKey6 = "66666666-AAAA-4BBB-8CCC-DDDDDDDDDDD6";
const std::string kKey7 = "77777777-AAAA-4BBB-8CCC-DDDDDDDDDDD7";

// Builds the configuration as one name=value line per key, each ended by a carriage return and
// line feed. kKey6 is left out on purpose, so it serves as a well-formed key that nothing matches.
HeadlessOptions WithCallingAppKeys()
{
    HeadlessOptions options;
    // Type 3's key stands masked, type 5's in lower case; type 6 is left
    // unconfigured.
    options.configText = "CadtegdDanPjmCnn9=" + kKey1 + "\r\nCacnclwSjrGjfOfu4=" + MaskString(kKey3)
        + "\r\nCajwrvyYmyEmrHur2=" + kKey4 + "\r\nCaoftpySleWbvOry8=" + "55555555-aaaa-4bbb-8ccc-ddddddddddd5"
        + "\r\nCalullqHcmIzpFtc5=" + kKey7 + "\r\n";
    return options;
}

// The answer is the number of the matching key, or 0 when none matches. Letter case is ignored on
// both sides, but the given text is not trimmed, so a leading blank spoils the match.
TEST(EditorOptions, CallingAppTypeKnowsOnlyConfiguredKeys)
{
    HeadlessEditor editor(WithCallingAppKeys());
    const std::pair<std::string, int32_t> cases[] = {
        {kKey1, 1},       {"11111111-aaaa-4bbb-8ccc-ddddddddddd1", 1}, // any letter case
        {kKey3, 3},                                                    // configured masked
        {kKey5, 5},                                                    // configured in lower case
        {" " + kKey1, 0},                                              // a blank in front
        {kKey4, 0},                                                    // types 4 and 7 are not recognised here
        {kKey7, 0},       {kKey6, 0},                                  // type 6 is not configured
        {"", 0}, // an unconfigured key does not match the empty text
        {"garbage", 0},
    };
    for (const auto& [key, type] : cases)
        EXPECT_EQ(editor.m_GetCallingAppType(key), type) << key;
}

TEST(EditorOptions, DoorFramesAndFlooringType)
{
    HeadlessEditor editor;
    // An absent or empty setting counts as on. Otherwise the whole text must be exactly "1": "11"
    // and "1 " both give false.
    const std::pair<const char*, bool> frames[]
        = {{nullptr, true}, {"", true}, {"1", true}, {"0", false}, {"yes", false}, {"11", false}, {"1 ", false}};
    for (const auto& [value, expected] : frames) {
        // Erased before each case so that a null value really tests an absent key, whatever the
        // case before it stored.
        editor.m_settings.m_values.erase("DoorFrames");
        if (value)
            editor.m_settings["DoorFrames"] = value;
        EXPECT_EQ(editor.m_GetDoorFramesSetting(), expected) << (value ? value : "(absent)");
    }
    // Absent, empty and too large values fall back to 1, as 7 does just above the accepted 6. Text
    // without a number and negative values end at 0 instead, and a hexadecimal "0x3" is read as 3.
    const std::pair<const char*, int32_t> flooring[]
        = {{nullptr, 1}, {"", 1}, {"6", 6}, {"7", 1}, {"0x3", 3}, {"0", 0}, {"word", 0}, {"-1", 0}};
    for (const auto& [value, expected] : flooring) {
        editor.m_settings.m_values.erase("FlooringTypeFor3d");
        if (value)
            editor.m_settings["FlooringTypeFor3d"] = value;
        EXPECT_EQ(editor.m_GetFlooringTypeFor3dSetting(), expected) << (value ? value : "(absent)");
    }
}

TEST(EditorOptions, TheConstructorTakesTheFlooringTypeSetting)
{
    HeadlessEditor editor;
    EXPECT_EQ(editor.m_GetData()->m_defaultFlooringTypeFor3d, 1);
}

TEST(EditorOptions, RemembersAccountsInByteOrderWithTheCurrentLoginLast)
{
    HeadlessEditor editor;
    editor.m_settings["accounts"] = "z@x.com/ zh \t, b@x.com/old,\tb@x.com / new\r\n,nohash,, a@x.com/ah";
    const auto read = editor.m_GetAccountLoginHashes();
    const std::map<std::string, std::string> expected{
        {"", ""}, {"a@x.com", "ah"}, {"b@x.com", "new"}, {"nohash", ""}, {"z@x.com", "zh"}};
    EXPECT_EQ(read, expected);

    editor.m_email = "b@x.com";
    // For the current login this setting overrides the hash stored in the accounts text, so "new"
    // is answered as "current".
    editor.m_settings["lastloginhash"] = "current";
    EXPECT_EQ(editor.m_GetAccountLoginHashes().at("b@x.com"), "current");
    editor.m_RememberAccountLoginHash();
    // Writing back sorts by name, so the current login stays second here and is not moved to the
    // end. The entry with the empty name is dropped, and a name without a hash still gets its
    // slash.
    EXPECT_EQ(editor.m_settings.m_Get("accounts"), "a@x.com/ah, b@x.com/current, nohash/, z@x.com/zh");
}

TEST(EditorOptions, RememberingWithoutAccounts)
{
    HeadlessEditor editor;
    // With no e-mail set there is nothing to remember, and the key must stay absent rather than
    // become an empty text.
    editor.m_RememberAccountLoginHash();
    EXPECT_FALSE(editor.m_settings.m_GetValue("accounts").has_value());

    editor.m_email = "new@x.com";
    editor.m_RememberAccountLoginHash();
    // A login without a stored hash is still written, with nothing after the slash.
    EXPECT_EQ(editor.m_settings.m_Get("accounts"), "new@x.com/");
}

// Each obstacle is set alone and cleared again before the next, so every refusal has a single
// cause.
TEST(EditorOptions, CanEditOnlyWhenNothingElseIsGoingOn)
{
    HeadlessEditor editor;
    CQVRData& plan = *editor.m_GetData();
    EXPECT_TRUE(editor.m_CanEdit(plan));

    plan.m_loading = 1;
    EXPECT_FALSE(editor.m_CanEdit(plan));
    plan.m_loading = 0;
    plan.m_editBlocked = 1;
    EXPECT_FALSE(editor.m_CanEdit(plan));
    plan.m_editBlocked = 0;

    editor.m_state->m_addingItem = true;
    EXPECT_FALSE(editor.m_CanEdit(plan));
    editor.m_state->m_addingItem = false;

    // Dragged with the button held; released after moving.
    editor.m_pointerEvents.m_movedSincePress = true;
    editor.m_pointerEvents.m_buttonDown = true;
    EXPECT_FALSE(editor.m_CanEdit(plan));
    // The moved flag is still true here, so movement alone does not block editing; it takes
    // movement together with a held button.
    editor.m_pointerEvents.m_buttonDown = false;
    EXPECT_TRUE(editor.m_CanEdit(plan));
}

TEST(EditorOptions, CanFinishOnlyAnOpenPlanWithARoomOnItsCurrentFloor)
{
    HeadlessEditor editor;
    tarvex_test::PlanFixture fixture;
    editor.m_data = fixture.plan;
    fixture.plan->m_documentOpen = 1;
    EXPECT_FALSE(editor.m_CanFinishPlan()); // the floor has no room yet

    fixture.addRectangle(0, 0, 4000, 3000);
    EXPECT_TRUE(editor.m_CanFinishPlan());

    editor.m_state->m_3dFlooringOpen = true;
    EXPECT_FALSE(editor.m_CanFinishPlan());
    // Restored before the next check, so that the closed document alone accounts for the last
    // refusal.
    editor.m_state->m_3dFlooringOpen = false;
    fixture.plan->m_documentOpen = 0;
    EXPECT_FALSE(editor.m_CanFinishPlan());
}

TEST(EditorOptions, AReportWithoutMessageQueuesOneActionAndNoAlert)
{
    HeadlessEditor editor;
    // Runs whatever the editor queued while starting, so that the queue size of 1 below counts the
    // report alone.
    editor.m_RunScheduledPasses();
    const int wakeUps = editor.m_wakeUps;
    editor.m_ReportIssue("File", "m_Method", "", "explanation", "", "");
    EXPECT_GT(editor.m_wakeUps, wakeUps);
    EXPECT_EQ(editor.m_actionQueue->m_Size(), 1u);
    editor.m_RunScheduledPasses();
    EXPECT_EQ(editor.m_ShownAlert(), nullptr);

    // The last argument is the text for the user: given one, the same report also shows an alert
    // once the passes have run.
    editor.m_ReportIssue("File", "m_Method", "", "explanation", "", "Something went wrong.");
    editor.m_RunScheduledPasses();
    ASSERT_NE(editor.m_ShownAlert(), nullptr);
    // Searching backwards from position 0 can match at the start alone, so this checks that the
    // alert begins with the message and a blank line; what follows is left open.
    EXPECT_EQ(editor.m_ShownAlert()->m_text.rfind("Something went wrong.\r\n\r\n", 0), 0u);
}

TEST(EditorOptions, PlanChangesClearTheImagePreviews)
{
    HeadlessEditor editor;
    auto& images = *editor.m_state->m_imageSettings;
    images.m_save3D.m_previewImage = "preview.jpg";
    images.m_preview3dRequested = true;
    // The change is made on the plan, not on the image settings, so this also covers the way from
    // the plan to the editor's state.
    editor.m_GetData()->m_SetPlanChanged();
    EXPECT_EQ(images.m_save3D.m_previewImage, "");
    EXPECT_FALSE(images.m_preview3dRequested);
    EXPECT_EQ(images.m_render3dPending, nullptr);
}

TEST(EditorOptions, FixedAnswers)
{
    HeadlessEditor editor;
    EXPECT_EQ(editor.m_GetTestsName(), "EditorTests");
    // Starting at 1 makes the zeros written into a and b visible.
    int32_t a = 1, b = 1, c = 1;
    editor.m_GetDefaultFlags(a, b, c);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(editor.m_GetExtraText(), "");
}

// ---- the interaction state ---------------------------------------------------------------

TEST(InteractionState, ClosingAMenu)
{
    HeadlessEditor editor;
    auto item = std::make_shared<CQVRObject>();
    editor.m_state->m_hoverItem = item;
    editor.m_state->m_hoverPart = 2;
    editor.m_state->m_hoverRect = CMRect(1, 2, 3, 4);

    // No menu: the hover stays.
    std::shared_ptr<Tarvex::editor::ItemMenu> none;
    // Closing an empty menu pointer must do nothing, neither fail nor clear the hover.
    Tarvex::editor::CloseMenu(none, editor);
    EXPECT_EQ(editor.m_state->m_hoverPart, 2);

    editor.m_state->m_ClearHover();
    // The item is still held by this test, so an expired reference shows that the hover let go of
    // it, not that the item was destroyed.
    EXPECT_TRUE(editor.m_state->m_hoverItem.expired());
    EXPECT_EQ(editor.m_state->m_hoverPart, -1);
    EXPECT_TRUE(editor.m_state->m_hoverRect.m_IsEmpty());
}

TEST(InteractionState, ChosenStyle)
{
    HeadlessEditor editor;
    auto& state = *editor.m_state;
    state.m_defaultStyleId = 5;
    auto withData = std::make_shared<Tarvex::editor::CustomerAndStyleInfo>();
    withData->m_id = 7;
    withData->m_styleData = "{}";
    auto withoutData = std::make_shared<Tarvex::editor::CustomerAndStyleInfo>();
    withoutData->m_id = 8;
    editor.m_imageStyles = {withoutData, withData};

    // In turn: no style, the default style, an id missing from the list, a listed style without
    // data, and a listed style with data. Only the last counts as chosen.
    const std::pair<int32_t, bool> cases[] = {{0, false}, {5, false}, {9, false}, {8, false}, {7, true}};
    for (const auto& [id, expected] : cases) {
        state.m_imageSettings->m_save3D.m_currentCustomerAndStyleId = id;
        EXPECT_EQ(state.m_HasChosenStyle(editor, true), expected) << id;
        EXPECT_FALSE(state.m_HasChosenStyle(editor, false)) << id; // the 2D style is none
    }
}

TEST(InteractionState, ATooltipOfAGoneElementShowsNothing)
{
    HeadlessEditor editor;
    editor.m_RunScheduledPasses();
    {
        // The element lives in this inner block alone, so it is gone before its tooltip falls due
        // 250 ticks later. The state must not keep it alive.
        auto element = std::make_shared<CQVRObject>();
        editor.m_state->setToolTip(editor, element);
        EXPECT_EQ(editor.m_state->m_toolTipDue, static_cast<int32_t>(editor.m_GetTickCount() + 250));
        EXPECT_EQ(editor.m_state->m_toolTipKind, -1);
    }
    // Cleared so that the check below sees only what the due tooltip causes, which must be no
    // repaint at all.
    editor.m_invalidations.clear();
    editor.m_AdvanceClock(250);
    EXPECT_TRUE(editor.m_IsQueueEmpty());
    EXPECT_TRUE(editor.m_invalidations.empty());
}

TEST(InteractionState, TrackerFlagsOfTheOverlay)
{
    HeadlessEditor editor;
    auto& overlay = editor.m_layers->m_overlay;
    overlay.m_ClearAllChanged();
    overlay.m_inUse = false;
    // Setting even a null tracker puts the overlay in use and marks it changed; the flags are
    // cleared beforehand to make that visible.
    editor.m_SetTracker(nullptr);
    EXPECT_TRUE(overlay.m_inUse);
    EXPECT_TRUE(overlay.m_IsChanged1());
    EXPECT_TRUE(overlay.m_IsChanged2());

    overlay.m_ClearAllChanged();
    // Clearing the tracker takes the overlay out of use but still marks it changed, and the main
    // layer as well.
    editor.m_ClearTracker();
    EXPECT_FALSE(overlay.m_inUse);
    EXPECT_TRUE(overlay.m_IsChanged2());
    EXPECT_TRUE(editor.m_layers->m_main.m_IsChanged1());
}

// ---- image save formats ----------------------------------------------------------------------

TEST(SaveFormats, ReadingNormalises)
{
    // One JSON text and the values expected after reading it. Keys missing from the text show the
    // defaults: 300 dpi, 11 by 8, format 0, all floors, not cropped.
    struct Case {
        const char* name;
        const char* json;
        bool is3d;
        int32_t dpi;
        double width;
        double height;
        int32_t format;
        bool allFloors;
        int32_t cropped;
    };
    // At 300 dpi sizes are held between 1 and 15, at 96 between 100 and 2048. PDF forces 300 dpi
    // and a fixed page: 1024 by 768 is wider than high and gives 11 by 8, while 500 by 500 gives 8
    // by 11. In the last case the DPI ends at 96, so the default 11 by 8 is raised to 100 by 100.
    const Case cases[] = {
        {"pdf landscape", R"({"Format":"PDF","DPI":96,"Width":1024,"Height":768,"AllFloors":0})", false, 300, 11, 8, 2,
         true, 0},
        {"pdf square becomes portrait", R"({"Format":"PDF","DPI":96,"Width":500,"Height":500})", false, 300, 8, 11, 2,
         true, 0},
        {"3d never cropped", R"({"Cropped":1})", true, 300, 11, 8, 0, true, 0},
        {"2d keeps cropping", R"({"Cropped":1})", false, 300, 11, 8, 0, true, 1},
        {"other dpi becomes 96, sizes clamped", R"({"DPI":150,"Width":4000,"Height":50})", false, 96, 2048, 100, 0,
         true, 0},
        {"inch sizes clamped", R"({"DPI":300,"Width":0.5,"Height":16})", false, 300, 1, 15, 0, true, 0},
        {"all floors 2 is false", R"({"AllFloors":2})", false, 300, 11, 8, 0, false, 0},
        {"all floors true", R"({"AllFloors":true})", false, 300, 11, 8, 0, true, 0},
        {"lower-case png is jpg", R"({"Format":"png"})", false, 300, 11, 8, 0, true, 0},
        {"png", R"({"Format":"PNG","DPI":true})", false, 96, 100, 100, 1, true, 0},
    };
    for (const auto& c : cases) {
        Save2D format2d;
        Save3D format3d;
        // The cast gives both branches the common base type, so the reference binds to the chosen
        // object itself.
        Tarvex::editor::SaveFormat& format = c.is3d ? static_cast<Tarvex::editor::SaveFormat&>(format3d) : format2d;
        format.m_ReadFromJson(nlohmann::json::parse(c.json));
        EXPECT_EQ(format.m_dpi, c.dpi) << c.name;
        EXPECT_EQ(format.m_width, c.width) << c.name;
        EXPECT_EQ(format.m_height, c.height) << c.name;
        EXPECT_EQ(format.m_format, c.format) << c.name;
        EXPECT_EQ(format.m_allFloors, c.allFloors) << c.name;
        EXPECT_EQ(format.m_cropped, c.cropped) << c.name;
    }
}

TEST(SaveFormats, AValueOfTheWrongKindLeavesTheFormatAsItWas)
{
    Save2D format;
    format.m_styleSettings = "{\"a\":1}";
    // The style text and the format are valid, and only the width is of the wrong kind. Neither
    // valid value may be taken over, so reading is all or nothing.
    EXPECT_THROW(
        format.m_ReadFromJson(nlohmann::json::parse(R"({"StyleSettings":"new","Format":"PNG","Width":"wide"})")),
        nlohmann::json::type_error);
    EXPECT_EQ(format.m_styleSettings, "{\"a\":1}");
    EXPECT_EQ(format.m_format, 0);
    EXPECT_THROW(format.m_ReadFromJson(nlohmann::json::parse("[1,2]")), nlohmann::json::type_error);
    // Unlike AllFloors, which accepts true as well as a number, Cropped must be a number.
    EXPECT_THROW(format.m_ReadFromJson(nlohmann::json::parse(R"({"Cropped":true})")), nlohmann::json::type_error);
    EXPECT_EQ(format.m_cropped, 0);
    // A missing key keeps its member.
    format.m_ReadFromJson(nlohmann::json::parse(R"({"Height":7.5})"));
    EXPECT_EQ(format.m_height, 7.5);
    EXPECT_EQ(format.m_width, 11.0);
    EXPECT_EQ(format.m_styleSettings, "{\"a\":1}");
}

TEST(SaveFormats, NotANumberSizesBecomeTheSmallest)
{
    Save2D format;
    // Switches to the pixel limits, whose lower end is 100. NaN compares false with every number,
    // so an ordinary range check could let it through.
    format.m_dpi = 96;
    format.m_width = std::numeric_limits<double>::quiet_NaN();
    format.m_Normalise();
    EXPECT_EQ(format.m_width, 100.0);
}

TEST(SaveFormats, SizeTextsAndFormatNames)
{
    using namespace Tarvex::editor;
    EXPECT_EQ(FormatImageSize(96, 1024), "1024px");
    EXPECT_EQ(FormatImageSize(300, 11), "11.0");
    EXPECT_EQ(FormatImageSizeWithUnit(300, 8), "8.0\"");
    EXPECT_EQ(FormatImageSizeWithUnit(96, 800), "800px");
    // The plain number has one decimal and loses a trailing zero: 1024.96 rounds to 1025.0 and
    // prints as 1025. A half rounds up, so 8.25 becomes 8.3, where rounding to even would give
    // 8.2.
    EXPECT_EQ(FormatImageSizeNumber(96, 1024.4), "1024.4");
    EXPECT_EQ(FormatImageSizeNumber(96, 1024.96), "1025");
    EXPECT_EQ(FormatImageSizeNumber(300, 8.25), "8.3");
    // The second argument turns format 2 from PDF into JPG, and an unknown number such as 7 gives
    // an empty name.
    EXPECT_EQ(ImageFormatName(2, true), "JPG");
    EXPECT_EQ(ImageFormatName(2, false), "PDF");
    EXPECT_EQ(ImageFormatName(1, false), "PNG");
    EXPECT_EQ(ImageFormatName(7, false), "");
}

} // namespace
