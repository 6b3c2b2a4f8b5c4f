/*
 * Builds three dialogs for energy data on a floor plan: the glazing, frame, shutter and age codes
 * of one window, the light counts of a room, and the extension a room belongs to with its
 * construction and insulation. The open functions near the end check their input, have s_Make
 * build the dialog and pass it to the UI's dialog group. Radio buttons carry the stored integer
 * codes, and a press runs an action that writes the code to the window, room or plan. The dialogs
 * hold the edited object weakly, so their code looks it up again each time and copes with its
 * absence.
 */
#include "editor/epc/EpcInputDialogs.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EditorView.h"
#include "editor/items/ItemEditor.h"
#include "editor/menus/EpcSettingsMenus.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "model/items/openings/CRoomItemWindow.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"
#include "ui/CppUIWidgets.h"

namespace Tarvex::editor::ui {

namespace {

constexpr int32_t kInputAlignCentre = 0;
constexpr int32_t kInputAlignLeft = 1;

// Returns the style by value so that the constructors can pass it straight to the base class in
// their initialiser lists.
CppUIStyle LightStyle()
{
    CppUIStyle style;
    GetLightDialogStyle(style);
    return style;
}

// Takes the caption getter as a member pointer, so a table of options can name the getter beside
// its fallback. Without a Strings object the English fallback is used, so callers need no null
// test of their own.
std::string Text(const Strings* strings, std::string (Strings::*text)() const, const char* fallback)
{
    return strings ? (strings->*text)() : std::string(fallback);
}

// The dialog built its widgets: the click list is made again with theirs.
void MarkWidgetsBuilt(CQVRBaseApp_Edit& app)
{
    if (app.m_layers)
        app.m_layers->m_main.m_subLayers[6].clickList = true;
}

// Goes from the item through its room to the plan. The result is null for an item without a room,
// and otherwise a plain pointer that owns nothing, so it should not be kept beyond the current
// call.
CQVRData* PlanOf(const CRoomItem& item)
{
    const std::shared_ptr<CRoom> room = item.m_GetRoom();
    return room ? room->m_GetData() : nullptr;
}

// The radio buttons of a set, registered under their codes.
void AddRadioRows(CppUIRowSet& rows, CppUIRadioButtonSet& set,
                  const std::vector<std::pair<int32_t, std::string>>& options, int32_t height, int32_t padding)
{
    // The code is what gets stored, and the position of the row plays no part. Options may
    // therefore be listed in reading order with codes such as 6, 8, 9, 7, 4.
    for (const auto& [code, caption] : options) {
        auto row = rows.m_AddRowWithPadding(height, padding, 0, 0, 0);
        set.m_AddButton(code, row->m_AddRadioButton(caption));
    }
}

} // namespace

// The codes are stored in a window's m_age and do not repeat between nations: 1 to 3 for England
// and Wales, 4 to 6 for Scotland, 7 to 9 for Northern Ireland. The code alone therefore fixes both
// the period and the rules it comes from, and renumbering would change the meaning of stored
// windows. Any other nation gives an empty list.
std::vector<WindowAgeBand> GetWindowAgeBands(int32_t ukNation)
{
    switch (ukNation) {
    case 1:
    case 2:
        return {{1, "Pre-2002"}, {2, "2002 or later"}, {3, "2022 or later"}};
    case 3:
        return {{4, "Pre-2003"}, {5, "2003 or later"}, {6, "2023 or later"}};
    case 4:
        return {{7, "Pre-2006"}, {8, "2006 or later"}, {9, "2022 or later"}};
    default:
        return {};
    }
}

std::string GetUkNationName(int32_t ukNation)
{
    switch (ukNation) {
    case 1:
        return "England";
    case 2:
        return "Wales";
    case 3:
        return "Scotland";
    case 4:
        return "Northern Ireland";
    default:
        return "Unknown";
    }
}

// ---- window EPC data ---------------------------------------------------------------------------------

UIDlgWindowEPCData::UIDlgWindowEPCData(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoomItem>& window)
    : CppUIDialog2(app, "UIDlgWindowEPCData", 540, 330, LightStyle()),
      m_window(window),
      m_strings(app.m_GetStrings()),
      m_large(app.m_IsLargeScreen())
{
    m_baseRowSize = m_large ? 16 : 10;
}

// Creates the dialog in two steps, because m_self can only be set once a shared pointer exists.
// The tree is not built here: m_BuildTree hands m_self to every action, so it has to run after
// this assignment, and does so from m_BuildUI.
std::shared_ptr<UIDlgWindowEPCData> UIDlgWindowEPCData::s_Make(CQVRBaseApp_Edit& app,
                                                               const std::shared_ptr<CRoomItem>& window)
{
    auto dialog = std::make_shared<UIDlgWindowEPCData>(app, window);
    dialog->m_self = dialog;
    return dialog;
}

UIDlgWindowEPCData::~UIDlgWindowEPCData() = default;

// Gives null both when the window has been deleted while the dialog is open and when the item is
// of another kind. Callers test the result before each use. While they hold it, the window stays
// alive.
std::shared_ptr<CRoomItemWindow> UIDlgWindowEPCData::m_GetWindow() const
{
    return std::dynamic_pointer_cast<CRoomItemWindow>(m_window.lock());
}

// 5 and 6 are the codes of Double and Triple in m_AddGlazingTypeSet. Single glazing (4) and the
// two secondary kinds (7 and 8) have no depth to choose.
bool UIDlgWindowEPCData::m_IsGlazingDepthApplicable() const
{
    const auto window = m_GetWindow();
    return window && (window->m_glazed == 5 || window->m_glazed == 6);
}

// Drops the widgets and asks for a redraw; the new tree is made when m_BuildUI next runs. Actions
// call this after changing a value on which other rows depend.
void UIDlgWindowEPCData::m_Rebuild(CQVRBaseApp_Edit& app)
{
    m_ClearLayout();
    InvalidateWholeView(app);
}

// Widens the area above and below each button that still counts as a press. Entries without a
// button are skipped.
void UIDlgWindowEPCData::m_SetClickMargin(CppUIRadioButtonSet& set, int32_t pixels)
{
    for (const auto& [code, button] : set.m_entries)
        if (button)
            button->m_verticalHitMargin = pixels;
}

void UIDlgWindowEPCData::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                                   CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                                   int /*dpi*/)
{
    // With the window gone there is nothing to show, so the build stops before the tree and the
    // layout are touched.
    if (!m_GetWindow())
        return;
    // The tree is made again only when needed. On other passes the existing widgets are kept and
    // only margins, size and layout are brought up to date.
    if (m_NeedsRebuild(app, m_GetAvailableRect(app)))
        m_BuildTree(app);
    // m_ageSet and m_ukNationSet are never both present after a build, since the age section makes
    // one or the other, hence the null test. Large screens get a margin of 8 and others 2.
    for (const auto* set : {&m_ageSet, &m_draftProofingSet, &m_frameTypeSet, &m_glazingDepthSet, &m_glazingTypeSet,
                            &m_shutterTypeSet, &m_ukNationSet})
        if (*set)
            m_SetClickMargin(**set, m_large ? 8 : 2);
    m_root->m_fixedWidth = 540;
    m_root->m_fixedHeight = m_large ? 400 : 330;
    MarkWidgetsBuilt(app);
    m_Layout(app);
}

void UIDlgWindowEPCData::m_BuildTree(CQVRBaseApp_Edit& app)
{
    m_ClearLayout();
    // m_AddAgeSection fills just one of these two. Without the reset the other would still refer
    // to buttons of the layout that was just cleared. The remaining sets are replaced on every
    // build.
    m_ageSet.reset();
    m_ukNationSet.reset();
    const int32_t spacer = m_large ? 16 : 4;
    auto rows = m_root->m_AddRowSet();
    m_AddTitleBarWithBack(app, *rows, "Window EPC Data", 32, std::make_shared<OnClose>(m_self));
    rows->m_AddSeparatorLine(4, 4, 0xC0C0C0);
    rows->m_AddRow(8);
    auto body = rows->m_AddRow(0)->m_AddColumnSet();
    body->m_AddColumn(4);
    auto middle = body->m_AddColumn(0)->m_AddRowSet();
    body->m_AddColumn(4);
    auto columns = middle->m_AddRow(0)->m_AddColumnSet();
    auto first = columns->m_AddColumn(210)->m_AddRowSet();
    m_AddGlazingTypeSet(*first);
    first->m_AddRow(spacer);
    first->m_AddRow(spacer);
    m_AddGlazingDepthSet(*first);
    first->m_AddRow(0);
    auto second = columns->m_AddColumn(0)->m_AddRowSet();
    m_AddFrameTypeSet(*second);
    second->m_AddRow(spacer);
    m_AddDraftProofingSet(*second);
    second->m_AddRow(spacer);
    m_AddOrientationRow(*second);
    second->m_AddRow(0);
    auto third = columns->m_AddColumn(0)->m_AddRowSet();
    m_AddShutterTypeSet(*third);
    third->m_AddRow(spacer);
    m_AddAgeSection(*third);
    third->m_AddRow(0);
    middle->m_AddRow(20)->m_AddHyperlinkDefaultStyle("Copy from previous window", kInputAlignCentre, 0,
                                                     std::make_shared<CopyFromPreviousWindow>(m_self));
    rows->m_AddRow(8);
}

// Adds an optional title and one row per option, then selects the current value, which has to come
// after the buttons are registered. The enabled flag reaches the title row alone, so it has no
// effect when the title is empty. The caller keeps the returned set in a member, because the
// change action reads the chosen code from there.
std::shared_ptr<CppUIRadioButtonSet>
UIDlgWindowEPCData::m_AddRadioSection(CppUIRowSet& rows, const std::string& title, bool enabled,
                                      std::shared_ptr<CAction> change,
                                      const std::vector<std::pair<int32_t, std::string>>& options, int32_t value,
                                      int32_t padding)
{
    auto set = std::make_shared<CppUIRadioButtonSet>(std::move(change));
    if (!title.empty())
        rows.m_AddTextRow(title, 0, enabled);
    AddRadioRows(rows, *set, options, m_GetRadioRowHeight(), padding);
    set->m_SetValue(value);
    return set;
}

// The codes start at 4, so a window whose m_glazed is 0 matches none of the buttons and the
// section shows no choice.
void UIDlgWindowEPCData::m_AddGlazingTypeSet(CppUIRowSet& rows)
{
    const auto window = m_GetWindow();
    m_glazingTypeSet = m_AddRadioSection(rows, "Glazing Type", true, std::make_shared<ChangeGlazingType>(m_self),
                                         {{4, Text(m_strings, &Strings::m_Single, "Single")},
                                          {5, Text(m_strings, &Strings::m_Double, "Double")},
                                          {6, Text(m_strings, &Strings::m_Triple, "Triple")},
                                          {7, "Secondary (normal emissivity)"},
                                          {8, "Secondary (low emissivity)"}},
                                         window ? window->m_glazed : 0);
}

// Here 0 is an option of its own, so a window without a stored depth shows "Unknown" as selected.
// The title follows the glazing type, which is why ChangeGlazingType has the dialog rebuilt.
void UIDlgWindowEPCData::m_AddGlazingDepthSet(CppUIRowSet& rows)
{
    const auto window = m_GetWindow();
    m_glazingDepthSet
        = m_AddRadioSection(rows, "Glazing Depth", m_IsGlazingDepthApplicable(),
                            std::make_shared<ChangeGlazingDepth>(m_self),
                            {{0, "Unknown"}, {1, "6mm"}, {2, "12mm"}, {3, "16mm+"}}, window ? window->m_glazedSecond : 0);
}

void UIDlgWindowEPCData::m_AddFrameTypeSet(CppUIRowSet& rows)
{
    const auto window = m_GetWindow();
    m_frameTypeSet = m_AddRadioSection(rows, "Frame Type", true, std::make_shared<ChangeFrameType>(m_self),
                                       {{1, "PVCu"}, {2, "Wood"}, {3, "Metal"}}, window ? window->m_frameType : 0);
}

void UIDlgWindowEPCData::m_AddDraftProofingSet(CppUIRowSet& rows)
{
    const auto window = m_GetWindow();
    m_draftProofingSet = m_AddRadioSection(rows, Text(m_strings, &Strings::m_DraftProofing, "Draft proofing"), true,
                                           std::make_shared<ChangeDraftProofing>(m_self),
                                           {{1, Text(m_strings, &Strings::m_Exclude, "(Exclude)")},
                                            {2, Text(m_strings, &Strings::m_No, "No")},
                                            {3, Text(m_strings, &Strings::m_Yes, "Yes")}},
                                           window ? window->m_draftProofing : 0);
}

// The orientation is shown but not entered: it is worked out from the window and the plan's north
// angle. Without a compass on the plan, or without a plan, the row asks for one instead. A plan is
// only found through a window, so window is not null where it is used.
void UIDlgWindowEPCData::m_AddOrientationRow(CppUIRowSet& rows)
{
    rows.m_AddTextRow("Orientation", 0, true);
    const auto window = m_GetWindow();
    const CQVRData* plan = window ? PlanOf(*window) : nullptr;
    std::string text = "Please add a compass";
    if (plan && plan->m_compass)
        text = window->m_GetCompassPoint(plan->m_radNorth) + " (via compass)";
    rows.m_AddRow(m_GetRadioRowHeight())->m_AddText(text, m_GetNormalTextStyle(), kInputAlignLeft, 0);
}

void UIDlgWindowEPCData::m_AddShutterTypeSet(CppUIRowSet& rows)
{
    const auto window = m_GetWindow();
    m_shutterTypeSet = m_AddRadioSection(rows, "Shutter Type", true, std::make_shared<ChangeShutterType>(m_self),
                                         {{0, "None"}, {1, "Insulated"}, {2, "Uninsulated"}},
                                         window ? window->m_shutterType : 0);
}

// Has two forms. While the plan has no nation (0) it offers the four nations, and once one is
// chosen it shows the nation's name and that nation's age bands. The nation belongs to the plan,
// so it is asked for once and not for each window.
void UIDlgWindowEPCData::m_AddAgeSection(CppUIRowSet& rows)
{
    const auto window = m_GetWindow();
    const CQVRData* plan = window ? PlanOf(*window) : nullptr;
    const int32_t nation = plan ? plan->m_ukNation : 0;
    rows.m_AddTextRow("Age", 0, true);
    if (nation == 0) {
        // The value -1 matches none of the codes 1 to 4, so no nation is preselected and the user
        // has to make the choice.
        m_ukNationSet = m_AddRadioSection(rows, "", true, std::make_shared<ChangeUkNation>(m_self),
                                          {{1, "England"}, {2, "Wales"}, {3, "Scotland"}, {4, "Northern Ireland"}},
                                          -1);
        return;
    }
    // The nation's name doubles as the way back: pressing it sets the nation to 0, and the rebuilt
    // section offers the four nations again.
    rows.m_AddRow(m_GetRadioRowHeight())
        ->m_AddHyperlinkDefaultStyle(GetUkNationName(nation), kInputAlignLeft, 0, std::make_shared<ResetUkNation>(m_self));
    // Code 0 stands before the bands of every nation. For Scotland the list becomes 0, 4, 5, 6,
    // and for Wales 0, 1, 2, 3.
    std::vector<std::pair<int32_t, std::string>> options = {{0, "Any period"}};
    for (const WindowAgeBand& band : GetWindowAgeBands(nation))
        options.emplace_back(band.code, band.caption);
    m_ageSet = m_AddRadioSection(rows, "", true, std::make_shared<ChangeAge>(m_self), options, window ? window->m_age : 0);
}

namespace {

// Sets the window's field to the set's value under the label; not handled
// once the window has gone.
bool StoreWindowCode(CurrentCycle& cycle, UIDlgWindowEPCData& dialog, const std::shared_ptr<CppUIRadioButtonSet>& set,
                     int32_t CRoomItem::*field, const char* label)
{
    // The field is a member of the CRoomItem base, so one pointer type serves each code and is
    // applied to the window found here. The plan is noted as changed only after the value has been
    // written.
    const auto window = dialog.m_GetWindow();
    if (!window || !set)
        return false;
    (*window).*field = set->m_GetValue();
    cycle.m_GetApp().m_SetChanged(label);
    return true;
}

// The window code fields the copy carries over.
template <typename Window>
void CopyWindowCodes(Window& to, const Window& from)
{
    // These are the codes the dialog lets the user choose. Orientation is absent because it is
    // computed from the plan, and the nation because it is the plan's own. A code added to the
    // dialog must be added here too, or the copy will leave it behind.
    to.m_age = from.m_age;
    to.m_frameType = from.m_frameType;
    to.m_glazed = from.m_glazed;
    to.m_glazedSecond = from.m_glazedSecond;
    to.m_draftProofing = from.m_draftProofing;
    to.m_shutterType = from.m_shutterType;
}

// Searches floor by floor and room by room, so the item may be anywhere in the plan. Empty slots
// are skipped, the first match wins, and an unknown id gives null. The returned pointer shares
// ownership and keeps the item alive for the caller.
std::shared_ptr<CRoomItem> FindItemById(const CQVRData& plan, int32_t id)
{
    for (const auto& floor : plan.m_floors)
        if (floor)
            for (const auto& room : floor->m_rooms)
                if (room)
                    for (const auto& item : room->m_items)
                        if (item && item->m_id == id)
                            return item;
    return nullptr;
}

} // namespace

bool UIDlgWindowEPCData::ChangeGlazingType::m_RunOn(CurrentCycle& cycle, UIDlgWindowEPCData& dialog)
{
    const auto window = dialog.m_GetWindow();
    if (!window || !dialog.m_glazingTypeSet)
        return false;
    const int32_t glazing = dialog.m_glazingTypeSet->m_GetValue();
    window->m_glazed = glazing;
    // The glazing type also presets draught proofing: single (4) sets 2, "No", while double,
    // triple and secondary (5 to 8) set 3, "Yes". Going from 4 to 6, for instance, turns "No" into
    // "Yes", replacing an earlier choice. The user can still change it afterwards through
    // ChangeDraftProofing.
    if (glazing == 4)
        window->m_draftProofing = 2;
    else if (glazing >= 5 && glazing <= 8)
        window->m_draftProofing = 3;
    cycle.m_GetApp().m_SetChanged("setGlazingType");
    // Both the draught proofing selection and the state of the depth title may have changed, and
    // they are set only while the tree is built.
    dialog.m_Rebuild(cycle.m_GetApp());
    return true;
}

// No other row depends on the depth, so the value is stored without a rebuild.
bool UIDlgWindowEPCData::ChangeGlazingDepth::m_RunOn(CurrentCycle& cycle, UIDlgWindowEPCData& dialog)
{
    return StoreWindowCode(cycle, dialog, dialog.m_glazingDepthSet, &CRoomItem::m_glazedSecond,
                           "setGlazingDepth");
}

bool UIDlgWindowEPCData::ChangeFrameType::m_RunOn(CurrentCycle& cycle, UIDlgWindowEPCData& dialog)
{
    const auto window = dialog.m_GetWindow();
    if (!window || !dialog.m_frameTypeSet)
        return false;
    window->m_frameType = dialog.m_frameTypeSet->m_GetValue();
    cycle.m_GetApp().m_SetChanged("setFrameType");
    return true;
}

bool UIDlgWindowEPCData::ChangeDraftProofing::m_RunOn(CurrentCycle& cycle, UIDlgWindowEPCData& dialog)
{
    return StoreWindowCode(cycle, dialog, dialog.m_draftProofingSet, &CRoomItem::m_draftProofing,
                           "setDraftProofing");
}

bool UIDlgWindowEPCData::ChangeShutterType::m_RunOn(CurrentCycle& cycle, UIDlgWindowEPCData& dialog)
{
    const auto window = dialog.m_GetWindow();
    if (!window || !dialog.m_shutterTypeSet)
        return false;
    window->m_shutterType = dialog.m_shutterTypeSet->m_GetValue();
    cycle.m_GetApp().m_SetChanged("setShutterType");
    return true;
}

bool UIDlgWindowEPCData::ChangeAge::m_RunOn(CurrentCycle& cycle, UIDlgWindowEPCData& dialog)
{
    const auto window = dialog.m_GetWindow();
    if (!window || !dialog.m_ageSet)
        return false;
    window->m_age = dialog.m_ageSet->m_GetValue();
    cycle.m_GetApp().m_SetChanged("setAge");
    return true;
}

// Writes to the plan and not to the window, so the choice holds for every window dialog opened on
// it. A missing plan or set counts as handled, with nothing changed.
bool UIDlgWindowEPCData::ChangeUkNation::m_RunOn(CurrentCycle& cycle, UIDlgWindowEPCData& dialog)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    CQVRData* plan = app.m_GetData();
    if (!plan || !dialog.m_ukNationSet)
        return true;
    plan->m_ukNation = dialog.m_ukNationSet->m_GetValue();
    app.m_SetChanged("setUKNation");
    // The rebuild replaces the list of nations by the age bands of the one just chosen.
    dialog.m_Rebuild(app);
    return true;
}

// Clears only the plan's nation. The m_age codes already stored in windows are left as they are.
bool UIDlgWindowEPCData::ResetUkNation::m_RunOn(CurrentCycle& cycle, UIDlgWindowEPCData& dialog)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    CQVRData* plan = app.m_GetData();
    if (!plan)
        return true;
    plan->m_ukNation = 0;
    app.m_SetChanged("resetUKNation");
    dialog.m_Rebuild(app);
    return true;
}

// The copy needs a source: -1 means no window has been recorded yet, and a window is not offered
// its own values. This test looks at the id alone; whether that window still exists is found out
// in m_RunOn.
bool UIDlgWindowEPCData::CopyFromPreviousWindow::IsEnabled()
{
    const auto dialog = m_dialog.lock();
    const auto window = dialog ? dialog->m_GetWindow() : nullptr;
    const CQVRData* plan = window ? PlanOf(*window) : nullptr;
    return plan && plan->m_previousWindowIdForEpcData != -1 && plan->m_previousWindowIdForEpcData != window->m_id;
}

bool UIDlgWindowEPCData::CopyFromPreviousWindow::m_RunOn(CurrentCycle& cycle, UIDlgWindowEPCData& dialog)
{
    const auto window = dialog.m_GetWindow();
    if (!window)
        return false;
    const CQVRData* plan = PlanOf(*window);
    if (!plan)
        return true;
    // The recorded window may have been deleted since, or the id may now lead to an item that is
    // not a window. Either gives null, and the action ends as handled without touching any code.
    const auto previous = std::dynamic_pointer_cast<CRoomItemWindow>(
        FindItemById(*plan, plan->m_previousWindowIdForEpcData));
    if (!previous || previous == window)
        return true;
    CopyWindowCodes<CRoomItemWindow>(*window, *previous);
    cycle.m_GetApp().m_SetChanged("copyPreviousWindowEPCData");
    // Several selections change at once, so the tree is built anew from the copied values.
    dialog.m_Rebuild(cycle.m_GetApp());
    return true;
}

bool UIDlgWindowEPCData::OnClose::m_RunOn(CurrentCycle& cycle, UIDlgWindowEPCData& dialog)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The dialog may go with the close: keep what is needed first.
    const std::shared_ptr<CRoomItem> window = dialog.m_window.lock();
    // Recorded on every close, whether or not anything was changed. Closing window 12 and then
    // opening window 15 lets 15 copy from 12.
    if (window)
        if (CQVRData* plan = PlanOf(*window))
            plan->m_previousWindowIdForEpcData = window->m_id;
    dialog.m_SaveAndClose(cycle);
    // The local shared pointer has kept the window alive across the close, so its item menu can be
    // brought back. If the window had already gone, the dialog simply closes.
    if (window) {
        app.m_QueueAction(std::make_shared<ItemEditor::ShowItemMenu>(window));
        app.m_WakeUp();
    }
    return true;
}

// ---- lights ---------------------------------------------------------------------------------------------

namespace {

// Must equal the number of buttons made by m_AddCountGrid, 4 lines of 5, which gives the codes 0
// to 19.
constexpr int32_t kLightsCount = 20;

// A count that has a button, or -1 (no button selected).
int32_t ShownCount(int32_t count) { return count >= 0 && count < kLightsCount ? count : -1; }

bool IsSelected(const CppUIRadioButtonSet& set) { return !set.m_selected.expired(); }

} // namespace

// Leaves 16 pixels of the client width free, within fixed limits: 800 gives 784, 1200 is held to
// 960, and 500 is raised to 650, wider than the client area itself.
int32_t UIDlgLights::s_WidthFor(int32_t clientWidth) { return std::clamp(clientWidth - 16, 650, 960); }

// The tree is built here and not in the constructor, because its actions need a shared pointer to
// the dialog and none exists until make_shared has returned.
std::shared_ptr<UIDlgLights> UIDlgLights::s_Make(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoom>& room)
{
    auto dialog = std::make_shared<UIDlgLights>(app, room);
    dialog->m_BuildTree(app, dialog);
    return dialog;
}

UIDlgLights::UIDlgLights(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoom>& room)
    : CppUIDialog2(app, "UIDlgLights", s_WidthFor(app.m_GetClientRect().m_right - app.m_GetClientRect().m_left), 310,
                   LightStyle()),
      m_room(room)
{
    // Half as wide again on a large screen, 12 instead of 8.
    m_rightMargin = app.m_IsLargeScreen() ? static_cast<int32_t>(std::lround(8 * 1.5)) : 8;
}

void UIDlgLights::m_BuildTree(CQVRBaseApp_Edit& app, const std::shared_ptr<UIDlgLights>& self)
{
    const std::shared_ptr<CRoom> room = m_room.lock();
    // The style record's second text style, a little smaller.
    TextStyle caption = m_style.m_titleTextStyle;
    caption.m_size *= 0.9;
    // The sets come before the panel table below, which takes plain pointers from them. The
    // members keep ownership.
    m_incandescentSet = std::make_shared<CppUIRadioButtonSet>(std::make_shared<OnChangeIncandescant>(self));
    m_ledSet = std::make_shared<CppUIRadioButtonSet>(std::make_shared<OnChangeLED>(self));
    m_cflSet = std::make_shared<CppUIRadioButtonSet>(std::make_shared<OnChangeCFL>(self));

    auto rows = m_root->m_AddRowSet();
    m_AddTitleBar(app, *rows, Text(app.m_GetStrings(), &Strings::m_RoomEPCSettings, "Room EPC Settings"),
                  std::make_shared<OnClose>(self));
    auto panels = rows->m_AddRow(0)->m_AddColumnSet();
    // Ties each caption and colour to the room field it edits and the set that shows it. The same
    // pairs of set and field appear in m_BuildUI, m_Save and the change actions, and they have to
    // agree, or a count would be stored under another kind of light.
    struct Panel {
        int32_t colour;
        const char* caption;
        int32_t CRoom::*count;
        CppUIRadioButtonSet* set;
    };
    const Panel list[] = {
        {0xF8EAFF, "Incandescent:", &CRoom::m_lightsStandard, m_incandescentSet.get()},
        {0xEAFFF8, "LED:", &CRoom::m_lightsLowEnergy, m_ledSet.get()},
        {0xFFEBEA, "CFL:", &CRoom::m_lightsCFL, m_cflSet.get()},
    };
    for (const Panel& panel : list) {
        auto column = panels->m_AddColumnWithPadding(0, 0, 0, 0, 4);
        column->m_AddFilledRectangle(panel.colour, 1.0, -1, 0, false, CMRect(), 0);
        auto panelRows = column->m_AddRowSet();
        panelRows->m_AddRow(32)->m_AddText(panel.caption, caption, kInputAlignCentre, 0);
        m_AddCountGrid(*panelRows, *panel.set, room ? (*room).*panel.count : 0, m_rightMargin);
    }
}

UIDlgLights::~UIDlgLights() = default;

// Expects an empty set, because the codes are taken from the number of buttons already in it. The
// count is selected last, once all twenty buttons exist.
void UIDlgLights::m_AddCountGrid(CppUIRowSet& rows, CppUIRadioButtonSet& set, int32_t count, int32_t rightMargin)
{
    const TextStyle style = m_GetNormalTextStyle();
    for (int32_t line = 0; line < 4; ++line) {
        auto columns = rows.m_AddRow(0)->m_AddColumnSet();
        columns->m_AddColumn(28);
        for (int32_t i = 0; i < 5; ++i) {
            // Read before the button is added, so it counts up from 0 across the lines. The second
            // button of the third line finds 11 entries and becomes "11".
            const int32_t code = static_cast<int32_t>(set.m_entries.size());
            auto button = columns->m_AddColumn(0)->m_AddRadioButtonWithStyle(std::to_string(code), style);
            button->m_verticalHitMargin = 16;
            set.m_AddButton(code, button);
        }
        columns->m_AddColumn(rightMargin);
    }
    set.m_SetValue(ShownCount(count));
}

void UIDlgLights::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                            CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                            int /*dpi*/)
{
    // The selections are read from the room again on every build, so a count changed elsewhere
    // shows up here. If the room has gone, the last selections stay.
    if (const auto room = m_room.lock()) {
        m_incandescentSet->m_SetValue(ShownCount(room->m_lightsStandard));
        m_ledSet->m_SetValue(ShownCount(room->m_lightsLowEnergy));
        m_cflSet->m_SetValue(ShownCount(room->m_lightsCFL));
    }
    MarkWidgetsBuilt(app);
    m_Layout(app);
}

// Returns true only when the room's field really changed. With no button selected nothing is
// written: a room with 25 lights shows no selection, since ShownCount gives -1, and so keeps its
// 25 until the user picks a number.
bool UIDlgLights::m_Store(CQVRBaseApp_Edit& app, const CppUIRadioButtonSet& set, int32_t CRoom::*field)
{
    const auto room = m_room.lock();
    if (!room || !IsSelected(set))
        return false;
    const int32_t value = set.m_GetValue();
    // An equal value ends here, so saving a dialog in which nothing was altered does not mark the
    // plan as changed.
    if ((*room).*field == value)
        return false;
    (*room).*field = value;
    app.m_SetChanged("Change lights");
    return true;
}

// Each press has already stored its count, so this writes only what still differs from the room.
void UIDlgLights::m_Save(CQVRBaseApp_Edit& app)
{
    m_Store(app, *m_incandescentSet, &CRoom::m_lightsStandard);
    m_Store(app, *m_ledSet, &CRoom::m_lightsLowEnergy);
    m_Store(app, *m_cflSet, &CRoom::m_lightsCFL);
}

// Reports the press as handled even when m_Store had nothing to write. The two actions below work
// in the same way on their own set and field.
bool UIDlgLights::OnChangeIncandescant::m_RunOn(CurrentCycle& cycle, UIDlgLights& dialog)
{
    dialog.m_Store(cycle.m_GetApp(), *dialog.m_incandescentSet, &CRoom::m_lightsStandard);
    return true;
}

bool UIDlgLights::OnChangeLED::m_RunOn(CurrentCycle& cycle, UIDlgLights& dialog)
{
    dialog.m_Store(cycle.m_GetApp(), *dialog.m_ledSet, &CRoom::m_lightsLowEnergy);
    return true;
}

bool UIDlgLights::OnChangeCFL::m_RunOn(CurrentCycle& cycle, UIDlgLights& dialog)
{
    dialog.m_Store(cycle.m_GetApp(), *dialog.m_cflSet, &CRoom::m_lightsCFL);
    return true;
}

bool UIDlgLights::OnClose::m_RunOn(CurrentCycle& cycle, UIDlgLights& /*dialog*/)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The close is queued ahead of the reopening of the settings menu. Neither runs inside this
    // action, so the dialog is still intact when it returns.
    app.m_QueueAction(std::make_shared<CppUIDialog2::SaveAndClose>(std::weak_ptr<CppUIDialog2>(m_dialog)));
    app.m_WakeUp();
    app.m_QueueAction(std::make_shared<ReopenEpcSettingsMenu>());
    app.m_WakeUp();
    return true;
}

// ---- extension --------------------------------------------------------------------------------------------

namespace {

// The heading name of an extension number.
std::string ExtensionHeadingName(int32_t extension, const Strings* strings)
{
    const std::string ext = Text(strings, &Strings::m_Extension, "Extension");
    switch (extension) {
    case 0:
        return Text(strings, &Strings::m_MainHouse, "Main House");
    case 1:
        return ext + " 1";
    case 2:
        return ext + " 2";
    case 4:
        return Text(strings, &Strings::m_Exclude2, "Exclude");
    // The numbers do not follow the names: 5 and 6 are the third and fourth extensions, because 4
    // already means excluded.
    case 5:
        return ext + " 3";
    case 6:
        return ext + " 4";
    case 7:
        return Text(strings, &Strings::m_NSConservatory, "N/S Conservatory");
    default:
        return Text(strings, &Strings::m_Alternative2, "Alternative");
    }
}

// Selects the value, or nothing when the set has no button for it.
void SelectOrNone(CppUIRadioButtonSet& set, int32_t value) { set.m_SetValue(value); }

// An extension's construction and insulation are read back only while the
// extension counts rooms. The dialog's room is in its extension, which the
// counts may not know of (a room drawn in this session is counted nowhere,
// so the main house of a new plan has no rooms): the room is counted there
// before a choice is stored for the extension, or the choice would read back
// as "Unknown" at once.
void CountRoomInExtension(CQVRData& plan, int32_t extension)
{
    const auto entry = plan.m_extensions.find(extension);
    // A missing entry and a count of zero are treated alike. Any other count is left alone, so
    // choosing a construction and then an insulation does not count the room twice.
    if (entry == plan.m_extensions.end() || entry->second.roomCount == 0)
        plan.m_AddToExtensionRoomCount(extension, 1);
}

} // namespace

// As with the lights dialog, the tree is built once the shared pointer exists, since the actions
// take it.
std::shared_ptr<UIDlgExtension> UIDlgExtension::s_Make(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoom>& room)
{
    auto dialog = std::make_shared<UIDlgExtension>(app, room);
    dialog->m_BuildTree(app, dialog);
    return dialog;
}

UIDlgExtension::UIDlgExtension(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoom>& room)
    : CppUIDialog2(app, "UIDlgExtension", 500, 300, LightStyle()), m_room(room)
{
}

UIDlgExtension::~UIDlgExtension() = default;

// Puts the heading together from translated parts. With the fallback texts, extension 5 gives
// "Settings for Extension 3:". Without an app the fallbacks are used as well.
std::string UIDlgExtension::m_HeadingFor(int32_t extension) const
{
    const Strings* strings = m_app ? m_app->m_GetStrings() : nullptr;
    return Text(strings, &Strings::m_Settings, "Settings for ") + ExtensionHeadingName(extension, strings) + ":";
}

void UIDlgExtension::m_BuildTree(CQVRBaseApp_Edit& app, const std::shared_ptr<UIDlgExtension>& self)
{
    const Strings* s = app.m_GetStrings();
    auto rows = m_root->m_AddRowSet();
    m_AddTitleBarSaveAndClose(self, app, *rows, Text(s, &Strings::m_RoomEPCSettings, "Room EPC Settings"));
    auto body = rows->m_AddRow(0)->m_AddColumnSet();

    auto left = body->m_AddColumn(200);
    left->m_AddFilledRectangle(0xFFEBEA, 1.0, -1, 0, false, CMRect(), 0);
    auto leftRows = left->m_AddRowSet();
    leftRows->m_AddRowWithPadding(32, 8, 0, 0, 0)
        ->m_AddText(Text(s, &Strings::m_Room, "This room is in:"), m_GetNormalTextStyle(), kInputAlignLeft, 0);
    m_extensionSet = std::make_shared<CppUIRadioButtonSet>(std::make_shared<OnChangeExtension>(self));
    const std::string ext = Text(s, &Strings::m_Extension, "Extension");
    // The rows are in reading order while the codes are the stored extension numbers, so the third
    // extension is 5 and the fifth is 8. The codes must not be replaced by row positions.
    AddRadioRows(*leftRows, *m_extensionSet,
                 {{0, Text(s, &Strings::m_MainHouse, "Main House")},
                  {1, ext + " 1"},
                  {2, ext + " 2"},
                  {5, ext + " 3"},
                  {6, ext + " 4"},
                  {8, ext + " 5"},
                  {9, ext + " 6"},
                  {7, Text(s, &Strings::m_NSConservatory, "N/S Conservatory")},
                  {4, Text(s, &Strings::m_Excluded2, "Excluded")}},
                 26, 24);
    leftRows->m_AddRow(0);

    auto right = body->m_AddColumn(0);
    right->m_AddFilledRectangle(0xEAF8FF, 1.0, -1, 0, false, CMRect(), 0);
    auto rightRows = right->m_AddRowSet();
    // Left empty here and kept in a member, because the heading names the current extension and
    // m_Refresh rewrites it whenever that changes.
    m_headingText = rightRows->m_AddRowWithPadding(32, 8, 0, 0, 0)->m_AddText("", m_GetNormalTextStyle(), kInputAlignLeft, 0);
    auto sets = rightRows->m_AddRowWithPadding(0, 8, 0, 8, 0)->m_AddColumnSet();
    auto construction = sets->m_AddColumn(0)->m_AddRowSet();
    construction->m_AddRow(32)->m_AddText(Text(s, &Strings::m_Construction2, "Construction"), m_GetNormalTextStyle(),
                                          kInputAlignLeft, 0);
    m_constructionSet = std::make_shared<CppUIRadioButtonSet>(std::make_shared<OnChangeConstruction>(self));
    // These buttons are given no codes: their order in the list decides which number each caption
    // stands for. Inserting or moving a caption would change the meaning of values already stored
    // in plans. The insulation list below follows the same rule.
    for (const std::string& caption :
         {Text(s, &Strings::m_Unknown4, "Unknown"), Text(s, &Strings::m_Granite, "Granite"),
          Text(s, &Strings::m_Sandstone, "Sandstone"), Text(s, &Strings::m_SolidBrick, "Solid brick"),
          Text(s, &Strings::m_Cavity, "Cavity"), Text(s, &Strings::m_TimberFrame, "Timber frame"),
          Text(s, &Strings::m_SystemBuild, "System build")})
        m_constructionSet->m_AddButtonNext(construction->m_AddRow(26)->m_AddRadioButton(caption));
    construction->m_AddRow(0);
    auto insulation = sets->m_AddColumn(0)->m_AddRowSet();
    insulation->m_AddRow(32)->m_AddText(Text(s, &Strings::m_Insulation, "Insulation"), m_GetNormalTextStyle(),
                                        kInputAlignLeft, 0);
    m_insulationSet = std::make_shared<CppUIRadioButtonSet>(std::make_shared<OnChangeInsulation>(self));
    for (const std::string& caption :
         {Text(s, &Strings::m_Unknown4, "Unknown"), Text(s, &Strings::m_External, "External"),
          Text(s, &Strings::m_FilledCavity, "Filled cavity"), Text(s, &Strings::m_Internal, "Internal"),
          Text(s, &Strings::m_Built, "As built")})
        m_insulationSet->m_AddButtonNext(insulation->m_AddRow(26)->m_AddRadioButton(caption));
    insulation->m_AddRow(0);
    // Comes last because it fills the heading and selects buttons in all three sets, which must
    // exist by then.
    m_Refresh(app);
}

// Brings the widgets in line with the model without building them again. Construction and
// insulation are kept in the plan per extension and not per room, so another extension brings
// other selections. If the room or the plan is missing, the widgets stay as they were.
void UIDlgExtension::m_Refresh(CQVRBaseApp_Edit& app)
{
    const auto room = m_room.lock();
    const CQVRData* plan = app.m_GetData();
    if (!room || !plan || !m_extensionSet)
        return;
    const int32_t extension = room->m_GetEffectiveExtension();
    SelectOrNone(*m_extensionSet, extension);
    if (m_headingText)
        m_headingText->m_text = m_HeadingFor(extension);
    SelectOrNone(*m_constructionSet, plan->m_GetExtensionConstruction(extension));
    SelectOrNone(*m_insulationSet, plan->m_GetExtensionInsulation(extension));
}

void UIDlgExtension::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                               CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                               int /*dpi*/)
{
    // Refreshing on every build is what lets the actions change only the model and leave the
    // widgets alone.
    m_Refresh(app);
    MarkWidgetsBuilt(app);
    m_Layout(app);
}

// Stores the construction and insulation shown for the room's current extension. The extension
// itself is not written here, since SetRoomExtension has already done that when the button was
// pressed. A set without a selection is passed over, which keeps the plan's own value.
void UIDlgExtension::m_Save(CQVRBaseApp_Edit& app)
{
    const auto room = m_room.lock();
    CQVRData* plan = app.m_GetData();
    if (!room || !plan)
        return;
    const int32_t extension = room->m_GetEffectiveExtension();
    if (IsSelected(*m_constructionSet))
        plan->m_SetExtensionConstruction(extension, m_constructionSet->m_GetValue());
    if (IsSelected(*m_insulationSet))
        plan->m_SetExtensionInsulation(extension, m_insulationSet->m_GetValue());
}

bool UIDlgExtension::OnChangeExtension::m_RunOn(CurrentCycle& cycle, UIDlgExtension& dialog)
{
    // The change of extension goes through SetRoomExtension, which also keeps the room counts and
    // the drawing up to date. Writing the field directly would miss both.
    const auto room = dialog.m_room.lock();
    if (room && dialog.m_extensionSet)
        SetRoomExtension(cycle.m_GetApp(), room, dialog.m_extensionSet->m_GetValue());
    // The heading and the new extension's construction and insulation show
    // at the next drawing (m_BuildUI refreshes them).
    InvalidateWholeView(cycle.m_GetApp());
    return true;
}

// The choice applies to the whole extension, so it also holds for the other rooms in it.
bool UIDlgExtension::OnChangeConstruction::m_RunOn(CurrentCycle& cycle, UIDlgExtension& dialog)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const auto room = dialog.m_room.lock();
    CQVRData* plan = app.m_GetData();
    if (!room || !plan)
        return true;
    const int32_t extension = room->m_GetEffectiveExtension();
    // Has to come before the value is stored, because an extension without rooms does not give its
    // construction back.
    CountRoomInExtension(*plan, extension);
    plan->m_SetExtensionConstruction(extension, dialog.m_constructionSet->m_GetValue());
    app.m_SetChanged("Change construction");
    return true;
}

bool UIDlgExtension::OnChangeInsulation::m_RunOn(CurrentCycle& cycle, UIDlgExtension& dialog)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const auto room = dialog.m_room.lock();
    CQVRData* plan = app.m_GetData();
    if (!room || !plan)
        return true;
    const int32_t extension = room->m_GetEffectiveExtension();
    // The same order as for the construction: count the room first, then store.
    CountRoomInExtension(*plan, extension);
    plan->m_SetExtensionInsulation(extension, dialog.m_insulationSet->m_GetValue());
    app.m_SetChanged("Change insulation");
    return true;
}

} // namespace Tarvex::editor::ui

namespace Tarvex::editor {

// Moves a room to another extension and updates what depends on it: room counts, outline, plan and
// heat loss mesh. A room without a plan or floor is left untouched, with no partial change.
void SetRoomExtension(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room, int32_t extension)
{
    CQVRData* plan = room ? room->m_GetData() : nullptr;
    CFloor* floor = room ? room->m_GetFloor() : nullptr;
    if (!plan || !floor)
        return;
    // The old number is needed for this step, so it comes before the field is overwritten. Moving
    // from 1 to 5 takes one room from extension 1 and adds one to 5; choosing the same extension
    // again leaves the count where it was.
    plan->m_AddToExtensionRoomCount(room->m_extension, -1);
    room->m_extension = extension;
    plan->m_AddToExtensionRoomCount(extension, 1);
    // Seen by the recalculation below, before the plan is noted as changed.
    plan->m_changes.m_MarkRoom(*room, Tarvex::ChangeKind::Stored);
    // The room's outline starts afresh on the room's own floor.
    if (floor->m_mesh)
        if (const auto face = floor->m_mesh->m_FindFaceForRoom(room.get()))
            for (const auto& edge : floor->m_mesh->m_GetEdgesOfFace(face.get()))
                if (edge)
                    edge->m_outlinePoints.clear();
    // In the energy view the result is visible at once, so open menus, the hover state and click
    // areas are cleared and the plan is recalculated. Outside it, only the settings menu is queued
    // to open again.
    if (editor.m_IsEnergyViewOn()) {
        editor.m_CloseItemMenu();
        editor.m_UpdateToolbarAndHint();
        editor.m_ClearClickList();
        if (editor.m_state)
            editor.m_state->m_ClearHover();
        editor.m_CloseNumberPad();
        if (const std::shared_ptr<CRoom> current = plan->m_GetCurrentRoom())
            editor.m_InitHypers(current);
        // The view stays where it is.
        const CQVRMapping mapping = plan->m_mapping;
        // The recalculation is given the plan's own mapping and may alter it. The copy taken just
        // before is put back afterwards, so the user's view does not jump.
        plan->m_RecalculatePlan(plan->m_mapping, true);
        plan->m_mapping = mapping;
        editor.m_UpdateToolbarAndHint();
        InvalidateWholeView(editor);
    } else {
        editor.m_QueueAction(std::make_shared<ReopenEpcSettingsMenu>());
        editor.m_WakeUp();
    }
    // Done in both cases, and after the recalculation, so that the mesh is updated with the room's
    // new extension in place.
    floor->m_UpdateHeatLossMesh();
    room->m_InvalidateItemDrawings();
    editor.m_SetChanged("Set extension");
}

// Opens the settings menu once its link can be found on screen, and otherwise tries again by
// timer. Each retry uses up one try: with m_triesLeft at 3 the action runs at most four times and
// then gives up quietly. The object must be owned by a shared pointer, as it is where it is
// queued, because the timer is given shared_from_this().
bool ReopenEpcSettingsMenu::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const Strings* strings = editor.m_GetStrings();
    CMRect link;
    // The link is looked up by its caption, in the current language if strings are loaded. An
    // empty rectangle counts as not found, since the link has not been laid out.
    if (FindBottomRightLink(editor, strings ? strings->m_EPCSettings() : std::string("EPC Settings"), link)
        && !link.m_IsEmpty())
        return OpenEPCSettingsMenu().RunAction(cycle);
    // The links are laid out again at the next drawing.
    if (m_triesLeft-- > 0)
        editor.m_timers.m_AddPendingTimer(shared_from_this(), s_retryMs, "ReopenEpcSettingsMenu");
    return true;
}

namespace {

// Null when the editor has no UI, which the callers take as a reason not to open anything. The
// group belongs to the UI, and the pointer is only borrowed.
ui::CUIGroupDialogs* DialogsOf(CQVRBaseApp_Edit& editor)
{
    ui::CQVRIfcUI* ui = ui::GetEditorUi(editor);
    return ui ? &ui->m_GetDialogGroup() : nullptr;
}

} // namespace

// Accepts any room item but opens the dialog only for a window, so a null pointer or another kind
// of item is ignored.
void OpenWindowEpcDataDialog(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& window)
{
    ui::CUIGroupDialogs* dialogs = DialogsOf(editor);
    if (!dialogs || !std::dynamic_pointer_cast<CRoomItemWindow>(window))
        return;
    dialogs->m_OpenDialog(editor, ui::UIDlgWindowEPCData::s_Make(editor, window));
}

void OpenLightsDialog(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room)
{
    ui::CUIGroupDialogs* dialogs = DialogsOf(editor);
    // Tested before the click list is cleared, so a call that cannot open the dialog leaves the
    // current click areas working.
    if (!dialogs || !room)
        return;
    editor.m_ClearClickList();
    dialogs->m_OpenDialog(editor, ui::UIDlgLights::s_Make(editor, room));
}

// Follows the same steps as OpenLightsDialog: check, clear the click list, then build and open the
// dialog.
void OpenExtensionDialog(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room)
{
    ui::CUIGroupDialogs* dialogs = DialogsOf(editor);
    if (!dialogs || !room)
        return;
    editor.m_ClearClickList();
    dialogs->m_OpenDialog(editor, ui::UIDlgExtension::s_Make(editor, room));
}

} // namespace Tarvex::editor
