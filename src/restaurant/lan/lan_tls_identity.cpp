/*
 * Makes, stores, checks and applies the certificate and private key of the hub's TLS connections.
 * generate() returns both as PEM text, toJson() and fromJson() carry that text unchanged, and
 * toSecurityContext() turns it into Qt's TLS settings. fromJson() only asks for two strings, so
 * isUsable() has to tell whether a loaded identity parses and its halves belong together.
 * fingerprint() depends on the certificate alone, so it stays the same for as long as the stored
 * certificate is kept.
 */
#include "restaurant/lan/lan_tls_identity.h"

#include "restaurant/lan/lan_crypto.h"

#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslKey>

#include <openssl/bio.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>
#include <stdexcept>

namespace kelu {

namespace {

// The free function is part of the type, so the deleter holds no state and each OpenSSL type is
// paired with its own function at compile time.
template <typename T, void (*Free)(T *)>
struct Deleter {
    void operator()(T *p) const { Free(p); }
};
using PKey = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

// The data belongs to the BIO and has no terminating zero, so it is copied by length while the BIO
// is alive.
QString bioText(BIO *bio) {
    char *data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return QString::fromLatin1(data, int(length));
}

void check(bool ok, const char *what) {
    if (!ok) throw std::runtime_error(std::string("TLS identity: ") + what);
}

} // namespace

LanTlsIdentity LanTlsIdentity::generate() {
    PKey key(EVP_EC_gen("prime256v1"));
    check(key != nullptr, "key generation failed");
    Cert cert(X509_new());
    check(cert != nullptr, "no certificate");
    check(X509_set_version(cert.get(), 2) == 1, "version"); // X.509 v3
    check(ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1) == 1, "serial");
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
    // Ten years of 365 days: 3650 · 24 · 3600 = 315,360,000 seconds, which also fits a 32-bit
    // long.
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3650L * 24 * 3600);
    // This is the certificate's own subject, not a copy: the entry added below changes it in
    // place. Using it as the issuer too makes the certificate self-signed.
    X509_NAME *name = X509_get_subject_name(cert.get());
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                     reinterpret_cast<const unsigned char *>("Kelu POS Hub"), -1, -1, 0) == 1,
          "name");
    check(X509_set_issuer_name(cert.get(), name) == 1, "issuer");
    check(X509_set_pubkey(cert.get(), key.get()) == 1, "public key");
    // Signing comes after all fields are set, because the signature covers them and a later change
    // would invalidate it. The call returns the signature's length, hence > 0 and not == 1.
    check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signature");

    Bio certBio(BIO_new(BIO_s_mem()));
    Bio keyBio(BIO_new(BIO_s_mem()));
    check(PEM_write_bio_X509(certBio.get(), cert.get()) == 1, "certificate PEM");
    // The traditional "EC PRIVATE KEY" block.
    check(PEM_write_bio_PrivateKey_traditional(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "key PEM");
    return LanTlsIdentity{bioText(certBio.get()), bioText(keyBio.get())};
}

nlohmann::ordered_json LanTlsIdentity::toJson() const {
    return nlohmann::ordered_json{{"cert", cert.toStdString()}, {"key", key.toStdString()}};
}

std::optional<LanTlsIdentity> LanTlsIdentity::fromJson(const nlohmann::ordered_json &value) {
    if (!value.is_object()) return std::nullopt;
    auto cert = value.find("cert");
    auto key = value.find("key");
    if (cert == value.end() || key == value.end() || !cert->is_string() || !key->is_string()) return std::nullopt;
    return LanTlsIdentity{QString::fromStdString(cert->get<std::string>()),
                          QString::fromStdString(key->get<std::string>())};
}

bool LanTlsIdentity::isUsable() const {
    const QSslCertificate certificate(cert.toUtf8(), QSsl::Pem);
    // The memory BIO below reads the key's text where it lies, so the text outlives it.
    const QByteArray keyPem = key.toUtf8();
    const QSslKey privateKey(keyPem, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
    if (certificate.isNull() || privateKey.isNull()) return false;
    // Both sides are the public key in DER form, so equal bytes mean the same key. When OpenSSL
    // cannot read the private key, the empty array does not match the certificate's key and the
    // identity counts as unusable.
    return certificate.publicKey().toDer() == [&] {
        // The public half of the private key, to tell that the two belong together.
        Bio bio(BIO_new_mem_buf(keyPem.constData(), int(keyPem.size())));
        PKey pkey(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
        if (!pkey) return QByteArray();
        unsigned char *der = nullptr;
        // Given a null pointer, the call allocates the buffer itself; it is copied into the result
        // and then has to be freed here. A failure gives a length of zero or less and thus an
        // empty array.
        const int length = i2d_PUBKEY(pkey.get(), &der);
        QByteArray out(reinterpret_cast<const char *>(der), length > 0 ? length : 0);
        OPENSSL_free(der);
        return out;
    }();
}

QString LanTlsIdentity::fingerprint() const {
    static const QRegularExpression markers(QStringLiteral("-----[A-Z ]+-----"));
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QString body = cert;
    // Without the marker lines and white space only the base64 of the DER bytes is left, so
    // different line breaks in the PEM text give the same fingerprint.
    body.remove(markers);
    body.remove(space);
    const QByteArray der = QByteArray::fromBase64(body.toLatin1());
    // No certificate gives an empty text instead of the hash of zero bytes, which would look like
    // a real fingerprint.
    if (der.isEmpty()) return {};
    return LanCrypto::hex(LanCrypto::sha256(der));
}

QSslConfiguration LanTlsIdentity::toSecurityContext() const {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setCaCertificates({});
    // Text that does not parse is not reported here but yields a null certificate or key;
    // isUsable() is the test for that.
    const QSslCertificate certificate(cert.toUtf8(), QSsl::Pem);
    config.setLocalCertificateChain({certificate});
    config.setPrivateKey(QSslKey(key.toUtf8(), QSsl::Ec, QSsl::Pem, QSsl::PrivateKey));
    // On the server side this means that a connecting device is not asked for a certificate.
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    config.setProtocol(QSsl::TlsV1_2OrLater);
    return config;
}

}  // namespace kelu
