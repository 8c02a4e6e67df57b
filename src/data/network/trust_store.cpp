#include "data/network/trust_store.h"

#include "data/network/embedded_roots.h"

#include <QFile>
#include <QSet>
#include <QSslSocket>

#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace kelu {

namespace {

void addRoots(QList<QSslCertificate> &anchors, QSet<QByteArray> &seen,
              const QList<QSslCertificate> &candidates) {
    for (const QSslCertificate &certificate : candidates) {
        if (certificate.isNull() || !TrustStore::isRootCa(certificate)) continue;
        const QByteArray digest = certificate.digest(QCryptographicHash::Sha256);
        if (seen.contains(digest)) continue;
        seen.insert(digest);
        anchors.append(certificate);
    }
}

// The system's roots that are roots, each once, with their digests. Parsing the system store
// is the costly part of a trust store, and the store does not change while the program runs:
// it is read once, by whichever thread asks first.
struct SystemRoots {
    QList<QSslCertificate> anchors;
    QSet<QByteArray> seen;
};

const SystemRoots &systemRoots() {
    static const SystemRoots roots = [] {
        SystemRoots read;
        addRoots(read.anchors, read.seen, QSslConfiguration::systemCaCertificates());
        return read;
    }();
    return roots;
}

}  // namespace

bool TrustStore::isRootCa(const QSslCertificate &certificate) {
    if (certificate.isNull() || !certificate.isSelfSigned()) return false;
    const QByteArray der = certificate.toDer();
    const auto *data = reinterpret_cast<const unsigned char *>(der.constData());
    X509 *x509 = d2i_X509(nullptr, &data, der.size());
    if (!x509) return false;
    // 1: a CA by its basic constraints (or an old v1 self-signed root).
    const bool ca = X509_check_ca(x509) == 1;
    X509_free(x509);
    return ca;
}

QList<QSslCertificate> TrustStore::embeddedRoots() {
    QList<QSslCertificate> roots;
    for (const char *pem : {EmbeddedRoots::isrgRootX1, EmbeddedRoots::isrgRootX2}) {
        roots += QSslCertificate::fromData(QByteArray(pem), QSsl::Pem);
    }
    return roots;
}

QList<QSslCertificate> TrustStore::build(const QList<QSslCertificate> &extraRoots,
                                         bool withSystemRoots) {
    QList<QSslCertificate> anchors;
    QSet<QByteArray> seen;
    if (withSystemRoots) {
        anchors = systemRoots().anchors;
        seen = systemRoots().seen;
    }
    addRoots(anchors, seen, embeddedRoots());
    addRoots(anchors, seen, extraRoots);
    return anchors;
}

QSslConfiguration TrustStore::clientConfiguration(const QList<QSslCertificate> &anchors) {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // Setting the list also stops the on-demand loading of the system store: these are all.
    config.setCaCertificates(anchors);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return config;
}

QList<QSslCertificate> TrustStore::readPemFile(const QString &path) {
    if (path.isEmpty()) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QSslCertificate::fromData(file.readAll(), QSsl::Pem);
}

}  // namespace kelu
