#pragma once

// The 2D options dialog, beside the plan's 2D preview: e-mail or download
// the plan's 2D images (or, on devices without downloads, see the plan's
// integration ID), change their style, say whom the plan is for (the user or
// one of the account's customers) and, for a customer, move the plan into
// that customer's account. Each build reads the plan's customer afresh and
// picks one of two layouts from it.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"

namespace Tarvex::editor::ui {

class CppUIRadioButtonSet;
class CppUIRowSet;

// The e-mail address, respectively the name, of the customer the plan's 2D
// images are for; "" when the 2D format names no listed entry.
std::string GetPlanCustomerEmail(const CQVRBaseApp_Edit& app);
std::string GetPlanCustomerName(const CQVRBaseApp_Edit& app);
// Whether the plan is for a customer: the 2D format names a listed entry
// other than the account's own, and that entry has an e-mail address.
bool IsPlanForCustomer(const CQVRBaseApp_Edit& app);
// The customer's address for a customer's plan, else the address last used
// to log in ("" when none is known).
std::string GetEmailAddressForOptions(const CQVRBaseApp_Edit& app);

class UIDlg2dOptions : public CppUIDialog2 {
public:
    static constexpr const char* kName = "UIDlg2dOptions";

    explicit UIDlg2dOptions(CQVRBaseApp_Edit& app);
    ~UIDlg2dOptions() override;

    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    void m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third) override;

    // The change action of "This plan is for:". It acts on the plan's
    // current customer, not on the value clicked: a customer's plan goes
    // back to the account's own entry (posted to the service), any other
    // plan opens the customer chooser.
    class OnChangeThisPlanIsFor : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // Opens the 2D style dialog through the styles role; disabled while
    // the account's style choice is locked (3) or no styles role is set.
    class ChangeStyle : public ClickableAction {
    public:
        explicit ChangeStyle(CQVRBaseApp_Edit& app) : m_app(&app) { }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        CQVRBaseApp_Edit* m_app;
    };
    // Asks whether to move the plan to the customer's account; Yes goes on
    // with the transfer.
    class TransferToCustomer : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // Copies the integration ID (the text given) to the clipboard.
    class CopyIntegrationID : public ClickableAction {
    public:
        explicit CopyIntegrationID(std::string id) : m_id(std::move(id)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::string m_id;
    };

    // Made anew by every build.
    std::shared_ptr<CppUIRadioButtonSet> m_planIsForSet;
    // Whether the last build showed the customer's layout.
    bool m_forCustomer = false;

private:
    void m_AddThisPlanIsForRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows, bool forCustomer);
    void m_AddEmailRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows, bool forCustomer);
    void m_AddDownloadRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows);
    void m_AddIntegrationIdRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows);
    void m_AddTransferRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows);
    void m_AddChangeStyleRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows, bool forCustomer);
};

} // namespace Tarvex::editor::ui
