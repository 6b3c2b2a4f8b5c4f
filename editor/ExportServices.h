#pragma once

// The export role: what the layers below the image export (ui/export/) ask
// of it. By default no image preview is made. Set by the composition root
// (CQVRBaseApp_Edit::m_SetExportServices).

#include <string>

class CQVRBaseApp_Edit;

namespace Tarvex::editor {

class CurrentCycle;

class ExportServices {
public:
    ExportServices();
    virtual ~ExportServices();
    ExportServices(const ExportServices&) = delete;
    ExportServices& operator=(const ExportServices&) = delete;

    // Asks for fresh previews of the open plan's images; lowered: the
    // preview sits 40 pixels lower, under a title.
    virtual void m_RequestPreviews(CurrentCycle& /*cycle*/, bool /*lowered*/) { }
    // Asks for the plain 2D preview image of the current server plan.
    virtual void m_RequestPlainPreview(CurrentCycle& /*cycle*/) { }
    // The file of the downloaded preview image; "" while there is none.
    virtual std::string m_GetPreviewImagePath(CQVRBaseApp_Edit& /*editor*/) { return {}; }
};

} // namespace Tarvex::editor
