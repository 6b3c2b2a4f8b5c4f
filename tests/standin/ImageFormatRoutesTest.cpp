// The stand-in's image format route: kept only with a genuine token of the
// account that holds the plan and a whole body; a refusal set by the test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/standin/StandInClient.h"
#include "tests/support/standin/ImageFormatRoutes.h"
#include "tests/support/standin/PlanRoutes.h"
#include "tests/support/standin/StandIn.h"

namespace ImageFormatRoutesTest {

using namespace tarvex_test::standin;
using standin_client::Post;
using standin_client::Send;

// Posts image formats to the 2D and 3D routes and checks both the answer and the updates kept in
// ImageFormatStore. The constructor sets up two accounts with one plan each and a token for the
// first, so a test can name an own, a foreign or an unknown plan just by changing PlanId. Requests
// go through m_Status, and the kept updates are read back under LockedState afterwards.
class ImageFormatRoute : public ::testing::Test {
protected:
    ImageFormatRoute() {
        LockedState state = m_service.m_State();
        // The owner reference is used again after the second account is added, so adding an
        // account must leave earlier references valid.
        Account& owner = state->m_AddAccount("surveyor@example.invalid", "secret");
        Account& other = state->m_AddAccount("other@example.invalid", "secret");
        state->m_Extension<PlanStore>().m_plans[77].m_accountId = owner.m_accountId;
        state->m_Extension<PlanStore>().m_plans[78].m_accountId = other.m_accountId;
        m_token = state->m_IssueToken(owner, 77);
    }
    // An empty token leaves out the Authorization header altogether, rather than sending one
    // without a value. The header text carries its own line end because Post pastes extra headers
    // in unchanged.
    int m_Status(const std::string& path, const nlohmann::json& body, const std::string& token, std::string* reply = nullptr) {
        auto exchange = Send(m_service.m_Port(Host::Api, false),
                             Post(path, body.dump(), token.empty() ? "" : "Authorization: QIRT " + token + "\r\n"));
        if (reply) {
            *reply = exchange.m_Body();
        }
        return exchange.m_Status();
    }
    static nlohmann::json m_Body(int planId) {
        return {{"PlanId", planId},   {"AccountCustomerId", 5}, {"AllFloors", true}, {"DPI", 96u},
                {"Format", "PNG"},    {"Width", "1024px"},      {"Height", "768px"}, {"Cropped", 0}};
    }

    StandIn m_service;
    std::string m_token;
};

TEST_F(ImageFormatRoute, KeepsTheFormatOfTheAccountsOwnPlan) {
    std::string reply;
    EXPECT_EQ(m_Status("/2d/UpdateImageFormat", m_Body(77), m_token, &reply), 200);
    EXPECT_EQ(nlohmann::json::parse(reply), nlohmann::json({{"strFailed", ""}, {"invalidatedImages", true}}));
    EXPECT_EQ(m_Status("/3d/UpdateImageFormat", m_Body(77), m_token), 200);

    nlohmann::json wrongType = m_Body(77);
    // Still an integer, so this shows that the sign is checked and not just that DPI is a number.
    wrongType["DPI"] = -96;
    nlohmann::json missing = m_Body(77);
    missing.erase("Width");
    struct Case {
        const char* name;
        nlohmann::json body;
        std::string token;
        int status;
    };
    // A foreign plan (78) and one that does not exist (79) give the same 401, so the status does
    // not tell them apart. The 400 cases carry a good token and plan 77, which leaves the body as
    // the cause.
    const std::vector<Case> refused = {
        {"no token", m_Body(77), "", 401},
        {"made-up token", m_Body(77), "1234-1-2-3", 401},
        {"another account's plan", m_Body(78), m_token, 401},
        {"unknown plan", m_Body(79), m_token, 401},
        {"negative DPI", wrongType, m_token, 400},
        {"no width", missing, m_token, 400},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(m_Status("/2d/UpdateImageFormat", c.body, c.token), c.status) << c.name;
    }
    LockedState state = m_service.m_State();
    const auto& updates = state->m_Extension<ImageFormatStore>().m_updates;
    // The two accepted posts are kept in the order sent, each as a pair of path and body. The six
    // refused ones add nothing.
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0].first, "/2d/UpdateImageFormat");
    EXPECT_EQ(updates[0].second, m_Body(77));
    EXPECT_EQ(updates[1].first, "/3d/UpdateImageFormat");
}

TEST_F(ImageFormatRoute, ARefusalIsAnsweredAndNothingIsKept) {
    // The temporary state is gone at the end of this statement, before the request is sent.
    m_service.m_State()->m_Extension<ImageFormatStore>().m_refusal = "Not allowed";
    std::string reply;
    EXPECT_EQ(m_Status("/2d/UpdateImageFormat", m_Body(77), m_token, &reply), 200);
    EXPECT_EQ(nlohmann::json::parse(reply), nlohmann::json({{"strFailed", "Not allowed"}}));
    EXPECT_TRUE(m_service.m_State()->m_Extension<ImageFormatStore>().m_updates.empty());
}

} // namespace ImageFormatRoutesTest
