#include "ui/toolbars/Toolbars.h"

#include <string>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/FrameServices.h"
#include "ui/CQVRIfcUI.h"
#include "ui/toolbars/UITopToolbarCpp.h"

namespace Tarvex::editor::ui {

namespace {

// The top toolbar on show is the frame's: a tool may have put one
// there of its own.
std::string ShownTopToolbarName(CQVRBaseApp_Edit& app, CQVRIfcUI& ui)
{
    const FrameUi* frame = ui.m_GetUi(app);
    const std::shared_ptr<FramePanel> shown = frame ? frame->topToolbar : nullptr;
    return shown ? shown->m_GetName() : std::string();
}

constexpr const char* s_addressToolbarName = "UITopToolbarAddress";

} // namespace

void CreateToolbars(CQVRBaseApp_Edit& app)
{
    CQVRIfcUI* ui = GetEditorUi(app);
    if (!ui)
        return;
    app.m_state->m_ClearHover();
    // Lays the toolbars out again and empties the click list.
    ui->m_ReplaceTopToolbar(app, std::make_shared<UITopToolbarCpp>(app));
}

void ResetUi(CQVRBaseApp_Edit& app)
{
    CQVRIfcUI* ui = GetEditorUi(app);
    if (!ui)
        return;
    ui->m_DeleteAll(app);
    CreateToolbars(app);
}

void Toolbars::m_UpdateTopToolbar(CQVRBaseApp_Edit& app)
{
    if (!app.m_IsPlanOpen() || app.m_IsRoomCreatorRunning() || app.m_IsQuickDrawRunning())
        return;
    CQVRIfcUI* ui = GetEditorUi(app);
    if (!ui)
        return;
    const std::string shown = ShownTopToolbarName(app, *ui);
    if (shown == s_mainToolbarName || shown == s_addressToolbarName)
        return;
    ui->m_ReplaceTopToolbar(app, std::make_shared<UITopToolbarCpp>(app));
}

void Toolbars::m_CreateToolbars(CQVRBaseApp_Edit& app) { CreateToolbars(app); }

void Toolbars::m_ResetUI(CQVRBaseApp_Edit& app)
{
    ResetUi(app);
    ToolbarServices::m_ResetUI(app);
}

std::shared_ptr<Toolbars> InstallToolbars(CQVRBaseApp_Edit& app)
{
    auto toolbars = std::make_shared<Toolbars>();
    app.m_SetToolbarServices(toolbars);
    return toolbars;
}

} // namespace Tarvex::editor::ui
