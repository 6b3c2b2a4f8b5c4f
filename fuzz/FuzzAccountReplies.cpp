// Arbitrary bytes as the service's account replies: the log-in reply, the
// account information and a customer list. The readers never throw; a reply
// that does not read says why; a customer list that does not read leaves the
// old list exactly as it was, and one that reads has one entry per element.
// Any other outcome aborts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "api/AccountInfo.h"
#include "api/AttemptLogin.h"
#include "api/CustomerAndStyleList.h"

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void CheckCustomers(const nlohmann::json& value)
{
    using namespace Tarvex::editor;
    CustomerAndStyleList list;
    auto kept = std::make_shared<CustomerAndStyleInfo>();
    kept->m_id = 77;
    kept->m_name = "kept";
    list.push_back(kept);
    std::string problem;
    if (api::ReadCustomerAndStyleList(list, value, problem)) {
        if (value.is_array() && list.size() != value.size())
            Fail("a customer list that read has another length");
    } else if (list.size() != 1 || list[0] != kept || kept->m_id != 77 || kept->m_name != "kept" || problem.empty()) {
        Fail("a customer list that did not read changed the list or gave no reason");
    }
}

void CheckReply(const nlohmann::json& reply)
{
    using namespace Tarvex::editor::api;
    std::string token;
    int64_t failed = 0;
    AttemptLogin::m_ReadReply(reply, token, failed);

    AccountInfoReply read;
    read.m_token = "before";
    std::string problem;
    if (!ReadAccountInfoReply(reply, read, problem)) {
        if (problem.empty() || read.m_token != "before")
            Fail("an account reply that did not read gave no reason or was half applied");
    }
    CheckCustomers(reply);
    if (reply.is_object()) {
        if (const auto customers = reply.find("aCustomers"); customers != reply.end())
            CheckCustomers(*customers);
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
