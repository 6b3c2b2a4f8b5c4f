#pragma once

// The menus of one wall of a room: the wall's main menu, whose rows depend on
// where the wall lies (outside the floor or between two rooms, straight or
// curved), and the thickness menus it opens. Menus and actions hold the wall
// weakly with the position along it; an action whose wall has gone does
// nothing and reports itself handled.

#include <cstdint>
#include <memory>
#include <string>

#include "editor/CAction.h"
#include "editor/menus/ItemMenuRows.h"

class CNormalWall;
class CQVRBaseApp_Edit;
class CRoom;

namespace Tarvex::mesh {
class MeshEdge;
} // namespace Tarvex::mesh

namespace Tarvex::editor {

// The base of the wall menus.
class NormalWallMenu : public CItemMenu {
public:
    NormalWallMenu(const std::shared_ptr<CNormalWall>& wall, int32_t position) : m_wall(wall), m_position(position) { }

    bool IsClickOnTarget(const ClickItem& /*target*/) const override { return false; }
    bool IsWallMenu() const override { return true; }
    bool IsValid() const override { return !m_wall.expired(); }
    // The 20 x 20 pixel box around the anchor point.
    CMRect GetItemRect(CQVRBaseApp_Edit& editor) override;
    // The plan point the menu points at: on a curved wall the point at the
    // position moved half the length across; on a straight wall that point
    // projected onto the line of the wall's mesh edge (the point itself
    // without an edge).
    CMPoint m_GetAnchorPoint(int32_t length) const;

    std::weak_ptr<CNormalWall> m_wall;
    int32_t m_position = 0;
};

// What marking the plan changed does, the pending undo label left alone: for
// a change that has saved its own snapshot.
void MarkPlanChangedKeepingLabel(CQVRBaseApp_Edit& editor);

// The text of the command that copies a room of the neighbouring floor
// towards the main floor onto the room's floor: "Copy room below..." above
// the main floor, else "Copy room above...".
std::string CopyRoomCommandText(CQVRBaseApp_Edit& editor, const CRoom& room);

// Whole centimetres of a thickness in millimetres, truncated ("20" for 205).
std::string ThicknessInCentimetres(int32_t thickness);

// Shows a wall menu beside its anchor in place of the open menu: left of it
// on an exterior wall running down the screen, else right.
void ShowWallMenu(CQVRBaseApp_Edit& editor, std::shared_ptr<NormalWallMenu> menu);

class NormalWallMainMenu : public NormalWallMenu {
public:
    // Also replaces the editor's menu auto-room offer (cleared here).
    NormalWallMainMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNormalWall>& wall, int32_t position);

    // The rows by where the wall lies; none without a mesh edge.
    void m_BuildRows(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room, int32_t position);

    // The actions of the rows: each holds the wall weakly and the position.
    class WallAction : public CAction {
    public:
        WallAction(const std::shared_ptr<CNormalWall>& wall, int32_t position) : m_wall(wall), m_position(position)
        {
        }
        std::weak_ptr<CNormalWall> m_wall;
        int32_t m_position = 0;
    };
    class Straighten : public WallAction {
    public:
        using WallAction::WallAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    class MakeCurved : public WallAction {
    public:
        using WallAction::WallAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    class SplitWall : public WallAction {
    public:
        using WallAction::WallAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    class CreateRoom : public WallAction {
    public:
        CreateRoom(const std::shared_ptr<CNormalWall>& wall, int32_t position,
                   std::shared_ptr<Tarvex::mesh::MeshEdge> edge)
            : WallAction(wall, position), m_edge(std::move(edge))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::shared_ptr<Tarvex::mesh::MeshEdge> m_edge;
    };
    class CopyOtherRoom : public WallAction {
    public:
        using WallAction::WallAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    class OneWallExteriorThickness : public WallAction {
    public:
        using WallAction::WallAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    class OneWallInteriorThickness : public WallAction {
    public:
        using WallAction::WallAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    class ShowInteriorThicknessMenu : public WallAction {
    public:
        using WallAction::WallAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    class ShowExteriorThicknessMenu : public WallAction {
    public:
        using WallAction::WallAction;
        bool RunAction(CurrentCycle& cycle) override;
    };

    // The room of the neighbouring floor towards the main floor under a
    // point 500 plan units beside the wall, copied onto the wall's floor as
    // a new current room ("Create room"); null when there is none.
    static std::shared_ptr<CRoom> m_CopyRoomFromOtherFloor(CQVRBaseApp_Edit& editor,
                                                           const std::shared_ptr<CNormalWall>& wall, int32_t position);

private:
    void m_AddMakeCurvedRow(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNormalWall>& wall);
    void m_AddThicknessRows(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNormalWall>& wall, bool exterior);
};

// Back from a thickness menu: the wall's main menu again while a menu is open.
class RefreshMainMenu : public NormalWallMainMenu::WallAction {
public:
    using WallAction::WallAction;
    bool RunAction(CurrentCycle& cycle) override;
};

// Makes, builds and shows the wall's main menu at the position; nothing
// without a wall or when the menu has no rows.
void OpenWallMainMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNormalWall>& wall, int32_t position);

} // namespace Tarvex::editor
