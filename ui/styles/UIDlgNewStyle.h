#pragma once

// The new-style dialog: the name of a new saved style, which the service
// makes; the new style becomes the plan's 2D (kind 0) or 3D (kind 1) style.
// An empty name is refused here; a name the account has already is refused
// by the service ("Style already exists") and the next Save clears the
// message. After a 2D style is made, the 2D "Change Style" dialog is reopened
// with it, this dialog closed with it.

#include <cstdint>
#include <memory>
#include <string>

#include "api/ApiCallAction.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"

namespace Tarvex::editor::ui {

class CppUIText2;
class CppUITextBox2;

class UIDlgNewStyle : public CppUIDialog2 {
public:
    static constexpr const char* kName = "UIDlgNewStyle";

    static std::shared_ptr<UIDlgNewStyle> m_Make(CQVRBaseApp_Edit& app, int32_t kind);
    UIDlgNewStyle(CQVRBaseApp_Edit& app, int32_t kind);
    ~UIDlgNewStyle() override;

    bool m_HasTextEntry() override { return true; }
    bool m_ClosesOnResize() const override { return true; }

    // The name typed ("" without a box).
    std::string m_GetStyleName() const;
    void m_ShowMessage(CurrentCycle& cycle, const std::string& text);

    class Save : public ClickableAction {
    public:
        explicit Save(std::weak_ptr<UIDlgNewStyle> dialog) : m_dialog(std::move(dialog)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgNewStyle> m_dialog;
    };
    // The service's answer: the new id (0 when the name is taken) and the
    // account's whole list.
    class NewStyleApiResult : public api::ApiCallAction {
    public:
        NewStyleApiResult(std::weak_ptr<UIDlgNewStyle> dialog, int32_t kind) : m_dialog(std::move(dialog)), m_kind(kind)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgNewStyle> m_dialog;
        int32_t m_kind;
    };

    int32_t m_kind = 0;
    std::shared_ptr<CppUITextBox2> m_nameBox;
    std::shared_ptr<CppUIText2> m_message;
};

} // namespace Tarvex::editor::ui
