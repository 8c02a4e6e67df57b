/*
 * Builds the trust anchors and the TLS configuration on first use and keeps both, so later calls
 * return the same objects.
 */
#include "data/network/client_tls.h"

#include "data/network/trust_store.h"

namespace kelu {

ClientTls::ClientTls(QList<QSslCertificate> extraRoots, bool withSystemRoots)
    : _extraRoots(std::move(extraRoots)), _withSystemRoots(withSystemRoots) {}

const QList<QSslCertificate> &ClientTls::anchors() const {
    if (!_anchors) _anchors = TrustStore::build(_extraRoots, _withSystemRoots);
    return *_anchors;
}

const QSslConfiguration &ClientTls::configuration() const {
    // Calling anchors() here builds them first if nothing has asked for them yet.
    if (!_configuration) _configuration = TrustStore::clientConfiguration(anchors());
    return *_configuration;
}

}  // namespace kelu
