#pragma once

// The link panels drawn over the plan beside the bottom toolbar. So far the
// bottom-right one: the current room's name with the links to its
// description menu and its EPC settings menu. Each panel is made again
// whenever its layout has been dropped (the current room changed).

#include <cstdint>
#include <memory>
#include <string>

#include "core/TextStyle.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIMain2.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor::ui {

class CppUIColumnSet;

class UILinks : public CppUIMain2 {
public:
    UILinks(CQVRBaseApp_Edit& app, std::string name, int32_t width, int32_t height, int32_t horizontalMode,
            int32_t verticalMode, const CppUIStyle& style);
    ~UILinks() override;

    // 1 the EPC links, 2 the wall-height links, 3 the bottom-right links.
    virtual int32_t m_GetLinksKind() const = 0;
    int32_t m_GetLinksMode() const override { return m_GetLinksKind(); }

    // A column as wide as the text in the style plus 8 pixels, holding the
    // text as a link that runs the action.
    void m_AddLink(CQVRBaseApp_Edit& app, CppUIColumnSet& columns, const TextStyle& style, const std::string& text,
                   const std::shared_ptr<CAction>& action);
    // The panels' bold label style and dark blue link style, at the UI font
    // size of role 13.
    TextStyle m_LabelStyle(CQVRBaseApp_Edit& app) const;
    TextStyle m_LinkStyle(CQVRBaseApp_Edit& app) const;
    // The width of the text in the style (0 without a text measurer).
    static int32_t m_MeasureWidth(CQVRBaseApp_Edit& app, const std::string& text, const TextStyle& style);

    int32_t m_first = 3;
    int32_t m_second = 0;
};

class UIBottomRightLinks : public UILinks {
public:
    UIBottomRightLinks(CQVRBaseApp_Edit& app, int32_t width, int32_t height, int32_t horizontalMode,
                       int32_t verticalMode);

    int32_t m_GetLinksKind() const override { return 3; }
    // Made anew when the layout was dropped, otherwise placed again.
    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    void m_BuildLinks(CQVRBaseApp_Edit& app);

    // Open the menus above their links.
    class OpenDescriptionMenu : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    class OpenEPCSettingsMenu : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
};

} // namespace Tarvex::editor::ui
