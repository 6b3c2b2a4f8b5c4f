/*
 * Builds the page for the logo, wall bevels, transparency and shadows, and runs its actions. Logo
 * choices are written into the style text of the save format and sent from here, while bevels and
 * transparency go through the open image preview. An upload is a chain of three actions: the file
 * picker, the check and post of the chosen file, and the handling of the reply. The chain shares
 * the has-logo flag in the app's image settings, and the 2D or 3D flag is handed from action to
 * action so that the same rows serve both styles.
 */
#include "ui/styles/UIDlg2dMoreOptions.h"

#include <initializer_list>
#include <tuple>
#include <vector>

#include "api/ApiRequests.h"
#include "core/CCommonFile.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/ExportServices.h"
#include "editor/SaveFormat.h"
#include "editor/StyleSettings.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIWidgets.h"
#include "ui/export/ImagePreview.h"
#include "ui/styles/StyleChoices.h"
#include "ui/styles/StyleRequests.h"
#include "ui/styles/UIDlg2dShadows.h"

namespace Tarvex::editor::ui {

namespace more_options_page {

void SetAndSend(CurrentCycle& cycle, int32_t is3d, const char* key, const std::string& value)
{
    SaveFormat* format = StyleFormat(cycle.m_GetApp(), is3d != 0);
    if (!format)
        return;
    // The key is stored before the send, which is given the 2D or 3D flag but no style text.
    format->m_styleSettings = SetStyleSetting(format->m_styleSettings, key, value);
    cycle.m_GetApp().m_GetExportServices().m_SendSettingsToApiThenGetPreview(
        cycle, is3d != 0, std::make_shared<ImagePreview::RequestPreviews>(false));
}

// One wording for three cases: a file that cannot be used, a refused upload and a reply with an
// unusable logo address. Files that are too large get s_logoTooLarge instead.
std::string LogoFailedText(const CQVRBaseApp_Edit& app)
{
    return StyleText(app, &Strings::m_LogoFailedUploadPleaseContact,
                     "Your logo failed to upload.\r\nPlease contact technical support.");
}

void Alert(CQVRBaseApp_Edit& app, const std::string& text, const char* source)
{
    StyleQueue(app, std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(text, 0), source);
}

// A row of choice buttons between gaps that share what is left over.
void AddChoiceRow(StylePage& page, CppUIRowSet& rows, int32_t height,
                  std::initializer_list<std::tuple<std::string, int32_t, bool, std::shared_ptr<CAction>>> choices,
                  const std::string& namePrefix)
{
    // A gap of width 0 stands before the first button and after each one, so two choices of 110
    // and 36 give the columns 0, 110, 0, 36, 0.
    auto columns = rows.m_AddRowWithPadding(height, 8, 0, 8, 0)->m_AddColumnSet();
    columns->m_AddColumn(0);
    // Button names count positions, not values: in the bevel row "wb1" is the button that stores
    // 2.
    int32_t index = 0;
    for (const auto& [caption, width, selected, action] : choices) {
        page.m_AddChoice(*columns->m_AddColumn(width), caption, selected, action,
                         namePrefix + std::to_string(index++));
        columns->m_AddColumn(0);
    }
}

} // namespace more_options_page

using namespace more_options_page;

UIDlg2dMoreOptions::UIDlg2dMoreOptions(CQVRBaseApp_Edit& app) : StylePage(app, kName, 250, 370, false)
{
    m_Rebuild(app);
}

UIDlg2dMoreOptions::~UIDlg2dMoreOptions() = default;

std::string UIDlg2dMoreOptions::m_BuildKey(CQVRBaseApp_Edit& app)
{
    const SaveFormat* format = StyleFormat(app, false);
    // Joins the two inputs of the rows that do not come from the style text: the logo flag decides
    // which logo choices are enabled, the format whether transparency is. Without a save format
    // the result is, for example, "none -1".
    std::string key = PlanHasLogo(app) ? "logo" : "none";
    key += ' ';
    key += std::to_string(format ? format->m_format : -1);
    return key;
}

void UIDlg2dMoreOptions::m_BuildRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows)
{
    m_AddTitleBarWithBack(app, rows, StyleText(app, &Strings::m_MoreOptions, "More Options"), 32,
                          std::make_shared<CloseOneDialog>());
    AddThinSeparator(rows);
    rows.m_AddRow(10);
    m_AddLogoRows(app, *this, rows, 0);
    AddSpacedSeparator(rows);
    rows.m_AddRow(8);

    const SaveFormat* format = StyleFormat(app, false);
    const MoreOptionChoices choices = ReadMoreOptionChoices(StyleTextOf(app, false), format ? format->m_format : -1);
    const std::string on = StyleText(app, &Strings::m_On, "On");
    AddChoiceRow(*this, rows, 24,
                 {{StyleText(app, &Strings::m_WallBevelsOff, "Wall bevels off"), 110, choices.bevel == 0,
                   std::make_shared<WallBevel>(0)},
                  {on, 36, choices.bevel == 2, std::make_shared<WallBevel>(2)}},
                 "wb");
    rows.m_AddRow(16);
    // Both transparency buttons keep this value from the time the rows are built. They need a
    // rebuild when the image format changes, which is why the format is part of m_BuildKey.
    const bool available = choices.transparencyAvailable;
    AddChoiceRow(*this, rows, 24,
                 {{StyleText(app, &Strings::m_TransparencyOff, "Transparency off"), 110, !choices.transparent,
                   std::make_shared<Transparency>(false, available)},
                  {on, 36, choices.transparent, std::make_shared<Transparency>(true, available)}},
                 "trn");
    if (!available) {
        TextStyle note = m_ownStyle.m_normalTextStyle;
        note.m_size *= 0.8;
        rows.m_AddRowWithPadding(24, 8, 0, 8, 0)
            ->m_AddText(StyleText(app, &Strings::m_OnlyAvailablePNGImages, "(only available for PNG images)"), note, 0,
                        0);
    }
    rows.m_AddRow(8);
    AddSpacedSeparator(rows);
    rows.m_AddRowWithPadding(24, 8, 0, 8, 0)
        ->m_AddHyperlink("Shadows...", m_ownStyle.m_linkTextStyle, 1, 0, std::make_shared<Shadows>(), std::string());
    rows.m_AddRow(8);
    AddSpacer16(rows);
    rows.m_AddRow(0);
}

void UIDlg2dMoreOptions::m_AddLogoRows(CQVRBaseApp_Edit& app, StylePage& page, CppUIRowSet& rows, int32_t is3d)
{
    // The choices come from the 2D or the 3D style, but whether there is a logo is asked of the
    // plan, so both styles share one logo.
    const LogoChoices logo = ReadLogoChoices(StyleTextOf(app, is3d != 0), PlanHasLogo(app));
    const TextStyle& link = page.m_ownStyle.m_linkTextStyle;
    rows.m_AddRowWithPadding(24, 8, 0, 8, 0)
        ->m_AddHyperlink(StyleText(app, &Strings::m_UploadLogo, "Upload your logo..."), link, 1, 0,
                         std::make_shared<UploadOrChangeLogo>(is3d), std::string());
    AddChoiceRow(page, rows, 24,
                 {{StyleText(app, &Strings::m_LogoOff, "Logo off"), 60, logo.type == 0,
                   std::make_shared<LogoType>(0, is3d, logo.typeEnabled)},
                  {StyleText(app, &Strings::m_Solid, "Solid"), 50, logo.type == 1,
                   std::make_shared<LogoType>(1, is3d, logo.typeEnabled)},
                  {StyleText(app, &Strings::m_Translucent, "Translucent"), 80, logo.type == 2,
                   std::make_shared<LogoType>(2, is3d, logo.typeEnabled)}},
                 "lgt");
    rows.m_AddRow(8);
    AddChoiceRow(page, rows, 24,
                 {{StyleText(app, &Strings::m_EachFloor, "Each floor"), 80, logo.placement == 0,
                   std::make_shared<LogoFloors>(0, is3d, logo.placementEnabled)},
                  {StyleText(app, &Strings::m_WholeImage, "Whole image"), 100, logo.placement == 1,
                   std::make_shared<LogoFloors>(1, is3d, logo.placementEnabled)}},
                 "lgo");
    rows.m_AddRow(8);
    AddChoiceRow(page, rows, 24,
                 {{StyleText(app, &Strings::m_UnderWalls, "Under walls"), 80, logo.layer == 0,
                   std::make_shared<LogoZOrder>(0, is3d, logo.layerEnabled)},
                  {StyleText(app, &Strings::m_OverWalls, "Over walls"), 100, logo.layer == 1,
                   std::make_shared<LogoZOrder>(1, is3d, logo.layerEnabled)}},
                 "lgz");
    rows.m_AddRow(8);
    rows.m_AddRowWithPadding(24, 8, 0, 8, 0)
        ->m_AddText(StyleText(app, &Strings::m_LogoSizeSmallestFloor, "Logo size (% of smallest floor):"),
                    page.m_ownStyle.m_normalTextStyle, 1, 0);
    auto sizes = rows.m_AddRowWithPadding(24, 8, 0, 8, 0)->m_AddColumnSet();
    for (int32_t percent = 10; percent <= 100; percent += 10) {
        // A fresh copy for each link, so the white of the current size does not carry over to the
        // links after it.
        TextStyle style = link;
        if (percent == logo.whiteSizeLink)
            style.m_colour = 0xFFFFFF;
        sizes->m_AddColumn(0)->m_AddHyperlink(std::to_string(percent), style, 0, 0,
                                              std::make_shared<LogoPercent>(percent, is3d, logo.sizeEnabled),
                                              std::string());
    }
}

void UIDlg2dMoreOptions::m_SetLogoType(CurrentCycle& cycle, int32_t type, int32_t is3d)
{
    SaveFormat* format = StyleFormat(cycle.m_GetApp(), is3d != 0);
    if (!format)
        return;
    // A reference into the save format, so the assignments below change the stored style at once
    // and the send needs no copying back.
    std::string& style = format->m_styleSettings;
    if (type == 0) {
        style = SetStyleSetting(style, "lgt", "0");
        style = SetStyleSetting(style, "lgp", "0");
    } else {
        // Turning the logo off stored size 0, which would leave it without a size when turned on
        // again. From "lgt" 0 and "lgp" 0, type 2 gives "lgp" 8000 and "lgt" 2; a size of 3000 is
        // kept when solid changes to translucent.
        if (ReadLogoChoices(style, true).size == 0)
            style = SetStyleSetting(style, "lgp", "8000");
        style = SetStyleSetting(style, "lgt", std::to_string(type));
    }
    cycle.m_GetApp().m_GetExportServices().m_SendSettingsToApiThenGetPreview(
        cycle, is3d != 0, std::make_shared<ImagePreview::RequestPreviews>(false));
}

// ---- the logo actions ------------------------------------------------------------------------

bool UIDlg2dMoreOptions::UploadOrChangeLogo::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The extensions only narrow what the picker offers; OnChosenLogoFile checks the content
    // itself.
    StyleQueue(app,
               std::make_shared<BrowseForFile>(std::string(), StyleText(app, &Strings::m_ChooseLogo, "Choose a logo"),
                                               "PNG/JPG files", std::vector<std::string>{"png", "jpg", "jpeg"},
                                               std::make_shared<OnChosenLogoFile>(m_is3d)),
               "UIDlg2dMoreOptions::UploadOrChangeLogo::RunAction");
    return true;
}

bool UIDlg2dMoreOptions::OnChosenLogoFile::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const char* source = "UIDlg2dMoreOptions::OnChosenLogoFile::RunAction";
    const SaveFormat* format2d = StyleFormat(app, false);
    PlanImageSettings* settings = app.m_state ? app.m_state->m_imageSettings.get() : nullptr;
    if (!format2d || !settings)
        return true;
    // Taken from the 2D format for a 3D upload too; m_is3d is merely handed on to the result. The
    // read limit depends on this id, so it is needed before the file is opened.
    const int32_t id = format2d->m_currentCustomerAndStyleId;
    // No more is read than an upload may carry.
    const CCommonFile::FileRead file = CCommonFile::m_ReadFile(m_path, LogoFileLimit(id));
    // Tested before the general read check, so that the user is told to choose a smaller file and
    // not that the upload failed.
    if (file.status == CCommonFile::FileRead::Status::tooLarge) {
        Alert(app, s_logoTooLarge, source);
        InvalidateWholeView(app);
        return true;
    }
    if (!file.m_Read() || !IsLogoImage(file.bytes)) {
        app.m_AddToLog("UIDlg2dMoreOptions::OnChosenLogoFile - \"" + m_path
                       + "\" is no PNG or JPEG file that can be read; nothing is sent\r\n");
        Alert(app, LogoFailedText(app), source);
        return true;
    }
    const nlohmann::json body = LogoUploadJson(id, file.bytes);
    // The limit applies to the whole request, so the finished JSON text is measured here and not
    // just the file's bytes.
    if (body.dump().size() > s_logoBodyLimit) {
        Alert(app, s_logoTooLarge, source);
        InvalidateWholeView(app);
        return true;
    }
    // Remembered before the flag is cleared below, so that a refused upload can put it back.
    const bool hadLogo = settings->m_hasLogo;
    if (!PostStyleRequestNoRetry(cycle, "/UploadLogo", body, 10000,
                                 std::make_shared<UploadLogoResult>(m_is3d, hadLogo, file.bytes)))
        return true;
    // Cleared only once the request has been accepted for sending; if it was not, the earlier logo
    // stays in force. UploadLogoResult sets the final value.
    settings->m_hasLogo = false;
    return true;
}

bool UIDlg2dMoreOptions::UploadLogoResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    PlanImageSettings* settings = app.m_state ? app.m_state->m_imageSettings.get() : nullptr;
    if (!settings)
        return true;
    const char* source = "UIDlg2dMoreOptions::UploadLogoResult::RunAction";
    if (StyleReplyRefused(*this)) {
        // A refused upload leaves the earlier logo as it was, so its flag returns.
        settings->m_hasLogo = m_hadLogo;
        app.m_AddToLog("UIDlg2dMoreOptions::UploadLogoResult - the upload failed (" + StyleRefusalText(*this)
                       + ")\r\n");
        Alert(app, LogoFailedText(app), source);
        return true;
    }
    const auto url = m_jsonReply.find("logoUrl");
    // A reply without "logoUrl" counts as success; one where it is null or "" does not, and then
    // the flag stays down even if there was a logo before. The type is tested first because
    // get<std::string>() throws on a value that is no string.
    if (url != m_jsonReply.end() && (!url->is_string() || url->get<std::string>().empty())) {
        settings->m_hasLogo = false;
        Alert(app, LogoFailedText(app), source);
        return true;
    }
    settings->m_hasLogo = true;
    // The image is moved out, so this action can deliver it once.
    settings->m_logoImage = std::move(m_image);
    // m_SetLogoType asks for new previews itself. When the logo is already on, the style text
    // stays the same and only the picture is new, so the previews alone are requested.
    if (ReadLogoChoices(StyleTextOf(app, m_is3d != 0), true).type == 0)
        m_SetLogoType(cycle, 1, m_is3d);
    else
        StyleQueue(app, std::make_shared<ImagePreview::RequestPreviews>(false), source);
    return true;
}

bool UIDlg2dMoreOptions::LogoType::RunAction(CurrentCycle& cycle)
{
    // m_enabled dates from when the rows were built and is checked here as well, so a disabled
    // choice changes nothing even if its action is run.
    if (m_enabled)
        m_SetLogoType(cycle, m_type, m_is3d);
    return true;
}

bool UIDlg2dMoreOptions::LogoFloors::RunAction(CurrentCycle& cycle)
{
    if (m_enabled)
        SetAndSend(cycle, m_is3d, "lgo", std::to_string(m_placement));
    return true;
}

bool UIDlg2dMoreOptions::LogoZOrder::RunAction(CurrentCycle& cycle)
{
    if (m_enabled)
        SetAndSend(cycle, m_is3d, "lgz", std::to_string(m_layer));
    return true;
}

bool UIDlg2dMoreOptions::LogoPercent::RunAction(CurrentCycle& cycle)
{
    if (m_enabled)
        SetAndSend(cycle, m_is3d, "lgp", std::to_string(m_percent * 100));
    return true;
}

// ---- bevels, transparency, shadows --------------------------------------------------------------

bool UIDlg2dMoreOptions::WallBevel::RunAction(CurrentCycle& cycle)
{
    // Unlike the logo choices, this needs an open image preview; without one nothing is stored.
    if (ImagePreview* preview = FindImagePreview(cycle.m_GetApp()))
        preview->m_UpdateOneSetting(cycle, "wb", std::to_string(m_value), false, false);
    return true;
}

bool UIDlg2dMoreOptions::Transparency::RunAction(CurrentCycle& cycle)
{
    if (!m_available)
        return true;
    // Off is written as "0" and does not remove the key.
    if (ImagePreview* preview = FindImagePreview(cycle.m_GetApp()))
        preview->m_UpdateOneSetting(cycle, "trn", m_on ? "1" : "0", false, false);
    return true;
}

bool UIDlg2dMoreOptions::Shadows::RunAction(CurrentCycle& cycle)
{
    // The page is made at the click, so it starts from the style as it is then.
    OpenStyleDialog(cycle.m_GetApp(), std::make_shared<UIDlg2dShadows>(cycle.m_GetApp()));
    return true;
}

} // namespace Tarvex::editor::ui
