#pragma once

// Stand-in platform controls and the factory that makes them: each records
// what the toolkit asks of its native part (creation, placing, hiding and
// showing, focus, the text), and tests act as the user through them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CMRect.h"
#include "ui/UIEltPlatformControl.h"

namespace tarvex_test {

// What a stand-in control's native part was asked to do, in order
// ("create", "place 10,20-110,38", "hide", "show", "focus", "setText abc").
struct ControlRecord {
    std::vector<std::string> events;
    int m_Count(const std::string& prefix) const;
};

class StandInTextBox : public Tarvex::editor::ui::UIEltTextBoxBase {
public:
    void m_Create(CQVRBaseApp_Edit& app) override;
    void m_SetNativeFocus() override;
    std::string m_GetText() override { return m_text; }
    void m_SetText(const std::string& text) override;
    // The user types: the native text changes and the control tells the
    // toolkit.
    void m_Type(Tarvex::editor::CurrentCycle& cycle, const std::string& text) { m_OnChanged(cycle, text); }

    std::string m_text;
    ControlRecord record;

protected:
    void m_ShowNative(bool shown) override;
    void m_PlaceNative(const CMRect& inner) override;
};

class StandInDropDown : public Tarvex::editor::ui::UIEltDropDownBase {
public:
    void m_Create(CQVRBaseApp_Edit& app) override;
    // The selected item's text; empty when nothing is selected.
    std::string m_GetText() override;
    // Selects the first item equal to the text; no change when there is none.
    void m_SetText(const std::string& text) override;
    int32_t m_GetHeight() override { return m_height; }

    int m_selected = -1;
    // The native control's height (24 unless a test sets another).
    int32_t m_height = 24;
    ControlRecord record;

protected:
    void m_ShowNative(bool shown) override;
    void m_PlaceNative(const CMRect& inner) override;
};

class StandInFactory : public Tarvex::editor::ui::CUIFactory {
public:
    std::unique_ptr<Tarvex::editor::ui::UIEltTextBoxBase>
    m_CreateTextBox(CQVRBaseApp_Edit& app, const std::string& emptyText, const std::string& name,
                    const std::string& initialText, const std::string& extraText, bool multiLine) override;
    std::unique_ptr<Tarvex::editor::ui::UIEltDropDownBase>
    m_CreateDropDown(CQVRBaseApp_Edit& app, const std::string& emptyText, const std::string& name,
                     const std::vector<std::string>& choices, const std::string& textToSelect) override;

    // The controls made, in order (owned by their widgets).
    std::vector<StandInTextBox*> textBoxes;
    std::vector<StandInDropDown*> dropDowns;
    // The names the controls were made with.
    std::vector<std::string> names;
};

} // namespace tarvex_test
