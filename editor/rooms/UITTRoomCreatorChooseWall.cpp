/*
 * Lays out the toolbar's row and carries out its Cancel link. m_BuildUI ignores the sizes and the
 * measurer it is given and leaves the work to m_BuildRow, which empties the old layout, fills one
 * row with three columns and lays it out last. The link holds a Cancel action with no state of its
 * own, which reaches the chooser through the app's room tool services.
 */
#include "editor/rooms/UITTRoomCreatorChooseWall.h"

#include <memory>
#include <string>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/rooms/RoomTools.h"
#include "strings/Strings.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"

namespace Tarvex::editor {

namespace {

constexpr int32_t s_rowWidth = 560;
constexpr int32_t s_rowHeight = 30;

// The yellow look of the toolbars shown while a room is drawn: its panel
// colour, frame and text styles. A bare style record would paint a black
// panel with black text on it.
ui::CppUIStyle ChooseWallStyle()
{
    ui::CppUIStyle style;
    return ui::GetCreationToolbarStyle(style);
}

} // namespace

UITTRoomCreatorChooseWall::UITTRoomCreatorChooseWall(CQVRBaseApp_Edit& app)
    : CppUIToolbar(app, s_chooseWallToolbarName, 650, 30, 0, 1, ChooseWallStyle(), 2)
{
}

UITTRoomCreatorChooseWall::~UITTRoomCreatorChooseWall() = default;

void UITTRoomCreatorChooseWall::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/,
                                          const CMRect& /*clientRect*/, CQVRDrawTextMeasurer* /*measurer*/,
                                          int /*first*/, int /*second*/, int /*third*/, int /*dpi*/)
{
    m_BuildRow(app);
}

void UITTRoomCreatorChooseWall::m_BuildRow(CQVRBaseApp_Edit& app)
{
    m_ClearLayout();
    m_root->m_fixedWidth = s_rowWidth;
    // With an edge margin of 8 the height comes to 38.
    m_root->m_fixedHeight = ui::GetToolbarEdgeMargin(app) + s_rowHeight;
    const std::shared_ptr<ui::CppUIRow> row = m_AddMainRow(app);
    row->m_padding.m_left = 10;
    row->m_padding.m_right = 10;
    const std::shared_ptr<ui::CppUIColumnSet> columns = row->m_AddColumnSet();
    const Strings& strings = app.m_GetStringsTable();
    // The columns ask for 200, 20 and 50, together 270 of the 540 left between the two paddings of
    // 10.
    columns->m_AddColumn(200)->m_AddTextDefaultStyle(strings.m_ChooseWallWhichStartRoom(), 2, 0);
    columns->m_AddColumnWithPadding(20, 0, 2, 0, 0)->m_AddImage("bullet_small.png", 5, 5, 0, 0);
    columns->m_AddColumn(50)->m_AddHyperlink(strings.m_Cancel(), m_GetLinkTextStyle(), 1, 0, std::make_shared<Cancel>(),
                                             "Esc");
    m_Layout(app);
}

bool UITTRoomCreatorChooseWall::Cancel::RunActionWithApp(CQVRBaseApp_Edit& app)
{
    app.m_ClearClickList();
    // The chooser is cleared before the toolbar and hint are updated below, so that they are
    // chosen with none set. If the services are not a RoomTools, this step is skipped and the rest
    // still runs.
    if (auto* tools = dynamic_cast<RoomTools*>(&app.m_GetRoomToolServices()))
        tools->m_SetWallChooser(nullptr);
    app.m_SetPlanLayerChanged();
    app.m_UpdateToolbarAndHint();
    InvalidateWholeView(app);
    app.m_SetPlanLayerChanged();
    return true;
}

} // namespace Tarvex::editor
