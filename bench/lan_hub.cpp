// The hub's LAN server over real TLS WebSockets on 127.0.0.1: engine events fanned out to 20
// authenticated devices (events per second, each reaching all 20), the round trip of one
// device's command through the server, the dispatcher and the engine (p50/p99), and the hub's
// processor time per command with twenty tills against the engine's own.
#include "support/connect_flood.h"
#include "support/forked_load.h"
#include "support/lan_bench_hub.h"

#include "restaurant/local_rst_gateway.h"
#include "restaurant/raw_websocket_peer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWebSocketServer>

#include <benchmark/benchmark.h>

#include "support/latency_percentiles.h"
#include "support/process_cpu.h"
#include "support/run_until.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;
using lan_bench::Device;
using lan_bench::Hub;

QCoreApplication &application() {
    static int argc = 1;
    static char name[] = "bench_lan_hub";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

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
    hub.seedBread();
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

// Twenty tills on a thread of their own, each a TLS WebSocket with a signed-in manager sending
// CREATE_ORDER in a closed loop, every order's events fanned out to all twenty. The hub's processor
// time is the whole process's less the tills' thread's. The floor, in the same run and on the same
// database: the same CREATE_ORDER through the hub's own gateway, one after another, which is the
// engine's work for a command with nothing of the LAN around it. Reports commands per second, a
// command's round trip at each till (p50/p99, from its send to its result), the hub's and the
// floor's processor time per command, and their ratio (aim: at most 2).
class Tills : public QObject {
public:
    struct Till {
        QString uuid;
        QString token;
        std::unique_ptr<QWebSocket> socket;
        int step = 0; // 0 auth, 1 challenge, 2 PIN, 3 ready, 4 ordering
        int done = 0;
        std::int64_t events = 0;
        QElapsedTimer sent; // since the order in flight went out
        std::vector<double> latencies; // each order's milliseconds to its result
    };

    Tills(int port, QByteArray salt, int perTill) : _port(port), _salt(std::move(salt)), _perTill(perTill) {}

    std::vector<Till> tills;
    std::atomic<int> ready{0};
    std::atomic<int> finished{0};
    std::atomic<int> failed{0};
    double threadCpu() const {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    }

    // One after the other: the hub holds only a few connections of one address before AUTH.
    void open() { openTill(0); }
    void openTill(std::size_t i) {
        if (i >= tills.size()) return;
        {
            Till &till = tills[i];
            till.socket = std::make_unique<QWebSocket>();
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.setPeerVerifyMode(QSslSocket::VerifyNone);
            till.socket->setSslConfiguration(tls);
            Till *t = &till;
            QObject::connect(t->socket.get(), &QWebSocket::connected, this, [this, t] {
                for (QAbstractSocket *transport : t->socket->findChildren<QAbstractSocket *>())
                    transport->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                send(*t, QStringLiteral("AUTH"),
                     Json{{"device_uuid", t->uuid.toStdString()}, {"local_token", t->token.toStdString()}});
            });
            QObject::connect(t->socket.get(), &QWebSocket::textMessageReceived, this,
                             [this, t](const QString &text) { onText(*t, text); });
            t->socket->open(QUrl(QStringLiteral("wss://127.0.0.1:%1/").arg(_port)));
        }
    }
    void start() {
        for (Till &till : tills) {
            till.step = 4;
            order(till);
        }
    }
    void closeAll() {
        for (Till &till : tills) till.socket.reset();
    }

private:
    void send(Till &till, const QString &type, Json payload, Json fields = Json::object()) {
        fields["payload"] = std::move(payload);
        till.socket->sendTextMessage(QString::fromStdString(LanProtocol::envelope(type, till.uuid, fields).dump()));
    }
    void order(Till &till) {
        till.sent.start();
        send(till, QStringLiteral("COMMAND"),
             Json{{"order_type", "TAKEAWAY"}, {"items", Json::array({{{"product_id", "P3"}, {"qty", 1}}})}},
             Json{{"command_type", "CREATE_ORDER"},
                  {"idempotency_key", till.uuid.toStdString() + ":" + std::to_string(till.done)}});
    }
    void onText(Till &till, const QString &text) {
        // Events are only counted, as a till that shows them would take them.
        if (text.contains(QLatin1String(R"("type":"EVENT")"))) {
            ++till.events;
            return;
        }
        const Json message = Json::parse(text.toStdString(), nullptr, false);
        const bool ok = message.is_object() && message.value("type", "") != "ERROR";
        switch (till.step) {
        case 0:
            till.step = 1;
            send(till, QStringLiteral("QUERY"), Json{{"query", "pin_challenge"}});
            break;
        case 1: {
            const QString challenge = QString::fromStdString(message["payload"]["data"].value("challenge", ""));
            till.step = 2;
            send(till, QStringLiteral("COMMAND"),
                 Json{{"user_id", 12},
                      {"pin_proof", LanCrypto::pinProof("1234", _salt, 1000, challenge).toStdString()},
                      {"challenge", challenge.toStdString()}},
                 Json{{"command_type", "VERIFY_PIN"}});
            break;
        }
        case 2:
            till.step = 3;
            if (!ok) ++failed;
            ++ready;
            wakeMain();
            openTill(std::size_t(&till - tills.data()) + 1);
            break;
        case 4:
            till.latencies.push_back(double(till.sent.nsecsElapsed()) / 1e6);
            if (!ok) ++failed;
            if (++till.done < _perTill) order(till);
            else {
                ++finished;
                wakeMain();
            }
            break;
        default:
            break;
        }
    }

    // The hub's thread waits for events: one tells it to look at the counts again.
    static void wakeMain() { QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}, Qt::QueuedConnection); }

    int _port;
    QByteArray _salt;
    int _perTill;
};

void BM_LanHubCpuPerCommandWith20Tills(benchmark::State &state) {
    application();
    Hub hub;
    hub.seedBread();
    hub.seedManager();
    constexpr int kTills = 20;
    const int perTill = int(state.range(0));

    // The floor first, warm: the same command through the hub's own gateway.
    RstActor manager = RstActor::fromStaff(std::string("hub"), "Dana", std::nullopt, "MANAGER", 12);
    LocalRstGateway gateway(hub.pins, hub.engine, hub.queries, [&] { return manager; });
    const auto floorOrder = [&](int n) {
        await(gateway.send(QStringLiteral("CREATE_ORDER"),
                           Json{{"order_type", "TAKEAWAY"}, {"items", Json::array({{{"product_id", "P3"}, {"qty", 1}}})}},
                           std::nullopt, QStringLiteral("floor:%1").arg(n)));
    };
    for (int i = 0; i < 50; ++i) floorOrder(-i - 1);
    const int floorCommands = kTills * perTill;
    const double floorStart = processCpuSeconds();
    for (int i = 0; i < floorCommands; ++i) floorOrder(i);
    const double floorCpu = (processCpuSeconds() - floorStart) / floorCommands;

    QThread thread;
    thread.setObjectName(QStringLiteral("tills")); // the thread's name, for a profile of the hub alone
    Tills tills(hub.port, hub.salt, perTill);
    for (int i = 0; i < kTills; ++i) {
        Tills::Till till;
        till.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        till.token = hub.pair(till.uuid, QStringLiteral("pos"));
        tills.tills.push_back(std::move(till));
    }
    tills.moveToThread(&thread);
    thread.start();
    QMetaObject::invokeMethod(&tills, [&] { tills.open(); }, Qt::BlockingQueuedConnection);
    until([&] { return tills.ready.load() == kTills; });

    double seconds = 0;
    double hubCpu = 0;
    for (auto _ : state) {
        double tillsStart = 0;
        QMetaObject::invokeMethod(&tills, [&] { tillsStart = tills.threadCpu(); }, Qt::BlockingQueuedConnection);
        const double processStart = processCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QMetaObject::invokeMethod(&tills, [&] { tills.start(); }, Qt::BlockingQueuedConnection);
        until([&] { return tills.finished.load() == kTills; });
        seconds = double(wall.nsecsElapsed()) / 1e9;
        double tillsEnd = 0;
        QMetaObject::invokeMethod(&tills, [&] { tillsEnd = tills.threadCpu(); }, Qt::BlockingQueuedConnection);
        hubCpu = (processCpuSeconds() - processStart) - (tillsEnd - tillsStart);
    }
    std::int64_t events = 0;
    std::vector<double> latencies;
    for (const auto &till : tills.tills) {
        events += till.events;
        latencies.insert(latencies.end(), till.latencies.begin(), till.latencies.end());
    }
    QMetaObject::invokeMethod(&tills, [&] { tills.closeAll(); }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();

    const double commands = double(kTills) * perTill;
    state.counters["commands_per_s"] = commands / seconds;
    reportLatencyPercentiles(state, latencies);
    state.counters["hub_cpu_us_per_command"] = hubCpu / commands * 1e6;
    state.counters["floor_cpu_us_per_command"] = floorCpu * 1e6;
    state.counters["ratio"] = hubCpu / commands / floorCpu;
    state.counters["events_per_till"] = double(events) / kTills;
    state.counters["failed"] = tills.failed.load();
}

// The system's load average over the last minute, as /proc/loadavg gives it.
double loadAverage() {
    std::FILE *file = std::fopen("/proc/loadavg", "r");
    double load = -1;
    if (file) {
        if (std::fscanf(file, "%lf", &load) != 1) load = -1;
        std::fclose(file);
    }
    return load;
}

// A paired device reconnecting (TLS, upgrade, AUTH to AUTH_OK) while new connections come at
// 1,000 a second from 64 other addresses (127.0.0.2–.65), from a process of their own, each held
// 6 s unless the hub ends it first, sending nothing or the start of a ClientHello; one reconnect
// every 300 ms, from the address the device authenticated from or each time from one the hub has
// not seen a device on. Reports the reconnects' times, how many took 5 s or more (or failed), and
// the rate the flood reached while they ran: connects the hub's system took, begun, and ended by
// the hub, with the machine's load.
void BM_LanDeviceReconnectsDuringConnectFlood(benchmark::State &state) {
    // Forked first, before the hub exists.
    ConnectFloodPlan plan;
    plan.perSecond = int(state.range(0));
    plan.partialHello = state.range(1) != 0;
    ForkedLoad<ConnectFloodCounts> flood([plan](int port, int stopFd, ConnectFloodCounts &counts) {
        return ConnectFlood(port, plan, counts).runUntil(stopFd);
    });
    application();
    Hub hub;
    Device &d = hub.connect(QStringLiteral("pos"));
    const QString token = QString::fromStdString(d.token);
    const ConnectFloodCounts &counts = flood.shared();
    flood.start(hub.port);
    // Let the flood fill the hub first.
    QElapsedTimer warm;
    warm.start();
    until([&] { return warm.elapsed() >= 3000; });

    std::vector<double> reconnects;
    int late = 0;
    const std::int64_t begunBefore = counts.begun.load();
    const std::int64_t connectedBefore = counts.connected.load();
    const std::int64_t endedBefore = counts.endedByHub.load();
    QElapsedTimer wall;
    wall.start();
    // The device's own address, or each time one no device authenticated from (127.0.0.100 on).
    const bool fromNewAddresses = state.range(2) != 0;
    const auto reconnect = [&] {
        if (fromNewAddresses) {
            // By hand, to bind the address; waiting on the event loop alone, as the device does.
            QSslSocket socket;
            socket.bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(100 + reconnects.size())));
            socket.setPeerVerifyMode(QSslSocket::VerifyNone);
            socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), quint16(hub.port));
            QByteArray received;
            QObject::connect(&socket, &QSslSocket::readyRead, [&] { received += socket.readAll(); });
            const auto gone = [&] { return socket.state() == QAbstractSocket::UnconnectedState; };
            if (!until([&] { return socket.isEncrypted() || gone(); }) || gone()) return false;
            socket.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                         "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
            if (!until([&] { return received.contains("\r\n\r\n") || gone(); }) || !received.startsWith("HTTP/1.1 101"))
                return false;
            Json fields = Json::object();
            fields["payload"] = Json{{"device_uuid", d.uuid.toStdString()}, {"local_token", token.toStdString()}};
            const std::string auth = LanProtocol::envelope(QStringLiteral("AUTH"), d.uuid, fields).dump();
            socket.write(RawWebSocketPeer::frame(0x1, QByteArray::fromStdString(auth), true));
            return until([&] { return received.contains("AUTH_") || gone(); }) && received.contains("\"AUTH_OK\"");
        }
        d.received.clear();
        d.socket.close();
        until([&] { return d.socket.state() == QAbstractSocket::UnconnectedState; });
        d.socket.open(QUrl(QStringLiteral("wss://127.0.0.1:%1/").arg(hub.port)));
        until([&] { return d.socket.state() == QAbstractSocket::ConnectedState; });
        d.send(QStringLiteral("AUTH"), Json{{"device_uuid", d.uuid.toStdString()}, {"local_token", token.toStdString()}});
        return until([&] { return !d.received.empty(); }) && d.received.back()["type"] == "AUTH_OK";
    };
    for (auto _ : state) {
        const std::int64_t connectedAtStart = counts.connected.load();
        QElapsedTimer t;
        t.start();
        const bool ok = reconnect();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        reconnects.push_back(ok ? ms : 60000.0);
        std::fprintf(stderr, "reconnect %zu: %.0f ms%s, %lld flood connects meanwhile\n", reconnects.size(), ms,
                     ok ? "" : " (failed)", static_cast<long long>(counts.connected.load() - connectedAtStart));
        late += !ok || ms >= 5000 ? 1 : 0;
        // The reconnects spread over the flood's turns (pending handshakes end at the hub's limit).
        QElapsedTimer pause;
        pause.start();
        until([&] { return pause.elapsed() >= 300; });
    }
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    const std::int64_t begun = counts.begun.load() - begunBefore;
    const std::int64_t connected = counts.connected.load() - connectedBefore;
    const std::int64_t ended = counts.endedByHub.load() - endedBefore;
    require(flood.stopAndReport(), "the flood's report");
    std::fprintf(stderr, "flood totals (begun connected failed ended_by_hub unanswered seconds): %s\n",
                 flood.report().c_str());
    reportLatencyPercentiles(state, reconnects);
    state.counters["max_ms"] = *std::max_element(reconnects.begin(), reconnects.end());
    state.counters["late_or_failed"] = late;
    state.counters["flood_connects_per_s"] = double(connected) / seconds;
    state.counters["flood_begun_per_s"] = double(begun) / seconds;
    state.counters["flood_ended_by_hub_per_s"] = double(ended) / seconds;
    state.counters["flood_failed"] = double(counts.failed.load());
    state.counters["flood_unanswered"] = double(counts.unanswered.load());
    state.counters["load_1m"] = loadAverage();
}

// One link's reading speed before AUTH: a text of 2,000,000 ASCII characters (over the readable
// size, so dropped once read) and a PING behind it, whose PONG comes once the text was read.
void BM_LanLargeTextBeforeAuth(benchmark::State &state) {
    application();
    Hub hub;
    const QString big = QStringLiteral("{\"type\":\"NOTE\",\"payload\":{\"text\":\"") +
                        QString(2000000, QLatin1Char('x')) + QStringLiteral("\"}}");
    double megabytes = 0;
    double seconds = 0;
    for (auto _ : state) {
        Device d;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        d.socket.setSslConfiguration(tls);
        QObject::connect(&d.socket, &QWebSocket::textMessageReceived,
                         [&d](const QString &text) { d.received.push_back(Json::parse(text.toStdString())); });
        d.socket.open(QUrl(QStringLiteral("wss://127.0.0.1:%1/").arg(hub.port)));
        until([&] { return d.socket.state() == QAbstractSocket::ConnectedState; });
        QElapsedTimer t;
        t.start();
        d.socket.sendTextMessage(big);
        d.send(QStringLiteral("PING"), Json::object());
        until([&] { return !d.received.empty() || d.socket.state() != QAbstractSocket::ConnectedState; });
        seconds += double(t.nsecsElapsed()) / 1e9;
        megabytes += double(big.size()) / 1e6;
        state.counters["pong"] = d.received.empty() ? 0 : (d.received.back()["type"] == "PONG" ? 1 : 0);
    }
    state.counters["mb_per_s"] = megabytes / seconds;
}

} // namespace

BENCHMARK(BM_LanHubCpuPerCommandWith20Tills)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LanLargeTextBeforeAuth)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LanDeviceReconnectsDuringConnectFlood)
    ->ArgNames({"connects_per_s", "partial_hello", "new_address"})
    ->Args({1000, 0, 0})
    ->Args({1000, 1, 0})
    ->Args({1000, 1, 1})->Iterations(21)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LanDevicesCommandsBesidePingAndEcho)->Args({50, 20})->Args({500, 1})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LanPingRoundTrip)->Iterations(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LanEventFanOutTo20Devices)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LanCommandRoundTrip)->Iterations(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace kelu
