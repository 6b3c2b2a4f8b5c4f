#pragma once

// The sub-toolbars of addable items that open under the main item toolbar:
// each a panel of rows, one add-item button per cell, built once from its
// button table. A click on a button hands the button's catalogue entry to
// the item adder.

#include <memory>

#include "ui/ClickableAction.h"
#include "ui/CppUIToolbar.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor::ui {

struct SubToolbarTable;

// A sub-toolbar built from a button table: a row set on the root, per row a
// row of shared height holding a column set, per button a column of shared
// width holding the button centred at its icon size. A button whose entry
// the catalogue lacks is left out (its cell stays empty).
class ItemSubToolbar : public CppUISubToolbar {
public:
    ItemSubToolbar(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener, const SubToolbarTable& table);
    ~ItemSubToolbar() override;
};

// Adds the table's rows to the sub-toolbar (used by ItemSubToolbar and the
// stairs chooser's layouts).
void AddItemButtonRows(CQVRBaseApp_Edit& app, CppUISubToolbar& toolbar, const SubToolbarTable& table);

class UITTSubDoorsCpp : public ItemSubToolbar {
public:
    UITTSubDoorsCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener);
};

class UITTSubCupboardsCpp : public ItemSubToolbar {
public:
    UITTSubCupboardsCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener);
};

class UITTSubRadiatorsCpp : public ItemSubToolbar {
public:
    UITTSubRadiatorsCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener);
};

class UITTSubFireplacesCpp : public ItemSubToolbar {
public:
    UITTSubFireplacesCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener);
};

class UITTSubShowersCpp : public ItemSubToolbar {
public:
    UITTSubShowersCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener);
};

class UITTSubSinksCpp : public ItemSubToolbar {
public:
    UITTSubSinksCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener);
};

class UITTSubHobsCpp : public ItemSubToolbar {
public:
    UITTSubHobsCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener);
};

class UITTSubEPCMenuCpp : public ItemSubToolbar {
public:
    UITTSubEPCMenuCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener);
};

class UITTSubFireCpp : public ItemSubToolbar {
public:
    UITTSubFireCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener);
};

class UITTSubShapesCpp : public ItemSubToolbar {
public:
    UITTSubShapesCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener);
};

// Titles, notes, free walls, arrows, lines and (with the SVG option) the
// SVG symbol; its first cell starts editing the plan's compass.
class UITTSubMoreCpp : public ItemSubToolbar {
public:
    UITTSubMoreCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener);

    // Runs the item-menu role's compass editing (with the flag the compass
    // item's own menu passes); nothing while the role offers none. Always
    // handled.
    class EditCompass : public ActionForToolbarButton {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
};

class UITTSubToiletsCpp : public ItemSubToolbar {
public:
    UITTSubToiletsCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener);
};

class UITTSubWindowsCpp : public ItemSubToolbar {
public:
    UITTSubWindowsCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener);
};

} // namespace Tarvex::editor::ui
