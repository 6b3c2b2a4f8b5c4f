/*
 * Builds a dialog of choices for the plan's 2D output in one of two arrangements and runs the
 * actions behind several of them. The arrangement follows IsPlanForCustomer, which looks up the
 * plan's current style id in the app's m_imageStyles; the same lookup supplies the name and e-mail
 * address shown. Changing who the plan is for alters that id in the image settings, so lookup,
 * texts and arrangement change together on the next build. The helpers that take is3d serve the 3D
 * settings in the same way. Larger steps, such as choosing a customer or confirming a transfer,
 * are passed on to other dialogs and queued actions.
 */
#include "ui/export/UIDlg2dOptions.h"

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/StyledTextWidth.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/SaveFormat.h"
#include "editor/StyleServices.h"
#include "editor/StyleSettings.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIMain2.h"
#include "ui/CppUIWidgets.h"
#include "ui/account/UIDlgChooseCustomer.h"
#include "ui/export/BesidePreview.h"
#include "ui/export/UIDlgTypeAndSize.h"

namespace Tarvex::editor::ui {

namespace TwoDOptionsDetail {

CppUIStyle OptionsStyle()
{
    CppUIStyle style;
    GetFinishedDialogStyle(style);
    return style;
}

// Finds the entry whose id equals the plan's current 2D or 3D style id; the first match wins. Null
// means that there are no image settings or that the id is not in the list. The pointer belongs to
// m_imageStyles, so use it at once and do not keep it while the list may change.
const CustomerAndStyleInfo* OptionsPlanCustomer(const CQVRBaseApp_Edit& app, bool is3d)
{
    if (!app.m_state || !app.m_state->m_imageSettings)
        return nullptr;
    const PlanImageSettings& images = *app.m_state->m_imageSettings;
    const int32_t id = is3d ? images.m_save3D.m_currentCustomerAndStyleId : images.m_save2D.m_currentCustomerAndStyleId;
    for (const auto& entry : app.m_imageStyles)
        if (entry && entry->m_id == id)
            return entry.get();
    return nullptr;
}

// Takes the text as a pointer to a Strings method, so that one function can serve all the captions
// and use the English fallback when no strings are loaded.
std::string OptionsText(const CQVRBaseApp_Edit& app, std::string (Strings::*text)() const, const char* fallback)
{
    const Strings* strings = app.m_GetStrings();
    return strings ? (strings->*text)() : std::string(fallback);
}

// Font 1, 10 points, normal weight, white: the dialog's small texts.
TextStyle OptionsSmallStyle(uint32_t colour = 0xFFFFFF)
{
    TextStyle style;
    style.m_fontId = 1;
    style.m_size = 10;
    style.m_weight = 0;
    style.m_colour = colour;
    return style;
}

// Queues the action under the given source name and then wakes the app, as a queued action alone
// does not do so here.
void OptionsQueue(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action, const char* source)
{
    app.m_QueueActionWithSource(std::move(action), source);
    app.m_WakeUp();
}

} // namespace TwoDOptionsDetail

using namespace TwoDOptionsDetail;

// An id without an entry gives an empty text, the same as an entry without an address;
// IsPlanForCustomer treats the two alike.
std::string GetPlanCustomerEmail(const CQVRBaseApp_Edit& app, bool is3d)
{
    const CustomerAndStyleInfo* entry = OptionsPlanCustomer(app, is3d);
    return entry ? entry->m_email : std::string();
}

// Reads the 2D settings only, unlike the e-mail lookup, which can serve both.
std::string GetPlanCustomerName(const CQVRBaseApp_Edit& app)
{
    const CustomerAndStyleInfo* entry = OptionsPlanCustomer(app, false);
    return entry ? entry->m_name : std::string();
}

// An entry counts as a customer only if its id is neither 0 nor the user's default style and it
// has an e-mail address. With a default of 7, id 7 gives false, and id 12 gives true only when its
// address is filled in. Reading m_state here relies on the lookup, which returns an entry only
// after checking it.
bool IsPlanForCustomer(const CQVRBaseApp_Edit& app, bool is3d)
{
    const CustomerAndStyleInfo* entry = OptionsPlanCustomer(app, is3d);
    return entry && entry->m_id != 0 && entry->m_id != app.m_state->m_defaultStyleId && !entry->m_email.empty();
}

std::string GetEmailAddressForOptions(const CQVRBaseApp_Edit& app, bool is3d)
{
    if (IsPlanForCustomer(app, is3d))
        return GetPlanCustomerEmail(app, is3d);
    // Without a customer the address comes from the "lastemail" setting.
    return app.m_settings.m_Get("lastemail");
}

// Makes the framed pair of radio buttons and returns their set, with 0 standing for "You" and 1
// for "A customer...". The initial value comes from forCustomer, which also adds the coloured
// background. The function keeps nothing itself; m_AddThisPlanIsForRows stores the set in the
// dialog.
std::shared_ptr<CppUIRadioButtonSet> AddThisPlanIsForBlock(CQVRBaseApp_Edit& app, CppUIRowSet& rows,
                                                           const CppUIStyle& style, bool forCustomer,
                                                           std::shared_ptr<CAction> onChange)
{
    auto row = rows.m_AddRowWithPadding(52, 8, 0, 8, 0);
    if (forCustomer)
        row->m_AddFilledRectangle(0x146400, 1.0, 0, 0, false, CMRect(), 0);
    auto inner = row->m_AddRowSet();
    inner->m_AddTextRow(OptionsText(app, &Strings::m_Plan, "This plan is for:"), 0, true);
    auto columns = inner->m_AddRow(20)->m_AddColumnSet();
    columns->m_AddColumn(16);
    const TextStyle& caption = style.m_normalButtons.m_captionStyle;
    auto you = columns->m_AddColumn(60)->m_AddRadioButtonWithStyle(OptionsText(app, &Strings::m_You, "You"), caption);
    auto customer = columns->m_AddColumn(0)->m_AddRadioButtonWithStyle(
        OptionsText(app, &Strings::m_Customer, "A customer..."), caption);
    auto set = std::make_shared<CppUIRadioButtonSet>(std::move(onChange));
    set->m_AddButton(0, you);
    set->m_AddButton(1, customer);
    set->m_SetValue(forCustomer ? 1 : 0);
    return set;
}

UIDlg2dOptions::UIDlg2dOptions(CQVRBaseApp_Edit& app) : CppUIDialog2(app, kName, 250, 370, OptionsStyle())
{
    PresentBesidePreview(*this);
    // Set after PresentBesidePreview, so that this value is the one that stands whatever that call
    // does to the dialog.
    m_dimOpacity = 0;
}

UIDlg2dOptions::~UIDlg2dOptions() = default;

void UIDlg2dOptions::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                               CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                               int /*dpi*/)
{
    // Old rows are cleared first, since each call adds the complete set again.
    m_ClearLayout();
    const bool forCustomer = IsPlanForCustomer(app);
    // Remembers which of the two arrangements the current rows belong to.
    m_forCustomer = forCustomer;
    // The customer arrangement has more blocks, including the transfer link, so its gaps are half
    // as high to fit the same dialog.
    const int32_t spacer = forCustomer ? 12 : 24;
    const std::shared_ptr<CppUIDialog2> self = FindDialogOnStack(app, this);
    // A click that no control takes closes the dialog.
    m_backgroundAction = std::make_shared<SaveAndClose>(self);

    auto rows = m_root->m_AddRowSet();
    const std::string title = OptionsText(app, &Strings::m_N2DOptions, "2D Options");
    if (self)
        m_AddTitleBarWithBackSaveAndClose(self, app, *rows, title);
    else
        m_AddTitleBarWithBack(app, *rows, title, 32, nullptr);

    // Device kinds 1 and 6 get the download button; the others get the integration ID in its
    // place. The download dialog has its own ID rows, so the ID need not be shown twice.
    const bool downloads = app.m_deviceKind == 1 || app.m_deviceKind == 6;
    // For a customer's plan the choice of recipient comes first and the transfer link last.
    // Otherwise e-mail and download lead, the recipient choice moves to the end and there is no
    // transfer block, since there is nobody to transfer to.
    if (forCustomer) {
        rows->m_AddRow(spacer);
        m_AddThisPlanIsForRows(app, *rows, true);
        rows->m_AddSeparatorLine(0, 8, 0x404040);
        rows->m_AddRow(spacer);
        m_AddEmailRows(app, *rows, true);
        if (downloads)
            m_AddDownloadRows(app, *rows);
        else
            m_AddIntegrationIdRows(app, *rows);
        rows->m_AddRow(spacer);
        rows->m_AddSeparatorLine(0, 8, 0x404040);
        m_AddChangeStyleRows(app, *rows, true);
        rows->m_AddRow(spacer);
        rows->m_AddSeparatorLine(0, 8, 0x404040);
        rows->m_AddRow(spacer);
        auto last = rows->m_AddRow(0)->m_AddRowSet();
        m_AddTransferRows(app, *last);
        last->m_AddRow(0);
    } else {
        rows->m_AddRow(spacer);
        m_AddEmailRows(app, *rows, false);
        rows->m_AddRow(12);
        if (downloads)
            m_AddDownloadRows(app, *rows);
        else
            m_AddIntegrationIdRows(app, *rows);
        rows->m_AddRow(spacer);
        rows->m_AddSeparatorLine(0, 8, 0x404040);
        auto last = rows->m_AddRow(0)->m_AddRowSet();
        last->m_AddRow(spacer);
        m_AddChangeStyleRows(app, *last, false);
        last->m_AddRow(8);
        m_AddThisPlanIsForRows(app, *last, false);
        last->m_AddRow(0);
    }
    // Must come after the last row is added, because it lays out what m_root holds by then.
    m_Layout(app);
}

void UIDlg2dOptions::m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third)
{
    DrawDialogBeside2dPreview(*this, app, drawing, first, second, third, true);
}

void UIDlg2dOptions::m_AddThisPlanIsForRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows, bool forCustomer)
{
    // The false selects the 2D settings, so a change of the radio buttons leaves the 3D recipient
    // alone. The set is replaced on each build along with its buttons.
    m_planIsForSet
        = AddThisPlanIsForBlock(app, rows, m_ownStyle, forCustomer, std::make_shared<OnChangeThisPlanIsFor>(false));
}

void UIDlg2dOptions::m_AddEmailRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows, bool forCustomer)
{
    auto columns = rows.m_AddRowWithPadding(56, 8, 0, 8, 0)->m_AddColumnSet();
    // The request id is read while the button is built, and the action keeps that value; a later
    // change of the id reaches it only through a new build.
    auto button = columns->m_AddColumn(40)->m_AddButton(
        m_ownStyle.m_normalButtons.m_look, "email", 44, 44, 0, 0,
        std::make_shared<Email>(false, static_cast<uint64_t>(app.m_state->m_imageSettings->m_setRequestId2d)), "Enter");
    button->m_AddRowSet()->m_AddRow(30)->m_AddImage("email-blue-32x20.png", 32, 20, 0, 0);
    auto texts = columns->m_AddColumnWithPadding(0, 8, 0, 8, 0)->m_AddRowSet();
    texts->m_AddRow(0);
    std::string first = OptionsText(app, &Strings::m_SendImagesLinks, "Send images and links to");
    if (forCustomer)
        first += GetPlanCustomerName(app);
    texts->m_AddRow(16)->m_AddText(first, OptionsSmallStyle(), 1, 0);
    // The customer's address takes the link colour to stand out from the user's own, which is
    // white. Both are plain text without an action; the button beside them does the sending.
    const uint32_t colour = forCustomer ? m_ownStyle.m_linkTextStyle.m_colour : 0xFFFFFFu;
    texts->m_AddRow(16)->m_AddText(GetEmailAddressForOptions(app), OptionsSmallStyle(colour), 1, 0);
    texts->m_AddRow(0);
}

// Takes the same place in both arrangements as m_AddIntegrationIdRows, and m_BuildUI calls just
// one of the two.
void UIDlg2dOptions::m_AddDownloadRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows)
{
    auto columns = rows.m_AddRowWithPadding(52, 8, 0, 8, 0)->m_AddColumnSet();
    auto button = columns->m_AddColumn(40)->m_AddButton(m_ownStyle.m_normalButtons.m_look, "download", 44, 44, 0, 0,
                                                        std::make_shared<Download>(), "Enter");
    button->m_AddImage("download.png", 32, 32, 0, 0);
    auto texts = columns->m_AddColumnWithPadding(0, 8, 0, 8, 0)->m_AddRowSet();
    texts->m_AddRow(0);
    texts->m_AddRow(16)->m_AddText(OptionsText(app, &Strings::m_DownloadImagesReports, "Download images, reports"),
                                   OptionsSmallStyle(), 1, 0);
    texts->m_AddRow(16)->m_AddText(OptionsText(app, &Strings::m_MoreDevice, "and more to this device"),
                                   OptionsSmallStyle(), 1, 0);
    texts->m_AddRow(0);
}

void UIDlg2dOptions::m_AddIntegrationIdRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows)
{
    auto inner = rows.m_AddRow(52)->m_AddRowSet();
    inner->m_AddRow(4);
    inner->m_AddSeparatorLine(0, 0, 0x404040);
    inner->m_AddRow(4);
    inner->m_AddTextRow(OptionsText(app, &Strings::m_IntegrationID, "Integration ID"), 8, true);
    inner->m_AddRowWithPadding(16, 16, 0, 8, 0)
        ->m_AddText(OptionsText(app, &Strings::m_SomeEstateAgencySoftwareWill, "Some estate agency software will ask"),
                    OptionsSmallStyle(), 1, 0);
    auto columns = inner->m_AddRowWithPadding(16, 8, 0, 8, 0)->m_AddColumnSet();
    // One style serves for measuring and for drawing the label and the id; if they differed, the
    // column widths would no longer fit the texts.
    const TextStyle small = OptionsSmallStyle();
    const std::string forId = OptionsText(app, &Strings::m_TarvexID, "for a Tarvex ID:");
    columns->m_AddColumn(MeasureStyledTextWidth(app, forId, small))->m_AddText(forId, small, 1, 0);
    columns->m_AddColumn(6);
    // The text is made once, so that what is shown, measured and copied is the same id.
    const std::string id = std::to_string(app.m_state->m_imageSettings->m_setRequestId2d);
    columns->m_AddColumn(MeasureStyledTextWidth(app, id, small))->m_AddText(id, small, 1, 0);
    columns->m_AddColumn(6);
    columns->m_AddColumn(0)->m_AddHyperlink(OptionsText(app, &Strings::m_Copy, "copy"), m_ownStyle.m_linkTextStyle, 1,
                                            0, std::make_shared<CopyIntegrationID>(id), std::string());
}

// Used only in the customer arrangement, so the question that TransferToCustomer asks has an
// address to show. The link itself transfers nothing.
void UIDlg2dOptions::m_AddTransferRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows)
{
    rows.m_AddRowWithPadding(m_ownStyle.m_textRowHeight, 16, 0, 0, 0)
        ->m_AddText(OptionsText(app, &Strings::m_TransferPlanThem, "Transfer this plan to them"),
                    m_ownStyle.m_headingTextStyle, 1, 0);
    rows.m_AddRowWithPadding(16, 24, 0, 0, 0)
        ->m_AddHyperlink(OptionsText(app, &Strings::m_MovePlanTheirAccount, "Move this plan to their account"),
                         m_ownStyle.m_linkTextStyle, 1, 0, std::make_shared<TransferToCustomer>(), std::string());
    rows.m_AddRow(4);
}

void UIDlg2dOptions::m_AddChangeStyleRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows, bool forCustomer)
{
    auto inner = rows.m_AddRowWithPadding(50, 8, 0, 8, 0)->m_AddRowSet();
    // A copy, so that the larger size, the weight and the other colour apply to this link only and
    // not to the dialog's remaining links.
    TextStyle link = m_ownStyle.m_linkTextStyle;
    link.m_size = m_ownStyle.m_headingTextStyle.m_size;
    link.m_weight = 1;
    std::string text;
    if (forCustomer) {
        text = OptionsText(app, &Strings::m_ChangeCustomerSStyle, "Change customer's style");
    } else {
        text = OptionsText(app, &Strings::m_ChangeStyle, "Change Style...");
        link.m_colour = 0xD08900;
    }
    // The action is given the app because its IsEnabled receives no cycle to get it from.
    inner->m_AddRow(24)->m_AddHyperlink(text, link, 1, 0, std::make_shared<ChangeStyle>(app), std::string());
    inner->m_AddRowWithPadding(16, 8, 0, 8, 0)
        ->m_AddText(OptionsText(app, &Strings::m_ColoursFontsLogosMore, "Colours, fonts, logos and more."),
                    OptionsSmallStyle(), 1, 0);
}

// ---- actions ------------------------------------------------------------------------------------

bool UIDlg2dOptions::OnChangeThisPlanIsFor::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The action does not look at the radio buttons: it goes by the plan's present state. With two
    // choices, a change on a customer's plan can only mean "You", and a change on any other plan
    // means that a customer is to be chosen.
    if (IsPlanForCustomer(app, m_is3d)) {
        const int32_t own = app.m_state->m_defaultStyleId;
        // The assignment below goes through a reference, so it changes the plan's settings and not
        // a copy. With a default style of 7 and a current id of 12, the id becomes 7 and 7 is what
        // gets posted.
        PlanImageSettings& images = *app.m_state->m_imageSettings;
        (m_is3d ? static_cast<SaveFormat&>(images.m_save3D) : images.m_save2D).m_currentCustomerAndStyleId = own;
        // The local id is already changed at this point; the view does not wait for the server's
        // reply.
        PostCustomerRequest(cycle, "/SetCustomerOrStyleForPlan", nlohmann::json{{"customerId", own}},
                            std::make_shared<SetCustomerOrStyleForPlanApiResult>(nullptr));
        // The preview and the dialog both depend on the id just changed, so the whole view has to
        // be drawn again.
        InvalidateWholeView(app);
        return true;
    }
    // The plan's id stays as it is here; it is up to the chooser to set a customer. Without an
    // editor UI nothing happens. The last argument tells the chooser whether 2D or 3D is meant.
    CQVRIfcUI* ui = GetEditorUi(app);
    if (ui)
        ui->m_GetDialogGroup().m_OpenDialog(app, UIDlgChooseCustomer::m_Make(app, 0, m_is3d ? 1 : 0));
    return true;
}

bool UIDlg2dOptions::ChangeStyle::IsEnabled()
{
    // Needs both a style service that offers the 2D dialog and a style lock other than 3.
    return m_app->m_GetStyleServices().m_Can2dStyleDialog() && m_app->m_state->m_styleLock != 3;
}

bool UIDlg2dOptions::ChangeStyle::RunAction(CurrentCycle& cycle)
{
    // Asked again at the click, as the lock or the service may have changed since the link was
    // drawn. The action counts as handled either way.
    if (IsEnabled())
        cycle.m_GetApp().m_GetStyleServices().m_Open2dStyleDialog(cycle.m_GetApp());
    return true;
}

bool UIDlg2dOptions::TransferToCustomer::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The id is taken now and given to the confirm action, so the answer applies to the customer
    // named in the question even if the plan's id changes while the box is open.
    const int32_t id = app.m_state->m_imageSettings->m_save2D.m_currentCustomerAndStyleId;
    const std::string question
        = OptionsText(app, &Strings::m_SureWantTransferPlan, "Are you sure you want to transfer this plan to\r\n")
        + GetPlanCustomerEmail(app) + "?";
    // Only asks: the transfer is left to TransferToThisCustomerConfirm, which is handed to the
    // alert box.
    OptionsQueue(app,
                 std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
                     question, 2, std::make_shared<UIDlgChooseCustomer::TransferToThisCustomerConfirm>(id), nullptr),
                 "UIDlg2dOptions::TransferToCustomer::RunAction");
    return true;
}

bool UIDlg2dOptions::CopyIntegrationID::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // Copies the text given when the link was built. This comes before the UI is looked up, so the
    // copy is made even when no message can be shown. The download dialog uses the same action for
    // its copy link.
    app.m_CopyToClipboard(m_id);
    // The surveyor sees that the id went to the clipboard; the message
    // closes itself, whatever lies above it by then.
    if (CQVRIfcUI* ui = GetEditorUi(app))
        ui->m_GetDialogGroup().m_ShowCentredMessageForTwoSecondsAndClose(app, "Copied to clipboard");
    return true;
}

} // namespace Tarvex::editor::ui
