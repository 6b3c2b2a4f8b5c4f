#pragma once

// The spine of the toolkit's widget tree: the widget base and its layout
// rules, containers, rows and columns, clickables, the push button and the
// click target through which a laid-out widget joins the editor's click list.
//
// Widgets are held by shared pointers, top-down; parents and owners are plain
// back-pointers. A tree belongs to one UI root (CppUIMain2), which lays it out
// into a flat list of (widget, rectangle) entries in the UI's own
// coordinates; drawing, click targets and screen rectangles all work from
// that list. Integer pixels; rectangles are (left, top, right, bottom) with
// right and bottom exclusive; colours 0x00BBGGRR.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "core/CQVRObject.h"
#include "editor/ClickItem.h"
#include "ui/CppUIStyle.h"

class CAction;
class CQVRBaseApp_Edit;
class CQVRDrawTextMeasurer;

namespace Tarvex {
class Drawing;
}

namespace Tarvex::editor {
class CClickList;
class CurrentCycle;
}

namespace Tarvex::editor::ui {

class ActionForToolbarButton;
class CppUIAddItemButton;
class CppUIBasicContainer;
class CppUIButton;
class CppUICheckbox;
class CppUIClickableElement2;
class CppUIColumn;
class CppUIDropDown;
class CppUIElement2;
class CppUIGradientRectangle;
class CppUIHyperlink2;
class CppUIImage2;
class CppUIImageButton;
class CppUILine;
class CppUIMain2;
class CppUIRadioButton;
class CppUIRectangle;
class CppUIRow;
class CppUIText2;
class CppUITextBox2;
class CppUITextWithinClickable;
class CppUIToolbar;
class CppUIToolbarImageButton;
class UIToolbarButton;

// Fills a rectangle or padding record from four integers.
void SetRect4(CMRect& rect, int32_t left, int32_t top, int32_t right, int32_t bottom);

// One entry of a UI root's layout list: the widget (weakly) and its rectangle
// relative to the UI's origin.
struct CppUILayoutEntry {
    std::weak_ptr<CppUIElement2> element;
    CMRect rect;
};
using CppUILayoutList = std::vector<CppUILayoutEntry>;

// A width and a height.
struct CppUISize {
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const CppUISize&, const CppUISize&) = default;
};

class CppUIElement2 : public CQVRObject {
public:
    CppUIElement2() = default;
    ~CppUIElement2() override;

    // ---- the object's operations ---------------------------------------------
    CppUIElement2* AsUIElement() override { return this; }
    // The screen rectangle from the UI root's layout list.
    CMRect GetRect(CQVRBaseApp_Edit& editor, const CMPoint& pixelPoint) override;
    // Hit test and hover marking.
    CMRect GetRectAt(CQVRBaseApp_Edit& editor, const CMPoint& pixelPoint) override;
    bool IsClickable() override { return false; }
    void PositionPlatformControl(CQVRBaseApp_Edit& /*editor*/) override { }
    std::string GetHintText(int /*hintIndex*/) override { return std::string(); }

    // ---- the widget's operations ----------------------------------------------
    // Draws in the screen rectangle; the pointer is in view coordinates.
    virtual void m_Draw(CQVRBaseApp_Edit& /*app*/, Tarvex::Drawing& /*drawing*/, const CMRect& /*screenRect*/,
                        const CMPoint& /*pointer*/)
    {
    }
    // Adds the widget's click target for its screen rectangle; the base
    // adds none.
    virtual void m_AddClickItem(CClickList& /*list*/, const CMRect& /*screenRect*/,
                                std::shared_ptr<CppUIElement2> /*self*/)
    {
    }
    virtual CppUIImage2* m_AsImage() { return nullptr; }
    virtual CppUIMain2* m_GetMainForLayout();
    virtual CppUIMain2* m_GetMain();
    virtual bool m_IsEnabled(CQVRBaseApp_Edit& /*app*/) { return true; }
    // Lays out the children inside the widget's rectangle R, appending their
    // entries to the list.
    virtual void m_Layout(CQVRBaseApp_Edit& app, CppUILayoutList& list, const CMRect& rect,
                          CQVRDrawTextMeasurer* measurer);
    // The fixed size, or the parent's content size where it is 0.
    virtual CppUISize m_GetSize(CQVRBaseApp_Edit& app, const CMRect& content, CQVRDrawTextMeasurer* measurer);
    // The rectangle by the alignment modes inside the parent's content
    // rectangle.
    virtual CMRect m_CalcRect(CQVRBaseApp_Edit& app, const CMRect& content, CQVRDrawTextMeasurer* measurer);
    virtual CppUIText2* m_FindText(const std::string& text);
    virtual void m_CollectTexts(const std::string& text, std::vector<CppUIText2*>& found);
    virtual CppUIElement2* m_FindByName(const std::string& name);
    virtual CppUIImage2* m_FindImage(const std::string& name);
    virtual void m_CollectImages(const std::string& name, std::vector<CppUIImage2*>& found);
    // The clickable that holds this widget (itself for clickables).
    virtual CppUIElement2* m_GetClickable();
    virtual bool m_IsLayoutElement() { return false; }
    virtual int32_t m_GetLayoutColour() { return 0x400000; }
    virtual void m_OnClick(CQVRBaseApp_Edit& /*app*/) { }
    virtual std::string m_GetShortcutText() { return std::string(); }
    // The shared pointer that holds the descendant; empty when not found.
    virtual std::shared_ptr<CppUIElement2> m_FindShared(const CppUIElement2* element);
    // Started by the item adder on the add-item button it keeps (the plan
    // and pixel points of the click); nothing for other widgets.
    virtual void m_Activate(CurrentCycle& /*cycle*/, const CMPoint& /*plan*/, const CMPoint& /*pixel*/) { }
    // The rectangle shrunk by the widget's padding.
    virtual CMRect m_GetContentRect(const CMRect& rect);

    // Makes this widget the editor's hovered UI element.
    void m_MarkHovered(CQVRBaseApp_Edit& app);
    // The child list (empty for leaves).
    virtual const std::vector<std::shared_ptr<CppUIElement2>>& m_ChildList() const;
    // The container whose child list holds this widget; null for leaves and
    // the root.
    virtual CppUIBasicContainer* m_GetOwner() const { return nullptr; }

    // 0 centred, 1 left (after the left margin), 2 right (before the right
    // margin), 3 centred under the opener.
    int32_t m_horizontalMode = 0;
    // 0 centred, 1 top, 2 bottom, 3 above the opener, 4 below it, 5 above
    // the bottom toolbar, 6 below the top toolbar.
    int32_t m_verticalMode = 0;
    CMRect m_margins;
    // 0 takes the parent's content size in that direction.
    int32_t m_fixedWidth = 0;
    int32_t m_fixedHeight = 0;
    CppUIElement2* m_parent = nullptr;
};

class CppUIBasicContainer : public CppUIElement2 {
public:
    CppUIBasicContainer() = default;
    // Parent and owner, alignment modes, fixed size and padding.
    CppUIBasicContainer(CppUIElement2* parent, CppUIBasicContainer* owner, int32_t horizontalMode,
                        int32_t verticalMode, int32_t width, int32_t height, const CMRect& padding);

    const std::vector<std::shared_ptr<CppUIElement2>>& m_ChildList() const override { return m_children; }
    CppUIBasicContainer* m_GetOwner() const override { return m_owner; }
    std::shared_ptr<CppUIElement2> m_FindShared(const CppUIElement2* element) override;
    CMRect m_GetContentRect(const CMRect& rect) override;

    // Appends a child and returns it.
    template <typename Widget> std::shared_ptr<Widget> m_Append(std::shared_ptr<Widget> child)
    {
        m_children.push_back(child);
        return child;
    }

    std::vector<std::shared_ptr<CppUIElement2>> m_children;
    CMRect m_padding;
    CppUIBasicContainer* m_owner = nullptr;
};

class CppUIRowSet;
class CppUIColumnSet;

// A container that carries the widget factories. Each factory makes one
// widget (or a small group), ties the click action to it and to this
// container (weakly), appends it to this container's children and returns
// it. A factory given an action needs this container to be held by a shared
// pointer: otherwise it throws std::bad_weak_ptr before making anything.
// Alignments are (horizontal, vertical) modes; a size of 0 takes the parent's.
class CppUIContainer : public CppUIBasicContainer {
public:
    using CppUIBasicContainer::CppUIBasicContainer;

    // ---- texts -----------------------------------------------------------------------
    std::shared_ptr<CppUIText2> m_AddText(const std::string& text, const TextStyle& style, int32_t horizontalMode,
                                          int32_t verticalMode);
    // In the normal text style of the UI root.
    std::shared_ptr<CppUIText2> m_AddTextDefaultStyle(const std::string& text, int32_t horizontalMode,
                                                      int32_t verticalMode);
    std::shared_ptr<CppUIText2> m_AddTextCentred(const std::string& text);
    // Font id 1, the size in points, weight 0, the colour, no flags.
    std::shared_ptr<CppUIText2> m_AddTextSized(const std::string& text, float size, int32_t colour,
                                               int32_t horizontalMode, int32_t verticalMode);
    // A caption whose parent is the clickable (it follows the clickable's
    // enabled and hovered state) appended to this container.
    std::shared_ptr<CppUITextWithinClickable> m_AddTextWithinClickable(CppUIElement2* clickable,
                                                                       const std::string& text,
                                                                       int32_t horizontalMode, int32_t verticalMode,
                                                                       const TextStyle& style,
                                                                       int32_t disabledColour);

    // ---- sets --------------------------------------------------------------------------
    // A row set or column set filling this container, appended.
    std::shared_ptr<CppUIRowSet> m_AddRowSet();
    std::shared_ptr<CppUIColumnSet> m_AddColumnSet();
    std::shared_ptr<CppUIRowSet> m_AddRowSetWithPadding(int32_t left, int32_t top, int32_t right, int32_t bottom);

    // ---- buttons -----------------------------------------------------------------------
    std::shared_ptr<CppUIButton> m_AddButton(const CppUIButtonStyle& look, const std::string& name, int32_t width,
                                             int32_t height, int32_t horizontalMode, int32_t verticalMode,
                                             const std::shared_ptr<CAction>& action, const std::string& shortcut);
    // A button in the UI root's normal button set as wide as the set's width
    // or the measured caption and 8 pixels on each side, whichever is wider.
    std::shared_ptr<CppUIButton> m_AddTextButton(CQVRBaseApp_Edit& app, const std::string& caption,
                                                 int32_t horizontalMode, int32_t verticalMode,
                                                 const std::shared_ptr<CAction>& action, const std::string& shortcut);
    std::shared_ptr<CppUIButton> m_AddTextButtonWithStyle(const std::string& caption, const TextStyle& captionStyle,
                                                          const CppUIButtonStyle& look, int32_t disabledColour,
                                                          int32_t width, int32_t height, int32_t horizontalMode,
                                                          int32_t verticalMode, const std::shared_ptr<CAction>& action,
                                                          const std::string& shortcut);
    // The button, then a row set beside it (drawn on top) with a row for each
    // text, 1.5 times its style's size high.
    std::shared_ptr<CppUIButton> m_AddTwoLineButton(const std::string& heading, const TextStyle& headingStyle,
                                                    const std::string& second, const TextStyle& secondStyle,
                                                    int32_t horizontalMode, int32_t verticalMode,
                                                    const std::shared_ptr<CAction>& action,
                                                    const std::string& shortcut, const CppUIButtonStyle& look,
                                                    int32_t disabledColour, int32_t width, int32_t height);
    // A button face 6 pixels larger than the image on every side, and on it
    // the image button that carries the action (returned).
    std::shared_ptr<CppUIImageButton> m_AddButtonWithImage(const std::string& imageName, int32_t width,
                                                           int32_t height, int32_t horizontalMode,
                                                           int32_t verticalMode,
                                                           const std::shared_ptr<CAction>& action,
                                                           const std::string& shortcut);
    std::shared_ptr<CppUIImageButton> m_AddImageButton(const std::string& imageName, int32_t width, int32_t height,
                                                       int32_t horizontalMode, int32_t verticalMode,
                                                       const std::shared_ptr<CAction>& action,
                                                       const std::string& shortcut, int32_t hitMargin);

    // ---- toolbar buttons: their actions know the button ---------------------------------
    // Run-on-hover off.
    std::shared_ptr<UIToolbarButton> m_AddToolbarButton(CppUIToolbar* toolbar, const std::string& name,
                                                        const CppUIButtonStyle& look, int32_t width, int32_t height,
                                                        int32_t horizontalMode, int32_t verticalMode,
                                                        const std::shared_ptr<ActionForToolbarButton>& action,
                                                        const std::string& shortcut);
    std::shared_ptr<CppUIToolbarImageButton>
    m_AddToolbarImageButton(CppUIToolbar* toolbar, const std::string& imageName, int32_t width, int32_t height,
                            int32_t horizontalMode, int32_t verticalMode,
                            const std::shared_ptr<ActionForToolbarButton>& action, const std::string& shortcut,
                            bool runOnHover);
    // The button of a catalogue entry (the key is the item's icon name): its
    // shortcut text is the entry's shortcut rule, empty (and the
    // key logged) when the catalogue has no such entry. Without an action it
    // gets one that does nothing; it runs on hover.
    std::shared_ptr<CppUIAddItemButton> m_AddAddItemButton(CQVRBaseApp_Edit& app, CppUIToolbar* toolbar,
                                                           const std::string& key, int32_t width, int32_t height,
                                                           int32_t horizontalMode, int32_t verticalMode,
                                                           std::shared_ptr<ActionForToolbarButton> action);

    // ---- images, links and shapes -------------------------------------------------------
    std::shared_ptr<CppUIImage2> m_AddImage(const std::string& imageName, int32_t width, int32_t height,
                                            int32_t horizontalMode, int32_t verticalMode);
    std::shared_ptr<CppUIImage2> m_AddImageCentred(const std::string& imageName, int32_t width, int32_t height);
    // The vertical hit margin is the UI root's extra inset.
    std::shared_ptr<CppUIHyperlink2> m_AddHyperlink(const std::string& text, const TextStyle& style,
                                                    int32_t horizontalMode, int32_t verticalMode,
                                                    const std::shared_ptr<CAction>& action,
                                                    const std::string& shortcut);
    std::shared_ptr<CppUIHyperlink2> m_AddHyperlinkDefaultStyle(const std::string& text, int32_t horizontalMode,
                                                                int32_t verticalMode,
                                                                const std::shared_ptr<CAction>& action);
    std::shared_ptr<CppUIHyperlink2> m_AddHyperlinkNoName(const std::string& text, const TextStyle& style,
                                                          int32_t horizontalMode, int32_t verticalMode,
                                                          const std::shared_ptr<CAction>& action);
    // The rectangle (x, y, x + width, y + height) of the parent's content.
    std::shared_ptr<CppUIRectangle> m_AddRectangle(int32_t x, int32_t y, int32_t width, int32_t height,
                                                   int32_t fillColour, double opacity, int32_t borderColour,
                                                   int32_t borderWidth, bool shadow, const CMRect& padding,
                                                   int32_t cornerKind);
    // Fills the parent's content rectangle less its padding.
    std::shared_ptr<CppUIRectangle> m_AddFilledRectangle(int32_t fillColour, double opacity, int32_t borderColour,
                                                         int32_t borderWidth, bool shadow, const CMRect& padding,
                                                         int32_t cornerKind);
    std::shared_ptr<CppUIGradientRectangle> m_AddGradientRectangle(int32_t firstColour, int32_t secondColour,
                                                                   double opacity, int32_t direction,
                                                                   int32_t borderColour, int32_t borderWidth,
                                                                   bool shadow, const CMRect& padding);
    // A line filling its parent.
    std::shared_ptr<CppUILine> m_AddLine(int32_t colour, int32_t width);

    // ---- choices --------------------------------------------------------------------------
    std::shared_ptr<CppUICheckbox> m_AddCheckbox(CQVRBaseApp_Edit& app, const std::string& caption,
                                                 const TextStyle& style, int32_t horizontalMode,
                                                 int32_t verticalMode, bool ticked,
                                                 const std::shared_ptr<CAction>& action);
    std::shared_ptr<CppUICheckbox> m_AddCheckboxDefaultStyle(CQVRBaseApp_Edit& app, const std::string& caption,
                                                             int32_t horizontalMode, int32_t verticalMode,
                                                             bool ticked, const std::shared_ptr<CAction>& action);
    // Left-aligned, vertically centred, without an action (a radio button
    // set gives it one).
    std::shared_ptr<CppUIRadioButton> m_AddRadioButtonWithStyle(const std::string& caption, const TextStyle& style);
    std::shared_ptr<CppUIRadioButton> m_AddRadioButton(const std::string& caption);

    // ---- platform controls: listed with the UI root for focus and Tab order ------------------
    std::shared_ptr<CppUITextBox2> m_AddTextBox(CQVRBaseApp_Edit& app, const std::string& name,
                                                const std::string& initialText, const std::string& extraText,
                                                bool multiLine);
    // A text box made into the holder when it is empty; otherwise only the
    // text given to its control (when it differs).
    void m_AddOrUpdateTextBox(CQVRBaseApp_Edit& app, std::shared_ptr<CppUITextBox2>& holder,
                              const std::string& name, const std::string& text);
    // The same; a box it makes masks its text.
    void m_SetOrAddTextBox(CQVRBaseApp_Edit& app, std::shared_ptr<CppUITextBox2>& holder, const std::string& name,
                           const std::string& text);
    std::shared_ptr<CppUIDropDown> m_AddDropDown(CQVRBaseApp_Edit& app, const std::string& name,
                                                 const std::vector<std::string>& choices,
                                                 const std::string& textToSelect,
                                                 const std::shared_ptr<CAction>& changeAction);

    // The action's container reference becomes this container (throws
    // std::bad_weak_ptr when this container is not held shared).
    void m_TieActionToContainer(const std::shared_ptr<CAction>& action);
};

class CppUIColumn : public CppUIContainer {
public:
    CppUIColumn(CppUIColumnSet* set, int32_t width, const CMRect& padding);

    bool m_IsLayoutElement() override { return true; }
    int32_t m_GetLayoutColour() override { return 0x008000; }

    // 0 shares the rest.
    int32_t m_width = 0;
};

class CppUIRow : public CppUIContainer {
public:
    CppUIRow(CppUIRowSet* set, int32_t height, const CMRect& padding);

    bool m_IsLayoutElement() override { return true; }
    int32_t m_GetLayoutColour() override { return 0x000080; }

    CppUIRowSet* m_rowSet = nullptr;
    // 0 shares the rest.
    int32_t m_height = 0;
};

class CppUIColumnSet : public CppUIBasicContainer {
public:
    CppUIColumnSet(CppUIElement2* parent, CppUIBasicContainer* owner);

    CMRect GetRect(CQVRBaseApp_Edit&, const CMPoint&) override { return CMRect(); }
    CMRect GetRectAt(CQVRBaseApp_Edit&, const CMPoint&) override { return CMRect(); }
    void m_Layout(CQVRBaseApp_Edit& app, CppUILayoutList& list, const CMRect& rect,
                  CQVRDrawTextMeasurer* measurer) override;
    CMRect m_GetContentRect(const CMRect& rect) override;
    bool m_IsLayoutElement() override { return true; }
    int32_t m_GetLayoutColour() override { return 0x00FF00; }
    // Searches walk the columns, not the child list.
    CppUIText2* m_FindText(const std::string& text) override;
    void m_CollectTexts(const std::string& text, std::vector<CppUIText2*>& found) override;
    CppUIElement2* m_FindByName(const std::string& name) override;
    CppUIImage2* m_FindImage(const std::string& name) override;
    void m_CollectImages(const std::string& name, std::vector<CppUIImage2*>& found) override;

    std::shared_ptr<CppUIColumn> m_AddColumn(int32_t width);
    std::shared_ptr<CppUIColumn> m_AddColumnWithPadding(int32_t width, int32_t left, int32_t top, int32_t right,
                                                        int32_t bottom);
    void m_AppendColumn(std::shared_ptr<CppUIColumn> column);

    std::vector<std::shared_ptr<CppUIColumn>> m_columns;
};

class CppUIRowSet : public CppUIBasicContainer {
public:
    CppUIRowSet(CppUIElement2* parent, CppUIBasicContainer* owner);

    CMRect GetRect(CQVRBaseApp_Edit&, const CMPoint&) override { return CMRect(); }
    CMRect GetRectAt(CQVRBaseApp_Edit&, const CMPoint&) override { return CMRect(); }
    void m_Layout(CQVRBaseApp_Edit& app, CppUILayoutList& list, const CMRect& rect,
                  CQVRDrawTextMeasurer* measurer) override;
    CppUISize m_GetSize(CQVRBaseApp_Edit& app, const CMRect& content, CQVRDrawTextMeasurer* measurer) override;
    bool m_IsLayoutElement() override { return true; }
    int32_t m_GetLayoutColour() override { return 0x0000FF; }
    // Searches walk the rows, not the child list.
    CppUIText2* m_FindText(const std::string& text) override;
    void m_CollectTexts(const std::string& text, std::vector<CppUIText2*>& found) override;
    CppUIElement2* m_FindByName(const std::string& name) override;
    CppUIImage2* m_FindImage(const std::string& name) override;
    void m_CollectImages(const std::string& name, std::vector<CppUIImage2*>& found) override;

    std::shared_ptr<CppUIRow> m_AddRow(int32_t height);
    std::shared_ptr<CppUIRow> m_AddRowWithPadding(int32_t height, int32_t left, int32_t top, int32_t right,
                                                  int32_t bottom);
    void m_AppendRow(std::shared_ptr<CppUIRow> row);
    // A row of the owning UI's text row height holding the text, left-aligned
    // in the heading text style (greyed when not enabled).
    std::shared_ptr<CppUIRow> m_AddTextRow(const std::string& text, int32_t horizontalPadding, bool enabled);
    std::shared_ptr<CppUIRow> m_AddTextRowDefault(const std::string& text) { return m_AddTextRow(text, 0, true); }
    // A one-pixel line across the set, with empty rows of the spacer height
    // above and below it when that height is not 0.
    void m_AddSeparatorLine(int32_t inset, int32_t spacerHeight, int32_t colour);
    void m_AddGreySeparatorLine(int32_t inset, int32_t spacerHeight)
    {
        m_AddSeparatorLine(inset, spacerHeight, 0x404040);
    }

    std::vector<std::shared_ptr<CppUIRow>> m_rows;
};

class CppUIClickableElement2 : public CppUIContainer {
public:
    CppUIClickableElement2(CppUIElement2* parent, std::shared_ptr<CAction> action, std::string shortcut,
                           int32_t width, int32_t height, int32_t horizontalMode, int32_t verticalMode,
                           const CMRect& padding);

    std::string GetHintText(int hintIndex) override;
    bool m_IsEnabled(CQVRBaseApp_Edit& app) override;
    CppUIElement2* m_GetClickable() override { return this; }
    void m_OnClick(CQVRBaseApp_Edit& app) override;
    std::string m_GetShortcutText() override { return m_shortcut; }

    // Toolbar buttons answer their toolbar; any other clickable throws.
    virtual CppUIToolbar* m_GetContainingToolbar();
    // A caption on this clickable (as its parent and its container).
    std::shared_ptr<CppUITextWithinClickable> m_AddCaption(const std::string& text, int32_t horizontalMode,
                                                           int32_t verticalMode, const TextStyle& style,
                                                           int32_t disabledColour);
    virtual void m_Select() { }
    virtual void m_Deselect() { }

    std::shared_ptr<CAction> m_action;
    // Links and radio buttons grow their click targets up and down by it.
    int32_t m_verticalHitMargin = 0;
    std::string m_shortcut;
};

class CppUIButton : public CppUIClickableElement2 {
public:
    CppUIButton(CppUIElement2* parent, std::string name, const CppUIButtonStyle& look, int32_t width,
                int32_t height, int32_t horizontalMode, int32_t verticalMode, std::shared_ptr<CAction> action,
                std::string shortcut);

    bool IsClickable() override { return true; }
    void m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, const CMRect& screenRect,
                const CMPoint& pointer) override;
    void m_AddClickItem(CClickList& list, const CMRect& screenRect, std::shared_ptr<CppUIElement2> self) override;
    CppUIElement2* m_FindByName(const std::string& name) override;
    // The selected or the normal look of the UI root's style record.
    void m_Select() override;
    void m_Deselect() override;

    CppUIButtonStyle m_look;
    std::string m_name;
};

// The fill and frame colours of a button as drawn: halved frame while
// disabled; lightened fill and frame while hovered.
struct ButtonColours {
    int32_t fill = 0;
    int32_t frame = 0;
};
ButtonColours ButtonDrawColours(const CppUIButtonStyle& look, bool enabled, bool hovered);

// The top of a UI root's tree.
class CppUIRootContainer : public CppUIContainer {
public:
    CppUIRootContainer(CppUIMain2* main, int32_t width, int32_t height, int32_t horizontalMode,
                       int32_t verticalMode);

    CppUIMain2* m_GetMainForLayout() override { return m_main; }
    CppUIMain2* m_GetMain() override { return m_main; }
    CppUIElement2* m_GetClickable() override { return nullptr; }
    bool m_IsLayoutElement() override { return true; }
    int32_t m_GetLayoutColour() override { return 0x0000FF; }

    CppUIMain2* m_main = nullptr;
    // The screen rectangle of the last layout.
    CMRect m_screenRect;
};

// The click target of one laid-out widget.
class CppUIElementClickItem2 : public ClickItemPixels {
public:
    CppUIElementClickItem2(const std::shared_ptr<CAction>& action, const CMRect& screenRect, std::string shortcut);

    int32_t m_GetKind() const override { return 2; }
    CQVRObject* m_GetObject() const override;
    std::shared_ptr<CQVRObject> m_GetSharedObject() const override;
    bool m_HitTestExact(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer* measurer, const CQVRMapping& mapping,
                        const CMPoint& pixel) const override;
    void m_OnClick(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel) override;
    // The key test: the shortcut's key starts a catalogue item when the
    // catalogue names one, else queues the action.
    bool m_Flag9(CurrentCycle& cycle, const KeyboardState& key) override;
    // A press on a widget keeps open sub-toolbars open.
    bool m_IsEnabled() const override { return false; }

    std::weak_ptr<CAction> m_action;
    std::string m_shortcut;
};

} // namespace Tarvex::editor::ui
