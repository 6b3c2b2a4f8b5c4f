#pragma once

// The number pads of a heat-loss section: its length (kind 5) and its wall
// height (kind 6). Each holds a copy of the label it was opened on and the
// rectangle it points at; once the label's edge has gone, an entry changes
// nothing.

#include <cstdint>
#include <memory>
#include <string>

#include "core/CMRect.h"
#include "render/DrawDataInEditor.h"
#include "ui/HeatLossWallHeightPad.h"
#include "ui/NumberPad.h"

namespace Tarvex::editor::ui {

class CppUIMain2;

class HeatLossSectionNumberPad : public NumberPad {
public:
    HeatLossSectionNumberPad(HeatLossSectionLabel label, const CMRect& rect)
        : m_label(std::move(label)), m_rect(rect)
    {
    }
    int m_GetKind() const override { return 5; }
    CMRect m_GetTargetRect(CQVRBaseApp_Edit& /*app*/, const CQVRMapping& /*mapping*/) override { return m_rect; }
    bool m_IsTargetAlive() override { return !m_label.run.m_edge.expired(); }
    int32_t m_GetCurrentValue() override;
    // The labelled section (or piece of a split run) becomes the typed
    // length long. A split's piece moves the split; a section moves a start
    // of the edge's entries as the undo step "Set HeatLossLength". Text that
    // does not convert, a length not above 0 or longer than the wall's runs,
    // and a start that would reach its neighbour or the wall's end are
    // refused: nothing changes.
    std::shared_ptr<CAction> m_EnterValue(CQVRBaseApp_Edit& app, const CQVRMapping& mapping, bool flag,
                                          int32_t internalThickness) override;

    HeatLossSectionLabel m_label;
    CMRect m_rect;
};

class HeatLossWallHeightNumberPad : public HeatLossWallHeightPad {
public:
    HeatLossWallHeightNumberPad(HeatLossSectionLabel label, const CMRect& rect)
        : m_label(std::move(label)), m_rect(rect)
    {
    }
    std::string m_GetTitle() override { return "Enter height"; }
    CMRect m_GetTargetRect(CQVRBaseApp_Edit& /*app*/, const CQVRMapping& /*mapping*/) override { return m_rect; }
    bool m_IsTargetAlive() override { return !m_label.run.m_edge.expired(); }
    int32_t m_GetCurrentValue() override { return m_label.run.m_wallHeight; }
    // The typed height through m_SetWallHeight; text that does not convert
    // or a height not above 0 is refused.
    std::shared_ptr<CAction> m_EnterValue(CQVRBaseApp_Edit& app, const CQVRMapping& mapping, bool flag,
                                          int32_t internalThickness) override;
    // SetSectionWallHeightAndOpenMenu.
    void m_SetWallHeight(CQVRBaseApp_Edit& app, int32_t height) override;

    HeatLossSectionLabel m_label;
    CMRect m_rect;
    // The panel of recent heights, owned for the pad's life.
    std::shared_ptr<CppUIMain2> m_links;
};

// Stores the height on the labelled section's entry as the undo step "Set
// HeatLossWallHeight", redraws and opens the wall-height menu beside the
// label. A height not above 0, or a section without an entry, changes
// nothing and opens no menu.
void SetSectionWallHeightAndOpenMenu(const HeatLossWallHeightNumberPad& pad, CQVRBaseApp_Edit& app, int32_t height);

} // namespace Tarvex::editor::ui
