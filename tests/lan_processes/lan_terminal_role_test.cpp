// A LAN terminal's process of the LAN terminals' test: the program on a computer of its own (a
// fresh profile, no account), set up as a LAN terminal from its first screen, paired with the hub
// by the code the hub shows, and then at work as its role gives it: a waiter station (the staff
// PIN, the floor, the composer), a kitchen display or a queue display. It runs only when started
// as one of those roles, driven by the parent's commands.
#include "lan_command_loop.h"

#include "app/lan_device_steps.h"
#include "features/rst_composer/rst_composer_steps.h"
#include "features/rst_floor/rst_floor_steps.h"
#include "presentation/shell/shell_fixture.h"

#include "core/l10n/text_table.h"
#include "core/services/storage_service.h"
#include "data/services/lan_enrollment.h"
#include "features/rst_devices/kds_page.h"
#include "features/rst_devices/queue_display_page.h"
#include "features/rst_floor/rst_floor_page.h"
#include "features/rst_floor/rst_floor_widgets.h"
#include "features/rst_floor/rst_screen_stack.h"
#include "features/rst_floor/rst_session_page.h"
#include "presentation/navigation/routes.h"
#include "restaurant/lan/lan_device_link.h"
#include "rst_kit/rst_big_button.h"
#include "shell/kelu_app.h"

#include <QDir>
#include <QLabel>

#include <chrono>
#include <vector>

namespace kelu {

namespace {

using namespace lan_steps;

bool eventually(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, kLimitMs); }

class LanTerminalRole : public ShellFixture {
protected:
    // A station that keeps its home ("kept-station") runs on the per-user folders its parent gave
    // it, with the program's own preferences and secure store, so that it can be killed and
    // started again as the same computer.
    static bool keepsHome() { return LanCommandLoop::role() == QLatin1String("kept-station"); }
    void SetUp() override {
        const QByteArray data = qgetenv("XDG_DATA_HOME");
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        ShellFixture::SetUp();
        if (!keepsHome() || HasFatalFailure()) return;
        qputenv("XDG_DATA_HOME", data);
        qputenv("XDG_CONFIG_HOME", config);
        storage = valueOf(StorageService::create());
    }
    template <typename T>
    T *find() const {
        return shell->window().findChild<T *>();
    }
    DeviceShell *device() const { return find<DeviceShell>(); }
    RstFloorPage *floor() const { return find<RstFloorPage>(); }
    RstScreenStack *stack() const { return floor() ? RstScreenStack::around(floor()) : nullptr; }
    template <typename T>
    T *top() const {
        return stack() ? qobject_cast<T *>(stack()->top()) : nullptr;
    }
    KdsPage *kitchen() const { return find<KdsPage>(); }
    static std::vector<QWidget *> itemRows(QWidget *card) {
        std::vector<QWidget *> out;
        for (QWidget *row : card->findChildren<QWidget *>(QStringLiteral("kdsItem"))) out.push_back(row);
        return out;
    }

    // The composer on top once it read its menu; a tap on the product's tile; the send. The
    // composer has closed when this returns the order's uuid.
    QString composeAndSend(std::int64_t group, const QString &product) {
        OrderComposer *composer = nullptr;
        if (!eventually([&] { return (composer = top<OrderComposer>()) && composer->loaded() && composer->productLoads() > 0; }))
            return QString();
        if (!tapMenuTile(composer, group, product)) return QString();
        if (!eventually([&] { return composer->draft().lines().size() == 1; })) return QString();
        const QString uuid = composer->orderUuid();
        if (!pressEnabled(composer->sendButton())) return QString();
        if (!eventually([&] { return top<OrderComposer>() == nullptr; })) return QString();
        return uuid;
    }
    // Back to the floor from whatever is open over it.
    bool backToFloor() {
        return eventually([&] {
            if (!stack()) return false;
            if (stack()->top() == floor()) return true;
            RstScreenStack::closeScreen(stack()->top());
            return false;
        });
    }
    QString shot(const QString &name) {
        const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/lan-processes");
        QDir().mkpath(folder);
        for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
        const QString file = QStringLiteral("%1/%2-%3.png").arg(folder, name, TextTable::current().code());
        return shell->window().grab().save(file) ? QStringLiteral("saved ") + file : failedAnswer(QStringLiteral("not saved"));
    }
};

QString screenName(DeviceShellPage screen) {
    switch (screen) {
    case DeviceShellPage::work: return QStringLiteral("work");
    case DeviceShellPage::workOffline: return QStringLiteral("work-offline");
    case DeviceShellPage::manualEntry: return QStringLiteral("manual-entry");
    case DeviceShellPage::codeEntry: return QStringLiteral("code-entry");
    case DeviceShellPage::revoked: return QStringLiteral("revoked");
    case DeviceShellPage::updateRequired: return QStringLiteral("update-required");
    case DeviceShellPage::syncing: return QStringLiteral("syncing");
    case DeviceShellPage::searching: return QStringLiteral("searching");
    }
    return QStringLiteral("?");
}

}  // namespace

TEST_F(LanTerminalRole, DISABLED_Serve) {
    const QString role = LanCommandLoop::role();
    if (role != QLatin1String("station") && role != QLatin1String("kds") && role != QLatin1String("queue") && !keepsHome())
        GTEST_SKIP() << "started only as a LAN terminal's process";
    // The first start of the program on this computer: no account yet, and this computer is to
    // be a LAN terminal. Its search for the hub asks a port where nothing answers, so that no
    // other hub on this machine answers it: the hub's address is typed by hand. A station that
    // keeps its home runs on the program's own secure store; started again, it goes straight to
    // its device screen.
    AppServicesSetup made = setup();
    if (keepsHome()) made.secrets.reset();
    const bool enrolled = LanEnrollment::isEnrolled(*storage);
    auto link = std::make_shared<LanDeviceLinkOptions>(*made.restaurantLink);
    link->udp.port = 9;
    made.restaurantLink = link;
    shell = valueOf(AppShell::start(std::move(made)));
    shell->window().resize(1100, 720);
    shell->window().show();
    if (enrolled) {
        ASSERT_TRUE(waitForRoute(std::string(Routes::device)));
        ASSERT_TRUE(eventually([&] { return device() != nullptr; }));
    } else {
        ASSERT_TRUE(waitForRoute(std::string(Routes::setup)));
        QPushButton *terminal = nullptr;
        ASSERT_TRUE(eventually([&] { return (terminal = shell->window().findChild<QPushButton *>(QStringLiteral("lanTerminalButton"))) && terminal->isVisible(); }));
        QTest::mouseClick(terminal, Qt::LeftButton);
        ASSERT_TRUE(waitForRoute(std::string(Routes::device)));
        ASSERT_TRUE(eventually([&] { return device() && device()->screen() == DeviceShellPage::searching; }));
    }

    LanCommandLoop loop;
    loop.on(QStringLiteral("ready"), [&](const QStringList &) -> QString {
        return QStringLiteral("ready ") + screenName(device()->screen());
    });
    loop.on(QStringLiteral("uuid"), [&](const QStringList &) -> QString {
        return QStringLiteral("uuid ") + storage->prefString(QStringLiteral("device_uuid")).value_or(QString());
    });
    // "pair <host> <port> <code>": the hub's address and the code typed by hand.
    loop.on(QStringLiteral("pair"), [&](const QStringList &args) -> QString {
        if (args.size() != 3) return failedAnswer(QStringLiteral("pair <host> <port> <code>"));
        return pairByHand(device(), args[0], args[1].toInt(), args[2]) ? QStringLiteral("asked") : failedAnswer(QStringLiteral("not asked"));
    });
    // "screen <name>": the device shell once it shows that screen.
    loop.on(QStringLiteral("screen"), [&](const QStringList &args) -> QString {
        if (args.size() != 1) return failedAnswer(QStringLiteral("screen <name>"));
        eventually([&] { return screenName(device()->screen()) == args[0]; });
        QString shown = screenName(device()->screen());
        if (device()->screen() == DeviceShellPage::work) shown += QLatin1Char(' ') + device()->role();
        if (auto *panel = qobject_cast<DeviceTerminalPanel *>(device()->current()))
            shown += QLatin1Char(' ') + panel->messageLabel()->text();
        return QStringLiteral("screen ") + shown;
    });
    // "pin <name> <pin>": the staff member's card on the lock and the PIN on the keypad.
    loop.on(QStringLiteral("pin"), [&](const QStringList &args) -> QString {
        if (args.size() != 2) return failedAnswer(QStringLiteral("pin <name> <pin>"));
        PinLockPage *lock = nullptr;
        if (!eventually([&] { return (lock = find<PinLockPage>()) && lock->loaded(); })) return failedAnswer(QStringLiteral("no lock"));
        if (!chooseStaff(lock, args[0].toStdString())) return failedAnswer(QStringLiteral("no such staff"));
        typePin(lock, args[1]);
        if (!eventually([&] { return floor() && floor()->loaded() && !floor()->map()->tables().empty(); }))
            return failedAnswer(lock && lock->error() ? *lock->error() : QStringLiteral("no floor"));
        return QStringLiteral("floor %1 %2").arg(floor()->map()->tables().size()).arg(QString::fromStdString(floor()->deps().actor().name));
    });
    // "open-table <number>": a tap on the table; the session it opened on the hub.
    loop.on(QStringLiteral("open-table"), [&](const QStringList &args) -> QString {
        if (args.size() != 1 || !floor()) return failedAnswer(QStringLiteral("open-table <number> on the floor"));
        if (!tapTableCard(floor()->map(), args[0])) return failedAnswer(QStringLiteral("no table"));
        RstSessionPage *session = nullptr;
        if (!eventually([&] { return (session = top<RstSessionPage>()) && session->detail(); }))
            return failedAnswer(QStringLiteral("no session screen"));
        return QStringLiteral("session ") + session->detail()->session.uuid;
    });
    // "send-order <group> <product>": the session's new order of one product, sent.
    loop.on(QStringLiteral("send-order"), [&](const QStringList &args) -> QString {
        RstSessionPage *session = top<RstSessionPage>();
        if (args.size() != 2 || !session) return failedAnswer(QStringLiteral("send-order <group> <product> on a session"));
        if (!pressEnabled(session->action(QStringLiteral("add_order")))) return failedAnswer(QStringLiteral("no add order"));
        const QString uuid = composeAndSend(args[0].toLongLong(), args[1]);
        if (uuid.isEmpty()) return failedAnswer(QStringLiteral("not sent"));
        if (!eventually([&] { return top<RstSessionPage>() == session && session->detail() && !session->detail()->orders.empty(); }))
            return failedAnswer(QStringLiteral("the session does not show the order"));
        return QStringLiteral("sent ") + uuid;
    });
    // "counter-order <group> <product>": back on the floor, a counter order of one product, sent.
    loop.on(QStringLiteral("counter-order"), [&](const QStringList &args) -> QString {
        if (args.size() != 2 || !backToFloor()) return failedAnswer(QStringLiteral("counter-order <group> <product> from the floor"));
        QWidget *button = nullptr;
        if (!eventually([&] { return (button = floor()->areaBar()->findChild<QWidget *>(QStringLiteral("rstNewOrder_COUNTER"))); }))
            return failedAnswer(QStringLiteral("no counter order button"));
        if (!pressEnabled(button)) return failedAnswer(QStringLiteral("counter order refused"));
        const QString uuid = composeAndSend(args[0].toLongLong(), args[1]);
        return uuid.isEmpty() ? failedAnswer(QStringLiteral("not sent")) : QStringLiteral("sent ") + uuid;
    });
    // "tickets <count>": the kitchen display once it shows that many; the first one's title
    // and its first item's state.
    loop.on(QStringLiteral("tickets"), [&](const QStringList &args) -> QString {
        if (args.size() != 1) return failedAnswer(QStringLiteral("tickets <count>"));
        const std::size_t count = args[0].toUInt();
        KdsPage *screen = nullptr;
        eventually([&] { return (screen = kitchen()) && !screen->loading() && screen->cards().size() == count; });
        if (!screen) return failedAnswer(QStringLiteral("no kitchen display"));
        if (screen->cards().empty()) return QStringLiteral("tickets 0");
        QWidget *card = screen->cards().front();
        const std::vector<QWidget *> rows = itemRows(card);
        return QStringLiteral("tickets %1 %2 %3")
            .arg(screen->cards().size())
            .arg(rows.empty() ? QStringLiteral("-") : rows.front()->property("kitchenStatus").toString(),
                 card->findChild<QLabel *>(QStringLiteral("kdsTicketTitle"))->text());
    });
    // "tap": a tap on the first ticket's first item; its new state, or "done" once the ticket
    // left the display.
    loop.on(QStringLiteral("tap"), [&](const QStringList &) -> QString {
        KdsPage *screen = kitchen();
        if (!screen || screen->cards().empty()) return failedAnswer(QStringLiteral("no ticket to tap"));
        const std::vector<QWidget *> rows = itemRows(screen->cards().front());
        if (rows.empty()) return failedAnswer(QStringLiteral("no item"));
        const QString before = rows.front()->property("kitchenStatus").toString();
        const std::size_t tickets = screen->cards().size();
        QTest::mouseClick(rows.front(), Qt::LeftButton, {}, QPoint(10, rows.front()->height() / 2));
        QString now;
        eventually([&] {
            if (screen->cards().size() < tickets) {
                now = QStringLiteral("done");
                return true;
            }
            const std::vector<QWidget *> again = itemRows(screen->cards().front());
            now = again.empty() ? QString() : again.front()->property("kitchenStatus").toString();
            return !now.isEmpty() && now != before;
        });
        return QStringLiteral("item ") + now;
    });
    // "follow": from now on, each time the kitchen display is up to date (after a read or a
    // change applied in place) and shows more items in preparation than before, it is repainted
    // at once and the monotonic clock (ns) noted. "painted <count>": the time the display first showed that many in preparation.
    std::vector<std::int64_t> paintedAt;
    loop.on(QStringLiteral("follow"), [&](const QStringList &) -> QString {
        KdsPage *screen = kitchen();
        if (!screen) return failedAnswer(QStringLiteral("no kitchen display"));
        QObject::connect(screen, &KdsPage::loaded, screen, [screen, &paintedAt] {
            std::size_t preparing = 0;
            for (const RstOpenTicket &ticket : screen->tickets())
                for (const RstTicketItem &item : ticket.items)
                    if (item.status == RstKitchenStatus::preparing) ++preparing;
            if (preparing <= paintedAt.size()) return;
            screen->repaint();
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            paintedAt.resize(preparing, std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
        });
        return QStringLiteral("following");
    });
    loop.on(QStringLiteral("painted"), [&](const QStringList &args) -> QString {
        const std::size_t count = args.isEmpty() ? 0 : args[0].toULongLong();
        if (count == 0) return failedAnswer(QStringLiteral("painted <count>"));
        if (!eventually([&] { return paintedAt.size() >= count; })) return failedAnswer(QStringLiteral("not shown"));
        return QStringLiteral("painted %1").arg(paintedAt[count - 1]);
    });
    // "numbers <count>": the queue display once it shows that many numbers; the numbers.
    loop.on(QStringLiteral("numbers"), [&](const QStringList &args) -> QString {
        if (args.size() != 1) return failedAnswer(QStringLiteral("numbers <count>"));
        QueueDisplayPage *screen = nullptr;
        eventually([&] { return (screen = find<QueueDisplayPage>()) && screen->loads() > 0 && screen->numbers().size() == args[0].toUInt(); });
        if (!screen) return failedAnswer(QStringLiteral("no queue display"));
        QStringList numbers;
        for (const std::int64_t number : screen->numbers()) numbers << QString::number(number);
        return QStringLiteral("numbers %1 %2").arg(numbers.size()).arg(numbers.join(QLatin1Char(' '))).trimmed();
    });
    loop.on(QStringLiteral("shot"), [&](const QStringList &args) -> QString {
        return args.size() == 1 ? shot(args[0]) : failedAnswer(QStringLiteral("shot <name>"));
    });
    loop.run();
}

}  // namespace kelu
