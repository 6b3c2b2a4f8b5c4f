/*
 * Lets the user set the default flooring for the 3D images, on the current floor or on all floors.
 * m_BuildUI fills the radio buttons and the checkbox from the plan. Their actions read the
 * selected type back through the page, write it straight into the plan, mark the plan as changed
 * and redraw. While the page exists, a flag in the app state is set and the toolbars are taken;
 * the destructor undoes both.
 */
#include "ui/styles/UIDlg3dFlooring.h"

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/SaveFormat.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "strings/Strings.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIWidgets.h"
#include "ui/export/BesidePreview.h"
#include "ui/export/UIDlgTypeAndSize.h"
#include "ui/styles/StylePage.h"

namespace Tarvex::editor::ui {

namespace flooring_page {

constexpr const char* kUndoLabel = "Change 3D flooring";

// Shared by both actions, so choosing a type and ticking the box are recorded under the same
// label. Call it after the plan has been altered.
void MarkChanged(CQVRBaseApp_Edit& app)
{
    app.m_SetChanged(kUndoLabel);
    InvalidateWholeView(app);
}

} // namespace flooring_page

UIDlg3dFlooring::UIDlg3dFlooring(CQVRBaseApp_Edit& app) : CppUIDialog2(app, kName, 250, 370, StylePageStyle())
{
    PresentBesidePreview(*this);
    // Needs an app state to be present. This flag and the toolbars taken below must stay paired
    // with the destructor, or they would remain set after the page has gone.
    app.m_state->m_3dFlooringOpen = true;
    m_toolbars.m_Take(app);
}

UIDlg3dFlooring::~UIDlg3dFlooring()
{
    CQVRBaseApp_Edit& app = m_GetApp();
    app.m_state->m_3dFlooringOpen = false;
    m_toolbars.m_GiveBack(app);
}

// Gives 0, which is neither button's value, until m_BuildUI has made the radio set.
int32_t UIDlg3dFlooring::m_SelectedType() const { return m_flooringSet ? m_flooringSet->m_GetValue() : 0; }

void UIDlg3dFlooring::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                                CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                                int /*dpi*/)
{
    // Each build starts from an empty layout; otherwise a rebuild would add its rows to the
    // earlier ones.
    m_ClearLayout();
    // The actions need a weak pointer but only this is at hand, so the page is looked up on the
    // dialog stack. With an empty pointer the actions return without changing anything.
    const std::weak_ptr<UIDlg3dFlooring> self = FindOnDialogStack<UIDlg3dFlooring>(app, this);
    auto columns = m_root->m_AddColumnSet();
    columns->m_AddColumn(8);
    auto rows = columns->m_AddColumn(0)->m_AddRowSet();
    columns->m_AddColumn(8);
    m_AddTitleBarWithBack(app, *rows, "Flooring Material", 32, std::make_shared<Close3dOptions>());
    rows->m_AddRow(0);
    const TextStyle& normal = m_ownStyle.m_normalTextStyle;
    rows->m_AddRow(16)->m_AddText(
        StyleText(app, &Strings::m_UnlessOtherwiseSpecifiedRooms, "Unless otherwise specified, rooms"), normal, 1, 0);
    rows->m_AddRow(16)->m_AddText(StyleText(app, &Strings::m_Floor2, "on this floor are:"), normal, 1, 0);
    rows->m_AddRow(8);
    auto choices = rows->m_AddRowWithPadding(24, 6, 0, 6, 0)->m_AddColumnSet();
    const TextStyle& caption = m_ownStyle.m_normalButtons.m_captionStyle;
    auto carpeted
        = choices->m_AddColumn(0)->m_AddRadioButtonWithStyle(StyleText(app, &Strings::m_Carpeted, "Carpeted"), caption);
    auto wooden
        = choices->m_AddColumn(0)->m_AddRadioButtonWithStyle(StyleText(app, &Strings::m_Wooden, "Wooden"), caption);
    m_flooringSet = std::make_shared<CppUIRadioButtonSet>(std::make_shared<ChangeFlooring>(self));
    // These numbers are stored in the floors as they are, 1 for carpeted and 2 for wooden, so
    // renumbering the buttons would change the meaning of types already stored.
    m_flooringSet->m_AddButton(1, carpeted);
    m_flooringSet->m_AddButton(2, wooden);
    const CQVRData* plan = app.m_GetData();
    const std::shared_ptr<CFloor> floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    // Without a plan or a current floor the value is -1, which matches neither button.
    m_flooringSet->m_SetValue(floor ? floor->m_defaultFlooringTypeFor3d : -1);
    rows->m_AddRow(24)->m_AddCheckbox(app, StyleText(app, &Strings::m_ApplyAllFloors, "Apply to all floors"), normal,
                                      1, 0, plan && plan->m_apply3dFlooringToAllFloors,
                                      std::make_shared<ApplyToAllFloors>(self));
    rows->m_AddRow(16)->m_AddTextSized(StyleText(app, &Strings::m_TapRoomChangeFlooringComing,
                                                 "Tap a room to change the flooring (coming soon)"),
                                       10, 0xC0C0C0, 1, 0);
    rows->m_AddRow(0);
    m_Layout(app);
}

bool UIDlg3dFlooring::ChangeFlooring::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const auto page = m_page.lock();
    CQVRData* plan = app.m_GetData();
    if (!page || !plan)
        return true;
    const int32_t type = page->m_SelectedType();
    // With the box ticked, choosing "Wooden" hands 2 to the call for all floors; otherwise only
    // the current floor takes it.
    if (plan->m_apply3dFlooringToAllFloors)
        plan->m_SetDefault3dFlooringForAllFloors(type);
    else if (const std::shared_ptr<CFloor> floor = plan->m_GetCurrentFloor())
        floor->m_defaultFlooringTypeFor3d = type;
    // A finished render no longer matches the plan.
    PlanImageSettings& images = *app.m_state->m_imageSettings;
    if (images.m_render3dPending)
        images.m_render3dPending->m_renderFinished = false;
    // The preview picture shows the old flooring too, so it is emptied before the redraw.
    images.m_save3D.m_previewImage.clear();
    flooring_page::MarkChanged(app);
    return true;
}

bool UIDlg3dFlooring::ApplyToAllFloors::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const auto page = m_page.lock();
    CQVRData* plan = app.m_GetData();
    if (!page || !plan)
        return true;
    // Flips the plan's flag without reading the checkbox, so the two agree as long as this runs
    // once for each click.
    plan->m_apply3dFlooringToAllFloors = !plan->m_apply3dFlooringToAllFloors;
    // Ticking the box spreads the selected type at once. Clearing it leaves the floors with the
    // types they have.
    if (plan->m_apply3dFlooringToAllFloors)
        plan->m_SetDefault3dFlooringForAllFloors(page->m_SelectedType());
    flooring_page::MarkChanged(app);
    return true;
}

// Writes no flooring itself: the two actions above have already put each choice into the plan.
bool UIDlg3dFlooring::Close3dOptions::RunAction(CurrentCycle& cycle)
{
    CloseStandInPage(cycle, "UIDlg3dFlooring::SaveChanges");
    return true;
}

} // namespace Tarvex::editor::ui
