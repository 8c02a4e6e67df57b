// LanTlsIdentity: the hub's own TLS certificate and key. Self-signed (EC P-256, ECDSA with
// SHA-256, common name "Kelu POS Hub", ten years), kept in the secure store under "rst.lan.tls"
// as {cert, key} in PEM; devices pin its fingerprint, the lower-case hex SHA-256 of the DER bytes.
#pragma once

#include <QSslConfiguration>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace kelu {

struct LanTlsIdentity {
    QString cert; // PEM certificate
    QString key;  // PEM EC private key

    static constexpr char kStoreKey[] = "rst.lan.tls";

    static LanTlsIdentity generate();
    nlohmann::ordered_json toJson() const;
    // None unless cert and key are both text.
    static std::optional<LanTlsIdentity> fromJson(const nlohmann::ordered_json &value);
    // Whether the PEM texts hold a certificate and a private key that belong together.
    bool isUsable() const;

    // 64 lower-case hex digits; "" when the certificate text holds no Base64 body.
    QString fingerprint() const;
    // A server configuration with this certificate as its only chain and this key; no CA roots.
    QSslConfiguration toSecurityContext() const;
};

}  // namespace kelu
