#pragma once

// The on-screen number pad: a UI root at the right edge of the plan view
// with the digit keys, the decimal key, the units key, Backspace and Enter.
// It holds the typed text, takes keys from the keyboard and its buttons,
// shows the typed (or the current) value in a label at the target with a
// curved connector, and hands the text to the open NumberPad on Enter.

#include <cstdint>
#include <memory>
#include <string>

#include "core/CMPoint.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIMain2.h"

namespace Tarvex::editor::ui {

class CQVRIfcUI;
class NumberPad;

// The pad's root: its rectangle ends above the bottom toolbar and reaches
// the view's top when the top toolbar leaves room on its right.
class UINumberPadContainer : public CppUIRootContainer {
public:
    using CppUIRootContainer::CppUIRootContainer;
    CMRect m_CalcRect(CQVRBaseApp_Edit& app, const CMRect& content, CQVRDrawTextMeasurer* measurer) override;
};

class UINumberPadCpp : public CppUIMain2 {
public:
    class OnNumPadDigit : public ClickableAction {
    public:
        explicit OnNumPadDigit(std::string digit) : m_digit(std::move(digit)) { }
        bool RunActionWithApp(CQVRBaseApp_Edit& app) override;
        std::string m_digit;
    };
    class OnNumPadDot : public ClickableAction {
    public:
        bool RunActionWithApp(CQVRBaseApp_Edit& app) override;
    };
    // Enabled while the open model lets the units change.
    class OnNumPadUnits : public ClickableAction {
    public:
        explicit OnNumPadUnits(CQVRBaseApp_Edit& app) : m_app(&app) { }
        bool RunActionWithApp(CQVRBaseApp_Edit& app) override;
        bool IsEnabled() override;
        CQVRBaseApp_Edit* m_app;
    };
    // Enabled while there is text.
    class Backspace : public ClickableAction {
    public:
        explicit Backspace(CQVRBaseApp_Edit& app) : m_app(&app) { }
        bool RunActionWithApp(CQVRBaseApp_Edit& app) override;
        bool IsEnabled() override;
        CQVRBaseApp_Edit* m_app;
    };
    // Enabled while the text converts to a positive value.
    class Enter : public ClickableAction {
    public:
        explicit Enter(CQVRBaseApp_Edit& app) : m_app(&app) { }
        bool RunActionWithApp(CQVRBaseApp_Edit& app) override;
        bool IsEnabled() override;
        CQVRBaseApp_Edit* m_app;
    };
    // The close button: the pad and its model go at once.
    class CloseNumberPad : public ClickableAction {
    public:
        explicit CloseNumberPad(CQVRBaseApp_Edit& app) : m_app(&app) { }
        bool RunActionWithApp(CQVRBaseApp_Edit& app) override;
        bool IsEnabled() override;
        CQVRBaseApp_Edit* m_app;
    };
    // Switches the plan between metres and feet and keeps the choice.
    class ToggleUnits : public CAction {
    public:
        bool RunActionWithApp(CQVRBaseApp_Edit& app) override;
    };
    // Deletes the open pad (if any), then queues the follow-up.
    class DeleteNumpad : public CAction {
    public:
        explicit DeleteNumpad(std::shared_ptr<CAction> followUp = {}) : m_followUp(std::move(followUp)) { }
        bool RunActionWithApp(CQVRBaseApp_Edit& app) override;
        std::shared_ptr<CAction> m_followUp;
    };

    // 186 wide; 345 high on a view 650 or more high, else 320.
    explicit UINumberPadCpp(CQVRBaseApp_Edit& app);

    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    // The widgets, then the value label at the target and the connector.
    void m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third) override;

    // Makes the widget tree and lays it out.
    void m_BuildTree(CQVRBaseApp_Edit& app);
    // The keyboard; true when the key was used.
    bool m_OnKey(CQVRBaseApp_Edit& app, const KeyboardState& key);
    void m_AppendDigit(CQVRBaseApp_Edit& app, const std::string& digit);
    void m_AppendDecimalMark(CQVRBaseApp_Edit& app);
    void m_OnBackspace(CQVRBaseApp_Edit& app);
    void m_OnEsc(CQVRBaseApp_Edit& app);
    void m_QueueToggleUnits(CQVRBaseApp_Edit& app);
    // The text is empty while the room creator or QuickDraw runs.
    bool m_IsCloseBlocked(CQVRBaseApp_Edit& app);
    // Before each frame: the anchor follows the pad while the model's target
    // lives; otherwise the pad and its model are deleted at once.
    void m_UpdateAnchor(CQVRIfcUI& ifc);
    void m_DrawConnector(Tarvex::Drawing& drawing, const CMRect& rect, NumberPad& model);
    // The label's text: the typed text, else the current value when asked
    // for; "'" for the first "." in feet.
    std::string m_GetLabelText(NumberPad& model, int drawingUnits);

    std::string m_entryText;
    uint8_t m_showCurrentValue = 0;
    CMPoint m_anchor;
};

} // namespace Tarvex::editor::ui
