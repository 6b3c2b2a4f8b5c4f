/*
 * Builds the strip's columns and holds what its buttons do. A click runs an action, which checks
 * the editor's state again where that matters and then acts at once, queues another action, or
 * opens a dialog with a follow-up. The floor arrows and NewFloor meet in GetNeighbourFloor and
 * MakeFloorCurrent, so a switch of floor takes the same steps from either. The two saves pass
 * through gates in a fixed order (address, offline work, log-in) before the plan text is built and
 * handed on. A save held up by a dialog passes on a new copy of itself, which goes through the
 * gates again from the start.
 */
#include "ui/toolbars/UIBottomToolbarCpp.h"

#include <exception>
#include <optional>
#include <string>

#include "core/CAddressChecker.h"
#include "core/SettingsSource.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/FloorInsert.h"
#include "editor/IntegrationCall.h"
#include "editor/PartnerServices.h"
#include "editor/RoomToolServices.h"
#include "editor/UndoData.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIWidgets.h"
#include "ui/toolbars/BottomSubToolbars.h"
#include "ui/toolbars/BottomToolbarServices.h"
#include "ui/toolbars/SubToolbarOpening.h"
#include "ui/toolbars/Toolbars.h"

namespace Tarvex::editor::ui {

namespace {

// GetToolbarStyle fills a record it is given; this wraps it as a value, so that the constructor
// can pass the style straight to its base class.
CppUIStyle BottomToolbarStyle()
{
    CppUIStyle style;
    GetToolbarStyle(style);
    return style;
}

bool BottomToolbarIn3dFlooring(CQVRBaseApp_Edit& app) { return app.m_state->m_3dFlooringOpen; }

// Quick draw and the room creator count alike here: the arrows, the sub-toolbars and the energy
// view switch are off while either runs. Undo tells the two apart and so does not use this.
bool BottomToolbarRoomToolRuns(CQVRBaseApp_Edit& app)
{
    return app.m_IsQuickDrawRunning() || app.m_IsRoomCreatorRunning();
}

// m_integrationCall may be null when there is no partner's call, so it is tested before its
// details are asked for.
bool BottomToolbarPartnerCallActive(CQVRBaseApp_Edit& app)
{
    return app.m_integrationCall && app.m_integrationCall->m_HasActiveDetails();
}

// The arrows: off while a room tool runs or the current floor is empty; in
// 3D flooring mode only towards an existing floor.
bool BottomToolbarArrowEnabled(CQVRBaseApp_Edit& app, int32_t direction)
{
    if (BottomToolbarRoomToolRuns(app) || !app.m_CurrentFloorHasRooms())
        return false;
    // Outside 3D flooring the arrow stays on at the top and bottom floor too, because the click
    // then leads to the question about a new floor.
    if (!BottomToolbarIn3dFlooring(app))
        return true;
    const CQVRData* plan = app.m_GetData();
    return plan && GetNeighbourFloor(*plan, direction) != nullptr;
}

// Hands the plan's own fit options to the zoom, so that MakeFloorCurrent and NewFloor fit the view
// by the same settings.
void BottomToolbarZoomToFit(CQVRBaseApp_Edit& app, const CQVRData& plan)
{
    app.m_ZoomToFit(0, plan.m_fitOptions.m_resetZoom, plan.m_fitOptions.m_recomputeScale, plan.m_fitOptions.m_noExtent);
}

// An arrow's run: the floor in the direction becomes current, or at the top
// or bottom the question whether to make one.
void BottomToolbarMoveFloor(CurrentCycle& cycle, int32_t direction, const std::string& source)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    CQVRData* plan = app.m_GetData();
    // The room tool and the empty floor are tested again at the run, so the move does not rest on
    // the button's enabled state having been asked just before.
    if (!plan || !app.m_CurrentFloorHasRooms() || BottomToolbarRoomToolRuns(app))
        return;
    if (const std::shared_ptr<CFloor> target = GetNeighbourFloor(*plan, direction)) {
        MakeFloorCurrent(app, *plan, target);
        // In 3D flooring mode the floor's refresh and the toolbar's update are left out; the
        // switch itself and the redraw of the view still happen.
        if (!BottomToolbarIn3dFlooring(app)) {
            plan->m_RefreshCurrentFloor();
            app.m_UpdateToolbarAndHint();
        }
        InvalidateWholeView(app);
        return;
    }
    // With the energy view on, the arrows reach existing floors but do not offer a new one: at the
    // top or bottom the move ends here.
    if (app.m_IsEnergyViewOn())
        return;
    const Strings& strings = app.m_GetStringsTable();
    // No floor is made yet. NewFloor travels with the alert box, and it looks for the neighbour
    // again when it runs.
    app.m_QueueActionWithSource(
        std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
            direction == 0 ? strings.m_CreateNewFloorAboveOne() : strings.m_CreateNewFloorBelowOne(), 1,
            std::make_shared<UIBottomToolbarCpp::NewFloor>(app, direction), nullptr),
        source);
    app.m_WakeUp();
}

// Empties the click list and the dialog stack.
void BottomToolbarClearClicksAndDialogs(CQVRBaseApp_Edit& app)
{
    app.m_ClearClickList();
    // Without an editor UI there is no dialog stack, and emptying the click list is all that is
    // done.
    if (CQVRIfcUI* ui = GetEditorUi(app))
        ui->m_GetDialogGroup().m_CloseAllDialogs();
}

// Empties the click list and the dialog stack, then opens the address
// dialog with the follow-up.
void BottomToolbarOpenAddress(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> followUp)
{
    // The clearing has to come first: after the opening it would close the address dialog as well.
    BottomToolbarClearClicksAndDialogs(app);
    GetBottomToolbarServices(app).m_OpenAddressDialog(app, std::move(followUp));
}

// Whether the plan's address and postcode pass for the "CountryCode"
// setting; settings.txt is read first when it has not been yet.
bool BottomToolbarAddressPasses(CQVRBaseApp_Edit& app, const CQVRData& plan)
{
    // The country has to be loaded before it is asked for, since it decides which postcodes pass
    // below.
    if (!app.m_settingsRead)
        app.m_ReadBaseSettings();
    const std::string country = app.m_settings.m_Get("CountryCode");
    // Both parts must pass. The postcode is judged by the country's rule, so the same plan can
    // pass under one setting and fail under another.
    return CAddressChecker::m_IsAddressOK(plan.m_address) && CAddressChecker::m_IsPostcodeOK(plan.m_postCode, country);
}

// The plan text of an upload: built with the Fennlock source id 0, as the
// server expects, while the plan itself keeps its id until the upload's
// success result clears it. Returns the taken id. A plan that fails to be
// written gives an empty text, which the caller treats as a failed save; the
// plan keeps its id either way.
int32_t BottomToolbarBuildUploadText(CQVRBaseApp_Edit& app, CQVRData& plan, std::string& text)
{
    // Worked through: a plan with id 57 is written with 0 in the text, has 57 again when the
    // method returns, and the 57 goes back to the caller for the upload.
    const int32_t fennlockId = plan.m_fennlockOriginalID;
    plan.m_fennlockOriginalID = 0;
    // Both handlers swallow the exception so that the line putting the id back is reached on every
    // path; one that escaped would leave the plan with id 0.
    try {
        text = app.m_GetDocumentAsXml(plan, true, s_uploadVersionText, false);
    } catch (const std::exception& error) {
        // A throw leaves the caller's string as it was, so it is emptied here to make the failure
        // visible to BottomToolbarPrepareUpload.
        text.clear();
        app.m_AddToErrorLog(std::string("Writing the plan for uploading failed: ") + error.what());
    } catch (...) {
        text.clear();
    }
    plan.m_fennlockOriginalID = fennlockId;
    return fennlockId;
}

void BottomToolbarShowUploading(CQVRBaseApp_Edit& app)
{
    app.m_QueueAction(
        std::make_shared<CUIGroupDialogs::ShowCentredMessage>(app.m_GetStringsTable().m_UploadingData2(), nullptr));
    app.m_WakeUp();
}

// The upload's plan text, made with the click list and the dialogs gone and
// the auto-save held off meanwhile ("Uploading your data..." first when
// asked). A text without the packed plan (the plan could not be written
// whole) is shown as a problem, unless the packing said why already, and
// nothing is sent. Returns whether there is a text.
bool BottomToolbarPrepareUpload(CQVRBaseApp_Edit& app, CQVRData& plan, bool messageFirst, const std::string& label,
                                std::string& text, int32_t& fennlockId)
{
    BottomToolbarClearClicksAndDialogs(app);
    // The auto-save is off across the writing because the plan's Fennlock id is 0 for part of it.
    app.m_state->m_autoSaveEnabled = false;
    // SaveAndContinue asks for the message here, before the text is made; SaveAndFinish passes
    // false and queues it itself after the hand-over.
    if (messageFirst)
        BottomToolbarShowUploading(app);
    // Taken before the writing so that a message shown by it can be noticed: 3 before and 4 after
    // means the user has been told, 3 and 3 means the general message below is needed.
    const uint32_t problemsBefore = app.m_GetProblemMessageCount();
    fennlockId = BottomToolbarBuildUploadText(app, plan, text);
    app.m_UpdateToolbarAndHint();
    app.m_state->m_autoSaveEnabled = true;
    // A container without its packed plan would store the summary on the
    // server and lose the plan itself: the writer left something out.
    if (!text.empty() && text.find("<qvrfile>") != std::string::npos)
        return true;
    app.m_AddToErrorLog(label + ": the plan could not be written; nothing was uploaded");
    if (app.m_GetProblemMessageCount() == problemsBefore)
        app.m_ShowProblemMessage("Tarvex couldn't prepare your plan for uploading.");
    return false;
}

// Whether the plan is kept somewhere: on the server (it has a plan id) or
// in an offline file of this device that records its GUID. Abandoning such a
// plan loses only the changes since; a plan kept nowhere is lost whole.
bool BottomToolbarPlanWasSaved(CQVRBaseApp_Edit& app, const CQVRData& plan)
{
    // The plan id answers without touching the disk; the offline folder is searched just for a
    // plan that has none.
    if (app.m_state->m_currentPlanId != 0)
        return true;
    // An empty GUID is ruled out before the search, so a plan without one counts as kept nowhere.
    // The answer picks the wording of the question in ConfirmAndCancelPlan.
    return !plan.m_planGUID.empty()
           && !GetBottomToolbarServices(app).m_FindOfflineFileForGuid(app.m_GetOfflineFolder(), plan.m_planGUID).empty();
}

} // namespace

std::string GetHelpPageAddress(CQVRBaseApp_Edit& app)
{
    std::string site = app.m_GetConfiguration().m_GetValue("WebSiteAddress").value_or(std::string());
    // Slashes and blanks go from the end in any mixture, so that "/help" can be added with exactly
    // one slash: "host/ /" becomes "host" and gives "host/help". A value of nothing but slashes
    // and blanks ends up empty and counts as not configured.
    while (!site.empty() && (site.back() == '/' || site.back() == ' '))
        site.pop_back();
    while (!site.empty() && site.front() == ' ')
        site.erase(site.begin());
    return site.empty() ? std::string() : site + "/help";
}

std::shared_ptr<CFloor> GetNeighbourFloor(const CQVRData& plan, int32_t direction)
{
    const std::shared_ptr<CFloor> current = plan.m_GetCurrentFloor();
    // A plan without a current floor, or with one that is not in its list, gets index -1 and thus
    // null, which callers read the same way as being at the top or bottom.
    const int index = current ? plan.m_IndexOfFloor(current.get()) : -1;
    if (index < 0)
        return nullptr;
    // Held as int so that the comparison below stays signed, since next can be -1.
    const auto count = static_cast<int>(plan.m_floors.size());
    // The list runs from the bottom floor up. With three floors and the top one (index 2) current,
    // direction 0 gives 3, which is out of range and null; direction 1 gives the floor at index 1.
    const int next = direction == 0 ? index + 1 : index - 1;
    return next >= 0 && next < count ? plan.m_floors[static_cast<std::size_t>(next)] : nullptr;
}

void MakeFloorCurrent(CQVRBaseApp_Edit& app, CQVRData& plan, const std::shared_ptr<CFloor>& floor)
{
    // Read once before anything changes, so that the fit before the refresh and the zoom at the
    // end follow the same answer.
    const bool fit = plan.m_refitAfterFloorChange;
    plan.m_currentFloor = floor;
    plan.m_ResetCurrentRoom();
    if (fit)
        plan.m_FitToView();
    // The floor is asked back from the plan for the refresh; a null floor is tolerated here and
    // below, and then neither the refresh nor the dropping of drawings applies to it.
    if (const std::shared_ptr<CFloor> current = plan.m_GetCurrentFloor())
        current->m_RefreshAsCurrent();
    if (floor)
        floor->m_InvalidateDrawings();
    // Repeated after the fit and the refresh, so that a current room set along the way does not
    // outlast the switch.
    plan.m_ResetCurrentRoom();
    if (fit)
        BottomToolbarZoomToFit(app, plan);
}

// ---- the toolbar ------------------------------------------------------------------------------

UIBottomToolbarCpp::UIBottomToolbarCpp(CQVRBaseApp_Edit& app)
    : CppUIToolbar(app, s_bottomToolbarName, 0, s_bottomToolbarHeight, 0, 2, BottomToolbarStyle(), 0)
{
    // The first columns are made here, so m_epcSwitch is set before the first m_BuildUI.
    m_BuildButtons(app);
}

UIBottomToolbarCpp::~UIBottomToolbarCpp() { m_epcSwitch.reset(); }

void UIBottomToolbarCpp::m_BuildButtons(CQVRBaseApp_Edit& app)
{
    const Strings& strings = app.m_GetStringsTable();
    const std::shared_ptr<CppUIColumnSet> columns
        = m_root->m_AddRowSet()->m_AddRow(s_bottomToolbarHeight)->m_AddColumnSet();
    // Columns of width 0 stand on both sides of each group between two separators; cancel and
    // finish at the ends have fixed columns of 90 instead.
    const auto flexible = [&columns] { columns->m_AddColumn(0); };
    // Captures the local column set by reference, so it must not be kept beyond this method.
    const auto toolbarButton
        = [this, &columns](int32_t width, const std::string& image, int32_t imageWidth, int32_t imageHeight,
                           const std::shared_ptr<ActionForToolbarButton>& action, bool runOnHover) {
              columns->m_AddColumn(width)->m_AddToolbarImageButton(this, image, imageWidth, imageHeight, 0, 0, action,
                                                                   std::string(), runOnHover);
          };
    toolbarButton(90, strings.m_ButtonCancelPng(), 70, 33, std::make_shared<ConfirmAndCancelPlan>(app), false);
    m_AddSeparatorColumn(*columns);
    flexible();
    toolbarButton(40, "bt_undo.png", 28, 48, std::make_shared<Undo>(app), false);
    toolbarButton(40, "bt_save.png", 25, 48, std::make_shared<SaveAndContinue>(app), false);
    toolbarButton(40, "button_address.png", 27, 48, std::make_shared<Address>(app), false);
    // The address is worked out when the buttons are built and stays in the action, so a changed
    // configuration shows after the next rebuild.
    toolbarButton(40, "help.png", 24, 48, std::make_shared<Help>(app, GetHelpPageAddress(app)), false);
    flexible();
    m_AddSeparatorColumn(*columns);
    flexible();
    // The three sub-toolbar buttons pass true for runOnHover, unlike the others made with this
    // helper; the number is the kind that OpenSubToolbar turns into a toolbar.
    toolbarButton(40, "rotate_clockwise.png", 25, 48, std::make_shared<OpenSubToolbar>(app, 0), true);
    toolbarButton(40, "flip_horizontal.png", 24, 48, std::make_shared<OpenSubToolbar>(app, 1), true);
    toolbarButton(40, "flip_vertical.png", 24, 48, std::make_shared<OpenSubToolbar>(app, 2), true);
    flexible();
    m_AddSeparatorColumn(*columns);
    flexible();
    // Kept in a member because m_BuildUI changes its picture later without building the columns
    // again. The picture chosen here already fits the present state.
    m_epcSwitch = columns->m_AddColumn(26)->m_AddImageButton(GetEpcViewSwitchImage(app), 79, 27, 0, 0,
                                                             std::make_shared<SwitchEpc>(app), std::string(), 0);
    flexible();
    m_AddSeparatorColumn(*columns);
    flexible();
    // The arrow pictures are small (16 by 13 and 16 by 15), so both get a hit margin around them.
    columns->m_AddColumn(26)
        ->m_AddImageButton("bt_floordown.png", 16, 13, 0, 0, std::make_shared<DownOneFloor>(app), std::string(), 8)
        ->m_hitMargin
        = 16;
    columns->m_AddColumn(36)->m_AddTextSized(strings.m_Floor(), 14, 0x000000, 0, 0);
    columns->m_AddColumn(26)
        ->m_AddImageButton("bt_floorup.png", 16, 15, 0, 0, std::make_shared<UpOneFloor>(app), std::string(), 8)
        ->m_hitMargin
        = 16;
    flexible();
    m_AddSeparatorColumn(*columns);
    columns->m_AddColumn(90)->m_AddImageButton(strings.m_ButtonFinishPng(), 70, 33, 0, 0,
                                               std::make_shared<SaveAndFinish>(app), std::string(), 0);
}

void UIBottomToolbarCpp::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& clientRect,
                                   CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int refresh, int /*third*/,
                                   int /*dpi*/)
{
    // The size is given to the root before the layout at the end, which works from it.
    m_root->m_fixedWidth = clientRect.m_right - clientRect.m_left;
    m_root->m_fixedHeight = s_bottomToolbarHeight;
    if (m_NeedsRebuild(app, m_GetAvailableRect(app))) {
        // The old columns must go before the new ones are built, or the root would hold two rows.
        // The build also replaces m_epcSwitch, so no pointer to the old button stays there.
        m_ClearLayout();
        ++m_layoutGeneration;
        m_BuildButtons(app);
    }
    // Stands after the possible rebuild so that it reaches the button now in the layout. Changing
    // the picture's name is enough; no column changes width.
    if (refresh != 0 && m_epcSwitch && m_epcSwitch->m_image)
        m_epcSwitch->m_image->m_shownImageName = GetEpcViewSwitchImage(app);
    m_Layout(app);
}

// ---- the simple actions --------------------------------------------------------------------------

bool UIBottomToolbarCpp::Undo::IsEnabled()
{
    CQVRBaseApp_Edit& app = *m_app;
    if (BottomToolbarIn3dFlooring(app))
        return false;
    // While the room creator runs, the button is on whatever the undo list holds; this has to be
    // settled before the list is looked at.
    if (app.m_IsRoomCreatorRunning())
        return true;
    if (app.m_IsQuickDrawRunning())
        return false;
    const CQVRData* plan = app.m_GetData();
    // One entry is not enough: a count of 1 leaves the button off, 2 turns it on if the plan may
    // be edited.
    return app.m_undo && app.m_undo->m_Count() > 1 && plan && app.m_CanEdit(*plan);
}

bool UIBottomToolbarCpp::Undo::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // Within this class the plain name Undo means the button's action, so the editor's own is
    // named in full.
    Tarvex::editor::Undo::m_Undo(app.m_undo, app);
    InvalidateWholeView(app);
    return true;
}

bool UIBottomToolbarCpp::Address::IsEnabled()
{
    return !BottomToolbarIn3dFlooring(*m_app) && !BottomToolbarPartnerCallActive(*m_app);
}

bool UIBottomToolbarCpp::Address::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (!app.m_settingsRead)
        app.m_ReadBaseSettings();
    // No follow-up: the user opened the dialog for its own sake, whereas the saves pass a copy of
    // themselves to go on with.
    BottomToolbarOpenAddress(app, nullptr);
    return true;
}

bool UIBottomToolbarCpp::Help::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (m_url.empty()) {
        LogMissingHelpAddressOnce(app);
        return true;
    }
    // Run directly within this cycle and not queued, which is why the action can live on the
    // stack.
    CQVRBaseApp_Edit::OpenUrl open(m_url);
    open.RunAction(cycle);
    return true;
}

bool UIBottomToolbarCpp::OpenSubToolbar::IsEnabled()
{
    CQVRBaseApp_Edit& app = *m_app;
    // Also off in the energy view, unlike the energy view switch itself, which must stay on there
    // to lead back out.
    return !BottomToolbarIn3dFlooring(app) && !BottomToolbarRoomToolRuns(app) && !app.m_IsEnergyViewOn();
}

bool UIBottomToolbarCpp::OpenSubToolbar::RunAction(CurrentCycle& cycle)
{
    // Copied out so that the function below captures the number and not this action, and does not
    // depend on how long the action lives.
    const int32_t kind = m_kind;
    OpenSubToolbarUnderButton(
        cycle.m_GetApp(), *this,
        [kind](CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& button) -> std::shared_ptr<CppUIToolbar> {
            if (kind == 0)
                return std::make_shared<UISubToolbarRotate>(app, button);
            if (kind == 1)
                return std::make_shared<UISubToolbarFlipHorizontal>(app, button);
            // Any kind other than 0 and 1 ends here, so a new kind needs its own test above.
            return std::make_shared<UISubToolbarFlipVertical>(app, button);
        });
    return true;
}

bool UIBottomToolbarCpp::SwitchEpc::IsEnabled()
{
    return !BottomToolbarIn3dFlooring(*m_app) && !BottomToolbarRoomToolRuns(*m_app);
}

bool UIBottomToolbarCpp::SwitchEpc::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The wanted state is fixed at the click: with the view on, the queued action carries false.
    // It sets that state and does not toggle, so a repeated run changes nothing more.
    app.m_QueueAction(std::make_shared<EnergyView>(app, !app.m_IsEnergyViewOn()));
    app.m_WakeUp();
    return true;
}

bool UIBottomToolbarCpp::EnergyView::IsEnabled()
{
    return !BottomToolbarIn3dFlooring(*m_app) && !BottomToolbarRoomToolRuns(*m_app);
}

bool UIBottomToolbarCpp::EnergyView::RunAction(CurrentCycle& cycle)
{
    cycle.m_GetApp().m_SetEnergyView(m_on);
    return true;
}

// ---- floors ------------------------------------------------------------------------------------------

bool UIBottomToolbarCpp::UpOneFloor::IsEnabled() { return BottomToolbarArrowEnabled(*m_app, 0); }

bool UIBottomToolbarCpp::UpOneFloor::RunAction(CurrentCycle& cycle)
{
    BottomToolbarMoveFloor(cycle, 0, "CUIBottomToolbar::UpOneFloor::RunAction");
    return true;
}

bool UIBottomToolbarCpp::DownOneFloor::IsEnabled() { return BottomToolbarArrowEnabled(*m_app, 1); }

bool UIBottomToolbarCpp::DownOneFloor::RunAction(CurrentCycle& cycle)
{
    BottomToolbarMoveFloor(cycle, 1, "CUIBottomToolbar::DownOneFloor::RunAction");
    return true;
}

bool UIBottomToolbarCpp::NewFloor::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    CQVRData* plan = app.m_GetData();
    // A new floor is placed relative to the current one, so without a current floor there is
    // nothing to do.
    if (!plan || !plan->m_GetCurrentFloor())
        return true;
    // Looked up again because the question may have stood open for a while: a neighbour that
    // exists by now is switched to, and no second one is inserted.
    std::shared_ptr<CFloor> target = GetNeighbourFloor(*plan, m_direction);
    if (!target) {
        // The last argument is true for below: direction 0 gives false, 1 gives true.
        target = InsertFloorNextTo(app, plan->m_GetCurrentFloor(), m_direction != 0);
        if (!target)
            return true;
        InvalidateWholeView(app);
        // An undo entry is saved just when a floor was really added; moving to an existing one
        // adds none.
        Tarvex::editor::Undo::m_SaveUndo(app.m_undo, app, "Add floor");
    }
    MakeFloorCurrent(app, *plan, target);
    plan->m_RefreshCurrentFloor();
    // Rooms on the target floor end a running room creator, while an empty floor starts a tool if
    // none is running. An empty floor reached with a tool already running keeps that tool.
    if (!target->m_rooms.empty() && app.m_IsRoomCreatorRunning()) {
        app.m_CloseRoomCreator();
    } else if (target->m_rooms.empty() && !BottomToolbarRoomToolRuns(app)) {
        // The method used last decides the tool for the empty floor: 2 starts the lidar, any other
        // value quick draw.
        if (app.m_state->m_lastRoomMethod == 2) {
            app.m_GetRoomToolServices().m_StartLidarAfterMessage(app);
            app.m_WakeUp();
        } else {
            app.m_GetRoomToolServices().m_StartQuickDraw(app);
        }
    }
    // With exactly one room there is no doubt which is meant, so it becomes current;
    // MakeFloorCurrent had reset the current room. With several rooms that reset stands.
    if (target->m_rooms.size() == 1) {
        app.m_SetCurrentRoom(*plan, target->m_rooms.front(), false);
        if (plan->m_refitAfterFloorChange)
            BottomToolbarZoomToFit(app, *plan);
        // Comes after the zoom, so a fit scale changed by it is the one used here.
        plan->m_mapping.m_SetScales(plan->m_mapping.m_fitScale, 0.8);
    }
    BottomToolbarClearClicksAndDialogs(app);
    app.m_UpdateToolbarAndHint();
    InvalidateWholeView(app);
    return true;
}

// ---- cancel ------------------------------------------------------------------------------------------

bool UIBottomToolbarCpp::ConfirmAndCancelPlan::IsEnabled() { return !BottomToolbarIn3dFlooring(*m_app); }

bool UIBottomToolbarCpp::ConfirmAndCancelPlan::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // A follow-up given at construction wins. Otherwise it is chosen at the first run and kept in
    // the action for later ones.
    if (!m_followUp) {
        if (BottomToolbarPartnerCallActive(app))
            m_followUp = app.m_GetPartnerServices().m_MakePartnerCancel(app);
        // Reached without a partner's call, and also when the partner services gave no action of
        // their own.
        if (!m_followUp)
            m_followUp = std::make_shared<CancelPlanAndReturnToStart>();
    }
    const CQVRData* plan = app.m_GetData();
    // The question is asked just for a plan that was changed and has a floor; anything else has
    // nothing to lose and goes straight to the follow-up.
    if (plan && plan->m_firstChangeTick != 0 && !plan->m_floors.empty()) {
        const Strings& strings = app.m_GetStringsTable();
        const std::string question = BottomToolbarPlanWasSaved(app, *plan) ? strings.m_AbandonChanges()
                                                                           : strings.m_CompletelyAbandonPlanPlanHas();
        // The follow-up goes with the alert box, so nothing is dropped before the question is
        // answered.
        app.m_QueueActionWithSource(
            std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(question, 2, m_followUp, nullptr),
            "UIBottomToolbarCpp::CancelPlan::RunAction-CQVRBaseApp_Edit::OpenAlertBox");
        app.m_WakeUp();
        return true;
    }
    app.m_QueueActionWithSource(m_followUp, "UIBottomToolbarCpp::CancelPlan::RunAction-data-not-dirty");
    app.m_WakeUp();
    return true;
}

bool UIBottomToolbarCpp::CancelPlanAndReturnToStart::RunAction(CurrentCycle& cycle)
{
    cycle.m_GetApp().m_CloseAndShowStartScreen();
    return true;
}

// ---- save and finish ---------------------------------------------------------------------------------

bool UIBottomToolbarCpp::SaveAndContinue::IsEnabled() { return m_app->m_CanSavePlan(); }

bool UIBottomToolbarCpp::SaveAndContinue::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    CQVRData* plan = app.m_GetData();
    if (!plan)
        return true;
    BottomToolbarServices& services = GetBottomToolbarServices(app);
    // The address is the first gate, ahead of offline work, so a plan kept offline has passed it
    // too.
    if (!BottomToolbarAddressPasses(app, *plan)) {
        BottomToolbarOpenAddress(app, std::make_shared<SaveAndContinue>(app));
        return true;
    }
    if (app.m_workOffline) {
        // The offline action may be null; then nothing is queued, and the save does not go on to
        // the upload either.
        if (std::shared_ptr<CAction> offline = services.m_MakeSaveAndContinueOffline()) {
            app.m_QueueActionWithSource(std::move(offline),
                                        "UIBottomToolbarCpp::SaveAndContinue::RunAction-SaveOffline");
            app.m_WakeUp();
        }
        return true;
    }
    // While the partner's log-in is still under way, opening the editor's own log-in dialog would
    // get in between, so this click does nothing.
    if (BottomToolbarPartnerCallActive(app) && app.m_GetPartnerServices().m_IsPartnerLogInPending(app))
        return true;
    if (app.m_email.empty() || app.m_state->m_accountId == 0) {
        // Closed without a log-in, the log-in dialog keeps the plan in an
        // offline file ("Saved offline"): a save never ends in nothing.
        services.m_OpenLogInDialog(app, app.m_settings.m_Get("lastemail"), std::make_shared<SaveAndContinue>(app),
                                   "SaveAndContinue", services.m_MakeSaveAndContinueOffline());
        return true;
    }
    std::string text;
    int32_t fennlockId = 0;
    if (!BottomToolbarPrepareUpload(app, *plan, true, "UIBottomToolbarCpp::SaveAndContinue", text, fennlockId))
        return true;
    // The false marks a save that goes on editing; SaveAndFinish passes true. The Fennlock id
    // travels separately because the text carries 0.
    services.m_AttemptSave(cycle, text, fennlockId, false, "UIBottomToolbarCpp::SaveAndContinue");
    return true;
}

bool UIBottomToolbarCpp::SaveAndFinish::IsEnabled() { return m_app->m_CanSavePlan(); }

bool UIBottomToolbarCpp::SaveAndFinish::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    CQVRData* plan = app.m_GetData();
    if (!plan)
        return true;
    BottomToolbarServices& services = GetBottomToolbarServices(app);
    if (!BottomToolbarAddressPasses(app, *plan)) {
        CQVRIfcUI* ui = GetEditorUi(app);
        const CppUIMain2* top = ui ? ui->m_GetTopDialog() : nullptr;
        // With the address dialog already on top the click is dropped: opening it again would
        // first close the one the user is working in.
        if (top && top->m_GetName() == services.m_GetAddressDialogName())
            return true;
        BottomToolbarOpenAddress(app, std::make_shared<SaveAndFinish>(app));
        return true;
    }
    const bool partnerCall = BottomToolbarPartnerCallActive(app);
    PartnerServices& partner = app.m_GetPartnerServices();
    // The partner's scheme gets its chance before the offline and log-in gates; when it takes the
    // save over, nothing below runs.
    if (partnerCall && partner.m_GetPartnerCallingScheme(app) != 0 && partner.m_InterceptSaveAndFinish(cycle))
        return true;
    if (app.m_workOffline) {
        if (app.m_state->m_offline) {
            if (std::shared_ptr<CAction> offline = services.m_MakeSaveAndFinishOffline()) {
                app.m_QueueActionWithSource(std::move(offline),
                                            "UIBottomToolbarCpp::SaveAndFinish::RunAction-SaveOffline");
                app.m_WakeUp();
            }
            return true;
        }
        // Offline work was chosen but the device is not marked offline, so connecting is tried,
        // with both ways of going on handed over: a new run of this save, or the offline save.
        services.m_TryToConnect(cycle, std::make_shared<SaveAndFinish>(app), services.m_MakeSaveAndFinishOffline());
        return true;
    }
    const std::string folder = app.m_GetOfflineFolder();
    const int32_t planId = app.m_state->m_currentPlanId;
    // A plan without a server id is looked up by its GUID, one with an id by that: id 0 searches
    // for the GUID, id 42 for 42.
    const std::string copy = planId < 1 ? services.m_FindOfflineFileForGuid(folder, plan->m_planGUID)
                                        : services.m_FindOfflineFileForPlanId(folder, planId);
    if (!copy.empty())
        services.m_MoveOfflineFileToBackup(copy);
    // For this type of calling app an offline file may also be filed under the partner's survey
    // id, so a second search follows.
    if (partnerCall && app.m_integrationCall->m_GetCallingAppType() == 3) {
        const std::string survey = services.m_FindOfflineFileForSurveyId(folder, partner.m_GetPartnerSurveyId(app));
        if (!survey.empty())
            services.m_MoveOfflineFileToBackup(survey);
    }
    if (app.m_email.empty()) {
        const int32_t userId = app.m_state->m_accountId;
        // With an account but no email address the account is fetched once more, and the copy made
        // for afterwards carries true. If the email is still empty then, the flag leads to the
        // log-in dialog and not into an endless round of fetching.
        if (userId != 0 && userId != app.m_state->m_notLoggedInId && !m_accountRefreshed)
            app.m_RefreshAccountInfo(std::make_shared<SaveAndFinish>(app, true));
        else
            services.m_OpenLogInDialog(app, app.m_settings.m_Get("lastemail"), std::make_shared<SaveAndFinish>(app),
                                       "SaveAndFinish", services.m_MakeSaveAndFinishOffline());
        return true;
    }
    std::string text;
    int32_t fennlockId = 0;
    if (!BottomToolbarPrepareUpload(app, *plan, false, "UIBottomToolbarCpp::SaveAndFinish", text, fennlockId))
        return true;
    // During a partner's call the text goes to the partner's side, which gets no Fennlock id;
    // otherwise it is the same hand-over as in SaveAndContinue.
    if (partnerCall)
        partner.m_SaveAndFinishForExternalApp(text, cycle);
    else
        services.m_AttemptSave(cycle, text, fennlockId, true, "UIBottomToolbarCpp::SaveAndFinish");
    BottomToolbarShowUploading(app);
    return true;
}

} // namespace Tarvex::editor::ui
