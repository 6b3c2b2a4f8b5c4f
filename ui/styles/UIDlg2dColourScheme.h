#pragma once

// The colour scheme page of the plan's 2D style ("fc"): five schemes as
// large buttons, the stored one highlighted. Black and White and Black and
// Gold are stored at once; Patchwork, By Room Type and Custom are stored and
// open the page of the scheme's own colours.

#include <cstdint>

#include "ui/ClickableAction.h"
#include "ui/styles/StylePage.h"

namespace Tarvex::editor::ui {

class UIDlg2dColourScheme : public StylePage {
public:
    static constexpr const char* kName = "UIDlg2dColourScheme";

    explicit UIDlg2dColourScheme(CQVRBaseApp_Edit& app);
    ~UIDlg2dColourScheme() override;

    void m_BuildRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows) override;

    class Patchwork : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    class ByRoomType : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // Stores "fc" 8 (queued), then queues the opening of the custom colours
    // page, so that the page is read after the scheme is stored.
    class ClickCustom : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    class OpenCustomColoursSettings : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };

    int32_t m_optionRowHeight = 42;
    int32_t m_buttonWidth = 150;
};

} // namespace Tarvex::editor::ui
