#pragma once

// The customers of the stand-in service. Each account's customer list is
// AccountInfoStore::m_customers[account id] (an array of {"nID",
// "strEmail", "strName"}), which the account information also sends.
//   POST /qirt/<token>/DeleteCustomerOrStyle  body {"customerId"}; a genuine
//        token (else 401) and an id of the account's list: the entry goes,
//        200 {"strFailed": "", "setId", "setRequest2d", "setRequest3d"};
//        an unknown id 200 {"strFailed": "No such customer"}
//   POST /qirt/<token>/SetCustomerOrStyleForPlan  body {"customerId"};
//        200 {"strFailed": "", "disclaimer", "setId" (the plan's own set
//        when it has one, HeldPlans.h, else m_setId), "setRequestId2d",
//        "setRequestId3d", "save2D"}; while m_refuseChoice is set, 200
//        {"strFailed": m_refuseChoice}
//   POST /qirt/<token>/TransferPlan  body {"toCustomer"}; 200
//        {"allowPlanTransfer"}: the scripted value once when set, else 0
//        when the customer's e-mail has an account here, 1 when not
//   POST /EditCustomer  body {"ApiKey", "CustomerId", "Email", "Name"};
//        without the key 401; the customer of that id (any account) takes
//        the e-mail and name, 200 {"strFailed": ""}; an unknown id 200
//        {"strFailed": "No such customer"}
//   POST /qirt/<token>/NewCustomer  body {"email", "name"}; an e-mail the
//        account's list has already: 200 {"customerId": 0}; else the entry
//        is added with a new id, 200 {"customerId", "customers"}
// Every body is kept, by route, in the order received.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarvex_test::standin {

struct CustomerStore {
    // Bodies by route name ("DeleteCustomerOrStyle", "SetCustomerOrStyleForPlan",
    // "TransferPlan", "EditCustomer", "NewCustomer").
    std::map<std::string, std::vector<nlohmann::json>> m_bodies;
    // The next transfer's "allowPlanTransfer", used once.
    std::optional<std::int32_t> m_nextTransferAnswer;
    // When not empty, every SetCustomerOrStyleForPlan is refused with it.
    std::string m_refuseChoice;
    std::int32_t m_nextCustomerId = 7001;
    // The image-set ids the deletion and the choice replies give.
    std::int32_t m_setId = 41;
    std::int32_t m_setRequest2d = 42;
    std::uint64_t m_setRequest3d = 5000000000ULL;
};

} // namespace tarvex_test::standin
