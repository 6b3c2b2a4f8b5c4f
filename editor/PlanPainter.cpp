#include "drawing/Drawing.h"
#include "editor/CurrentCycle.h"

namespace Tarvex::editor {

// For now a frame is the view's background; the plan painter builds on it.
void CurrentCycle::m_DrawFrame(Tarvex::Drawing& drawing, CQVRDrawTextMeasurer& measurer)
{
    (void)measurer;
    drawing.m_PaintBackground();
}

} // namespace Tarvex::editor
