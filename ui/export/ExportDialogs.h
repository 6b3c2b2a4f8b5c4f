#pragma once

// The export role's object: the image previews and, later, the export and
// style pages that are drawn beside them. InstallExport gives the editor its
// role with the renderer that draws a plan's images locally and the colour
// chooser the colour pages open (both may be null).

#include <functional>
#include <memory>

#include "editor/ExportServices.h"
#include "ui/export/ImagePreview.h"

namespace Tarvex::editor {
class PlanImageRenderer;
}

namespace Tarvex::editor::ui {

// Asks the user for a colour; answers later with the colour chosen.
class ColourChooser {
public:
    virtual ~ColourChooser() = default;
    // Opens the chooser on the colour (0x00BBGGRR); the answer calls
    // chosen with the new colour, or nothing when the user cancels.
    virtual void m_ChooseColour(CQVRBaseApp_Edit& app, unsigned int colour,
                                std::function<void(CurrentCycle&, unsigned int)> chosen)
        = 0;
};

class ExportDialogs : public ExportServices {
public:
    ExportDialogs(std::shared_ptr<PlanImageRenderer> renderer, std::shared_ptr<ColourChooser> colourChooser);
    ~ExportDialogs() override;

    void m_RequestPreviews(CurrentCycle& cycle, bool lowered) override;
    void m_RequestPlainPreview(CurrentCycle& cycle) override;
    std::string m_GetPreviewImagePath(CQVRBaseApp_Edit& editor) override;
    void m_Request3dPreview(CurrentCycle& cycle, bool lowered) override;
    void m_SendSettingsToApiThenGetPreview(CurrentCycle& cycle, bool is3d, std::shared_ptr<CAction> followUp) override;
    void m_DrawPreviewFrame(CQVRBaseApp_Edit& editor, Drawing& drawing, const CRealRect& image,
                            const SaveFormat& format, bool lowered) override;
    void m_DrawPreviewImage(CQVRBaseApp_Edit& editor, Drawing& drawing, bool lowered) override;
    void m_Draw3dPreview(CQVRBaseApp_Edit& editor, Drawing& drawing) override;
    void m_Open2dOptions(CQVRBaseApp_Edit& editor) override;

    ImagePreview& m_GetImagePreview() { return *m_preview; }
    // Where the local previews are drawn (a worker thread of the role's own
    // unless set); they are drawn only with a renderer.
    void m_SetRenderRunner(std::shared_ptr<RenderRunner> runner);
    const std::shared_ptr<PlanImageRenderer>& m_GetRenderer() const { return m_renderer; }
    const std::shared_ptr<ColourChooser>& m_GetColourChooser() const { return m_colourChooser; }

private:
    std::shared_ptr<ImagePreview> m_preview;
    std::shared_ptr<PlanImageRenderer> m_renderer;
    std::shared_ptr<ColourChooser> m_colourChooser;
};

// Installs the export role; returns its object.
std::shared_ptr<ExportDialogs> InstallExport(CQVRBaseApp_Edit& editor, std::shared_ptr<PlanImageRenderer> renderer,
                                             std::shared_ptr<ColourChooser> colourChooser);

} // namespace Tarvex::editor::ui
