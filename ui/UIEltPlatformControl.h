#pragma once

// Native controls hosted in the toolkit's widget tree: text boxes and
// drop-down lists. The platform implements the native part (creating,
// placing, showing, focusing, reading and writing the text) and makes the
// controls through its UI factory; the toolkit keeps the common state, draws
// the frame, places the control once on its first draw, hides it with its
// dialog and routes the user's changes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CMRect.h"
#include "core/CQVRObject.h"
#include "ui/CppUIElement2.h"

class CAction;
class CQVRBaseApp_Edit;

namespace Tarvex {
class Drawing;
}

namespace Tarvex::editor {
class CurrentCycle;
}

namespace Tarvex::editor::ui {

class UIEltPlatformControl : public CQVRObject {
public:
    UIEltPlatformControl() = default;
    ~UIEltPlatformControl() override;

    // Makes the native control.
    virtual void m_Create(CQVRBaseApp_Edit& /*app*/) { }
    // Keeps the rectangle the native control is placed in (view coordinates).
    virtual void m_SetRect(const CMRect& rect, int32_t /*resolution*/) { m_nativeRect = rect; }
    virtual void m_Focus() { m_SetNativeFocus(); }
    virtual void m_SetNativeFocus() { }
    virtual int32_t m_GetHeight() { return 0; }
    virtual void m_Draw(Tarvex::Drawing& /*drawing*/) { }
    // Stores the flag; the native control is hidden or shown only when the
    // flag changes.
    virtual void m_SetHidden(bool hidden);
    virtual std::string m_GetText() { return std::string(); }
    virtual void m_SetText(const std::string& /*text*/) { }
    // Positions the native control inside the native rectangle less the
    // frame width, shows it and sets the placed flag.
    virtual void m_Place();
    // The user changed the text.
    virtual void m_OnChanged(CurrentCycle& /*cycle*/, const std::string& /*text*/) { }

    // Sets the text only when it differs from the control's.
    void m_SetTextIfChanged(const std::string& text);

    // Queued when the user changes the text; without it the top dialog is
    // told.
    std::shared_ptr<CAction> m_changeAction;
    // Where the hosting widget lies; the frame and background are drawn here.
    CMRect m_controlRect;
    int32_t m_frameWidth = 1;
    int32_t m_frameColour = 0x000000;
    uint8_t m_placed = 0;
    CMRect m_nativeRect;
    int32_t m_backgroundColour = 0xFFFFFF;
    int32_t m_textColour = 0x000000;
    // Shown by an empty text box.
    std::string m_hintText;
    uint8_t m_hidden = 0;

protected:
    // The platform's part: hide or show the native control; position it in
    // the rectangle (view coordinates) and show it.
    virtual void m_ShowNative(bool /*shown*/) { }
    virtual void m_PlaceNative(const CMRect& /*inner*/) { }

    // Step shared by both kinds: the text taken, then the change action
    // queued or the top dialog told through the operation given.
    void m_RouteChange(CurrentCycle& cycle, const std::string& text, bool textBox);
};

class UIEltDropDownBase : public UIEltPlatformControl {
public:
    int32_t m_GetHeight() override { return 24; }
    // Places the native control on its first draw.
    void m_Draw(Tarvex::Drawing& drawing) override;
    void m_OnChanged(CurrentCycle& cycle, const std::string& text) override;

    std::vector<std::string> m_items;
    // Selected when the native control is made.
    std::string m_textToSelect;
};

class UIEltTextBoxBase : public UIEltPlatformControl {
public:
    int32_t m_GetHeight() override { return 18; }
    // Background, frame, then the native control placed once.
    void m_Draw(Tarvex::Drawing& drawing) override;
    void m_OnChanged(CurrentCycle& cycle, const std::string& text) override;
    // "Upper" or "FirstUpper" (each word gets a capital as it is typed).
    void m_SetFormat(const std::string& format) { m_format = format; }

    std::string m_format;
    // "Wrap" for a box of several lines.
    std::string m_wrap;
    bool m_password = false;
    // Enter inserts a line break instead of reaching the dialog.
    bool m_keepsEnter = false;
};

// The word rule of "FirstUpper": each word longer than one character starts
// with a capital (ASCII letters only), blanks between words kept, one
// trailing blank kept when the text ended with one.
std::string CapitaliseWords(const std::string& text);

// Makes the platform's native controls; each is owned by the caller.
class CUIFactory {
public:
    virtual ~CUIFactory() = default;
    virtual std::unique_ptr<UIEltTextBoxBase> m_CreateTextBox(CQVRBaseApp_Edit& app, const std::string& emptyText,
                                                              const std::string& name, const std::string& initialText,
                                                              const std::string& extraText, bool multiLine)
        = 0;
    virtual std::unique_ptr<UIEltDropDownBase> m_CreateDropDown(CQVRBaseApp_Edit& app, const std::string& emptyText,
                                                                const std::string& name,
                                                                const std::vector<std::string>& choices,
                                                                const std::string& textToSelect)
        = 0;
};

// A widget hosting a platform control (text boxes, drop-downs): the control
// lies in a band of its own height centred in the widget, or fills the
// widget when it is several lines high. Without a control (no factory) the
// widget draws nothing of it and answers empty text.
class CppUIPlatformControlHost : public CppUIContainer {
public:
    CppUIPlatformControlHost(CppUIElement2* parent, bool multiLine);

    void PositionPlatformControl(CQVRBaseApp_Edit& editor) override;
    void m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, const CMRect& screenRect,
                const CMPoint& pointer) override;
    void m_Layout(CQVRBaseApp_Edit& app, CppUILayoutList& list, const CMRect& rect,
                  CQVRDrawTextMeasurer* measurer) override;
    CMRect m_GetContentRect(const CMRect& rect) override;
    // Laid out in its band of the parent's content (a single-line control:
    // the full width, the control's height, centred vertically; a multi-line
    // one: the whole content); its own size and alignment are not used.
    CMRect m_CalcRect(CQVRBaseApp_Edit& app, const CMRect& content, CQVRDrawTextMeasurer* measurer) override;

    virtual UIEltPlatformControl* m_GetControl() const = 0;
    // The control's height, or that of its kind when there is no control.
    int32_t m_GetBandHeight() const;
    virtual int32_t m_DefaultBandHeight() const { return 18; }

    // The laid-out rectangle of the control in the UI root's coordinates.
    CMRect m_controlRect;
    bool m_multiLine = false;
};

} // namespace Tarvex::editor::ui
