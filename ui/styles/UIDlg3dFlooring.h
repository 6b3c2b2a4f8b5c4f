#pragma once

// "Flooring Material": the default 3D flooring (carpeted or wooden) of the
// current floor's general rooms, or of the whole plan with "Apply to all
// floors". While the page is open the plan behind it is drawn with its
// floor textures, and it stands in for the editor (the toolbars taken away).
// Each change is an undo step "Change 3D flooring"; a choice of flooring
// also makes a finished render count as not matching the plan. Closing the
// page after a change uploads the plan.

#include <cstdint>
#include <memory>

#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"
#include "ui/styles/UIDlg3dOptions.h"

namespace Tarvex::editor::ui {

class CppUIRadioButtonSet;

class UIDlg3dFlooring : public CppUIDialog2 {
public:
    static constexpr const char* kName = "UIDlg3dFlooring";

    explicit UIDlg3dFlooring(CQVRBaseApp_Edit& app);
    ~UIDlg3dFlooring() override;

    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;

    // The value the radio set shows (0 when none is selected).
    int32_t m_SelectedType() const;

    // The radio set's change: the chosen flooring for the current floor, or
    // for the plan and every floor while "Apply to all floors" is ticked.
    class ChangeFlooring : public CAction {
    public:
        explicit ChangeFlooring(std::weak_ptr<UIDlg3dFlooring> page) : m_page(std::move(page)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlg3dFlooring> m_page;
    };
    // "Apply to all floors": flips the plan's flag; ticked, the selected
    // flooring (0 when none) goes to the plan and every floor.
    class ApplyToAllFloors : public ClickableAction {
    public:
        explicit ApplyToAllFloors(std::weak_ptr<UIDlg3dFlooring> page) : m_page(std::move(page)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlg3dFlooring> m_page;
    };
    class Close3dOptions : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };

    StandInToolbars m_toolbars;
    std::shared_ptr<CppUIRadioButtonSet> m_flooringSet;
};

} // namespace Tarvex::editor::ui
