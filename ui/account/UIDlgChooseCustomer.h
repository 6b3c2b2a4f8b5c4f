#pragma once

// The choose-customer dialog: a drop-down of the account's customers (by
// display text, byte order, "New customer..." first) with buttons that edit
// or delete the chosen customer, and a main button that either makes the
// customer the one the plan's 2D or 3D images are for (mode 0) or, after a
// question, transfers the open plan to the customer's own account (mode 1).
// Picking "New customer..." opens the new-customer form on top.
//
// The dialog's actions hold it weakly; a result that arrives after it closed
// does what needs no dialog and touches none.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/ApiCallAction.h"
#include "persistence/CustomerAndStyleInfo.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"

namespace Tarvex::editor::ui {

class CppUIDropDown;
class CppUIImageButton;

class UIDlgChooseCustomer : public CppUIDialog2 {
public:
    static constexpr const char* kName = "UIDlgChooseCustomer";

    // The dialog with its widget tree; the text becomes the drop-down's
    // current text (empty: nothing chosen). Mode 1 transfers the plan, 0
    // chooses for the images; kind 0 is the 2D format, 1 the 3D one.
    static std::shared_ptr<UIDlgChooseCustomer> m_Make(CQVRBaseApp_Edit& app, int32_t mode, int32_t kind,
                                                       const std::string& text = {});
    UIDlgChooseCustomer(CQVRBaseApp_Edit& app, int32_t mode, int32_t kind);

    // The drop-down's items: the "New customer..." text, then the display
    // texts of the entries with an e-mail, sorted by their bytes.
    static std::vector<std::string> m_DropDownItems(const CustomerAndStyleList& list, const std::string& newCustomer);
    // The text the drop-down shows now ("" without a control).
    std::string m_GetDropDownText() const;

    // Picking in the drop-down: "New customer..." opens the new-customer
    // form; nothing while a request is in flight.
    class OnChangeCustomer : public CAction {
    public:
        explicit OnChangeCustomer(std::weak_ptr<UIDlgChooseCustomer> dialog) : m_dialog(std::move(dialog)) { }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgChooseCustomer> m_dialog;
    };
    class EditCustomerOrStyleName : public ClickableAction {
    public:
        explicit EditCustomerOrStyleName(std::weak_ptr<UIDlgChooseCustomer> dialog) : m_dialog(std::move(dialog)) { }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgChooseCustomer> m_dialog;
    };
    class DeleteCustomerOrStyle : public ClickableAction {
    public:
        explicit DeleteCustomerOrStyle(std::weak_ptr<UIDlgChooseCustomer> dialog) : m_dialog(std::move(dialog)) { }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgChooseCustomer> m_dialog;
    };
    class UseThisCustomer : public ClickableAction {
    public:
        explicit UseThisCustomer(std::weak_ptr<UIDlgChooseCustomer> dialog) : m_dialog(std::move(dialog)) { }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgChooseCustomer> m_dialog;
    };
    class DeleteCustomerConfirmed : public ClickableAction {
    public:
        explicit DeleteCustomerConfirmed(std::weak_ptr<UIDlgChooseCustomer> dialog) : m_dialog(std::move(dialog)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgChooseCustomer> m_dialog;
    };
    // Removes the customer and takes the reply's image-set ids, then has the
    // dialog rebuilt; a failed or unreadable reply changes nothing.
    class DeleteCustomerApiResult : public api::ApiCallAction {
    public:
        DeleteCustomerApiResult(std::weak_ptr<UIDlgChooseCustomer> dialog, int32_t customerId, int32_t mode,
                                int32_t kind)
            : m_dialog(std::move(dialog)), m_customerId(customerId), m_mode(mode), m_kind(kind)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgChooseCustomer> m_dialog;
        int32_t m_customerId;
        int32_t m_mode;
        int32_t m_kind;
    };
    // Closes the dialogs down to the topmost choose-customer dialog and opens
    // a fresh one of the same mode and kind; nothing when none is left.
    class ReopenAfterDropDownChange : public CAction {
    public:
        ReopenAfterDropDownChange(int32_t mode, int32_t kind) : m_mode(mode), m_kind(kind) { }
        bool RunAction(CurrentCycle& cycle) override;
        int32_t m_mode;
        int32_t m_kind;
    };
    class TransferToThisCustomerConfirm : public ClickableAction {
    public:
        explicit TransferToThisCustomerConfirm(int32_t customerId) : m_customerId(customerId) { }
        bool RunAction(CurrentCycle& cycle) override;
        int32_t m_customerId;
    };
    class TransferPlanApiResult : public api::ApiCallAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // Both close the plan for good and show the start screen.
    class TransferRequested : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    class TransferCompleted : public TransferRequested { };

    std::shared_ptr<CppUIDropDown> m_dropDown;
    int32_t m_mode = 0;
    int32_t m_kind = 0;
    std::shared_ptr<CppUIImageButton> m_editButton;
    std::shared_ptr<CppUIImageButton> m_deleteButton;
};

// The result of "/SetCustomerOrStyleForPlan": on success the plan's image
// information takes the reply's disclaimer, set ids and 2D format, fresh
// previews are asked of the export role, then the follow-up is queued.
class SetCustomerOrStyleForPlanApiResult : public api::ApiCallAction {
public:
    explicit SetCustomerOrStyleForPlanApiResult(std::shared_ptr<CAction> followUp) : m_followUp(std::move(followUp))
    {
    }
    bool RunAction(CurrentCycle& cycle) override;
    std::shared_ptr<CAction> m_followUp;
    // The 3D choice's result: the reply's 3D format ("save3D") and a fresh
    // 3D preview instead of the 2D ones.
    bool m_is3d = false;
};

// Posts a customer request with the current plan's token: "/qirt/" + token
// + path. False when there is no request layer.
bool PostCustomerRequest(CurrentCycle& cycle, const std::string& path, const nlohmann::json& body,
                         std::shared_ptr<api::ApiCallAction> result);

} // namespace Tarvex::editor::ui
