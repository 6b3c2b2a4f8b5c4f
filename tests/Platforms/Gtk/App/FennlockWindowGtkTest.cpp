// The Fennlock browser in the program's window, against the stand-in
// service: the browser drawn with its page of plans, a click on a row shows
// the plan's preview, and a click on "Use this plan" opens the copy, whose
// plan is then checked in the open document (its own GUID, the listed plan
// as its origin, the rooms without the earlier survey's note and line).
// Screenshots of each step are written beside the test program.

#include "tests/Platforms/Gtk/App/EditorWindowFixture.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "api/AccessToken.h"
#include "api/cloud/UIDlgFennlock.h"
#include "api/cloud/UIDlgFennlockPreview.h"
#include "editor/AppState.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/RoomItemLine.h"
#include "model/items/RoomItemNote.h"
#include "tests/support/standin/FennlockRoutes.h"
#include "tests/support/standin/PlanRoutes.h"
#include "tests/support/standin/ServiceState.h"
#include "tests/support/standin/StandIn.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIWidgets.h"

namespace FennlockWindowGtkTest {

using namespace tarvex_test::standin;
using Tarvex::editor::ui::UIDlgFennlock;
using Tarvex::editor::ui::UIDlgFennlockPreview;

class FennlockWindow : public tarvex_window_test::EditorWindowTest {
protected:
    void m_Configure(Tarvex::MapSettingsSource& configuration) override
    {
        configuration.m_SetValue("ApiBaseUrl", m_service.m_BaseUrl(Host::Api, false));
        configuration.m_SetValue("RenderBaseUrl", m_service.m_BaseUrl(Host::Render, false));
        configuration.m_SetValue("AppApiKey", "standin-app-key-7d1f");
        configuration.m_SetValue("RequestTimeoutCapMs", "3000");
    }

    // Writes the view as a PNG beside the test program; its path.
    std::string m_SaveScreenshot(const std::string& name) { return m_SaveViewPng("fennlock-window-" + name); }

    CMPoint m_Centre(const CMRect& rect) const
    {
        return CMPoint((rect.m_left + rect.m_right) / 2, (rect.m_top + rect.m_bottom) / 2);
    }

    StandIn m_service;
};

TEST_F(FennlockWindow, TheBrowserThenAPlansPreviewThenItsCopy)
{
    int32_t accountId = 0;
    int32_t thirdId = 0;
    {
        auto state = m_service.m_State();
        const Account& account = state->m_AddAccount("surveyor@example.com", "secret");
        accountId = account.m_accountId;
        thirdId = account.m_thirdId;
        for (int32_t id = 201; id <= 212; ++id)
            state->m_Extension<FennlockStore>().m_plans.push_back({accountId, id, std::to_string(id) + " High Street",
                                                                   "AB1 2CD", "20240305120000", "20240306120000",
                                                                   "0", 0});
        nlohmann::json plan = tarvex_test::TwoRoomPlanWithStairsJson();
        plan["planGUID"] = "0a1b2c3d-0000-4000-8000-0000000000bb";
        // A note and a line of the earlier survey in the first room, on the
        // wall of its other item.
        nlohmann::json& items = plan["floors"][0]["rooms"][0]["items"];
        nlohmann::json note = items[0];
        note["id"] = 9001;
        note["itemType"] = 44;
        note["note"] = {{"text", "old survey"}};
        nlohmann::json line = items[0];
        line["id"] = 9002;
        line["itemType"] = 46;
        line["line"] = {{"endFromAnchor", {{"cx", 1500}, {"cy", 700}}}, {"thickness", 2}};
        items.push_back(note);
        items.push_back(line);
        state->m_Extension<PlanStore>().m_plans[210] = StoredPlan{accountId, plan.dump(), true, nullptr};
    }
    m_view->m_state->m_accountId = accountId;
    m_view->m_state->m_tokenThirdId = thirdId;
    m_view->m_state->m_qirt = CreateQIRT(accountId, 0, thirdId);
    m_view->m_email = "surveyor@example.com";
    const std::string openGuid = m_view->m_GetData()->m_planGUID;

    Tarvex::editor::ui::CQVRIfcUI* ui = Tarvex::editor::ui::GetEditorUi(*m_view);
    ASSERT_NE(ui, nullptr);
    const std::shared_ptr<UIDlgFennlock> browser = Tarvex::editor::ui::OpenFennlockBrowser(*m_view, "");
    m_view->m_GetEvents().m_RunEvent();
    ASSERT_TRUE(tarvex_window_test::RunUntil([&] { return browser->m_plans.size() == 12 && !browser->m_loading; },
                                             10000));
    tarvex_window_test::RunFor(400);
    ASSERT_NE(browser->m_GetLayoutList(), nullptr);
    std::cout << "screenshot: " << m_SaveScreenshot("browser") << "\n";

    // The row of plan 210: the dark stripe behind its address.
    CMRect row;
    for (const auto& entry : *browser->m_GetLayoutList())
        if (auto* link = dynamic_cast<Tarvex::editor::ui::CppUIHyperlink2*>(entry.element.lock().get()))
            if (link->m_caption && link->m_caption->m_text == "210 High Street")
                row = browser->m_GetElementRect(link);
    ASSERT_FALSE(row.m_IsEmpty());
    EXPECT_NE(m_ScreenColour(CMPoint(row.m_right + 20, row.m_top + 2)), 0xFFFFFFu);

    ASSERT_TRUE(m_ClickWithXdotool(m_Centre(row)));
    UIDlgFennlockPreview* preview = nullptr;
    ASSERT_TRUE(tarvex_window_test::RunUntil(
        [&] {
            preview = dynamic_cast<UIDlgFennlockPreview*>(ui->m_GetDialogGroup().m_GetTop());
            return preview != nullptr && preview->m_GetLayoutList() != nullptr;
        },
        15000));
    tarvex_window_test::RunFor(400);
    EXPECT_EQ(m_view->m_state->m_currentPlanId, 210);
    EXPECT_EQ(preview->m_address, "210 High Street");
    std::cout << "screenshot: " << m_SaveScreenshot("preview") << "\n";
    // The address bar across the top.
    EXPECT_EQ(m_ScreenColour(CMPoint(4, 4)), 0x2D2D30u);

    CMRect use;
    for (const auto& entry : *preview->m_GetLayoutList())
        if (auto element = entry.element.lock(); dynamic_cast<Tarvex::editor::ui::CppUIButton*>(element.get())) {
            use = preview->m_GetElementRect(element.get());
            break;
        }
    ASSERT_FALSE(use.m_IsEmpty());
    ASSERT_TRUE(m_ClickWithXdotool(m_Centre(use)));
    ASSERT_TRUE(
        tarvex_window_test::RunUntil([&] { return m_view->m_GetData()->m_fennlockOriginalID == 210; }, 15000));
    tarvex_window_test::RunFor(400);
    std::cout << "screenshot: " << m_SaveScreenshot("copy") << "\n";
    // The open document is the copy: a plan of its own, its origin the
    // listed plan, the rooms and their items there without the note and
    // the line.
    CQVRData& copy = *m_view->m_GetData();
    EXPECT_EQ(copy.m_documentOpen, 1);
    EXPECT_FALSE(copy.m_planGUID.empty());
    EXPECT_NE(copy.m_planGUID, openGuid);
    EXPECT_NE(copy.m_planGUID, "0a1b2c3d-0000-4000-8000-0000000000bb");
    EXPECT_EQ(copy.m_fennlockOriginalID, 210);
    ASSERT_EQ(copy.m_floors.size(), 1U);
    ASSERT_EQ(copy.m_floors[0]->m_rooms.size(), 2U);
    std::vector<size_t> itemCounts;
    for (const auto& room : copy.m_floors[0]->m_rooms) {
        itemCounts.push_back(room->m_items.size());
        for (const auto& item : room->m_items) {
            EXPECT_EQ(dynamic_cast<RoomItemNote*>(item.get()), nullptr);
            EXPECT_EQ(dynamic_cast<Tarvex::RoomItemLine*>(item.get()), nullptr);
        }
    }
    EXPECT_EQ(itemCounts, (std::vector<size_t>{1, 1}));
    EXPECT_EQ(copy.m_SaveDataToJson().value("fennlockOriginalID", 0), 210);
    EXPECT_EQ(m_view->m_state->m_visitedPlanIds.count(210), 1U);
    // The copy is a new plan whose address is asked for: the address form
    // alone on the stack.
    ASSERT_EQ(ui->m_GetDialogGroup().m_GetCount(), 1U);
    EXPECT_EQ(ui->m_GetDialogGroup().m_GetTop()->m_GetName(), "UIDlgAddress2");
    EXPECT_EQ(m_view->m_state->m_currentPlanId, 0);
}

} // namespace FennlockWindowGtkTest
