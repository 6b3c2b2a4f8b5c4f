/*
 * Builds two dialogs of EPC figures, one for a single extension and one for a whole floor, and the
 * alert that breaks down the alternative wall area. MakeEpcTotalsDialog picks the page. Both pages
 * draw their figures from a FloorHeatLossInfo: the extension page has a new one made, while the
 * floor page first tries the one prepared for drawing. That object is shared with the alternative
 * wall link, so a later click breaks down the same data the page was built from.
 */
#include "editor/StyledTextWidth.h"
#include "editor/epc/EpcTotalsDialogs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/NumberFormat.h"
#include "core/TextHelpers.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/ToolbarServices.h"
#include "editor/epc/FloorTotalsTexts.h"
#include "mesh/FloorHeatLossInfo.h"
#include "mesh/HeatLossRuns.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/FloorMeshService.h"
#include "render/DrawDataInEditor.h"
#include "strings/Strings.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"
#include "ui/CppUIWidgets.h"

namespace Tarvex::editor::ui {

namespace {

constexpr int32_t kAlignLeft = 1;
constexpr int32_t kAlignRight = 2;
constexpr int32_t kTitleBarHeight = 32;
constexpr int32_t kFloorSpacerHeight = 16;
// Used as the caption on the extension page and compared with entry labels on the floor page. A
// floor entry whose label differs by even one character gets plain text instead of the breakdown
// link.
const char* const kAltWallLabel = "Alt wall area:";

CppUIStyle LightDialogStyle()
{
    CppUIStyle style;
    GetLightDialogStyle(style);
    return style;
}

// Summed run lengths of one heat-loss type, in plan units.
double SumRunLengths(const FloorHeatLossInfo* info, int32_t heatLossType)
{
    // Null information gives 0, so callers can pass a failed lookup straight in. Null runs are
    // skipped.
    double sum = 0.0;
    if (info)
        for (const auto& run : info->m_GetRuns())
            if (run && run->m_heatLossType == heatLossType)
                sum += run->m_GetLength();
    return sum;
}

// Whole millimetres, half away from zero, held to the 32-bit range.
int32_t RoundLength(double length)
{
    // The clamp comes before the cast because converting an out-of-range double to an integer is
    // undefined. Both limits are exact as doubles. For example, 2.5 becomes 3 and -2.5 becomes -3.
    const double held = std::clamp(std::round(length), -2147483648.0, 2147483647.0);
    return static_cast<int32_t>(held);
}

StandardThicknesses PlanThicknesses(const CQVRBaseApp_Edit& app, const FloorHeatLossInfo& info)
{
    // The plan's current thicknesses take precedence; those stored in the information serve when
    // no plan is loaded.
    const CQVRData* plan = app.m_GetData();
    return plan ? plan->m_GetThicknesses() : info.m_thicknesses;
}

// The heat-loss information the energy view prepared for the floor, when it
// holds the full record.
std::shared_ptr<FloorHeatLossInfo> PreparedHeatLossInfo(CQVRBaseApp_Edit& app, const std::shared_ptr<CFloor>& floor)
{
    if (!app.m_drawData)
        return nullptr;
    // The cast gives null both for a floor without draw data and for draw data of another kind, so
    // one test covers both.
    const auto floorData
        = std::dynamic_pointer_cast<DrawDataForFloorInEditor>(app.m_drawData->m_GetDrawDataForFloor(floor));
    if (!floorData)
        return nullptr;
    return std::dynamic_pointer_cast<FloorHeatLossInfo>(floorData->m_heatLossInfo);
}

} // namespace

std::string GetExtensionTitle(int32_t extension, const Strings* strings)
{
    // Takes a pointer to a Strings getter, so that each caption has an English fallback when no
    // string table is given.
    const auto text = [strings](std::string (Strings::*get)() const, const char* fallback) {
        return strings ? (strings->*get)() : std::string(fallback);
    };
    const std::string extensionText = text(&Strings::m_Extension, "Extension");
    // The codes do not follow the displayed numbers: code 5 reads "Extension 3" and code 6
    // "Extension 4". Code 3 has no case of its own and falls to "Alternative", as does any
    // unlisted code.
    switch (extension) {
    case 0:
        return text(&Strings::m_MainHouse, "Main House");
    case 1:
        return extensionText + " 1";
    case 2:
        return extensionText + " 2";
    case 4:
        return text(&Strings::m_Exclude2, "Exclude");
    case 5:
        return extensionText + " 3";
    case 6:
        return extensionText + " 4";
    case 7:
        return text(&Strings::m_NSConservatory, "N/S Conservatory");
    default:
        return text(&Strings::m_Alternative2, "Alternative");
    }
}

std::shared_ptr<FloorHeatLossInfo> MakeEpcHeatLossInfo(CQVRBaseApp_Edit& app, const std::shared_ptr<CFloor>& floor,
                                                       std::optional<int32_t> extension)
{
    CQVRData* plan = app.m_GetData();
    if (!floor || !plan || !plan->m_services.meshService)
        return nullptr;
    // An extension without a value is passed on as it is, which is different from passing 0, the
    // main house.
    std::unique_ptr<FloorHeatLossQueries> made
        = plan->m_services.meshService->m_MakeFloorHeatLossInfo(*floor, floor->m_heatLossMesh.get(), extension);
    // The cast is tried while the unique_ptr still owns the object, so a result of another type is
    // deleted on return. Ownership is released only once the cast has succeeded, which keeps the
    // object from having two owners.
    auto* full = dynamic_cast<FloorHeatLossInfo*>(made.get());
    if (!full)
        return nullptr;
    made.release();
    return std::shared_ptr<FloorHeatLossInfo>(full);
}

// ---- the extension's figures --------------------------------------------------------------------------

std::string UIDlgEPCExtensionTotalsCpp::OnClickAltWallArea::m_MakeBreakdownText(const FloorHeatLossInfo& info,
                                                                                const CQVRBaseApp_Edit& app)
{
    // Openings are split into windows and the rest, and both come off the gross area: 20 with 3 of
    // windows and 2 of others leaves 15. The thicknesses are looked up at the click, not when the
    // dialog was built.
    const int64_t area = info.m_GetAlternativeWallArea();
    const auto [windows, others] = info.m_GetAlternativeWallOpeningAreas(std::nullopt, PlanThicknesses(app, info));
    const int64_t net = area - others - windows;
    return "Breakdown, in square metres:\r\n- Alt wall area: " + FormatSquareMetres(area)
        + "\r\n- Less window area: " + FormatSquareMetres(windows)
        + "\r\n- Less other area: " + FormatSquareMetres(others) + "\r\n- Net area: " + FormatSquareMetres(net);
}

bool UIDlgEPCExtensionTotalsCpp::OnClickAltWallArea::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The click counts as handled even with nothing to show.
    if (!m_info)
        return true;
    // The alert is queued as an action of its own rather than opened inside this one.
    app.m_QueueActionWithSource(
        std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(m_MakeBreakdownText(*m_info, app), 0),
        "UIDlgEPCExtensionTotalsCpp::OnClickAltWallArea::RunAction");
    return true;
}

UIDlgEPCExtensionTotalsCpp::UIDlgEPCExtensionTotalsCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CFloor>& floor,
                                                       int32_t extension)
    : CppUIDialog2(app, "UIDlgEPCExtensionTotalsCpp", 420, 150, LightDialogStyle())
{
    // This may be null. The run sums and the alternative wall area are then 0, and the page is
    // still built.
    const std::shared_ptr<FloorHeatLossInfo> info = MakeEpcHeatLossInfo(app, floor, extension);
    auto rows = m_root->m_AddRowSet();
    m_AddTitleBar(app, *rows, GetExtensionTitle(extension, app.m_GetStrings()), std::make_shared<CloseOneDialog>());
    rows->m_AddRow(0);

    // Lengths are added unrounded and rounded once per row: two runs of 1000.4 give 2001, where
    // rounding each first would give 2000. The heat loss perimeter takes types 4, 0 and 2, so
    // glazed and party runs are not part of it.
    const double glazed = SumRunLengths(info.get(), 6);
    const double party = SumRunLengths(info.get(), 1);
    const double heatLoss
        = (SumRunLengths(info.get(), 4) + SumRunLengths(info.get(), 0)) + SumRunLengths(info.get(), 2);
    const CQVRData* plan = app.m_GetData();
    // Height and area come from the floor and plan rather than the heat-loss information, so they
    // can be shown even when that is null.
    const int32_t height = floor && plan ? floor->m_GetAverageCeilingHeight(extension, *plan) : 0;
    const int64_t area = floor && plan ? floor->m_GetTotalArea(extension, *plan) : 0;
    const int64_t altWallArea = info ? info->m_GetAlternativeWallArea() : 0;
    const std::string altWallText
        = info ? info->m_GetAlternativeWallAreaText(PlanThicknesses(app, *info)) : "(No alternative walls)";

    m_AddLabelAndValueRow(*rows, "Floor area:", AppendSquareMetreUnit(FormatSquareMetres(area)));
    m_AddLabelAndValueRow(*rows, "Average room height:", FormatMetresTwoDecimals(height, true));
    m_AddLabelAndValueRow(*rows, "Heat loss perimeter:", FormatMetresTwoDecimals(RoundLength(heatLoss), true));
    m_AddLabelAndValueRow(*rows, "Glazed perimeter:", FormatMetresTwoDecimals(RoundLength(glazed), true));
    m_AddLabelAndValueRow(*rows, "Party wall length:", FormatMetresTwoDecimals(RoundLength(party), true));

    // Laid out here rather than through m_AddLabelAndValueRow, which adds plain text and cannot
    // make the value a link.
    auto columns = rows->m_AddRow(s_rowHeight)->m_AddColumnSet();
    columns->m_AddColumn(s_labelWidth)->m_AddText(kAltWallLabel, m_style.m_normalTextStyle, kAlignRight, 0);
    columns->m_AddColumn(s_gapWidth);
    auto value = columns->m_AddColumn(s_valueWidth);
    // An area above zero also means the information exists, since it is 0 without it, so the
    // link's action never gets a null here.
    if (altWallArea > 0)
        value->m_AddHyperlinkDefaultStyle(altWallText, kAlignLeft, 0, std::make_shared<OnClickAltWallArea>(info));
    else
        value->m_AddTextDefaultStyle(altWallText, kAlignLeft, 0);
    rows->m_AddRow(0);
}

UIDlgEPCExtensionTotalsCpp::~UIDlgEPCExtensionTotalsCpp() = default;

void UIDlgEPCExtensionTotalsCpp::m_AddLabelAndValueRow(CppUIRowSet& rows, const std::string& label,
                                                       const std::string& value)
{
    // Fixed label and gap widths make the values of successive rows start at the same position.
    auto columns = rows.m_AddRow(s_rowHeight)->m_AddColumnSet();
    columns->m_AddColumn(s_labelWidth)->m_AddText(label, m_style.m_normalTextStyle, kAlignRight, 0);
    columns->m_AddColumn(s_gapWidth);
    columns->m_AddColumn(s_valueWidth)->m_AddText(value, m_style.m_normalTextStyle, kAlignLeft, 0);
}

// ---- the floor's page ---------------------------------------------------------------------------------

UIDlgEPCFloorTotalsCpp::UIDlgEPCFloorTotalsCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CFloor>& floor)
    : CppUIDialog2(app, "UIDlgEPCFloorTotalsCpp", 320, 330, LightDialogStyle())
{
    auto rows = m_root->m_AddRowSet();
    m_AddTitleBar(app, *rows, "Floor Totals", std::make_shared<CloseOneDialog>());
    rows->m_AddRow(kFloorSpacerHeight);

    // The energy view keeps the floor's heat-loss information in its drawing
    // data; a floor never prepared there gets it built the same way.
    std::shared_ptr<FloorHeatLossInfo> info = PreparedHeatLossInfo(app, floor);
    if (!info)
        info = MakeEpcHeatLossInfo(app, floor, app.m_GetToolbarServices().m_GetEnergyViewExtension(app));
    // An empty record stands in, because the entries are made from a reference and the link needs
    // an object to share.
    if (!info)
        info = std::make_shared<FloorHeatLossInfo>();

    int32_t height = 0;
    int32_t width = 0;
    if (floor) {
        // Each entry adds its rows and reports their size. Heights add up, while for width just
        // the widest value counts.
        for (const FloorTotalsEntry& entry : MakeFloorTotalsEntries(app, *floor, *info)) {
            const auto [entryHeight, entryWidth] = m_AddEntryRows(app, *rows, entry, info);
            height += entryHeight;
            width = std::max(width, entryWidth);
        }
    }
    rows->m_AddRow(kFloorSpacerHeight);
    // The size given to the base constructor is replaced by one that fits the entries. Rows
    // totalling 100 give a height of 100 + 32 + 2 * 16 = 164, the last part being the spacer rows
    // above and below them. The label and gap columns are added to the width here because the
    // entries measure value text alone.
    m_root->m_fixedWidth = width + s_labelWidth + s_gapWidth + kFloorSpacerHeight;
    m_root->m_fixedHeight = height + kTitleBarHeight + 2 * kFloorSpacerHeight;
}

UIDlgEPCFloorTotalsCpp::~UIDlgEPCFloorTotalsCpp() = default;

// Returns height first, then width. Both are the same type, so swapping them at the call would
// still compile.
std::pair<int32_t, int32_t> UIDlgEPCFloorTotalsCpp::m_AddEntryRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows,
                                                                   const FloorTotalsEntry& entry,
                                                                   const std::shared_ptr<FloorHeatLossInfo>& info)
{
    const TextStyle& style = m_style.m_normalTextStyle;
    auto columns = rows.m_AddRow(s_lineHeight)->m_AddColumnSet();
    columns->m_AddColumn(s_labelWidth)->m_AddText(entry.m_Label, style, kAlignRight, 0);
    columns->m_AddColumn(s_gapWidth);
    auto value = columns->m_AddColumn(0);

    int32_t width = 0;
    for (const std::string& line : entry.m_Lines)
        width = std::max(width, MeasureStyledTextWidth(app, line, style));
    int32_t height = s_lineHeight;
    // An entry without lines keeps its labelled row with no value. Returning here also protects
    // front(), which is undefined on an empty vector.
    if (entry.m_Lines.empty())
        return {height, width};

    const std::string& first = entry.m_Lines.front();
    // The two notices stand in place of an area, so they stay plain text. They are recognised by
    // their exact wording, which must match what the entry maker writes.
    if (entry.m_Label == kAltWallLabel && first != "(No alternative walls)"
        && first != "** Please check room heights **")
        value->m_AddHyperlinkDefaultStyle(first, kAlignLeft, 0,
                                          std::make_shared<UIDlgEPCExtensionTotalsCpp::OnClickAltWallArea>(info));
    else
        value->m_AddTextDefaultStyle(first, kAlignLeft, 0);

    // Further lines get rows of their own, indented by the label and gap widths to sit under the
    // first. An entry of three lines is therefore three line heights tall.
    for (size_t i = 1; i < entry.m_Lines.size(); ++i) {
        height += s_lineHeight;
        auto more = rows.m_AddRow(s_lineHeight)->m_AddColumnSet();
        more->m_AddColumn(s_labelWidth + s_gapWidth);
        more->m_AddColumn(0)->m_AddTextDefaultStyle(entry.m_Lines[i], kAlignLeft, 0);
    }
    return {height, width};
}

} // namespace Tarvex::editor::ui

namespace Tarvex::editor {

std::shared_ptr<ui::CppUIDialog2> MakeEpcTotalsDialog(CQVRBaseApp_Edit& app, const std::shared_ptr<CFloor>& floor,
                                                      std::optional<int32_t> extension)
{
    if (!floor)
        return nullptr;
    // Tests whether a value is present, not whether it is nonzero, so extension 0 opens the main
    // house page and not the floor totals.
    if (extension)
        return std::make_shared<ui::UIDlgEPCExtensionTotalsCpp>(app, floor, *extension);
    return std::make_shared<ui::UIDlgEPCFloorTotalsCpp>(app, floor);
}

} // namespace Tarvex::editor
