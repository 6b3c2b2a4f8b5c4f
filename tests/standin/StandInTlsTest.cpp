#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "tests/standin/StandInClient.h"
#include "tests/support/standin/StandIn.h"
#include "tests/support/standin/TestCertificates.h"

using namespace tarvex_test::standin;
using standin_client::Get;
using standin_client::Send;
using standin_client::SendTls;

namespace StandInTlsTest {

// Made once: key generation is the slow part of these tests.
const TestCertificates& Certificates() {
    // Built on the first call and kept until the program ends, so references and pointers into it
    // stay valid for every test.
    static const TestCertificates certificates = TestCertificates::Make();
    return certificates;
}

// Options that make the service open TLS listeners with this certificate and its key.
StandInOptions WithIdentity(const CertificateAndKey& certificate) {
    StandInOptions options;
    options.m_tls = certificate.m_Identity();
    return options;
}

} // namespace StandInTlsTest

using StandInTlsTest::Certificates;
using StandInTlsTest::WithIdentity;

TEST(StandInTls, AClientTrustingTheTestAuthorityIsServedByNumberAndByName) {
    StandIn service(WithIdentity(Certificates().m_server));
    for (Host host : {Host::Api, Host::Render}) {
        for (const char* name : {"127.0.0.1", "localhost"}) {
            SCOPED_TRACE(name);
            auto exchange = SendTls(service.m_Port(host, true), Get("/check-connection"),
                                    Certificates().m_authority.m_certificatePem, name);
            EXPECT_EQ(exchange.m_error, "");
            // The render host has no such route, but its 404 still proves a completed handshake
            // and an HTTP answer.
            EXPECT_EQ(exchange.m_Status(), host == Host::Api ? 200 : 404);
        }
    }
    EXPECT_EQ(service.m_BaseUrl(Host::Api, true, "localhost"),
              "https://localhost:" + std::to_string(service.m_Port(Host::Api, true)));
    auto recorded = service.m_Recorded();
    // Two hosts times two names give four requests.
    ASSERT_EQ(recorded.size(), 4u);
    EXPECT_TRUE(recorded[0].m_tls);
    EXPECT_EQ(recorded[0].m_raw, Get("/check-connection"));
    EXPECT_EQ(service.m_TlsHandshakeFailures(Host::Api), 0u);
    // The plain listeners stay open beside the TLS ones.
    EXPECT_EQ(Send(service.m_Port(Host::Api, false), Get("/check-connection")).m_Status(), 200);
}

TEST(StandInTls, ClientsRefuseTheFaultyCertificatesAndNothingReachesTheService) {
    struct Case {
        const char* m_name;
        // Points into the shared certificates, which outlive the test.
        const CertificateAndKey* m_certificate;
        const char* m_hostName;
    };
    // The first four rows change the certificate the service presents. The last keeps the good one
    // and changes only the name the client asks for, so the name check alone must fail.
    const std::vector<Case> cases = {
        {"untrusted issuer", &Certificates().m_untrusted, "127.0.0.1"},
        {"expired", &Certificates().m_expired, "127.0.0.1"},
        {"other name, asked by number", &Certificates().m_otherName, "127.0.0.1"},
        {"other name, asked by name", &Certificates().m_otherName, "localhost"},
        {"good certificate, name it lacks", &Certificates().m_server, "other.invalid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        // A new service for each case lets the failure count be compared with exactly 1.
        StandIn service(WithIdentity(*c.m_certificate));
        auto exchange = SendTls(service.m_Port(Host::Api, true), Get("/check-connection"),
                                Certificates().m_authority.m_certificatePem, c.m_hostName);
        // The TCP connection itself succeeds; the refusal comes later, in the handshake.
        EXPECT_TRUE(exchange.m_connected);
        EXPECT_NE(exchange.m_error.find("handshake"), std::string::npos);
        EXPECT_TRUE(exchange.m_received.empty());
        // The stand-in learns of the refusal when the client's alert arrives.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The wait is limited to 5 s, so a refusal that is never counted fails the check below
        // instead of hanging the test.
        while (service.m_TlsHandshakeFailures(Host::Api) == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Stopped before the checks, so that the record and the count are read after the service
        // has finished its work.
        service.m_Stop();
        EXPECT_TRUE(service.m_Recorded().empty());
        EXPECT_EQ(service.m_TlsHandshakeFailures(Host::Api), 1u);
    }
}

TEST(StandInTls, PlainHttpToATlsListenerIsRecordedAndClosedUnanswered) {
    StandIn service(WithIdentity(Certificates().m_server));
    auto exchange = Send(service.m_Port(Host::Api, true), Get("/check-connection"));
    EXPECT_TRUE(exchange.m_closed);
    EXPECT_TRUE(exchange.m_received.empty());
    auto recorded = service.m_Recorded();
    ASSERT_EQ(recorded.size(), 1u);
    // The record tells how the bytes came, not which listener took them, so a plain request on the
    // TLS port has m_tls false. Status 0 again means that no reply was sent.
    EXPECT_FALSE(recorded[0].m_tls);
    EXPECT_EQ(recorded[0].m_error, "plain bytes on a TLS listener");
    EXPECT_EQ(recorded[0].m_raw, Get("/check-connection"));
    EXPECT_EQ(recorded[0].m_status, 0);
}

TEST(StandInTls, TheIdentityIsReadFromFilesAndABadOneStopsTheStart) {
    auto folder = std::filesystem::path(TARVEX_TEST_OUTPUT_DIR) / "standin-tls";
    std::filesystem::create_directories(folder);
    // The streams replace files left by an earlier run, and each is closed at the end of its
    // statement, before FromFiles reads it.
    std::ofstream(folder / "server.pem") << Certificates().m_server.m_certificatePem;
    std::ofstream(folder / "server.key") << Certificates().m_server.m_keyPem;
    StandInOptions options;
    options.m_tls = TlsIdentity::FromFiles((folder / "server.pem").string(), (folder / "server.key").string());
    StandIn service(options);
    EXPECT_EQ(SendTls(service.m_Port(Host::Render, true), Get("/check-connection"),
                      Certificates().m_authority.m_certificatePem)
                  .m_Status(),
              404);

    // A missing file is reported while the identity is read, before any service exists.
    EXPECT_THROW(TlsIdentity::FromFiles((folder / "missing.pem").string(), (folder / "server.key").string()),
                 std::runtime_error);
    StandInOptions mismatched;
    // Both halves are valid by themselves but belong to different pairs. The identity takes them
    // without complaint, and the error comes only when the service is constructed.
    mismatched.m_tls = TlsIdentity{Certificates().m_server.m_certificatePem, Certificates().m_expired.m_keyPem};
    EXPECT_ANY_THROW(StandIn{mismatched});
    StandInOptions garbage;
    garbage.m_tls = TlsIdentity{"not a certificate", "not a key"};
    EXPECT_ANY_THROW(StandIn{garbage});
}
