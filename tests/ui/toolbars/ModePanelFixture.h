#pragma once

// A headless editor with real floor meshes, the room tools, the toolbars and
// the mode panels handed over as the program hands them over, and helpers
// that read a panel as the user reads it (left to right) and lay it out as
// the frame does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "editor/rooms/RoomTools.h"
#include "tests/editor/rooms/RealMeshCreatorScene.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIWidgets.h"
#include "ui/toolbars/TopToolbarChoice.h"
#include "ui/toolbars/Toolbars.h"
#include "ui/toolbars/UITTModePanels.h"
#include "ui/toolbars/UITTNewFloor.h"
#include "ui/toolbars/UITTRoomDrawing.h"

namespace tarvex_test {

// Widths the tests work out by hand: a quarter of the size a byte, half as
// much again in bold, truncated.
class PanelTestMeasurer : public CQVRDrawTextMeasurer {
public:
    Size m_MeasureText(const std::string& text, const std::string& /*fontName*/, double size, bool bold,
                       bool /*italic*/, bool /*underline*/) override
    {
        return {Width(text, size, bold), static_cast<int32_t>(size)};
    }
    Size m_MeasureTextInWidth(const std::string& text, const std::string& fontName, double size, bool bold, bool italic,
                              bool underline, float /*width*/) override
    {
        return m_MeasureText(text, fontName, size, bold, italic, underline);
    }
    std::vector<Line> m_SplitTextToLines(const std::string& text, const std::string& /*fontName*/, double size,
                                         bool bold, bool /*italic*/, bool /*underline*/, float /*width*/) override
    {
        return {Line{text, static_cast<float>(Width(text, size, bold))}};
    }
    static int32_t Width(const std::string& text, double size, bool bold)
    {
        return static_cast<int32_t>(static_cast<double>(text.size()) * size / 4.0 * (bold ? 1.5 : 1.0));
    }
};

// Feature switches of the start-up words the panels read.
inline constexpr std::size_t s_testLargerToolbarsSwitch = 10;
inline constexpr std::size_t s_testAllowLidarSwitch = 11;
inline constexpr std::size_t s_testKeepScaleSwitch = 5;

// What a panel shows, left to right: texts as they read, "[text]" for a
// link, "<text>" for a button, "*" for a bullet.
inline std::vector<std::string> ReadPanel(const Tarvex::editor::ui::CppUIMain2& panel)
{
    using namespace Tarvex::editor::ui;
    std::vector<std::string> read;
    if (const CppUILayoutList* list = panel.m_GetLayoutList())
        for (const auto& entry : *list) {
            const std::shared_ptr<CppUIElement2> widget = entry.element.lock();
            if (dynamic_cast<CppUIImage2*>(widget.get()))
                read.emplace_back("*");
            else if (auto* caption = dynamic_cast<CppUITextWithinClickable*>(widget.get()))
                read.push_back(dynamic_cast<CppUIHyperlink2*>(caption->m_parent) ? "[" + caption->m_text + "]"
                                                                                 : "<" + caption->m_text + ">");
            else if (auto* text = dynamic_cast<CppUIText2*>(widget.get()))
                read.push_back(text->m_text);
        }
    return read;
}

// The link of the panel showing the text; null when none.
inline std::shared_ptr<Tarvex::editor::ui::CppUIHyperlink2> LinkOf(const Tarvex::editor::ui::CppUIMain2& panel,
                                                                   const std::string& text)
{
    using namespace Tarvex::editor::ui;
    if (const CppUILayoutList* list = panel.m_GetLayoutList())
        for (const auto& entry : *list)
            if (auto link = std::dynamic_pointer_cast<CppUIHyperlink2>(entry.element.lock()))
                if (link->m_caption && link->m_caption->m_text == text)
                    return link;
    return {};
}

// Lays the panel out as the frame does: the panels that build on layout
// build first.
inline void LayPanel(CQVRBaseApp_Edit& editor, Tarvex::editor::ui::CppUIMain2& panel)
{
    using namespace Tarvex::editor::ui;
    if (auto* quickDraw = dynamic_cast<UITTQuickDraw*>(&panel))
        quickDraw->m_Build(editor);
    else if (auto* newFloor = dynamic_cast<UITTNewFloorQuickDraw*>(&panel))
        newFloor->m_Build(editor);
    else if (auto* addItem = dynamic_cast<UITTAddItem*>(&panel); addItem && addItem->m_root->m_children.empty())
        addItem->m_Build(editor);
    panel.m_Layout(editor);
}

// The scene: one floor, the main floor, open in the editor; the toolbars,
// room tools and mode panels installed.
struct ModePanelScene : ::testing::Test, RealMeshCreatorScene {
    ModePanelScene()
    {
        editor.m_textMeasurer = std::make_unique<PanelTestMeasurer>();
        floor->m_isMainFloor = true;
        toolbars = Tarvex::editor::ui::InstallToolbars(editor);
        Tarvex::editor::ui::InstallModePanels(editor);
        Tarvex::editor::ui::CreateToolbars(editor);
    }

    // The frame's top toolbar and its name.
    std::shared_ptr<Tarvex::editor::FramePanel> Top() { return ui->m_GetUi(editor)->topToolbar; }
    std::string TopName()
    {
        const auto top = Top();
        return top ? top->m_GetName() : std::string();
    }
    // The top toolbar as a toolkit root, laid out.
    std::shared_ptr<Tarvex::editor::ui::CppUIMain2> LaidTop()
    {
        auto top = std::dynamic_pointer_cast<Tarvex::editor::ui::CppUIMain2>(Top());
        if (top)
            LayPanel(editor, *top);
        return top;
    }
    // Runs the scheduled passes (the queue) until none is left.
    void Settle() { editor.m_RunScheduledPasses(); }
    // Clicks the link of the top toolbar showing the text and runs what it
    // queued.
    void ClickLink(const std::string& text)
    {
        const auto top = LaidTop();
        ASSERT_TRUE(top);
        const auto link = LinkOf(*top, text);
        ASSERT_TRUE(link) << text << " in " << top->m_name;
        link->m_OnClick(editor);
        editor.m_WakeUp();
        Settle();
    }
    // The top toolbar's element of the key name pressed, then the queue run.
    void PressKey(const std::string& key)
    {
        const auto top = LaidTop();
        ASSERT_TRUE(top);
        top->m_ClickByShortcut(editor, key);
        editor.m_WakeUp();
        Settle();
    }
    std::shared_ptr<CFloor> AddFloor()
    {
        auto added = plan->m_AddFloor(plan->m_floors.size());
        return added;
    }
    void MakeCurrent(const std::shared_ptr<CFloor>& which)
    {
        plan->m_currentFloor = which;
        plan->m_ResetCurrentRoom();
    }
    void Update() { editor.m_UpdateToolbarAndHint(); }

    std::shared_ptr<Tarvex::editor::ui::Toolbars> toolbars;
};

} // namespace tarvex_test
