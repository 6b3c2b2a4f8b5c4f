/*
 * Makes keys and X.509 certificates in memory and hands them out as PEM text. Build does the work
 * for authorities and servers alike; a server certificate is issued by reading the authority's PEM
 * back and signing with its key. Require turns a failed OpenSSL step into an exception, and the
 * smart pointers then free what was already made.
 */
#include "tests/support/standin/TestCertificates.h"

#include <memory>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace tarvex_test::standin {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Certificate = std::unique_ptr<X509, CertificateFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

// OpenSSL calls differ in what they return on success, so each caller makes its own comparison and
// passes only the outcome.
void Require(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("making a test certificate failed: ") + what);
    }
}

Key NewKey() {
    Key key(EVP_EC_gen("P-256"));
    Require(key != nullptr, "key");
    return key;
}

std::string BioText(BIO* bio) {
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer, which has no terminating zero. Hence the copy
    // by length, made while the caller still holds the BIO.
    long length = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(length));
}

std::string KeyPem(EVP_PKEY* key) {
    Bio bio(BIO_new(BIO_s_mem()));
    // No cipher and no passphrase are passed, so the key is written unencrypted and ReadKey can
    // load it without asking for one.
    Require(bio && PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "key PEM");
    return BioText(bio.get());
}

std::string CertificatePem(X509* certificate) {
    Bio bio(BIO_new(BIO_s_mem()));
    Require(bio && PEM_write_bio_X509(bio.get(), certificate) == 1, "certificate PEM");
    return BioText(bio.get());
}

Certificate ReadCertificate(const std::string& pem) {
    // The BIO reads straight from pem without copying it, so pem must outlive it.
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    Certificate certificate(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    Require(certificate != nullptr, "reading the authority's certificate");
    return certificate;
}

Key ReadKey(const std::string& pem) {
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    // An authority whose m_keyPem is empty ends here with an exception: without its key it cannot
    // issue anything.
    Require(key != nullptr, "reading the authority's key");
    return key;
}

void AddExtension(X509* certificate, X509V3_CTX* context, int nid, const std::string& value) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, context, nid, value.c_str());
    Require(extension != nullptr, "extension");
    // X509_add_ext stores a copy, so the extension is freed whether or not that worked, and before
    // Require can throw.
    bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    Require(added, "adding an extension");
}

// A certificate for the key, issued by issuer (itself when null).
Certificate Build(const std::string& commonName, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey,
                  const CertificateRequest& request, bool authority) {
    Certificate certificate(X509_new());
    X509* x = certificate.get();
    // The version field counts from zero: 2 means X.509 version 3, which extensions need.
    Require(x != nullptr && X509_set_version(x, 2) == 1, "version");
    std::uint64_t serial = 0;
    Require(RAND_bytes(reinterpret_cast<unsigned char*>(&serial), sizeof serial) == 1, "serial");
    // The shift leaves 63 random bits, so the serial is encoded in eight bytes at most.
    Require(ASN1_INTEGER_set_uint64(X509_get_serialNumber(x), serial >> 1) == 1, "serial");
    Require(X509_gmtime_adj(X509_getm_notBefore(x), static_cast<long>(request.m_validFrom.count())) != nullptr &&
                X509_gmtime_adj(X509_getm_notAfter(x), static_cast<long>(request.m_validUntil.count())) != nullptr,
            "validity");
    Require(X509_set_pubkey(x, key) == 1, "public key");
    X509_NAME* name = X509_get_subject_name(x);
    Require(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                       reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0) == 1,
            "subject");
    // A self-signed certificate names itself as issuer, so its subject must be filled in before
    // this.
    Require(X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : name) == 1, "issuer");

    X509V3_CTX context;
    // The context tells the extension code whose keys to use: the subject identifier hashes the
    // key of x, so the public key must already be set.
    X509V3_set_ctx(&context, issuer ? issuer : x, x, nullptr, nullptr, 0);
    AddExtension(x, &context, NID_subject_key_identifier, "hash");
    if (authority) {
        AddExtension(x, &context, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(x, &context, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        // Fails unless the issuer has a subject key identifier, which Build gives every
        // certificate.
        AddExtension(x, &context, NID_authority_key_identifier, "keyid:always");
        AddExtension(x, &context, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(x, &context, NID_key_usage, "critical,digitalSignature");
        AddExtension(x, &context, NID_ext_key_usage, "serverAuth");
        std::string names;
        for (const std::string& dns : request.m_dnsNames) {
            names += (names.empty() ? "DNS:" : ",DNS:") + dns;
        }
        for (const std::string& ip : request.m_ipAddresses) {
            names += (names.empty() ? "IP:" : ",IP:") + ip;
        }
        if (!names.empty()) {
            AddExtension(x, &context, NID_subject_alt_name, names);
        }
    }
    // Comes last because the signature covers everything set above. Success returns the
    // signature's length, hence the test for more than 0.
    Require(X509_sign(x, issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signing");
    return certificate;
}

} // namespace

CertificateAndKey MakeCertificateAuthority(const std::string& commonName) {
    Key key = NewKey();
    CertificateRequest validity;
    // Build uses only the validity of this request for an authority; 365 days outlast the 30 of a
    // default server certificate.
    validity.m_validUntil = std::chrono::hours(24 * 365);
    Certificate certificate = Build(commonName, key.get(), nullptr, nullptr, validity, true);
    return CertificateAndKey{CertificatePem(certificate.get()), KeyPem(key.get())};
}

CertificateAndKey MakeServerCertificate(const CertificateAndKey& authority, const CertificateRequest& request) {
    Certificate issuer = ReadCertificate(authority.m_certificatePem);
    Key issuerKey = ReadKey(authority.m_keyPem);
    Key key = NewKey();
    Certificate certificate = Build(request.m_commonName, key.get(), issuer.get(), issuerKey.get(), request, false);
    return CertificateAndKey{CertificatePem(certificate.get()), KeyPem(key.get())};
}

TestCertificates TestCertificates::Make() {
    TestCertificates set;
    set.m_authority = MakeCertificateAuthority("Tarvex Test Authority");
    set.m_server = MakeServerCertificate(set.m_authority);
    // The second authority is dropped at once, so nothing in the set vouches for this certificate.
    set.m_untrusted = MakeServerCertificate(MakeCertificateAuthority("Tarvex Untrusted Authority"));
    CertificateRequest expired;
    // Valid from 48 to 24 hours ago, with the default names, so that expiry is its only fault.
    expired.m_validFrom = -std::chrono::hours(48);
    expired.m_validUntil = -std::chrono::hours(24);
    set.m_expired = MakeServerCertificate(set.m_authority, expired);
    CertificateRequest otherName;
    otherName.m_commonName = "other.invalid";
    otherName.m_dnsNames = {"other.invalid"};
    otherName.m_ipAddresses = {};
    set.m_otherName = MakeServerCertificate(set.m_authority, otherName);
    return set;
}

} // namespace tarvex_test::standin
