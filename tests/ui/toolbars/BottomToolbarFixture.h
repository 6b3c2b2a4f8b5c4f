#pragma once

// A headless editor with a plan of one room open, the toolbars made by the
// toolbar role, a room-tool role whose running tool the test sets (and that
// records what it was asked), and helpers that find the bottom toolbar's
// buttons by picture and run their actions in a pass.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "editor/FramePreparation.h"
#include "editor/IntegrationCall.h"
#include "editor/RoomToolServices.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "tests/headless/PlanInEditor.h"
#include "tests/support/PlanFixture.h"
#include "tests/ui/toolbars/ToolbarFixture.h"
#include "ui/CppUIButtons.h"
#include "ui/toolbars/UIBottomToolbarCpp.h"

namespace tarvex_test {

class BottomRoomTools : public Tarvex::editor::RoomToolServices {
public:
    bool m_IsRoomCreatorRunning(const CQVRBaseApp_Edit& /*editor*/) const override { return roomCreator; }
    bool m_IsQuickDrawRunning(const CQVRBaseApp_Edit& /*editor*/) const override { return quickDraw; }
    void m_StartQuickDraw(CQVRBaseApp_Edit& /*editor*/) override { ++quickDrawStarts; }
    void m_StartLidarAfterMessage(CQVRBaseApp_Edit& /*editor*/) override { ++lidarStarts; }
    void m_UndoLastCorner(CQVRBaseApp_Edit& /*editor*/) override { ++cornersTakenBack; }
    void m_CloseRoomCreator(CQVRBaseApp_Edit& /*editor*/) override
    {
        roomCreator = false;
        ++roomCreatorCloses;
    }

    bool roomCreator = false;
    bool quickDraw = false;
    int quickDrawStarts = 0;
    int lidarStarts = 0;
    int cornersTakenBack = 0;
    int roomCreatorCloses = 0;
};

// A partner app's call that is active while the test says so.
class BottomPartnerCall : public Tarvex::editor::IntegrationCall {
public:
    bool m_HasActiveDetails() const override { return active; }
    int32_t m_GetCallingAppType() const override { return appType; }
    bool active = true;
    int32_t appType = 1;
};

class BottomToolbarFixture : public ToolbarFixture {
public:
    BottomToolbarFixture()
    {
        OpenPlanInEditor(editor, fixture);
        room = fixture.addRectangle(0, 0, 4000, 3000);
        fixture.plan->m_SetCurrentRoom(room);
        roomTools = std::make_shared<BottomRoomTools>();
        editor.m_SetRoomToolServices(roomTools);
        Tarvex::editor::ui::CreateToolbars(editor);
        Lay();
    }
    ~BottomToolbarFixture() override { ClosePlanInEditor(editor, fixture); }

    std::shared_ptr<Tarvex::editor::ui::UIBottomToolbarCpp> Bottom() const
    {
        return std::dynamic_pointer_cast<Tarvex::editor::ui::UIBottomToolbarCpp>(ui->m_GetBottomToolbar());
    }

    // The bottom toolbar laid out for the view (with the refresh flag, the
    // switch picture follows the energy view).
    void Lay(int refresh = 0)
    {
        if (const auto bottom = Bottom()) {
            PrepareToDrawStub prepare;
            bottom->m_BuildUI(editor, prepare, editor.m_clientRect, nullptr, 0, refresh, 0, 96);
        }
    }

    // The bottom toolbar's button showing the picture (image buttons of
    // every kind); fails the test when there is none.
    std::shared_ptr<Tarvex::editor::ui::CppUIImageButton> Button(const std::string& image) const
    {
        for (const auto& placed : WidgetsOf<Tarvex::editor::ui::CppUIImageButton>(*Bottom()))
            if (placed.widget->m_image && placed.widget->m_image->m_shownImageName == image)
                return placed.widget;
        ADD_FAILURE() << "no button showing " << image;
        return {};
    }
    CMRect RectOf(const std::string& image) const
    {
        const auto button = Button(image);
        return button ? Bottom()->m_GetElementRect(button.get()) : CMRect();
    }
    bool Enabled(const std::string& image) { return Button(image)->m_IsEnabled(editor); }

    // Runs the button's action in a pass, then the passes it scheduled.
    void Run(const std::string& image)
    {
        const std::shared_ptr<CAction> action = Button(image)->m_action;
        editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) { EXPECT_TRUE(action->RunAction(cycle)); });
        editor.m_RunScheduledPasses();
        Lay();
    }
    void RunAction(const std::shared_ptr<CAction>& action)
    {
        editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) { EXPECT_TRUE(action->RunAction(cycle)); });
        editor.m_RunScheduledPasses();
    }

    // A stand-in for the frame's preparation, which the toolbar does not use.
    class PrepareToDrawStub : public Tarvex::editor::PrepareToDraw {
    public:
        void m_Prepare(CQVRBaseApp_Edit& /*app*/, Tarvex::editor::Tracker& /*tracker*/,
                       const std::shared_ptr<Tarvex::editor::DrawDataForFloorInEditor>& /*floorData*/) override
        {
        }
        void m_PrepareElement(CQVRBaseApp_Edit& /*app*/, Tarvex::editor::Tracker& /*tracker*/) override { }
    };

    PlanFixture fixture;
    std::shared_ptr<CRoom> room;
    std::shared_ptr<BottomRoomTools> roomTools;
};

} // namespace tarvex_test
