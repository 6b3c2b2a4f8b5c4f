#pragma once

// The sub-toolbars the bottom toolbar opens above its rotate and flip
// buttons, and what their buttons do: a quarter turn of one floor or of all
// floors, and a mirror image left-right or top-bottom of one floor or of all.
// Each is an undo step of its own. A flip rebuilds the floor mesh, so it asks
// first when a floor carries heat-loss data.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/ClickableAction.h"
#include "ui/CppUIToolbar.h"

class CFloor;
class CQVRBaseApp_Edit;
class CQVRMapping;

namespace Tarvex {
class RoomCalculator;
}

namespace Tarvex::editor::ui {

class UISubToolbarRotate : public CppUISubToolbar {
public:
    UISubToolbarRotate(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener);

    // Turns the floors a quarter turn: 0 clockwise ((x, y) to (-y, x)), 1
    // anticlockwise; items turn through their editors and are put back on
    // their walls. The plan is refreshed in a later pass.
    static void m_RotateFloors(CurrentCycle& cycle, const std::vector<std::shared_ptr<CFloor>>& floors,
                               int32_t direction);

    class RotateOneFloor : public ClickableAction {
    public:
        explicit RotateOneFloor(int32_t direction) : m_direction(direction) { }
        bool RunAction(CurrentCycle& cycle) override;
        int32_t m_direction;
    };
    class RotateAllFloors : public ClickableAction {
    public:
        explicit RotateAllFloors(int32_t direction) : m_direction(direction) { }
        bool RunAction(CurrentCycle& cycle) override;
        int32_t m_direction;
    };
};

// Mirrors the floor: x negated (axis 0) or y negated (axis 1). The floor's
// top-left mesh corner is put back where it was, the rooms recalculated and
// the mesh rebuilt (its heat-loss data is lost), curved walls keep their
// curves mirrored, and free walls that no item refits are mirrored with their
// room.
void FlipFloor(CQVRBaseApp_Edit& app, CFloor& floor, Tarvex::RoomCalculator& calculator, const CQVRMapping& mapping,
               int32_t axis);

// The flip actions of both sub-toolbars: one floor or all, along the axis;
// unconfirmed they ask first when heat-loss data would be lost.
class FlipAction : public ActionForToolbarButton {
public:
    FlipAction(int32_t axis, bool allFloors, bool confirmed)
        : m_axis(axis), m_allFloors(allFloors), m_confirmed(confirmed)
    {
    }
    bool RunAction(CurrentCycle& cycle) override;
    int32_t m_axis;
    bool m_allFloors;
    bool m_confirmed;
};

class UISubToolbarFlipHorizontal : public CppUISubToolbar {
public:
    UISubToolbarFlipHorizontal(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener);

    class FlipOneHorizontal : public FlipAction {
    public:
        explicit FlipOneHorizontal(bool confirmed = false) : FlipAction(0, false, confirmed) { }
    };
    class FlipAllHorizontal : public FlipAction {
    public:
        explicit FlipAllHorizontal(bool confirmed = false) : FlipAction(0, true, confirmed) { }
    };
};

class UISubToolbarFlipVertical : public CppUISubToolbar {
public:
    UISubToolbarFlipVertical(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener);

    class FlipOneVertical : public FlipAction {
    public:
        explicit FlipOneVertical(bool confirmed = false) : FlipAction(1, false, confirmed) { }
    };
    class FlipAllVertical : public FlipAction {
    public:
        explicit FlipAllVertical(bool confirmed = false) : FlipAction(1, true, confirmed) { }
    };
};

// Whether any mesh edge of the floor carries a heat-loss entry.
bool FloorHasHeatLossData(const CFloor& floor);

} // namespace Tarvex::editor::ui
