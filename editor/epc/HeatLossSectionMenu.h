#pragma once

// The menu of a heat-loss section's length label in the energy view: the
// section's length on the number pad, its heat-loss type, the user's splits
// of its run and its wall height.

#include <cstdint>
#include <memory>

#include "core/CMRect.h"
#include "editor/CAction.h"
#include "editor/epc/HeatLossEntries.h"
#include "editor/menus/HeatLossWallHeightMenu.h"
#include "editor/menus/ItemMenuRows.h"
#include "render/DrawDataInEditor.h"

namespace Tarvex {

class HeatLossSectionMenu : public editor::CItemMenu {
public:
    HeatLossSectionMenu(const CMRect& rect, editor::HeatLossSectionLabel label)
        : m_rect(rect), m_label(std::move(label))
    {
    }

    bool IsClickOnTarget(const editor::ClickItem& /*target*/) const override { return false; }
    // Beside the label.
    CMRect GetItemRect(CQVRBaseApp_Edit& /*editor*/) override { return m_rect; }
    void BuildMenu(CQVRBaseApp_Edit& editor) override { m_BuildMenu(editor); }
    // Open while the label's edge is there.
    bool IsValid() const override { return !m_label.run.m_edge.expired(); }

    // "Measure..." (with a split or several sections on the straight), the
    // types the run's room allows, "Split" (fewer than three splits, not on
    // a curved wall), "Undo split" and, with "showHeatLossWallHeights" and
    // no split, "Wall height...". No rows once the edge has gone.
    void m_BuildMenu(CQVRBaseApp_Edit& editor);
    // One radio row: the type's name without its first "(" and ")".
    void m_AddTypeRow(CQVRBaseApp_Edit& editor, int32_t type);

    // The labelled section (or piece of a split run) takes the type, as the
    // undo step "Set HeatLossType"; every user split goes.
    class ChangeHeatLossType : public CAction {
    public:
        ChangeHeatLossType(editor::HeatLossSectionLabel label, int32_t type)
            : m_label(std::move(label)), m_type(type)
        {
        }
        bool RunAction(editor::CurrentCycle& cycle) override;
        // On a copy of the edge's entries; true when they changed.
        bool m_ApplyToSection(editor::HeatLossEntries& entries) const;
        bool m_ApplyToUserSplit(CQVRBaseApp_Edit& editor, editor::HeatLossEntries& entries) const;

        editor::HeatLossSectionLabel m_label;
        int32_t m_type = 0;
    };
    // Opens the section length pad.
    class StartHeatLossNumberPad : public CAction {
    public:
        StartHeatLossNumberPad(editor::HeatLossSectionLabel label, const CMRect& rect)
            : m_label(std::move(label)), m_rect(rect)
        {
        }
        bool RunAction(editor::CurrentCycle& cycle) override;
        editor::HeatLossSectionLabel m_label;
        CMRect m_rect;
    };
    // Adds a user split in the middle of the labelled piece.
    class Split : public CAction {
    public:
        explicit Split(editor::HeatLossSectionLabel label) : m_label(std::move(label)) { }
        bool RunAction(editor::CurrentCycle& cycle) override;
        editor::HeatLossSectionLabel m_label;
    };
    // "Undo split": every user split of the label's edge goes.
    class DeleteHeatLossSection : public CAction {
    public:
        explicit DeleteHeatLossSection(editor::HeatLossSectionLabel label) : m_label(std::move(label)) { }
        bool RunAction(editor::CurrentCycle& cycle) override;
        editor::HeatLossSectionLabel m_label;
    };
    // The wall-height action the wall-height menu runs too.
    using HeatLossWallHeight = HeatLossWallHeightMenu::HeatLossWallHeight;

    CMRect m_rect;
    editor::HeatLossSectionLabel m_label;
};

// Opens the section menu beside the label; nothing once its edge has gone.
void OpenHeatLossSectionMenu(CQVRBaseApp_Edit& editor, const CMRect& rect, const editor::HeatLossSectionLabel& label);

} // namespace Tarvex
