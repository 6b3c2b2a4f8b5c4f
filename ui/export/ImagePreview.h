#pragma once

// The previews of the plan's images beside the export and style dialogs: a
// 2D preview, a 3D preview and the plain preview of a plan that is not on
// this machine, each a PNG the render service makes for the plan's current
// style and downloads into a new file of the previews folder. A change of one
// style option is stored in the style text, sent with SetStyle and, once the
// server has taken it, followed by a fresh 2D preview (and a 3D one when the
// plan has a finished 3D render).
//
// A downloaded file is shown only when it is a PNG; a missing or unreadable
// file leaves the image white (the 3D image its placeholder).

#include <cstdint>
#include <memory>
#include <string>

#include "api/ApiCallAction.h"
#include "core/CRealRect.h"
#include "ui/ClickableAction.h"

class CQVRBaseApp_Edit;

namespace Tarvex {
class Drawing;
}

namespace Tarvex::editor {
class Animation;
class CurrentCycle;
struct SaveFormat;
} // namespace Tarvex::editor

namespace Tarvex::editor::ui {

class ImagePreview : public std::enable_shared_from_this<ImagePreview> {
public:
    // Changes one option of the 2D or 3D style text and sends it.
    class UpdateOneSetting : public ClickableAction {
    public:
        UpdateOneSetting(std::string key, std::string value, bool is3d, bool lowered)
            : m_key(std::move(key)), m_value(std::move(value)), m_is3d(is3d), m_lowered(lowered)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;

        std::string m_key;
        std::string m_value;
        bool m_is3d = false;
        bool m_lowered = false;
    };
    // Asks for a fresh 2D preview.
    class RequestPreviews : public api::ApiCallAction {
    public:
        explicit RequestPreviews(bool lowered) : m_lowered(lowered) { }
        bool RunAction(CurrentCycle& cycle) override;

        bool m_lowered = false;
    };
    // The SetStyle reply: keeps the server's style text and set ids, then
    // queues the follow-up.
    class SetStyleResult : public api::ApiCallAction {
    public:
        SetStyleResult(bool is3d, std::shared_ptr<CAction> followUp) : m_is3d(is3d), m_followUp(std::move(followUp)) { }
        bool RunAction(CurrentCycle& cycle) override;

        bool m_is3d = false;
        std::shared_ptr<CAction> m_followUp;
    };
    // The 2D preview's file; then the 3D preview when the plan has a render.
    class Request2dImageResult : public api::ApiCallAction {
    public:
        explicit Request2dImageResult(bool lowered) : m_lowered(lowered) { }
        bool RunAction(CurrentCycle& cycle) override;

        bool m_lowered = false;
    };
    // The 3D preview's file.
    class Request3DImageResult : public api::ApiCallAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // The plain preview's file.
    class RequestImageResult : public api::ApiCallAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };

    void m_DrawPreviewFrame(CQVRBaseApp_Edit& app, Drawing& drawing, const CRealRect& image, const SaveFormat& format,
                            bool lowered);
    void m_DrawPreviewImage(CQVRBaseApp_Edit& app, Drawing& drawing, bool lowered);
    void m_Draw3dPreview(CQVRBaseApp_Edit& app, Drawing& drawing);
    void m_Draw3dPlaceholder(CQVRBaseApp_Edit& app, Drawing& drawing);

    void m_UpdateOneSetting(CurrentCycle& cycle, const std::string& key, const std::string& value, bool is3d,
                            bool lowered);
    void m_SendSettingsToApiThenGetPreview(CurrentCycle& cycle, bool is3d, std::shared_ptr<CAction> followUp);
    void m_RequestPreviews(CurrentCycle& cycle, bool lowered);
    void m_Request3dPreview(CurrentCycle& cycle, bool lowered);
    void m_RequestPlainPreview(CurrentCycle& cycle);

    // True when the file exists and starts with the PNG signature.
    static bool m_IsPngFile(const std::string& path);

    // Set while a 2D or plain preview is being made.
    std::shared_ptr<Animation> m_loadingAnimation;
    // The last 2D or plain preview received (a PNG file); "" at start.
    std::string m_previewFile;

private:
    // Takes a finished 2D or plain preview: ends the shade; a PNG file
    // becomes the preview, anything else keeps the previous one.
    void m_TakePreviewFile(CurrentCycle& cycle, const api::ApiCallAction& result);
    // A new file name in the previews folder.
    static std::string m_NewPreviewFile(CQVRBaseApp_Edit& app);
};

// The preview object of the installed export role; null when none is.
ImagePreview* FindImagePreview(CQVRBaseApp_Edit& app);

} // namespace Tarvex::editor::ui
