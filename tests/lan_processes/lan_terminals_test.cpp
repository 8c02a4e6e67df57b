// The restaurant's LAN terminals as a restaurant sets them up on one computer, each program a
// process of its own over the loopback: the hub signed in to the demo restaurant; a waiter
// station, a kitchen display and a queue display, each with a home of its own, set up as LAN
// terminals and paired by the codes the hub's devices screen shows and approved there. The
// station unlocks with a staff PIN, opens a table and sends an order that the hub's engine holds
// once; the kitchen display shows it and its taps move it to preparing and then ready; a counter
// order goes the same way and its number shows on the queue display (a table's order never
// does). Revoked on the hub, the station shows it is disabled.
#include "lan_pairing.h"
#include "lan_role_process.h"

#include "core/i18n/app_language.h"
#include "core/l10n/lan_strings.h"
#include "features/rst_devices/kds_page.h"
#include "shell/restaurant/lan_pairing_secrets.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// An answer and the log of the process that gave it, for a failure's message.
std::string told(const LanRoleProcess &process, const QString &answer) {
    return QStringLiteral("the %1 answered \"%2\"; its output:\n%3").arg(process.role(), answer, process.log()).toStdString();
}

class LanTerminalsTest : public ::testing::Test {
protected:
    std::unique_ptr<LanRoleProcess> launch(const QString &fixture, const QString &role) {
        auto process = std::make_unique<LanRoleProcess>(fixture, role, homes.filePath(role));
        const QString started = process->started();
        EXPECT_EQ(started, QStringLiteral("started")) << told(*process, started);
        return process;
    }
    // The hub signed in to the demo restaurant, and the port its devices reach it on.
    void startHub() {
        ASSERT_TRUE(homes.isValid());
        hub = launch(QStringLiteral("LanHubRole"), QStringLiteral("hub"));
        const QString ready = hub->ask(QStringLiteral("ready"));
        ASSERT_TRUE(ready.startsWith(QLatin1String("ready "))) << told(*hub, ready);
        port = answerWord(ready, 1).toInt();
        ASSERT_GT(port, 0);
    }
    // The terminal set up on the hub, connected on the hub's screen; its device uuid.
    QString pair(LanRoleProcess &terminal, const QString &deviceRole) {
        const LanPairing paired = pairWithHub(*hub, terminal, deviceRole, port);
        EXPECT_TRUE(paired.failure.isEmpty()) << paired.failure.toStdString();
        EXPECT_EQ(paired.hubState, QStringLiteral("state ") + ar[QStringLiteral("role.") + deviceRole] + QStringLiteral(" · ") +
                                       ar[QStringLiteral("connected")])
            << told(*hub, paired.hubState);
        return paired.uuid;
    }
    // Each step answers what the test expects, or the test stops with the process's log.
    void expectAnswer(LanRoleProcess &process, const QString &command, const QString &expected) {
        const QString answer = process.ask(command);
        ASSERT_EQ(answer, expected) << told(process, answer);
    }

    const LanStrings &ar = LanStrings::of(AppLanguage(AppLanguage::ar));
    QTemporaryDir homes;
    std::unique_ptr<LanRoleProcess> hub;
    int port = 0;
};

}  // namespace

TEST_F(LanTerminalsTest, AStationsOrdersReachTheHubOnceAndGoThroughTheKitchenToTheQueueAndARevocationLocksItOut) {
    ASSERT_NO_FATAL_FAILURE(startHub());

    std::unique_ptr<LanRoleProcess> station = launch(QStringLiteral("LanTerminalRole"), QStringLiteral("station"));
    std::unique_ptr<LanRoleProcess> kitchen = launch(QStringLiteral("LanTerminalRole"), QStringLiteral("kds"));
    std::unique_ptr<LanRoleProcess> queue = launch(QStringLiteral("LanTerminalRole"), QStringLiteral("queue"));
    ASSERT_FALSE(HasFailure());
    for (LanRoleProcess *terminal : {station.get(), kitchen.get(), queue.get()})
        ASSERT_NO_FATAL_FAILURE(expectAnswer(*terminal, QStringLiteral("ready"), QStringLiteral("ready searching")));
    const QString stationUuid = pair(*station, QStringLiteral("waiter"));
    ASSERT_FALSE(HasFailure());
    pair(*kitchen, QStringLiteral("kds"));
    ASSERT_FALSE(HasFailure());
    pair(*queue, QStringLiteral("queue_display"));
    ASSERT_FALSE(HasFailure());
    hub->ask(QStringLiteral("shot hub-devices"));

    // The manager unlocks the station (she may take counter orders too) and opens table 3.
    const QString floor = station->ask(QStringLiteral("pin ليلى 1234"));
    ASSERT_TRUE(floor.startsWith(QLatin1String("floor 12 "))) << told(*station, floor);
    station->ask(QStringLiteral("shot station-floor"));
    const QString session = station->ask(QStringLiteral("open-table 3"));
    ASSERT_TRUE(session.startsWith(QLatin1String("session "))) << told(*station, session);
    const QString sessionUuid = answerWord(session, 1);
    // A falafel (the starters' product 3, made in the kitchen), sent: one order on the hub.
    const QString sent = station->ask(QStringLiteral("send-order 1 3"));
    ASSERT_TRUE(sent.startsWith(QLatin1String("sent "))) << told(*station, sent);
    const QString held = hub->ask(QStringLiteral("session ") + sessionUuid);
    ASSERT_TRUE(held.startsWith(QLatin1String("orders 1 "))) << told(*hub, held);

    // The kitchen display shows the table's ticket; a tap: preparing; a tap: ready, and the
    // ticket is done.
    const QString tableTitle = kdsTicketTitle(RstOpenTicket::fromJson(Json{{"table_numbers", Json::array({"3"})}, {"kind", "NEW"}}), ar);
    const QString ticket = kitchen->ask(QStringLiteral("tickets 1"));
    ASSERT_TRUE(ticket.startsWith(QLatin1String("tickets 1 ")) && ticket.endsWith(QLatin1Char(' ') + tableTitle))
        << told(*kitchen, ticket);
    kitchen->ask(QStringLiteral("shot kitchen-display"));
    ASSERT_NO_FATAL_FAILURE(expectAnswer(*kitchen, QStringLiteral("tap"), QStringLiteral("item PREPARING")));
    ASSERT_NO_FATAL_FAILURE(expectAnswer(*kitchen, QStringLiteral("tap"), QStringLiteral("item done")));
    const QString readyAtTable = hub->ask(QStringLiteral("session ") + sessionUuid);
    ASSERT_TRUE(readyAtTable.startsWith(QLatin1String("orders 1 ")) && readyAtTable.endsWith(QLatin1String(":READY")))
        << told(*hub, readyAtTable);
    ASSERT_NO_FATAL_FAILURE(expectAnswer(*kitchen, QStringLiteral("tickets 0"), QStringLiteral("tickets 0")));

    // A counter order from the station: on the kitchen display as "Order <n>", made ready there,
    // and its number (alone: the table's ready order is not a counter's) on the queue display.
    const QString counter = station->ask(QStringLiteral("counter-order 1 3"));
    ASSERT_TRUE(counter.startsWith(QLatin1String("sent "))) << told(*station, counter);
    const QString counterUuid = answerWord(counter, 1);
    const QString numbered = hub->ask(QStringLiteral("order ") + counterUuid);
    ASSERT_TRUE(numbered.startsWith(QLatin1String("order "))) << told(*hub, numbered);
    const QString number = answerWord(numbered, 1);
    const QString counterTitle = kdsTicketTitle(RstOpenTicket::fromJson(Json{{"table_numbers", Json::array()}, {"display_number", number.toLongLong()}}), ar);
    const QString counterTicket = kitchen->ask(QStringLiteral("tickets 1"));
    ASSERT_TRUE(counterTicket.endsWith(QLatin1Char(' ') + counterTitle)) << told(*kitchen, counterTicket);
    ASSERT_NO_FATAL_FAILURE(expectAnswer(*kitchen, QStringLiteral("tap"), QStringLiteral("item PREPARING")));
    ASSERT_NO_FATAL_FAILURE(expectAnswer(*kitchen, QStringLiteral("tap"), QStringLiteral("item done")));
    ASSERT_NO_FATAL_FAILURE(expectAnswer(*hub, QStringLiteral("order ") + counterUuid, QStringLiteral("order %1 READY").arg(number)));
    ASSERT_NO_FATAL_FAILURE(expectAnswer(*queue, QStringLiteral("numbers 1"), QStringLiteral("numbers 1 ") + number));
    queue->ask(QStringLiteral("shot queue-display"));
    // Still one order at the table: nothing was sent twice.
    const QString once = hub->ask(QStringLiteral("session ") + sessionUuid);
    EXPECT_TRUE(once.startsWith(QLatin1String("orders 1 "))) << told(*hub, once);

    // Revoked on the hub's screen: its row says "Disabled", and the station is locked out.
    ASSERT_NO_FATAL_FAILURE(expectAnswer(*hub, QStringLiteral("revoke ") + stationUuid,
                                         QStringLiteral("state ") + ar[QStringLiteral("role.waiter")] + QStringLiteral(" · ") +
                                             ar[QStringLiteral("revoked_state")]));
    const QString locked = station->ask(QStringLiteral("screen revoked"));
    EXPECT_TRUE(locked.startsWith(QLatin1String("screen revoked"))) << told(*station, locked);
    station->ask(QStringLiteral("shot station-disabled"));

    // Each program ends cleanly, its own checks all held.
    for (LanRoleProcess *process : {station.get(), kitchen.get(), queue.get(), hub.get()})
        EXPECT_EQ(process->end(), 0) << told(*process, QStringLiteral("(its end)"));
}

// A waiter station on a computer without a secret service (its session bus leads nowhere),
// paired and at work, killed and started again: it is still paired, goes straight to its work
// screen and takes an order. Its pairing sits in a file of its own that only its user may read.
TEST_F(LanTerminalsTest, APairedStationKilledAndStartedAgainWithoutASecretServiceIsStillPairedAndTakesAnOrder) {
    ASSERT_NO_FATAL_FAILURE(startHub());

    const QString home = homes.filePath(QStringLiteral("kept-station"));
    QProcessEnvironment noSecretService;
    noSecretService.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + home + QStringLiteral("/no-bus"));
    const auto startStation = [&] {
        auto process = std::make_unique<LanRoleProcess>(QStringLiteral("LanTerminalRole"), QStringLiteral("kept-station"), home,
                                                        QString(), noSecretService);
        const QString started = process->started();
        EXPECT_EQ(started, QStringLiteral("started")) << told(*process, started);
        return process;
    };
    std::unique_ptr<LanRoleProcess> station = startStation();
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(expectAnswer(*station, QStringLiteral("ready"), QStringLiteral("ready searching")));
    const QString uuid = pair(*station, QStringLiteral("waiter"));
    ASSERT_FALSE(HasFailure());
    // In the station's per-user application data folder.
    QDirIterator found(home + QStringLiteral("/data"), {QString::fromLatin1(kLanPairingSecretsFile)}, QDir::Files,
                       QDirIterator::Subdirectories);
    ASSERT_TRUE(found.hasNext());
    const QFileInfo secrets(found.next());
    EXPECT_EQ(secrets.permissions() & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner)
        << "readable and writable by its user alone";

    ASSERT_TRUE(station->kill());
    station = startStation();
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(expectAnswer(*station, QStringLiteral("screen work"), QStringLiteral("screen work waiter")));
    ASSERT_NO_FATAL_FAILURE(expectAnswer(*station, QStringLiteral("uuid"), QStringLiteral("uuid ") + uuid));
    ASSERT_NO_FATAL_FAILURE(expectAnswer(*hub, QStringLiteral("state %1 connected").arg(uuid),
                                         QStringLiteral("state ") + ar[QStringLiteral("role.waiter")] + QStringLiteral(" · ") +
                                             ar[QStringLiteral("connected")]));
    const QString floor = station->ask(QStringLiteral("pin ليلى 1234"));
    ASSERT_TRUE(floor.startsWith(QLatin1String("floor 12 "))) << told(*station, floor);
    const QString session = station->ask(QStringLiteral("open-table 4"));
    ASSERT_TRUE(session.startsWith(QLatin1String("session "))) << told(*station, session);
    const QString sent = station->ask(QStringLiteral("send-order 1 3"));
    ASSERT_TRUE(sent.startsWith(QLatin1String("sent "))) << told(*station, sent);
    const QString held = hub->ask(QStringLiteral("session ") + answerWord(session, 1));
    EXPECT_TRUE(held.startsWith(QLatin1String("orders 1 "))) << told(*hub, held);
    station->ask(QStringLiteral("shot station-after-restart"));

    for (LanRoleProcess *process : {station.get(), hub.get()})
        EXPECT_EQ(process->end(), 0) << told(*process, QStringLiteral("(its end)"));
}

}  // namespace kelu
