#pragma once

// The leaves of the widget tree that show something: static texts, captions
// of clickables, images of the image pack, filled and gradient rectangles,
// separator lines, links and the widget hosting a platform text box.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CMRect.h"
#include "core/CRealRect.h"
#include "core/TextStyle.h"
#include "ui/CppUIElement2.h"
#include "ui/UIEltPlatformControl.h"

namespace Tarvex::editor::ui {

// A widget without children that is never hovered itself: no rectangle of
// its own for the pointer, nothing to lay out, found by no search unless it
// answers one itself.
class CppUILeafElement : public CppUIElement2 {
public:
    CMRect GetRect(CQVRBaseApp_Edit&, const CMPoint&) override { return CMRect(); }
    CMRect GetRectAt(CQVRBaseApp_Edit&, const CMPoint&) override { return CMRect(); }
    void m_Layout(CQVRBaseApp_Edit&, CppUILayoutList&, const CMRect&, CQVRDrawTextMeasurer*) override { }
    CppUIText2* m_FindText(const std::string&) override { return nullptr; }
    void m_CollectTexts(const std::string&, std::vector<CppUIText2*>&) override { }
    CppUIElement2* m_FindByName(const std::string&) override { return nullptr; }
    CppUIImage2* m_FindImage(const std::string&) override { return nullptr; }
    void m_CollectImages(const std::string&, std::vector<CppUIImage2*>&) override { }
};

class CppUIText2 : public CppUILeafElement {
public:
    CppUIText2(CppUIElement2* parent, std::string text, const TextStyle& style, int32_t horizontalMode,
               int32_t verticalMode);

    void m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, const CMRect& screenRect,
                const CMPoint& pointer) override;
    bool m_IsEnabled(CQVRBaseApp_Edit&) override { return true; }
    // The measured text, or the parent's content size for a paragraph.
    CppUISize m_GetSize(CQVRBaseApp_Edit& app, const CMRect& content, CQVRDrawTextMeasurer* measurer) override;
    CppUIText2* m_FindText(const std::string& text) override;
    void m_CollectTexts(const std::string& text, std::vector<CppUIText2*>& found) override;

    // One line centred in the rectangle, or a paragraph from its top when the
    // style asks for one or the text holds "\r\n".
    void m_DrawText(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, const CMRect& screenRect,
                    const TextStyle& style);

    std::string m_text;
    TextStyle m_style;
};

// The caption of a button, link, check box or radio button: greyed while the
// clickable is disabled, underlined while it is hovered.
class CppUITextWithinClickable : public CppUIText2 {
public:
    CppUITextWithinClickable(CppUIElement2* clickable, std::string text, const TextStyle& style,
                             int32_t horizontalMode, int32_t verticalMode, int32_t disabledColour);

    void m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, const CMRect& screenRect,
                const CMPoint& pointer) override;

    int32_t m_disabledColour = 0xC0C0C0;
};

class CppUIImage2 : public CppUILeafElement {
public:
    CppUIImage2(CppUIElement2* parent, std::string imageName, int32_t width, int32_t height,
                int32_t horizontalMode, int32_t verticalMode);

    // Scaled into the rectangle; greyed while it or its parent is disabled.
    void m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, const CMRect& screenRect,
                const CMPoint& pointer) override;
    CppUIImage2* m_AsImage() override { return this; }
    bool m_IsEnabled(CQVRBaseApp_Edit& app) override;
    CppUIImage2* m_FindImage(const std::string& name) override;
    void m_CollectImages(const std::string& name, std::vector<CppUIImage2*>& found) override;

    std::string m_imageName;
    // Drawn and matched by lookups; owners change it.
    std::string m_shownImageName;
};

class CppUIRectangle : public CppUIClickableElement2 {
public:
    CppUIRectangle(CppUIElement2* parent, const CMRect& rect, int32_t fillColour, double opacity,
                   int32_t borderColour, int32_t borderWidth, bool shadow, const CMRect& padding, int32_t cornerKind);

    void m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, const CMRect& screenRect,
                const CMPoint& pointer) override;
    CMRect m_CalcRect(CQVRBaseApp_Edit& app, const CMRect& content, CQVRDrawTextMeasurer* measurer) override;
    CMRect m_GetContentRect(const CMRect& rect) override;
    virtual void m_FillBackground(Tarvex::Drawing& drawing, const CRealRect& rect);

    // Relative to the parent's content rectangle; all zero: no extent.
    CMRect m_rect;
    int32_t m_fillColour = 0;
    // Used only by the shadowed fill.
    double m_opacity = 1.0;
    int32_t m_borderColour = 0;
    int32_t m_borderWidth = 0;
    bool m_shadow = false;
    int32_t m_cornerKind = 0;
    // A rectangle without extent takes the parent's content rectangle
    // without its own padding.
    bool m_exactFill = false;
};

class CppUIGradientRectangle : public CppUIRectangle {
public:
    CppUIGradientRectangle(CppUIElement2* parent, const CMRect& rect, int32_t fillColour, int32_t secondColour,
                           int32_t direction, const CMRect& padding);

    void m_FillBackground(Tarvex::Drawing& drawing, const CRealRect& rect) override;

    int32_t m_secondColour = 0;
    // 1 left to right, anything else top to bottom.
    int32_t m_direction = 0;
};

class CppUILine : public CppUILeafElement {
public:
    CppUILine(CppUIElement2* parent, const CMRect& lineRect, int32_t colour, int32_t width);

    // Horizontal along the top when wider than high, else vertical along the
    // left.
    void m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, const CMRect& screenRect,
                const CMPoint& pointer) override;
    bool m_IsEnabled(CQVRBaseApp_Edit&) override { return true; }
    CMRect m_CalcRect(CQVRBaseApp_Edit& app, const CMRect& content, CQVRDrawTextMeasurer* measurer) override;

    CMRect m_lineRect;
    int32_t m_colour = 0;
    int32_t m_width = 0;
};

class CppUIHyperlink2 : public CppUIClickableElement2 {
public:
    CppUIHyperlink2(CppUIElement2* parent, const std::string& text, const TextStyle& style, int32_t horizontalMode,
                    int32_t verticalMode, std::shared_ptr<CAction> action, std::string shortcut);

    CMRect GetRect(CQVRBaseApp_Edit& editor, const CMPoint& pixelPoint) override;
    CMRect GetRectAt(CQVRBaseApp_Edit& editor, const CMPoint& pixelPoint) override;
    bool IsClickable() override { return true; }
    // The target grows up and down by the vertical hit margin.
    void m_AddClickItem(CClickList& list, const CMRect& screenRect, std::shared_ptr<CppUIElement2> self) override;
    // Exactly as large as its caption.
    CMRect m_CalcRect(CQVRBaseApp_Edit& app, const CMRect& content, CQVRDrawTextMeasurer* measurer) override;
    CppUIText2* m_FindText(const std::string& text) override;
    void m_CollectTexts(const std::string& text, std::vector<CppUIText2*>& found) override;
    CppUIElement2* m_FindByName(const std::string& name) override;

    std::shared_ptr<CppUITextWithinClickable> m_caption;
    std::string m_name;
};

// The widget hosting a platform text box.
class CppUITextBox2 : public CppUIPlatformControlHost {
public:
    // The control comes from the editor's UI factory; without one there is
    // none. In a test run a mirror text is added.
    CppUITextBox2(CppUIElement2* parent, CQVRBaseApp_Edit& app, std::string name, const std::string& initialText,
                  const std::string& extraText, bool multiLine);
    ~CppUITextBox2() override;

    UIEltPlatformControl* m_GetControl() const override { return m_control.get(); }

    std::unique_ptr<UIEltTextBoxBase> m_control;
    // Only in a test run: an empty text (kept so, for a password box too).
    std::shared_ptr<CppUIText2> m_mirror;
    std::string m_name;
};

} // namespace Tarvex::editor::ui
