/*
 * Builds the small link panels over the plan and the address bar at the top. The link panels share
 * a base that places them clear of the bottom-right links and gives them their text styles. A
 * build empties the layout, adds columns of measured texts and sets the root's fixed size to their
 * sum, after which the layout places the panel. The chosen extension is kept in the toolbars, not
 * in the panel: the links write it and ask for a new layout, and the next build reads it to decide
 * between the list of extensions and one extension's figures.
 */
#include "ui/toolbars/UILinks.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/NumberFormat.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/StyledTextWidth.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/FrameServices.h"
#include "editor/UiServices.h"
#include "editor/menus/DescriptionMenu.h"
#include "editor/menus/EpcSettingsMenus.h"
#include "mesh/HeatLossRuns.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/ExtensionInfo.h"
#include "model/FloorHeatLossQueries.h"
#include "model/FloorMeshService.h"
#include "model/items/CRoomItem.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIDialog2.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIWidgets.h"
#include "ui/HeatLossWallHeightPad.h"
#include "ui/toolbars/Toolbars.h"

namespace Tarvex::editor::ui {

namespace {

// The UI font role the link panels' texts use.
constexpr int32_t s_linksFontRole = 13;

// The toolbar style record every link panel is made with.
CppUIStyle LinksToolbarStyle()
{
    CppUIStyle style;
    GetToolbarStyle(style);
    return style;
}

// The extensions offered by the EPC links, in order, with their link texts.
struct LinksExtensionChoice {
    const char* text;
    int32_t extension;
};
// The numbers do not follow the texts: "Ext3" is extension 5 and "NSCon", last in the row, is 7.
// The number therefore has to come from this table and not from a position.
constexpr LinksExtensionChoice s_linksExtensionChoices[] = {
    {"Main", 0}, {"Ext1", 1}, {"Ext2", 2}, {"Ext3", 5}, {"Ext4", 6}, {"Ext5", 8}, {"Ext6", 9}, {"NSCon", 7},
};

// The heat-loss types whose runs count towards the heat-loss length: heat
// loss, unheated corridor and alternative wall.
bool LinksCountsTowardsHeatLoss(int32_t heatLossType)
{
    return heatLossType == 0 || heatLossType == 4 || heatLossType == 2;
}

// The editor's toolbars, when they are its toolbar role.
Toolbars* LinksToolbarsOf(CQVRBaseApp_Edit& app) { return dynamic_cast<Toolbars*>(&app.m_GetToolbarServices()); }

// A missing plan and a missing current floor both come out as null, so callers need a single test.
std::shared_ptr<CFloor> LinksCurrentFloor(CQVRBaseApp_Edit& app)
{
    CQVRData* plan = app.m_GetData();
    return plan ? plan->m_GetCurrentFloor() : nullptr;
}

// A white strip (font size + 10 high) holding the column set the links go
// into, added to the panel's root.
std::shared_ptr<CppUIColumnSet> LinksStrip(CppUIMain2& panel, int32_t height)
{
    const std::shared_ptr<CppUIRow> row = panel.m_root->m_AddRowSet()->m_AddRow(height);
    return row->m_AddFilledRectangle(0xFFFFFF, 0.5, -1, 0, false, CMRect(), 0)->m_AddColumnSet();
}

// The sum of the column widths of a set.
int32_t LinksWidthOf(const CppUIColumnSet& columns)
{
    // Columns that are null add nothing. Widths of 8, 60 and 8 give 76, which the panels use as
    // their fixed width.
    int32_t width = 0;
    for (const auto& column : columns.m_columns)
        if (column)
            width += column->m_width;
    return width;
}

} // namespace

UILinks::UILinks(CQVRBaseApp_Edit& app, std::string name, int32_t width, int32_t height, int32_t horizontalMode,
                 int32_t verticalMode, const CppUIStyle& style)
    : CppUIMain2(app, std::move(name), width, height, horizontalMode, verticalMode, style)
{
}

UILinks::~UILinks() = default;

namespace {

// The bottom-right links' rectangle on screen while they are shown; empty
// otherwise.
CMRect ShownBottomRightLinksRect(CQVRBaseApp_Edit& app)
{
    UiServices& services = app.m_GetUiServices();
    const FrameUi* ui = services.m_GetUi(app);
    // A panel that exists but is not shown must not push others aside, so it counts as empty here.
    if (!ui || !ui->bottomRightLinks || !services.m_ShowBottomRightLinks(app))
        return CMRect();
    return ui->bottomRightLinks->m_GetScreenRect();
}

// The comparisons are strict, so rectangles that merely touch do not overlap: one ending at 100
// and one starting at 100 can stand side by side.
bool RectsOverlap(const CMRect& a, const CMRect& b)
{
    return a.m_left < b.m_right && b.m_left < a.m_right && a.m_top < b.m_bottom && b.m_top < a.m_bottom;
}

} // namespace

void UILinks::m_Layout(CQVRBaseApp_Edit& app)
{
    // Both have to be cleared first: m_GetAvailableRect applies them, and values from the last
    // layout would stay in force after the other panel had gone.
    m_leftShift = 0;
    m_raisedBottom.reset();
    // A panel of kind 3 skips the whole test for the other panel and is laid out where its own
    // modes put it.
    if (m_GetLinksKind() != 3) {
        // Set back each time because the raised case below changes it to 2.
        m_root->m_verticalMode = 5;
        const CMRect other = ShownBottomRightLinksRect(app);
        if (!other.m_IsEmpty()) {
            // The base's rectangle is asked for by name, so the trial placement is made in the
            // plain view without any shift.
            const CMRect view = CppUIMain2::m_GetAvailableRect(app);
            const CMRect centred = m_root->m_CalcRect(app, view, app.m_GetTextMeasurer());
            if (RectsOverlap(centred, other)) {
                constexpr int32_t gap = 8;
                // Worked through: centred at 300 to 700 with the other panel starting at 600, the
                // right edge has to reach 592, so the shift is 108 and the panel ends up at 192 to
                // 592.
                const int32_t shift = centred.m_right - (other.m_left - gap);
                // The shift is taken if the left edge stays in the view. A panel from 100 to 700
                // with the same shift would start at -8 in a view from 0, so it is raised and not
                // moved.
                if (centred.m_left - shift >= view.m_left) {
                    m_leftShift = shift;
                } else {
                    // Still centred, its bottom on the other panel's top.
                    m_root->m_verticalMode = 2;
                    m_raisedBottom = other.m_top;
                }
            }
        }
    }
    // Runs last, since the base's layout depends on the shift, the raised bottom and the vertical
    // mode settled above.
    CppUIMain2::m_Layout(app);
}

CMRect UILinks::m_GetAvailableRect(CQVRBaseApp_Edit& app)
{
    CMRect view = CppUIMain2::m_GetAvailableRect(app);
    // Raising and shifting exclude each other: m_Layout sets one at most, so the sides stay as
    // they are here.
    if (m_raisedBottom) {
        view.m_bottom = *m_raisedBottom;
        return view;
    }
    // Both sides move by the same amount, so the width is kept and the centre moves with them: a
    // view of 0 to 1000 shifted by 108 becomes -108 to 892, its centre going from 500 to 392.
    return CMRect(view.m_left - m_leftShift, view.m_top, view.m_right - m_leftShift, view.m_bottom);
}

CMRect UILinks::m_CalcRect(CQVRBaseApp_Edit& app)
{
    // Uses this class's available rectangle, so the result includes the shift or the raised bottom
    // of the last m_Layout.
    return m_root->m_CalcRect(app, m_GetAvailableRect(app), app.m_GetTextMeasurer());
}

TextStyle UILinks::m_LabelStyle(CQVRBaseApp_Edit& app) const
{
    TextStyle style = m_style.m_normalTextStyle;
    style.m_fontId = 0;
    // Taken from the same font role as the links' size, so labels and links in one strip match in
    // height.
    style.m_size = app.m_GetFontSize(s_linksFontRole);
    style.m_weight = 1;
    return style;
}

TextStyle UILinks::m_LinkStyle(CQVRBaseApp_Edit& app) const
{
    TextStyle style = m_style.m_linkTextStyle;
    style.m_fontId = 0;
    style.m_size = app.m_GetFontSize(s_linksFontRole);
    style.m_colour = 0x800000;
    return style;
}

void UILinks::m_AddLink(CQVRBaseApp_Edit& app, CppUIColumnSet& columns, const TextStyle& style, const std::string& text,
                        const std::shared_ptr<CAction>& action)
{
    // The width is measured in the very style the text is drawn in, plus 8 to keep it apart from
    // the next link: a text 40 wide gets a column of 48.
    columns.m_AddColumn(MeasureStyledTextWidth(app, text, style) + 8)->m_AddHyperlinkNoName(text, style, 0, 0, action);
}

// ---- the bottom-right links ----------------------------------------------------------------------

UIBottomRightLinks::UIBottomRightLinks(CQVRBaseApp_Edit& app, int32_t width, int32_t height, int32_t horizontalMode,
                                       int32_t verticalMode)
    : UILinks(app, "UIBottomRightLinks", width, height, horizontalMode, verticalMode, LinksToolbarStyle())
{
}

void UIBottomRightLinks::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                                   CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                                   int /*dpi*/)
{
    // Built again just when the layout is missing or empty, unlike the other link panels, so a
    // change of room shows once the layout has been cleared. Without a named area the root stays
    // empty and each pass tries again.
    if (!m_layout || m_root->m_children.empty())
        m_BuildLinks(app);
    m_Layout(app);
}

void UIBottomRightLinks::m_BuildLinks(CQVRBaseApp_Edit& app)
{
    m_ClearLayout();
    const CQVRData* plan = app.m_GetData();
    const std::shared_ptr<CRoom> room = plan ? plan->m_GetCurrentRoom() : nullptr;
    // A room may hold several named areas; the panel speaks for the first one.
    const std::shared_ptr<CNamedArea> area = room && !room->m_namedAreas.empty() ? room->m_namedAreas.front() : nullptr;
    if (!area)
        return;
    const Strings& strings = app.m_GetStringsTable();
    // An area of the default type is labelled unnamed whatever its title says, and it gets no
    // description link.
    const bool unnamed = area->m_areaType == CNamedArea::s_areaDefault;
    // The name lives in the area's title item, which naming the room sets
    // (the area's own text is only the name it was made with); a title that
    // shows a default text reads "Unnamed" as it does on the plan.
    const std::string name = area->m_HasUserTitle()
        ? (area->m_titleItem ? area->m_titleItem->m_GetShownTitle() : area->m_titleText)
        : strings.m_Unnamed();
    const std::string label = (unnamed ? strings.m_Unnamed() : name) + ":";
    // The description link is left out in the energy view too, which leaves the label and the EPC
    // link.
    const bool description = !unnamed && !app.m_IsEnergyViewOn();

    const TextStyle labelStyle = m_LabelStyle(app);
    const TextStyle linkStyle = m_LinkStyle(app);
    const std::shared_ptr<CppUIColumnSet> columns
        = m_root->m_AddFilledRectangle(0xFFFFFF, 1.0, -1, 0, false, CMRect(), 0)->m_AddColumnSet();
    int32_t width = 0;
    // Adds up the widths as the columns are made, so the panel's width cannot drift from its
    // contents. With a label of 60 and an EPC link of 90 that is 8 + 60 + 12 + 90 + 20 = 190; a
    // description link of 80 adds 12 + 80 and makes 282.
    const auto column = [&columns, &width](int32_t columnWidth) {
        width += columnWidth;
        return columns->m_AddColumn(columnWidth);
    };
    column(8);
    column(MeasureStyledTextWidth(app, label, labelStyle))->m_AddText(label, labelStyle, 0, 0);
    if (description) {
        column(12);
        const std::string text = strings.m_Description();
        column(MeasureStyledTextWidth(app, text, linkStyle))
            ->m_AddHyperlinkNoName(text, linkStyle, 0, 0, std::make_shared<OpenDescriptionMenu>());
    }
    column(12);
    const std::string epc = strings.m_EPCSettings();
    column(MeasureStyledTextWidth(app, epc, linkStyle))
        ->m_AddHyperlinkNoName(epc, linkStyle, 0, 0, std::make_shared<OpenEPCSettingsMenu>());
    column(20);
    m_root->m_fixedWidth = width;
    m_root->m_fixedHeight = 44;
}

bool UIBottomRightLinks::OpenDescriptionMenu::RunAction(CurrentCycle& cycle)
{
    // The nested action has the same name as the menu's, so the menu's is named in full; without
    // that this would make another of itself.
    Tarvex::OpenDescriptionMenu open;
    // The menu's action runs first and its own answer is then dropped, so the click counts as
    // handled either way.
    return open.RunAction(cycle) || true;
}

bool UIBottomRightLinks::OpenEPCSettingsMenu::RunAction(CurrentCycle& cycle)
{
    Tarvex::OpenEPCSettingsMenu open;
    return open.RunAction(cycle) || true;
}

// ---- the EPC links ----------------------------------------------------------------------------------

std::string FormatLinksTenths(double value, double unitsPerOne)
{
    // Whole tenths first (a division keeps a half exact, so it rounds away
    // from zero), then written with one decimal.
    const double tenths = std::round(value / (unitsPerOne / 10.0));
    // A value of 1150 with 1000 per unit gives 11.5, rounds to 12 and reads 1.2. Formatting 1.15
    // directly could give 1.1, because its binary value lies slightly below.
    return FormatDecimalPlaces(tenths / 10.0, 1);
}

EpcLinkFigures GetEpcLinkFigures(CQVRBaseApp_Edit& app, CFloor& floor, int32_t extension)
{
    EpcLinkFigures figures;
    CQVRData* plan = app.m_GetData();
    // Without a plan all three texts stay empty.
    if (!plan)
        return figures;
    const Strings& strings = app.m_GetStringsTable();
    // Areas come in square millimetres, hence the 1000000 per square metre below. The roof room's
    // part is taken off the total and shown on its own: 50000000 with 12000000 in the roof reads
    // 38.0 and then 12.0.
    const int64_t total = floor.m_GetTotalArea(extension, *plan);
    const int64_t inRoof = floor.m_GetRoomInRoofArea(extension, *plan);
    figures.area = FormatLinksTenths(static_cast<double>(total - inRoof), 1000000.0) + "m\u00B2";
    if (inRoof > 0)
        figures.area
            += " + " + strings.m_RIR() + ":" + FormatLinksTenths(static_cast<double>(inRoof), 1000000.0) + "m\u00B2";
    figures.height = strings.m_AvgHeight() + ":"
        + FormatLinksTenths(static_cast<double>(floor.m_GetAverageCeilingHeight(extension, *plan)), 1000.0) + "m";
    double length = 0.0;
    if (plan->m_services.meshService) {
        // The floor's heat-loss mesh is preferred; a floor that has none yet is measured on its
        // ordinary mesh.
        const mesh::Mesh* heatLossMesh = floor.m_heatLossMesh ? floor.m_heatLossMesh.get() : floor.m_mesh.get();
        // Without the mesh service or its info the length stays 0 and the text reads 0.0m. Runs
        // are first narrowed to the extension, then to the types that count.
        if (const auto info = plan->m_services.meshService->m_MakeFloorHeatLossInfo(floor, heatLossMesh, std::nullopt))
            for (const auto& run : mesh::FilterHeatLossInfosByExtension(info->m_GetRuns(), extension))
                if (run && LinksCountsTowardsHeatLoss(run->m_heatLossType))
                    length += run->m_GetLength();
    }
    figures.heatLoss = strings.m_HL() + ":" + FormatLinksTenths(length, 1000.0) + "m";
    return figures;
}

UIEpcLinks::UIEpcLinks(CQVRBaseApp_Edit& app, int32_t width, int32_t height, int32_t horizontalMode,
                       int32_t verticalMode)
    : UILinks(app, "UIEpcLinks", width, height, horizontalMode, verticalMode, LinksToolbarStyle())
{
}

void UIEpcLinks::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                           CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                           int /*dpi*/)
{
    // Built anew at every pass, because the figures depend on the plan and the list on the chosen
    // extension, and either may have changed since.
    m_BuildLinks(app);
    m_Layout(app);
}

void UIEpcLinks::m_BuildLinks(CQVRBaseApp_Edit& app)
{
    m_ClearLayout();
    const TextStyle linkStyle = m_LinkStyle(app);
    const int32_t height = static_cast<int32_t>(linkStyle.m_size) + 10;
    const std::shared_ptr<CppUIColumnSet> columns = LinksStrip(*this, height);
    const Toolbars* toolbars = LinksToolbarsOf(app);
    const bool chosen = toolbars && toolbars->m_energyViewExtension.has_value();
    const std::shared_ptr<CFloor> floor = LinksCurrentFloor(app);
    // Without a current floor there are no figures to show, so the list appears even when an
    // extension is still chosen.
    if (!chosen || !floor) {
        m_AddLink(app, *columns, linkStyle, "All", std::make_shared<EnergyView>(std::nullopt));
        for (const LinksExtensionChoice& choice : s_linksExtensionChoices)
            m_AddLink(app, *columns, linkStyle, choice.text, std::make_shared<EnergyView>(choice.extension));
        m_AddLink(app, *columns, linkStyle, app.m_GetStringsTable().m_Totals(),
                  std::make_shared<ShowUIDlgEPCFloorTotals>(app));
    } else {
        // The fallback of 0 is not reached here, since this branch requires a chosen extension.
        const int32_t extension = toolbars->m_energyViewExtension.value_or(0);
        // Leads back to the list: an empty choice is what the test above reads as none chosen.
        m_AddLink(app, *columns, linkStyle, "<<", std::make_shared<EnergyView>(std::nullopt));
        const TextStyle labelStyle = m_LabelStyle(app);
        const std::string code = ExtensionCode(extension);
        columns->m_AddColumn(MeasureStyledTextWidth(app, code, labelStyle) + 8)->m_AddText(code, labelStyle, 0, 0);
        const EpcLinkFigures figures = GetEpcLinkFigures(app, *floor, extension);
        // The three figures are separate links to the same dialog, so a click on any of them opens
        // the extension's totals.
        for (const std::string* text : {&figures.area, &figures.height, &figures.heatLoss})
            m_AddLink(app, *columns, linkStyle, *text, std::make_shared<ShowUIDlgEPCExtensionTotals>(app, extension));
    }
    m_root->m_fixedWidth = LinksWidthOf(*columns);
    m_root->m_fixedHeight = height;
}

bool UIEpcLinks::EnergyView::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    Toolbars* toolbars = LinksToolbarsOf(app);
    const std::shared_ptr<CFloor> floor = LinksCurrentFloor(app);
    // Without a floor the choice is left unchanged too, so the chosen extension and the floor's
    // mesh stay in step.
    if (!toolbars || !floor)
        return true;
    // Stored before the panel is laid out again, because m_BuildLinks reads it from the toolbars;
    // the other way round would show the former choice.
    toolbars->m_energyViewExtension = m_extension;
    floor->m_UpdateHeatLossMesh();
    if (CQVRIfcUI* ui = GetEditorUi(app))
        ui->m_RelayoutEpcLinks(app);
    InvalidateWholeView(app);
    return true;
}

namespace {

// Opens the totals dialog in place of every open dialog.
void LinksOpenTotals(CQVRBaseApp_Edit& app, std::optional<int32_t> extension)
{
    Toolbars* toolbars = LinksToolbarsOf(app);
    CQVRIfcUI* ui = GetEditorUi(app);
    const std::shared_ptr<CFloor> floor = LinksCurrentFloor(app);
    // The maker of the dialog is a function set from outside and may be missing; the open dialogs
    // are then left alone.
    if (!toolbars || !toolbars->m_makeEpcTotalsDialog || !ui || !floor)
        return;
    // Made before anything is closed, so that a dialog that could not be made leaves the present
    // ones standing.
    std::shared_ptr<CppUIDialog2> dialog = toolbars->m_makeEpcTotalsDialog(app, floor, extension);
    if (!dialog)
        return;
    app.m_ClearClickList();
    // The closing has to come before the opening, as it would otherwise take the new dialog with
    // it.
    ui->m_GetDialogGroup().m_CloseAllDialogs();
    ui->m_GetDialogGroup().m_OpenDialog(app, std::move(dialog));
}

} // namespace

bool UIEpcLinks::ShowUIDlgEPCFloorTotals::RunAction(CurrentCycle& cycle)
{
    LinksOpenTotals(cycle.m_GetApp(), std::nullopt);
    return true;
}

bool UIEpcLinks::ShowUIDlgEPCFloorTotals::IsEnabled()
{
    // Off while no maker is set, the case in which LinksOpenTotals would do nothing. A missing
    // floor is not asked about here and is met at the run.
    const Toolbars* toolbars = LinksToolbarsOf(*m_app);
    return toolbars && toolbars->m_makeEpcTotalsDialog;
}

bool UIEpcLinks::ShowUIDlgEPCExtensionTotals::RunAction(CurrentCycle& cycle)
{
    LinksOpenTotals(cycle.m_GetApp(), m_extension);
    return true;
}

// ---- the wall-height links ---------------------------------------------------------------------------

std::vector<int32_t> GetRecentWallHeights(const CQVRData& plan)
{
    // Keyed by height, so equal heights from different walls and floors fall together and the keys
    // stand in rising order.
    std::map<int32_t, int32_t> counts;
    // Goes through every floor of the plan, not just the current one. Floors without a mesh, null
    // edges and heights of 0 or less are passed over.
    for (const auto& floor : plan.m_floors)
        if (floor && floor->m_mesh)
            for (const auto& edge : floor->m_mesh->m_edges)
                if (edge)
                    for (const auto& section : edge->m_heatLossSections)
                        if (section.m_wallHeight > 0)
                            ++counts[section.m_wallHeight];
    std::vector<int32_t> heights;
    // Walks from the greatest key down and stops after ten. With twelve heights from 2100 to 3200
    // in steps of 100, those from 2300 to 3200 are kept.
    for (auto it = counts.rbegin(); it != counts.rend() && heights.size() < 10; ++it)
        heights.push_back(it->first);
    // They were gathered from the greatest down, and the links show them rising from left to
    // right.
    std::sort(heights.begin(), heights.end());
    return heights;
}

UIWallHeightLinks::UIWallHeightLinks(CQVRBaseApp_Edit& app, HeatLossWallHeightPad* numberPad, int32_t width,
                                     int32_t height, int32_t horizontalMode, int32_t verticalMode)
    : UILinks(app, "UIWallHeightLinks", width, height, horizontalMode, verticalMode, LinksToolbarStyle()),
      m_numberPad(numberPad)
{
}

void UIWallHeightLinks::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                                  CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                                  int /*dpi*/)
{
    m_BuildLinks(app);
    m_Layout(app);
}

void UIWallHeightLinks::m_BuildLinks(CQVRBaseApp_Edit& app)
{
    m_ClearLayout();
    const CQVRData* plan = app.m_GetData();
    const std::vector<int32_t> heights = plan ? GetRecentWallHeights(*plan) : std::vector<int32_t>();
    // Returns after the clearing, so a plan without wall heights leaves no strip and no "Recents:"
    // label from an earlier build.
    if (heights.empty())
        return;
    const TextStyle labelStyle = m_LabelStyle(app);
    const TextStyle linkStyle = m_LinkStyle(app);
    const int32_t height = static_cast<int32_t>(linkStyle.m_size) + 10;
    const std::shared_ptr<CppUIColumnSet> columns = LinksStrip(*this, height);
    columns->m_AddColumn(8);
    const std::string label = "Recents:";
    columns->m_AddColumn(MeasureStyledTextWidth(app, label, labelStyle))->m_AddText(label, labelStyle, 0, 0);
    // The text is rounded to a tenth but the action keeps the exact height: 2345 reads 2.3m and
    // sets 2345. Two heights such as 2310 and 2340 therefore give two links with the same text.
    for (const int32_t wallHeight : heights)
        m_AddLink(app, *columns, linkStyle, FormatLinksTenths(static_cast<double>(wallHeight), 1000.0) + "m",
                  std::make_shared<ChooseWallHeight>(m_numberPad, wallHeight));
    columns->m_AddColumn(8);
    m_root->m_fixedWidth = LinksWidthOf(*columns);
    m_root->m_fixedHeight = height;
}

bool UIWallHeightLinks::ChooseWallHeight::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The stored pad is a plain pointer that does not keep it alive, so it is compared with the
    // open pad before anything is called through it.
    CQVRIfcUI* ui = GetEditorUi(app);
    // A pad that has closed may be gone: only the open one is used.
    if (!ui || !m_numberPad || ui->m_GetNumberPadModel() != m_numberPad)
        return true;
    // The height must be set while the pad still exists, hence before the deletion below.
    m_numberPad->m_SetWallHeight(app, m_height);
    // Closing the pad deletes it and the panel it owns.
    app.m_DeleteNumberPad();
    // From here on the work uses the editor and not the action's own members, because the panel
    // whose links hold this action has gone with the pad.
    app.m_UpdateToolbarAndHint();
    if (CQVRData* plan = app.m_GetData())
        if (const std::shared_ptr<CRoom> room = plan->m_GetCurrentRoom())
            app.m_InitHypers(room);
    return true;
}

// Makes the panel and enters it in the editor's UI under the energy links' key; the caller gets a
// share in it as well. Without an editor UI the panel is still returned but not entered anywhere.
std::shared_ptr<UIWallHeightLinks> MakeWallHeightLinks(CQVRBaseApp_Edit& app, HeatLossWallHeightPad& numberPad)
{
    auto panel = std::make_shared<UIWallHeightLinks>(app, &numberPad, 100, 44, 0, 5);
    if (CQVRIfcUI* ui = GetEditorUi(app))
        ui->m_SetPanel(FrameUi::s_energyLinksKey, panel);
    return panel;
}

// ---- the address bar ------------------------------------------------------------------------------------

UITopToolbarAddress::UITopToolbarAddress(CQVRBaseApp_Edit& app, const CppUIStyle& style)
    : CppUIToolbar(app, "UITopToolbarAddress", 0, 40, 1, 1, style, 0)
{
}

void UITopToolbarAddress::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& clientRect,
                                    CQVRDrawTextMeasurer* measurer, int /*first*/, int /*second*/, int /*third*/,
                                    int /*dpi*/)
{
    // Emptied and filled at every pass, so a changed address or a new width shows without anyone
    // having to report it.
    m_ClearLayout();
    const int32_t width = static_cast<int32_t>(clientRect.m_Width());
    m_root->m_fixedWidth = width;
    m_root->m_fixedHeight = 40;
    const std::shared_ptr<CppUIColumnSet> columns = m_root->m_AddColumnSet();
    const CQVRData* plan = app.m_GetData();
    // The address's lines (address, town, post code) stand on one line
    // joined by commas: the bar is one line of text high, and a text of
    // three lines would be cut off at its top and bottom.
    std::string address = plan ? plan->m_GetAddressText() : std::string();
    // Two characters replace two, so the search can go on from the same place, and as the new text
    // holds no line break the loop comes to an end. "1 High St\r\nLeeds" becomes "1 High St,
    // Leeds".
    for (std::size_t at = address.find("\r\n"); at != std::string::npos; at = address.find("\r\n", at))
        address.replace(at, 2, ", ");
    // The address looks like a link but takes size and weight from the title style; the fitting
    // below must use these same values, or the cut would be made at the wrong place.
    TextStyle style = m_style.m_linkTextStyle;
    style.m_size = m_style.m_titleTextStyle.m_size;
    style.m_weight = m_style.m_titleTextStyle.m_weight;
    style.m_colour = 0x80FF80;
    // The measurer passed in may be null, and then the editor's own is used. If that is missing
    // too, the address is shown at full length.
    CQVRDrawTextMeasurer* fitter = measurer ? measurer : app.m_GetTextMeasurer();
    // The 32 taken off are the two margin columns of 16: a bar 800 wide leaves 768 for the text,
    // and a longer address ends in "...".
    const std::string shown = fitter ? fitter->m_FitTextToWidth(address, app.m_GetFontName(style.m_fontId),
                                                                style.m_size, style.m_IsBold(), "...", width - 32)
                                     : address;
    columns->m_AddColumn(16);
    columns->m_AddColumn(0)->m_AddHyperlinkNoName(shown, style, 0, 0, std::make_shared<CopyAddressToClipboard>());
    columns->m_AddColumn(16);
    m_Layout(app);
}

bool UITopToolbarAddress::CopyAddressToClipboard::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const CQVRData* plan = app.m_GetData();
    if (!plan)
        return true;
    // The text is taken from the plan again, so the clipboard gets the whole address with its line
    // breaks and not the shortened line on the bar.
    app.m_CopyToClipboard(plan->m_GetAddressText());
    app.m_GetUiServices().m_ShowCentredMessage(app, "Copied address to clipboard", 2000);
    return true;
}

} // namespace Tarvex::editor::ui
