// Every door of the restaurant in the program as main builds it (AppShell::start against the demo
// tenant, signed in as the restaurant's user): each action of the hub's floor bar and each entry
// of its menu opens its screen, and each screen opened over the floor has its back control, which
// returns to the floor; the shift strip opens a cash shift, shows it and closes it after a table
// was sold; the settings stay open, keep the language and switch the theme. A LAN device of each
// role, paired with that hub, shows its role's work screen, and a waiter's or second till's floor
// opens its doors the same way. No text the program holds says a screen is not there yet.
#include "restaurant_app_fixture.h"

#include "lan_device_steps.h"
#include "terminal_program.h"

#include "../presentation/kit/shown_top_level.h"
#include "support/demo_tenant_restaurant.h"
#include "support/wait_outcome.h"

#include "core/i18n/locale_controller.h"
#include "core/l10n/app_strings.h"
#include "shell/feature_pages.h"
#include "core/l10n/home_texts.h"
#include "core/l10n/lan_strings.h"
#include "features/rst_desk/rst_live_strings.h"
#include "features/rst_settings/rst_settings_strings.h"
#include "core/l10n/rst_strings.h"
#include "core/l10n/text_table.h"
#include "core/models/store_config.h"
#include "core/services/storage_service.h"
#include "core/theme/app_colors.h"
#include "core/theme/theme_controller.h"
#include "features/rst_devices/kds_page.h"
#include "features/rst_devices/queue_display_page.h"
#include "features/rst_floor/rst_floor_indicators.h"
#include "features/rst_floor/rst_floor_map.h"
#include "features/rst_floor/rst_floor_page.h"
#include "features/rst_floor/rst_table_card.h"
#include "features/rst_floor/rst_screen_stack.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/close_shift_dialog.h"
#include "presentation/kit/open_shift_dialog.h"
#include "presentation/kit/shift_page.h"
#include "features/settings/settings_page.h"
#include "presentation/navigation/page_stack.h"
#include "presentation/navigation/routes.h"
#include "presentation/navigation/session_controller.h"
#include "restaurant/approving_gateway.h"
#include "restaurant/lan/lan_hub_runtime.h"
#include "restaurant/lan/rst_hub_server.h"
#include "restaurant/rst_typed_gateway.h"
#include "restaurant/shift/rst_shift_watch.h"
#include "restaurant/sync/rst_outbox_sender.h"
#include "rst_kit/rst_bar_action.h"
#include "rst_kit/rst_choice_sheet.h"
#include "rst_kit/rst_shift_strip.h"
#include "rst_kit/rst_top_bar.h"
#include "shell/app_router.h"
#include "shell/kelu_app.h"
#include "shell/restaurant/restaurant_host.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QUuid>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;
using namespace lan_steps;

// What a page standing in for a missing screen says, in the three languages.
const QStringList kPlaceholderWords = {
    QStringLiteral("not available yet"), QStringLiteral("later version"), QStringLiteral("later release"),
    QStringLiteral("comes later"),       QStringLiteral("غير متوفرة بعد"), QStringLiteral("إصدار لاحق"),
    QStringLiteral("قادمة في"),          QStringLiteral("עדיין אינו זמין"), QStringLiteral("בגרסה מאוחרת"),
};

bool saysNotThere(const QString &text) {
    return std::any_of(kPlaceholderWords.begin(), kPlaceholderWords.end(),
                       [&](const QString &word) { return text.contains(word, Qt::CaseInsensitive); });
}

// The texts a widget shows: its labels, its buttons and their tips.
QStringList shownTexts(QWidget *root) {
    QStringList texts;
    for (auto *label : root->findChildren<QLabel *>()) texts << label->text();
    for (auto *button : root->findChildren<QAbstractButton *>()) texts << button->text() << button->toolTip();
    return texts;
}

void expectNoPlaceholder(QWidget *root, const std::string &where) {
    for (const QString &text : shownTexts(root)) EXPECT_FALSE(saysNotThere(text)) << where << ": " << text.toStdString();
}

// The back control a screen wears (the restaurant's arrow, the settings' and the till's pages').
QAbstractButton *backControlOf(QWidget *screen) {
    for (const char *name : {"rstBack", "rstSettingsBack", "pageBack", "settingsBack"})
        for (auto *button : screen->findChildren<QAbstractButton *>(QString::fromLatin1(name)))
            if (button->isVisible()) return button;
    return nullptr;
}

class RestaurantCompositionTest : public RestaurantAppTest {
protected:
    RstScreenStack *floorStack() {
        RstFloorPage *floor = hubFloor();
        return floor ? RstScreenStack::around(floor) : nullptr;
    }
    // A door of the floor opens a screen over it with a back control, and the back control returns.
    void expectOpensWithBack(RstFloorPage *floor, const std::function<void()> &open, const std::string &door) {
        RstScreenStack *stack = RstScreenStack::around(floor);
        ASSERT_NE(stack, nullptr);
        ASSERT_EQ(stack->top(), stack->widget(0)) << door;
        open();
        ASSERT_TRUE(eventually([&] { return stack->top() != stack->widget(0) && stack->top()->isVisible(); })) << door;
        QWidget *screen = stack->top();
        for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
        expectNoPlaceholder(screen, door);
        QAbstractButton *back = backControlOf(screen);
        ASSERT_NE(back, nullptr) << door << " has no back control";
        QTest::mouseClick(back, Qt::LeftButton);
        ASSERT_TRUE(eventually([&] { return stack->top() == stack->widget(0); })) << door;
    }
    RstBarAction *barAction(RstFloorPage *floor, const QString &label) {
        for (auto *action : floor->topBar()->findChildren<RstBarAction *>())
            if (action->toolTip() == label) return action;
        return nullptr;
    }
    // A table of two served a hummus and a kebab, paid in cash and closed, as the screens send it.
    void sellTable(RestaurantServices &hub, int tableId) {
        const Json table = seatAndOrder(hub, tableId);
        RstTypedGateway typed(hub.gateway());
        auto read = waitOutcome(typed.sessionDetail(QString::fromStdString(table["session"].get<std::string>())));
        ASSERT_TRUE(read.ok() && read.value->ok());
        const std::optional<RstSessionDetail> detail = read.value->value();
        ASSERT_TRUE(detail && detail->bill);
        const double due = detail->bill->remaining;
        ASSERT_GT(due, 0);
        send(hub, "RECORD_PAYMENT", Json{{"bill_uuid", table["bill"]}, {"method", "cash"}, {"amount", due}});
        send(hub, "COMPLETE_CHECKOUT", Json{{"bill_uuid", table["bill"]}});
    }
};

}  // namespace

TEST(RestaurantTexts, NoTextOfTheProgramSaysAScreenIsNotThereYet) {
    const AppLanguage languages[] = {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en), AppLanguage(AppLanguage::he)};
    int read = 0;
    for (const AppStrings::Area &area : programTextAreas())
        for (const AppLanguage language : languages)
            for (int i = 0; i < area.table->keyCount(); ++i, ++read)
                EXPECT_FALSE(saysNotThere(area.table->textAt(language, i))) << area.name << "." << area.table->keyAt(i).toStdString();
    for (const AppLanguage language : languages) {
        for (const QString &key : LanStrings::keys()) EXPECT_FALSE(saysNotThere(LanStrings::of(language)[key])) << key.toStdString();
        for (const QString &key : RstStrings::keys()) EXPECT_FALSE(saysNotThere(RstStrings::of(language)[key])) << key.toStdString();
        for (const QString &key : RstLiveStrings::keys())
            EXPECT_FALSE(saysNotThere(RstLiveStrings::of(language)[key])) << key.toStdString();
        for (const QString &key : RstSettingsStrings::keys())
            EXPECT_FALSE(saysNotThere(RstSettingsStrings::of(language)[key])) << key.toStdString();
    }
    EXPECT_GT(read, 1000) << "the tables were read";
    // The words are found where they stand.
    EXPECT_TRUE(saysNotThere(QStringLiteral("This screen is not available yet in this version.")));
}

TEST_F(RestaurantCompositionTest, EveryDoorOfTheHubsFloorOpensItsScreenWithAWayBack) {
    RestaurantServices &hub = openHub();
    shell->window().resize(1366, 768);
    // The store's currency is on the tiles of the first session, once its catalog is in.
    ASSERT_TRUE(eventually([&] { return shell->services().storage->cachedStoreConfig().has_value(); }));
    const std::optional<StoreConfig> store = shell->services().storage->cachedStoreConfig();
    EXPECT_FALSE(store->currencySymbol.empty());
    RstFloorPage *floor = nullptr;
    ASSERT_TRUE(eventually([&] { return (floor = hubFloor()) != nullptr && !floor->compact(); }));
    const QString symbol = QString::fromStdString(store->currencySymbol);
    EXPECT_EQ(floor->deps().currency(), symbol);
    // The cards' amounts carry it.
    ASSERT_TRUE(eventually([&] { return (floor = hubFloor()) != nullptr && floor->map()->currency() == symbol; }));
    const RstFloorTable seated = [] {
        RstFloorTable table;
        table.number = QStringLiteral("7");
        table.status = RstTableStatus::occupied;
        table.sessionUuid = QStringLiteral("s");
        table.guestCount = 2;
        table.total = 77;
        return table;
    }();
    const RstTableCardLook look =
        RstTableCardLook::of(seated, 160, 140, floor->map()->currency(), RstStrings::current(), AppColors::paletteOf(floor));
    EXPECT_TRUE(std::any_of(look.lines.begin(), look.lines.end(), [&](const RstTableCardLine &line) { return line.text.contains(symbol); }));
    expectNoPlaceholder(&shell->window(), "the hub's floor");

    const LanStrings &lan = LanStrings::of(TextTable::current());
    const RstStrings &rst = RstStrings::current();
    // The wide bar's doors.
    for (const QString &label : {lan[QStringLiteral("reservations")], lan[QStringLiteral("kitchen")], lan[QStringLiteral("deliveries")],
                                 lan[QStringLiteral("reports")], rst[QStringLiteral("live_monitor")]}) {
        RstBarAction *action = barAction(floor, label);
        ASSERT_NE(action, nullptr) << label.toStdString();
        expectOpensWithBack(floor, [action] { QTest::mouseClick(action, Qt::LeftButton); }, label.toStdString());
    }
    // The devices indicator.
    auto *devices = floor->findChild<RstConnectedDevices *>();
    ASSERT_TRUE(devices && devices->action());
    expectOpensWithBack(floor, [devices] { QTest::mouseClick(devices->action(), Qt::LeftButton); }, "devices indicator");
    // Every entry of the menu that opens a restaurant screen; the others below.
    std::unique_ptr<QMenu> menu(floor->buildMenu());
    QStringList entries;
    for (QAction *entry : menu->actions())
        if (!entry->isSeparator()) entries << entry->data().toString();
    for (const char *expected : {"reservations", "deliveries", "kitchen", "devices", "map", "reports", "live", "rst_settings",
                                 "restore", "settings", "language", "logout"})
        EXPECT_TRUE(entries.contains(QString::fromLatin1(expected))) << expected;
    for (const QString &value : entries) {
        if (value == QLatin1String("restore") || value == QLatin1String("settings") || value == QLatin1String("language") ||
            value == QLatin1String("logout"))
            continue;
        expectOpensWithBack(floor, [&] {
            std::unique_ptr<QMenu> fresh(floor->buildMenu());
            for (QAction *entry : fresh->actions())
                if (entry->data().toString() == value) entry->trigger();
        }, "menu " + value.toStdString());
    }
    // The restore asks first; the language is asked for in a sheet.
    for (const char *value : {"restore", "language"}) {
        std::unique_ptr<QMenu> fresh(floor->buildMenu());
        for (QAction *entry : fresh->actions())
            if (entry->data().toString() == QLatin1String(value)) entry->trigger();
        QDialog *asked = nullptr;
        ASSERT_TRUE(eventually([&] {
            asked = shownTopLevel<QDialog>();
            return asked != nullptr;
        })) << value;
        expectNoPlaceholder(asked, value);
        asked->reject();
        ASSERT_TRUE(eventually([&] { return shownTopLevel<QDialog>() == nullptr; }));
    }
    EXPECT_EQ(floorStack()->top(), floorStack()->widget(0));
    (void)hub;
}

TEST_F(RestaurantCompositionTest, TheSettingsOpenedFromTheFloorStayKeepTheLanguageAndSwitchTheTheme) {
    openHub();
    LocaleController &locale = *shell->services().localeController;
    ThemeController &theme = *shell->services().themeController;
    finish(locale.setLanguage(AppLanguage(AppLanguage::en)));
    ASSERT_TRUE(eventually([&] { return hubFloor() != nullptr; }));
    RstFloorPage *floor = hubFloor();
    ASSERT_TRUE(floor->deps().onSettings);
    const auto settingsReads = [&] { return api.requestsTo("GET", QStringLiteral("/api/v2/device/settings")).size(); };
    const qsizetype readsBefore = settingsReads();
    floor->deps().onSettings();
    QPointer<SettingsPage> settings;
    ASSERT_TRUE(eventually([&] {
        settings = qobject_cast<SettingsPage *>(shell->window().stack().top());
        return settings && settings->isVisible();
    }));
    // Loaded (the server's device settings read and applied, the screen drawn after them): still
    // open, still in English.
    ASSERT_TRUE(eventually([&] { return !settings || settingsReads() > readsBefore; }));
    int drawn = settings ? settings->rebuilds() : 0;
    ASSERT_TRUE(eventually([&] { return !settings || (settings->rebuilds() > drawn && settings->controller().state() != LoadState::loading); }));
    ASSERT_FALSE(settings.isNull()) << "the settings closed";
    EXPECT_EQ(shell->window().stack().top(), settings.data());
    EXPECT_EQ(locale.value(), AppLanguage(AppLanguage::en));
    ASSERT_NE(backControlOf(settings), nullptr);

    // Dark on the appearance section: the app turns dark, the settings stay, the server is told.
    settings->select(SettingsSection::appearance);
    drawn = settings->rebuilds();
    ASSERT_TRUE(eventually([&] { return settings->rebuilds() > drawn; }));
    auto *toggle = settings->content()->findChild<QFrame *>(QStringLiteral("themeToggle"));
    ASSERT_NE(toggle, nullptr);
    const QList<QPushButton *> options = toggle->findChildren<QPushButton *>();
    ASSERT_EQ(options.size(), 2);
    QTest::mouseClick(options[1], Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return theme.mode() == ThemeMode::Dark; }));
    ASSERT_TRUE(eventually([&] {
        return !settings || (shell->services().storage->pendingDeviceChanges().empty() &&
                             shell->services().storage->deviceSettings().theme == "dark");
    }));
    ASSERT_FALSE(settings.isNull()) << "the settings closed";
    EXPECT_EQ(shell->window().stack().top(), settings.data());
    EXPECT_EQ(shell->services().storage->deviceSettings().language, "en");
    EXPECT_EQ(locale.value(), AppLanguage(AppLanguage::en));
    shell->window().grab().save(QStringLiteral(KELU_BUILD_DIR "/screens/restaurant/settings-over-floor-dark-en.png"));

    // Back returns to the restaurant, dark and in English.
    QTest::mouseClick(backControlOf(settings), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return shell->window().stack().top() == shell->router().page() && hubFloor() != nullptr; }));
    EXPECT_EQ(shell->router().location(), std::string(Routes::restaurant));
    EXPECT_EQ(theme.mode(), ThemeMode::Dark);
    EXPECT_EQ(locale.value(), AppLanguage(AppLanguage::en));
}

TEST_F(RestaurantCompositionTest, TheShiftStripOpensAShiftShowsItAndClosesItAfterATableWasSold) {
    RestaurantServices &hub = openHub();
    RstFloorPage *floor = hubFloor();
    auto *strip = floor->findChild<RstShiftStrip *>();
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(eventually([&] { return hub.shiftWatch().value().status == RstShiftStatus::none; }));

    // No shift: the strip asks for the opening float, then shows the new shift.
    QTest::mouseClick(strip, Qt::LeftButton);
    OpenShiftDialog *opening = nullptr;
    ASSERT_TRUE(eventually([&] { return (opening = shownTopLevel<OpenShiftDialog>()) != nullptr; }));
    QTest::keyClicks(opening->field(), QStringLiteral("200"));
    QTest::mouseClick(opening->confirmButton(), Qt::LeftButton);
    QDialog *page = nullptr;
    ASSERT_TRUE(eventually([&] { return (page = shownDialog("shiftPage")) != nullptr; }));
    auto *shift = page->findChild<ShiftDetailPage *>();
    ASSERT_NE(shift, nullptr);
    ASSERT_TRUE(eventually([&] { return shift->showsDetail(); }));
    EXPECT_TRUE(shift->detail()->shift.isOpen);
    ASSERT_NE(backControlOf(page), nullptr);
    QTest::mouseClick(backControlOf(page), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return shownDialog("shiftPage") == nullptr && hub.shiftWatch().value().status == RstShiftStatus::open; }));

    // A table sold and paid in cash, its bill pushed to the cloud (a push asked for while one
    // runs waits for the outbox job's next turn).
    sellTable(hub, 105);
    ASSERT_TRUE(eventually([&] { return !hub.outboxSender().isBusy(); }));
    EXPECT_EQ(valueOf(hub.outboxSender().flush()), SyncJobOutcome::ok);

    // With the shift open the strip goes straight to it; it counts the sale and closes.
    QTest::mouseClick(strip, Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return (page = shownDialog("shiftPage")) != nullptr; }));
    EXPECT_EQ(shownTopLevel<OpenShiftDialog>(), nullptr);
    shift = page->findChild<ShiftDetailPage *>();
    ASSERT_TRUE(eventually([&] {
        if (!shift->showsDetail()) return false;
        if (shift->detail()->invoiceCount >= 1) return true;
        shift->reload();
        return false;
    }));
    const double expected = shift->detail()->summary.expectedCash;
    EXPECT_GT(expected, 200);
    ASSERT_NE(shift->closeButton(), nullptr);
    QTest::mouseClick(shift->closeButton(), Qt::LeftButton);
    CloseShiftDialog *closing = nullptr;
    ASSERT_TRUE(eventually([&] { return (closing = shownTopLevel<CloseShiftDialog>()) != nullptr; }));
    QTest::keyClicks(closing->field(), QString::number(expected, 'f', 2));
    QTest::mouseClick(closing->closeButton(), Qt::LeftButton);
    // The summary of the closed shift: counted as expected.
    ASSERT_TRUE(eventually([&] { return shift->showsDetail() && !shift->detail()->shift.isOpen; }));
    EXPECT_EQ(shift->closeButton(), nullptr);
    EXPECT_NE(shift->reconciliation(), nullptr);
    page->grab().save(QStringLiteral(KELU_BUILD_DIR "/screens/restaurant/shift-closed-summary.png"));
    QTest::mouseClick(backControlOf(page), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return shownDialog("shiftPage") == nullptr && hub.shiftWatch().value().status == RstShiftStatus::none; }));
}

TEST_F(RestaurantCompositionTest, EachDeviceRoleShowsItsWorkScreenAndAWaitersFloorOpensItsDoors) {
    RestaurantServices &hub = openHub();
    const int port = *hub.hubRuntime().server()->port();
    // The roles "Add device" offers (a second till is enrolled by the cloud).
    for (const char *role : {"kds", "queue_display", "waiter"}) {
        SCOPED_TRACE(role);
        HubDevicesPage *devices = openDevices();
        ASSERT_NE(devices, nullptr);
        QDialog *codeDialog = askPairingCode(openAddDevice(devices), QString::fromLatin1(role));
        ASSERT_NE(codeDialog, nullptr);
        const QString code = pairingCodeOf(codeDialog);

        TerminalProgram device(setup());
        DeviceShell *deviceShell = device.shell();
        ASSERT_NE(deviceShell, nullptr);
        ASSERT_TRUE(pairByHand(deviceShell, QStringLiteral("127.0.0.1"), port, code));
        ASSERT_TRUE(approvePairing());
        codeDialog->findChild<QPushButton *>(QStringLiteral("pairCodeClose"))->click();
        ASSERT_TRUE(eventually([&] { return deviceShell->screen() == DeviceShellPage::work; }));
        EXPECT_EQ(deviceShell->role(), QString::fromLatin1(role));
        expectNoPlaceholder(device.window.get(), role);
        const QString name = QString::fromLatin1(role);
        if (name == QLatin1String("kds")) {
            ASSERT_NE(device.find<KdsPage>(), nullptr);
        } else if (name == QLatin1String("queue_display")) {
            ASSERT_NE(device.find<QueueDisplayPage>(), nullptr);
        } else {
            // Behind the staff PIN: the floor over the hub, with the doors of a LAN device.
            PinLockPage *lock = nullptr;
            ASSERT_TRUE(eventually([&] { return (lock = device.find<PinLockPage>()) != nullptr && lock->loaded(); }));
            ASSERT_TRUE(chooseStaff(lock, "سامي"));
            typePin(lock, QStringLiteral("2222"));
            RstFloorPage *floor = nullptr;
            ASSERT_TRUE(eventually([&] { return (floor = device.find<RstFloorPage>()) != nullptr && floor->loaded(); }));
            std::unique_ptr<QMenu> menu(floor->buildMenu());
            QStringList entries;
            for (QAction *entry : menu->actions())
                if (!entry->isSeparator()) entries << entry->data().toString();
            EXPECT_EQ(entries, QStringList({QStringLiteral("reservations"), QStringLiteral("deliveries"), QStringLiteral("language")}));
            for (const QString &value : {QStringLiteral("reservations"), QStringLiteral("deliveries")}) {
                expectOpensWithBack(floor, [&] {
                    std::unique_ptr<QMenu> fresh(floor->buildMenu());
                    for (QAction *entry : fresh->actions())
                        if (entry->data().toString() == value) entry->trigger();
                }, std::string(role) + " menu " + value.toStdString());
            }
            device.window->grab().save(QStringLiteral(KELU_BUILD_DIR "/screens/restaurant/terminal-%1-floor.png").arg(name));
        }
        ASSERT_TRUE(leaveDevices());
    }
}

}  // namespace kelu
