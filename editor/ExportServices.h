#pragma once

// The export role: what the layers below the image export (ui/export/) ask
// of it. By default no image preview is made. Set by the composition root
// (CQVRBaseApp_Edit::m_SetExportServices).

#include <memory>
#include <string>

#include "core/CRealRect.h"


class CAction;
class CQVRBaseApp_Edit;

namespace Tarvex {
class Drawing;
}

namespace Tarvex::editor {

class CurrentCycle;
struct SaveFormat;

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
    // Asks for the 3D preview of the open plan.
    virtual void m_Request3dPreview(CurrentCycle& /*cycle*/, bool /*lowered*/) { }
    // Sends the 2D (or 3D) style to the server; once it is accepted, queues
    // the follow-up (may be null).
    virtual void m_SendSettingsToApiThenGetPreview(CurrentCycle& /*cycle*/, bool /*is3d*/,
                                                   std::shared_ptr<CAction> /*followUp*/)
    {
    }

    // Drawing beside a dialog: the backdrop, frame and size labels around a
    // preview image rectangle (and the shade while a preview is made); the
    // 2D preview; the 3D preview or its placeholder.
    virtual void m_DrawPreviewFrame(CQVRBaseApp_Edit& /*editor*/, Drawing& /*drawing*/, const CRealRect& /*image*/,
                                    const SaveFormat& /*format*/, bool /*lowered*/)
    {
    }
    virtual void m_DrawPreviewImage(CQVRBaseApp_Edit& /*editor*/, Drawing& /*drawing*/, bool /*lowered*/) { }
    virtual void m_Draw3dPreview(CQVRBaseApp_Edit& /*editor*/, Drawing& /*drawing*/) { }

    // Opens the 2D options dialog of the open plan on the dialog stack.
    virtual void m_Open2dOptions(CQVRBaseApp_Edit& /*editor*/) { }
};

} // namespace Tarvex::editor
