#pragma once

// The type-and-size page of a plan's 2D or 3D image format, beside the
// plan's preview: file type, quality (96 or 300 dpi), orientation, size
// (the presets of that resolution and orientation, or a custom size typed
// into its own dialog), all floors on one image or one per floor, and
// cropping. Every choice is written into the format at once, brought into
// range and sent to the service; a refused change is undone. The page is
// built again from the format after every change, so it only offers what
// the format allows (a PDF is printed, on all floors, uncropped).
//
// The page's actions hold it weakly and find the format in the plan's image
// settings when they run: an action that outlives the page does nothing
// (the reply of a sent change still undoes a refusal).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "api/ApiCallAction.h"
#include "editor/CAction.h"
#include "ui/CppUIDialog2.h"
#include "ui/export/ImageSizes.h"

namespace Tarvex::editor {
struct SaveFormat;
}

namespace Tarvex::editor::ui {

class CppUIRadioButtonSet;

// The small grey text of the image dialogs' hints and second lines: font 1,
// 10 points, normal weight, 0xC0C0C0.
TextStyle SecondLineStyle();

// The dialog's own shared pointer as the dialog stack holds it; empty when
// it is not on the stack. The actions a dialog makes hold it weakly.
std::shared_ptr<CppUIDialog2> FindDialogOnStack(CQVRBaseApp_Edit& app, const CppUIDialog2* dialog);
template <typename Dialog>
std::weak_ptr<Dialog> FindOnDialogStack(CQVRBaseApp_Edit& app, const Dialog* dialog)
{
    return std::static_pointer_cast<Dialog>(FindDialogOnStack(app, dialog));
}

// What a change may undo: the format's type and size before it.
struct ImageFormatValues {
    int32_t m_format = 0;
    int32_t m_dpi = 0;
    double m_width = 0.0;
    double m_height = 0.0;
    bool m_allFloors = true;
    int32_t m_cropped = 0;

    static ImageFormatValues m_Of(const SaveFormat& format);
    bool operator==(const ImageFormatValues&) const = default;
    void m_ApplyTo(SaveFormat& format) const;
};

class UIDlgTypeAndSize : public CppUIDialog2 {
public:
    // The base of the page's actions: the page, held weakly.
    class PageAction : public CAction {
    public:
        explicit PageAction(std::weak_ptr<UIDlgTypeAndSize> dialog) : m_dialog(std::move(dialog)) { }

        std::weak_ptr<UIDlgTypeAndSize> m_dialog;
    };
    // The choices' change actions: each writes its choice into the format,
    // then queues PostChangesToApi with the values before the change.
    class OnChangeFileType : public PageAction {
    public:
        using PageAction::PageAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    class UpdateDpi : public PageAction {
    public:
        using PageAction::PageAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    class OnChangeOrientation : public PageAction {
    public:
        using PageAction::PageAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    // A preset's size, or the custom size dialog when the custom choice is
    // made while this page is on top (the format is then unchanged).
    class OnChangeSize : public PageAction {
    public:
        using PageAction::PageAction;
        bool RunAction(CurrentCycle& cycle) override;
        // The size a custom size dialog saved, stored before it queued this.
        std::optional<ImageFormatValues> m_before;
    };
    class OnChangeFloors : public PageAction {
    public:
        using PageAction::PageAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    // Cropping cannot change while all floors share one image.
    class OnChangeCropping : public PageAction {
    public:
        using PageAction::PageAction;
        bool RunAction(CurrentCycle& cycle) override;
        bool IsEnabled() override;
    };
    // Normalises the format; a non-PNG format first loses its transparent
    // background (sent with the style, then this runs again); then the
    // format goes to the service.
    class PostChangesToApi : public api::ApiCallAction {
    public:
        PostChangesToApi(std::weak_ptr<UIDlgTypeAndSize> dialog, bool is3d, ImageFormatValues before)
            : m_dialog(std::move(dialog)), m_is3d(is3d), m_before(before)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;

        std::weak_ptr<UIDlgTypeAndSize> m_dialog;
        bool m_is3d = false;
        ImageFormatValues m_before;
    };
    // The service's answer: a refusal restores the values before the change;
    // new images (or a removed transparency) refresh the previews.
    class UpdateImageFormatApiResult : public api::ApiCallAction {
    public:
        UpdateImageFormatApiResult(std::weak_ptr<UIDlgTypeAndSize> dialog, bool is3d, ImageFormatValues before)
            : m_dialog(std::move(dialog)), m_is3d(is3d), m_before(before)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;

        std::weak_ptr<UIDlgTypeAndSize> m_dialog;
        bool m_is3d = false;
        ImageFormatValues m_before;
        // What was sent: a later change the service took is not undone.
        ImageFormatValues m_sent;
    };

    UIDlgTypeAndSize(CQVRBaseApp_Edit& app, bool is3d);
    ~UIDlgTypeAndSize() override;

    std::string m_GetName() const override;
    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    void m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third) override;

    // The format this page edits (the plan's 2D or 3D one).
    SaveFormat& m_GetFormat() const;
    // The default size of an orientation at the format's resolution.
    ImageSize m_GetDefaultSize(int32_t orientation) const;
    // "Custom", with the size when value is the custom value.
    std::string m_GetCustomCaption(const Strings& strings, int32_t value) const;

    CQVRBaseApp_Edit* m_app = nullptr;
    bool m_is3d = false;
    // Set when this page took the transparency out of the style; the next
    // accepted reply then refreshes the previews.
    bool m_refreshPreviews = false;
    std::shared_ptr<CppUIRadioButtonSet> m_fileTypeSet;
    std::shared_ptr<CppUIRadioButtonSet> m_qualitySet;
    std::shared_ptr<CppUIRadioButtonSet> m_orientationSet;
    std::shared_ptr<CppUIRadioButtonSet> m_sizeSet;
    std::shared_ptr<CppUIRadioButtonSet> m_floorsSet;
    std::shared_ptr<CppUIRadioButtonSet> m_croppingSet;

private:
    std::weak_ptr<UIDlgTypeAndSize> m_Self();
    void m_AddFileTypeRow(CQVRBaseApp_Edit& app, CppUIRowSet& rows);
    void m_AddQualityRow(CQVRBaseApp_Edit& app, CppUIRowSet& rows);
    void m_AddOrientationRow(CQVRBaseApp_Edit& app, CppUIRowSet& rows);
    void m_AddFloorsRow(CQVRBaseApp_Edit& app, CppUIRowSet& rows);
    void m_AddCroppingRow(CQVRBaseApp_Edit& app, CppUIRowSet& rows);
    // The size rows: the pixel presets at 96 dpi, the print presets
    // otherwise, for the format's shape.
    void m_AddSizeRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows);
    void m_AddPixelLandscapeSizes(CQVRBaseApp_Edit& app, CppUIRowSet& rows);
    void m_AddPixelPortraitSizes(CQVRBaseApp_Edit& app, CppUIRowSet& rows);
    void m_AddPixelSquareSizes(CQVRBaseApp_Edit& app, CppUIRowSet& rows);
    void m_AddPrintLandscapeSizes(CQVRBaseApp_Edit& app, CppUIRowSet& rows);
    void m_AddPrintPortraitSizes(CQVRBaseApp_Edit& app, CppUIRowSet& rows);
    void m_AddPrintSquareSizes(CQVRBaseApp_Edit& app, CppUIRowSet& rows);
};

// The change a custom size dialog saved: the values before it, kept for the
// undo of a refusal, travel with the queued size change.
std::shared_ptr<UIDlgTypeAndSize::OnChangeSize> MakeSavedSizeChange(std::weak_ptr<UIDlgTypeAndSize> dialog,
                                                                    const ImageFormatValues& before);

} // namespace Tarvex::editor::ui
