/*
 * Feeds raw HTTP text to the request parser and checks the requests, the failure statuses and the
 * text of replies. Bytes go in through m_Feed, m_Parse then reports whether more is needed, a
 * request is ready or the input has failed, and m_Take hands out a ready request together with its
 * raw bytes. One piece can complete several requests, so ParseAll keeps parsing until none is
 * ready before it feeds the next. The test for Expect drives the parser by hand because it has to
 * look in between the head and the body.
 */
#include <gtest/gtest.h>

#include "tests/support/standin/Http.h"

using namespace tarvex_test::standin;

namespace HttpParserTest {

struct Outcome {
    // The answer of the last m_Parse call. After complete, valid input it is NeedMore, since the
    // parser is waiting for another request.
    RequestParser::State m_state;
    std::vector<std::pair<HttpRequest, std::string>> m_requests;
    // Stays 0 unless parsing failed.
    int m_errorStatus = 0;
};

// Feeds the bytes in pieces of `step` bytes and takes every request.
Outcome ParseAll(const std::string& bytes, std::size_t step, RequestParser::Limits limits = {}) {
    RequestParser parser(limits);
    Outcome outcome{RequestParser::State::NeedMore, {}, 0};
    // The step must not be 0, or the loop would never advance. The last piece may be shorter,
    // because substr stops at the end of the text.
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        parser.m_Feed(std::string_view(bytes).substr(at, step));
        while ((outcome.m_state = parser.m_Parse()) == RequestParser::State::Ready) {
            outcome.m_requests.push_back(parser.m_Take());
        }
        // A failure ends the run: nothing more is fed, and requests taken before it stay in the
        // outcome.
        if (outcome.m_state == RequestParser::State::Failed) {
            outcome.m_errorStatus = parser.m_ErrorStatus();
            break;
        }
    }
    return outcome;
}

} // namespace HttpParserTest

using HttpParserTest::ParseAll;

TEST(StandInHttpParser, WholeRequestsWhateverPiecesTheyArriveIn) {
    const std::string get = "GET /check-connection?a=1&b=%20 HTTP/1.1\r\nHost: x\r\nX-Empty:\r\n\r\n";
    const std::string post =
        "POST /create HTTP/1.1\r\ncontent-length: 7\r\nAuthorization:  QIRT 1-2-3-4 \r\n\r\n{\"a\":1}";
    // Chunk sizes are hexadecimal: 3 covers "abc" and A covers the ten digits, giving a body of 13
    // bytes. The extension after the semicolon and the trailer do not enter the body, but they do
    // belong to the raw bytes.
    const std::string chunked = "POST /up HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
                                "3;ext=1\r\nabc\r\nA\r\n0123456789\r\n0\r\nTrailer: t\r\n\r\n";
    // A step of 1 splits the input everywhere, even between a carriage return and its line feed;
    // 4096 delivers all three requests at once.
    for (std::size_t step : {std::size_t{1}, std::size_t{5}, std::size_t{4096}}) {
        SCOPED_TRACE(step);
        auto outcome = ParseAll(get + post + chunked, step);
        ASSERT_EQ(outcome.m_state, RequestParser::State::NeedMore);
        ASSERT_EQ(outcome.m_requests.size(), 3u);

        const auto& [first, firstRaw] = outcome.m_requests[0];
        // Equal raw bytes show that the parser cut exactly at the end of the request and took
        // nothing from the next one.
        EXPECT_EQ(firstRaw, get);
        EXPECT_EQ(first.m_method, "GET");
        EXPECT_EQ(first.m_path, "/check-connection");
        // The query is handed over as sent, with %20 not decoded.
        EXPECT_EQ(first.m_query, "a=1&b=%20");
        // Look-up ignores case, and a header with an empty value is told apart from one that is
        // absent.
        EXPECT_EQ(first.m_Header("x-empty"), std::optional<std::string>(""));
        EXPECT_EQ(first.m_Header("Missing"), std::nullopt);

        const auto& [second, secondRaw] = outcome.m_requests[1];
        EXPECT_EQ(secondRaw, post);
        EXPECT_EQ(second.m_body, "{\"a\":1}");
        // Spaces around the value are trimmed, here two before it and one after.
        EXPECT_EQ(second.m_Header("Authorization"), std::optional<std::string>("QIRT 1-2-3-4"));
        EXPECT_EQ(second.m_headers.front().first, "content-length"); // names kept as sent
        EXPECT_EQ(second.m_JsonBody()["a"], 1);

        const auto& [third, thirdRaw] = outcome.m_requests[2];
        EXPECT_EQ(thirdRaw, chunked);
        EXPECT_EQ(third.m_body, "abc0123456789");
    }
}

TEST(StandInHttpParser, MalformedRequestsFailWithTheirStatus) {
    struct Case {
        const char* m_name;
        std::string m_bytes;
        int m_status;
    };
    // Sizes are refused as soon as they are announced: Content-Length 1025 and the chunk size 401,
    // which is 1025 in hexadecimal, both fail before any body has arrived. A head that never ends
    // fails on its length alone. The binary case gives its length of 9 because it contains a zero
    // byte, where a plain literal would stop.
    const std::vector<Case> cases = {
        {"no version", "GET /\r\n\r\n", 400},
        {"target not a path", "GET http://x/ HTTP/1.1\r\n\r\n", 400},
        {"unknown version", "GET / HTTP/2.0\r\n\r\n", 400},
        {"method with a bad character", "G(T / HTTP/1.1\r\n\r\n", 400},
        {"header without colon", "GET / HTTP/1.1\r\nHost x\r\n\r\n", 400},
        {"folded header line", "GET / HTTP/1.1\r\nA: b\r\n c\r\n\r\n", 400},
        {"space before the colon", "GET / HTTP/1.1\r\nHost : x\r\n\r\n", 400},
        {"length not a number", "POST / HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", 400},
        {"negative length", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        {"two different lengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", 400},
        {"length and chunked", "POST / HTTP/1.1\r\nContent-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n", 400},
        {"unknown transfer coding", "POST / HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", 501},
        {"bad chunk size", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
        {"chunk longer than said", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nab\r\n", 400},
        {"body above the limit", "POST / HTTP/1.1\r\nContent-Length: 1025\r\n\r\n", 413},
        {"chunks above the limit", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n401\r\n", 413},
        {"head above the limit", "GET / HTTP/1.1\r\nX: " + std::string(600, 'a') + "\r\n\r\n", 431},
        {"endless head", std::string(700, 'A'), 431},
        {"binary", std::string("\x16\x03\x01\x00\xff\r\n\r\n", 9), 400},
    };
    RequestParser::Limits limits;
    // The two head cases pass 512 bytes with 600 and 700 letters. The body limit of 1024 is
    // exceeded by just one.
    limits.m_headBytes = 512;
    limits.m_bodyBytes = 1024;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        auto outcome = ParseAll(c.m_bytes, c.m_bytes.size(), limits);
        EXPECT_EQ(outcome.m_state, RequestParser::State::Failed);
        EXPECT_EQ(outcome.m_errorStatus, c.m_status);
        EXPECT_TRUE(outcome.m_requests.empty());
    }
}

TEST(StandInHttpParser, ContinueIsAskedOnceBeforeTheBody) {
    RequestParser parser;
    parser.m_Feed("POST /x HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n");
    // The flag for 100-continue is raised while parsing the head, so m_Parse has to run before it
    // is asked for.
    ASSERT_EQ(parser.m_Parse(), RequestParser::State::NeedMore);
    EXPECT_TRUE(parser.m_TakeContinueRequest());
    // Asking clears the flag, so a caller that checks after each parse sends the interim reply
    // only once.
    EXPECT_FALSE(parser.m_TakeContinueRequest());
    parser.m_Feed("ok");
    ASSERT_EQ(parser.m_Parse(), RequestParser::State::Ready);
    EXPECT_EQ(parser.m_Take().first.m_body, "ok");
}

TEST(StandInHttpParser, ReplyHeadCarriesTheLengthUnlessToldNot) {
    HttpReply reply = HttpReply::Json(401, {{"Message", "no"}});
    // The length counts the bytes of the JSON body: {"Message":"no"} has 16.
    EXPECT_EQ(reply.m_Serialise(), "HTTP/1.1 401 Unauthorized\r\nContent-Type: application/json; charset=utf-8\r\n"
                                   "Content-Length: 16\r\n\r\n{\"Message\":\"no\"}");
    HttpReply bare = HttpReply::Text(299, "x", "");
    // Passing false leaves out Content-Length. Status 299 has no standard phrase, so the general
    // word Status stands in its place, and the body "x" is not part of the head.
    EXPECT_EQ(bare.m_Head(false), "HTTP/1.1 299 Status\r\n\r\n");
}
