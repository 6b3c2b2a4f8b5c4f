#pragma once

// Certificates for tests, made with OpenSSL on the spot (P-256 keys,
// SHA-256 signatures): a test certificate authority, a server certificate
// it issues for 127.0.0.1 and "localhost", and the faulty ones a client must
// refuse.

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/standin/StandIn.h"

namespace tarvex_test::standin {

// A certificate and its key, PEM text. m_keyPem is empty for the CA of a
// set whose key is not needed.
struct CertificateAndKey {
    std::string m_certificatePem;
    std::string m_keyPem;

    TlsIdentity m_Identity() const { return TlsIdentity{m_certificatePem, m_keyPem}; }
};

struct CertificateRequest {
    std::string m_commonName = "localhost";
    // Subject alternative names: DNS names and IP addresses.
    std::vector<std::string> m_dnsNames = {"localhost"};
    std::vector<std::string> m_ipAddresses = {"127.0.0.1"};
    // Validity, from now.
    std::chrono::seconds m_validFrom = -std::chrono::hours(1);
    std::chrono::seconds m_validUntil = std::chrono::hours(24 * 30);
};

// A self-signed certificate authority.
CertificateAndKey MakeCertificateAuthority(const std::string& commonName);

// A server certificate issued by the authority; throws std::runtime_error
// when OpenSSL fails.
CertificateAndKey MakeServerCertificate(const CertificateAndKey& authority, const CertificateRequest& request = {});

// A test authority and the server certificates of the TLS tests.
struct TestCertificates {
    CertificateAndKey m_authority;   // the one a client is told to trust
    CertificateAndKey m_server;      // good: 127.0.0.1 and "localhost", issued by m_authority
    CertificateAndKey m_untrusted;   // the same names, issued by another authority
    CertificateAndKey m_expired;     // issued by m_authority, ended a day ago
    CertificateAndKey m_otherName;   // issued by m_authority for "other.invalid" only

    static TestCertificates Make();
};

} // namespace tarvex_test::standin
