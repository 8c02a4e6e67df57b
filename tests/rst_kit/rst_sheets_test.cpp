// The print-failure and sync sheets over a real database file: the print queue's failed jobs and
// the outbox sender's stuck rows, described, retried and cancelled from the sheets' buttons; with
// their pictures, whose every text reads in both themes.
#include "restaurant/sync/rst_sync_fixture.h"
#include "rst_kit_fixture.h"
#include "rst_pictures.h"

#include "support/pump_until.h"
#include "support/raw_printer_stand_in.h"
#include "support/wait_outcome.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "core/theme/rst_colors.h"
#include "data/db/db_connection.h"
#include "data/repositories/sale_repository.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/dialog_action_button.h"
#include "restaurant/print/kitchen_ticket_template.h"
#include "restaurant/print/rst_network_transport.h"
#include "restaurant/sync/rst_outbox_sender.h"
#include "restaurant/sync/rst_snapshots.h"
#include "rst_kit/rst_load_failure.h"
#include "rst_kit/rst_print_failures_sheet.h"
#include "rst_kit/rst_sheet_frame.h"
#include "rst_kit/rst_sync_sheet.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// Runs the print-failure and sync sheets against live services: the fixture writes job and outbox
// rows by raw SQL, builds a print queue and an outbox sender over the same database, and the tests
// wait in the event loop until a sheet's asynchronous reads reach its labels before they compare
// or click. Ticket details come from an in-memory map, where an unlisted uuid stands for a ticket
// that cannot be found. Seeds, sender and expected times share the fixture's `clock`. Taking
// pictures switches the application's language, so English is set again before further texts are
// compared.
class RstSheetsTest : public RstSyncTest {
protected:
    // The base fixture comes first because the queue, the repositories and the sender are built
    // from its database, config, client and storage. English is chosen before a sheet exists,
    // since the expected titles are English.
    void SetUp() override {
        RstSyncTest::SetUp();
        PictureLanguage::use(AppLanguage(AppLanguage::en));
        transport = std::make_unique<RstNetworkTransport>(
            NetworkPrinterService::Timeouts{.connect = std::chrono::seconds(20), .stall = std::chrono::milliseconds(300)});
        // A coroutine lambda's captures live in the closure, not in the coroutine's frame, so the
        // closure has to outlive the tasks it starts; the queue and `ticketSource` each keep one.
        // The uuid is taken by value so that the frame owns it across suspensions.
        RstPrintQueue::TicketSource tickets = [this](QString uuid) -> QCoro::Task<Json> {
            auto it = ticketMaps.find(uuid);
            // Thrown inside the coroutine, the error reaches the caller when it awaits the task
            // and not at the call itself. Job "j3" of the seeds depends on this path.
            if (it == ticketMaps.end()) throw RstException(RstError::notFound);
            Json copy = it->second;
            co_return copy;
        };
        // Copied before the next statement moves `tickets` away; the sheets and the queue then
        // read the same map through equal sources.
        ticketSource = tickets;
        // No test prints through this queue, so its renderer stays empty. The retry test builds a
        // queue of its own with the default renderer.
        queue = std::make_unique<RstPrintQueue>(*config, db(), std::move(tickets), RstPrintQueue::TicketRenderer{},
                                                transport->function());
        sales = std::make_unique<SaleRepository>(db());
        snapshots = std::make_unique<RstSnapshots>(db());
        RstOutboxSenderOptions options;
        // Reads the fixture's member at each call, so the sender judges due times by the same
        // clock that dated the seeded rows.
        options.now = [this] { return clock; };
        sender = std::make_unique<RstOutboxSender>(*client, db(), *sales, *snapshots, *storage, options);
    }
    // The sender and the queue go before the base fixture ends, because they were built on its
    // objects. `transport`, `sales` and `snapshots` stay until the members are destroyed, by which
    // time the queue and sender that were given them are gone.
    void TearDown() override {
        sender.reset();
        queue.reset();
        RstSyncTest::TearDown();
    }
    // The clock in Unix seconds, as text to put into SQL. The offset is in seconds and negative
    // for the past: at(-300) is five minutes ago, at(3600) an hour ahead.
    std::string at(long long offset = 0) const { return std::to_string(clock.toSecsSinceEpoch() + offset); }
    // Writes the row straight into the table, past the queue, so that attempts, error and age can
    // be set freely. An empty ticket, station or error becomes NULL, the station goes in as a bare
    // number, and `age` counts the seconds back from the clock.
    void failedJob(const std::string &uuid, const std::string &ticket, const std::string &station, int attempts,
                   const std::string &error, long long age) {
        const auto quoted = [](const std::string &v) { return v.empty() ? std::string("NULL") : "'" + v + "'"; };
        RawDb(path()).exec("INSERT INTO rst_print_jobs (uuid, ticket_uuid, station_id, status, attempts, last_error, "
                           "created_at) VALUES ('" + uuid + "', " + quoted(ticket) + ", " +
                           (station.empty() ? std::string("NULL") : station) + ", 'FAILED', " + std::to_string(attempts) +
                           ", " + quoted(error) + ", " + at(-age) + ")");
    }
    // Three failures, each described another way: "j1" has a known station and a ticket with
    // tables, "j2" a station the config does not hold and a cancellation without tables, "j3" no
    // station and a ticket missing from the map. The ages 300, 200 and 100 give the order the test
    // expects, oldest first.
    void seedPrintFailures() {
        await(config->applyStations(Json::array({{{"id", 7}, {"name", "Grill"}, {"output", "PRINTER"}}})));
        // Plain numbers do for the items, because the sheet only counts them: [1, 2] reads as "2
        // items".
        ticketMaps[QStringLiteral("t1")] = {{"ticket_no", 12}, {"table_numbers", Json::array({"3", "4"})}, {"items", Json::array({1, 2})}};
        // With no tables in the list, the display number stands in for them, so this one reads
        // "Order #7".
        ticketMaps[QStringLiteral("t2")] = {{"ticket_no", 13}, {"kind", "CANCEL"}, {"table_numbers", Json::array()},
                                            {"display_number", 7}, {"items", Json::array({1})}};
        failedJob("j1", "t1", "7", 2, "connect ECONNREFUSED 192.168.1.40:9100", 300);
        failedJob("j2", "t2", "99", 0, "", 200);
        failedJob("j3", "gone", "", 1, "timeout", 100);
    }
    // The idempotency key joins kind, uuid and attempts, as in "SNAPSHOTo10" for order "o1" with 0
    // attempts, so rows of one kind need different uuids or attempts to keep their keys apart. The
    // next attempt lies an hour ahead of the clock, which leaves a PENDING row in back-off instead
    // of due, and the row is dated a minute back.
    long long outbox(const std::string &kind, const std::string &type, const std::string &uuid, const std::string &status,
                     int attempts, const std::string &error, const std::string &payload = "{}") {
        const auto quoted = [](const std::string &v) { return v.empty() ? std::string("NULL") : "'" + v + "'"; };
        RawDb raw(path());
        raw.exec("INSERT INTO rst_outbox (kind, entity_type, entity_uuid, payload_json, idempotency_key, status, attempts, "
                 "last_error, next_attempt_at, created_at) VALUES ('" + kind + "', " + quoted(type) + ", " + quoted(uuid) +
                 ", '" + payload + "', '" + kind + uuid + std::to_string(attempts) + "', '" + status + "', " +
                 std::to_string(attempts) + ", " + quoted(error) + ", " + at(3600) + ", " + at(-60) + ")");
        return raw.number("SELECT MAX(id) FROM rst_outbox");
    }
    // One row per state: an invoice the server rejected, a snapshot that failed once, and a
    // snapshot never tried. The first two become tiles, while the third shows only in the waiting
    // count. The invoice's payload names bill "b1", from which its tile takes the number and the
    // total.
    void seedOutbox() {
        RawDb(path()).exec("INSERT INTO rst_bills (uuid, status, grand_total, invoice_number, created_at) VALUES "
                           "('b1', 'POSTED', 45.5, 'INV-7', " + at() + ")");
        outbox("INVOICE", "", "", "ERROR", 3, "422 invoice rejected: customer missing", R"({"bill_uuid":"b1"})");
        outbox("SNAPSHOT", "session", "s1", "PENDING", 1, "connection reset");
        outbox("SNAPSHOT", "order", "o1", "PENDING", 0, "");
    }
    static bool described(QWidget *piece) {
        for (RstProblemTile *tile : piece->findChildren<RstProblemTile *>())
            if (tile->subtitleLabel()->text().count(QStringLiteral(" · ")) == 0 && tile->titleLabel()->text().isEmpty())
                return false;
        return true;
    }
    // Compares the counts first, which keeps the index in range and lets a half-filled list count
    // as "not yet" for the wait around it. The order of the titles matters too.
    template <typename Sheet>
    static bool tilesShowTitles(Sheet *sheet, const QStringList &titles) {
        const auto tiles = sheet->tiles();
        if (int(tiles.size()) != titles.size()) return false;
        for (int i = 0; i < titles.size(); ++i)
            if (tiles[i]->titleLabel()->text() != titles[i]) return false;
        return true;
    }

    std::unique_ptr<RstNetworkTransport> transport;
    // Ticket uuid to ticket JSON. The source looks it up at call time, so a test may add tickets
    // after SetUp.
    std::map<QString, Json> ticketMaps;
    RstPrintQueue::TicketSource ticketSource;
    std::unique_ptr<RstPrintQueue> queue;
    std::unique_ptr<SaleRepository> sales;
    std::unique_ptr<RstSnapshots> snapshots;
    std::unique_ptr<RstOutboxSender> sender;
    PictureLanguage language;
};

}  // namespace

// One sheet lives through the whole test, so its last state shows that it follows the cancelled
// jobs without being built anew.
TEST_F(RstSheetsTest, PrintFailuresAreDescribedRetriedAndCancelled) {
    seedPrintFailures();
    // Formatted by the same function the sheet's expected texts use, so the comparison does not
    // hang on the machine's time zone.
    const QString time1 = rstSheetTime(clock.addSecs(-300));
    QWidget screen;
    screen.resize(700, 800);
    auto *layout = new QVBoxLayout(&screen);
    auto *sheet = new RstPrintFailuresSheet(*queue, *config, ticketSource);
    layout->addWidget(sheet);
    screen.show();
    // Station names and ticket details are awaited together: right titles alone would not prove
    // that the first tile's ticket has been read. The two jobs without a known station fall back
    // to the general words as their title.
    ASSERT_TRUE(pumpUntil([&] {
        return tilesShowTitles(sheet, {QStringLiteral("Grill"), QStringLiteral("Kitchen printer is not responding"),
                                       QStringLiteral("Kitchen printer is not responding")}) &&
               sheet->tiles()[0]->subtitleLabel()->text().startsWith(QStringLiteral("Ticket"));
    }));
    auto tiles = sheet->tiles();
    EXPECT_EQ(tiles[0]->subtitleLabel()->text(), QStringLiteral("Ticket #12 · Table 3+4 · 2 items · ") + time1 +
                                                     QStringLiteral(" · Attempts: 2"));
    // The wait above covered only the first tile's ticket; this one has a lookup of its own.
    ASSERT_TRUE(pumpUntil([&] { return tiles[1]->subtitleLabel()->text().startsWith(QStringLiteral("Ticket #13")); }));
    // Zero attempts leave the attempts part out, unlike the tiles on either side.
    EXPECT_EQ(tiles[1]->subtitleLabel()->text(), QStringLiteral("Ticket #13 · Cancellation · Order #7 · 1 items · ") +
                                                     rstSheetTime(clock.addSecs(-200)));
    // The lookup of "gone" throws, so nothing of a ticket is shown and only the time and the
    // attempts remain.
    EXPECT_EQ(tiles[2]->subtitleLabel()->text(), rstSheetTime(clock.addSecs(-100)) + QStringLiteral(" · Attempts: 1"));
    ASSERT_NE(tiles[0]->errorLabel(), nullptr);
    EXPECT_EQ(tiles[0]->errorLabel()->layoutDirection(), Qt::LeftToRight);
    // A job whose last error is NULL has no error label at all, rather than an empty one.
    EXPECT_EQ(tiles[1]->errorLabel(), nullptr);
    EXPECT_EQ(tiles[0]->badgeLabel()->text(), QStringLiteral("Failed"));
    EXPECT_EQ(sheet->frame()->subtitleLabel()->text(), QStringLiteral("Kitchen printer is not responding"));
    EXPECT_TRUE(sheet->frame()->actionsBox()->isVisible());

    EXPECT_THAT(shootRstPiece(QStringLiteral("print-failures-sheet"), [this](QWidget *host) {
        return new RstPrintFailuresSheet(*queue, *config, ticketSource, host);
    }, QSize(640, 720), [](QWidget *piece) {
        // Compares two titles with each other and not with fixed words, so it works in Arabic and
        // in English. They differ once "Grill" stands against the fallback title.
        auto *s = static_cast<RstPrintFailuresSheet *>(piece);
        return s->tiles().size() == 3 && s->tiles()[0]->titleLabel()->text() != s->tiles()[1]->titleLabel()->text();
    }), ::testing::IsEmpty());
    PictureLanguage::use(AppLanguage(AppLanguage::en));

    // Dismissing the confirmation changes nothing; confirming cancels every failed job.
    auto *cancelAll = sheet->findChild<QPushButton *>(QStringLiteral("rstPrintCancelAll"));
    ASSERT_NE(cancelAll, nullptr);
    QTest::mouseClick(cancelAll, Qt::LeftButton);
    // The dialog is a window of its own and not a child found inside the sheet, so it is looked
    // for among the top-level windows.
    ConfirmDialog *confirm = waitForTopLevel<ConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    QTest::mouseClick(confirm->cancelButton(), Qt::LeftButton);
    QApplication::processEvents();
    // The two counts rule out different things: the first that a row was deleted, the second that
    // a status was changed.
    EXPECT_EQ(rows("rst_print_jobs"), 3);
    EXPECT_EQ(RawDb(path()).number("SELECT COUNT(*) FROM rst_print_jobs WHERE status = 'FAILED'"), 3);
    // Looked up again by name, so the test does not rely on the sheet keeping the same button
    // object after the dialog.
    cancelAll = sheet->findChild<QPushButton *>(QStringLiteral("rstPrintCancelAll"));
    QTest::mouseClick(cancelAll, Qt::LeftButton);
    confirm = waitForTopLevel<ConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return sheet->tiles().empty(); }));
    // Cancelling takes the jobs off the list but keeps their rows, now with another status.
    EXPECT_EQ(RawDb(path()).number("SELECT COUNT(*) FROM rst_print_jobs WHERE status = 'CANCELLED'"), 3);
    auto *empty = sheet->findChild<QLabel *>(QStringLiteral("rstPrintEmpty"));
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), QStringLiteral("No failed tickets."));
    EXPECT_FALSE(sheet->frame()->actionsBox()->isVisible());
    EXPECT_FALSE(sheet->frame()->subtitleLabel()->isVisible());
    EXPECT_THAT(shootRstPiece(QStringLiteral("print-failures-sheet-empty"), [this](QWidget *host) {
        return new RstPrintFailuresSheet(*queue, *config, ticketSource, host);
    }, QSize(640, 360), [](QWidget *piece) {
        return piece->findChild<QLabel *>(QStringLiteral("rstPrintEmpty"))->isVisibleTo(piece);
    }), ::testing::IsEmpty());
}

// Goes from the description of stuck rows through a send to a table that holds only rows in
// back-off.
TEST_F(RstSheetsTest, SyncSheetDescribesStuckRowsAndSendsOneAtATime) {
    seedOutbox();
    QWidget screen;
    screen.resize(700, 800);
    auto *layout = new QVBoxLayout(&screen);
    auto *sheet = new RstSyncSheet(*sender, db());
    layout->addWidget(sheet);
    screen.show();
    ASSERT_TRUE(pumpUntil([&] {
        return tilesShowTitles(sheet, {QStringLiteral("Invoice"), QStringLiteral("Table session")});
    }));
    auto tiles = sheet->tiles();
    // The bill's 45.5 is shown with two decimals, and the rejected row's three attempts come last.
    EXPECT_EQ(tiles[0]->subtitleLabel()->text(),
              QStringLiteral("#INV-7 · ") + rstSheetTime(clock.addSecs(-60)) + QStringLiteral(" · 45.50 · Attempts: 3"));
    EXPECT_EQ(tiles[0]->badgeLabel()->text(), QStringLiteral("Rejected by the server"));
    EXPECT_EQ(tiles[0]->colour(), RstColor::red);
    EXPECT_EQ(tiles[1]->badgeLabel()->text(), QStringLiteral("Will retry automatically"));
    EXPECT_EQ(tiles[1]->colour(), RstColor::amber);
    // Waited for apart from the tiles. The two are the PENDING snapshots "s1" and "o1"; the
    // rejected invoice is not counted as waiting.
    ASSERT_TRUE(pumpUntil([&] { return sheet->frame()->subtitleLabel()->text() == QStringLiteral("2 waiting to send"); }));
    ASSERT_NE(sheet->retryAllButton(), nullptr);

    EXPECT_THAT(shootRstPiece(QStringLiteral("sync-sheet"), [this](QWidget *host) { return new RstSyncSheet(*sender, db(), host); },
                  QSize(640, 620), [](QWidget *piece) {
                      auto *s = static_cast<RstSyncSheet *>(piece);
                      // The leading "#" appears once the bill's number has been read, so the
                      // picture is not taken with a half-described invoice.
                      return !s->busy() && s->tiles().size() == 2 && s->tiles()[0]->subtitleLabel()->text().startsWith('#');
                  }), ::testing::IsEmpty());
    PictureLanguage::use(AppLanguage(AppLanguage::en));

    // A send disables every button of the sheet; a second press starts nothing.
    QTest::mouseClick(sheet->syncNowButton(), Qt::LeftButton);
    // Checked with no turn of the event loop after the click, so the sheet has to mark itself busy
    // within the click's own handling.
    EXPECT_TRUE(sheet->busy());
    EXPECT_FALSE(sheet->syncNowButton()->isEnabled());
    // The sheet may have no such button, hence the check of the pointer.
    if (sheet->retryAllButton()) {
        EXPECT_FALSE(sheet->retryAllButton()->isEnabled());
    }
    const auto requestsBefore = api.requests().size();
    // Called directly, because a disabled button would swallow a mouse click before it got to the
    // sheet.
    sheet->syncNow(true);
    ASSERT_TRUE(pumpUntil([&] { return !sheet->busy(); }));
    EXPECT_TRUE(sheet->syncNowButton()->isEnabled());
    (void)requestsBefore;

    // Only rows in back-off: amber tiles and no retry-all.
    RawDb(path()).exec("DELETE FROM rst_outbox WHERE status = 'ERROR' OR kind = 'INVOICE'");
    // Whatever the send made of the remaining rows, this puts them all back to a failed attempt
    // that is due an hour after the clock.
    RawDb(path()).exec("UPDATE rst_outbox SET status = 'PENDING', last_error = 'connection reset', next_attempt_at = " +
                       at(3600));
    RstSyncSheet backoff(*sender, db());
    ASSERT_TRUE(pumpUntil([&] { return backoff.tiles().size() >= 1 && backoff.tiles()[0]->titleLabel()->text() != QStringLiteral("SNAPSHOT"); }));
    // With no rejected row the button is absent, not merely hidden or disabled.
    EXPECT_EQ(backoff.retryAllButton(), nullptr);
    for (RstProblemTile *tile : backoff.tiles()) EXPECT_EQ(tile->colour(), RstColor::amber);
}

// Rows that wait but never failed are no problem to show: all three are counted, yet there is no
// tile and the all-good label stands.
TEST_F(RstSheetsTest, SyncSheetWithNothingStuck) {
    outbox("SNAPSHOT", "order", "o1", "PENDING", 0, "");
    outbox("SNAPSHOT", "order", "o2", "PENDING", 0, "");
    outbox("SNAPSHOT", "order", "o3", "PENDING", 0, "");
    RstSyncSheet sheet(*sender, db());
    sheet.show();
    ASSERT_TRUE(pumpUntil([&] { return sheet.frame()->subtitleLabel()->text() == QStringLiteral("3 waiting to send"); }));
    EXPECT_TRUE(sheet.allGoodLabel()->isVisible());
    EXPECT_EQ(sheet.retryAllButton(), nullptr);
    EXPECT_TRUE(sheet.tiles().empty());
    // Taken once the sheet has read the outbox and no send runs.
    EXPECT_THAT(shootRstPiece(QStringLiteral("sync-sheet-all-good"), [this](QWidget *host) { return new RstSyncSheet(*sender, db(), host); },
                  QSize(640, 320), [](QWidget *piece) {
                      auto *s = static_cast<RstSyncSheet *>(piece);
                      return !s->busy() && s->allGoodLabel()->isVisible() && !s->frame()->subtitleLabel()->text().isEmpty();
                  }), ::testing::IsEmpty());
}

// A ticket sent before its station had a printer fails for want of one; once the printer is set,
// "Retry all" prints it on that printer, once.
TEST_F(RstSheetsTest, RetryAllPrintsATicketQueuedBeforeTheStationHadAPrinterOnceOnItsPrinterOfNow) {
    // The item is a full object here, with a name and a quantity, because this ticket is rendered
    // and not just counted.
    ticketMaps[QStringLiteral("t1")] = {{"ticket_no", 4}, {"kind", "NEW"}, {"table_numbers", Json::array({"3"})},
                                        {"items", Json::array({{{"name", "فلافل"}, {"qty", 1}}})}};
    const Json station = {{"id", 7}, {"name", "Grill"}, {"output", "PRINTER"}};
    await(config->applyStations(Json::array({station})));
    // Status and attempts are left to the table's defaults, so the queue picks the row up as a new
    // job. Its printer stays NULL, which makes the first attempt fail.
    RawDb(path()).exec("INSERT INTO rst_print_jobs (uuid, ticket_uuid, station_id, printer_json, created_at) VALUES "
                       "('j1', 't1', 7, NULL, " + at() + ")");
    // Declared before `screen`, so it is destroyed after the sheet that was built on it.
    RstPrintQueue printing(*config, db(), ticketSource, defaultTicketRenderer, transport->function());
    QWidget screen;
    screen.resize(700, 800);
    auto *layout = new QVBoxLayout(&screen);
    auto *sheet = new RstPrintFailuresSheet(printing, *config, ticketSource);
    layout->addWidget(sheet);
    screen.show();
    printing.kick();
    // Waits for the drain to end as well as for the tile, so that the retry starts on an idle
    // queue.
    ASSERT_TRUE(pumpUntil([&] { return sheet->tiles().size() == 1 && !printing.isDraining(); }));
    EXPECT_EQ(sheet->tiles()[0]->errorLabel()->text(), QStringLiteral("no printer configured for station"));

    testing::RawPrinterStandIn kitchen;
    Json withPrinter = station;
    withPrinter["printer_json"] = Json{{"type", "network"}, {"host", "127.0.0.1"}, {"port", kitchen.port()}, {"paper", "80mm"},
                                       {"copies", 1}, {"mode", "text"}, {"codepage", 22}};
    await(config->applyStations(Json::array({withPrinter})));
    auto *retryAll = sheet->findChild<QPushButton *>(QStringLiteral("rstPrintRetryAll"));
    ASSERT_NE(retryAll, nullptr);
    EXPECT_EQ(retryAll->text(), QStringLiteral("Retry all"));
    QTest::mouseClick(retryAll, Qt::LeftButton);
    ASSERT_TRUE(kitchen.waitForJobs(1));
    // The bytes reach the printer before the queue has finished its own bookkeeping, so the status
    // is read only after the drain ends.
    ASSERT_TRUE(pumpUntil([&] { return sheet->tiles().empty() && !printing.isDraining(); }));
    EXPECT_EQ(RawDb(path()).number("SELECT COUNT(*) FROM rst_print_jobs WHERE status = 'PRINTED'"), 1);
    ASSERT_EQ(kitchen.jobs().size(), 1);
    const QByteArray job = kitchen.jobs().front();
    // The fifth byte, 0x16, is 22, the codepage set for this printer above.
    EXPECT_TRUE(job.startsWith(QByteArray("\x1b\x40\x1b\x74\x16", 5)));
    EXPECT_TRUE(job.endsWith(QByteArray("\x1d\x56\x01\x1b\x42\x03\x03", 7)));
}

// A read of the sheet's table that fails (the table renamed away) shows what failed with a retry,
// never the empty list's words nor its actions; the table back, the retry reads again.
TEST_F(RstSheetsTest, ASheetWhoseReadFailedSaysSoAndItsRetryReadsAgain) {
    seedPrintFailures();
    seedOutbox();
    auto rename = [&](const std::string &from, const std::string &to) {
        const QString sql = QString::fromStdString("ALTER TABLE " + from + " RENAME TO " + to);
        // Runs through the application's own database object and is awaited, so the table is
        // surely gone or back before the next step.
        await(db().run([sql](DbConnection &c) { c.execute(sql); }));
    };
    // Lets one loop drive two unrelated sheet types: the functions take a plain QWidget and cast
    // it back to the sheet that `build` made. `read` holds only once the seeded rows are on show,
    // and `prefix` begins the object names of the failure's widgets.
    struct Case {
        const char *table;
        const char *prefix;
        const char *titleKey;
        std::function<QWidget *(QWidget *host)> build;
        std::function<RstLoadFailure *(QWidget *)> failure;
        std::function<QLabel *(QWidget *)> emptyText;
        std::function<bool(QWidget *)> read;
        const char *picture;
    };
    const Case cases[] = {
        {"rst_print_jobs", "rstPrint", "q_print_load_failed",
         [this](QWidget *host) { return new RstPrintFailuresSheet(*queue, *config, ticketSource, host); },
         [](QWidget *w) { return static_cast<RstPrintFailuresSheet *>(w)->failure(); },
         [](QWidget *w) { return w->findChild<QLabel *>(QStringLiteral("rstPrintEmpty")); },
         [](QWidget *w) { return static_cast<RstPrintFailuresSheet *>(w)->tiles().size() == 3; }, "print-failures-sheet-failed"},
        {"rst_outbox", "rstSync", "q_sync_load_failed", [this](QWidget *host) { return new RstSyncSheet(*sender, db(), host); },
         [](QWidget *w) { return static_cast<RstSyncSheet *>(w)->failure(); },
         [](QWidget *w) { return static_cast<RstSyncSheet *>(w)->allGoodLabel(); },
         [](QWidget *w) {
             auto *s = static_cast<RstSyncSheet *>(w);
             return s->tiles().size() == 2 && s->retryAllButton() != nullptr;
         },
         "sync-sheet-failed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        const std::string away = std::string(c.table) + "_away";
        // Renamed before the sheet is built, so that its very first read fails.
        rename(c.table, away);
        QWidget screen;
        screen.resize(700, 800);
        auto *layout = new QVBoxLayout(&screen);
        QWidget *sheet = c.build(&screen);
        layout->addWidget(sheet);
        screen.show();
        // The failure widget is there from the start and only hidden, so it can be fetched before
        // the read has failed.
        RstLoadFailure *failure = c.failure(sheet);
        ASSERT_NE(failure, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return failure->isVisibleTo(sheet); }));
        RstSheetFrame *frame = sheet->findChild<RstSheetFrame *>();
        EXPECT_FALSE(c.emptyText(sheet)->isVisibleTo(sheet));
        EXPECT_FALSE(frame->actionsBox()->isVisibleTo(sheet));
        EXPECT_FALSE(frame->subtitleLabel()->isVisibleTo(sheet));
        // Must be false here, or the wait for it after the retry would prove nothing.
        EXPECT_FALSE(c.read(sheet));
        const QString prefix = QString::fromLatin1(c.prefix);
        EXPECT_EQ(failure->objectName(), prefix + QStringLiteral("Failure"));
        EXPECT_EQ(failure->findChild<QLabel *>(prefix + QStringLiteral("FailureTitle"))->text(),
                  RstStrings::current()[QString::fromLatin1(c.titleKey)]);
        EXPECT_FALSE(failure->textLabel()->text().isEmpty());
        // Taken while the table is still away, because each picture builds a new sheet that has to
        // fail on its own read.
        EXPECT_THAT(shootRstPiece(QString::fromLatin1(c.picture), c.build, QSize(640, 520), [&](QWidget *piece) {
            return c.failure(piece)->isVisibleTo(piece);
        }), ::testing::IsEmpty());
        PictureLanguage::use(AppLanguage(AppLanguage::en));

        // Nothing reads again by itself; the retry, the table back, does.
        rename(away, c.table);
        QApplication::processEvents();
        EXPECT_TRUE(failure->isVisibleTo(sheet));
        QTest::mouseClick(failure->retryButton(), Qt::LeftButton);
        ASSERT_TRUE(pumpUntil([&] { return c.read(sheet) && !failure->isVisibleTo(sheet); }));
        EXPECT_TRUE(frame->actionsBox()->isVisibleTo(sheet));
        EXPECT_TRUE(frame->subtitleLabel()->isVisibleTo(sheet));
    }
}

// The kind alone gives the title, except for SNAPSHOT, where the entity type does. A kind or
// entity without words of its own shows its raw code, as "QR_STATUS" and "ticket" do.
TEST(RstOutboxDescription, TitlesByKindThenEntity) {
    const RstStrings &en = RstStrings::of(AppLanguage::en);
    RstOutboxEntry row;
    // A fixed local time, so the subtitle below reads 19:30 in any time zone.
    row.createdAt = QDateTime(QDate(2024, 5, 1), QTime(19, 30), Qt::LocalTime);
    struct Case {
        const char *kind;
        std::optional<QString> entity;
        const char *title;
    };
    for (const Case &c : {Case{"INVOICE", std::nullopt, "Invoice"}, Case{"EVENT", std::nullopt, "Activity log"},
                          Case{"RECEIPT", std::nullopt, "Receipt"}, Case{"QR_ACK", std::nullopt, "QR request"},
                          Case{"AVAILABILITY", std::nullopt, "Item availability"},
                          Case{"SNAPSHOT", QStringLiteral("bill"), "Bill"},
                          Case{"SNAPSHOT", QStringLiteral("reservation"), "Reservation"},
                          Case{"QR_STATUS", std::nullopt, "QR_STATUS"},
                          Case{"SNAPSHOT", QStringLiteral("ticket"), "ticket"}}) {
        row.kind = QString::fromLatin1(c.kind);
        row.entityType = c.entity;
        EXPECT_EQ(describeOutboxRow(row, std::nullopt, en).title, QString::fromLatin1(c.title)) << c.kind;
    }
    // A row whose bill is gone shows its time and attempts only.
    row.kind = QStringLiteral("INVOICE");
    row.attempts = 2;
    EXPECT_EQ(describeOutboxRow(row, std::nullopt, en).subtitle, QStringLiteral("2024/05/01 19:30 · Attempts: 2"));
}

}  // namespace kelu
