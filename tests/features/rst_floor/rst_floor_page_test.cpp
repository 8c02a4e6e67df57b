// The floor and the session screen as a waiter uses them at the hub till of the demo restaurant:
// a free table opens a session and its screen, items are cancelled with and without a reason
// (the item's version travels with the cancel, so a colleague's change first is refused), the
// table moves to another, bursts of change notices cost one read, a read that ends after the
// screen closed changes nothing, a floor or a session that could not be read says so and its
// retry reads it,
// and the restore refuses a hub with open tables.
#include "rst_floor_fixture.h"

#include "../../presentation/kit/shown_top_level.h"
#include "../../restaurant/rst_recording_gateway.h"

#include "features/rst_floor/rst_floor_dialogs.h"
#include "features/rst_floor/rst_floor_widgets.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/snackbar.h"
#include "presentation/navigation/leave_guard.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/rst_error_text.h"
#include "restaurant/rst_typed_gateway.h"
#include "rst_kit/rst_top_bar.h"

#include "core/l10n/lan_strings.h"
#include "core/i18n/current_language_code.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace kelu {

namespace {

const RstStrings &texts() { return RstStrings::current(); }


// Presses the entry of the item's sheet that opens after a tap on its row.
void chooseOnItem(RstSessionPage *screen, const QString &uuid, const QString &entry) {
    QWidget *row = screen->itemRow(uuid);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    RstChoiceSheet *sheet = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (sheet = shownTopLevel<RstChoiceSheet>()) != nullptr; }, 30000));
    QAbstractButton *button = sheet->button(entry);
    ASSERT_NE(button, nullptr) << entry.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

std::optional<RstOrderLine> itemIn(const RstSessionPage *screen, const QString &uuid) {
    if (!screen->detail()) return std::nullopt;
    for (const RstSessionOrder &order : screen->detail()->orders)
        for (const RstOrderLine &item : order.items)
            if (item.uuid == uuid) return item;
    return std::nullopt;
}

// The answers of a screen's leave guard: counted, each the one set now.
struct LeaveAnswers {
    bool may = false;
    int asked = 0;
    QCoro::Task<bool> next() {
        ++asked;
        const bool answer = may;
        co_return answer;
    }
};

}  // namespace

TEST_F(RstFloorTest, AWaiterSeatsAFreeTableAndCancelsItemsWithAndWithoutAReason) {
    RstFloorPage *floor = openFloor();
    // The demo's main hall: 12 tables in a grid, the first of two areas selected.
    ASSERT_TRUE(floor->floor());
    EXPECT_EQ(floor->floor()->areas.size(), 2u);
    EXPECT_EQ(floor->selectedArea(), std::optional<std::int64_t>(1));
    EXPECT_EQ(floor->areaBar()->chips().size(), 2u);
    EXPECT_EQ(floor->map()->tables().size(), 12u);
    EXPECT_FALSE(floor->map()->layoutMode());
    // The hub offers every order type the demo enables.
    ASSERT_TRUE(eventually([&] { return floor->areaBar()->orderButton(QStringLiteral("TAKEAWAY")) != nullptr; }));
    // The manager's approval is the floor's.
    EXPECT_TRUE(gateway().hasApprover());

    // Table 2 seats four: a tap opens its session and the session screen.
    tapTable(QStringLiteral("2"));
    RstSessionPage *session = sessionShown();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->title(), texts()[QStringLiteral("table")] + QStringLiteral(" 2"));
    EXPECT_EQ(session->detail()->session.guestCount, 4);
    EXPECT_EQ(session->seatCount(), 4);
    EXPECT_EQ(session->detail()->session.tableIds, std::vector<std::int64_t>({102}));
    // No order yet: no checkout, the totals at 0.
    EXPECT_EQ(session->action(QStringLiteral("checkout")), nullptr);
    EXPECT_NE(session->action(QStringLiteral("add_order")), nullptr);

    // An order from the composer (a later screen) reaches the session screen by its notices.
    waitForMenu();
    const QString sessionUuid = session->detail()->session.uuid;
    order(sessionUuid, false);
    order(sessionUuid, true);
    ASSERT_TRUE(eventually([&] { return itemsOf(*session->detail()).size() == 4; }));
    const std::vector<RstOrderLine> items = itemsOf(*session->detail());
    const QString pending = items[0].uuid;
    const QString sent = items[2].uuid;
    ASSERT_EQ(items[0].kitchen, RstKitchenStatus::pending);
    ASSERT_NE(items[2].kitchen, RstKitchenStatus::pending);
    EXPECT_NE(session->action(QStringLiteral("checkout")), nullptr);
    EXPECT_NE(session->action(QStringLiteral("print")), nullptr);
    ASSERT_TRUE(session->detail()->bill);
    EXPECT_GT(session->detail()->bill->grandTotal, 0);

    // An item not yet sent is cancelled without a reason.
    chooseOnItem(session, pending, QStringLiteral("cancel_item"));
    ASSERT_TRUE(eventually([&] {
        const auto item = itemIn(session, pending);
        return item && item->kitchen == RstKitchenStatus::cancelled;
    }));
    EXPECT_EQ(shownTopLevel<RstReasonDialog>(), nullptr);
    EXPECT_TRUE(itemIn(session, pending)->cancelReason.isEmpty());

    // A sent one asks for a reason; a colleague changes the item first: the cancel, made with
    // the version the screen showed, is refused and nothing is cancelled.
    chooseOnItem(session, sent, QStringLiteral("cancel_item"));
    RstReasonDialog *reason = nullptr;
    ASSERT_TRUE(eventually([&] { return (reason = shownTopLevel<RstReasonDialog>()) != nullptr; }));
    QTest::keyClicks(reason->field(), QStringLiteral("   "));
    QTest::mouseClick(reason->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(reason->isVisible()) << "a blank reason cannot be confirmed";
    send("SET_ITEM_KITCHEN_STATUS", Json{{"item_uuid", sent.toStdString()}, {"status", "PREPARING"}});
    reason->field()->setText(QStringLiteral("  spilled "));
    QTest::mouseClick(reason->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] {
        Snackbar *bar = Snackbar::showingOn(session);
        return bar && bar->message() == texts().error(QStringLiteral("VERSION_CONFLICT"));
    }));
    ASSERT_TRUE(eventually([&] { return itemIn(session, sent)->kitchen == RstKitchenStatus::preparing; }));

    // Once more on the fresh item: cancelled with the trimmed reason.
    chooseOnItem(session, sent, QStringLiteral("cancel_item"));
    ASSERT_TRUE(eventually([&] { return (reason = shownTopLevel<RstReasonDialog>()) != nullptr; }));
    reason->field()->setText(QStringLiteral("  spilled "));
    QTest::mouseClick(reason->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return itemIn(session, sent)->kitchen == RstKitchenStatus::cancelled; }));
    EXPECT_EQ(itemIn(session, sent)->cancelReason, QStringLiteral("spilled"));
    QWidget *row = session->itemRow(sent);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel *>(QStringLiteral("rstItemReason"))->text(),
              texts()[QStringLiteral("reason")] + QStringLiteral(": spilled"));

    // Back on the floor the table reads occupied.
    RstScreenStack::closeScreen(session);
    ASSERT_TRUE(eventually([&] {
        for (const RstFloorTable &t : floor->map()->tables())
            if (t.id == 102) return t.sessionUuid == sessionUuid;
        return false;
    }));
}

TEST_F(RstFloorTest, ATableMovesToAFreeOneAndTheSheetOffersNoBusyTable) {
    RstFloorPage *floor = openFloor();
    const Json other = send("OPEN_SESSION", Json{{"table_id", 103}, {"guest_count", 2}});
    (void)other;
    tapTable(QStringLiteral("1"));
    RstSessionPage *session = sessionShown();
    ASSERT_NE(session, nullptr);
    ASSERT_NE(session->menuButton(), nullptr);
    QTest::mouseClick(session->menuButton(), Qt::LeftButton);
    QMenu *menu = nullptr;
    ASSERT_TRUE(eventually([&] { return (menu = shownTopLevel<QMenu>()) != nullptr; }));
    QAction *transfer = menu->findChild<QAction *>(QStringLiteral("transfer"));
    ASSERT_NE(transfer, nullptr);
    transfer->trigger();
    RstChoiceSheet *sheet = nullptr;
    ASSERT_TRUE(eventually([&] { return (sheet = shownTopLevel<RstChoiceSheet>()) != nullptr; }));
    EXPECT_EQ(sheet->button(QStringLiteral("101")), nullptr) << "its own table";
    EXPECT_EQ(sheet->button(QStringLiteral("103")), nullptr) << "a busy table";
    ASSERT_NE(sheet->button(QStringLiteral("107")), nullptr);
    QTest::mouseClick(sheet->button(QStringLiteral("107")), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return session->detail()->session.tableIds == std::vector<std::int64_t>({107}); }));
    EXPECT_EQ(session->title(), texts()[QStringLiteral("table")] + QStringLiteral(" 7"));
    (void)floor;
}

TEST_F(RstFloorTest, ABurstOfNoticesCostsOneReadAndAReadAfterTheScreenClosedIsDropped) {
    RstFloorPage *floor = openFloor();
    ASSERT_TRUE(eventually([&] { return !floor->debounceTimer()->isActive() && floor->reloadsApplied() >= 1; }));
    // Let the start-up reads settle (the configuration refresh reads once more).
    ASSERT_TRUE(eventually([&] { return floor->reloadsApplied() == floor->reloadsStarted(); }));
    int started = floor->reloadsStarted();
    for (int i = 0; i < 10; ++i) emit gateway().changes(RstChange{QStringLiteral("ORDER_UPDATED"), {}, i});
    EXPECT_EQ(floor->reloadsStarted(), started) << "nothing is read before the debounce ends";
    ASSERT_TRUE(eventually([&] { return floor->reloadsStarted() == started + 1 && !floor->debounceTimer()->isActive(); }));
    ASSERT_TRUE(eventually([&] { return floor->reloadsApplied() == floor->reloadsStarted(); }));
    EXPECT_EQ(floor->reloadsStarted(), started + 1);

    // The session screen: five notices, one read.
    tapTable(QStringLiteral("4"));
    RstSessionPage *session = sessionShown();
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(eventually([&] { return session->reloadsApplied() == session->reloadsStarted(); }));
    started = session->reloadsStarted();
    for (int i = 0; i < 5; ++i) emit gateway().changes(RstChange{QStringLiteral("ITEM_UPDATED"), {}, i});
    ASSERT_TRUE(eventually([&] { return session->reloadsApplied() == started + 1; }));
    EXPECT_EQ(session->reloadsStarted(), started + 1);

    // A read still under way when the screen closes changes nothing, and the floor reads again.
    const int applied = session->reloadsApplied();
    const int floorStarted = floor->reloadsStarted();
    QPointer<RstSessionPage> gone = session;
    session->reload();
    RstScreenStack::closeScreen(session);
    EXPECT_TRUE(session->closed());
    ASSERT_TRUE(eventually([&] { return !gone; }));
    EXPECT_EQ(top<RstFloorPage>(), floor);
    ASSERT_TRUE(eventually([&] { return floor->reloadsStarted() > floorStarted; }));
    (void)applied;
}

// The hub out of reach: not "loading" for ever but what failed under the top bar, and a retry;
// the retry, the hub back, shows the floor.
TEST_F(RstFloorTest, AFloorThatCouldNotBeReadSaysSoAndItsRetryReadsIt) {
    RstFloorDeps deps = openFloor()->deps();
    RstRecordingGateway reachable(hub().gateway());
    ApprovingGateway approving(reachable);
    reachable.failingFloorReads = 1000;
    deps.gateway = &approving;
    deps.refreshConfig = {};
    auto floor = std::make_unique<RstFloorPage>(deps);
    floor->resize(1280, 800);
    floor->show();
    QWidget *failure = floor->failureView();
    ASSERT_TRUE(eventually([&] { return failure->isVisibleTo(floor.get()); }));
    EXPECT_FALSE(floor->loaded());
    EXPECT_TRUE(floor->topBar()->isVisibleTo(floor.get()));
    EXPECT_FALSE(floor->map()->isVisibleTo(floor.get()));
    EXPECT_EQ(failure->findChild<QLabel *>(QStringLiteral("rstFloorFailureTitle"))->text(), texts()[QStringLiteral("floor_load_failed")]);
    EXPECT_EQ(floor->failureLabel()->text(), rstErrorText(RstError::hubUnavailable));
    QAbstractButton *retry = failure->findChild<QAbstractButton *>(QStringLiteral("rstFloorRetry"));
    ASSERT_EQ(retry, floor->retryButton());
    ASSERT_TRUE(retry->isVisibleTo(floor.get()));

    reachable.failingFloorReads = 0;
    const int started = floor->reloadsStarted();
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return floor->loaded() && floor->map()->isVisibleTo(floor.get()); }));
    EXPECT_FALSE(failure->isVisibleTo(floor.get()));
    EXPECT_GT(floor->reloadsStarted(), started);
    EXPECT_EQ(floor->floor()->areas.size(), 2u);
    EXPECT_FALSE(floor->map()->tables().empty());
}

// A session whose detail could not be read: not "loading" for ever but what failed under its bar,
// whose back arrow still leaves, and a retry that, the hub back, shows the session; a later read
// that fails shows the failure again rather than the detail read before.
TEST_F(RstFloorTest, ASessionThatCouldNotBeReadSaysSoAndItsRetryReadsIt) {
    RstFloorDeps deps = openFloor()->deps();
    const Json opened = send("OPEN_SESSION", Json{{"table_id", 103}, {"guest_count", 2}});
    const QString sessionUuid = QString::fromStdString(opened["uuid"].get<std::string>());
    RstRecordingGateway reachable(hub().gateway());
    ApprovingGateway approving(reachable);
    reachable.failingDetailReads = 1000;
    deps.gateway = &approving;
    auto *screen = new RstSessionPage(deps, sessionUuid, std::nullopt);
    stack()->push(screen);
    QWidget *failure = screen->failureView();
    ASSERT_TRUE(eventually([&] { return failure->isVisibleTo(screen); }));
    EXPECT_FALSE(screen->detail().has_value());
    EXPECT_TRUE(screen->appBar()->isVisibleTo(screen));
    EXPECT_EQ(failure->findChild<QLabel *>(QStringLiteral("rstSessionFailureTitle"))->text(), texts()[QStringLiteral("session_load_failed")]);
    EXPECT_EQ(screen->failureLabel()->text(), rstErrorText(RstError::hubUnavailable));
    QAbstractButton *retry = failure->findChild<QAbstractButton *>(QStringLiteral("rstSessionRetry"));
    ASSERT_EQ(retry, screen->retryButton());
    ASSERT_TRUE(retry->isVisibleTo(screen));

    reachable.failingDetailReads = 0;
    const int started = screen->reloadsStarted();
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return screen->detail().has_value() && screen->totalsCard() && screen->totalsCard()->isVisibleTo(screen); }));
    EXPECT_FALSE(failure->isVisibleTo(screen));
    EXPECT_GT(screen->reloadsStarted(), started);
    EXPECT_EQ(screen->title(), texts()[QStringLiteral("table")] + QStringLiteral(" 3"));

    reachable.failingDetailReads = 1000;
    screen->reload();
    ASSERT_TRUE(eventually([&] { return failure->isVisibleTo(screen); }));
    EXPECT_FALSE(screen->totalsCard() && screen->totalsCard()->isVisibleTo(screen));
    reachable.failingDetailReads = 0;

    // The back arrow asks the screen first: refused, it stays; let go, it goes.
    QPointer<RstSessionPage> gone = screen;
    LeaveAnswers answers;
    LeaveGuard::install(screen, [&answers] { return answers.next(); });
    QAbstractButton *back = screen->appBar()->findChild<QAbstractButton *>(QStringLiteral("rstBack"));
    QTest::mouseClick(back, Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return answers.asked == 1 && !LeaveGuard::asking(); }));
    QCoreApplication::processEvents();
    ASSERT_TRUE(gone);
    EXPECT_EQ(stack()->top(), screen);
    answers.may = true;
    QTest::mouseClick(back, Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return !gone; }));
    EXPECT_EQ(answers.asked, 2);
}

TEST_F(RstFloorTest, RestoreRefusesAHubWithOpenTablesAndAsksFirstOnAnEmptyOne) {
    RstFloorPage *floor = openFloor();
    const LanStrings &lan = LanStrings::of(currentLanguageCode());
    auto restore = [&] {
        QMenu *menu = floor->buildMenu();
        QAction *entry = menu->findChild<QAction *>(QStringLiteral("restore"));
        ASSERT_NE(entry, nullptr) << "the manager may restore";
        entry->trigger();
        delete menu;
    };
    // An empty hub: the question first, then the cloud's open state (none here).
    restore();
    QDialog *question = nullptr;
    ASSERT_TRUE(eventually([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("rstRestoreDialog") && w->isVisible()) question = qobject_cast<QDialog *>(w);
        return question != nullptr;
    }));
    EXPECT_EQ(demo.restaurant->openStateRequests, 0);
    QTest::mouseClick(question->findChild<DialogActionButton *>(QStringLiteral("rstRestoreGo")), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] {
        Snackbar *bar = Snackbar::showingOn(floor);
        return bar && bar->message() == lan[QStringLiteral("restore_none")];
    }));
    EXPECT_EQ(demo.restaurant->openStateRequests, 1);

    // With an open table it refuses at once: no question, no request.
    send("OPEN_SESSION", Json{{"table_id", 105}, {"guest_count", 2}});
    restore();
    ASSERT_TRUE(eventually([&] {
        Snackbar *bar = Snackbar::showingOn(floor);
        return bar && bar->message() == lan[QStringLiteral("restore_busy")];
    }));
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QLatin1String("rstRestoreDialog") && w->isVisible());
    EXPECT_EQ(demo.restaurant->openStateRequests, 1);
}

}  // namespace kelu

namespace kelu {

TEST_F(RstFloorTest, ACancelledTableIsFreeAgainACleaningOneOpensNothingAndAReservedOneAsksFirst) {
    RstFloorPage *floor = openFloor();
    // Cancel the table with a reason from its screen's menu: the screen closes.
    tapTable(QStringLiteral("1"));
    RstSessionPage *session = sessionShown();
    ASSERT_NE(session, nullptr);
    QTest::mouseClick(session->menuButton(), Qt::LeftButton);
    QMenu *menu = nullptr;
    ASSERT_TRUE(eventually([&] { return (menu = shownTopLevel<QMenu>()) != nullptr; }));
    menu->findChild<QAction *>(QStringLiteral("cancel"))->trigger();
    RstReasonDialog *reason = nullptr;
    ASSERT_TRUE(eventually([&] { return (reason = shownTopLevel<RstReasonDialog>()) != nullptr; }));
    reason->field()->setText(QStringLiteral("left"));
    QTest::mouseClick(reason->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return top<RstFloorPage>() == floor; }));
    const auto statusOf = [&](std::int64_t id) {
        for (const RstFloorTable &t : floor->map()->tables())
            if (t.id == id) return t.status;
        return RstTableStatus::other;
    };
    ASSERT_TRUE(eventually([&] { return statusOf(101) == RstTableStatus::available; }));
    // A table that reads cleaning sends its clean mark and opens nothing.
    RstFloorTable cleaning = floor->map()->tables().front();
    cleaning.status = RstTableStatus::cleaning;
    cleaning.sessionUuid.reset();
    finish(floor->tapTable(cleaning));
    EXPECT_EQ(top<RstFloorPage>(), floor);

    // A table out of service does nothing.
    RstFloorTable outOfService = floor->map()->tables().front();
    outOfService.status = RstTableStatus::outOfService;
    outOfService.sessionUuid.reset();
    finish(floor->tapTable(outOfService));
    EXPECT_EQ(top<RstFloorPage>(), floor);

    // A reservation due at a table: the dialog first; the manager confirms the arrival and the
    // session the engine opened for it shows.
    RstFloorTable reserved = floor->map()->tables()[2];
    const Json reservation = send("CREATE_RESERVATION",
                                  Json{{"customer_name", "Noor"}, {"guest_count", 3}, {"table_id", reserved.id},
                                       {"reserved_at", QDateTime::currentDateTime().addSecs(600).toString(Qt::ISODate).toStdString()}});
    ASSERT_TRUE(eventually([&] {
        for (const RstFloorTable &t : floor->map()->tables())
            if (t.id == reserved.id && t.reservationUuid) {
                reserved = t;
                return true;
            }
        return false;
    }));
    tapTable(reserved.number);
    RstReservedDialog *dialog = nullptr;
    ASSERT_TRUE(eventually([&] { return (dialog = shownTopLevel<RstReservedDialog>()) != nullptr; }));
    EXPECT_TRUE(dialog->bodyLabel()->text().startsWith(QStringLiteral("Noor · ")));
    ASSERT_NE(dialog->seatButton(), nullptr) << "the manager may seat it";
    QTest::mouseClick(dialog->seatButton(), Qt::LeftButton);
    RstSessionPage *seated = sessionShown();
    ASSERT_NE(seated, nullptr);
    EXPECT_EQ(seated->detail()->session.guestCount, 3);
    EXPECT_EQ(seated->detail()->session.tableIds, std::vector<std::int64_t>({reserved.id}));
    (void)reservation;
}

}  // namespace kelu
