/*
 * Builds the 3D images page from the plan's image settings, with one of three render blocks: ask,
 * wait or finished. Construction takes the editor's toolbars and destruction gives them back, so
 * the object's lifetime brackets the time it stands in for the editor. A key made of the shown
 * values is compared at each rebuild check, which is how a render state changed by a server reply
 * reaches the rows. The actions behind the buttons test the state again when they run, or carry a
 * flag fixed when the rows were built. Closing sends a changed plan off first and then queues the
 * close.
 */
#include "ui/styles/UIDlg3dOptions.h"

#include "api/cloud/SaveToServer.h"
#include "core/CCommonFile.h"
#include "core/TextHelpers.h"
#include "editor/AppAnimations.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/ExportServices.h"
#include "editor/SaveFormat.h"
#include "editor/StyledTextWidth.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIMain2.h"
#include "ui/CppUIWidgets.h"
#include "ui/export/BesidePreview.h"
#include "ui/export/UIDlg2dOptions.h"
#include "ui/export/UIDlgTypeAndSize.h"
#include "ui/styles/Render3dReplies.h"
#include "ui/styles/StylePage.h"
#include "ui/styles/UIDlg3dFlooring.h"
#include "ui/styles/UIDlg3dStyle.h"
#include "ui/toolbars/UIBottomToolbarCpp.h"

namespace Tarvex::editor::ui {

namespace render_dialog_rows {

void AddBlockSeparator(CppUIRowSet& rows) { rows.m_AddSeparatorLine(0, 8, 0x404040); }

} // namespace render_dialog_rows

using namespace render_dialog_rows;

// ---- the pages that stand in for the editor --------------------------------------------------

void StandInToolbars::m_Take(CQVRBaseApp_Edit& app)
{
    CQVRIfcUI* ui = GetEditorUi(app);
    if (!ui)
        return;
    // The old toolbars are kept before either is taken off, because these two members are all that
    // m_GiveBack has to restore from.
    m_top = ui->m_GetTopToolbar();
    m_bottom = ui->m_GetBottomToolbar();
    ui->m_RemoveTopToolbar(app);
    ui->m_SetBottomToolbar(app, std::make_shared<UIBottomToolbarCpp>(app));
}

void StandInToolbars::m_GiveBack(CQVRBaseApp_Edit& app)
{
    CQVRIfcUI* ui = GetEditorUi(app);
    if (!ui || !ui->m_GetBottomToolbar())
        return;
    ui->m_SetBottomToolbar(app, nullptr);
    ui->m_RemoveTopToolbar(app);
    if (m_top)
        ui->m_SetTopToolbar(app, std::move(m_top));
    if (m_bottom)
        ui->m_SetBottomToolbar(app, std::move(m_bottom));
}

void Upload3dPageChanges(CurrentCycle& cycle, const std::string& label)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    CQVRData* plan = app.m_GetData();
    if (!plan)
        return;
    // Autosave is held off while the plan is written out. A std::exception from the writer is
    // caught and logged, so that control still reaches the line that turns autosave on again.
    app.m_state->m_autoSaveEnabled = false;
    std::string xml;
    try {
        xml = app.m_GetDocumentAsXml(*plan, true, "2025.05.26.0", false);
    } catch (const std::exception& error) {
        app.m_AddToErrorLog(label + ": the plan could not be written: " + error.what());
    }
    app.m_state->m_autoSaveEnabled = true;
    StyleQueue(app,
               std::make_shared<CUIGroupDialogs::ShowCentredMessage>(
                   StyleText(app, &Strings::m_UploadingData2, "Uploading your data..."), nullptr),
               "Upload3dPageChanges");
    AttemptSave(cycle, app, xml, 0, std::make_shared<SaveToServer::SaveAndContinueResult>(), label);
}

void CloseStandInPage(CurrentCycle& cycle, const std::string& label)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const CQVRData* plan = app.m_GetData();
    // A first-change tick of 0 stands for an unchanged plan. The close below is queued whether or
    // not anything is uploaded, so an untouched page simply closes.
    if (plan && plan->m_firstChangeTick != 0 && !plan->m_floors.empty())
        Upload3dPageChanges(cycle, label);
    StyleQueue(app, std::make_shared<CppUIDialog2::CloseOneDialog>(), "CloseStandInPage");
}

// ---- the dialog ------------------------------------------------------------------------------

UIDlg3dOptions::UIDlg3dOptions(CQVRBaseApp_Edit& app) : CppUIDialog2(app, kName, 250, 370, StylePageStyle())
{
    PresentBesidePreview(*this);
    // Cleared here and again in the destructor, so this page neither starts nor ends with the flag
    // set.
    app.m_state->m_3dFlooringOpen = false;
    m_toolbars.m_Take(app);
}

UIDlg3dOptions::~UIDlg3dOptions()
{
    CQVRBaseApp_Edit& app = m_GetApp();
    app.m_state->m_3dFlooringOpen = false;
    m_DropPulse();
    m_toolbars.m_GiveBack(app);
}

std::shared_ptr<UIDlg3dOptions> UIDlg3dOptions::m_Open(CQVRBaseApp_Edit& app)
{
    // The pulse and polling start here and not in the constructor: PollRenderStatus needs a weak
    // pointer to the dialog, and there is none until make_shared has returned. The tick handed
    // over is the time of opening, so the one-hour limit counts from here and not from the moment
    // the render was asked for.
    auto dialog = std::make_shared<UIDlg3dOptions>(app);
    OpenStyleDialog(app, dialog);
    if (Is3dRenderRequested(*app.m_state->m_imageSettings)) {
        dialog->m_StartPulse(app);
        app.m_timers.m_AddPendingTimer(std::make_shared<PollRenderStatus>(dialog, app.m_GetTickCount()), 10000,
                                       "UIDlg3dOptions::m_Open");
    }
    return dialog;
}

int32_t UIDlg3dOptions::m_RenderBlock(const CQVRBaseApp_Edit& app)
{
    const PlanImageSettings& images = *app.m_state->m_imageSettings;
    // Tested before the finished state, so that while a new render is in progress the rows show
    // the waiting text even if an earlier image is there.
    if (Is3dRenderRequested(images))
        return 1;
    return Has3dRender(images) ? 2 : 0;
}

bool UIDlg3dOptions::m_IsForCustomer(const CQVRBaseApp_Edit& app) { return IsPlanForCustomer(app, true); }

std::string UIDlg3dOptions::m_GetSendToAddress(const CQVRBaseApp_Edit& app)
{
    return GetEmailAddressForOptions(app, true);
}

std::string UIDlg3dOptions::m_FlooringText(const CQVRBaseApp_Edit& app)
{
    const CQVRData* plan = app.m_GetData();
    // Without a plan or a current floor the pointer is null and the text falls through to
    // "Wooden".
    const std::shared_ptr<CFloor> floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    if (floor && floor->m_defaultFlooringTypeFor3d == 1)
        return StyleText(app, &Strings::m_Carpeted, "Carpeted");
    return StyleText(app, &Strings::m_Wooden, "Wooden");
}

uint32_t UIDlg3dOptions::m_RenderingColour(CQVRBaseApp_Edit& app) const
{
    const uint32_t base = 0xC0C0C0;
    if (!m_animation)
        return base;
    // The colour is a function of the time since the pulse began, so nothing has to be stepped or
    // stored between draws.
    return RenderingPulseColour(base, app.m_GetTickCount() - m_animation->m_startTick);
}

void UIDlg3dOptions::m_StartPulse(CQVRBaseApp_Edit& app)
{
    // Ending an earlier pulse first leaves at most one running, even when a start follows a start.
    // The new one begins again from the current tick.
    m_DropPulse();
    const CMRect rect = m_GetRect();
    m_animation
        = std::make_shared<Animation>(app.m_GetTickCount(), rect.m_left, rect.m_top, rect.m_right, rect.m_bottom);
    app.m_animations.m_AddAnimation(app, m_animation);
    InvalidateWholeView(app);
}

void UIDlg3dOptions::m_DropPulse()
{
    if (m_animation)
        m_animation->m_finished = true;
    m_animation.reset();
}

std::string UIDlg3dOptions::m_BuildKey(CQVRBaseApp_Edit& app) const
{
    // Holds each changing value the rows show, apart from the pulse colour. With English texts, a
    // plan in block 0 that is not for a customer and has wooden floors gives "0yWooden|" followed
    // by the address. The bar keeps the flooring text and the address from running together. A new
    // row that depends on other state needs that state added here, or it will not refresh.
    std::string key = std::to_string(m_RenderBlock(app));
    key += m_IsForCustomer(app) ? "c" : "y";
    key += m_FlooringText(app);
    key += "|";
    key += m_GetSendToAddress(app);
    return key;
}

bool UIDlg3dOptions::m_NeedsRebuild(CQVRBaseApp_Edit& app, const CMRect& viewRect)
{
    // A live pulse answers first and spares building the key. The base class is asked last, for
    // the reasons of its own that it may have to rebuild.
    return m_animation || m_BuildKey(app) != m_builtFrom || CppUIDialog2::m_NeedsRebuild(app, viewRect);
}

void UIDlg3dOptions::m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third)
{
    DrawDialogBesideStylePreview(*this, app, drawing, first, second, third, true);
}

void UIDlg3dOptions::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                               CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                               int /*dpi*/)
{
    m_ClearLayout();
    // Stored on each build so that the next m_NeedsRebuild compares against what these rows show;
    // left out, the keys would go on differing and the page would be rebuilt at each check.
    m_builtFrom = m_BuildKey(app);
    // Weak on purpose: the buttons made below belong to this dialog, and a strong pointer inside
    // their actions would make the dialog keep itself alive.
    const std::weak_ptr<UIDlg3dOptions> self = FindOnDialogStack<UIDlg3dOptions>(app, this);
    auto columns = m_root->m_AddColumnSet();
    columns->m_AddColumn(8);
    auto rows = columns->m_AddColumn(0)->m_AddRowSet();
    columns->m_AddColumn(8);
    m_AddTitleBarWithBack(app, *rows, StyleText(app, &Strings::m_N3DImages, "3D Images"), 32,
                          std::make_shared<Close3dOptions>());
    rows->m_AddRow(0);

    const bool forCustomer = m_IsForCustomer(app);
    // Exactly one of the two calls to this runs: for a customer the block comes first, above the
    // flooring, otherwise it follows the render block. It captures by reference, so it must not be
    // kept beyond this build.
    const auto addWhoFor = [&] {
        m_planIsForSet = AddThisPlanIsForBlock(app, *rows, m_ownStyle, forCustomer,
                                               std::make_shared<UIDlg2dOptions::OnChangeThisPlanIsFor>(true));
        AddBlockSeparator(*rows);
    };
    if (forCustomer)
        addWhoFor();

    // The flooring.
    TextStyle link = m_ownStyle.m_linkTextStyle;
    link.m_weight = 1;
    TextStyle orange = link;
    orange.m_size = 14;
    orange.m_colour = 0xD08900;
    rows->m_AddRow(24)->m_AddHyperlink("Flooring Material...", orange,
                                       1, 0, std::make_shared<OpenFlooringDialog>(app), "flooring");
    rows->m_AddRow(16)->m_AddText("General rooms on this floor will be", m_ownStyle.m_normalTextStyle, 1, 0);
    rows->m_AddRow(16)->m_AddText("rendered as:", m_ownStyle.m_normalTextStyle, 1, 0);
    TextStyle flooring = link;
    flooring.m_colour = 0xEBEBEB;
    // The flooring text is a link as well and opens the same page as the heading above it.
    rows->m_AddRow(32)->m_AddHyperlink(m_FlooringText(app), flooring, 1, 0, std::make_shared<OpenFlooringDialog>(app),
                                       "flooringType");
    AddBlockSeparator(*rows);

    // The render block.
    const TextStyle hint = SecondLineStyle();
    std::string sendTo = "Will send to ";
    sendTo += m_GetSendToAddress(app);
    const int32_t block = m_RenderBlock(app);
    const TextStyle& caption = m_ownStyle.m_normalButtons.m_captionStyle;
    if (block == 1) {
        TextStyle heading = m_ownStyle.m_headingTextStyle;
        heading.m_size = 14;
        heading.m_weight = 1;
        // The colour is fixed when the row is built, which is why the text can pulse only if the
        // page is rebuilt for each step while m_animation is set.
        heading.m_colour = static_cast<int32_t>(m_RenderingColour(app));
        rows->m_AddRow(16)->m_AddText("Rendering...", heading, 1, 0);
        rows->m_AddRow(8);
        rows->m_AddRow(12)->m_AddText("This usually only takes a few minutes, but", hint, 1, 0);
        rows->m_AddRow(12)->m_AddText("could take longer at busy times.", hint, 1, 0);
        rows->m_AddRow(8);
        rows->m_AddRow(12)->m_AddText("Your image will be emailed to you, or you", hint, 1, 0);
        rows->m_AddRow(12)->m_AddText("can wait here until it's done.", hint, 1, 0);
    } else if (block == 2) {
        const PlanImageSettings& images = *app.m_state->m_imageSettings;
        const int32_t format = images.m_save3D.m_format;
        rows->m_AddRow(8);
        auto buttons = rows->m_AddRow(40)->m_AddColumnSet();
        const std::string send = "Send";
        // The width is the measured caption plus 56, which covers the 48 of the icon column and 8
        // to spare. A caption 30 wide gives a button of 86, leaving 38 for the text. The other two
        // buttons follow the same pattern with 32 plus 8 and 48 plus 12, so a changed icon column
        // needs its sum changed too.
        auto sendButton = buttons->m_AddColumn(0)->m_AddButton(
            m_ownStyle.m_normalButtons.m_look, "Send", MeasureStyledTextWidth(app, send, caption) + 56, 40, 0, 0,
            std::make_shared<UIDlg2dOptions::Email>(true, images.m_setRequestId3d), "");
        auto sendColumns = sendButton->m_AddColumnSet();
        sendColumns->m_AddColumn(48)->m_AddImage("email-blue-32x20.png", 32, 20, 0, 0);
        sendColumns->m_AddColumn(0)->m_AddText(send, caption, 1, 0);
        const std::string extension = ImageFormatName(format, false);
        const std::string address = app.m_GetData() ? app.m_GetData()->m_GetAddressText() : std::string();
        // The address is cleaned before the dot and extension are added, so the cleaning cannot
        // touch them. Without a plan the address is empty and the name is whatever the cleaning
        // makes of an empty text.
        std::string name = CCommonFile::m_MakeValidFileName(TrimLineBreaks(address));
        name += '.';
        name += extension;
        const std::string download = StyleText(app, &Strings::m_Download, "Download");
        auto downloadButton = buttons->m_AddColumn(0)->m_AddButton(
            m_ownStyle.m_normalButtons.m_look, "Download", MeasureStyledTextWidth(app, download, caption) + 40, 40, 0,
            0,
            std::make_shared<UIDlg2dDownload::AskForSaveLocation>(name, ImageFileTypeDescription(format), extension,
                                                                  std::make_shared<DownloadImage>(extension, self)),
            "");
        auto downloadColumns = downloadButton->m_AddColumnSet();
        downloadColumns->m_AddColumn(32)->m_AddImage("download.png", 32, 20, 0, 0);
        downloadColumns->m_AddColumn(0)->m_AddText(download, caption, 1, 0);
        rows->m_AddRow(32)->m_AddText(sendTo, hint, 1, 0);
    } else {
        rows->m_AddRow(8);
        const std::string render = StyleText(app, &Strings::m_Render, "Render");
        auto button = rows->m_AddRow(40)->m_AddButton(m_ownStyle.m_normalButtons.m_look, "Prepare3D",
                                                      MeasureStyledTextWidth(app, render, caption) + 60, 40, 0, 0,
                                                      std::make_shared<RenderAndSend>(self), "");
        auto inside = button->m_AddColumnSet();
        inside->m_AddColumn(48)->m_AddImage("email-blue-32x20.png", 32, 20, 0, 0);
        inside->m_AddColumn(0)->m_AddText(render, caption, 1, 0);
        rows->m_AddRow(32)->m_AddText(sendTo, hint, 1, 0);
    }
    AddBlockSeparator(*rows);

    if (!forCustomer)
        addWhoFor();

    // The style.
    auto style = rows->m_AddRow(50)->m_AddRowSet();
    // The flag records the render state at build time. It stays current because a change of render
    // block changes the key and so rebuilds this row with a new action.
    style->m_AddRow(24)->m_AddHyperlink(StyleText(app, &Strings::m_ChangeStyle, "Change Style..."), orange, 1, 0,
                                        std::make_shared<ChangeStyle>(block == 1), "changeStyle");
    style->m_AddRow(16)->m_AddText(StyleText(app, &Strings::m_FontFormatLogoMore, "Font, format, logo and more."),
                                   hint, 1, 0);
    rows->m_AddRow(0);
    m_Layout(app);
}

// ---- user actions ---------------------------------------------------------------------------

bool UIDlg3dOptions::OpenFlooringDialog::IsEnabled()
{
    return !Is3dRenderRequested(*m_app->m_state->m_imageSettings);
}

bool UIDlg3dOptions::OpenFlooringDialog::RunAction(CurrentCycle& cycle)
{
    // Checked again at the click, since a render may have begun after the link was drawn. While
    // one is in progress the click is taken but opens nothing.
    if (IsEnabled())
        OpenStyleDialog(cycle.m_GetApp(), std::make_shared<UIDlg3dFlooring>(cycle.m_GetApp()));
    return true;
}

bool UIDlg3dOptions::RenderAndSend::IsEnabled()
{
    const auto dialog = m_dialog.lock();
    // A closed dialog counts as disabled, and so does a render that is in progress or already
    // finished: a new one can be asked for in block 0 alone.
    return dialog && UIDlg3dOptions::m_RenderBlock(dialog->m_GetApp()) == 0;
}

bool UIDlg3dOptions::RenderAndSend::RunAction(CurrentCycle& cycle)
{
    if (IsEnabled())
        StyleQueue(cycle.m_GetApp(), std::make_shared<Prepare3dApiCall>(m_dialog),
                   "UIDlg3dOptions::RenderAndSend::RunAction");
    return true;
}

bool UIDlg3dOptions::ChangeStyle::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (m_renderActive) {
        // The follow-up is the same action with the flag off, so its second run goes on to open
        // the page and cannot ask for the status again. A reply that cannot be read runs no
        // follow-up, and then the page stays closed.
        StyleQueue(app, std::make_shared<CheckActiveRenderStatus>(std::make_shared<ChangeStyle>(false)),
                   "UIDlg3dOptions::ChangeStyle::RunAction");
        return true;
    }
    const PlanImageSettings& images = *app.m_state->m_imageSettings;
    // The preview is fetched just for a finished render that has none yet, so opening the page
    // repeatedly does not load it anew once it is held.
    if (Has3dRender(images) && images.m_save3D.m_previewImage.empty())
        app.m_GetExportServices().m_Request3dPreview(cycle, false);
    OpenStyleDialog(app, UIDlg3dStyle::m_Make(app));
    return true;
}

bool UIDlg3dOptions::Close3dOptions::RunAction(CurrentCycle& cycle)
{
    CloseStandInPage(cycle, "UIDlg3dOptions::SaveChanges");
    return true;
}

} // namespace Tarvex::editor::ui
