/*
 * Holds the base of the style pages and the helpers they share for texts, queuing, settings and
 * separators. A StylePage remembers the style text and the extra key its rows were built from.
 * When m_NeedsRebuild finds that either has changed, m_BuildUI clears the rows, lets the derived
 * page add them again through m_BuildRows and lays them out. A button therefore only has to change
 * the stored text, and the new selection shows at the next build.
 */
#include "ui/styles/StylePage.h"

#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/SaveFormat.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIWidgets.h"
#include "ui/export/BesidePreview.h"

namespace Tarvex::editor::ui {

CppUIStyle StylePageStyle()
{
    CppUIStyle style;
    GetFinishedDialogStyle(style);
    return style;
}

std::string StyleText(const CQVRBaseApp_Edit& app, std::string (Strings::*get)() const, const char* fallback)
{
    const Strings* strings = app.m_GetStrings();
    return strings ? (strings->*get)() : std::string(fallback);
}

void StyleQueue(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action, const char* source)
{
    app.m_QueueActionWithSource(std::move(action), source);
    // Woken after the action is queued, so that the editor finds it there when it runs.
    app.m_WakeUp();
}

void OpenStyleDialog(CQVRBaseApp_Edit& app, std::shared_ptr<CppUIDialog2> dialog)
{
    if (CQVRIfcUI* ui = GetEditorUi(app))
        ui->m_GetDialogGroup().m_OpenDialog(app, std::move(dialog));
}

bool StyleRequestInFlight(CQVRBaseApp_Edit& app)
{
    api::ApiClient* client = api::FindApiClient(app);
    // A missing client or a missing request object counts as nothing in flight.
    return client && client->m_GetApiRequests() && !client->m_GetApiRequests()->m_GetRequestIds().empty();
}

SaveFormat* StyleFormat(CQVRBaseApp_Edit& app, bool is3d)
{
    // The result points into the settings held by the app state, so look it up again when needed
    // and do not keep it.
    PlanImageSettings* settings = app.m_state ? app.m_state->m_imageSettings.get() : nullptr;
    if (!settings)
        return nullptr;
    if (is3d)
        return &settings->m_save3D;
    return &settings->m_save2D;
}

std::string StyleTextOf(CQVRBaseApp_Edit& app, bool is3d)
{
    const SaveFormat* format = StyleFormat(app, is3d);
    return format ? format->m_styleSettings : std::string();
}

bool PlanHasLogo(CQVRBaseApp_Edit& app)
{
    const PlanImageSettings* settings = app.m_state ? app.m_state->m_imageSettings.get() : nullptr;
    return settings && settings->m_hasLogo;
}

void AddThinSeparator(CppUIRowSet& rows)
{
    rows.m_AddRowWithPadding(1, 8, 0, 8, 0)->m_AddRectangle(0, 0, 0, 0, 0x202020, 1.0, 0, 0, false, CMRect(), 0);
}

void AddSpacedSeparator(CppUIRowSet& rows)
{
    rows.m_AddRow(4);
    AddThinSeparator(rows);
    rows.m_AddRow(4);
}

void AddSpacer16(CppUIRowSet& rows) { rows.m_AddRow(16); }

// The rows are not built here, because m_BuildRows is pure virtual until the derived class is
// constructed. A derived constructor calls m_Rebuild itself.
StylePage::StylePage(CQVRBaseApp_Edit& app, const std::string& name, int32_t width, int32_t height, bool is3d)
    : CppUIDialog2(app, name, width, height, StylePageStyle()), m_is3d(is3d)
{
    PresentBesidePreview(*this);
}

StylePage::~StylePage() = default;

std::string StylePage::m_BuildKey(CQVRBaseApp_Edit& /*app*/) { return {}; }

bool StylePage::m_NeedsRebuild(CQVRBaseApp_Edit& app, const CMRect& viewRect)
{
    // Must be joined exactly as in m_Rebuild, or the two would never match and the page would be
    // built again each time. The line break separates the style text from the key.
    const std::string from = StyleTextOf(app, m_is3d) + '\n' + m_BuildKey(app);
    return from != m_builtFrom || CppUIDialog2::m_NeedsRebuild(app, viewRect);
}

void StylePage::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                          CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                          int /*dpi*/)
{
    m_Rebuild(app);
    m_Layout(app);
}

void StylePage::m_Draw(CQVRBaseApp_Edit& app, Drawing& drawing, int first, int second, int third)
{
    DrawDialogBesideStylePreview(*this, app, drawing, first, second, third, m_is3d);
}

void StylePage::m_Rebuild(CQVRBaseApp_Edit& app)
{
    // Without this the new rows would be added below the old ones.
    m_ClearLayout();
    m_builtFrom = StyleTextOf(app, m_is3d) + '\n' + m_BuildKey(app);
    auto rows = m_root->m_AddRowSet();
    m_BuildRows(app, *rows);
}

std::shared_ptr<CppUIButton> StylePage::m_AddChoice(CppUIContainer& container, const std::string& caption,
                                                    bool selected, std::shared_ptr<CAction> action,
                                                    const std::string& name)
{
    // The look and both caption colours come from one set, so they change together. A selected
    // button keeps its action and can be pressed again.
    const CppUIButtonSet& set = selected ? m_ownStyle.m_selectedButtons : m_ownStyle.m_normalButtons;
    auto button = container.m_AddButton(set.m_look, name, 0, 0, 0, 0, action, std::string());
    button->m_AddCaption(caption, 0, 0, set.m_captionStyle, set.m_disabledCaptionColour);
    return button;
}

} // namespace Tarvex::editor::ui
