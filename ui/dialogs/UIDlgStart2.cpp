/*
 * Builds, draws and runs the screen shown while no plan is open. On a build pass the contents are
 * put together again only when the view calls for it, and the layout follows every time; drawing
 * puts the background picture down first and the widgets over it. What is built depends on the
 * editor's state at that moment, chiefly on whether a 2025-scheme partner call is in progress, and
 * the sizes and captions chosen are kept in m_choice. The open button's action decides only when
 * it runs which list or dialog to open, and may queue itself to run a second time.
 */
#include "ui/dialogs/UIDlgStart2.h"
#include "ui/dialogs/UIDlgOnlinePlanList.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/TextStyle.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "drawing/Drawing.h"
#include "editor/StyledTextWidth.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/IntegrationCall.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"
#include "ui/CppUIWidgets.h"
#include "ui/account/AccountDialogs.h"
#include "ui/dialogs/LifeCycleDialogs.h"
#include "ui/dialogs/UIDlgNewPlan.h"
#include "ui/dialogs/UIDlgOffline2.h"

namespace Tarvex::editor::ui {

namespace start_screen {

CppUIStyle StartStyle()
{
    CppUIStyle style;
    GetMessageDialogStyle(style);
    return style;
}

// The partner call of the 2025 scheme in progress; null for none.
IntegrationCall* Scheme3Call(CQVRBaseApp_Edit& app)
{
    // The pointer is borrowed from the app, which keeps ownership; m_BuildContents uses it during
    // one build and does not store it.
    IntegrationCall* call = app.m_integrationCall.get();
    return call && call->m_HasActiveDetails() && call->m_GetCallingScheme() == 3 ? call : nullptr;
}

void Queue(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action, const char* source)
{
    // Queued before the wake-up, so the action is already waiting when the app wakes.
    app.m_QueueActionWithSource(std::move(action), source);
    app.m_WakeUp();
}

// The button colours.
constexpr int32_t kNewPlanColour = 0xD68D2D;
constexpr int32_t kOpenPlanColour = 0x6671B7;
constexpr int32_t kCancelColour = 0x999999;

} // namespace start_screen

CMRect StartBackgroundRect(const CMRect& rect)
{
    const int32_t width = rect.m_right - rect.m_left;
    const int32_t height = rect.m_bottom - rect.m_top;
    // Widths up to 1280 keep scale 1, so a small rectangle crops the picture instead of shrinking
    // it.
    const float scale = width <= kStartBackgroundWidth ? 1.0F : float(width) / float(kStartBackgroundWidth);
    float scaledWidth = float(kStartBackgroundWidth) * scale;
    float scaledHeight = float(kStartBackgroundHeight) * scale;
    // Fitting the width can leave the picture too short, so both sides grow by the same factor
    // until the height is filled. A rectangle of 1280 by 1242 at the origin starts from 1280 by
    // 621, gets factor 2 and becomes 2560 by 1242, placed from x -640 to 1920.
    if (float(height) > std::trunc(scaledHeight)) {
        const float factor = float(height) / (float(kStartBackgroundHeight) * scale);
        scaledWidth = float(kStartBackgroundWidth) * scale * factor;
        scaledHeight = float(kStartBackgroundHeight) * scale * factor;
    }
    const auto w = static_cast<int32_t>(std::lround(scaledWidth));
    const auto h = static_cast<int32_t>(std::lround(scaledHeight));
    const int32_t x = (rect.m_left + rect.m_right) / 2 - w / 2;
    const int32_t y = (rect.m_top + rect.m_bottom) / 2 - h / 2;
    return CMRect(x, y, x + w, y + h);
}

void DrawStartDialogBackground(Tarvex::Drawing& drawing, const CMRect& rect)
{
    drawing.m_DrawImageByNameInRect(kStartBackgroundImage, StartBackgroundRect(rect), true, false);
}

// The size taken here is only the starting one; each build of the contents sets the root's size
// again from the current client area.
UIDlgStart2::UIDlgStart2(CQVRBaseApp_Edit& app)
    : CppUIDialog2(app, s_name, static_cast<int32_t>(app.m_GetClientRect().m_Width()),
                   static_cast<int32_t>(app.m_GetClientRect().m_Height()), start_screen::StartStyle())
{
    m_dimEverything = 0;
    m_hideMenuTargets = 0;
    m_panelTarget = 0;
}

UIDlgStart2::~UIDlgStart2() = default;

void UIDlgStart2::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                            CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                            int /*dpi*/)
{
    if (m_NeedsRebuild(app, m_GetAvailableRect(app)))
        m_BuildContents(app);
    // Runs even when the contents were kept, since m_BuildContents adds rows but does not lay them
    // out.
    m_Layout(app);
}

void UIDlgStart2::m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third)
{
    if (!TestImagesFlag(app)) {
        CMRect rect = app.m_GetClientRect();
        // The picture is fitted to the area above the log-in bar: a client area of 1280 by 665
        // leaves 621 and shows it at natural size.
        rect.m_bottom -= s_bottomBarHeight;
        DrawStartDialogBackground(drawing, rect);
    }
    CppUIDialog2::m_Draw(app, drawing, first, second, third);
}

// A call's address is often written over several lines (street, town,
// postcode). Its row is as high as its lines: a text taller than its row is
// drawn centred over the rows beside it, here the line above the address.
namespace start_screen {
// The line count gives a minimum height, which a measurer can only raise; without one the estimate
// stands. An empty address still gets one line.
int32_t AddressRowHeight(CQVRBaseApp_Edit& app, const std::string& address, const TextStyle& style)
{
    int32_t lines = 1;
    // "\r\n" counts once, at its "\n"; a lone "\r" counts by itself. "1 High St\r\nLeeds\r\nLS1"
    // gives 3 lines, so at size 20 the row is at least 60 high.
    for (std::size_t i = 0; i < address.size(); ++i)
        if (address[i] == '\n' || (address[i] == '\r' && (i + 1 == address.size() || address[i + 1] != '\n')))
            ++lines;
    int32_t height = style.m_size * lines;
    if (CQVRDrawTextMeasurer* measurer = app.m_GetTextMeasurer())
        height = std::max(height, static_cast<int32_t>(measurer
                                                           ->m_MeasureText(address, app.m_GetFontName(style.m_fontId),
                                                                           style.m_size, style.m_IsBold(),
                                                                           style.m_italic != 0, style.m_underline != 0)
                                                           .height));
    return height;
}
} // namespace start_screen

void UIDlgStart2::m_BuildContents(CQVRBaseApp_Edit& app)
{
    using namespace start_screen;
    // The old rows must go first, or a rebuild would add a second set beneath them.
    m_ClearLayout();
    const CMRect client = app.m_GetClientRect();
    // The screen follows the window.
    m_root->m_fixedWidth = static_cast<int32_t>(client.m_Width());
    m_root->m_fixedHeight = static_cast<int32_t>(client.m_Height());
    auto rows = m_root->m_AddRowSet();
    const CppUIStyle style = m_style;
    const Strings& strings = app.m_GetStringsTable();
    const bool testImages = TestImagesFlag(app);

    Choice choice;
    auto header = rows->m_AddRowWithPadding(0, 0, 16, 16, 0);
    IntegrationCall* call = Scheme3Call(app);
    if (call) {
        // Three buttons and the address need more height than the usual two buttons. Below 500 the
        // buttons and the gaps between them take 3 * 50 + 2 * 10 = 170 instead of 3 * 60 + 2 * 30
        // = 240.
        if (client.m_Height() < 500) {
            choice.fontSize = 14;
            choice.buttonRowHeight = 50;
            choice.gapRowHeight = 10;
        }
        TextStyle text = style.m_normalTextStyle;
        text.m_size = choice.fontSize;
        text.m_weight = 1;
        text.m_colour = 0xFFFFFF;
        auto lines = header->m_AddRowSet();
        lines->m_AddRow(0);
        lines->m_AddRow(choice.fontSize)->m_AddText(strings.m_AboutCreateFloorPlan(), text, 0, 0);
        lines->m_AddRow(8);
        const std::string address = call->m_GetCallAddress();
        lines->m_AddRow(AddressRowHeight(app, address, text))->m_AddText(address, text, 0, 0);
        lines->m_AddRow(0);
        choice.captions = {"Start from scratch", "Use an existing plan", "Cancel"};
    } else {
        choice.captions = {strings.m_StartNewPlan(), strings.m_OpenPlan()};
    }
    if (!testImages) {
        header->m_AddImage(kStartLogoImage, 182, 61, 2, 1);
    } else if (!call) {
        TextStyle notice = style.m_normalTextStyle;
        notice.m_size = 20;
        notice.m_colour = 0x000080;
        header->m_AddText("(Background and logo are hidden to keep test image sizes down)", notice, 0, 0);
    }

    TextStyle caption = style.m_normalButtons.m_captionStyle;
    caption.m_size = choice.fontSize;
    // All buttons share the width of the widest caption plus 36, so captions measuring 120 and 150
    // both get 186. The caption size has to be set before measuring.
    for (const std::string& text : choice.captions)
        choice.buttonWidth = std::max(choice.buttonWidth, MeasureStyledTextWidth(app, text, caption));
    choice.buttonWidth += 36;
    const CppUIButtonStyle& base = style.m_normalButtons.m_look;
    const int32_t disabledCaption = style.m_normalButtons.m_disabledCaptionColour;
    const auto addButton
        = [&](const std::string& text, int32_t colour, const std::shared_ptr<CAction>& action, const char* shortcut) {
              const CppUIButtonStyle look(colour, base.m_frameColour, base.m_frameWidth, base.m_cornerKind);
              rows->m_AddRow(choice.buttonRowHeight)
                  ->m_AddTextButtonWithStyle(text, caption, look, disabledCaption, choice.buttonWidth,
                                             choice.buttonRowHeight, 0, 0, action, shortcut);
          };

    std::shared_ptr<CAction> first;
    // Settled at build time: with the switch the button opens the new-plan dialog, without it the
    // quick-draw plan is confirmed directly.
    if (HasLidarSwitch(app))
        first = std::make_shared<UIDlgFinished::OpenUIDlgNewPlan>();
    else
        first = std::make_shared<UIDlgFinished::NewPlanConfirmed>(kNewPlanQuickDraw);
    // The shortcuts stay N and O during a partner call too, although the captions then differ.
    addButton(choice.captions[0], kNewPlanColour, first, "N");
    rows->m_AddRow(choice.gapRowHeight);
    addButton(choice.captions[1], kOpenPlanColour, std::make_shared<OpenAPlan>(), "O");
    if (choice.captions.size() == 3) {
        rows->m_AddRow(choice.gapRowHeight);
        // A third caption is added only in the branch where call is not null, so call can be
        // dereferenced here.
        addButton(choice.captions[2], kCancelColour, call->m_MakeCancelAction(), "Esc");
    }
    rows->m_AddRow(0);
    m_choice = std::move(choice);
}

// ---- opening a plan list -------------------------------------------------------------------

bool UIDlgStart2::OpenAPlan::RunAction(CurrentCycle& cycle)
{
    using namespace start_screen;
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    CQVRIfcUI* ui = GetEditorUi(app);
    if (!ui)
        return true;
    CUIGroupDialogs& dialogs = ui->m_GetDialogGroup();
    // Tested before the account, so working offline leads to the offline list even when an email
    // is set.
    if (app.m_workOffline) {
        dialogs.m_OpenDialog(app, UIDlgOffline2::s_Make(app));
        return true;
    }
    if (!app.m_email.empty()) {
        if (dialogs.m_IsTopNamed(s_name)) {
            OpenOnlinePlanList(app);
        } else {
            // The order matters: the start screen has to be back on top before the second
            // OpenAPlan runs. That run then takes the branch above; the other way round it would
            // find another dialog on top and queue both again.
            Queue(app, std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false), "UIDlgStart2::OpenAPlan");
            Queue(app, std::make_shared<OpenAPlan>(), "UIDlgStart2::OpenAPlan");
        }
        return true;
    }
    // The follow-up is a new OpenAPlan rather than a direct opening of the list, so the offline
    // and account checks are made again after the log-in.
    OpenLogInDialog(app, app.m_settings.m_Get("lastemail"), std::make_shared<OpenAPlan>(), "OpenAPlan");
    return true;
}

} // namespace Tarvex::editor::ui
