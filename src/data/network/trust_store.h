// TrustStore: the trust anchors of the HTTP client and of the image cache.
//
// The anchors are the system's trusted root certificates, the two embedded public roots and any
// extra roots given (the local demo tenant's, a test server's). Only self-signed CA
// certificates count as anchors: an intermediate CA certificate handed in anywhere is left out,
// so it can never end a chain by itself.
#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>

namespace kelu {

class TrustStore {
public:
    // The anchors, each once: the system roots (when withSystemRoots), the embedded roots, then
    // the extra roots. Never fails; a certificate that is unreadable or no root is skipped.
    static QList<QSslCertificate> build(const QList<QSslCertificate> &extraRoots = {},
                                        bool withSystemRoots = true);

    // A client TLS configuration that verifies the peer against exactly these anchors.
    static QSslConfiguration clientConfiguration(const QList<QSslCertificate> &anchors);

    // The embedded public roots.
    static QList<QSslCertificate> embeddedRoots();

    // True for a self-signed certificate whose basic constraints make it a CA.
    static bool isRootCa(const QSslCertificate &certificate);

    // The certificates of a PEM file; empty when the file is missing or unreadable.
    static QList<QSslCertificate> readPemFile(const QString &path);
};

}  // namespace kelu
