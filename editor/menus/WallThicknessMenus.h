#pragma once

// The wall thickness menus: the plan's standard exterior or interior wall
// thickness, or the thickness of one section of the wall (exterior, or
// interior growing toward one of its two rooms). Each shows the thickness,
// offers steps of one and ten centimetres up and down and a reset, and leads
// back to the wall's main menu. Thicknesses are millimetres; the rows show
// whole centimetres.

#include <cstdint>
#include <memory>

#include "editor/CAction.h"
#include "editor/menus/WallMenus.h"

namespace Tarvex::editor {

class NormalWallThicknessMenu : public NormalWallMenu {
public:
    using NormalWallMenu::NormalWallMenu;

    // Appends the menu's rows for the position.
    virtual void m_BuildRows(CQVRBaseApp_Edit& editor, int32_t position) = 0;
    // Applies the thickness, then builds the rows again.
    virtual void m_ChangeThickness(CQVRBaseApp_Edit& editor, int32_t position, int32_t thickness) = 0;
    // The thickness of "Reset to standard".
    virtual int32_t m_GetStandard(CQVRBaseApp_Edit& editor) const = 0;
    void m_ChangeToStandard(CQVRBaseApp_Edit& editor, int32_t position)
    {
        m_ChangeThickness(editor, position, m_GetStandard(editor));
    }

    // The steps, the shown thickness and the reset.
    void m_AddThicknessRows(CQVRBaseApp_Edit& editor, int32_t current);
    // Title, separator, the thickness rows, the extra rows, separator, back.
    void m_AddMenuRows(CQVRBaseApp_Edit& editor, const std::string& title, int32_t current, bool switchRow);

    // The menu is held weakly: once it has gone the change does nothing.
    class ChangeThickness : public CAction {
    public:
        ChangeThickness(const std::shared_ptr<NormalWallThicknessMenu>& menu, int32_t position, int32_t thickness)
            : m_menu(menu), m_position(position), m_thickness(thickness)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<NormalWallThicknessMenu> m_menu;
        int32_t m_position = 0;
        int32_t m_thickness = 0;
    };
    class ChangeToStandard : public CAction {
    public:
        ChangeToStandard(const std::shared_ptr<NormalWallThicknessMenu>& menu, int32_t position)
            : m_menu(menu), m_position(position)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<NormalWallThicknessMenu> m_menu;
        int32_t m_position = 0;
    };

protected:
    std::shared_ptr<NormalWallThicknessMenu> m_Self();
    // Rows again and a redraw.
    void m_Rebuild(CQVRBaseApp_Edit& editor, int32_t position);
};

class NormalWallThicknessMenuAllExterior : public NormalWallThicknessMenu {
public:
    using NormalWallThicknessMenu::NormalWallThicknessMenu;
    void m_BuildRows(CQVRBaseApp_Edit& editor, int32_t position) override;
    // Out of 50 to 1000 the standard stays and nothing is marked.
    void m_ChangeThickness(CQVRBaseApp_Edit& editor, int32_t position, int32_t thickness) override;
    int32_t m_GetStandard(CQVRBaseApp_Edit& /*editor*/) const override { return 200; }
};

class NormalWallThicknessMenuAllInterior : public NormalWallThicknessMenu {
public:
    using NormalWallThicknessMenu::NormalWallThicknessMenu;
    void m_BuildRows(CQVRBaseApp_Edit& editor, int32_t position) override;
    void m_ChangeThickness(CQVRBaseApp_Edit& editor, int32_t position, int32_t thickness) override;
    int32_t m_GetStandard(CQVRBaseApp_Edit& /*editor*/) const override { return 100; }
};

class NormalWallThicknessMenuOneExterior : public NormalWallThicknessMenu {
public:
    using NormalWallThicknessMenu::NormalWallThicknessMenu;
    // The wall's sections of one kind join again.
    ~NormalWallThicknessMenuOneExterior() override;
    void m_BuildRows(CQVRBaseApp_Edit& editor, int32_t position) override;
    // The section's thickness (0, following the standard, when equal to
    // it); the floor is recalculated and the menu finds its wall again.
    void m_ChangeThickness(CQVRBaseApp_Edit& editor, int32_t position, int32_t thickness) override;
    int32_t m_GetStandard(CQVRBaseApp_Edit& editor) const override;
};

class NormalWallThicknessMenuOneInterior : public NormalWallThicknessMenu {
public:
    using NormalWallThicknessMenu::NormalWallThicknessMenu;
    void m_BuildRows(CQVRBaseApp_Edit& editor, int32_t position) override;
    // The section and the one opposite take the thickness; the room on the
    // other side (or the wall opposite) moves by the difference.
    void m_ChangeThickness(CQVRBaseApp_Edit& editor, int32_t position, int32_t thickness) override;
    int32_t m_GetStandard(CQVRBaseApp_Edit& editor) const override;
    // Keeps the menu off the highlighted section.
    CMRect GetItemRect(CQVRBaseApp_Edit& editor) override;
    void DrawHighlight(Tarvex::Drawing& drawing, const CQVRMapping& mapping) override;
};

// The one-interior menu of the wall on the other side of the section.
class SwitchDirection : public NormalWallMainMenu::WallAction {
public:
    using WallAction::WallAction;
    bool RunAction(CurrentCycle& cycle) override;
};

// Builds the menu's rows and shows it in place of the open menu.
void OpenThicknessMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<NormalWallThicknessMenu>& menu);

} // namespace Tarvex::editor
