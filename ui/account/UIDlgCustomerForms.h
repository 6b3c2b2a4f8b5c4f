#pragma once

// The two small forms the choose-customer dialog opens on top of itself: the
// edit form changes a customer's e-mail and name on the service, the new
// form adds a customer. Both check the e-mail, show the first failed check in
// a red message row and stay open; a success updates the account's list and
// closes the form together with the choose-customer dialog beneath it. A
// customer added while transferring a plan leads back to a choose-customer
// dialog in transfer mode with that customer chosen.

#include <cstdint>
#include <memory>
#include <string>

#include "api/ApiCallAction.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"

namespace Tarvex::editor::ui {

class CppUIText2;
class CppUITextBox2;

// The e-mail check both forms make: the whole text matches the pattern.
bool IsCustomerEmail(const std::string& email);

// What the forms share: two labelled boxes and the message row.
class UIDlgCustomerForm : public CppUIDialog2 {
public:
    UIDlgCustomerForm(CQVRBaseApp_Edit& app, std::string name);

    std::string m_GetEmailText() const;
    std::string m_GetNameText() const;
    std::string m_GetMessage() const;
    void m_ShowMessage(CurrentCycle& cycle, const std::string& text);
    // Whether the e-mail can be sent: one was typed and it reads as an
    // address; otherwise the form says which is wrong.
    bool m_CheckEmail(CurrentCycle& cycle, const std::string& email);

    std::shared_ptr<CppUITextBox2> m_emailBox;
    std::shared_ptr<CppUITextBox2> m_nameBox;
    std::shared_ptr<CppUIText2> m_message;

protected:
    // The form's rows under the title, with the boxes' names and texts and
    // the Save action.
    static void m_BuildForm(const std::shared_ptr<UIDlgCustomerForm>& form, CQVRBaseApp_Edit& app,
                            const std::string& title, const char* emailName, const std::string& email,
                            const char* nameName, const std::string& name, std::shared_ptr<CAction> save);
};

class UIDlgEditCustomer : public UIDlgCustomerForm {
public:
    // The form filled with the customer's e-mail and name; null when the id
    // names no entry of the list (nothing to edit).
    static std::shared_ptr<UIDlgEditCustomer> m_Make(CQVRBaseApp_Edit& app, int32_t customerId);
    UIDlgEditCustomer(CQVRBaseApp_Edit& app, int32_t customerId);

    class Save : public ClickableAction {
    public:
        explicit Save(std::weak_ptr<UIDlgEditCustomer> dialog) : m_dialog(std::move(dialog)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgEditCustomer> m_dialog;
    };
    // On success the entry takes the sent e-mail and name and two dialogs
    // close (the form and the choose-customer dialog).
    class EditCustomerApiResult : public api::ApiCallAction {
    public:
        EditCustomerApiResult(std::weak_ptr<UIDlgEditCustomer> dialog, int32_t customerId, std::string email,
                              std::string name)
            : m_dialog(std::move(dialog)), m_customerId(customerId), m_email(std::move(email)), m_name(std::move(name))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgEditCustomer> m_dialog;
        int32_t m_customerId;
        std::string m_email;
        std::string m_name;
    };

    int32_t m_customerId = 0;
};

class UIDlgNewCustomer : public UIDlgCustomerForm {
public:
    static std::shared_ptr<UIDlgNewCustomer> m_Make(CQVRBaseApp_Edit& app, int32_t mode, int32_t kind);
    UIDlgNewCustomer(CQVRBaseApp_Edit& app, int32_t mode, int32_t kind);

    class Save : public ClickableAction {
    public:
        explicit Save(std::weak_ptr<UIDlgNewCustomer> dialog) : m_dialog(std::move(dialog)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgNewCustomer> m_dialog;
    };
    // On success the list becomes the reply's, the plan's 2D (kind 0) or 3D
    // choice the new customer, and two dialogs close; in transfer mode a
    // choose-customer dialog opens with the new customer. A reply of id 0 is
    // "That customer already exists" in the form.
    class NewCustomerApiResult : public api::ApiCallAction {
    public:
        NewCustomerApiResult(std::weak_ptr<UIDlgNewCustomer> dialog, int32_t mode, int32_t kind)
            : m_dialog(std::move(dialog)), m_mode(mode), m_kind(kind)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgNewCustomer> m_dialog;
        int32_t m_mode;
        int32_t m_kind;
    };
    class ReopenChooseCustomerForTransfer : public CAction {
    public:
        explicit ReopenChooseCustomerForTransfer(int32_t customerId) : m_customerId(customerId) { }
        bool RunAction(CurrentCycle& cycle) override;
        int32_t m_customerId;
    };

    int32_t m_mode = 0;
    int32_t m_kind = 0;
};

} // namespace Tarvex::editor::ui
