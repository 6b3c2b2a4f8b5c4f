/*
 * Creates, replaces and lends out the toolbars of one editor by way of the UI object that
 * GetEditorUi finds. The free functions hold the shared work, and the Toolbars methods forward to
 * them or act on the UI object directly; without a UI object the toolbars are left as they are.
 * InstallToolbars puts a Toolbars object in place as the editor's toolbar role, and the lookup
 * functions find it again by dynamic_cast, with a fallback for another role. Taking the bottom
 * toolbar and giving it back form a pair, joined by a holder that the caller keeps in between.
 */
#include "ui/toolbars/Toolbars.h"

#include <string>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/FrameServices.h"
#include "ui/CQVRIfcUI.h"
#include "editor/CurrentCycle.h"
#include "core/CQVRObject.h"
#include "ui/CppUIMain2.h"
#include "ui/toolbars/UIBottomToolbarCpp.h"
#include "ui/toolbars/TopToolbarChoice.h"
#include "ui/toolbars/UILinks.h"
#include "ui/toolbars/UITopToolbarCpp.h"

namespace Tarvex::editor::ui {

namespace {

// The bottom toolbar while the ghost holds it out of the UI.
class HeldBottomToolbar : public CQVRObject {
public:
    explicit HeldBottomToolbar(std::shared_ptr<CppUIMain2> toolbar) : m_toolbar(std::move(toolbar)) { }
    // Shares ownership, so the toolbar stays alive after the UI has let go of it.
    std::shared_ptr<CppUIMain2> m_toolbar;
};

} // namespace

void CreateToolbars(CQVRBaseApp_Edit& app)
{
    CQVRIfcUI* ui = GetEditorUi(app);
    if (!ui)
        return;
    app.m_state->m_ClearHover();
    // Lays the toolbars out again and empties the click list.
    ui->m_ReplaceTopToolbar(app, std::make_shared<UITopToolbarCpp>(app));
    ui->m_SetBottomToolbar(app, std::make_shared<UIBottomToolbarCpp>(app));
}

void ResetUi(CQVRBaseApp_Edit& app)
{
    CQVRIfcUI* ui = GetEditorUi(app);
    if (!ui)
        return;
    // The deletion comes first: done after CreateToolbars, it would drop the new toolbars as well.
    ui->m_DeleteAll(app);
    CreateToolbars(app);
}

void Toolbars::m_UpdateTopToolbar(CQVRBaseApp_Edit& app) { UpdateTopToolbar(app); }

void Toolbars::m_CreateToolbars(CQVRBaseApp_Edit& app) { CreateToolbars(app); }

void Toolbars::m_ResetUI(CQVRBaseApp_Edit& app)
{
    ResetUi(app);
    // Runs even if ResetUi found no UI object, because its early return leaves only the free
    // function.
    ToolbarServices::m_ResetUI(app);
}

std::shared_ptr<CQVRObject> Toolbars::m_TakeBottomToolbar(CQVRBaseApp_Edit& app)
{
    CQVRIfcUI* ui = GetEditorUi(app);
    if (!ui || !ui->m_GetBottomToolbar())
        return {};
    // Held in a local pointer before the UI's slot is cleared, so that clearing it cannot destroy
    // the toolbar.
    std::shared_ptr<CppUIMain2> taken = ui->m_GetBottomToolbar();
    ui->m_SetBottomToolbar(app, nullptr);
    return std::make_shared<HeldBottomToolbar>(std::move(taken));
}

std::shared_ptr<FramePanel> Toolbars::m_MakeLinksPanel(CQVRBaseApp_Edit& app, const std::string& name, int32_t width,
                                                       int32_t height, int32_t first, int32_t second)
{
    CQVRIfcUI* ui = GetEditorUi(app);
    if (!ui)
        return {};
    // A panel is both registered with the UI under its key and returned. An unknown name returns
    // before any registration and leaves both keys as they were.
    if (name == "UIEpcLinks") {
        auto panel = std::make_shared<UIEpcLinks>(app, width, height, first, second);
        ui->m_SetPanel(FrameUi::s_energyLinksKey, panel);
        return panel;
    }
    if (name != "UIBottomRightLinks")
        return {};
    auto panel = std::make_shared<UIBottomRightLinks>(app, width, height, first, second);
    ui->m_SetPanel(FrameUi::s_bottomRightLinksKey, panel);
    return panel;
}

void Toolbars::m_GiveBackBottomToolbar(CQVRBaseApp_Edit& app, std::shared_ptr<CQVRObject> toolbar)
{
    CQVRIfcUI* ui = GetEditorUi(app);
    // An empty pointer, as m_TakeBottomToolbar returns when there was nothing to take, casts to
    // null and is ignored below.
    auto* held = dynamic_cast<HeldBottomToolbar*>(toolbar.get());
    if (!ui || !held || ui->m_GetBottomToolbar())
        return;
    ui->m_SetBottomToolbar(app, held->m_toolbar);
}

void Toolbars::m_SetBottomToolbarServices(std::shared_ptr<BottomToolbarServices> services)
{
    // Null brings back neutral services, so the pointer is never empty and
    // m_GetBottomToolbarServices can dereference it without a check.
    m_bottomToolbarServices = services ? std::move(services) : std::make_shared<BottomToolbarServices>();
}

void Toolbars::m_LogMissingHelpAddressOnce(CQVRBaseApp_Edit& app)
{
    if (m_helpAddressMissingLogged)
        return;
    // Never cleared again, so only a new Toolbars object would log the message a second time.
    m_helpAddressMissingLogged = true;
    app.m_AddToLog("Help: no help page address (\"WebSiteAddress\" of config.txt); nothing opened\r\n");
}

BottomToolbarServices& GetBottomToolbarServices(CQVRBaseApp_Edit& app)
{
    if (auto* toolbars = dynamic_cast<Toolbars*>(&app.m_GetToolbarServices()))
        return toolbars->m_GetBottomToolbarServices();
    // One object per thread, made by the first call that gets here and reused by later ones, so
    // the reference stays valid until the thread ends.
    thread_local BottomToolbarServices neutral;
    return neutral;
}

void LogMissingHelpAddressOnce(CQVRBaseApp_Edit& app)
{
    if (auto* toolbars = dynamic_cast<Toolbars*>(&app.m_GetToolbarServices()))
        toolbars->m_LogMissingHelpAddressOnce(app);
}

// The online action is ignored, and the offline one runs at once, before this returns, instead of
// being queued.
void BottomToolbarServices::m_TryToConnect(CurrentCycle& cycle, std::shared_ptr<CAction> /*online*/,
                                           std::shared_ptr<CAction> offline)
{
    // No probe: the editor goes on working offline.
    if (offline)
        offline->m_Run(cycle, cycle.m_GetApp());
}

// Until this has run, GetBottomToolbarServices and LogMissingHelpAddressOnce find only their
// fallbacks. The returned pointer lets the caller fill in the role's services and dialog maker
// afterwards.
std::shared_ptr<Toolbars> InstallToolbars(CQVRBaseApp_Edit& app)
{
    auto toolbars = std::make_shared<Toolbars>();
    app.m_SetToolbarServices(toolbars);
    return toolbars;
}

} // namespace Tarvex::editor::ui
