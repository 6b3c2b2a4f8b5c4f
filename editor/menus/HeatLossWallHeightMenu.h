#pragma once

// The menu beside a heat-loss section's wall-height label in the energy
// view, once a height was entered: change the height again, two copy rows
// (which copy nothing yet, so they are shown disabled) and "Reset". The pad
// it opens comes from the maker the heat-loss features give the item-menu
// role; without one nothing opens.

#include <cstdint>
#include <memory>

#include "core/CMRect.h"
#include "editor/CAction.h"
#include "editor/menus/ItemMenuRows.h"
#include "render/DrawDataInEditor.h"

namespace Tarvex {

using editor::HeatLossSectionLabel;

class HeatLossWallHeightMenu : public editor::CItemMenu {
public:
    HeatLossWallHeightMenu(const CMRect& rect, HeatLossSectionLabel label)
        : m_rect(rect), m_label(std::move(label))
    {
    }

    bool IsClickOnTarget(const editor::ClickItem& /*target*/) const override { return false; }
    // The label's rectangle; below it for a length label.
    CMRect GetItemRect(CQVRBaseApp_Edit& editor) override;
    // Built once by the maker with m_BuildRows.
    void BuildMenu(CQVRBaseApp_Edit& /*editor*/) override { }
    // The rows; none for a label that belongs to a user's split.
    void m_BuildRows();

    // Opens the wall height pad on the label now drawn for the same section
    // (its own copy when the drawing no longer shows one, or when made by
    // the label's own click).
    class HeatLossWallHeight : public CAction {
    public:
        HeatLossWallHeight(HeatLossSectionLabel label, const CMRect& rect, int32_t fromLabelClick)
            : m_label(std::move(label)), m_rect(rect), m_fromLabelClick(fromLabelClick)
        {
        }
        bool RunAction(editor::CurrentCycle& cycle) override;

        HeatLossSectionLabel m_label;
        CMRect m_rect;
        int32_t m_fromLabelClick = 0;
    };
    // The copy rows: they copy nothing, so they report themselves disabled.
    class CopyToRestOfExtension : public CAction {
    public:
        explicit CopyToRestOfExtension(mesh::MeshHeatLossInfo run) : m_run(std::move(run)) { }
        bool IsEnabled() override { return false; }
        mesh::MeshHeatLossInfo m_run;
    };
    class CopyToRestOfFloor : public CAction {
    public:
        explicit CopyToRestOfFloor(mesh::MeshHeatLossInfo run) : m_run(std::move(run)) { }
        bool IsEnabled() override { return false; }
        mesh::MeshHeatLossInfo m_run;
    };

    CMRect m_rect;
    HeatLossSectionLabel m_label;
};

// The shared wall-height action for the label.
std::shared_ptr<CAction> MakeHeatLossWallHeightAction(const HeatLossSectionLabel& label, const CMRect& rect,
                                                      int32_t fromLabelClick);

} // namespace Tarvex
