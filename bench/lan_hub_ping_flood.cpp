// The hub's LAN server with its real limits under WebSocket ping frames that are never read, for
// 230 s: 64 links from 127.0.0.2–.9 (8 an address), each upgraded and past HELLO (a pairing by
// code, so it may wait for the operator until the 190 s close), then reading nothing. 8 of them
// (one an address) send pings as fast as their sockets take them, the other 56 send 20 a second,
// under the limit before AUTH. The links run in a process of their own (forked before the hub
// exists), so what is measured is the hub's process alone: its resident size at the start, its
// peak (sampled every 250 ms) and at the end, its open sockets at the same moments, and how many
// of the links the hub closed and when. A paired device is served afterwards.
#include "support/forked_load.h"
#include "support/lan_bench_hub.h"

#include "restaurant/raw_websocket_peer.h"
#include "support/process_memory.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;
using lan_bench::Hub;

constexpr qint64 kFloodMs = 230000;
constexpr int kLinks = 64;
constexpr int kAddresses = 8;

// The process's open sockets.
int openSockets() {
    int count = 0;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code linkError;
        const std::string target = std::filesystem::read_symlink(entry.path(), linkError).string();
        count += target.rfind("socket:", 0) == 0 ? 1 : 0;
    }
    return count;
}

// The links' side, in the forked process: what it saw, as one line of figures.
struct FloodReport {
    int upgraded = 0;
    int fastClosed = 0;
    int slowClosed = 0;
    double fastLastClosedS = -1;  // the last fast link's close, from the flood's start
    double slowFirstClosedS = -1; // the first and last of the slow ones
    double slowLastClosedS = -1;
    double pingMegabytesTaken = 0; // what the hub's side took of the pings written

    std::string line() const {
        std::ostringstream out;
        out << upgraded << ' ' << fastClosed << ' ' << slowClosed << ' ' << fastLastClosedS << ' ' << slowFirstClosedS
            << ' ' << slowLastClosedS << ' ' << pingMegabytesTaken;
        return out.str();
    }
    static FloodReport read(const std::string &line) {
        FloodReport r;
        std::istringstream in(line);
        in >> r.upgraded >> r.fastClosed >> r.slowClosed >> r.fastLastClosedS >> r.slowFirstClosedS >>
            r.slowLastClosedS >> r.pingMegabytesTaken;
        return r;
    }
};

struct Link {
    std::unique_ptr<RawWebSocketPeer> peer;
    bool fast = false;
    qint64 closedAtMs = -1;
    qint64 written = 0;
};

FloodReport floodFor(int port, qint64 durationMs) {
    QElapsedTimer clock;
    clock.start();
    const QByteArray ping = RawWebSocketPeer::frame(0x9, QByteArray(125, 'p'), true);
    std::vector<std::unique_ptr<Link>> links;
    FloodReport report;
    for (int i = 0; i < kLinks; ++i) {
        auto link = std::make_unique<Link>();
        Link *raw = link.get();
        raw->fast = i < kAddresses;
        raw->peer = std::make_unique<RawWebSocketPeer>(port, QHostAddress(QStringLiteral("127.0.0.%1").arg(2 + i % kAddresses)));
        QObject::connect(&raw->peer->socket, &QSslSocket::disconnected, [raw, &clock] {
            if (raw->closedAtMs < 0) raw->closedAtMs = clock.elapsed();
        });
        if (raw->peer->upgrade()) {
            ++report.upgraded;
            Json fields = Json::object();
            fields["payload"] = Json{{"device_uuid", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
                                     {"protocol_version", 1},
                                     {"pairing", "CODE"}};
            raw->peer->sendText(QByteArray::fromStdString(
                LanProtocol::envelope(QStringLiteral("HELLO"), QUuid::createUuid().toString(QUuid::WithoutBraces), fields)
                    .dump()));
        }
        links.push_back(std::move(link));
    }
    const auto write = [](Link &link, const QByteArray &bytes) {
        link.peer->socket.write(bytes);
        link.written += bytes.size();
    };
    for (const auto &link : links) {
        link->peer->stopReading();
        if (!link->fast) continue;
        Link *raw = link.get();
        const QByteArray burst = ping.repeated(256);
        const auto more = [raw, burst, write] {
            while (!raw->peer->closed && raw->peer->unsent() < 512 * 1024) write(*raw, burst);
        };
        QObject::connect(&raw->peer->socket, &QSslSocket::encryptedBytesWritten, more);
        more();
    }
    QTimer slowly;
    QObject::connect(&slowly, &QTimer::timeout, [&] {
        for (const auto &link : links)
            if (!link->fast && !link->peer->closed) write(*link, ping);
    });
    slowly.start(50);
    while (clock.elapsed() < durationMs) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);

    qint64 taken = 0;
    for (const auto &link : links) {
        taken += link->written - (link->peer->closed ? 0 : link->peer->unsent());
        if (link->closedAtMs < 0) continue;
        const double s = double(link->closedAtMs) / 1000;
        if (link->fast) {
            ++report.fastClosed;
            report.fastLastClosedS = std::max(report.fastLastClosedS, s);
        } else {
            ++report.slowClosed;
            report.slowFirstClosedS = report.slowFirstClosedS < 0 ? s : std::min(report.slowFirstClosedS, s);
            report.slowLastClosedS = std::max(report.slowLastClosedS, s);
        }
    }
    report.pingMegabytesTaken = double(taken) / 1e6;
    return report;
}

// The links' process: floods the hub's port and gives its report.
std::string runLinks(int port) {
    static int argc = 1;
    static char name[] = "bench_lan_hub_ping_flood_links";
    static char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    return floodFor(port, kFloodMs).line();
}

QCoreApplication &application() {
    static int argc = 1;
    static char name[] = "bench_lan_hub_ping_flood";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

void BM_LanHubPingFloodUnread(benchmark::State &state) {
    // Forked first, while this process runs nothing but the benchmark library.
    ForkedLoad<> links([](int port, int, NothingShared &) { return runLinks(port); });

    application();
    // The real clock: the limit before AUTH counts frames a second.
    Hub hub([] { return QDateTime::currentDateTimeUtc(); });
    long rssStart = 0, rssPeak = 0, rssEnd = 0;
    int socketsStart = 0, socketsPeak = 0, socketsEnd = 0;
    bool reported = false;
    double seconds = 0;
    for (auto _ : state) {
        rssStart = rssPeak = statusKb("VmRSS:");
        socketsStart = socketsPeak = openSockets();
        QTimer sample;
        QObject::connect(&sample, &QTimer::timeout, [&] {
            rssPeak = std::max(rssPeak, statusKb("VmRSS:"));
            socketsPeak = std::max(socketsPeak, openSockets());
        });
        sample.start(250);
        links.start(hub.port);
        QElapsedTimer wall;
        wall.start();
        while (!reported && wall.elapsed() < kFloodMs + 120000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
            reported = links.reported();
            if (!reported && links.ended()) break; // the links' process ended without a report
        }
        seconds = double(wall.nsecsElapsed()) / 1e9;
        rssEnd = statusKb("VmRSS:");
        rssPeak = std::max(rssPeak, rssEnd);
        socketsEnd = openSockets();
    }
    require(reported, "the links' report");
    const FloodReport report = FloodReport::read(links.report());

    // And a paired device is served after all of it.
    lan_bench::Device &device = hub.connect(QStringLiteral("pos"));
    const bool served = !device.received.empty() && device.received.back()["type"] == "AUTH_OK";

    state.counters["seconds"] = seconds;
    state.counters["rss_start_mb"] = double(rssStart) / 1024;
    state.counters["rss_peak_mb"] = double(rssPeak) / 1024;
    state.counters["rss_end_mb"] = double(rssEnd) / 1024;
    state.counters["rss_peak_growth_mb"] = double(rssPeak - rssStart) / 1024;
    state.counters["hub_sockets_start"] = socketsStart;
    state.counters["hub_sockets_peak"] = socketsPeak;
    state.counters["hub_sockets_end"] = socketsEnd;
    state.counters["links_upgraded"] = report.upgraded;
    state.counters["fast_links_closed"] = report.fastClosed;
    state.counters["fast_last_closed_s"] = report.fastLastClosedS;
    state.counters["slow_links_closed"] = report.slowClosed;
    state.counters["slow_first_closed_s"] = report.slowFirstClosedS;
    state.counters["slow_last_closed_s"] = report.slowLastClosedS;
    state.counters["ping_mb_taken"] = report.pingMegabytesTaken;
    state.counters["device_served_after"] = served ? 1 : 0;
}

} // namespace

BENCHMARK(BM_LanHubPingFloodUnread)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace kelu
