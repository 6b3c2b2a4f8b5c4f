#pragma once

// What the item-menu tests share: a menu whose rows the test appends, for a
// target rectangle the test sets, and a recording surface that also records
// where named images go.

#include <memory>
#include <string>
#include <vector>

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
    CMRect GetItemRect(CQVRBaseApp_Edit& /*editor*/) override { return target; }
    bool IsValid() const override { return valid; }
    void OnArrowKey(CQVRBaseApp_Edit& /*editor*/, Tarvex::editor::KeyboardState::Kind key) override
    {
        arrowKeys.push_back(key);
    }

    CMRect target = CMRect(100, 100, 140, 140);
    bool valid = true;
    const CQVRObject* ownTarget = nullptr;
    std::vector<Tarvex::editor::KeyboardState::Kind> arrowKeys;
};

class ImageRecordingDrawing : public RecordingDrawing {
public:
    bool m_DrawImageByNameInRect(const std::string& name, const CMRect& rect, bool fit, bool /*faded*/) override
    {
        calls.push_back("image " + name + " in " + R(rect) + (fit ? " fit" : " natural"));
        return false;
    }
};

} // namespace tarvex_test
