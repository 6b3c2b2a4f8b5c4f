#include "ui/toolbars/UILinks.h"

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/menus/DescriptionMenu.h"
#include "editor/menus/EpcSettingsMenus.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "strings/Strings.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIWidgets.h"

namespace Tarvex::editor::ui {

namespace {

// The UI font role the link panels' texts use.
constexpr int32_t s_linksFontRole = 13;

} // namespace

UILinks::UILinks(CQVRBaseApp_Edit& app, std::string name, int32_t width, int32_t height, int32_t horizontalMode,
                 int32_t verticalMode, const CppUIStyle& style)
    : CppUIMain2(app, std::move(name), width, height, horizontalMode, verticalMode, style)
{
}

UILinks::~UILinks() = default;

int32_t UILinks::m_MeasureWidth(CQVRBaseApp_Edit& app, const std::string& text, const TextStyle& style)
{
    CQVRDrawTextMeasurer* measurer = app.m_GetTextMeasurer();
    if (!measurer)
        return 0;
    return static_cast<int32_t>(measurer
                                    ->m_MeasureText(text, app.m_GetFontName(style.m_fontId), style.m_size,
                                                    style.m_IsBold(), style.m_italic, style.m_underline)
                                    .width);
}

TextStyle UILinks::m_LabelStyle(CQVRBaseApp_Edit& app) const
{
    TextStyle style = m_style.m_normalTextStyle;
    style.m_fontId = 0;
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
    columns.m_AddColumn(m_MeasureWidth(app, text, style) + 8)->m_AddHyperlinkNoName(text, style, 0, 0, action);
}

// ---- the bottom-right links ----------------------------------------------------------------------

UIBottomRightLinks::UIBottomRightLinks(CQVRBaseApp_Edit& app, int32_t width, int32_t height, int32_t horizontalMode,
                                       int32_t verticalMode)
    : UILinks(app, "UIBottomRightLinks", width, height, horizontalMode, verticalMode, [] {
          CppUIStyle style;
          GetToolbarStyle(style);
          return style;
      }())
{
}

void UIBottomRightLinks::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                                   CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                                   int /*dpi*/)
{
    if (!m_layout || m_root->m_children.empty())
        m_BuildLinks(app);
    m_Layout(app);
}

void UIBottomRightLinks::m_BuildLinks(CQVRBaseApp_Edit& app)
{
    m_ClearLayout();
    const CQVRData* plan = app.m_GetData();
    const std::shared_ptr<CRoom> room = plan ? plan->m_GetCurrentRoom() : nullptr;
    const std::shared_ptr<CNamedArea> area = room && !room->m_namedAreas.empty() ? room->m_namedAreas.front() : nullptr;
    if (!area)
        return;
    const Strings& strings = app.m_GetStringsTable();
    const bool unnamed = area->m_areaType == CNamedArea::s_areaDefault;
    const std::string label = (unnamed ? strings.m_Unnamed() : area->m_titleText) + ":";
    const bool description = !unnamed && !app.m_IsEnergyViewOn();

    const TextStyle labelStyle = m_LabelStyle(app);
    const TextStyle linkStyle = m_LinkStyle(app);
    const std::shared_ptr<CppUIColumnSet> columns
        = m_root->m_AddFilledRectangle(0xFFFFFF, 1.0, -1, 0, false, CMRect(), 0)->m_AddColumnSet();
    int32_t width = 0;
    const auto column = [&columns, &width](int32_t columnWidth) {
        width += columnWidth;
        return columns->m_AddColumn(columnWidth);
    };
    column(8);
    column(m_MeasureWidth(app, label, labelStyle))->m_AddText(label, labelStyle, 0, 0);
    if (description) {
        column(12);
        const std::string text = strings.m_Description();
        column(m_MeasureWidth(app, text, linkStyle))
            ->m_AddHyperlinkNoName(text, linkStyle, 0, 0, std::make_shared<OpenDescriptionMenu>());
    }
    column(12);
    const std::string epc = strings.m_EPCSettings();
    column(m_MeasureWidth(app, epc, linkStyle))
        ->m_AddHyperlinkNoName(epc, linkStyle, 0, 0, std::make_shared<OpenEPCSettingsMenu>());
    column(20);
    m_root->m_fixedWidth = width;
    m_root->m_fixedHeight = 44;
}

bool UIBottomRightLinks::OpenDescriptionMenu::RunAction(CurrentCycle& cycle)
{
    Tarvex::OpenDescriptionMenu open;
    return open.RunAction(cycle) || true;
}

bool UIBottomRightLinks::OpenEPCSettingsMenu::RunAction(CurrentCycle& cycle)
{
    Tarvex::OpenEPCSettingsMenu open;
    return open.RunAction(cycle) || true;
}

} // namespace Tarvex::editor::ui
