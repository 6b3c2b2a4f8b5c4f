/*
 * Runs the service's built-in routes end to end: the connection check, support reports, and
 * creating and downloading renders, followed by the account and token checks that other routes
 * build on. Most tests send raw requests to the API or render host, check the reply, and then look
 * in the service state for what was or was not kept. State is taken for single statements or short
 * blocks, so it is released before the next request goes out. The credential test sends nothing
 * and works on the state alone.
 */
#include <gtest/gtest.h>

#include "core/Hashes.h"
#include "tests/standin/StandInClient.h"
#include "tests/support/standin/StandIn.h"

using namespace tarvex_test::standin;
using standin_client::Get;
using standin_client::Post;
using standin_client::Send;

namespace ServiceRoutesTest {

class ServiceRoutes : public ::testing::Test {
protected:
    // Send speaks plain HTTP, so this and m_Render ask for the port with false.
    standin_client::Exchange m_Api(const std::string& request) {
        return Send(m_service.m_Port(Host::Api, false), request);
    }
    standin_client::Exchange m_Render(const std::string& request) {
        return Send(m_service.m_Port(Host::Render, false), request);
    }
    // Reads the key from the running service instead of fixing a value here. The state is released
    // on return, before the request built with the key is sent.
    std::string m_Key() { return m_service.m_State()->m_appApiKey; }

    // Details is a string that itself holds JSON text, not a nested object. The refused cases
    // depend on that difference.
    nlohmann::json m_Report() const {
        return {{"Customer", ""},
                {"Details", "{\"Version\":\"9.6.4.0\",\"accountId\":0}"},
                {"Explanation", "API replied with:"},
                {"File", "ApiRequests"},
                {"Line", ""},
                {"Method", "https://api/x"}};
    }

    StandIn m_service;
};

} // namespace ServiceRoutesTest

using ServiceRoutesTest::ServiceRoutes;

TEST_F(ServiceRoutes, ConnectionCheckAnswers200ToAGetOnly) {
    auto reply = m_Api(Get("/check-connection"));
    EXPECT_EQ(reply.m_Status(), 200);
    EXPECT_TRUE(reply.m_HasHeader("Content-Type: application/json; charset=utf-8"));
    // The path is known but the method is not allowed, hence 405. The render host does not know
    // the path at all and gives 404.
    EXPECT_EQ(m_Api(Post("/check-connection", "{}")).m_Status(), 405);
    // The API routes are not on the render host.
    EXPECT_EQ(m_Render(Get("/check-connection")).m_Status(), 404);
}

TEST_F(ServiceRoutes, SupportReportsAreKeptWhenWhole) {
    auto reply = m_Api(Post("/SendIssueToTechnicalSupport", m_Report().dump()));
    EXPECT_EQ(reply.m_Status(), 200);
    // Compared as raw text, so spacing counts here, unlike in the checks that parse the reply
    // first.
    EXPECT_EQ(reply.m_Body(), "{\"strFailed\":\"\"}");
    ASSERT_EQ(m_service.m_State()->m_supportReports.size(), 1u);
    EXPECT_EQ(m_service.m_State()->m_supportReports[0], m_Report());

    struct Case {
        const char* m_name;
        std::string m_body;
    };
    // Each bad report is a copy of the good one with a single change. Line must be a text even
    // when it holds a number, so 12 is refused.
    nlohmann::json numberLine = m_Report();
    numberLine["Line"] = 12;
    nlohmann::json objectDetails = m_Report();
    objectDetails["Details"] = nlohmann::json::object();
    nlohmann::json textDetails = m_Report();
    textDetails["Details"] = "not json";
    nlohmann::json noCustomer = m_Report();
    noCustomer.erase("Customer");
    const std::vector<Case> refused = {
        {"not JSON", "{"},
        {"an array", "[]"},
        {"a key missing", noCustomer.dump()},
        {"a number where a text belongs", numberLine.dump()},
        {"details as an object", objectDetails.dump()},
        {"details that are not JSON text", textDetails.dump()},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.m_name);
        auto refusedReply = m_Api(Post("/SendIssueToTechnicalSupport", c.m_body));
        EXPECT_EQ(refusedReply.m_Status(), 400);
        // A refusal must be a JSON object with a Message. A body that is not JSON would throw in
        // parse and fail the test that way.
        EXPECT_TRUE(nlohmann::json::parse(refusedReply.m_Body()).contains("Message"));
    }
    // Still the one good report from above: none of the six refused bodies was kept.
    EXPECT_EQ(m_service.m_State()->m_supportReports.size(), 1u);
}

TEST_F(ServiceRoutes, RenderCreatesABlobThatDownloadsWithTheKey) {
    nlohmann::json body = {{"ApiKey", m_Key()}, {"Details", "x"}, {"PlanId", 12}, {"AccountCustomerId", 0}};
    auto created = m_Render(Post("/create", body.dump()));
    // Stops here on a failure, since the next line needs a JSON body with a BlobName.
    ASSERT_EQ(created.m_Status(), 200);
    std::string blob = nlohmann::json::parse(created.m_Body())["BlobName"];
    {
        // The block ends the hold on the state before the download below is requested. The job
        // must keep the request body as sent and the same blob name that the client was told.
        LockedState state = m_service.m_State();
        ASSERT_EQ(state->m_renderJobs.size(), 1u);
        EXPECT_EQ(state->m_renderJobs[0].m_request, body);
        EXPECT_EQ(state->m_renderJobs[0].m_blobName, blob);
    }

    // The key is the first path segment after the prefix and the blob name follows it.
    auto image = m_Render(Get("/download-blob-with-name/" + m_Key() + "/" + blob));
    EXPECT_EQ(image.m_Status(), 200);
    EXPECT_TRUE(image.m_HasHeader("Content-Type: image/png"));
    EXPECT_EQ(image.m_Body(), SmallPng());

    // A test's own image for the next render.
    m_service.m_State()->m_renderImage = "not really a png";
    // The body is the same as before, yet a new blob name is expected, so a second render does not
    // replace the first. Its image comes back byte for byte although it is no PNG.
    std::string second = nlohmann::json::parse(m_Render(Post("/create", body.dump())).m_Body())["BlobName"];
    EXPECT_NE(second, blob);
    EXPECT_EQ(m_Render(Get("/download-blob-with-name/" + m_Key() + "/" + second)).m_Body(), "not really a png");
}

TEST_F(ServiceRoutes, RenderRefusesWithoutTheKeyOrTheRequestsKeys) {
    nlohmann::json good = {{"ApiKey", m_Key()}, {"Details", "x"}, {"PlanId", 12}, {"AccountCustomerId", 0}};
    struct Case {
        const char* m_name;
        std::string m_body;
        int m_status;
    };
    nlohmann::json wrongKey = good;
    wrongKey["ApiKey"] = "other";
    nlohmann::json numberKey = good;
    numberKey["ApiKey"] = 5;
    nlohmann::json noKey = good;
    noKey.erase("ApiKey");
    nlohmann::json noPlan = good;
    noPlan.erase("PlanId");
    // The key is judged before the rest of the body. Even "{" gives 401, as no key can be read
    // from it, while a missing PlanId gives 400 because its key is right.
    const std::vector<Case> cases = {
        {"wrong key", wrongKey.dump(), 401},  {"key not a text", numberKey.dump(), 401},
        {"no key", noKey.dump(), 401},        {"not JSON", "{", 401},
        {"no plan id", noPlan.dump(), 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        EXPECT_EQ(m_Render(Post("/create", c.m_body)).m_Status(), c.m_status);
    }
    EXPECT_TRUE(m_service.m_State()->m_renderJobs.empty());

    // A real blob is made first, so the 401 answers below come from the key and not from a missing
    // image.
    std::string blob = nlohmann::json::parse(m_Render(Post("/create", good.dump())).m_Body())["BlobName"];
    EXPECT_EQ(m_Render(Get("/download-blob-with-name/other/" + blob)).m_Status(), 401);
    // With the key left out, the blob name is the first segment after the prefix, and the answer
    // is 401 rather than 404.
    EXPECT_EQ(m_Render(Get("/download-blob-with-name/" + blob)).m_Status(), 401);
    EXPECT_EQ(m_Render(Get("/download-blob-with-name/" + m_Key() + "/missing.png")).m_Status(), 404);
    // The client sends the path unchanged, dots included. With the right key the answer is 404, so
    // "/../" does not lead back to the existing blob.
    EXPECT_EQ(m_Render(Get("/download-blob-with-name/" + m_Key() + "/../" + blob)).m_Status(), 404);
    EXPECT_EQ(m_Render(Post("/download-blob-with-name/" + m_Key() + "/" + blob, "")).m_Status(), 405);
    // An empty key never matches.
    m_service.m_State()->m_appApiKey = "";
    EXPECT_EQ(m_Render(Get("/download-blob-with-name//" + blob)).m_Status(), 401);
}

TEST_F(ServiceRoutes, AccountsKeepTheProgramsCredentialCode) {
    LockedState state = m_service.m_State();
    // Both references are used after the second account is added, so adding one must not move
    // those already held.
    const Account& first = state->m_AddAccount("surveyor@example.invalid", "secret");
    const Account& second = state->m_AddAccount("other@example.invalid", "secret");
    EXPECT_NE(first.m_accountId, second.m_accountId);
    // The expected code comes from the program's own function, so the service and the program must
    // agree on how it is made.
    EXPECT_EQ(first.m_credentialCode, MakeCredentialCode("surveyor@example.invalid", "secret"));
    EXPECT_TRUE(state->m_CredentialMatches("surveyor@example.invalid", first.m_credentialCode));
    // Both accounts have the same password, so this fails only because the code also depends on
    // the e-mail address.
    EXPECT_FALSE(state->m_CredentialMatches("surveyor@example.invalid", second.m_credentialCode));
    EXPECT_FALSE(state->m_CredentialMatches("nobody@example.invalid", first.m_credentialCode));
    EXPECT_FALSE(state->m_CredentialMatches("surveyor@example.invalid", ""));
}

TEST_F(ServiceRoutes, OnlyGenuineTokensOfKnownAccountsPassTheCheck) {
    // A route of the kind later requests add: the token in the path, or in
    // the Authorization header where the path carries none.
    auto echo = [](const RouteCall& call, ServiceState& state) {
        auto ids = CheckRequestToken(call, state);
        return ids ? HttpReply::Text(200, std::to_string(ids->m_accountId) + "/" + std::to_string(ids->m_planId))
                   : HttpReply::Json(401, {{"Message", "Unauthorized"}});
    };
    m_service.m_AddRoute(Host::Api, "POST", PathPattern::Qirt("/Probe"), echo);
    // This path has no place for a token, so the check has to take it from the Authorization
    // header.
    m_service.m_AddRoute(Host::Api, "POST", PathPattern::Exact("/PlanProbe"), echo);

    std::string token;
    std::string lockedToken;
    std::string otherThirdToken;
    std::int32_t accountId = 0;
    {
        // Tokens and the id are copied to variables outside this block, so the state can be let go
        // before the probes are sent.
        LockedState state = m_service.m_State();
        Account& account = state->m_AddAccount("surveyor@example.invalid", "secret");
        accountId = account.m_accountId;
        token = state->m_IssueToken(account, 77);
        // A copy, so the stored account keeps its third id. The token issued from the copy is made
        // by the service itself and names a known account, but its third id is one too high and
        // the check must refuse it.
        Account moved = account;
        moved.m_thirdId += 1;
        otherThirdToken = state->m_IssueToken(moved, 77);
        Account& locked = state->m_AddAccount("locked@example.invalid", "secret");
        // The token for this account is issued in the ordinary way, so the lock is what gets it
        // refused.
        locked.m_locked = true;
        lockedToken = state->m_IssueToken(locked, 0);
    }
    const std::string expected = std::to_string(accountId) + "/77";
    EXPECT_EQ(m_Api(Post("/qirt/" + token + "/Probe", "{}")).m_Body(), expected);
    EXPECT_EQ(m_Api(Post("/PlanProbe", "{}", "Authorization: QIRT " + token + "\r\n")).m_Body(), expected);

    std::string altered = token;
    // Changes just the last character and always to a different one: a 7 becomes 8, and anything
    // else becomes 7. The token keeps its length and the rest of its text.
    altered.back() = altered.back() == '7' ? '8' : '7';
    struct Case {
        const char* m_name;
        std::string m_request;
    };
    // The cases cover both places a token can stand. "Other scheme" sends the genuine token, so
    // the word before it in the header is what fails.
    const std::vector<Case> refused = {
        {"altered plan id", Post("/qirt/" + altered + "/Probe", "{}")},
        {"made-up token", Post("/qirt/1234-1-2-3/Probe", "{}")},
        {"empty token", Post("/qirt//Probe", "{}")},
        {"other third id", Post("/qirt/" + otherThirdToken + "/Probe", "{}")},
        {"locked account", Post("/qirt/" + lockedToken + "/Probe", "{}")},
        {"no header", Post("/PlanProbe", "{}")},
        {"other scheme", Post("/PlanProbe", "{}", "Authorization: Bearer " + token + "\r\n")},
        {"altered header", Post("/PlanProbe", "{}", "Authorization: QIRT " + altered + "\r\n")},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.m_name);
        EXPECT_EQ(m_Api(c.m_request).m_Status(), 401);
    }
}
