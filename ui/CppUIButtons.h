#pragma once

// The clickable widgets beyond the plain push button: image buttons, the
// buttons of toolbars (which may run their action as soon as the pointer is
// over them), the add-item buttons of the catalogue, check boxes, radio
// buttons with their value table, and the widget hosting a platform
// drop-down list. They are made through the factories of CppUIContainer.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "core/TextStyle.h"
#include "editor/CAction.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIEltPlatformControl.h"

namespace Tarvex::editor::ui {

class CppUIToolbar;

// ---- toolbar buttons ------------------------------------------------------------------

// The screen rectangle a toolbar button answers for the point: empty while
// the point lies on its sub-toolbar's own panel (for a button of a
// sub-toolbar) or on the open sub-toolbar of its toolbar; otherwise its own.
CMRect ToolbarButtonRect(CQVRBaseApp_Edit& app, CppUIElement2& button, CppUIToolbar* toolbar,
                         const CMPoint& pixelPoint);
// The run-on-hover step: with the flag and an enabled action, the action is
// queued and the whole view redrawn.
void RunToolbarActionOnHover(CQVRBaseApp_Edit& app, bool runOnHover, const std::shared_ptr<CAction>& action);

// A push button of a toolbar.
class UIToolbarButton : public CppUIButton {
public:
    UIToolbarButton(CppUIToolbar* toolbar, CppUIElement2* parent, std::string name, const CppUIButtonStyle& look,
                    int32_t width, int32_t height, int32_t horizontalMode, int32_t verticalMode,
                    std::shared_ptr<CAction> action, std::string shortcut);

    CMRect GetRect(CQVRBaseApp_Edit& editor, const CMPoint& pixelPoint) override;
    // Run on hover, then the container hover test.
    CMRect GetRectAt(CQVRBaseApp_Edit& editor, const CMPoint& pixelPoint) override;
    CppUIToolbar* m_GetContainingToolbar() override { return m_toolbar; }

    bool m_runOnHover = false;
    CppUIToolbar* m_toolbar = nullptr;
};

// ---- image buttons ----------------------------------------------------------------------

class CppUIImageButton : public CppUIClickableElement2 {
public:
    // The inner image has this button as parent, the same name, size and
    // alignment, and is its only child.
    CppUIImageButton(CppUIElement2* parent, const std::string& imageName, int32_t width, int32_t height,
                     int32_t horizontalMode, int32_t verticalMode, std::shared_ptr<CAction> action,
                     std::string shortcut, int32_t hitMargin);

    bool IsClickable() override { return false; }
    // The target grows by the hit margin on every side when that is above 0.
    void m_AddClickItem(CClickList& list, const CMRect& screenRect, std::shared_ptr<CppUIElement2> self) override;
    // The inner image when its shown name is the one asked for.
    CppUIElement2* m_FindByName(const std::string& name) override;
    CppUIImage2* m_FindImage(const std::string& name) override;
    void m_CollectImages(const std::string& name, std::vector<CppUIImage2*>& found) override;

    std::shared_ptr<CppUIImage2> m_image;
    int32_t m_hitMargin = 0;
};

class CppUIToolbarImageButton : public CppUIImageButton {
public:
    CppUIToolbarImageButton(CppUIToolbar* toolbar, CppUIElement2* parent, const std::string& imageName, int32_t width,
                            int32_t height, int32_t horizontalMode, int32_t verticalMode,
                            std::shared_ptr<CAction> action, std::string shortcut, bool runOnHover);

    CMRect GetRect(CQVRBaseApp_Edit& editor, const CMPoint& pixelPoint) override;
    CMRect GetRectAt(CQVRBaseApp_Edit& editor, const CMPoint& pixelPoint) override;
    bool IsClickable() override { return true; }
    CppUIToolbar* m_GetContainingToolbar() override { return m_toolbar; }

    bool m_runOnHover = false;
    CppUIToolbar* m_toolbar = nullptr;
};

// The button that starts adding one catalogue item; its image name is the
// entry's key.
class CppUIAddItemButton : public CppUIToolbarImageButton {
public:
    using CppUIToolbarImageButton::CppUIToolbarImageButton;

    void m_AddClickItem(CClickList& list, const CMRect& screenRect, std::shared_ptr<CppUIElement2> self) override;
    // Looks the shown image name up in the catalogue and has the item adder
    // start adding that entry (nothing when the catalogue has no entry).
    void m_Activate(CurrentCycle& cycle, const CMPoint& plan, const CMPoint& pixel) override;
};

// The click target of an add-item button: a press or a click hands the
// button to the item adder.
class CppUIAddItemButtonClickItem : public CppUIElementClickItem2 {
public:
    CppUIAddItemButtonClickItem(const std::shared_ptr<CAction>& action, const CMRect& screenRect, std::string shortcut,
                                CppUIAddItemButton* button, std::weak_ptr<CppUIAddItemButton> weakButton);

    // On a touch screen a click on a button of a toolbar that is not a
    // sub-toolbar queues the action; otherwise it goes to the item adder.
    void m_OnClick(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel) override;
    void m_OnMouseDown(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel) override;
    // "Shortcut: " and the keys before the first ";", as they stand.
    std::string m_GetToolTip(int32_t part) const override;

    CppUIAddItemButton* m_button = nullptr;
    std::weak_ptr<CppUIAddItemButton> m_weakButton;
};

// ---- check boxes and radio buttons ------------------------------------------------------

// A tick image and a caption. A click runs the action; the box never changes
// its own state.
class CppUICheckbox : public CppUIClickableElement2 {
public:
    CppUICheckbox(CQVRBaseApp_Edit& app, CppUIElement2* parent, const std::string& caption, bool ticked,
                  const TextStyle& captionStyle, int32_t horizontalMode, int32_t verticalMode,
                  std::shared_ptr<CAction> action);

    // Its own screen rectangle, whatever the point; never hovered through it.
    CMRect GetRect(CQVRBaseApp_Edit& editor, const CMPoint& pixelPoint) override;
    CMRect GetRectAt(CQVRBaseApp_Edit& editor, const CMPoint& pixelPoint) override;
    bool IsClickable() override { return true; }
    void m_AddClickItem(CClickList& list, const CMRect& screenRect, std::shared_ptr<CppUIElement2> self) override;
    CppUIText2* m_FindText(const std::string& text) override;
    void m_CollectTexts(const std::string& text, std::vector<CppUIText2*>& found) override;

    int32_t m_boxSize = 13;
    std::shared_ptr<CppUITextWithinClickable> m_caption;
    std::shared_ptr<CppUIImage2> m_image;
    bool m_ticked = false;
};

class CppUIRadioButton : public CppUIClickableElement2 {
public:
    CppUIRadioButton(CppUIElement2* parent, const std::string& caption, const TextStyle& captionStyle,
                     int32_t horizontalMode, int32_t verticalMode, std::shared_ptr<CAction> action);

    CMRect GetRect(CQVRBaseApp_Edit& editor, const CMPoint& pixelPoint) override;
    CMRect GetRectAt(CQVRBaseApp_Edit& editor, const CMPoint& pixelPoint) override;
    bool IsClickable() override { return true; }
    // The target grows up and down by the vertical hit margin.
    void m_AddClickItem(CClickList& list, const CMRect& screenRect, std::shared_ptr<CppUIElement2> self) override;
    // The union of the image's and the caption's rectangles.
    CMRect m_CalcRect(CQVRBaseApp_Edit& app, const CMRect& content, CQVRDrawTextMeasurer* measurer) override;
    CppUIText2* m_FindText(const std::string& text) override;
    void m_CollectTexts(const std::string& text, std::vector<CppUIText2*>& found) override;
    void m_Select() override;
    void m_Deselect() override;

    std::shared_ptr<CppUITextWithinClickable> m_caption;
    std::shared_ptr<CppUIImage2> m_image;
};

// The value table of a group of radio buttons (or of buttons that act as
// one: text buttons show their selected look). Made shared by the dialog
// that keeps it; the buttons' click actions hold it weakly.
class CppUIRadioButtonSet : public std::enable_shared_from_this<CppUIRadioButtonSet> {
public:
    // The click action of a registered button.
    class ClickRadioButton : public ClickableAction {
    public:
        ClickRadioButton(std::weak_ptr<CppUIRadioButtonSet> set, int32_t value, bool reselect);

        // Selects the button of the value, queues the set's change action
        // and redraws; nothing when the button is selected already (unless
        // re-selectable) or the set has gone. Always handled.
        bool RunAction(CurrentCycle& cycle) override;
        // The change action's answer; true without one.
        bool IsEnabled() override;

        std::weak_ptr<CppUIRadioButtonSet> m_set;
        int32_t m_value = 0;
        bool m_reselect = false;
    };

    explicit CppUIRadioButtonSet(std::shared_ptr<CAction> changeAction);

    void m_AddButton(int32_t value, const std::shared_ptr<CppUIClickableElement2>& button);
    void m_AddButtonReselectable(int32_t value, const std::shared_ptr<CppUIClickableElement2>& button);
    // The value is the number of buttons registered before.
    void m_AddButtonNext(const std::shared_ptr<CppUIClickableElement2>& button);
    // Selects the first button of the value (none when no button has it);
    // queues nothing and asks for no redraw.
    void m_SetValue(int32_t value);
    void m_SetSelectedButton(const std::shared_ptr<CppUIClickableElement2>& button);
    // The selected button's value; 0 when none is selected or it has gone.
    int32_t m_GetValue() const;
    std::shared_ptr<CppUIClickableElement2> m_GetButton(int32_t value) const;

    std::vector<std::pair<int32_t, std::shared_ptr<CppUIClickableElement2>>> m_entries;
    std::weak_ptr<CppUIClickableElement2> m_selected;
    std::shared_ptr<CAction> m_changeAction;

private:
    void m_Register(int32_t value, const std::shared_ptr<CppUIClickableElement2>& button, bool reselect);
    void m_SelectOnly(const std::shared_ptr<CppUIClickableElement2>& button);
};

// ---- drop-downs ---------------------------------------------------------------------------

// The widget hosting a platform drop-down: the control's band spans the
// parent's content width, vertically centred in it.
class CppUIDropDown : public CppUIPlatformControlHost {
public:
    CppUIDropDown(CppUIElement2* parent, CQVRBaseApp_Edit& app, std::string name,
                  const std::vector<std::string>& choices, const std::string& textToSelect,
                  std::shared_ptr<CAction> changeAction);
    ~CppUIDropDown() override;

    UIEltPlatformControl* m_GetControl() const override { return m_control.get(); }
    int32_t m_DefaultBandHeight() const override { return 24; }

    std::unique_ptr<UIEltDropDownBase> m_control;
    std::string m_name;
};

} // namespace Tarvex::editor::ui
