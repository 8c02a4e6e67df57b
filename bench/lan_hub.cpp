// The hub's LAN server over real TLS WebSockets on 127.0.0.1: engine events fanned out to 20
// authenticated devices (events per second, each reaching all 20), and the round trip of one
// device's command through the server, the dispatcher and the engine (p50/p99).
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
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QUuid>
#include <QWebSocket>
#include <QWebSocketServer>

#include <benchmark/benchmark.h>

#include "support/latency_percentiles.h"
#include "support/run_until.h"

#include <algorithm>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

QCoreApplication &application() {
    static int argc = 1;
    static char name[] = "bench_lan_hub";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

struct Device {
    QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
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

    Hub() {
        RstHubOptions options;
        options.portCount = 0;
        RstHubServer::Identity id{QStringLiteral("4f0e1c2a-0000-4000-8000-00000000a001"), QString(), QString(),
                                  identity.fingerprint()};
        // Each reading of the clock is 100 ms on: the benchmark measures the path, not the limit.
        server = std::make_unique<RstHubServer>(
            engine, queries, pins, db, secrets, dump, id, identity.toSecurityContext(), RstHubServer::Callbacks{},
            options, [this] { return QDateTime::fromMSecsSinceEpoch(1700000000000LL + 100 * ++ticks, Qt::UTC); });
        port = await(server->start());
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
        const QString token = LanCrypto::newLocalToken();
        LanPairRequest request{d->uuid, QStringLiteral("bench"), std::nullopt, role, std::nullopt, QString(), QString()};
        const QString hash = LanCrypto::sha256Hex(token);
        await(db.run([request, hash](DbConnection &c) { LanDeviceRows::upsertPairedByCode(c, request, hash); }));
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

void BM_LanEventFanOutTo20Devices(benchmark::State &state) {
    application();
    Hub hub;
    for (int i = 0; i < 20; ++i) hub.connect(QStringLiteral("pos"));
    const Json payload{{"session_uuid", "s"}, {"display_number", 12}, {"grand_total", 30.5},
                       {"items", Json::array({{{"name", "Burger"}, {"qty", 2}, {"unit_price", 10}}})}};
    constexpr int kBatch = 100;
    std::int64_t seq = 0;
    int expected = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            emit hub.engine.events(RstEmittedEvent{++seq, QStringLiteral("ORDER_CREATED"), QStringLiteral("o"),
                                                   QStringLiteral("ALL"), payload});
        expected += kBatch;
        until(
            [&] {
                for (const auto &d : hub.devices)
                    if (d->events < expected) return false;
                return true;
            });
    }
    state.counters["events_per_s"] = benchmark::Counter(double(expected), benchmark::Counter::kIsRate);
    state.counters["deliveries_per_s"] = benchmark::Counter(double(expected) * 20, benchmark::Counter::kIsRate);
}

void BM_LanCommandRoundTrip(benchmark::State &state) {
    application();
    Hub hub;
    await(hub.config.applyAreas(Json::array({{{"id", 1}, {"name", "Hall"}}})));
    await(hub.config.applyTables(Json::array({{{"id", 1}, {"area_id", 1}, {"number", "1"}}})));
    // A till with a signed-in manager: its commands go through the dispatcher and the engine.
    hub.seedManager();
    Device &d = hub.connect(QStringLiteral("pos"));
    hub.signInManager(d);
    std::vector<double> latencies;
    int n = 0;
    for (auto _ : state) {
        d.received.clear();
        QElapsedTimer t;
        t.start();
        d.send(QStringLiteral("COMMAND"), Json{{"table_id", 1}},
               Json{{"command_type", "OPEN_SESSION"}, {"idempotency_key", "k" + std::to_string(++n)}});
        until([&] { return !d.received.empty(); });
        latencies.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    reportLatencyPercentiles(state, latencies);
    state.counters["reply"] = d.received.empty() ? 0 : (d.received.back()["type"] == "RESULT" ? 1 : 0);
}

// The LAN path alone: PING and PONG over the same TLS WebSocket, no database.
void BM_LanPingRoundTrip(benchmark::State &state) {
    application();
    Hub hub;
    Device &d = hub.connect(QStringLiteral("pos"));
    std::vector<double> latencies;
    for (auto _ : state) {
        d.received.clear();
        QElapsedTimer t;
        t.start();
        d.send(QStringLiteral("PING"), Json::object());
        until([&] { return !d.received.empty(); });
        latencies.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    reportLatencyPercentiles(state, latencies);
}

// Tills with a signed-in manager (20, and one alone), each sending CREATE_ORDER in a closed loop
// (the next one as soon as its result came), every order's events fanned out to all; then, in the same run,
// the hub's PING round trip with the 20 connected and a plain TLS WebSocket echo beside it, to
// tell what the command path adds to the link itself.
void BM_LanDevicesCommandsBesidePingAndEcho(benchmark::State &state) {
    application();
    Hub hub;
    await(hub.db.run([](DbConnection &c) {
        c.executeScript(QStringLiteral("INSERT INTO products (id, name, sale_price, tax_rate) VALUES ('P3', 'Bread', 2, 0)"));
    }));
    hub.seedManager();
    const int tills = int(state.range(1));
    for (int i = 0; i < tills; ++i) hub.signInManager(hub.connect(QStringLiteral("pos")));
    const int perDevice = int(state.range(0)); // commands of each till
    std::vector<double> commands;
    std::vector<double> pings;
    std::vector<double> echoes;
    int failed = 0;
    double seconds = 0;
    for (auto _ : state) {
        std::vector<QElapsedTimer> started(tills);
        std::vector<int> done(tills, 0);
        int key = 0;
        const auto next = [&](int i) {
            Device &d = *hub.devices[std::size_t(i)];
            d.received.clear();
            started[std::size_t(i)].start();
            d.send(QStringLiteral("COMMAND"),
                   Json{{"order_type", "TAKEAWAY"}, {"items", Json::array({{{"product_id", "P3"}, {"qty", 1}}})}},
                   Json{{"command_type", "CREATE_ORDER"}, {"idempotency_key", "o" + std::to_string(++key)}});
        };
        QElapsedTimer wall;
        wall.start();
        for (int i = 0; i < tills; ++i) next(i);
        until([&] {
            bool all = true;
            for (int i = 0; i < tills; ++i) {
                Device &d = *hub.devices[std::size_t(i)];
                if (done[std::size_t(i)] < perDevice && !d.received.empty()) {
                    commands.push_back(double(started[std::size_t(i)].nsecsElapsed()) / 1e6);
                    failed += d.received.back()["type"] == "RESULT" ? 0 : 1;
                    if (++done[std::size_t(i)] < perDevice) next(i);
                }
                all = all && done[std::size_t(i)] >= perDevice;
            }
            return all;
        });
        seconds += double(wall.nsecsElapsed()) / 1e9;

        Device &d = *hub.devices.front();
        for (int i = 0; i < 500; ++i) {
            d.received.clear();
            QElapsedTimer t;
            t.start();
            d.send(QStringLiteral("PING"), Json::object());
            until([&] { return !d.received.empty(); });
            pings.push_back(double(t.nsecsElapsed()) / 1e6);
        }

        QWebSocketServer echo(QStringLiteral("echo"), QWebSocketServer::SecureMode);
        echo.setSslConfiguration(hub.identity.toSecurityContext());
        echo.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&echo, &QWebSocketServer::newConnection, [&echo] {
            while (QWebSocket *peer = echo.nextPendingConnection()) {
                for (QAbstractSocket *transport : peer->findChildren<QAbstractSocket *>())
                    transport->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                QObject::connect(peer, &QWebSocket::textMessageReceived, peer,
                                 [peer](const QString &text) { peer->sendTextMessage(text); });
            }
        });
        QWebSocket client;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        client.setSslConfiguration(tls);
        int echoed = 0;
        QObject::connect(&client, &QWebSocket::textMessageReceived, [&echoed](const QString &) { ++echoed; });
        client.open(QUrl(QStringLiteral("wss://127.0.0.1:%1/").arg(echo.serverPort())));
        until([&] { return client.state() == QAbstractSocket::ConnectedState; });
        for (QAbstractSocket *transport : client.findChildren<QAbstractSocket *>())
            transport->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const QString ping = QString::fromStdString(LanProtocol::envelope(QStringLiteral("PING"), d.uuid).dump());
        for (int i = 0; i < 500; ++i) {
            QElapsedTimer t;
            t.start();
            client.sendTextMessage(ping);
            until([&] { return echoed > i; });
            echoes.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    reportLatencyPercentiles(state, commands);
    const auto percentile = [](std::vector<double> values, double q) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[std::min(values.size() - 1, std::size_t(q * double(values.size())))];
    };
    state.counters["ping_p50_ms"] = percentile(pings, 0.5);
    state.counters["ping_p99_ms"] = percentile(pings, 0.99);
    state.counters["echo_p50_ms"] = percentile(echoes, 0.5);
    state.counters["echo_p99_ms"] = percentile(echoes, 0.99);
    state.counters["commands_per_s"] = seconds > 0 ? double(commands.size()) / seconds : 0;
    state.counters["failed"] = failed;
    std::int64_t events = 0;
    for (const auto &device : hub.devices) events += device->events;
    state.counters["events_per_device"] = double(events) / tills;
}

} // namespace

BENCHMARK(BM_LanDevicesCommandsBesidePingAndEcho)->Args({50, 20})->Args({500, 1})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LanPingRoundTrip)->Iterations(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LanEventFanOutTo20Devices)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LanCommandRoundTrip)->Iterations(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace kelu
