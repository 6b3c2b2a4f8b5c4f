#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "tests/standin/StandInClient.h"
#include "tests/support/standin/StandIn.h"

using namespace tarvex_test::standin;
using namespace std::chrono_literals;
using standin_client::Get;
using standin_client::Post;
using standin_client::Send;

namespace StandInServerTest {

// GoogleTest builds a new fixture object for each test, so records, scripts and accounts do not
// carry over from one test to the next.
class StandInServer : public ::testing::Test {
protected:
    std::uint16_t m_ApiPort() const { return m_service.m_Port(Host::Api, false); }

    StandIn m_service;
};

} // namespace StandInServerTest

using StandInServerTest::StandInServer;

TEST_F(StandInServer, ListensOnLoopbackPortsOfItsOwnWithoutTlsUnlessGivenAnIdentity) {
    EXPECT_NE(m_service.m_Port(Host::Api, false), 0);
    EXPECT_NE(m_service.m_Port(Host::Render, false), 0);
    EXPECT_NE(m_service.m_Port(Host::Api, false), m_service.m_Port(Host::Render, false));
    // Port 0 means that there is no such listener; the default options hold no TLS identity.
    EXPECT_EQ(m_service.m_Port(Host::Api, true), 0);
    EXPECT_EQ(m_service.m_BaseUrl(Host::Render, false),
              "http://127.0.0.1:" + std::to_string(m_service.m_Port(Host::Render, false)));
}

TEST_F(StandInServer, RecordsEveryRequestByteForByteWithTheStatusItGot) {
    // Written by hand with a lower-case header name, doubled spaces and a query, so that any
    // tidying of the recorded bytes would show.
    const std::string request = "POST /SendIssueToTechnicalSupport?x=1 HTTP/1.1\r\nhost: 127.0.0.1\r\n"
                                "X-Odd-Header:  two  spaces \r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
    auto exchange = Send(m_ApiPort(), request);
    EXPECT_EQ(exchange.m_Status(), 400); // a report without its keys

    auto recorded = m_service.m_Recorded();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].m_raw, request);
    EXPECT_EQ(recorded[0].m_host, Host::Api);
    EXPECT_FALSE(recorded[0].m_tls);
    EXPECT_EQ(recorded[0].m_status, 400);
    // The parsed view differs from the raw bytes: the path loses "?x=1", header names match in any
    // case, and blanks around a value are trimmed while those inside it stay.
    EXPECT_EQ(recorded[0].m_request.m_path, "/SendIssueToTechnicalSupport");
    EXPECT_EQ(recorded[0].m_request.m_Header("X-ODD-HEADER"), std::optional<std::string>("two  spaces"));
    EXPECT_EQ(m_service.m_RecordedTo(Host::Api, "/SendIssueToTechnicalSupport").size(), 1u);
    EXPECT_TRUE(m_service.m_RecordedTo(Host::Render, "/SendIssueToTechnicalSupport").empty());

    m_service.m_ClearRecorded();
    EXPECT_TRUE(m_service.m_Recorded().empty());
}

TEST_F(StandInServer, KeepsTheConnectionForRequestsSentTogether) {
    // The first request does not ask for the connection to be closed, and both go out in one
    // write, so the service has to keep the bytes that follow the first request.
    std::string twoRequests = "GET /check-connection HTTP/1.1\r\nHost: a\r\n\r\n" + Get("/nothing-here");
    standin_client::ExchangeOptions options;
    options.m_replies = 2;
    auto exchange = Send(m_ApiPort(), twoRequests, options);
    EXPECT_TRUE(exchange.m_complete);
    // m_Status() reads the first reply, so the second is looked for in the received bytes.
    EXPECT_EQ(exchange.m_Status(), 200);
    EXPECT_NE(exchange.m_received.find("HTTP/1.1 404 Not Found"), std::string::npos);
    auto recorded = m_service.m_Recorded();
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].m_connection, recorded[1].m_connection);
    // The index counts from zero, so the second request has 1.
    EXPECT_EQ(recorded[1].m_index, 1u);
}

TEST_F(StandInServer, MalformedRequestsAre400AndClosedAndTheServiceServesOn) {
    // In order: a line that is no request line, control bytes as the method, a length too large
    // for 64 bits, and a header without a colon. The second needs an explicit length of 4, since
    // its first byte is NUL and would end a C string at once.
    const std::vector<std::string> malformed = {
        "GARBAGE\r\n\r\n",
        std::string("\0\1\2\3", 4) + " / HTTP/1.1\r\n\r\n",
        "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n",
        "GET / HTTP/1.1\r\nBad Header\r\n\r\n",
    };
    for (const std::string& bytes : malformed) {
        SCOPED_TRACE(bytes);
        // Cleared in each round so that the record holds only this case.
        m_service.m_ClearRecorded();
        standin_client::ExchangeOptions untilClosed;
        // The client reads on until the service closes the connection, which is what m_closed then
        // shows.
        untilClosed.m_untilClosed = true;
        auto exchange = Send(m_ApiPort(), bytes, untilClosed);
        EXPECT_EQ(exchange.m_Status(), 400);
        EXPECT_TRUE(exchange.m_closed);
        auto recorded = m_service.m_Recorded();
        ASSERT_EQ(recorded.size(), 1u);
        EXPECT_EQ(recorded[0].m_raw, bytes);
        EXPECT_FALSE(recorded[0].m_error.empty());
    }
    EXPECT_EQ(Send(m_ApiPort(), Get("/check-connection")).m_Status(), 200);
}

TEST_F(StandInServer, AClientGoneInsideARequestLeavesItsBytesRecorded) {
    {
        standin_client::ExchangeOptions quick;
        // Only 3 of the 10 promised body bytes are sent, so no reply comes and the client gives up
        // after 100 ms.
        quick.m_timeout = 100ms;
        Send(m_ApiPort(), "POST /create HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc", quick);
    }
    // The service notices the closed connection on its own time, possibly after Send has returned,
    // so the test waits for the record before reading it.
    ASSERT_TRUE(m_service.m_WaitForRecorded(1, 5s));
    auto recorded = m_service.m_Recorded();
    EXPECT_EQ(recorded[0].m_raw, "POST /create HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc");
    EXPECT_EQ(recorded[0].m_error, "connection closed inside a request");
}

TEST_F(StandInServer, AnswersContinueBeforeTheBody) {
    const std::string head = "POST /SendIssueToTechnicalSupport HTTP/1.1\r\nExpect: 100-continue\r\n"
                             "Content-Length: 2\r\nConnection: close\r\n\r\n";
    // A bare socket is used because the body must be held back until the interim reply has
    // arrived, while Send takes the whole request as one string.
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket socket(io);
    socket.connect({boost::asio::ip::make_address("127.0.0.1"), m_ApiPort()});
    boost::asio::write(socket, boost::asio::buffer(head));
    // The interim reply is exactly 25 bytes: 21 for "HTTP/1.1 100 Continue" and 4 for the two line
    // ends. Reading just these leaves the final reply for the second read.
    std::string received(25, '\0');
    boost::asio::read(socket, boost::asio::buffer(received));
    EXPECT_EQ(received, "HTTP/1.1 100 Continue\r\n\r\n");
    boost::asio::write(socket, boost::asio::buffer(std::string("{}")));
    boost::system::error_code end;
    std::string rest;
    // This read ends with an end-of-file error when the service closes; passing an error code
    // keeps it from being thrown.
    boost::asio::read(socket, boost::asio::dynamic_buffer(rest), end);
    EXPECT_EQ(rest.compare(0, 24, "HTTP/1.1 400 Bad Request"), 0);
}

TEST_F(StandInServer, ScriptedStatusBodyAndContentTypeOverrideTheRoute) {
    m_service.m_Script(Host::Api, PathPattern::Exact("/check-connection"),
                       {ScriptedReply::Status(200, "<html>hi</html>", "text/html")});
    auto html = Send(m_ApiPort(), Get("/check-connection"));
    EXPECT_EQ(html.m_Status(), 200);
    EXPECT_TRUE(html.m_HasHeader("Content-Type: text/html"));
    EXPECT_EQ(html.m_Body(), "<html>hi</html>");

    // A later script for the same path takes over from the earlier one. An empty content type
    // leaves that header out, while the length is still sent.
    m_service.m_Script(Host::Api, PathPattern::Exact("/check-connection"), {ScriptedReply::Status(200, "", "")});
    auto bare = Send(m_ApiPort(), Get("/check-connection"));
    EXPECT_EQ(bare.m_received.find("Content-Type"), std::string::npos);
    EXPECT_TRUE(bare.m_HasHeader("Content-Length: 0"));

    // A script names a host and a path but no method, so this prefix also answers a POST.
    m_service.m_Script(Host::Api, PathPattern::Prefix("/any/"), {ScriptedReply::Json(500, {{"Message", "down"}})});
    auto json = Send(m_ApiPort(), Post("/any/thing", "{}"));
    EXPECT_EQ(json.m_Status(), 500);
    EXPECT_EQ(json.m_Body(), "{\"Message\":\"down\"}");
    EXPECT_EQ(m_service.m_Recorded().back().m_status, 500);

    m_service.m_ClearScripts();
    EXPECT_EQ(Send(m_ApiPort(), Get("/check-connection")).m_Body(), "{\"connected\":true}");
}

TEST_F(StandInServer, ASequenceAnswersInOrderThenRepeatsItsLastOrHandsBackToTheRoutes) {
    // With ToRoutes the two scripted replies are used up and the third request reaches the
    // built-in route: 503, 500, 200. Without it, as below, the last reply repeats: 503, 404, 404.
    m_service.m_Script(Host::Api, PathPattern::Exact("/check-connection"),
                       {ScriptedReply::Status(503), ScriptedReply::Status(500)}, ScriptEnd::ToRoutes);
    EXPECT_EQ(Send(m_ApiPort(), Get("/check-connection")).m_Status(), 503);
    EXPECT_EQ(Send(m_ApiPort(), Get("/check-connection")).m_Status(), 500);
    EXPECT_EQ(Send(m_ApiPort(), Get("/check-connection")).m_Status(), 200);

    m_service.m_Script(Host::Api, PathPattern::Exact("/check-connection"),
                       {ScriptedReply::Status(503), ScriptedReply::Status(404)});
    EXPECT_EQ(Send(m_ApiPort(), Get("/check-connection")).m_Status(), 503);
    EXPECT_EQ(Send(m_ApiPort(), Get("/check-connection")).m_Status(), 404);
    EXPECT_EQ(Send(m_ApiPort(), Get("/check-connection")).m_Status(), 404);
}

TEST_F(StandInServer, ADelayedReplyComesAfterItsDelayWithoutHoldingOtherConnections) {
    m_service.m_Script(Host::Api, PathPattern::Exact("/slow"), {ScriptedReply::Status(200, "late").m_After(600ms)});
    // Taken before the slow request is sent, so the 600 ms delay cannot appear shorter than it is.
    auto start = std::chrono::steady_clock::now();
    auto slow = std::async(std::launch::async, [&] { return Send(m_ApiPort(), Get("/slow")); });
    // The request is recorded before its delayed reply, so this returns while the reply is still
    // pending.
    ASSERT_TRUE(m_service.m_WaitForRecorded(1, 5s));
    // Another connection is answered while the first waits.
    EXPECT_EQ(Send(m_ApiPort(), Get("/check-connection")).m_Status(), 200);
    // The limit lies below the 600 ms delay, so passing it shows that the second connection did
    // not wait for the first.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 550ms);
    auto reply = slow.get();
    EXPECT_GE(std::chrono::steady_clock::now() - start, 600ms);
    EXPECT_EQ(reply.m_Body(), "late");
}

TEST_F(StandInServer, ConnectionsClosedBeforeOrDuringTheReply) {
    m_service.m_Script(Host::Api, PathPattern::Exact("/before"), {ScriptedReply::CloseBeforeReply()});
    auto before = Send(m_ApiPort(), Get("/before"));
    EXPECT_TRUE(before.m_closed);
    EXPECT_TRUE(before.m_received.empty());
    // Status 0 stands for a request that got no reply.
    EXPECT_EQ(m_service.m_Recorded().back().m_status, 0);

    // The header announces all 20 bytes of the body but only the first 5 are sent, so the client
    // sees a reply that is cut short.
    m_service.m_Script(Host::Api, PathPattern::Exact("/during"),
                       {ScriptedReply::CloseDuringReply(200, "{\"BlobName\":\"x.png\"}", 5)});
    auto during = Send(m_ApiPort(), Get("/during"));
    EXPECT_TRUE(during.m_closed);
    EXPECT_FALSE(during.m_complete);
    EXPECT_TRUE(during.m_HasHeader("Content-Length: 20"));
    EXPECT_EQ(during.m_Body(), "{\"Blo");
}

TEST_F(StandInServer, AnEndlessBodyGoesOnUntilTheClientStops) {
    for (bool chunked : {true, false}) {
        SCOPED_TRACE(chunked);
        m_service.m_Script(Host::Render, PathPattern::Prefix("/download-blob-with-name/"),
                           {ScriptedReply::EndlessBody("image/png", chunked)});
        standin_client::ExchangeOptions options;
        // The body has no end, so the client stops by itself after 3 MiB.
        options.m_limit = 3 * 1024 * 1024;
        auto endless = Send(m_service.m_Port(Host::Render, false), Get("/download-blob-with-name/k/b.png"), options);
        EXPECT_TRUE(endless.m_stoppedAtLimit);
        EXPECT_FALSE(endless.m_complete);
        EXPECT_EQ(endless.m_Status(), 200);
        EXPECT_EQ(endless.m_HasHeader("Transfer-Encoding: chunked"), chunked);
        // Neither form announces a length. Without chunks, nothing but the closing of the
        // connection could mark the end.
        EXPECT_EQ(endless.m_received.find("Content-Length"), std::string::npos);
    }
    // The abandoned replies do not hold the service.
    EXPECT_EQ(Send(m_ApiPort(), Get("/check-connection")).m_Status(), 200);
}

TEST_F(StandInServer, RawBytesGoOutAsTheyAre) {
    // The status has the letter O in place of zeros and the length is no number; both must arrive
    // unchanged, as a raw reply is neither checked nor completed.
    const std::string raw = "HTTP/1.1 2OO Fine\r\nContent-Length: banana\r\n\r\n{";
    m_service.m_Script(Host::Api, PathPattern::Exact("/raw"), {ScriptedReply::Raw(raw)});
    auto exchange = Send(m_ApiPort(), Get("/raw"));
    EXPECT_EQ(exchange.m_received, raw);
    EXPECT_TRUE(exchange.m_closed);
}

TEST_F(StandInServer, RoutesAddedByATestAnswerAndSeeTheState) {
    // The handler gets the live state on each call, so an account added between two requests
    // changes the answer from 0 to 1.
    m_service.m_AddRoute(Host::Api, "GET", PathPattern::Exact("/accounts"), [](const RouteCall&, ServiceState& state) {
        return HttpReply::Text(200, std::to_string(state.m_accounts.size()));
    });
    EXPECT_EQ(Send(m_ApiPort(), Get("/accounts")).m_Body(), "0");
    m_service.m_State()->m_AddAccount("a@example.invalid", "pw");
    EXPECT_EQ(Send(m_ApiPort(), Get("/accounts")).m_Body(), "1");
}

TEST(StandInLifetime, StopsPromptlyWithRepliesInFlightAndClosesTheirConnections) {
    // Held by pointer so that the test can destroy it at a chosen moment; the port is copied first
    // because it is used after that.
    auto service = std::make_unique<StandIn>();
    std::uint16_t api = service->m_Port(Host::Api, false);
    service->m_Script(Host::Api, PathPattern::Exact("/endless"), {ScriptedReply::EndlessBody()});
    service->m_Script(Host::Api, PathPattern::Exact("/delayed"), {ScriptedReply::Status(200).m_After(60s)});
    standin_client::ExchangeOptions options;
    // One tebibyte, far more than will arrive, so the endless reply ends by the service's doing
    // and not at the client's limit. The cast comes first because an int is too narrow for this
    // shift.
    options.m_limit = std::size_t(1) << 40;
    options.m_timeout = 20s;
    auto endless = std::async(std::launch::async, [&] { return Send(api, Get("/endless"), options); });
    auto delayed = std::async(std::launch::async, [&] { return Send(api, Get("/delayed"), options); });
    // This request head is left unfinished, so it is not recorded yet. That is why the wait below
    // is for 2 records while the loop is for 3 connections.
    auto idle = std::async(std::launch::async, [&] { return Send(api, "GET /idle HTTP/1.1\r\n", options); });
    ASSERT_TRUE(service->m_WaitForRecorded(2, 5s));
    // All three connections must be open before the stop, or the test would not cover each kind.
    while (service->m_Connections(Host::Api, false) < 3) {
        std::this_thread::sleep_for(10ms);
    }

    auto start = std::chrono::steady_clock::now();
    service->m_Stop();
    service->m_Stop(); // a second stop does nothing
    service.reset();
    // The time covers both stops and the destructor, and is far below the 60 s of the pending
    // reply, so that delay was not waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    // m_closed shows that the service ended each connection, not the client's own 20 s timeout.
    EXPECT_TRUE(endless.get().m_closed);
    EXPECT_TRUE(delayed.get().m_closed);
    EXPECT_TRUE(idle.get().m_closed);
    EXPECT_NE(Send(api, Get("/check-connection")).m_error, "");
}
