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
//
// Each 2D or plain preview request gets a number. With a renderer, a 2D
// request also draws the open plan here at once, off the UI thread, and shows
// it until the service's image comes: a local image is shown only when no
// later request was made and no served image of its request or a later one
// has come; a served image always replaces a local one. The shade ("Generating
// preview...") belongs to the latest request: its served result ends it (its
// local result too when nothing was sent to the service), and a guard timer
// ends it once the request's own time-outs (creation, then download) are over.

#include <cstdint>
#include <memory>
#include <string>

#include "editor/PlanImageRenderer.h"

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

class RenderRunner;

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
        Request2dImageResult(bool lowered, uint64_t request) : m_lowered(lowered), m_request(request) { }
        bool RunAction(CurrentCycle& cycle) override;

        bool m_lowered = false;
        uint64_t m_request = 0;
    };
    // The 3D preview's file.
    class Request3DImageResult : public api::ApiCallAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // The plain preview's file.
    class RequestImageResult : public api::ApiCallAction {
    public:
        explicit RequestImageResult(uint64_t request) : m_request(request) { }
        bool RunAction(CurrentCycle& cycle) override;

        uint64_t m_request = 0;
    };
    // A 2D preview drawn here: the file written, or why not.
    class LocalPreviewResult : public CAction {
    public:
        LocalPreviewResult(uint64_t request, std::string file, std::string error)
            : m_request(request), m_file(std::move(file)), m_error(std::move(error))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;

        uint64_t m_request = 0;
        std::string m_file;
        std::string m_error;
    };
    // Ends the shade of the request when it still stands.
    class ShadeGuard : public CAction {
    public:
        explicit ShadeGuard(uint64_t request) : m_request(request) { }
        bool RunAction(CurrentCycle& cycle) override;

        uint64_t m_request = 0;
    };

    // How long a shade may stand: the image creation's time-out, the
    // download's, and a margin.
    static constexpr uint32_t s_shadeGuardMs = 60000 + 20000 + 5000;

    // The frame with the shade on top (for a caller that draws its own
    // image into the frame first, or none).
    void m_DrawPreviewFrame(CQVRBaseApp_Edit& app, Drawing& drawing, const CRealRect& image, const SaveFormat& format,
                            bool lowered);
    // Each: the frame, the image (white when there is none), then the shade.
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

    // The request of a local preview of the open plan: the preview
    // rectangle's size, PNG, every floor, and the 2D style's colours by key:
    // "wallFill", "itemFill" and, for the room-type ("fc" 7) and patchwork
    // ("fc" 6) schemes, "room0" to "room8".
    static PlanImageRequest m_LocalPreviewRequest(const std::string& style2d, int32_t width, int32_t height);

    // The renderer of the local previews and where it runs; without both no
    // local preview is made.
    void m_SetLocalRenderer(std::shared_ptr<PlanImageRenderer> renderer, std::shared_ptr<RenderRunner> runner);

    // The number of the latest 2D or plain preview request; 0 before any.
    uint64_t m_GetLastRequest() const { return m_lastRequest; }
    // Whether the preview shown was drawn here.
    bool m_IsPreviewLocal() const { return m_previewIsLocal; }

    // Set while a 2D or plain preview is being made.
    std::shared_ptr<Animation> m_loadingAnimation;
    // The last 2D or plain preview received (a PNG file); "" at start.
    std::string m_previewFile;

private:
    // Takes the served result of the request: ends the request's shade; a PNG
    // file becomes the preview unless a served image of a later request is
    // shown, anything else keeps the previous one.
    void m_TakePreviewFile(CurrentCycle& cycle, const api::ApiCallAction& result, uint64_t request);
    void m_TakeLocalPreview(CurrentCycle& cycle, const LocalPreviewResult& result);
    // The backdrop, frame and size labels; then, over the image drawn into
    // the frame, the loading shade while one stands.
    void m_DrawFrameOnly(CQVRBaseApp_Edit& app, Drawing& drawing, const CRealRect& image, const SaveFormat& format,
                         bool lowered);
    void m_DrawShade(CQVRBaseApp_Edit& app, Drawing& drawing, const CRealRect& image);
    // Shows the file; deletes the local image it replaces.
    void m_ShowPreviewFile(const std::string& file, bool local);
    // Numbers a new request, starts its shade over the rectangle and its
    // guard timer.
    uint64_t m_StartRequest(CQVRBaseApp_Edit& app, const CMRect& rect);
    void m_EndShade(CQVRBaseApp_Edit& app, uint64_t request);
    // Draws the open plan here for the request, when a renderer is set.
    void m_StartLocalPreview(CQVRBaseApp_Edit& app, uint64_t request, const CMRect& rect);

    std::shared_ptr<PlanImageRenderer> m_renderer;
    std::shared_ptr<RenderRunner> m_runner;
    uint64_t m_lastRequest = 0;
    // The request the shade belongs to, and whether its image was asked of
    // the service.
    uint64_t m_shadeRequest = 0;
    bool m_shadeAwaitsService = false;
    // The latest request whose served image is shown; 0 when none.
    uint64_t m_servedRequest = 0;
    bool m_previewIsLocal = false;
    // A new file name in the previews folder.
    static std::string m_NewPreviewFile(CQVRBaseApp_Edit& app);
};

// The preview object of the installed export role; null when none is.
ImagePreview* FindImagePreview(CQVRBaseApp_Edit& app);

} // namespace Tarvex::editor::ui
