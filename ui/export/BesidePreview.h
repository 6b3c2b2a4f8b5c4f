#pragma once

// The shared look of the dialogs drawn beside a preview of the plan's image:
// their style record, their presentation (the preview stays in full view,
// the dialog stands at the right-hand edge of the view, centred vertically)
// and their drawing, which draws the preview first and the dialog over it.

#include "ui/CppUIStyle.h"

class CQVRBaseApp_Edit;

namespace Tarvex {
class Drawing;
}

namespace Tarvex::editor::ui {

class CppUIDialog2;

// The dark dialog look with a darker background, a white frame and the
// panel's corners of kind 4.
CppUIStyle& GetFinishedDialogStyle(CppUIStyle& style);

// No dimming, so the preview stays visible; the root at the right-hand edge
// of the view and centred vertically.
void PresentBesidePreview(CppUIDialog2& dialog);

// The 2D preview (lowered: under a title row), then the dialog.
void DrawDialogBeside2dPreview(CppUIDialog2& dialog, CQVRBaseApp_Edit& app, Drawing& drawing, int first, int second,
                               int third, bool lowered);
// The 3D preview (or its placeholder) when is3d, else the 2D preview; then
// the dialog.
void DrawDialogBesideStylePreview(CppUIDialog2& dialog, CQVRBaseApp_Edit& app, Drawing& drawing, int first, int second,
                                  int third, bool is3d);

} // namespace Tarvex::editor::ui
