// Arbitrary bytes as the service's replies to the sign-up, the customer
// requests and the plan transfer, through their readers. The readers never
// throw; a deletion reply that reads had its three ids; a new-customer reply
// that reads with a customer has a list of one entry per element of
// "customers"; a sign-up answer of a boolean is 0 or 1. Any other outcome
// aborts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "ui/account/CustomerReplies.h"

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void CheckReply(const nlohmann::json& reply)
{
    using namespace Tarvex::editor::ui;
    if (const auto deleted = ReadDeleteCustomerReply(reply)) {
        if (!reply.contains("setId") || !reply.contains("setRequest2d") || !reply.contains("setRequest3d"))
            Fail("a deletion reply read without its ids");
    }
    if (const auto added = ReadNewCustomerReply(reply)) {
        if (added->m_customerId != 0) {
            const auto customers = reply.find("customers");
            if (customers == reply.end() || !customers->is_array() || customers->size() != added->m_customers.size())
                Fail("a new-customer reply read with another list");
        } else if (!added->m_customers.empty()) {
            Fail("an existing customer came with a list");
        }
    }
    ReadTransferReply(reply);
    if (const auto existing = ReadSignUpReply(reply)) {
        if (reply["isExistingAccount"].is_boolean() && *existing != 0 && *existing != 1)
            Fail("a boolean sign-up answer read as another number");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
    if (!reply.is_discarded())
        CheckReply(reply);
    return 0;
}
