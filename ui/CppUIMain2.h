#pragma once

// The root of one piece of the toolkit's UI (dialog, toolbar, panel, number
// pad): it owns the widget tree through its root container, keeps its own
// copy of a style record, lays the tree out into its layout list, places
// itself in the editor's view, draws its panel and widgets, makes the click
// targets of its widgets, tracks the widget under the pointer, gives the
// keyboard focus to its first text box and answers Esc, Enter and Ctrl-V for
// dialogs. The frame sees it as a panel and input as a source of targets.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "core/CRealRect.h"
#include "core/TextStyle.h"
#include "editor/ClickItem.h"
#include "editor/FrameServices.h"
#include "editor/InputServices.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"

class CQVRBaseApp_Edit;
class CQVRDrawTextMeasurer;

namespace Tarvex {
class Drawing;
}

namespace Tarvex::editor {
class CClickList;
class CurrentCycle;
class PrepareToDraw;
struct KeyboardState;
} // namespace Tarvex::editor

namespace Tarvex::editor::ui {

class UIEltPlatformControl;

// 8 for the layout modes 3 to 6, else 0: the spacer toolbars put above
// their buttons.
int32_t GetToolbarEdgeMargin(CQVRBaseApp_Edit& app);

// A UI root's panel as the pointer finds it where none of its widgets is:
// the panel's screen rectangle, standing for the panel in the hover state.
class CppUIPanelBackground : public CQVRObject {
public:
    CMRect GetRect(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*pixelPoint*/) override { return m_rect; }
    CMRect GetRectAt(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*pixelPoint*/) override { return m_rect; }

    CMRect m_rect;
};

// The target of a UI root's panel, under the targets of its widgets: a
// press, a hover or a drag anywhere on a toolbar, panel or dialog stays with
// it, so nothing drawn beneath the panel (the plan's rooms, walls, corners
// and items) gets it, also where a disabled widget lets the pointer through.
// It fronts for the panel as a widget's target fronts for its widget, so an
// item being added is not placed through it; a press and a click on it do
// nothing.
class CppUIPanelClickItem : public ClickItemPixels {
public:
    CppUIPanelClickItem(const std::shared_ptr<CppUIPanelBackground>& background, const CMRect& screenRect);

    std::shared_ptr<CQVRObject> m_GetSharedObject() const override { return m_background.lock(); }
    bool m_HitTestExact(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer* measurer, const CQVRMapping& mapping,
                        const CMPoint& pixel) const override;
    // As a widget's: a press on the panel keeps open sub-toolbars open.
    bool m_IsEnabled() const override { return false; }

    std::weak_ptr<CppUIPanelBackground> m_background;
};

class CppUIMain2 : public FramePanel, public ClickTargetSource {
public:
    // The size and alignment modes place the whole UI in the view as a
    // widget is placed in its parent.
    CppUIMain2(CQVRBaseApp_Edit& app, std::string name, int32_t width, int32_t height, int32_t horizontalMode,
               int32_t verticalMode, const CppUIStyle& style);
    ~CppUIMain2() override;
    CppUIMain2(const CppUIMain2&) = delete;
    CppUIMain2& operator=(const CppUIMain2&) = delete;

    virtual TextStyle m_GetLinkTextStyle() { return m_style.m_linkTextStyle; }
    virtual TextStyle m_GetNormalTextStyle() { return m_style.m_normalTextStyle; }
    virtual int32_t m_GetExtraInset() { return 0; }
    // True unless the view rectangle is the last one, the tree has widgets
    // and a layout list exists.
    virtual bool m_NeedsRebuild(CQVRBaseApp_Edit& app, const CMRect& viewRect);
    virtual CMRect m_CalcRect(CQVRBaseApp_Edit& app);
    virtual void m_DrawFrame(Tarvex::Drawing& drawing, const CRealRect& rect, int32_t cornerKind);
    // The panel's own targets (m_AddBackgroundClickItems), then those of its
    // laid-out widgets.
    void m_AddClickItems(CQVRBaseApp_Edit& app, CClickList& list) override;
    // The target of the panel itself, under its widgets' (a root without a
    // laid-out extent adds none).
    virtual void m_AddBackgroundClickItems(CQVRBaseApp_Edit& app, CClickList& list);
    virtual CMRect m_GetRect();
    virtual void m_FocusFirstControl();
    virtual CMRect m_GetAvailableRect(CQVRBaseApp_Edit& app);
    virtual void m_Layout(CQVRBaseApp_Edit& app);
    virtual CppUIElement2* m_FindByName(const std::string& name);
    virtual CppUIImage2* m_FindImage(const std::string& name);
    virtual bool m_CanRaiseForTextEntry() { return true; }
    virtual bool m_CanAutoFocus() { return true; }
    // The widget that opened this UI (sub-toolbars); empty by default.
    virtual std::shared_ptr<CppUIElement2> m_GetOpener() { return {}; }
    virtual int32_t m_OnPointerDown(CQVRBaseApp_Edit& /*app*/, const CMPoint& /*pixel*/) { return 0; }
    virtual int32_t m_OnPointerEvent(CQVRBaseApp_Edit& /*app*/, const CMPoint& /*pixel*/, int32_t /*flag*/)
    {
        return 0;
    }
    virtual bool m_HasElementNamed(const std::string& /*name*/) { return false; }
    // Told by a text box or drop-down without a change action of its own.
    virtual void m_OnTextBoxChanged(CurrentCycle& /*cycle*/, UIEltPlatformControl& /*control*/) { }
    virtual void m_OnDropDownChanged(CurrentCycle& /*cycle*/, UIEltPlatformControl& /*control*/) { }
    virtual void m_RepaintText(CQVRBaseApp_Edit& /*app*/) { }
    std::string m_GetName() const override { return m_name; }

    // ---- the frame's view of the root ------------------------------------------
    // Makes the widgets (dialogs, toolbars and panels override it to make
    // theirs first) and lays them out; the three flags are the caller's.
    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    // The panel's background and frame, then every laid-out widget.
    void m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second,
                int third) override;
    CMRect m_GetScreenRect() const override;
    // A root drawn alone hides the dialogs beneath it.
    bool m_HidesLowerDialogs() const override { return m_drawAlone; }

    // ---- operations -------------------------------------------------------------
    // The widget's layout rectangle offset by the origin; empty without a
    // layout list or for a widget not in it.
    CMRect m_GetElementRect(const CppUIElement2* element) const;
    // Forgets the layout and the widgets (the focus-done flag stays).
    void m_ClearLayout();
    void m_BuildLayout(CQVRBaseApp_Edit& app);
    // Sets the text widget's text, lays out again and repaints the union of
    // its old and new rectangles.
    void m_UpdateText(CurrentCycle& cycle, CppUIText2& text, const std::string& newText);
    // Esc and Enter click the first widget with that shortcut text; Ctrl-V
    // pastes. True when the key was used.
    bool m_OnKey(CQVRBaseApp_Edit& app, const KeyboardState& key);
    void m_ClickByShortcut(CQVRBaseApp_Edit& app, const std::string& shortcut);
    // The text boxes' Tab order (drop-downs take no part); null for a control
    // not in the list.
    UIEltPlatformControl* m_NextPlatformControl(const UIEltPlatformControl* control);
    UIEltPlatformControl* m_PreviousPlatformControl(const UIEltPlatformControl* control);
    // Registers a hosting widget in the text-box or drop-down list.
    void m_RegisterTextBox(const std::shared_ptr<CppUIElement2>& widget) { m_textBoxes.push_back(widget); }
    void m_RegisterDropDown(const std::shared_ptr<CppUIElement2>& widget) { m_dropDowns.push_back(widget); }

    CQVRBaseApp_Edit& m_GetApp() const { return *m_app; }
    const CppUIStyle& m_GetStyle() const { return m_style; }
    const CppUILayoutList* m_GetLayoutList() const { return m_layout.get(); }
    CMPoint m_GetOrigin() const { return m_origin; }

    std::string m_name;
    std::shared_ptr<CppUIRootContainer> m_root;
    CQVRBaseApp_Edit* m_app = nullptr;
    CMPoint m_origin;
    std::vector<std::weak_ptr<CppUIElement2>> m_textBoxes;
    std::vector<std::weak_ptr<CppUIElement2>> m_dropDowns;
    std::unique_ptr<CppUILayoutList> m_layout;
    CppUIStyle m_style;
    bool m_focusDone = false;
    CMRect m_lastAvailableRect;
    // Drawn alone: nothing beneath it, and no dialog beneath it takes clicks.
    bool m_drawAlone = false;
    // What the panel's own target stands for.
    std::shared_ptr<CppUIPanelBackground> m_background = std::make_shared<CppUIPanelBackground>();
    // Counts the layout lists made and dropped, so that what is worked out
    // from one list can tell when the list changed.
    uint64_t m_layoutGeneration = 0;

    // ---- dialogs' pointer hooks and shared columns --------------------------------
    // A drag handed to the top dialog (pressed: the button is held); nothing
    // in the base.
    virtual void m_OnPointerDrag(CQVRBaseApp_Edit& /*app*/, bool /*pressed*/, const CMPoint& /*pixel*/) { }
    // The hovered target changed while this dialog is on top; nothing in the
    // base.
    virtual void m_OnHoverChanged(CQVRBaseApp_Edit& /*app*/) { }
    // A column as wide as the caption measured in the normal button set's
    // caption style, plus 16.
    std::shared_ptr<CppUIColumn> m_AddTextButtonColumn(CppUIColumnSet& columns, const std::string& caption);

protected:
    // The placed rectangle of the UI: the root's rectangle in the available
    // one, raised for text entry on a touch screen.
    CMRect m_PlaceUI(CQVRBaseApp_Edit& app, const CMRect& available, CQVRDrawTextMeasurer* measurer);
};

} // namespace Tarvex::editor::ui
