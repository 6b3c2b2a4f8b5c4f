/*
 * Turns JSON replies about customers and sign-up into typed values and applies two of their
 * effects, the deletion of a customer and the refresh of an open dialog. The readers build on
 * ReadInt32 and ReadUInt64, which check kind and range before converting. A reply is read
 * completely before anything is applied, so a bad one leaves the app's state as it was.
 */
#include "ui/account/CustomerReplies.h"

#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "api/CustomerAndStyleList.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIDialog2.h"

namespace Tarvex::editor::ui {

void ApplyDeleteCustomerReply(CQVRBaseApp_Edit& app, int32_t id, const DeleteCustomerReply& reply)
{
    api::RemoveListEntryById(app.m_imageStyles, app, id);
    // The list entry goes in either case; a plan without image settings just has no set ids to
    // update.
    if (PlanImageSettings* settings = app.m_state->m_imageSettings.get()) {
        settings->m_setId = reply.m_setId;
        settings->m_setRequestId2d = reply.m_setRequest2d;
        settings->m_setRequestId3d = reply.m_setRequest3d;
    }
}

void ReopenDialogNamed(CQVRBaseApp_Edit& app, const std::string& name,
                       const std::function<std::shared_ptr<CppUIDialog2>()>& make)
{
    CQVRIfcUI* ui = GetEditorUi(app);
    // This check also bounds the loop below, which closes dialogs from the top until it meets the
    // name. Without it, a missing name would empty the whole stack.
    if (!ui || !ui->m_GetDialogGroup().m_Contains(name))
        return;
    CUIGroupDialogs& dialogs = ui->m_GetDialogGroup();
    while (CppUIDialog2* top = dialogs.m_GetTop()) {
        // The name is compared before the removal, since top may no longer exist after it.
        const bool last = top->m_GetName() == name;
        dialogs.m_RemoveDialog(app, top);
        if (last)
            break;
    }
    // make() is called only now, so the fresh dialog is built from the changed list.
    dialogs.m_OpenDialog(app, make());
}

std::optional<int32_t> ReadInt32(const nlohmann::json& object, const char* key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto found = object.find(key);
    if (found == object.end())
        return std::nullopt;
    // Unsigned is tested first because is_number_integer is also true for unsigned values. Read as
    // int64_t, 18446744073709551615 would become -1 and pass the range check; here it exceeds
    // 2147483647 and is refused.
    if (found->is_number_unsigned()) {
        const uint64_t value = found->get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            return std::nullopt;
        return static_cast<int32_t>(value);
    }
    if (found->is_number_integer()) {
        const int64_t value = found->get<int64_t>();
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return static_cast<int32_t>(value);
    }
    // Strings, booleans, null and floats end here, so even 5.0 is not taken as 5.
    return std::nullopt;
}

std::optional<uint64_t> ReadUInt64(const nlohmann::json& object, const char* key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto found = object.find(key);
    if (found == object.end())
        return std::nullopt;
    if (found->is_number_unsigned())
        return found->get<uint64_t>();
    // A JSON value built in code from a signed integer is stored as signed even when it is not
    // negative, so it is accepted here; -1 is refused.
    if (found->is_number_integer() && found->get<int64_t>() >= 0)
        return static_cast<uint64_t>(found->get<int64_t>());
    return std::nullopt;
}

std::optional<DeleteCustomerReply> ReadDeleteCustomerReply(const nlohmann::json& reply)
{
    const std::optional<int32_t> setId = ReadInt32(reply, "setId");
    const std::optional<int32_t> request2d = ReadInt32(reply, "setRequest2d");
    const std::optional<uint64_t> request3d = ReadUInt64(reply, "setRequest3d");
    // Tests whether the values are there, not what they are: an id of 0 is valid, but one missing
    // key rejects the whole reply.
    if (!setId || !request2d || !request3d)
        return std::nullopt;
    return DeleteCustomerReply{*setId, *request2d, *request3d};
}

std::optional<NewCustomerReply> ReadNewCustomerReply(const nlohmann::json& reply)
{
    const std::optional<int32_t> id = ReadInt32(reply, "customerId");
    if (!id)
        return std::nullopt;
    NewCustomerReply read;
    read.m_customerId = *id;
    // With id 0 the "customers" key is not looked at and the list stays empty, so callers must
    // test the id before they use the list.
    if (*id == 0)
        return read;
    const auto customers = reply.find("customers");
    if (customers == reply.end() || !customers->is_array())
        return std::nullopt;
    std::string problem;
    if (!api::ReadCustomerAndStyleList(read.m_customers, *customers, problem))
        return std::nullopt;
    return read;
}

std::optional<int32_t> ReadTransferReply(const nlohmann::json& reply) { return ReadInt32(reply, "allowPlanTransfer"); }

std::optional<int64_t> ReadSignUpReply(const nlohmann::json& reply)
{
    if (!reply.is_object())
        return std::nullopt;
    const auto found = reply.find("isExistingAccount");
    if (found == reply.end())
        return std::nullopt;
    if (found->is_boolean())
        return found->get<bool>() ? 1 : 0;
    // Must come before the signed test, which also matches unsigned values. Unsigned 7 gives 1,
    // while a negative integer such as -1 is returned unchanged.
    if (found->is_number_unsigned())
        return found->get<uint64_t>() != 0 ? 1 : 0;
    if (found->is_number_integer())
        return found->get<int64_t>();
    if (found->is_number_float())
        return found->get<double>() != 0.0 ? 1 : 0;
    return std::nullopt;
}

} // namespace Tarvex::editor::ui
