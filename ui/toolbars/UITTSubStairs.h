#pragma once

// The stairs sub-toolbars: the chooser that opens under the main toolbar's
// stairs button (four layout groups and the spiral stairs), and the four
// sub-toolbars of eight layouts each that a group button opens under itself.

#include <memory>

#include "ui/toolbars/SubToolbarOpening.h"
#include "ui/toolbars/UITTSubToolbars.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor::ui {

// Straight stairs.
class UITTSubStairs1Cpp : public ItemSubToolbar {
public:
    UITTSubStairs1Cpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener);
};

// Stairs with one turn.
class UITTSubStairs2Cpp : public ItemSubToolbar {
public:
    UITTSubStairs2Cpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener);
};

// Stairs with two turns.
class UITTSubStairs3Cpp : public ItemSubToolbar {
public:
    UITTSubStairs3Cpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener);
};

// T-shaped stairs: placed at the view's left edge, wherever its opener is.
class UITTSubStairs4Cpp : public ItemSubToolbar {
public:
    UITTSubStairs4Cpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener);
};

// One row of five cells: the four group buttons (run on hover as well as
// on a click; no hint) and the spiral stairs' add-item button.
class UITTSubStairsCpp : public CppUISubToolbar {
public:
    UITTSubStairsCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener);
    ~UITTSubStairsCpp() override;

    using CreateSubToolbarStairsStandard = OpenSubToolbarAction<UITTSubStairs1Cpp>;
    using CreateSubToolbarStairsRearRight = OpenSubToolbarAction<UITTSubStairs2Cpp>;
    using CreateSubToolbarStairsRearRight2 = OpenSubToolbarAction<UITTSubStairs3Cpp>;
    using CreateSubToolbarStairsTShape = OpenSubToolbarAction<UITTSubStairs4Cpp>;
};

} // namespace Tarvex::editor::ui
