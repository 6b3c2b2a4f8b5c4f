#pragma once

// Readers of the service's replies to the customer requests (delete, new
// customer, plan transfer) and to the sign-up. Each takes whatever JSON
// arrived and gives the values only when every key it needs is there with a
// number of the right range; otherwise nothing, and the caller changes
// nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "persistence/CustomerAndStyleInfo.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor::ui {

class CppUIDialog2;

// The image-set ids a deletion reply gives the plan.
struct DeleteCustomerReply {
    int32_t m_setId = 0;
    int32_t m_setRequest2d = 0;
    uint64_t m_setRequest3d = 0;
};
std::optional<DeleteCustomerReply> ReadDeleteCustomerReply(const nlohmann::json& reply);
// Applies a read deletion reply: the entry with the id leaves the account's
// list of customers and styles, and the plan's image settings (when there
// are any) take the reply's set ids.
void ApplyDeleteCustomerReply(CQVRBaseApp_Edit& app, int32_t id, const DeleteCustomerReply& reply);

// Shows a list's change by opening a fresh copy of the dialog named `name`:
// when that dialog is open, it and every dialog above it close and make()'s
// dialog opens in their place; otherwise nothing happens.
void ReopenDialogNamed(CQVRBaseApp_Edit& app, const std::string& name,
                       const std::function<std::shared_ptr<CppUIDialog2>()>& make);

// The new customer's id (0: the customer already exists) and the account's
// whole list after the addition (only read when the id is not 0).
struct NewCustomerReply {
    int32_t m_customerId = 0;
    CustomerAndStyleList m_customers;
};
std::optional<NewCustomerReply> ReadNewCustomerReply(const nlohmann::json& reply);

// "allowPlanTransfer" of a transfer reply.
std::optional<int32_t> ReadTransferReply(const nlohmann::json& reply);

// "isExistingAccount" of a sign-up reply as a number (a boolean is 0 or 1);
// nothing when the key is missing or of another kind.
std::optional<int64_t> ReadSignUpReply(const nlohmann::json& reply);

// An integer of the key within the type's range; nothing otherwise.
std::optional<int32_t> ReadInt32(const nlohmann::json& object, const char* key);
std::optional<uint64_t> ReadUInt64(const nlohmann::json& object, const char* key);

} // namespace Tarvex::editor::ui
