#pragma once

// The custom size of an image format, typed in pixels (100 to 2048, whole
// numbers, at 96 dpi) or inches (1 to 15 otherwise). Save checks the width,
// then the height, and shows the first refusal in red under the boxes; two
// accepted values are stored in the type-and-size page's format, the page's
// custom choice is selected and its size change sends the format before this
// dialog closes.

#include <memory>
#include <string>

#include "editor/CAction.h"
#include "ui/CppUIDialog2.h"

namespace Tarvex::editor {
class Strings;
}

namespace Tarvex::editor::ui {

class CppUIText2;
class CppUITextBox2;
class UIDlgTypeAndSize;

class UIDlgCustomSize : public CppUIDialog2 {
public:
    // Save (or Enter): the dialog is held weakly.
    class Save : public CAction {
    public:
        explicit Save(std::weak_ptr<UIDlgCustomSize> dialog) : m_dialog(std::move(dialog)) { }
        bool RunAction(CurrentCycle& cycle) override;

        std::weak_ptr<UIDlgCustomSize> m_dialog;
    };

    UIDlgCustomSize(CQVRBaseApp_Edit& app, std::weak_ptr<UIDlgTypeAndSize> parent);
    ~UIDlgCustomSize() override;

    std::string m_GetName() const override;
    // The boxes are platform controls placed for the view's size.
    bool m_ClosesOnResize() const override { return true; }
    // The buttons' actions need the dialog held by the stack.
    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;

    // Why a typed value is refused; "" when it is accepted.
    static std::string m_CheckPixelValue(const Strings& strings, const std::string& text, const std::string& name);
    static std::string m_CheckInchValue(const Strings& strings, const std::string& text, const std::string& name);

    std::weak_ptr<UIDlgTypeAndSize> m_parentDialog;
    bool m_is3d = false;
    std::shared_ptr<CppUITextBox2> m_widthBox;
    std::shared_ptr<CppUITextBox2> m_heightBox;
    std::shared_ptr<CppUIText2> m_errorText;
};

} // namespace Tarvex::editor::ui
