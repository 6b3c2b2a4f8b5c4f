/*
 * Styles, places and draws dialogs that share the view with a preview of the plan. The draw
 * functions reach the preview through the editor's export services and then paint the dialog, so
 * the call order decides which covers the other.
 */
#include "ui/export/BesidePreview.h"

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/ExportServices.h"
#include "ui/CppUIDialog2.h"
#include "ui/CppUIMain2.h"

namespace Tarvex::editor::ui {

CppUIStyle& GetFinishedDialogStyle(CppUIStyle& style)
{
    GetDialogStyle(style);
    style.m_backgroundColour1 = 0x16080B;
    style.m_backgroundColour2 = 0x16080B;
    style.m_frameColour = 0xFFFFFF;
    style.m_panelCornerKind = 4;
    return style;
}

void PresentBesidePreview(CppUIDialog2& dialog)
{
    dialog.m_dim = 0;
    dialog.m_root->m_horizontalMode = 2;
    dialog.m_root->m_verticalMode = 0;
}

void DrawDialogBeside2dPreview(CppUIDialog2& dialog, CQVRBaseApp_Edit& app, Drawing& drawing, int first, int second,
                               int third, bool lowered)
{
    app.m_GetExportServices().m_DrawPreviewImage(app, drawing, lowered);
    // The qualified name runs CppUIDialog2's own drawing even where a derived dialog overrides
    // m_Draw, so such an override can use this function without calling itself again.
    dialog.CppUIDialog2::m_Draw(app, drawing, first, second, third);
}

void DrawDialogBesideStylePreview(CppUIDialog2& dialog, CQVRBaseApp_Edit& app, Drawing& drawing, int first, int second,
                                  int third, bool is3d)
{
    if (is3d)
        app.m_GetExportServices().m_Draw3dPreview(app, drawing);
    else
        app.m_GetExportServices().m_DrawPreviewImage(app, drawing, false);
    dialog.CppUIDialog2::m_Draw(app, drawing, first, second, third);
}

} // namespace Tarvex::editor::ui
