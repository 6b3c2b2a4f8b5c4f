#pragma once

// The number pad of a heat-loss section's wall height (kind 6) as the panel
// of recently used wall heights sees it: the heat-loss features make the pad
// and write a chosen height into the section it edits. The panel stands
// where the EPC links stand while this pad is the open one.

#include <cstdint>

#include "ui/NumberPad.h"

namespace Tarvex::editor::ui {

class HeatLossWallHeightPad : public NumberPad {
public:
    int m_GetKind() const override { return 6; }
    // Writes the height (millimetres) into the heat-loss entry the pad edits
    // and redraws.
    virtual void m_SetWallHeight(CQVRBaseApp_Edit& app, int32_t height) = 0;
};

} // namespace Tarvex::editor::ui
