#pragma once

// The menu a click on a room corner opens beside it: "Make angled" cuts the
// corner with a short straight wall, "Make curved" with a curved one. The
// menu and its actions hold the wall that starts at the corner weakly: once
// the wall has gone the menu is no longer valid and the actions do nothing.

#include <memory>

#include "editor/CAction.h"
#include "editor/menus/ItemMenuRows.h"

class CWall;

namespace Tarvex::mesh {
class MeshVertex;
}

namespace Tarvex::editor {

class CornerMenu : public CItemMenu {
public:
    explicit CornerMenu(std::weak_ptr<CWall> wall) : m_wall(std::move(wall)) { }

    bool IsClickOnTarget(const ClickItem& /*target*/) const override { return false; }
    // The screen rectangle of the wall's corner mark.
    CMRect GetItemRect(CQVRBaseApp_Edit& editor) override;
    bool IsValid() const override { return !m_wall.expired(); }
    void m_AddCommands(CQVRBaseApp_Edit& editor);
    // The host builds the rows when it opens or rebuilds the menu.
    void BuildMenu(CQVRBaseApp_Edit& editor) override { m_AddCommands(editor); }

    // The corner between the wall before and the wall cut, one undo step.
    class MakeAngled : public CAction {
    public:
        explicit MakeAngled(std::weak_ptr<CWall> wall) : m_wall(std::move(wall)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<CWall> m_wall;
    };
    class MakeCurved : public CAction {
    public:
        explicit MakeCurved(std::weak_ptr<CWall> wall) : m_wall(std::move(wall)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<CWall> m_wall;
    };

    std::weak_ptr<CWall> m_wall;
};

// Opens the corner menu for the vertex when exactly one edge of its mesh
// starts there and that edge's wall exists; true when it opened.
bool OpenCornerMenu(CQVRBaseApp_Edit& editor, const mesh::MeshVertex& vertex);

} // namespace Tarvex::editor
