#pragma once

// The address form: four address lines, the town, the postcode and the
// client's own reference of the open plan. OK writes the values into the
// plan (one undo step "Change address" when any of them changed), then
// checks the first line and the postcode against the "CountryCode" setting:
// on success the form closes and the follow-up (a save that waited for the
// address) runs after it; otherwise the form stays open with a message
// saying what is missing, and the values stay in the plan.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"

namespace Tarvex::editor::ui {

class CppUIText2;
class CppUITextBox2;

class UIDlgAddress2 : public CppUIDialog2 {
public:
    // The boxes in their order.
    enum Box { Address0, Address1, Address2, Address3, Town, Postcode, Reference, BoxCount };

    UIDlgAddress2(CQVRBaseApp_Edit& editor, std::shared_ptr<CAction> followUp);
    // The form with its widgets, filled from the open plan.
    static std::shared_ptr<UIDlgAddress2> m_Make(CQVRBaseApp_Edit& editor, std::shared_ptr<CAction> followUp);

    // The four lines the form shows for an address: split at its line
    // breaks (leading and trailing ones dropped), padded to four; a fifth and
    // later lines are joined to the fourth with ", ".
    static std::vector<std::string> m_AddressLines(const std::string& address);

    // The message row shows the current validation message.
    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    // Once: the second line when the first holds text and the second is
    // empty, otherwise the first.
    void m_FocusFirstControl() override;
    // A change clears the check flag (a message shown stays until the next
    // OK or rebuild).
    void m_OnTextBoxChanged(CurrentCycle& cycle, UIEltPlatformControl& control) override;
    bool m_ClosesOnResize() const override { return true; }

    // Empty while the check flag is clear or the form passes; otherwise the
    // country's message.
    std::string m_GetValidationMessage(CQVRBaseApp_Edit& editor);
    void m_UpdateValidationMessage(CurrentCycle& cycle);
    std::string m_GetBoxText(Box box) const;
    std::string m_GetMessage() const;

    // Accepts the form.
    class AddressOk : public ClickableAction {
    public:
        explicit AddressOk(const std::shared_ptr<UIDlgAddress2>& dialog) : m_dialog(dialog) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgAddress2> m_dialog;
    };

    std::array<std::shared_ptr<CppUITextBox2>, BoxCount> m_boxes;
    std::shared_ptr<CppUIText2> m_message;
    std::shared_ptr<CAction> m_followUp;
    bool m_check = false;
};

// Opens the form for the open plan in place of every dialog; nothing without
// a plan.
std::shared_ptr<UIDlgAddress2> OpenAddressDialog(CQVRBaseApp_Edit& editor, std::shared_ptr<CAction> followUp);

} // namespace Tarvex::editor::ui
