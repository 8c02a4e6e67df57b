// The hub's LAN server for the benchmarks, over real TLS WebSockets on a port the system picks:
// a database file of its own, the engine and its readers, and devices paired and connected from
// 127.0.0.1.
#pragma once

#include "support/wait_outcome.h"

#include "core/services/memory_secure_store.h"
#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "restaurant/data/rst_config_repository.h"
#include "restaurant/hub/rst_engine.h"
#include "restaurant/hub/rst_pin_verifier.h"
#include "restaurant/hub/rst_queries.h"
#include "restaurant/lan/lan_config_dump.h"
#include "restaurant/lan/lan_crypto.h"
#include "restaurant/lan/lan_protocol.h"
#include "restaurant/lan/lan_tls_identity.h"
#include "restaurant/lan/rst_hub_device_rows.h"
#include "restaurant/lan/rst_hub_server.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QSslSocket>
#include <QUuid>
#include <QWebSocket>

#include "run_until.h"

#include <memory>
#include <string>
#include <vector>

namespace kelu {

namespace lan_bench {

using Json = nlohmann::ordered_json;

struct Device {
    QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::string token;
    QWebSocket socket;
    std::vector<Json> received;
    int events = 0;

    void send(const QString &type, Json payload, Json fields = Json::object()) {
        fields["payload"] = std::move(payload);
        socket.sendTextMessage(QString::fromStdString(LanProtocol::envelope(type, uuid, fields).dump()));
    }
};

struct Hub {
    QTemporaryDir dir;
    AppDatabase db{DatabaseWorker::forFile(dir.filePath(QStringLiteral("hub.sqlite")))};
    RstConfigRepository config{db};
    RstEngine engine{db, config};
    RstQueries queries{db};
    RstPinVerifier pins{db};
    MemorySecureStore secrets;
    LanConfigDump dump{db};
    LanTlsIdentity identity = LanTlsIdentity::generate();
    std::int64_t ticks = 0;
    QByteArray salt = LanCrypto::randomBytes(16);
    std::unique_ptr<RstHubServer> server;
    std::vector<std::unique_ptr<Device>> devices;
    int port = 0;

    // The clock reads 100 ms on at every reading unless one is given: most benchmarks measure
    // the path, not the limits.
    explicit Hub(RstHubServer::Clock clock = {}) {
        RstHubOptions options;
        options.portCount = 0;
        RstHubServer::Identity id{QStringLiteral("4f0e1c2a-0000-4000-8000-00000000a001"), QString(), QString(),
                                  identity.fingerprint()};
        if (!clock) clock = [this] { return QDateTime::fromMSecsSinceEpoch(1700000000000LL + 100 * ++ticks, Qt::UTC); };
        server = std::make_unique<RstHubServer>(engine, queries, pins, db, secrets, dump, id,
                                                identity.toSecurityContext(), RstHubServer::Callbacks{}, options,
                                                std::move(clock));
        port = await(server->start());
    }

    // The product every till orders.
    void seedBread() {
        await(db.run([](DbConnection &c) {
            c.executeScript(
                QStringLiteral("INSERT INTO products (id, name, sale_price, tax_rate) VALUES ('P3', 'Bread', 2, 0)"));
        }));
    }
    // The device's row as a pairing leaves it; its token.
    QString pair(const QString &uuid, const QString &role) {
        const QString token = LanCrypto::newLocalToken();
        LanPairRequest request{uuid, QStringLiteral("bench"), std::nullopt, role, std::nullopt, QString(), QString()};
        const QString hash = LanCrypto::sha256Hex(token);
        await(db.run([request, hash](DbConnection &c) { LanDeviceRows::upsertPairedByCode(c, request, hash); }));
        return token;
    }
    // Dana (12), a manager with the PIN "1234".
    void seedManager() {
        const QByteArray key = LanCrypto::pbkdf2("1234", salt, 1000);
        const std::string record = "pbkdf2-sha256$1000$" + salt.toBase64().toStdString() + "$" +
                                   LanCrypto::sha256(key).toBase64().toStdString();
        await(config.replaceStaff(
            Json::array({{{"user_id", 12}, {"name", "Dana"}, {"pos_role", "MANAGER"}, {"pin_hash", record}}})));
    }
    // VERIFY_PIN for Dana on the device, for a challenge it asked for.
    void signInManager(Device &d) {
        d.received.clear();
        d.send(QStringLiteral("QUERY"), Json{{"query", "pin_challenge"}});
        until([&] { return !d.received.empty(); });
        const QString challenge = QString::fromStdString(d.received.back()["payload"]["data"]["challenge"]);
        d.received.clear();
        d.send(QStringLiteral("COMMAND"),
               Json{{"user_id", 12}, {"pin_proof", LanCrypto::pinProof("1234", salt, 1000, challenge).toStdString()},
                    {"challenge", challenge.toStdString()}},
               Json{{"command_type", "VERIFY_PIN"}});
        until([&] { return !d.received.empty(); });
        d.received.clear();
    }

    Device &connect(const QString &role) {
        auto device = std::make_unique<Device>();
        Device *d = device.get();
        const QString token = pair(d->uuid, role);
        d->token = token.toStdString();
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        d->socket.setSslConfiguration(tls);
        // Events are only counted: a device of the benchmark shares the hub's thread, and reading
        // every one would weigh on the figures measured.
        QObject::connect(&d->socket, &QWebSocket::textMessageReceived, [d](const QString &text) {
            if (text.contains(QLatin1String(R"("type":"EVENT")"))) ++d->events;
            else d->received.push_back(Json::parse(text.toStdString()));
        });
        d->socket.open(QUrl(QStringLiteral("wss://127.0.0.1:%1/").arg(port)));
        until([d] { return d->socket.state() == QAbstractSocket::ConnectedState; });
        for (QAbstractSocket *transport : d->socket.findChildren<QAbstractSocket *>())
            transport->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        d->send(QStringLiteral("AUTH"), Json{{"device_uuid", d->uuid.toStdString()}, {"local_token", token.toStdString()}});
        until([d] { return !d->received.empty(); });
        devices.push_back(std::move(device));
        return *d;
    }
};

} // namespace lan_bench

}  // namespace kelu
