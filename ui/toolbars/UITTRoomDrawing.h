#pragma once

// The panels shown while a room is drawn: QuickDraw's ("UITTQuickDraw",
// rebuilt with QuickDraw's current hint whenever the toolkit rebuilds it)
// and the wall-by-wall room creator's ("tt_roomcreator"). Both offer the
// other drawing method, and Cancel; the room creator's also takes back the
// last corner.
//
// The panels know their tool by a plain pointer and, like their actions,
// weakly: they act only while the editor's room tools still hold that very
// tool, so an action whose tool has ended does nothing (even when a new tool
// took the old one's memory).

#include <memory>

#include "ui/ClickableAction.h"
#include "ui/toolbars/TopPanelFrame.h"

namespace Tarvex::editor::quickdraw {
class QuickDraw;
}
namespace Tarvex::editor::roomcreator {
class RoomCreator;
}

namespace Tarvex::editor::ui {

inline constexpr const char* s_quickDrawPanelName = "UITTQuickDraw";
inline constexpr const char* s_roomCreatorPanelName = "tt_roomcreator";

// The QuickDraw state the editor's room tools run, when it is the one given;
// else empty.
std::weak_ptr<quickdraw::QuickDraw> RunningQuickDraw(CQVRBaseApp_Edit& app, const quickdraw::QuickDraw* quickDraw);
// The QuickDraw state while the editor's room tools still run it; else null.
std::shared_ptr<quickdraw::QuickDraw> HeldQuickDraw(CQVRBaseApp_Edit& app,
                                                    const std::weak_ptr<quickdraw::QuickDraw>& quickDraw);
// The room creator while the editor's room tools still run it; else null.
std::shared_ptr<roomcreator::RoomCreator> HeldRoomCreator(CQVRBaseApp_Edit& app,
                                                          const std::weak_ptr<roomcreator::RoomCreator>& creator);

// An action of a QuickDraw panel: the editor and the QuickDraw state.
class QuickDrawPanelAction : public ClickableAction {
public:
    QuickDrawPanelAction(CQVRBaseApp_Edit& app, std::weak_ptr<quickdraw::QuickDraw> quickDraw)
        : m_app(&app), m_quickDraw(std::move(quickDraw))
    {
    }
    std::shared_ptr<quickdraw::QuickDraw> m_Held() const { return HeldQuickDraw(*m_app, m_quickDraw); }
    // The tool still runs and no outline is being dragged.
    bool m_IsIdle() const;

    CQVRBaseApp_Edit* m_app;
    std::weak_ptr<quickdraw::QuickDraw> m_quickDraw;
};

// An action of a room creator panel: the editor and the room creator.
class RoomCreatorPanelAction : public ClickableAction {
public:
    RoomCreatorPanelAction(CQVRBaseApp_Edit& app, std::weak_ptr<roomcreator::RoomCreator> creator)
        : m_app(&app), m_creator(std::move(creator))
    {
    }
    std::shared_ptr<roomcreator::RoomCreator> m_Held() const { return HeldRoomCreator(*m_app, m_creator); }

    CQVRBaseApp_Edit* m_app;
    std::weak_ptr<roomcreator::RoomCreator> m_creator;
};

// Queues the end of QuickDraw, or, on a plan of one empty floor, the question
// whether to cancel the plan (nothing when the tool has ended).
void CancelQuickDrawFromPanel(const QuickDrawPanelAction& action, const char* closeLabel);

class UITTQuickDraw : public TopPanel {
public:
    UITTQuickDraw(CQVRBaseApp_Edit& app, quickdraw::QuickDraw& quickDraw);
    ~UITTQuickDraw() override;

    // Builds the panel afresh (with the current hint) and lays it out.
    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    void m_Build(CQVRBaseApp_Edit& app);

    quickdraw::QuickDraw* m_quickDraw = nullptr;
    std::weak_ptr<quickdraw::QuickDraw> m_quickDrawRef;

    // Disabled while an outline is dragged, and without a LiDAR sensor.
    class SwitchToLidar : public QuickDrawPanelAction {
    public:
        using QuickDrawPanelAction::QuickDrawPanelAction;
        bool RunAction(CurrentCycle& cycle) override;
        bool IsEnabled() override;
    };
    // Disabled while an outline is dragged. Ends QuickDraw, then chooses
    // the start wall (a floor with rooms) or starts the room creator.
    class SwitchToWallByWall : public QuickDrawPanelAction {
    public:
        using QuickDrawPanelAction::QuickDrawPanelAction;
        bool RunAction(CurrentCycle& cycle) override;
        bool IsEnabled() override;
    };
    class Cancel : public QuickDrawPanelAction {
    public:
        using QuickDrawPanelAction::QuickDrawPanelAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
};

class UITTRoomCreator : public TopPanel {
public:
    UITTRoomCreator(CQVRBaseApp_Edit& app, roomcreator::RoomCreator& creator);
    ~UITTRoomCreator() override;

    roomcreator::RoomCreator* m_creator = nullptr;
    std::weak_ptr<roomcreator::RoomCreator> m_creatorRef;

    class UndoLastCorner : public RoomCreatorPanelAction {
    public:
        using RoomCreatorPanelAction::RoomCreatorPanelAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    class SwitchToLidar : public RoomCreatorPanelAction {
    public:
        using RoomCreatorPanelAction::RoomCreatorPanelAction;
        bool RunAction(CurrentCycle& cycle) override;
        bool IsEnabled() override;
    };
    class SwitchToQuickDraw : public RoomCreatorPanelAction {
    public:
        using RoomCreatorPanelAction::RoomCreatorPanelAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    // Esc. On a plan of one empty floor asks whether to cancel the plan;
    // else ends the creator.
    class Cancel : public RoomCreatorPanelAction {
    public:
        using RoomCreatorPanelAction::RoomCreatorPanelAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
};

// Opens the choice of the wall a room drawn wall by wall starts from.
class OpenWallByWall : public CAction {
public:
    bool RunActionWithApp(CQVRBaseApp_Edit& app) override;
};

} // namespace Tarvex::editor::ui
