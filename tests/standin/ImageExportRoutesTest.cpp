// The stand-in's image request id and e-mail of images: a known set's id
// and address; an e-mail kept only with a genuine token and a whole body
// naming blobs the render host holds; a refusal set by the test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/standin/StandInClient.h"
#include "tests/support/standin/ImageExportRoutes.h"
#include "tests/support/standin/StandIn.h"

namespace ImageExportRoutesTest {

using namespace tarvex_test::standin;
using standin_client::Get;
using standin_client::Post;
using standin_client::Send;

// Sends requests to the API host over a plain socket, then reads ImageExportStore to see what the
// service kept. The constructor seeds an account, a token, set 55 and one blob, and a fresh
// fixture for each test keeps what one test sends or refuses out of the next. Status and reply
// text come from the exchange, while kept e-mails are read from the state once the requests are
// done.
class ImageExportRoute : public ::testing::Test {
protected:
    ImageExportRoute() {
        LockedState state = m_service.m_State();
        Account& owner = state->m_AddAccount("surveyor@example.invalid", "secret");
        m_token = state->m_IssueToken(owner, 77);
        state->m_Extension<ImageExportStore>().m_sets[55] = {9876, "12 High Street"};
        state->m_blobs["render-1.png"] = SmallPng();
    }
    standin_client::Exchange m_Get(const std::string& path) {
        return Send(m_service.m_Port(Host::Api, false), Get(path));
    }
    // The token travels in the path between /qirt/ and the route name, not in a header. The reply
    // text is copied out before the status is returned, and only when the caller passes a string
    // for it.
    int m_Email(const nlohmann::json& body, const std::string& token, std::string* reply = nullptr) {
        auto exchange = Send(m_service.m_Port(Host::Api, false), Post("/qirt/" + token + "/SendImagesEmail", body.dump()));
        if (reply) {
            *reply = exchange.m_Body();
        }
        return exchange.m_Status();
    }
    // The extra braces make images an array holding one object, so the blob name sits at
    // images[0].BlobName.
    static nlohmann::json m_Body(const std::string& blob) {
        return {{"images", {{{"BlobName", blob}}}}, {"SendToCustomerID", 0}, {"AllFloors", true}, {"Format", "PNG"},
                {"DPI", 96u}, {"Width", "1024px"}, {"Height", "768px"}, {"Is3D", false}, {"Cropped", 0}};
    }

    StandIn m_service;
    std::string m_token;
};

TEST_F(ImageExportRoute, AKnownSetGivesItsRequestIdAndAddress) {
    const auto known = m_Get("/setid/55/GetImageRequestID");
    ASSERT_EQ(known.m_Status(), 200);
    EXPECT_EQ(nlohmann::json::parse(known.m_Body()),
              nlohmann::json({{"requestID", 9876}, {"planShortAddress", "12 High Street"}}));
    // An unknown set, a set that is not a number, an empty one and one beyond the 32-bit range
    // (above 2147483647) all give 400. The route is found in each case, and it is the set that is
    // refused.
    for (const char* path : {"/setid/56/GetImageRequestID", "/setid/x5/GetImageRequestID", "/setid//GetImageRequestID",
                             "/setid/99999999999/GetImageRequestID"}) {
        EXPECT_EQ(m_Get(path).m_Status(), 400) << path;
    }
    EXPECT_EQ(m_Get("/setid/55/Other").m_Status(), 404);
}

TEST_F(ImageExportRoute, AnEmailIsKeptWithAGenuineTokenAndKnownBlobs) {
    std::string reply;
    EXPECT_EQ(m_Email(m_Body("render-1.png"), m_token, &reply), 200);
    EXPECT_EQ(nlohmann::json::parse(reply), nlohmann::json({{"strFailed", ""}, {"emailedTo", "surveyor@example.com"}}));
    nlohmann::json noFormat = m_Body("render-1.png");
    noFormat.erase("Format");
    struct Case {
        const char* name;
        nlohmann::json body;
        std::string token;
        int status;
    };
    // Each case spoils one thing and leaves the rest good, so the status can be put down to that
    // one change.
    const std::vector<Case> refused = {
        {"made-up token", m_Body("render-1.png"), "1234-1-2-3", 401},
        {"unknown blob", m_Body("render-9.png"), m_token, 400},
        {"no format", noFormat, m_token, 400},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(m_Email(c.body, c.token), c.status) << c.name;
    }
    m_service.m_State()->m_Extension<ImageExportStore>().m_refusal = "Mail server down";
    // A refusal still answers 200. The failure shows in strFailed, and emailedTo is then absent.
    EXPECT_EQ(m_Email(m_Body("render-1.png"), m_token, &reply), 200);
    EXPECT_EQ(nlohmann::json::parse(reply), nlohmann::json({{"strFailed", "Mail server down"}}));
    LockedState state = m_service.m_State();
    const auto& sent = state->m_Extension<ImageExportStore>().m_sent;
    // Two requests got 200, but the refused one is not kept, and neither are the three bad ones.
    // The ASSERT also guards the index below.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], m_Body("render-1.png"));
}

} // namespace ImageExportRoutesTest
