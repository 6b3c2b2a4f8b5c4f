#pragma once

// The "Download" dialog beside the plan's 2D preview: the 2D image of all
// floors and of each floor, saved where the user chooses; the plan's
// description and EPC report pages on the documentation site; an image
// with extra EPC data; and the plan's integration ID with a copy link.
//
// A download never replaces or tears a file: the chosen name (or the next
// free "stem (n).ext") is reserved empty, the image is written to a
// temporary file beside it and renamed over the reservation only when it
// arrived whole; a failed download removes both.

#include <cstdint>
#include <memory>
#include <string>

#include "api/ApiCallAction.h"
#include "editor/SaveAsDialog.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"

class CFloor;

namespace Tarvex::editor::ui {

class CppUIRowSet;

// The open plan's id and the plan's account customer id, each in lower-case
// hexadecimal, joined by "-".
std::string MakeDocumentLinkId(const CQVRBaseApp_Edit& app);
// The documentation site of config.txt's "DocumentationAddress" without
// trailing slashes; "" when none is configured.
std::string GetDocumentationAddress(CQVRBaseApp_Edit& app);

class UIDlg2dDownload : public CppUIDialog2 {
public:
    static constexpr const char* kName = "UIDlg2dDownload";

    UIDlg2dDownload(CQVRBaseApp_Edit& app, int32_t requestId, std::string shortAddress);
    ~UIDlg2dDownload() override;

    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    void m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third) override;

    // Asks where to save, then queues the after-choice action with the
    // chosen path (nothing on cancel).
    class AskForSaveLocation : public ClickableAction {
    public:
        AskForSaveLocation(std::string defaultFileName, std::string description, std::string extension,
                           std::shared_ptr<SaveAsDialog::SaveAsDialogOnOK> afterChoice)
            : m_defaultFileName(std::move(defaultFileName)), m_description(std::move(description)),
              m_extension(std::move(extension)), m_afterChoice(std::move(afterChoice))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::string m_defaultFileName;
        std::string m_description;
        std::string m_extension;
        std::shared_ptr<SaveAsDialog::SaveAsDialogOnOK> m_afterChoice;
    };
    // Downloads the 2D image of one floor (none: all floors) into the
    // chosen file.
    class ImageForFloor : public SaveAsDialog::SaveAsDialogOnOK {
    public:
        ImageForFloor(std::string extension, std::shared_ptr<CFloor> floor)
            : SaveAsDialogOnOK(std::move(extension)), m_floor(std::move(floor))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::shared_ptr<CFloor> m_floor;
        bool m_epc = false;
    };
    // The image with extra EPC data, always a JPEG.
    class EpcPlan : public ImageForFloor {
    public:
        EpcPlan() : ImageForFloor("jpg", nullptr) { m_epc = true; }
    };
    // Closes "Downloading..." (with any count after it), then moves a whole
    // download over its reservation, or removes both, and tells the user
    // (m_AfterDownload).
    class DownloadResult : public api::ApiCallAction {
    public:
        DownloadResult(std::string target, std::string temporary)
            : m_target(std::move(target)), m_temporary(std::move(temporary))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        // Says that the download succeeded or failed; runs also when no
        // editor UI is left (then nothing is shown).
        virtual void m_AfterDownload(CurrentCycle& cycle, bool whole);
        std::string m_target;
        std::string m_temporary;
    };

    // Asks the render service for the image the details describe, for the
    // plan and the style id given, into the result's reserved target (the
    // image is written beside it first, into the result's temporary file),
    // after showing the message. Without a request layer the reservation is
    // removed and false returned.
    static bool m_RequestImage(CurrentCycle& cycle, const std::string& details, int32_t customerAndStyleId,
                               const std::string& message, std::shared_ptr<DownloadResult> result);

    int32_t m_requestId = 0;
    std::string m_shortAddress;

private:
    void m_AddLinkRow(CppUIRowSet& rows, const std::string& text, const std::shared_ptr<CAction>& action);
};

} // namespace Tarvex::editor::ui
