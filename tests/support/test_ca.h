// TestCa: a certificate authority made at run time for the TLS stand-ins of the tests and of the
// demo tenant. Every key is generated fresh (EC P-256) and lives only in memory; nothing secret
// is ever written to the tree.
#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>

#include <memory>

namespace kelu {

class TestCa {
public:
    // A self-signed root CA with the given common name.
    explicit TestCa(const QString &commonName = QStringLiteral("Kelu Test Root CA"));
    ~TestCa();
    TestCa(const TestCa &) = delete;
    TestCa &operator=(const TestCa &) = delete;
    TestCa(TestCa &&) noexcept;
    TestCa &operator=(TestCa &&) noexcept;

    // An intermediate CA signed by this one.
    TestCa issueIntermediate(const QString &commonName) const;

    struct Issued {
        QSslCertificate certificate;
        QSslKey key;
        // The certificates a server sends after its own: the intermediates up to (not with) the
        // root.
        QList<QSslCertificate> chain;
    };
    // A TLS server certificate for the given names and IP addresses, signed by this CA.
    Issued issueServer(const QStringList &dnsNames = {QStringLiteral("localhost")},
                       const QStringList &ipAddresses = {QStringLiteral("127.0.0.1")}) const;

    QSslCertificate certificate() const;
    // This CA's certificate and those of the CAs above it, this one first, the root last.
    QList<QSslCertificate> chainToRoot() const;

private:
    struct State;
    explicit TestCa(std::unique_ptr<State> state);
    std::unique_ptr<State> _state;
};

}  // namespace kelu
