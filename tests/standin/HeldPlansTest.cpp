// What the stand-in holds for a person's accounts and plans: the address,
// postcode and client reference read from a plan's JSON or from the
// description XML the program saves; a plan held again keeps its creation
// time and set and takes the new text; the account's own style entry is
// given once; and a partner app's look-up tells the account's plan from
// another account's and from none.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/standin/StandInClient.h"
#include "tests/support/standin/AccountRoutes.h"
#include "tests/support/standin/FennlockRoutes.h"
#include "tests/support/standin/HeldPlans.h"
#include "tests/support/standin/ImageExportRoutes.h"
#include "tests/support/standin/PlanRoutes.h"
#include "tests/support/standin/StandIn.h"

namespace HeldPlansTest {

using namespace tarvex_test::standin;

// One reader takes both forms, and what it cannot find is left empty instead of raising an error.
// In JSON the fields are address, postCode and theirReference; in XML they are ADDRESS, POSTCODE
// and EXTERNALREF.
TEST(HeldPlans, TheAddressIsReadFromAPlansJsonOrItsSavedXml) {
    struct Case {
        std::string text;
        PlanAddress expected;
    };
    // A number where text belongs counts as missing. The longer XML case never closes PROPERTY, so
    // the reader must not insist on a well-formed document. It also has to decode entities,
    // turning &amp;amp; into a plain ampersand. A POSTCODE without its closing tag gives nothing,
    // not the part already seen.
    const std::vector<Case> cases = {
        {R"({"address":"12 High Street\r\nLeeds","postCode":"LS1 4AP","theirReference":"S-1","floors":[]})",
         {"12 High Street\r\nLeeds", "LS1 4AP", "S-1"}},
        {R"({"address":7,"floors":[]})", {"", "", ""}},
        {"<PROPERTY><PROPINFO><ADDRESS>Flat 2 &amp; 3 | Mill &lt;Lane&gt;</ADDRESS><TOWN />"
         "<POSTCODE>LS2 7AB</POSTCODE><EXTERNALREF>S-&quot;9&quot;</EXTERNALREF></PROPINFO><qvrfile>x</qvrfile>",
         {"Flat 2 & 3 | Mill <Lane>", "LS2 7AB", "S-\"9\""}},
        {"<ADDRESS /><POSTCODE>LS2", {"", "", ""}},
        {"not a plan", {"", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PlanAddress read = ReadPlanAddress(c.text);
        EXPECT_EQ(read.m_address, c.expected.m_address);
        EXPECT_EQ(read.m_postcode, c.expected.m_postcode);
        EXPECT_EQ(read.m_theirRef, c.expected.m_theirRef);
    }
}

TEST(HeldPlans, APlanHeldAgainKeepsItsCreationAndSetAndTakesTheNewText) {
    ServiceState state;
    const Account& account = state.m_AddAccount("me@example.invalid", "secret");
    // The same plan is held first as JSON and then as XML, so the second call must replace the
    // fields even though the form of the text changes.
    HoldPlan(state, account.m_accountId, 42, R"({"address":"1 Old Road","postCode":"LS1"})", "20260101120000");
    HoldPlan(state, account.m_accountId, 42, "<ADDRESS>2 New Road | Leeds</ADDRESS><POSTCODE>LS2</POSTCODE>",
             "20260202130000");
    const std::vector<FennlockPlan>& listed = state.m_Extension<FennlockStore>().m_plans;
    // The id decides identity: holding 42 twice must leave one entry, and the indexing below
    // relies on it.
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].m_address, "2 New Road | Leeds");
    EXPECT_EQ(listed[0].m_postcode, "LS2");
    // The creation time comes from the first call and the modification time from the second.
    EXPECT_EQ(listed[0].m_created, "20260101120000");
    EXPECT_EQ(listed[0].m_modified, "20260202130000");
    const ImageExportStore& sets = state.m_Extension<ImageExportStore>();
    ASSERT_EQ(sets.m_sets.count(42), 1u);
    // The image set shares the plan's number, both as its key and as its request id, and the
    // plan's info points back to it through setId. A change to one of these numbers has to be made
    // in the others too.
    EXPECT_EQ(sets.m_sets.at(42).m_requestId, 42);
    // The short address stops at the first bar, so "2 New Road | Leeds" is cut to "2 New Road".
    EXPECT_EQ(sets.m_sets.at(42).m_shortAddress, "2 New Road");
    EXPECT_EQ(state.m_Extension<PlanStore>().m_plans.at(42).m_info["setId"], 42);
    // The text is kept exactly as it was given, tags included, and not rebuilt from the fields
    // read out of it.
    EXPECT_EQ(state.m_planTexts.at(42), "<ADDRESS>2 New Road | Leeds</ADDRESS><POSTCODE>LS2</POSTCODE>");

    GiveAccountItsOwnStyle(state, account.m_accountId);
    // The second call must find the entry already there; the array below still holds one style,
    // whose id is the base plus the account's id.
    GiveAccountItsOwnStyle(state, account.m_accountId);
    const nlohmann::json& styles = state.m_Extension<AccountInfoStore>().m_customers.at(account.m_accountId);
    EXPECT_EQ(styles, nlohmann::json::array(
                          {{{"nID", kOwnStyleIdBase + account.m_accountId}, {"strEmail", ""}, {"strName", ""}}}));
}

TEST(HeldPlans, APartnerLookUpFindsTheAccountsPlanBySurveyOnly) {
    StandIn service;
    {
        // The state object lives only inside this block, so it is gone before the requests go out
        // and the service needs the state itself. Only the account ids are carried further, as
        // copies.
        LockedState state = service.m_State();
        const std::int32_t mine = state->m_AddAccount("me@example.invalid", "secret").m_accountId;
        const std::int32_t other = state->m_AddAccount("other@example.invalid", "secret").m_accountId;
        HoldPlan(*state, mine, 40, R"({"theirReference":"S-1"})", "20260101120000");
        // Two plans of one account share a reference and a creation time. The look-up is expected
        // to answer 41, which was held last and also has the higher id.
        HoldPlan(*state, mine, 41, R"({"theirReference":"S-1"})", "20260101120000");
        HoldPlan(*state, other, 50, R"({"theirReference":"S-2"})", "20260101120000");
    }
    struct Case {
        std::string email;
        std::string survey;
        nlohmann::json expected;
    };
    // Finding nothing is not a failure: the answer has plan id 0 and an empty strFailed. A
    // reference held by another account is a failure, and that reply has no planId at all, so a
    // client must look at strFailed first.
    const std::vector<Case> cases = {
        {"me@example.invalid", "S-1", {{"strFailed", ""}, {"planId", 41}}},
        {"me@example.invalid", "S-3", {{"strFailed", ""}, {"planId", 0}}},
        {"me@example.invalid", "", {{"strFailed", ""}, {"planId", 0}}},
        {"me@example.invalid", "S-2", {{"strFailed", "WrongAccountForThisPlan"}}},
        {"nobody@example.invalid", "S-1", {{"strFailed", "No such account"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email + " " + c.survey);
        const auto exchange = standin_client::Send(
            service.m_Port(Host::Api, false),
            standin_client::Post("/integration/checkifplanexists",
                                 nlohmann::json{{"AppName", "com.faxel.app"}, {"Email", c.email}, {"SurveyId", c.survey}}
                                     .dump()));
        // Refusals also come back with status 200; the outcome is told only by the body.
        EXPECT_EQ(exchange.m_Status(), 200);
        // With exceptions turned off, a body that is not JSON gives a discarded value. It then
        // fails as a mismatch and the remaining cases still run.
        EXPECT_EQ(nlohmann::json::parse(exchange.m_Body(), nullptr, false), c.expected);
    }
    // Here the request itself is at fault: Email is a number and the other two fields are absent.
    // That is answered with 400, unlike the refusals above.
    const auto malformed = standin_client::Send(service.m_Port(Host::Api, false),
                                                standin_client::Post("/integration/checkifplanexists", R"({"Email":1})"));
    EXPECT_EQ(malformed.m_Status(), 400);
}

} // namespace HeldPlansTest
