/*
 * Serves the customer calls by editing the same per-account lists that the account information
 * reply sends, so a change made here shows in the next such reply. The routes under a token take
 * the account from the checked token and work on that account's list; EditCustomer has an API key
 * instead and searches the lists of every account. Each handler checks access first, then records
 * the body under its route name, and only then acts, so unauthorized requests leave no trace in
 * m_bodies while failed ones do. Failures past the access check are reported in a 200 body.
 */
#include "tests/support/standin/CustomerRoutes.h"

#include "tests/support/standin/AccountRoutes.h"
#include "tests/support/standin/ImageExportRoutes.h"
#include "tests/support/standin/ServiceRoutes.h"
#include "tests/support/standin/ServiceState.h"

namespace tarvex_test::standin {

namespace customer_routes {

// The customer list of the token's account (made when missing).
nlohmann::json& ListOf(ServiceState& state, std::int32_t accountId)
{
    // operator[] creates a null entry for a new account, which then becomes an empty array. Even a
    // failed deletion therefore leaves the account with a list, and its account information sends
    // an empty "aCustomers" from then on. The reference points into the map, so changes through it
    // are lasting.
    nlohmann::json& list = state.m_Extension<AccountInfoStore>().m_customers[accountId];
    if (!list.is_array())
        list = nlohmann::json::array();
    return list;
}

// Gives nullopt for a missing key and for a value of another type: 7 is accepted, 7.0 and "7" are
// not. Callers treat nullopt as an unknown customer.
std::optional<std::int32_t> IntOf(const nlohmann::json& body, const char* key)
{
    if (!body.is_object())
        return std::nullopt;
    const auto found = body.find(key);
    if (found == body.end() || !found->is_number_integer())
        return std::nullopt;
    return found->get<std::int32_t>();
}

// A missing key and a value that is not a string both read as "", so callers cannot tell them from
// an empty text.
std::string TextOf(const nlohmann::json& body, const char* key)
{
    if (!body.is_object())
        return {};
    const auto found = body.find(key);
    return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Returns the first match as a pointer into the list, valid until the list is changed. Entries
// have to be objects, since value() throws on other types; one without "nID" counts as id 0.
nlohmann::json* FindEntry(nlohmann::json& list, std::int32_t id)
{
    for (auto& entry : list)
        if (entry.value("nID", 0) == id)
            return &entry;
    return nullptr;
}

HttpReply NoSuchCustomer() { return HttpReply::Json(200, {{"strFailed", "No such customer"}}); }

} // namespace customer_routes

void AddCustomerRoutes(RouteTable& routes)
{
    using namespace customer_routes;
    routes.m_Add(Host::Api, "POST", PathPattern::Qirt("/DeleteCustomerOrStyle"),
                 [](const RouteCall& call, ServiceState& state) {
                     const std::optional<TokenIds> ids = CheckRequestToken(call, state);
                     if (!ids)
                         return UnauthorizedReply();
                     const nlohmann::json body = call.m_request.m_JsonBody();
                     CustomerStore& store = state.m_Extension<CustomerStore>();
                     store.m_bodies["DeleteCustomerOrStyle"].push_back(body);
                     nlohmann::json& list = ListOf(state, ids->m_accountId);
                     const std::optional<std::int32_t> id = IntOf(body, "customerId");
                     // The id is part of the loop condition, so a body without a usable id skips
                     // the loop and ends in the unknown-customer reply. Erasing invalidates the
                     // iterator, which is why the handler returns straight after it.
                     for (auto entry = list.begin(); id && entry != list.end(); ++entry) {
                         if (entry->value("nID", 0) == *id) {
                             list.erase(entry);
                             return HttpReply::Json(200, {{"strFailed", ""},
                                                          {"setId", store.m_setId},
                                                          {"setRequest2d", store.m_setRequest2d},
                                                          {"setRequest3d", store.m_setRequest3d}});
                         }
                     }
                     return NoSuchCustomer();
                 });
    routes.m_Add(Host::Api, "POST", PathPattern::Qirt("/SetCustomerOrStyleForPlan"),
                 [](const RouteCall& call, ServiceState& state) {
                     const std::optional<TokenIds> ids = CheckRequestToken(call, state);
                     if (!ids)
                         return UnauthorizedReply();
                     CustomerStore& store = state.m_Extension<CustomerStore>();
                     store.m_bodies["SetCustomerOrStyleForPlan"].push_back(call.m_request.m_JsonBody());
                     // Unlike the one-time transfer answer, this refusal is not cleared here and
                     // holds until the test empties it.
                     if (!store.m_refuseChoice.empty())
                         return HttpReply::Json(200, {{"strFailed", store.m_refuseChoice}});
                     // The customer id is recorded but neither looked up nor stored. The request
                     // keys are spelled "setRequestId2d" and "setRequestId3d" here, but
                     // "setRequest2d" and "setRequest3d" in the deletion reply.
                     return HttpReply::Json(200, {{"strFailed", ""},
                                                  {"disclaimer", "Plans are for guidance only."},
                                                  {"setId", PlanSetId(state, ids->m_planId).value_or(store.m_setId)},
                                                  {"setRequestId2d", store.m_setRequest2d},
                                                  {"setRequestId3d", store.m_setRequest3d},
                                                  {"save2D", nlohmann::json::object()}});
                 });
    routes.m_Add(Host::Api, "POST", PathPattern::Qirt("/TransferPlan"), [](const RouteCall& call, ServiceState& state) {
        const std::optional<TokenIds> ids = CheckRequestToken(call, state);
        if (!ids)
            return UnauthorizedReply();
        const nlohmann::json body = call.m_request.m_JsonBody();
        CustomerStore& store = state.m_Extension<CustomerStore>();
        store.m_bodies["TransferPlan"].push_back(body);
        // The scripted answer wins before the customer is looked up, so it applies to unknown ids
        // too.
        if (store.m_nextTransferAnswer) {
            const std::int32_t answer = *store.m_nextTransferAnswer;
            store.m_nextTransferAnswer.reset();
            return HttpReply::Json(200, {{"allowPlanTransfer", answer}});
        }
        const std::optional<std::int32_t> id = IntOf(body, "toCustomer");
        const nlohmann::json* entry = id ? FindEntry(ListOf(state, ids->m_accountId), *id) : nullptr;
        // An unknown customer ends up with 1, just like one whose e-mail has no account. The route
        // only answers the question; no plan changes its owner.
        const bool hasAccount = entry && state.m_FindAccountByEmail(TextOf(*entry, "strEmail")) != nullptr;
        return HttpReply::Json(200, {{"allowPlanTransfer", hasAccount ? 0 : 1}});
    });
    routes.m_Add(Host::Api, "POST", PathPattern::Exact("/EditCustomer"), [](const RouteCall& call, ServiceState& state) {
        const nlohmann::json body = call.m_request.m_JsonBody();
        if (!BodyHasApiKey(body, state))
            return UnauthorizedReply();
        state.m_Extension<CustomerStore>().m_bodies["EditCustomer"].push_back(body);
        const std::optional<std::int32_t> id = IntOf(body, "CustomerId");
        // There is no token to name an account, so the lists are walked in ascending account id
        // and the first match is edited. A list that is not an array is passed over.
        for (auto& [account, list] : state.m_Extension<AccountInfoStore>().m_customers) {
            nlohmann::json* entry = id && list.is_array() ? FindEntry(list, *id) : nullptr;
            // Both fields are overwritten each time: a body without "Name" leaves the customer
            // with an empty name.
            if (entry) {
                (*entry)["strEmail"] = TextOf(body, "Email");
                (*entry)["strName"] = TextOf(body, "Name");
                return HttpReply::Json(200, {{"strFailed", ""}});
            }
        }
        return NoSuchCustomer();
    });
    routes.m_Add(Host::Api, "POST", PathPattern::Qirt("/NewCustomer"), [](const RouteCall& call, ServiceState& state) {
        const std::optional<TokenIds> ids = CheckRequestToken(call, state);
        if (!ids)
            return UnauthorizedReply();
        const nlohmann::json body = call.m_request.m_JsonBody();
        CustomerStore& store = state.m_Extension<CustomerStore>();
        store.m_bodies["NewCustomer"].push_back(body);
        nlohmann::json& list = ListOf(state, ids->m_accountId);
        const std::string email = TextOf(body, "email");
        // The comparison is exact, so a different letter case makes a new customer. A missing
        // e-mail reads as "" and collides with an entry that has none.
        for (const auto& entry : list)
            if (TextOf(entry, "strEmail") == email)
                return HttpReply::Json(200, {{"customerId", 0}});
        // One counter serves all accounts, which keeps new ids distinct across the lists that
        // EditCustomer searches. Starting from 7001, the first customer gets 7001 and the next
        // 7002; a duplicate e-mail returns earlier and uses up no id.
        const std::int32_t id = store.m_nextCustomerId++;
        list.push_back({{"nID", id}, {"strEmail", email}, {"strName", TextOf(body, "name")}});
        return HttpReply::Json(200, {{"customerId", id}, {"customers", list}});
    });
}

} // namespace tarvex_test::standin
