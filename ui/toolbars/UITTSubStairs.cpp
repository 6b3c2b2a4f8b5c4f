/*
 * Builds the stairs chooser and the four item sub-toolbars behind its group buttons. The chooser
 * lays out a single row: one image button per entry of StairsChooserGroups(), its opening action
 * picked by position, then a cell for the spiral stairs. The four sub-toolbars only hand the table
 * found under their own name to ItemSubToolbar, whose constructor makes their buttons.
 */
#include "ui/toolbars/UITTSubStairs.h"

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CatalogueServices.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIElement2.h"
#include "ui/toolbars/ToolbarTables.h"

namespace Tarvex::editor::ui {

UITTSubStairs1Cpp::UITTSubStairs1Cpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener)
    : ItemSubToolbar(app, opener, SubToolbarTableNamed("UITTSubStairs1Cpp"))
{
}

UITTSubStairs2Cpp::UITTSubStairs2Cpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener)
    : ItemSubToolbar(app, opener, SubToolbarTableNamed("UITTSubStairs2Cpp"))
{
}

UITTSubStairs3Cpp::UITTSubStairs3Cpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener)
    : ItemSubToolbar(app, opener, SubToolbarTableNamed("UITTSubStairs3Cpp"))
{
}

UITTSubStairs4Cpp::UITTSubStairs4Cpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener)
    : ItemSubToolbar(app, opener, SubToolbarTableNamed("UITTSubStairs4Cpp"))
{
}

namespace {

// The opening action of the chooser's group cell, in the order of
// StairsChooserGroups().
std::shared_ptr<ActionForToolbarButton> MakeStairsGroupAction(std::size_t cell)
{
    // The position alone picks the action, so the cases must follow the order of the group table:
    // cell 2 opens UITTSubStairs3Cpp. Every cell from 3 up gets the T-shaped layouts, so a fifth
    // group needs a case of its own.
    switch (cell) {
    case 0:
        return std::make_shared<UITTSubStairsCpp::CreateSubToolbarStairsStandard>();
    case 1:
        return std::make_shared<UITTSubStairsCpp::CreateSubToolbarStairsRearRight>();
    case 2:
        return std::make_shared<UITTSubStairsCpp::CreateSubToolbarStairsRearRight2>();
    default:
        return std::make_shared<UITTSubStairsCpp::CreateSubToolbarStairsTShape>();
    }
}

} // namespace

UITTSubStairsCpp::UITTSubStairsCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener)
    : CppUISubToolbar(app, opener, s_stairsChooserName, s_stairsChooserWidth, s_stairsChooserHeight, 3, 4)
{
    const std::shared_ptr<CppUIColumnSet> columns = m_root->m_AddRowSet()->m_AddRow(0)->m_AddColumnSet();
    const std::vector<ChooserGroupEntry>& groups = StairsChooserGroups();
    for (std::size_t cell = 0; cell < groups.size(); ++cell)
        columns->m_AddColumn(0)->m_AddToolbarImageButton(this, groups[cell].image, groups[cell].width, 48, 0, 0,
                                                         MakeStairsGroupAction(cell), std::string(), true);
    const std::shared_ptr<CppUIColumn> spiral = columns->m_AddColumn(0);
    // The column is already added, so without a catalogue entry the row keeps its last cell and
    // only the button is left out.
    if (app.m_GetCatalogueServices().m_FindCatalogueEntry(app, s_spiralStairsId))
        spiral->m_AddAddItemButton(app, this, s_spiralStairsId, 48, 48, 0, 0, nullptr);
}

UITTSubStairsCpp::~UITTSubStairsCpp() = default;

} // namespace Tarvex::editor::ui
