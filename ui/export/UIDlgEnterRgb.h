#pragma once

// Typing a colour instead of picking it: the colour pages show each colour
// as a link ("#" and six upper-case hexadecimal digits); the link opens this
// dialog with the colour's name as title and the link text in its box. OK
// (or Enter) reads the text, hands the colour to the page's colour action
// and closes the dialog before that action runs; a text that is no colour
// keeps the dialog open with a red line under the box and changes nothing.

#include <memory>
#include <string>

#include "editor/CAction.h"
#include "editor/WeakDialogAction.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"

namespace Tarvex::editor::ui {

class CppUIText2;
class CppUITextBox2;

// The action that applies a chosen colour; whoever chooses (the RGB box or
// the system colour chooser) sets m_colour and then queues it.
class ColorPickerOnOk : public CAction {
public:
    // 0x00BBGGRR.
    unsigned int m_colour = 0;
};

class UIDlgEnterRgb : public CppUIDialog2 {
public:
    // Confirms the dialog. It holds the dialog weakly: queued in the pass
    // that closes the dialog, it finds the dialog gone.
    class OnOK : public WeakDialogAction<UIDlgEnterRgb, ClickableAction> {
    public:
        using WeakDialogAction::WeakDialogAction;
        bool m_RunOn(CurrentCycle& cycle, UIDlgEnterRgb& dialog) override;
    };

    // The dialog, built, its actions knowing it.
    static std::shared_ptr<UIDlgEnterRgb> s_Make(CQVRBaseApp_Edit& app, const std::string& title,
                                                 const std::string& startingText,
                                                 std::shared_ptr<ColorPickerOnOk> colourAction);
    // Builds nothing: s_Make builds the dialog.
    UIDlgEnterRgb(CQVRBaseApp_Edit& app, std::shared_ptr<ColorPickerOnOk> colourAction);
    ~UIDlgEnterRgb() override;

    // The box is a platform control placed for the view's size.
    bool m_ClosesOnResize() const override { return true; }

    std::shared_ptr<ColorPickerOnOk> m_colourAction;
    std::shared_ptr<CppUITextBox2> m_textBox;
    // The red line under the box, empty until a text is refused.
    std::shared_ptr<CppUIText2> m_refusal;

private:
    void m_Build(CQVRBaseApp_Edit& app, const std::string& title, const std::string& startingText,
                 const std::shared_ptr<UIDlgEnterRgb>& self);
};

// Opens the RGB box for one colour of a page: the colour's name, its link
// text and the action that applies the colour.
class EnterRgb : public ClickableAction {
public:
    EnterRgb(std::string title, std::string startingText, std::shared_ptr<ColorPickerOnOk> colourAction)
        : m_title(std::move(title)), m_startingText(std::move(startingText)), m_colourAction(std::move(colourAction))
    {
    }
    bool RunAction(CurrentCycle& cycle) override;

    std::string m_title;
    std::string m_startingText;
    std::shared_ptr<ColorPickerOnOk> m_colourAction;
};

} // namespace Tarvex::editor::ui
