#pragma once

// The main item toolbar "tt_main", across the top of the plan while a floor
// with rooms is edited: one button per group of addable items. The pointer
// resting on a button opens the group's sub-toolbar under it; a mouse click
// on one of the add-item buttons starts adding the group's default item at
// once (the toolkit's add-item buttons do that).

#include <memory>

#include "ui/CppUIToolbar.h"
#include "ui/toolbars/SubToolbarOpening.h"
#include "ui/toolbars/UITTSubStairs.h"
#include "ui/toolbars/UITTSubToolbars.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor::ui {

inline constexpr const char* s_mainToolbarName = "tt_main";

class UITopToolbarCpp : public CppUIToolbar {
public:
    explicit UITopToolbarCpp(CQVRBaseApp_Edit& app);
    ~UITopToolbarCpp() override;

    // The root takes the view's width and the edge margin plus 62 pixels;
    // the existing tree is laid out again (made anew only when the size
    // changed).
    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    bool m_AllowsAddRoomHint() override { return true; }

    // What m_BuildUI does, for the view rectangle given.
    void m_FitToView(CQVRBaseApp_Edit& app, const CMRect& clientRect);

    using CreateSubToolbarDoors = OpenSubToolbarAction<UITTSubDoorsCpp>;
    using CreateSubToolbarWindows = OpenSubToolbarAction<UITTSubWindowsCpp>;
    using CreateSubToolbarStairs = OpenSubToolbarAction<UITTSubStairsCpp>;
    using CreateSubToolbarCupboards = OpenSubToolbarAction<UITTSubCupboardsCpp>;
    using CreateSubToolbarRadiators = OpenSubToolbarAction<UITTSubRadiatorsCpp>;
    using CreateSubToolbarFireplaces = OpenSubToolbarAction<UITTSubFireplacesCpp>;
    using CreateSubToolbarToilets = OpenSubToolbarAction<UITTSubToiletsCpp>;
    using CreateSubToolbarShowers = OpenSubToolbarAction<UITTSubShowersCpp>;
    using CreateSubToolbarSinks = OpenSubToolbarAction<UITTSubSinksCpp>;
    using CreateSubToolbarHobs = OpenSubToolbarAction<UITTSubHobsCpp>;
    using CreateSubToolbarMore = OpenSubToolbarAction<UITTSubMoreCpp>;
    using CreateSubToolbarShapes = OpenSubToolbarAction<UITTSubShapesCpp>;
    using CreateSubToolbarEPCMenu = OpenSubToolbarAction<UITTSubEPCMenuCpp>;
    using CreateSubToolbarFire = OpenSubToolbarAction<UITTSubFireCpp>;
};

} // namespace Tarvex::editor::ui
