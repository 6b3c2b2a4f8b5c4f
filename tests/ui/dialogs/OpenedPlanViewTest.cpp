// The view of a plan just opened, on an editor that has not shown a plan
// before, stays as the plan's first preparation fitted it when the address
// form asked for next is answered: a Fennlock copy (whose address form opens
// by itself), a downloaded plan and a plan opened with the view-extent step,
// each fitted as the plan text opened alone is, and the whole plan inside
// the view before and after OK.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/cloud/OpenPlan.h"
#include "api/cloud/OpenPlanFromFennlock.h"
#include "drawing/CQVRMapping.h"
#include "editor/CurrentCycle.h"
#include "editor/DialogServices.h"
#include "editor/FramePreparation.h"
#include "editor/KeyboardState.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIDialog2.h"
#include "ui/dialogs/LifeCycleDialogs.h"
#include "ui/dialogs/UIDlgAddress2.h"

namespace OpenedPlanViewTest {

using nlohmann::json;
using namespace Tarvex::editor;

// A window small enough that the plan of two rooms (7.1 m by 3 m) is
// fitted below the largest fit scale, so that a fit on one room shows.
tarvex_test::HeadlessOptions SmallWindow()
{
    tarvex_test::HeadlessOptions options;
    options.clientRect = CMRect(0, 0, 780, 730);
    return options;
}

// The headless editor with the toolkit's UI object (stand-in text boxes)
// and the life-cycle dialogs, which ask for the address of a copy.
struct Scene {
    tarvex_test::HeadlessEditor editor{SmallWindow()};
    tarvex_test::StandInFactory* factory = nullptr;
    std::shared_ptr<ui::CQVRIfcUI> ui;

    Scene()
    {
        auto made = std::make_unique<tarvex_test::StandInFactory>();
        factory = made.get();
        ui = std::make_shared<ui::CQVRIfcUI>(std::move(made));
        editor.m_SetUiServices(ui);
        ui::InstallDialogs(editor);
    }
    ~Scene() { ui->m_GetDialogGroup().m_CloseAllDialogs(); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    ui::CppUIDialog2* Top() const { return ui->m_GetDialogGroup().m_GetTop(); }
    // What the window does next: the queued passes, then a frame, whose
    // preparation makes the floor's first room current.
    void Frame()
    {
        editor.m_RunScheduledPasses();
        editor.m_Paint();
        FramePreparer prepare;
        PrepareFrame(prepare, editor);
    }
    void Run(const std::function<void(CurrentCycle&)>& handler)
    {
        editor.m_RunEvent(handler);
        Frame();
    }
    tarvex_test::StandInTextBox* Box(const std::string& name) const
    {
        tarvex_test::StandInTextBox* found = nullptr;
        for (size_t i = 0; i < factory->names.size() && i < factory->textBoxes.size(); ++i)
            if (factory->names[i] == name)
                found = factory->textBoxes[i];
        return found;
    }
    void Type(const std::string& name, const std::string& text)
    {
        tarvex_test::StandInTextBox* box = Box(name);
        ASSERT_NE(box, nullptr) << name;
        box->m_text = text;
        Run([&](CurrentCycle& cycle) { box->m_Type(cycle, text); });
    }
    // The address typed into the form on top, then OK (Enter).
    void AnswerAddressForm()
    {
        ASSERT_NE(dynamic_cast<ui::UIDlgAddress2*>(Top()), nullptr);
        Type("Address0", "7 Copy Street");
        Type("Postcode", "CP1 7AB");
        Run([&](CurrentCycle& cycle) {
            Top()->m_GetInput().m_OnKey(cycle, KeyboardState(KeyboardState::Enter, 0, 0));
        });
        ASSERT_EQ(Top(), nullptr);
        EXPECT_EQ(editor.m_GetData()->m_address, "7 Copy Street");
    }
    const CQVRMapping& Mapping() { return editor.m_GetData()->m_mapping; }
};

std::string Describe(const CQVRMapping& mapping)
{
    return "scale " + std::to_string(mapping.m_scale) + ", origin (" + std::to_string(mapping.m_deviceOrigin.m_x) + ", "
           + std::to_string(mapping.m_deviceOrigin.m_y) + "), plan centre (" + std::to_string(mapping.m_planCentre.m_x)
           + ", " + std::to_string(mapping.m_planCentre.m_y) + ")";
}

void ExpectSameView(const CQVRMapping& actual, const CQVRMapping& expected)
{
    EXPECT_TRUE(actual.m_scale == expected.m_scale && actual.m_zoomFactor == expected.m_zoomFactor
                && actual.m_deviceOrigin == expected.m_deviceOrigin && actual.m_planCentre == expected.m_planCentre)
        << Describe(actual) << "\nexpected " << Describe(expected);
}

// Every room's bounds, on screen, inside the plan area.
void ExpectPlanInsideView(Scene& scene)
{
    const CMRect area = scene.editor.m_GetPlanArea();
    const CQVRMapping& mapping = scene.Mapping();
    for (const auto& room : scene.editor.m_GetData()->m_GetCurrentFloor()->m_rooms) {
        if (room->m_bounds.m_IsEmpty())
            room->m_CalcBounds();
        const CMPoint topLeft = mapping.m_PlanToScreen(CMPoint(room->m_bounds.m_left, room->m_bounds.m_top));
        const CMPoint bottomRight = mapping.m_PlanToScreen(CMPoint(room->m_bounds.m_right, room->m_bounds.m_bottom));
        EXPECT_TRUE(topLeft.m_x > area.m_left && topLeft.m_y > area.m_top && bottomRight.m_x < area.m_right
                    && bottomRight.m_y < area.m_bottom)
            << "room (" << topLeft.m_x << ", " << topLeft.m_y << ") to (" << bottomRight.m_x << ", "
            << bottomRight.m_y << ") in the area to (" << area.m_right << ", " << area.m_bottom << ")";
    }
}

TEST(OpenedPlanView, TheFittedViewStaysWhenTheAddressFormAfterTheOpenIsAnswered)
{
    const std::string planText = tarvex_test::TwoRoomPlanJsonWithoutMeshes().dump();
    // The view the plan text opened alone gets once drawn.
    CQVRMapping opened;
    {
        Scene scene;
        scene.Frame();
        scene.Run([&](CurrentCycle& cycle) { ASSERT_TRUE(cycle.m_GetApp().m_OpenFromString(planText)); });
        opened = scene.Mapping();
        ExpectPlanInsideView(scene);
    }
    const auto openAddressForm = [](Scene& scene) {
        scene.Run([](CurrentCycle& cycle) {
            cycle.m_GetApp().m_GetDialogServices().m_OpenAddressDialog(cycle.m_GetApp(), nullptr);
        });
    };
    struct Case {
        const char* name;
        // Opens the plan and leaves its address form on top.
        std::function<void(Scene&)> open;
    };
    const Case cases[] = {
        {"a Fennlock copy, whose address form opens by itself",
         [&](Scene& scene) {
             auto result = std::make_shared<api::OpenPlanFromFennlock::OpenPlanResult>(CreateQIRT(31, 501, 5));
             result->m_jsonReply = {{"bAllowEPC", true}, {"strData", planText}};
             scene.Run([&](CurrentCycle& cycle) { result->RunAction(cycle); });
         }},
        {"a downloaded plan",
         [&](Scene& scene) {
             scene.Run([&](CurrentCycle& cycle) {
                 EXPECT_EQ(api::OpenPlan::m_OpenPlanFromReply(cycle.m_GetApp(),
                                                               {{"bAllowEPC", true}, {"strData", planText}}, 12),
                           api::OpenPlan::kOpened);
             });
             openAddressForm(scene);
         }},
        {"a plan opened with the view-extent step",
         [&](Scene& scene) {
             scene.Run([&](CurrentCycle& cycle) {
                 ASSERT_TRUE(cycle.m_GetApp().m_OpenFromString(planText));
                 cycle.m_GetApp().m_OnSetExtent();
                 cycle.m_GetApp().m_PrepareCycle();
             });
             openAddressForm(scene);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.Frame();
        c.open(scene);
        ASSERT_NE(dynamic_cast<ui::UIDlgAddress2*>(scene.Top()), nullptr);
        ExpectSameView(scene.Mapping(), opened);
        scene.AnswerAddressForm();
        ExpectSameView(scene.Mapping(), opened);
        ExpectPlanInsideView(scene);
        // The floor's first room is current, and the next close of a dialog
        // keeps the view too.
        EXPECT_NE(scene.editor.m_GetData()->m_GetCurrentRoom(), nullptr);
        openAddressForm(scene);
        scene.AnswerAddressForm();
        ExpectSameView(scene.Mapping(), opened);
    }
}

} // namespace OpenedPlanViewTest
