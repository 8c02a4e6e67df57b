// A kitchen display on a computer of its own beside the hub, as a restaurant sets it up: the hub
// and the display each a program in a process of its own (the LAN processes test program started
// as the hub, signed in to the demo restaurant, and as a kitchen display paired with it over the
// loopback), 200 open tickets, from an item's status changed on the hub to the display in the
// other process showing it and repainted (aim: under 50 ms at p99). Each process notes its time on
// the machine's monotonic clock: the hub just before it is asked (and once it answered: the hub's
// own part, "hub_command_p50_ms"), the display once it has repainted.
#include "lan_processes/lan_pairing.h"
#include "lan_processes/lan_role_process.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "support/bench_application.h"
#include "support/latency_percentiles.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kelu {

namespace {

constexpr int kTickets = 200;

void BM_HubTicketChangeToKitchenDisplayProcess(benchmark::State &state) {
    offscreenApplication("bench_rst_terminal_processes");
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../tests/kelu_lan_processes_tests");
    if (!QFileInfo::exists(program)) {
        state.SkipWithError("build kelu_lan_processes_tests first");
        return;
    }
    QTemporaryDir homes;
    LanRoleProcess hub(QStringLiteral("LanHubRole"), QStringLiteral("hub"), homes.filePath(QStringLiteral("hub")), program);
    LanRoleProcess kitchen(QStringLiteral("LanTerminalRole"), QStringLiteral("kds"), homes.filePath(QStringLiteral("kds")), program);
    const auto fail = [&state](const LanRoleProcess &process, const QString &answer) {
        state.SkipWithError(QStringLiteral("the %1 answered \"%2\"").arg(process.role(), answer).toStdString().c_str());
    };
    hub.started();
    kitchen.started();
    const QString ready = hub.ask(QStringLiteral("ready"));
    const int port = answerWord(ready, 1).toInt();
    if (port <= 0) return fail(hub, ready);
    if (const QString searching = kitchen.ask(QStringLiteral("ready")); searching != QLatin1String("ready searching"))
        return fail(kitchen, searching);
    const LanPairing paired = pairWithHub(hub, kitchen, QStringLiteral("kds"), port);
    if (!paired.failure.isEmpty()) {
        state.SkipWithError(paired.failure.toStdString().c_str());
        return;
    }
    if (const QString seeded = hub.ask(QStringLiteral("seed-tickets %1").arg(kTickets)); seeded != QStringLiteral("seeded %1").arg(kTickets))
        return fail(hub, seeded);
    if (const QString shown = kitchen.ask(QStringLiteral("tickets %1").arg(kTickets)); !shown.startsWith(QStringLiteral("tickets %1 ").arg(kTickets)))
        return fail(kitchen, shown);
    if (const QString following = kitchen.ask(QStringLiteral("follow")); following != QLatin1String("following"))
        return fail(kitchen, following);

    std::vector<double> latencies;
    std::vector<double> commands;
    int next = 0;
    for (auto _ : state) {
        if (next == kTickets) {
            state.SkipWithError("every item is in preparation: fewer iterations");
            break;
        }
        const QString bumped = hub.ask(QStringLiteral("bump %1").arg(next++));
        const QString painted = kitchen.ask(QStringLiteral("painted %1").arg(next));
        if (!bumped.startsWith(QLatin1String("bumped "))) return fail(hub, bumped);
        if (!painted.startsWith(QLatin1String("painted "))) return fail(kitchen, painted);
        const double ms = double(answerWord(painted, 1).toLongLong() - answerWord(bumped, 1).toLongLong()) / 1e6;
        state.SetIterationTime(ms / 1e3);
        latencies.push_back(ms);
        commands.push_back(double(answerWord(bumped, 2).toLongLong() - answerWord(bumped, 1).toLongLong()) / 1e6);
    }
    // The hub's own part: from the command to its answer on the hub.
    std::sort(commands.begin(), commands.end());
    if (!commands.empty()) state.counters["hub_command_p50_ms"] = commands[commands.size() / 2];
    reportLatencyPercentiles(state, latencies);
    state.counters["tickets"] = kTickets;
    hub.end();
    kitchen.end();
}
BENCHMARK(BM_HubTicketChangeToKitchenDisplayProcess)->Unit(benchmark::kMillisecond)->Iterations(150)->UseManualTime();

}  // namespace

}  // namespace kelu
