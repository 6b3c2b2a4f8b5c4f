/*
 * Fills the editor's export role by passing its preview calls on to one shared ImagePreview, which
 * keeps the requests and the 2D preview file. InstallExport builds the object and hands it to the
 * editor, and calls through the editor's export services then arrive here. A renderer given at
 * construction adds locally drawn previews to those of the render service.
 */
#include "ui/export/ExportDialogs.h"

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/PlanImageRenderer.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/export/RenderRunner.h"
#include "ui/export/UIDlg2dOptions.h"

namespace Tarvex::editor::ui {

ExportDialogs::ExportDialogs(std::shared_ptr<PlanImageRenderer> renderer, std::shared_ptr<ColourChooser> colourChooser)
    : m_preview(std::make_shared<ImagePreview>()), m_renderer(std::move(renderer)),
      m_colourChooser(std::move(colourChooser))
{
    // Without a renderer the preview gets no runner either; m_StartLocalPreview returns early when
    // one of the two is missing.
    if (m_renderer)
        m_preview->m_SetLocalRenderer(m_renderer, std::make_shared<ThreadRenderRunner>());
}

void ExportDialogs::m_SetRenderRunner(std::shared_ptr<RenderRunner> runner)
{
    // The renderer is passed again because m_SetLocalRenderer replaces both together. A null
    // runner turns local previews off.
    m_preview->m_SetLocalRenderer(m_renderer, std::move(runner));
}

ExportDialogs::~ExportDialogs() = default;

void ExportDialogs::m_RequestPreviews(CurrentCycle& cycle, bool lowered) { m_preview->m_RequestPreviews(cycle, lowered); }

void ExportDialogs::m_RequestPlainPreview(CurrentCycle& cycle) { m_preview->m_RequestPlainPreview(cycle); }

std::string ExportDialogs::m_GetPreviewImagePath(CQVRBaseApp_Edit& /*editor*/) { return m_preview->m_previewFile; }

void ExportDialogs::m_Request3dPreview(CurrentCycle& cycle, bool lowered)
{
    m_preview->m_Request3dPreview(cycle, lowered);
}

void ExportDialogs::m_SendSettingsToApiThenGetPreview(CurrentCycle& cycle, bool is3d, std::shared_ptr<CAction> followUp)
{
    m_preview->m_SendSettingsToApiThenGetPreview(cycle, is3d, std::move(followUp));
}

void ExportDialogs::m_DrawPreviewFrame(CQVRBaseApp_Edit& editor, Drawing& drawing, const CRealRect& image,
                                       const SaveFormat& format, bool lowered)
{
    m_preview->m_DrawPreviewFrame(editor, drawing, image, format, lowered);
}

void ExportDialogs::m_DrawPreviewImage(CQVRBaseApp_Edit& editor, Drawing& drawing, bool lowered)
{
    m_preview->m_DrawPreviewImage(editor, drawing, lowered);
}

void ExportDialogs::m_Draw3dPreview(CQVRBaseApp_Edit& editor, Drawing& drawing)
{
    m_preview->m_Draw3dPreview(editor, drawing);
}

void ExportDialogs::m_Open2dOptions(CQVRBaseApp_Edit& editor)
{
    CQVRIfcUI* ui = GetEditorUi(editor);
    // An editor without a user interface has no dialog group to open the options in, so the call
    // does nothing.
    if (ui)
        ui->m_GetDialogGroup().m_OpenDialog(editor, std::make_shared<UIDlg2dOptions>(editor));
}

std::shared_ptr<ExportDialogs> InstallExport(CQVRBaseApp_Edit& editor, std::shared_ptr<PlanImageRenderer> renderer,
                                             std::shared_ptr<ColourChooser> colourChooser)
{
    auto dialogs = std::make_shared<ExportDialogs>(std::move(renderer), std::move(colourChooser));
    editor.m_SetExportServices(dialogs);
    return dialogs;
}

} // namespace Tarvex::editor::ui
