/*
 * Runs the dialog in which the user picks, adds or deletes a style for the plan's 2D images, and
 * through a derived class for the 3D ones. The m_Make methods create the dialog first and fill it
 * afterwards, because its actions need a weak pointer to it. Choosing a style writes the id into
 * the save format at once and posts a request, whose reply confirms the choice or puts the old id
 * back. Deleting passes through a question, a request and a reply, then queues a reopening so that
 * the drop-down is made from the new list. The links open the pages that edit the style, and for
 * the 2D images the style lock decides which of them work.
 */
#include "ui/styles/UIDlg2dStyle.h"

#include <optional>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "api/CustomerAndStyleList.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/SaveFormat.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIEltPlatformControl.h"
#include "ui/account/CustomerReplies.h"
#include "ui/account/UIDlgChooseCustomer.h"
#include "ui/export/BesidePreview.h"
#include "ui/export/UIDlg2dOptions.h"
#include "ui/export/UIDlgTypeAndSize.h"
#include "ui/styles/StyleChoices.h"
#include "ui/styles/StylePage.h"
#include "ui/styles/StyleRequests.h"
#include "ui/styles/UIDlg2dColourScheme.h"
#include "ui/styles/UIDlg2dMoreOptions.h"
#include "ui/styles/UIDlg3dLogo.h"
#include "ui/styles/UIDlgNewStyle.h"
#include "ui/styles/UIDlgTextOptions.h"

namespace Tarvex::editor::ui {

namespace style_dialog {

// The drop-down's entries are told apart by their text, so the rows and the actions must both take
// the wording from here and from NewText. With a different wording the default entry would pass
// for a saved style.
std::string DefaultText(const CQVRBaseApp_Edit& app)
{
    return StyleText(app, &Strings::m_DefaultStyle, "Your default style");
}

std::string NewText(const CQVRBaseApp_Edit& app) { return StyleText(app, &Strings::m_NewStyle, "New style..."); }

// Without a save format the id is 0, the same number that the 3D m_Make takes to mean no style
// yet.
int32_t CurrentId(CQVRBaseApp_Edit& app, bool is3d)
{
    const SaveFormat* format = StyleFormat(app, is3d);
    return format ? format->m_currentCustomerAndStyleId : 0;
}

// Holds pointers to the Strings getters instead of finished text, so the table can be static while
// the wording is looked up each time rows are made.
struct Section {
    std::string (Strings::*link)() const;
    const char* linkFallback;
    int32_t colour;
    std::string (Strings::*description)() const;
    const char* descriptionFallback;
};

} // namespace style_dialog

using namespace style_dialog;

// Without an app state the lock reads as 0, which leaves every page open.
int32_t StyleLock(CQVRBaseApp_Edit& app) { return app.m_state ? app.m_state->m_styleLock : 0; }

std::shared_ptr<UIDlg2dStyle> UIDlg2dStyle::m_Make(CQVRBaseApp_Edit& app)
{
    // The rows cannot be made in the constructor: no shared pointer owns the dialog at that time,
    // and m_AddRows derives its weak pointer from one.
    auto dialog = std::make_shared<UIDlg2dStyle>(app);
    m_AddRows(app, dialog);
    return dialog;
}

std::shared_ptr<UIDlg3dStyle> UIDlg3dStyle::m_Make(CQVRBaseApp_Edit& app)
{
    // The 3D images start from the 2D images' style.
    SaveFormat* format3d = StyleFormat(app, true);
    const SaveFormat* format2d = StyleFormat(app, false);
    // Has to come before the dialog is made, because the constructor records the current id. With
    // 3D at 0 and 2D at 7, copying afterwards would leave 0 recorded against a current 7, and
    // m_NeedsRebuild would see a change at once. A 3D id other than 0 is kept.
    if (format3d && format2d && format3d->m_currentCustomerAndStyleId == 0)
        format3d->m_currentCustomerAndStyleId = format2d->m_currentCustomerAndStyleId;
    auto dialog = std::make_shared<UIDlg3dStyle>(app);
    m_AddRows(app, dialog);
    return dialog;
}

void UIDlg2dStyle::m_AddRows(CQVRBaseApp_Edit& app, const std::shared_ptr<UIDlg2dStyle>& dialog)
{
    // The dialog holds the drop-down, and the drop-down is given this pointer's action; a shared
    // pointer in the action could close a circle that keeps the dialog alive after it is closed.
    const std::weak_ptr<UIDlg2dStyle> weak = dialog;
    const bool is3d = dialog->m_is3d;
    auto rows = dialog->m_root->m_AddRowSet();
    dialog->m_AddTitleBarWithBack(app, *rows, StyleText(app, &Strings::m_ChangeStyle2, "Change Style"), 32,
                                  std::make_shared<CloseOneDialog>());
    rows->m_AddRow(8);
    // For a customer's plan the whole block is skipped and m_dropDown stays null, which
    // m_GetDropDownText answers with empty text.
    if (!IsPlanForCustomer(app, is3d)) {
        // Takes the id recorded by the constructor, so the text shown belongs to the same id that
        // m_NeedsRebuild compares with.
        const std::string shown = StyleDropDownText(app.m_imageStyles, dialog->m_builtStyleId, DefaultText(app));
        dialog->m_dropDown = rows->m_AddRowWithPadding(40, 16, 0, 16, 0)
                                 ->m_AddDropDown(app, "styles",
                                                 StyleDropDownItems(app.m_imageStyles, DefaultText(app), NewText(app)),
                                                 shown, std::make_shared<OnChooseStyle>(weak));
        auto buttons = rows->m_AddRow(32)->m_AddColumnSet();
        buttons->m_AddColumn(0);
        dialog->m_editButton = buttons->m_AddColumn(40)->m_AddButtonWithImage(
            "edit-white-16x16.png", 16, 16, 0, 0, std::make_shared<EditSavedStyle>(), "");
        dialog->m_deleteButton = buttons->m_AddColumn(40)->m_AddButtonWithImage(
            "delete-white-16x16.png", 16, 16, 0, 0, std::make_shared<DeleteSavedStyle>(weak), "");
        rows->m_AddGreySeparatorLine(0, 8);
    }
    static const Section sections[5] = {
        {&Strings::m_ColourScheme2, "Colour scheme...", 0x44B2D6, &Strings::m_FloorWallColours,
         "Floor and wall colours"},
        {&Strings::m_TypeSize, "Type and size...", 0x6E6EB2, &Strings::m_FileFormatImageSizeFloors,
         "File format, image size, floors and more"},
        {&Strings::m_TextOptions, "Text options...", 0xA1D000, &Strings::m_SqAreaDisclaimerSizesMore,
         "Sq. area, disclaimer, sizes and more"},
        {&Strings::m_MoreOptions2, "More options...", 0xD08900, &Strings::m_LogoShadowsBevelling,
         "Logo, shadows and bevelling"},
        {&Strings::m_LogoOptions2, "Logo options...", 0xD08900, &Strings::m_UploadLogoPlusLogoSettings,
         "Upload a logo, plus logo settings"},
    };
    // Goes index for index with sections, so a new entry must be put at the same place in both.
    // MoreOptions stands here twice: false opens the 2D options page, true the logo page. Entries
    // that are not shown are released when the array goes out of scope.
    const std::shared_ptr<CAction> actions[5] = {
        std::make_shared<ColourScheme>(app), std::make_shared<TypeAndSize>(app, is3d),
        std::make_shared<TextOptions>(app, is3d), std::make_shared<MoreOptions>(app, false),
        std::make_shared<MoreOptions>(app, true)};
    // 2D: colour scheme, type and size, text options, more options; 3D: type
    // and size, text options, logo options.
    static const std::size_t shown2d[4] = {0, 1, 2, 3};
    static const std::size_t shown3d[3] = {1, 2, 4};
    const std::size_t* shown = is3d ? shown3d : shown2d;
    // Must be the length of the list chosen above. For 3D the last step, at = 2, reads index 4,
    // the logo section.
    const std::size_t count = is3d ? 3 : 4;
    for (std::size_t at = 0; at < count; ++at) {
        const std::size_t i = shown[at];
        const Section& section = sections[i];
        auto inner = rows->m_AddRowWithPadding(0, 8, 0, 8, 0)->m_AddRowSet();
        // A copy, so the section's size and colour leave the dialog's own link style as it was.
        TextStyle link = dialog->m_ownStyle.m_linkTextStyle;
        link.m_size = 16;
        link.m_weight = 1;
        link.m_colour = section.colour;
        inner->m_AddRow(16)->m_AddHyperlink(StyleText(app, section.link, section.linkFallback), link, 1, 0, actions[i],
                                            std::string());
        inner->m_AddRow(16)->m_AddTextSized(StyleText(app, section.description, section.descriptionFallback), 10,
                                            0xC0C0C0, 1, 0);
    }
    rows->m_AddRow(8);
}

UIDlg2dStyle::UIDlg2dStyle(CQVRBaseApp_Edit& app) : UIDlg2dStyle(app, kName, false) { }

// Makes a dialog without rows; whoever calls a constructor directly must call m_AddRows next, as
// both m_Make methods do.
UIDlg2dStyle::UIDlg2dStyle(CQVRBaseApp_Edit& app, const char* name, bool is3d)
    : CppUIDialog2(app, name, 250, 370, StylePageStyle()), m_is3d(is3d), m_builtStyleId(CurrentId(app, is3d))
{
    PresentBesidePreview(*this);
}

// Releases the drop-down first. Left to the language, the members would go in reverse order of
// declaration, with the drop-down after the buttons.
UIDlg2dStyle::~UIDlg2dStyle()
{
    m_dropDown.reset();
    m_editButton.reset();
    m_deleteButton.reset();
}

bool UIDlg2dStyle::m_NeedsRebuild(CQVRBaseApp_Edit& app, const CMRect& viewRect)
{
    // The base class is asked only when the style id is unchanged.
    return CurrentId(app, m_is3d) != m_builtStyleId || CppUIDialog2::m_NeedsRebuild(app, viewRect);
}

void UIDlg2dStyle::m_Draw(CQVRBaseApp_Edit& app, Drawing& drawing, int first, int second, int third)
{
    DrawDialogBesideStylePreview(*this, app, drawing, first, second, third, m_is3d);
}

std::string UIDlg2dStyle::m_GetDropDownText() const
{
    // Empty text also stands for a drop-down that has no control; DeleteSavedStyle takes it as
    // nothing to delete.
    return m_dropDown && m_dropDown->m_control ? m_dropDown->m_control->m_GetText() : std::string();
}

// ---- choosing ------------------------------------------------------------------------------

bool UIDlg2dStyle::OnChooseStyle::IsEnabled()
{
    const auto dialog = m_dialog.lock();
    // A second choice during a request would record as its previous id one that the service has
    // not accepted yet, so only one runs at a time. Lock 3 stops the choice for the 2D images
    // alone; 0 and 1 permit it.
    return dialog && !StyleRequestInFlight(dialog->m_GetApp())
        && (dialog->m_is3d || StyleLock(dialog->m_GetApp()) != 3);
}

bool UIDlg2dStyle::OnChooseStyle::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // Besides testing that the dialog still exists, this shared pointer keeps it alive until the
    // method returns.
    const auto dialog = m_dialog.lock();
    if (!dialog || !IsEnabled())
        return true;
    const std::string text = dialog->m_GetDropDownText();
    const bool is3d = dialog->m_is3d;
    // Handled before any id is touched: this entry opens a dialog and the plan keeps its style.
    if (text == NewText(app)) {
        OpenStyleDialog(app, UIDlgNewStyle::m_Make(app, is3d ? 1 : 0));
        return true;
    }
    SaveFormat* format = StyleFormat(app, is3d);
    if (!format)
        return true;
    // Must be read before the new id goes in, since ChooseStyleResult needs it to undo the choice.
    // Going from 4 to 9 stores 9 right away, posts 9 and gives the result both numbers.
    const int32_t previous = format->m_currentCustomerAndStyleId;
    const int32_t id = StyleIdForText(app.m_imageStyles, text, DefaultText(app));
    format->m_currentCustomerAndStyleId = id;
    // The stored 3D preview was made with the style just left, so it is dropped and the view
    // redrawn.
    if (is3d) {
        app.m_state->m_imageSettings->m_save3D.m_previewImage.clear();
        InvalidateWholeView(app);
    }
    PostStyleRequest(cycle, is3d ? "/SetCustomerOrStyleFor3d" : "/SetCustomerOrStyleForPlan",
                     nlohmann::json{{"customerId", id}}, 5000, std::make_shared<ChooseStyleResult>(id, previous, is3d));
    return true;
}

bool UIDlg2dStyle::ChooseStyleResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // An accepted reply is copied into the result type for setting a plan's style, which runs
    // before this method returns. That object sees only the fields copied here, so another one it
    // comes to need must be added.
    if (!StyleReplyRefused(*this)) {
        SetCustomerOrStyleForPlanApiResult accepted(nullptr);
        accepted.m_is3d = m_is3d;
        accepted.m_statusCode = m_statusCode;
        accepted.m_jsonReply = m_jsonReply;
        accepted.m_uri = m_uri;
        return accepted.RunAction(cycle);
    }
    SaveFormat* format = StyleFormat(app, m_is3d);
    // If 9 was refused and is still the id, it goes back to 4; if the id has become 12 in the
    // meantime, it stays 12.
    if (format && format->m_currentCustomerAndStyleId == m_chosenId)
        format->m_currentCustomerAndStyleId = m_previousId;
    app.m_AddToLog("UIDlg2dStyle::ChooseStyleResult - the choice was refused (" + StyleRefusalText(*this)
                   + "); the plan keeps its style\r\n");
    return true;
}

// ---- deleting ------------------------------------------------------------------------------

bool UIDlg2dStyle::DeleteSavedStyle::IsEnabled()
{
    const auto dialog = m_dialog.lock();
    if (!dialog)
        return false;
    CQVRBaseApp_Edit& app = dialog->m_GetApp();
    const std::string text = dialog->m_GetDropDownText();
    // Works by elimination: text that is neither empty nor one of the two fixed entries is taken
    // as a saved style's name.
    return !text.empty() && text != DefaultText(app) && text != NewText(app);
}

bool UIDlg2dStyle::DeleteSavedStyle::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const auto dialog = m_dialog.lock();
    if (!dialog || !IsEnabled())
        return true;
    // The name is taken when the question is asked, so changing the drop-down before the answer
    // does not change which style is deleted.
    StyleQueue(app,
               std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
                   StyleText(app, &Strings::m_SureWantDeleteStyle, "Are you sure you want to delete this style?"), 2,
                   std::make_shared<DeleteSavedStyleConfirmed>(dialog, dialog->m_GetDropDownText()), nullptr),
               "UIDlg2dStyle::DeleteSavedStyle::RunAction");
    return true;
}

bool UIDlg2dStyle::DeleteSavedStyleConfirmed::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The name becomes an id only after the answer, from the list as it is then. The dialog is not
    // needed for this and is just passed on, and the id goes along because the reply is applied to
    // it.
    const int32_t id = api::FindStyleIdByName(app.m_imageStyles, m_name);
    PostStyleRequest(cycle, "/DeleteCustomerOrStyle", nlohmann::json{{"customerId", id}}, 60000,
                     std::make_shared<DeleteSavedStyleApiResult>(m_dialog, id));
    return true;
}

bool UIDlg2dStyle::DeleteSavedStyleApiResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (StyleReplyRefused(*this)) {
        app.m_AddToLog("UIDlg2dStyle::DeleteSavedStyleApiResult - the deletion was refused ("
                       + StyleRefusalText(*this) + "); the list is kept\r\n");
        return true;
    }
    // Read in full before anything is changed, so a reply without the ids leaves the list and the
    // ids as they were.
    const std::optional<DeleteCustomerReply> reply = ReadDeleteCustomerReply(m_jsonReply);
    if (!reply) {
        app.m_AddToLog("UIDlg2dStyle::DeleteSavedStyleApiResult - the reply lacks the set ids; the list is kept\r\n");
        return true;
    }
    // Comes before the test for the dialog, because the list must lose the style even if the
    // dialog has closed. It also has to precede the reopening, whose rows are made from that list.
    ApplyDeleteCustomerReply(app, m_id, *reply);
    if (const auto dialog = m_dialog.lock())
        StyleQueue(app, std::make_shared<ReopenAfterStyleChange>(dialog->m_is3d),
                   "UIDlg2dStyle::DeleteSavedStyleApiResult");
    return true;
}

// The 3D class hides kName and m_Make with its own, so its branch must name the class; the plain
// names in the other branch are the 2D ones.
bool UIDlg2dStyle::ReopenAfterStyleChange::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (m_is3d)
        ReopenDialogNamed(app, UIDlg3dStyle::kName, [&] { return UIDlg3dStyle::m_Make(app); });
    else
        ReopenDialogNamed(app, kName, [&] { return m_Make(app); });
    return true;
}

// ---- the pages -------------------------------------------------------------------------------

bool UIDlg2dStyle::ColourScheme::IsEnabled() { return StyleLock(*m_app) == 0; }

// Like the other page openers, this asks IsEnabled again, so a click under a lock opens nothing.
// Its rule has no exception for 3D, as the 3D dialog does not show this link.
bool UIDlg2dStyle::ColourScheme::RunAction(CurrentCycle& cycle)
{
    if (IsEnabled())
        OpenStyleDialog(cycle.m_GetApp(), std::make_shared<UIDlg2dColourScheme>(cycle.m_GetApp()));
    return true;
}

bool UIDlg2dStyle::TypeAndSize::IsEnabled()
{
    const int32_t lock = StyleLock(*m_app);
    // At lock 1 this is the one 2D page still open; at lock 3 none is. The 3D page opens whatever
    // the lock.
    return m_is3d || lock == 0 || lock == 1;
}

bool UIDlg2dStyle::TypeAndSize::RunAction(CurrentCycle& cycle)
{
    if (IsEnabled())
        OpenStyleDialog(cycle.m_GetApp(), std::make_shared<UIDlgTypeAndSize>(cycle.m_GetApp(), m_is3d));
    return true;
}

bool UIDlg2dStyle::TextOptions::IsEnabled() { return m_is3d || StyleLock(*m_app) == 0; }

bool UIDlg2dStyle::TextOptions::RunAction(CurrentCycle& cycle)
{
    // The page takes the kind of image as a number, 1 for 3D and 0 for 2D.
    if (IsEnabled())
        OpenStyleDialog(cycle.m_GetApp(), std::make_shared<UIDlgTextOptions>(cycle.m_GetApp(), m_is3d ? 1 : 0));
    return true;
}

bool UIDlg2dStyle::MoreOptions::IsEnabled() { return m_is3d || StyleLock(*m_app) == 0; }

bool UIDlg2dStyle::MoreOptions::RunAction(CurrentCycle& cycle)
{
    if (!IsEnabled())
        return true;
    // One action class serves two links. The flag comes from the actions table in m_AddRows, not
    // from the dialog, and picks the page as well as lifting the lock.
    if (m_is3d)
        OpenStyleDialog(cycle.m_GetApp(), std::make_shared<UIDlg3dLogo>(cycle.m_GetApp()));
    else
        OpenStyleDialog(cycle.m_GetApp(), std::make_shared<UIDlg2dMoreOptions>(cycle.m_GetApp()));
    return true;
}

} // namespace Tarvex::editor::ui
