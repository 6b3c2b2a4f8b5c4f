/*
 * Turns button tables into sub-toolbars of addable items. Each concrete constructor looks up its
 * table by name and passes it to ItemSubToolbar, which sizes the base toolbar from it and then has
 * AddItemButtonRows fill the root with rows, cells and buttons. A button is made only when the
 * catalogue has its resolved id. The compass cell is the exception: it runs EditCompass, which
 * gets its editing action from the item menu services at the moment of the click.
 */
#include "ui/toolbars/UITTSubToolbars.h"

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CatalogueServices.h"
#include "editor/CurrentCycle.h"
#include "editor/ItemMenuServices.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIElement2.h"
#include "ui/toolbars/ToolbarTables.h"

namespace Tarvex::editor::ui {

void AddItemButtonRows(CQVRBaseApp_Edit& app, CppUISubToolbar& toolbar, const SubToolbarTable& table)
{
    const std::shared_ptr<CppUIRowSet> rows = toolbar.m_root->m_AddRowSet();
    const bool svgItems = app.m_HasFeature(s_svgItemsOptionFlag);
    for (std::size_t index = 0; index < table.rows.size(); ++index) {
        // Skips the whole row, so no gap is left: with svgRow 2 and the feature off, row 3 follows
        // directly after row 1. A negative svgRow matches no index, and such a table gets all its
        // rows.
        if (static_cast<int32_t>(index) == table.svgRow && !svgItems)
            continue;
        const std::shared_ptr<CppUIColumnSet> columns = rows->m_AddRow(0)->m_AddColumnSet();
        for (const ItemButtonEntry& button : table.rows[index]) {
            // Added before it is known whether a button will be made, so that the buttons after a
            // missing one keep their columns.
            const std::shared_ptr<CppUIColumn> cell = columns->m_AddColumn(0);
            // The compass is not looked up in the catalogue: its id goes straight to the image
            // button. This test has to come before the lookup, which would otherwise decide
            // whether the cell gets its button.
            if (button.compass) {
                cell->m_AddToolbarImageButton(&toolbar, button.id, button.width, button.height, 0, 0,
                                              std::make_shared<UITTSubMoreCpp::EditCompass>(), std::string(), false);
                continue;
            }
            // A button without its entry would start nothing: not made.
            const std::string id = ResolveButtonId(app, button);
            if (!app.m_GetCatalogueServices().m_FindCatalogueEntry(app, id))
                continue;
            cell->m_AddAddItemButton(app, &toolbar, id, button.width, button.height, 0, 0, nullptr);
        }
    }
}

ItemSubToolbar::ItemSubToolbar(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener,
                               const SubToolbarTable& table)
    : CppUISubToolbar(app, opener, table.name, table.width, table.height, table.horizontalMode, table.verticalMode)
{
    // Needs m_root, so it can run only once the base is constructed. The feature and the catalogue
    // are asked here and not again, so a later change to either shows only in a newly made
    // sub-toolbar.
    AddItemButtonRows(app, *this, table);
}

ItemSubToolbar::~ItemSubToolbar() = default;

// The table key is a plain string, here and in the constructors below. The compiler does not tie
// it to the class, so renaming one side means changing the other by hand.
UITTSubDoorsCpp::UITTSubDoorsCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener)
    : ItemSubToolbar(app, opener, SubToolbarTableNamed("UITTSubDoorsCpp"))
{
}

UITTSubCupboardsCpp::UITTSubCupboardsCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener)
    : ItemSubToolbar(app, opener, SubToolbarTableNamed("UITTSubCupboardsCpp"))
{
}

UITTSubRadiatorsCpp::UITTSubRadiatorsCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener)
    : ItemSubToolbar(app, opener, SubToolbarTableNamed("UITTSubRadiatorsCpp"))
{
}

UITTSubFireplacesCpp::UITTSubFireplacesCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener)
    : ItemSubToolbar(app, opener, SubToolbarTableNamed("UITTSubFireplacesCpp"))
{
}

UITTSubShowersCpp::UITTSubShowersCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener)
    : ItemSubToolbar(app, opener, SubToolbarTableNamed("UITTSubShowersCpp"))
{
}

UITTSubSinksCpp::UITTSubSinksCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener)
    : ItemSubToolbar(app, opener, SubToolbarTableNamed("UITTSubSinksCpp"))
{
}

UITTSubHobsCpp::UITTSubHobsCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener)
    : ItemSubToolbar(app, opener, SubToolbarTableNamed("UITTSubHobsCpp"))
{
}

UITTSubEPCMenuCpp::UITTSubEPCMenuCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener)
    : ItemSubToolbar(app, opener, SubToolbarTableNamed("UITTSubEPCMenuCpp"))
{
}

UITTSubFireCpp::UITTSubFireCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener)
    : ItemSubToolbar(app, opener, SubToolbarTableNamed("UITTSubFireCpp"))
{
}

UITTSubShapesCpp::UITTSubShapesCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener)
    : ItemSubToolbar(app, opener, SubToolbarTableNamed("UITTSubShapesCpp"))
{
}

UITTSubMoreCpp::UITTSubMoreCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener)
    : ItemSubToolbar(app, opener, SubToolbarTableNamed("UITTSubMoreCpp"))
{
}

bool UITTSubMoreCpp::EditCompass::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::shared_ptr<CAction> edit = app.m_GetItemMenuServices().m_MakeEditCompass(app, true);
    // The action is first run with the cycle; if that returns false, it is run again with the
    // editor alone, which serves actions that implement only that form. The local pointer keeps
    // the action alive through both calls.
    if (edit && !edit->RunAction(cycle))
        edit->RunActionWithApp(app);
    // Returned whatever the two calls did, so a click without an action counts as handled too.
    return true;
}

UITTSubToiletsCpp::UITTSubToiletsCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener)
    : ItemSubToolbar(app, opener, SubToolbarTableNamed("UITTSubToiletsCpp"))
{
}

UITTSubWindowsCpp::UITTSubWindowsCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener)
    : ItemSubToolbar(app, opener, SubToolbarTableNamed("UITTSubWindowsCpp"))
{
}

} // namespace Tarvex::editor::ui
