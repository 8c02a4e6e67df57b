// The TLS configuration of a client (the REST transport, the image cache, the receipt logo
// loader), made from its trust anchors at its first use: the system's store, the costly part, is
// parsed only once something goes out over TLS, never for a start that fetches nothing.
#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <optional>

namespace kelu {

class ClientTls {
public:
    // The anchors are TrustStore::build(extraRoots, withSystemRoots), made by the first call.
    explicit ClientTls(QList<QSslCertificate> extraRoots = {}, bool withSystemRoots = true);

    const QList<QSslCertificate> &anchors() const;
    // Verifies the peer against exactly the anchors.
    const QSslConfiguration &configuration() const;

private:
    QList<QSslCertificate> _extraRoots;
    bool _withSystemRoots;
    mutable std::optional<QList<QSslCertificate>> _anchors;
    mutable std::optional<QSslConfiguration> _configuration;
};

}  // namespace kelu
