#pragma once

// The "Shadow Options" page of the plan's 2D style: the walls' shadow
// direction, length and depth, and the items' shadows. The length and depth
// rows work only while the walls cast shadows.

#include <cstdint>
#include <memory>

#include "ui/ClickableAction.h"
#include "ui/styles/StylePage.h"

namespace Tarvex::editor::ui {

class UIDlg2dShadows : public StylePage {
public:
    static constexpr const char* kName = "UIDlg2dShadows";

    explicit UIDlg2dShadows(CQVRBaseApp_Edit& app);
    ~UIDlg2dShadows() override;

    void m_BuildRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows) override;
    void m_AddWallShadowRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows);
    void m_AddItemShadowRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows);

    class UpdateWallShadowDirection : public ClickableAction {
    public:
        explicit UpdateWallShadowDirection(int32_t value) : m_value(value) { }
        bool RunAction(CurrentCycle& cycle) override;
        int32_t m_value;
    };
    // Usable while the walls cast shadows (asked of the style each time).
    class UpdateWallShadowSize : public ClickableAction {
    public:
        UpdateWallShadowSize(CQVRBaseApp_Edit& app, int32_t value) : m_app(&app), m_value(value) { }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        CQVRBaseApp_Edit* m_app;
        int32_t m_value;
    };
    class UpdateWallShadowLightness : public ClickableAction {
    public:
        UpdateWallShadowLightness(CQVRBaseApp_Edit& app, int32_t value) : m_app(&app), m_value(value) { }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        CQVRBaseApp_Edit* m_app;
        int32_t m_value;
    };
    class UpdateItemShadow : public ClickableAction {
    public:
        explicit UpdateItemShadow(int32_t value) : m_value(value) { }
        bool RunAction(CurrentCycle& cycle) override;
        int32_t m_value;
    };
};

} // namespace Tarvex::editor::ui
