#pragma once

// The click targets of the energy view's heat-loss labels: a length label
// opens its section's menu, a wall-height label the wall-height pad. Each
// holds the label's frame rectangle (pixels) and a copy of the label.

#include "editor/ClickItem.h"
#include "render/DrawDataInEditor.h"

namespace Tarvex::editor {

class HeatLossSectionMeasurePointClickItem : public ClickItemPixels {
public:
    explicit HeatLossSectionMeasurePointClickItem(const HeatLossSectionLabel& label)
        : ClickItemPixels(nullptr, 0, label.label.frame), m_label(label)
    {
    }
    // The pointer inside the label's rectangle.
    bool m_HitTestExact(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer* measurer, const CQVRMapping& mapping,
                        const CMPoint& pixel) const override;
    void m_OnClick(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel) override;

    HeatLossSectionLabel m_label;
};

class HeatLossSectionWallHeightClickItem : public HeatLossSectionMeasurePointClickItem {
public:
    using HeatLossSectionMeasurePointClickItem::HeatLossSectionMeasurePointClickItem;
    // Queues the wall-height action on the label (the pad opens on it).
    void m_OnClick(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel) override;
};

} // namespace Tarvex::editor
