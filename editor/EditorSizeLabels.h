#pragma once

// The size label boxes as the editor places them: with the plan's mapping,
// the editor's text measurer and the UI font size of plan labels.

#include <cstdint>

#include "core/CRealLine.h"
#include "render/FloorOverlays.h"

class CQVRBaseApp_Edit;
class CWall;

namespace Tarvex::editor {

// The editor's measures for size labels; no measurer without a plan or a
// text measurer.
SizeLabelMetrics GetSizeLabelMetrics(CQVRBaseApp_Edit& editor);
// The box of the length's label beside the line, in plan units.
PlanBox GetSizeLabelRect(CQVRBaseApp_Edit& editor, const CRealLine& line, int32_t length, int units);
// The box of the wall's typed size (its drawn length when none).
PlanBox GetWallSizeLabelRect(CQVRBaseApp_Edit& editor, const CWall& wall, int units);

} // namespace Tarvex::editor
