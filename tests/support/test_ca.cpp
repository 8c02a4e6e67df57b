/*
 * Makes short-lived EC certificates in memory for TLS tests and hands them over as Qt objects. A
 * TestCa holds its key, its certificate and the chain up to its root; issueIntermediate signs a
 * further CA whose chain extends this one, and issueServer signs a server certificate with a new
 * key. All of them go through makeCertificate, which fills the fields in a fixed order and signs
 * last. Failures reported through check throw std::runtime_error.
 */
#include "test_ca.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace kelu {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509 *cert) const { X509_free(cert); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;

void check(bool ok, const char *what) {
    if (!ok) throw std::runtime_error(std::string("test CA: ") + what);
}

// Every key is on this curve; the Qt conversion below names the EC algorithm and has to be changed
// along with it.
KeyPtr newKey() {
    KeyPtr key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key generation");
    return key;
}

void addExtension(X509 *cert, X509 *issuer, int nid, const char *value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The context names issuer and subject because values such as "hash" and "keyid" are computed
    // from their keys, so the public key must be set before.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    check(ext != nullptr, "extension");
    // The certificate stores its own copy, so the extension made here is still freed below.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A new certificate for `key` with the subject `commonName`, signed by issuerKey; a null issuer
// makes it self-signed.
CertPtr makeCertificate(EVP_PKEY *key, const QString &commonName, X509 *issuer,
                        EVP_PKEY *issuerKey, bool isCa, const QString &subjectAltName) {
    CertPtr cert(X509_new());
    check(cert != nullptr, "certificate");
    // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);

    unsigned char serial[16];
    check(RAND_bytes(serial, sizeof serial) == 1, "serial");
    // Clearing the top bit keeps the number positive within its 16 bytes: a first byte of 0xF3
    // becomes 0x73.
    serial[0] &= 0x7F;
    BIGNUM *bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);

    // The start lies a day back, so a client whose clock runs somewhat behind still accepts the
    // certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -24 * 3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 30L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);

    // Points into the certificate, which owns it, so it is not freed here.
    X509_NAME *name = X509_get_subject_name(cert.get());
    const QByteArray cn = commonName.toUtf8();
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>("Kelu Tests"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>(cn.constData()), -1, -1, 0);
    // When self-signed, the certificate is its own issuer, so its subject has to be complete
    // before it is copied as the issuer name.
    X509 *signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));

    addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    // Copies the key identifier of the issuer, which got one when it was made itself. A
    // self-signed root goes without.
    if (issuer) addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    if (isCa) {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        // Signing is all that an EC key does in the TLS handshake, so no other usage is granted.
        addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
        addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        const QByteArray san = subjectAltName.toLatin1();
        if (!san.isEmpty()) addExtension(cert.get(), signer, NID_subject_alt_name, san.constData());
    }
    // The signature covers everything set above, so a field changed afterwards would invalidate
    // it. X509_sign returns the signature's size, or 0 on failure.
    check(X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signature");
    return cert;
}

// Takes over the BIO and frees it. The bytes are copied first, since data points into the BIO's
// own memory.
QByteArray readBio(BIO *bio) {
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray out(data, int(size));
    BIO_free(bio);
    return out;
}

QSslCertificate toQt(X509 *cert) {
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    return QSslCertificate(readBio(bio), QSsl::Pem);
}

QSslKey toQt(EVP_PKEY *key) {
    BIO *bio = BIO_new(BIO_s_mem());
    // No cipher and no passphrase: the key is written as plain PEM, which Qt reads back without
    // asking for one.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    return QSslKey(readBio(bio), QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
}

}  // namespace

struct TestCa::State {
    KeyPtr key;
    CertPtr cert;
    QList<QSslCertificate> chain;  // this CA first, the root last
};

TestCa::TestCa(const QString &commonName) : _state(std::make_unique<State>()) {
    // The order matters: the certificate needs the key, and the chain needs the certificate.
    // Without an issuer it signs itself, so the chain is this one certificate.
    _state->key = newKey();
    _state->cert = makeCertificate(_state->key.get(), commonName, nullptr, nullptr, true, {});
    _state->chain = {toQt(_state->cert.get())};
}

TestCa::TestCa(std::unique_ptr<State> state) : _state(std::move(state)) {}
// The destructor and moves are defined here, where State is complete, as destroying it requires.
TestCa::~TestCa() = default;
TestCa::TestCa(TestCa &&) noexcept = default;
TestCa &TestCa::operator=(TestCa &&) noexcept = default;

TestCa TestCa::issueIntermediate(const QString &commonName) const {
    auto state = std::make_unique<State>();
    state->key = newKey();
    state->cert = makeCertificate(state->key.get(), commonName, _state->cert.get(),
                                  _state->key.get(), true, {});
    state->chain = QList<QSslCertificate>{toQt(state->cert.get())} + _state->chain;
    return TestCa(std::move(state));
}

TestCa::Issued TestCa::issueServer(const QStringList &dnsNames,
                                   const QStringList &ipAddresses) const {
    QStringList san;
    for (const QString &dns : dnsNames) san << QStringLiteral("DNS:") + dns;
    for (const QString &ip : ipAddresses) san << QStringLiteral("IP:") + ip;
    KeyPtr key = newKey();
    const QString cn = dnsNames.isEmpty() ? ipAddresses.value(0) : dnsNames.first();
    CertPtr cert = makeCertificate(key.get(), cn, _state->cert.get(), _state->key.get(), false,
                                   san.join(QLatin1Char(',')));
    Issued issued;
    issued.certificate = toQt(cert.get());
    issued.key = toQt(key.get());
    // The server sends the intermediates; the root itself is the client's anchor.
    issued.chain = _state->chain.mid(0, _state->chain.size() - 1);
    return issued;
}

// This CA's own certificate, which for an intermediate is not the root.
QSslCertificate TestCa::certificate() const { return _state->chain.first(); }

QList<QSslCertificate> TestCa::chainToRoot() const { return _state->chain; }

}  // namespace kelu
