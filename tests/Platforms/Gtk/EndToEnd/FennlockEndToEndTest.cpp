// The Fennlock as a user meets it from the online plan list, against the
// stand-in service on a TLS listener of this machine: logged in, the list
// searched, the Fennlock link opens the browser of the account's plans, a
// click on a row shows that plan's preview, and "Use this plan" opens a copy
// of it: a plan of its own (a new GUID) that names the listed plan as its
// origin and has none of the earlier survey's client reference, as the
// program's auto-save of it shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/Platforms/Gtk/AutoSaveFiles.h"
#include "tests/support/standin/FennlockRoutes.h"
#include "tests/support/standin/PlanRoutes.h"
#include "tests/support/standin/StandIn.h"

// After the other headers: it includes X11, which defines None and other
// plain names.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"
#include "tests/Platforms/Gtk/EndToEnd/ScreenReading.h"
#include "tests/Platforms/Gtk/EndToEnd/ListedPlanRun.h"

namespace tarvex_e2e {
namespace fennlock_end_to_end_test {

using namespace tarvex_test::standin;
using namespace listed_plan_run;

// The address bar the preview draws across the top (0x302D2D stored).
constexpr uint32_t kPreviewBar = 0x2D2D30;

// The GUID of the plan the stand-in lists first (ListedPlanRun).
constexpr const char* kListedPlanGuid = "eeeeeeee-0000-4000-8000-000000000501";

// The address form's OK and Cancel buttons.
inline bool IsAddressFormButton(uint32_t pixel) { return (pixel & 0xFFFFFF) == 0x52D7A0; }

// The preview's "Use this plan" button: its green, drawn nine tenths opaque
// over the white of the preview (0x195219), within a little.
inline bool IsUseThisPlanButton(uint32_t pixel)
{
    const int red = int((pixel >> 16) & 0xFF);
    const int green = int((pixel >> 8) & 0xFF);
    const int blue = int(pixel & 0xFF);
    return std::abs(red - 0x19) <= 6 && std::abs(green - 0x52) <= 6 && std::abs(blue - 0x19) <= 6;
}

// Types the text into the form's box at (x, y): clicked, its text selected
// and typed over, until the box shows its dark text on the box's white
// (under load the first click may come before the form's boxes are placed,
// and the keys are then lost). Text is dark pixels in at least eight
// columns but not across the whole box (a caret is one column), seen twice
// a little apart. Whether it shows.
// The box's place is asked again at each attempt: the form may have moved.
inline bool TypeIntoBox(ProgramSession& session, const std::function<std::pair<int, int>()>& place,
                        const std::string& text)
{
    int x = 0;
    int y = 0;
    const auto showsText = [&] {
        std::array<bool, 160> dark{};
        for (int row = y - 4; row <= y + 4; ++row) {
            const std::vector<uint32_t> pixels = session.m_Row(x - 80, row, 160);
            for (std::size_t column = 0; column < pixels.size() && column < dark.size(); ++column) {
                const uint32_t pixel = pixels[column];
                if (((pixel >> 16) & 0xFF) < 0x50 && ((pixel >> 8) & 0xFF) < 0x50 && (pixel & 0xFF) < 0x50)
                    dark[column] = true;
            }
        }
        const auto columns = std::count(dark.begin(), dark.end(), true);
        return columns >= 8 && columns < 150;
    };
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::tie(x, y) = place();
        Click(session, x, y);
        session.m_Run({"/usr/bin/xdotool", "key", "ctrl+a"});
        session.m_Run({"/usr/bin/xdotool", "type", "--delay", "40", text});
        if (WaitFor(showsText, 2000)) {
            Pause(300);
            if (showsText())
                return true;
        }
    }
    return false;
}

TEST_F(ProgramEndToEnd, FennlockLinkRowPreviewAndUseThisPlanOpenACopyOfTheListedPlan)
{
    ListedPlanRun run;
    ASSERT_NO_FATAL_FAILURE(run.m_ShowSearchedList());
    ProgramSession& session = run.session;
    StandIn& service = run.service;
    const std::string data = session.m_Work() + "/data";
    // The listed plan was made for a client whose reference it keeps.
    {
        auto state = service.m_State();
        std::string& text = state->m_Extension<PlanStore>().m_plans[501].m_text;
        nlohmann::json stored = nlohmann::json::parse(text);
        stored["theirReference"] = "JOB-5521";
        text = stored.dump();
    }

    // The footer's "Fennlock: 1 match" link: the browser asks for the
    // account's plans matching the search.
    Click(session, run.listLeft + 10 + 40, run.listTop + 350 - 20);
    ASSERT_TRUE(WaitFor([&] { return !service.m_State()->m_Extension<FennlockStore>().m_searches.empty(); }, 15000))
        << session.m_SaveScreenshot("fennlock-no-browser") << session.m_Diagnostics();
    EXPECT_EQ(service.m_State()->m_Extension<FennlockStore>().m_searches.front(), "999999999/20/FL1");
    Pause(1500);
    session.m_SaveScreenshot("fennlock-browser");
    ASSERT_EQ(session.m_Pixel(run.listLeft + 600, run.firstRowY), kEvenRow) << session.m_Diagnostics();

    // The first row's address: the plan's information is asked for and its
    // preview shows with the address bar across the top.
    Click(session, run.listLeft + 10 + 8 + 30, run.firstRowY);
    ASSERT_TRUE(WaitFor([&] { return session.m_Pixel(4, 4) == kPreviewBar; }, 15000))
        << session.m_SaveScreenshot("fennlock-no-preview") << session.m_Diagnostics();
    {
        auto state = service.m_State();
        const auto& asked = state->m_Extension<PlanStore>().m_planInfoRequests;
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back(), 501);
        EXPECT_TRUE(state->m_Extension<PlanStore>().m_planDataRequests.empty());
    }
    std::array<int, 4> use{};
    ASSERT_TRUE(WaitFor(
        [&] {
            use = PixelBox(session, run.width, run.height, IsUseThisPlanButton);
            return use[2] > use[0] + 20 && use[3] > use[1] + 10;
        },
        15000))
        << session.m_SaveScreenshot("fennlock-no-use-button") << session.m_Diagnostics();
    // The plan's preview image behind the buttons: its walls cross the
    // buttons' row as dark bands on the white of the preview.
    const int buttonRow = (use[1] + use[3]) / 2;
    ASSERT_TRUE(WaitFor(
        [&] {
            int dark = 0;
            for (const uint32_t pixel : session.m_Row(0, buttonRow, run.width))
                if (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 40)
                    ++dark;
            return dark >= 10;
        },
        20000))
        << session.m_SaveScreenshot("fennlock-no-preview-image") << session.m_Diagnostics();
    Pause(1000);
    session.m_SaveScreenshot("fennlock-preview");

    // "Use this plan": the plan is downloaded and opened as a copy, whose
    // address is asked for.
    Click(session, (use[0] + use[2]) / 2, (use[1] + use[3]) / 2);
    ASSERT_TRUE(
        WaitFor([&] { return !service.m_State()->m_Extension<PlanStore>().m_planDataRequests.empty(); }, 15000))
        << session.m_SaveScreenshot("fennlock-no-download") << session.m_Diagnostics();
    EXPECT_EQ(service.m_State()->m_Extension<PlanStore>().m_planDataRequests.front().first["PlanId"], 501);
    // The form's buttons where they stay: the form can show first at
    // another place and move once the opened copy's view settles, so the
    // box is taken when two readings a little apart agree.
    std::array<int, 4> buttons{};
    std::array<int, 4> before{};
    ASSERT_TRUE(WaitFor(
        [&] {
            buttons = PixelBox(session, run.width, run.height, IsAddressFormButton);
            const bool shown = buttons[2] > buttons[0] + 20 && buttons[3] > buttons[1] + 40;
            const bool settled = shown && buttons == before;
            before = buttons;
            if (shown && !settled)
                Pause(400);
            return settled;
        },
        15000))
        << session.m_SaveScreenshot("fennlock-no-address-form") << session.m_Diagnostics();
    Pause(1000);
    session.m_SaveScreenshot("fennlock-copy");
    // Nothing of the copy was changed yet: no auto-save.
    EXPECT_TRUE(tarvex_test::NewestAutoSave(data).is_null());

    // The first address line and the postcode, typed, then OK (the upper
    // of the two buttons): the form closes, and the copy, now changed, is
    // auto-saved.
    const auto formBox = [&](int dx, int dy) {
        return [&session, &run, dx, dy] {
            const std::array<int, 4> now = PixelBox(session, run.width, run.height, IsAddressFormButton);
            return std::make_pair(now[0] + dx, now[1] + dy);
        };
    };
    ASSERT_TRUE(TypeIntoBox(session, formBox(-400, 12), "7 Copy Street"))
        << session.m_SaveScreenshot("fennlock-no-address-typed") << session.m_Diagnostics();
    ASSERT_TRUE(TypeIntoBox(session, formBox(-117, 54), "CP1 7AB"))
        << session.m_SaveScreenshot("fennlock-no-postcode-typed") << session.m_Diagnostics();
    Pause(500);
    session.m_SaveScreenshot("fennlock-copy-address");
    buttons = PixelBox(session, run.width, run.height, IsAddressFormButton);
    Click(session, (buttons[0] + buttons[2]) / 2, buttons[1] + 14);
    ASSERT_TRUE(WaitFor(
        [&] {
            const std::array<int, 4> shown = PixelBox(session, run.width, run.height, IsAddressFormButton);
            return shown[2] < shown[0];
        },
        15000))
        << session.m_SaveScreenshot("fennlock-address-form-stays") << session.m_Diagnostics();
    nlohmann::json saved;
    ASSERT_TRUE(WaitFor(
        [&] {
            saved = tarvex_test::NewestAutoSave(data);
            return saved.is_object() && saved.value("address", std::string()) == "7 Copy Street"
                   && saved.value("postCode", std::string()) == "CP1 7AB";
        },
        15000))
        << session.m_SaveScreenshot("fennlock-no-auto-save") << saved.dump().substr(0, 400) << "\n"
        << session.m_Diagnostics();
    Pause(1000);
    session.m_SaveScreenshot("fennlock-copy-addressed");
    // The copy: a GUID of its own, the listed plan as its origin, the
    // listed plan's two rooms.
    const std::string guid = saved.value("planGUID", std::string());
    EXPECT_EQ(guid.size(), 36U) << guid;
    EXPECT_NE(guid, kListedPlanGuid);
    EXPECT_EQ(saved.value("fennlockOriginalID", 0), 501);
    ASSERT_TRUE(saved.contains("floors") && saved["floors"].is_array() && saved["floors"].size() == 1U)
        << saved.dump().substr(0, 400);
    EXPECT_EQ(saved["floors"][0]["rooms"].size(), 2U);
    // The earlier survey's client reference is not the copy's.
    EXPECT_EQ(saved.value("theirReference", std::string()), "0");
    // Nothing went back to the service's plan: it is still the listed one.
    {
        auto state = service.m_State();
        const auto stored = nlohmann::json::parse(state->m_Extension<PlanStore>().m_plans[501].m_text);
        EXPECT_EQ(stored.value("planGUID", std::string()), kListedPlanGuid);
    }
    EXPECT_TRUE(run.program.m_Running());
    run.program.m_Stop();
}

} // namespace fennlock_end_to_end_test
} // namespace tarvex_e2e
