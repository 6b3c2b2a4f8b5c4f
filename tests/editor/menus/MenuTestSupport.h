#pragma once

// What the item-menu tests share: a menu whose rows the test appends, for a
// target rectangle the test sets, and a recording surface that also records
// where named images go.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/ActionQueue.h"
#include "editor/CAction.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/ClickItem.h"
#include "editor/menus/ItemMenuRows.h"
#include "tests/support/DisplayListText.h"
#include "tests/support/RecordingDrawing.h"

namespace tarvex_test {

class TestItemMenu : public Tarvex::editor::CItemMenu {
public:
    bool IsClickOnTarget(const Tarvex::editor::ClickItem& clicked) const override
    {
        return ownTarget != nullptr && clicked.m_GetObject() == ownTarget;
    }
    void BuildMenu(CQVRBaseApp_Edit& /*editor*/) override
    {
        if (build)
            build(*this);
    }
    CMRect GetItemRect(CQVRBaseApp_Edit& /*editor*/) override { return target; }
    bool IsValid() const override { return valid; }
    void OnArrowKey(CQVRBaseApp_Edit& /*editor*/, Tarvex::editor::KeyboardState::Kind key) override
    {
        arrowKeys.push_back(key);
    }

    // The rows the menu builds when opened.
    std::function<void(TestItemMenu&)> build;
    CMRect target = CMRect(100, 100, 140, 140);
    bool valid = true;
    const CQVRObject* ownTarget = nullptr;
    std::vector<Tarvex::editor::KeyboardState::Kind> arrowKeys;
};

// An action whose row is greyed.
class NeverEnabled : public CAction {
public:
    bool IsEnabled() override { return false; }
};

// The actions queued so far, taken off the editor's queue.
inline std::vector<std::shared_ptr<CAction>> DrainQueue(CQVRBaseApp_Edit& editor)
{
    std::vector<std::shared_ptr<CAction>> queued;
    std::shared_ptr<CAction> action;
    while (editor.m_actionQueue->m_TryPopFront(action))
        queued.push_back(action);
    return queued;
}

// A row as the tests compare it: "-" for a separator, "(o) " or "( ) "
// before a radio row's text, "[x] " or "[ ] " before a tick box's, and
// "(off) " before a row greyed by its action.
inline std::string RowDescription(const Tarvex::editor::CItemMenuBar& row)
{
    if (row.IsSeparator())
        return "-";
    std::string prefix;
    if (const auto radio = std::dynamic_pointer_cast<Tarvex::editor::MenuRadioButtonBarDraw>(row.m_drawer))
        prefix = radio->m_selected ? "(o) " : "( ) ";
    else if (const auto box = std::dynamic_pointer_cast<Tarvex::editor::MenuBarDrawCheckbox>(row.m_drawer))
        prefix = box->m_ticked ? "[x] " : "[ ] ";
    if (row.m_action && !row.m_action->IsEnabled())
        prefix = "(off) " + prefix;
    return prefix + row.GetText();
}

inline std::vector<std::string> RowDescriptions(const Tarvex::editor::CItemMenu& menu)
{
    std::vector<std::string> texts;
    for (const auto& row : menu.m_rows)
        texts.push_back(row ? RowDescription(*row) : std::string());
    return texts;
}

class ImageRecordingDrawing : public RecordingDrawing {
public:
    bool m_DrawImageByNameInRect(const std::string& name, const CMRect& rect, bool fit, bool /*faded*/) override
    {
        calls.push_back("image " + name + " in " + R(rect) + (fit ? " fit" : " natural"));
        return false;
    }
    // The sizes of the images the test names; others are unknown (0 by 0).
    CMPoint m_GetImageSizeByName(const std::string& name) override
    {
        const auto found = imageSizes.find(name);
        return found != imageSizes.end() ? found->second : CMPoint();
    }
    std::map<std::string, CMPoint> imageSizes;
};

} // namespace tarvex_test
