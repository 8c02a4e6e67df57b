// The kitchen print queue over a real database file and real printers on loopback: the raw
// printer stand-in refusing, stalling, closing mid-job or printing.
#include "data/db/db_test_support.h"

#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/services/printing/print_message.h"
#include "support/pump_until.h"
#include "support/raw_printer_stand_in.h"
#include "restaurant/data/rst_config_repository.h"
#include "restaurant/print/kitchen_ticket_template.h"
#include "restaurant/print/rst_network_transport.h"
#include "restaurant/print/rst_print_queue.h"

#include <QSignalSpy>

#include <algorithm>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;
using kelu::testing::RawPrinterStandIn;
using Mode = RawPrinterStandIn::Mode;

const RstPrintJobsTable &jobsT() { return RstPrintJobsTable::instance(); }

// Values in extra overwrite the base ones, so a test can add settings such as copies or beep, or
// replace the host or port.
Json printer(quint16 port, Json extra = Json::object()) {
    Json p = {{"host", "127.0.0.1"}, {"port", port}};
    p.update(extra);
    return p;
}

// The buzzer command is four bytes: ESC B, the number of beeps, and a length of 3. The size check
// keeps short partial jobs out.
bool endsWithBuzzer(const QByteArray &job, int n) {
    return job.size() >= 4 && job.endsWith(QByteArray("\x1b\x42", 2) + char(n) + char(3));
}

// Runs a real queue and network transport against the test database. The ticket source hands out
// the ticket member, the renderer notes each request before doing the real rendering, and drains
// counts finished passes. A test calls makeQueue itself, since the retry delay decides whether
// automatic retries can happen while it runs.
class RstPrintQueueTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        config = std::make_unique<RstConfigRepository>(db());
        // The stall limit is short so that a printer that stops reading fails within a test's
        // patience; the long connect limit keeps a slow machine from causing false failures.
        transport = std::make_unique<RstNetworkTransport>(
            kelu::NetworkPrinterService::Timeouts{.connect = std::chrono::seconds(20), .stall = std::chrono::milliseconds(300)});
    }
    void TearDown() override {
        if (queue) {
            // A pass still running uses the renderer and ticket source, which reach into this
            // fixture, so it must end before the members go away.
            EXPECT_TRUE(pumpUntil([this] { return !queue->isDraining(); }));
        }
        // Destroyed here and not with the fixture, because members declared after the queue, such
        // as renders and onRender, would be gone before it.
        queue.reset();
    }

    // With the default of an hour no automatic retry fires during a test, so what it sees comes
    // from the passes it starts itself. Calling this again replaces the queue.
    void makeQueue(std::chrono::milliseconds retryDelay = std::chrono::hours(1)) {
        RstPrintQueue::TicketSource tickets = [this](QString) -> QCoro::Task<Json> {
            // Each call gets a fresh copy, so a job that changes its ticket cannot affect the next
            // one.
            Json copy = ticket;
            co_return copy;
        };
        RstPrintQueue::TicketRenderer renderer = [this](RstPrinterTarget target, Json t,
                                                        RstTicketRenderRequest request) -> QCoro::Task<kelu::EscPosBytes> {
            // One entry per rendering, not per copy: a job with two copies on one printer adds a
            // single entry.
            renders.push_back(request);
            // Lets a test act in the middle of a pass, before the ticket is rendered.
            if (onRender) onRender();
            QCoro::Task<kelu::EscPosBytes> bytes = defaultTicketRenderer(std::move(target), std::move(t), std::move(request));
            co_return co_await bytes;
        };
        queue = std::make_unique<RstPrintQueue>(*config, db(), std::move(tickets), std::move(renderer),
                                                transport->function(),
                                                RstPrintQueue::Options{.retryDelay = retryDelay, .logger = nullptr});
        connect();
    }
    void connect() {
        // The count runs on when a test makes a second queue, so waits compare it with an earlier
        // value where the number of passes is not fixed.
        QObject::connect(queue.get(), &RstPrintQueue::drainFinished, [this] { ++drains; });
    }

    // Station 7 prints on `own`, its fallback 9 on `fallback`.
    void stations(const Json &own, const Json &fallback) {
        // Passing null for a printer leaves that station without one. Station 9 has no fallback of
        // its own, so the chain ends there.
        Json list = Json::array({{{"id", 7}, {"name", "Grill"}, {"printer_json", own}, {"fallback_station_id", 9}},
                                 {{"id", 9}, {"name", "Backup"}, {"printer_json", fallback}}});
        await(config->applyStations(list));
    }

    // Inserts a job straight into the table without waking the queue; the test has to kick it.
    // Returns the new uuid: job-1, job-2 and so on.
    QString addJob(const Json &printerJson, bool reprint = false, int seconds = 0, std::int64_t station = 7,
                   bool withTicket = true) {
        const QString uuid = QStringLiteral("job-%1").arg(++jobCount);
        const QString text = printerJson.is_null() ? QString() : QString::fromStdString(printerJson.dump());
        // Times are a fixed start plus the given seconds, so the order of the jobs does not depend
        // on the clock.
        const QDateTime at = QDateTime::fromSecsSinceEpoch(1700000000 + seconds, Qt::UTC);
        await(db().run([uuid, text, reprint, at, station, withTicket](DbConnection &c) {
            RstPrintJobsCompanion job = RstPrintJobsCompanion::insert(uuid, at);
            if (withTicket) job.ticketUuid.emplace(QStringLiteral("ticket-1"));
            job.stationId.emplace(station);
            // A null printer is stored as a database null, not as the text "null".
            job.printerJson.emplace(text.isEmpty() ? std::optional<QString>() : std::optional<QString>(text));
            job.isReprint = reprint;
            jobsT().insert(c, job);
        }));
        return uuid;
    }
    // The row must exist: the result is dereferenced without a check.
    RstPrintJob row(const QString &uuid) {
        return *await(db().run([uuid](DbConnection &c) { return jobsT().selectOne(c, jobsT().uuid.eq(uuid)); }));
    }
    // Starts a pass and waits until one more has finished and the queue is idle. A failed wait
    // ends only this helper, not the calling test, which goes on to its own checks.
    void drainOnce() {
        const int before = drains;
        queue->kick();
        ASSERT_TRUE(pumpUntil([&] { return drains > before && !queue->isDraining(); }));
    }

    Json ticket = {{"kind", "NEW"}, {"ticket_no", 4}, {"display_number", 12}, {"table_numbers", {"4"}},
                   {"items", Json::array({{{"name", "برجر"}, {"name_en", "Burger"}, {"qty", 2}}})}};
    std::unique_ptr<RstConfigRepository> config;
    std::unique_ptr<RstNetworkTransport> transport;
    std::unique_ptr<RstPrintQueue> queue;
    std::vector<RstTicketRenderRequest> renders;
    std::function<void()> onRender;
    int drains = 0;
    int jobCount = 0;
};

// A primary printer that fails in each way a real one does; the fallback prints every copy. Text
// tickets are small enough for the printer's network stack to take whole before it fails them,
// raster tickets far larger than its buffers.
TEST_F(RstPrintQueueTest, FailingPrimaryFallsBackAndPrintsOnceWithOneBuzzer) {
    struct Case {
        const char *name;
        std::optional<Mode> mode;  // none: nothing listens
    };
    const Case cases[] = {{"refused", std::nullopt},
                          {"stall", Mode::Stall},
                          {"close mid-job", Mode::CloseMidJob},
                          {"reset", Mode::Reset}};
    // One queue serves all the cases, so a failure in one must not disturb the next. The long
    // retry delay means that a printed job got there in its first attempt.
    makeQueue();
    for (const char *ticketMode : {"raster", "text"}) {
        for (const Case &c : cases) {
            // A text ticket that the stalled printer's system takes whole is one the printer may
            // have printed (below).
            if (c.mode == Mode::Stall && std::string(ticketMode) == "text") continue;
            SCOPED_TRACE(std::string(c.name) + ", " + ticketMode);
            RawPrinterStandIn primary(c.mode.value_or(Mode::Accept), 64);
            RawPrinterStandIn fallback;
            const quint16 primaryPort = c.mode ? primary.port() : RawPrinterStandIn::closedPort();
            const Json mode = {{"mode", ticketMode}};
            // Only the fallback asks for two copies and a buzzer, so the checks below also show
            // that its own settings are used and not those stored with the job.
            stations(printer(primaryPort, mode), printer(fallback.port(), {{"copies", 2}, {"beep", 2}, {"mode", ticketMode}}));
            renders.clear();
            const QString uuid = addJob(printer(primaryPort, mode));
            drainOnce();
            const RstPrintJob job = row(uuid);
            EXPECT_EQ(job.status, "PRINTED");
            // Trying the primary and then the fallback counts as one attempt, and the primary's
            // failure leaves no error on a job that printed.
            EXPECT_EQ(job.attempts, 1);
            EXPECT_FALSE(job.lastError.has_value());
            EXPECT_TRUE(job.printedAt.has_value());
            ASSERT_TRUE(fallback.waitForJobs(2));
            ASSERT_EQ(fallback.jobs().size(), 2);
            EXPECT_TRUE(endsWithBuzzer(fallback.jobs()[0], 2));
            EXPECT_FALSE(endsWithBuzzer(fallback.jobs()[1], 2));
            int buzzers = int(std::count_if(fallback.jobs().begin(), fallback.jobs().end(),
                                            [](const QByteArray &j) { return endsWithBuzzer(j, 2); }));
            // Counts what the failed primary received as well: a buzzer there and another at the
            // fallback would call the kitchen twice for one ticket.
            for (const QByteArray &partial : primary.jobs()) buzzers += endsWithBuzzer(partial, 2) ? 1 : 0;
            EXPECT_EQ(buzzers, 1);
            // Both printers were tried in the job's first attempt: neither ticket is a copy.
            ASSERT_EQ(renders.size(), 2u);
            // Rendered once for each printer, since the two may differ in mode or paper.
            EXPECT_FALSE(renders[0].reprint);
            EXPECT_FALSE(renders[1].reprint);
            EXPECT_EQ(renders[0].stationName, "Grill");
            EXPECT_EQ(renders[0].lang, "ar");
            EXPECT_FALSE(renders[0].waiterName.has_value());
        }
    }
}

// A printer that takes every byte of the ticket and never closes may have printed it: the ticket
// is not sent to the fallback, nor again by the automatic retries; the staff, who can look at
// the kitchen's paper, retry or cancel it.
TEST_F(RstPrintQueueTest, ATicketThePrinterTookWithoutConfirmingIsNotPrintedAgainByItself) {
    // With a delay of 1 ms a wrongly planned retry would follow almost at once and show up as a
    // second connection.
    makeQueue(std::chrono::milliseconds(1));
    for (const char *ticketMode : {"raster", "text"}) {
        SCOPED_TRACE(ticketMode);
        RawPrinterStandIn primary(Mode::Hold);  // reads every byte, never closes
        RawPrinterStandIn fallback;
        const Json mode = {{"mode", ticketMode}};
        stations(printer(primary.port(), mode), printer(fallback.port(), mode));
        // Two copies are asked for, so the single connection checked below also shows that the
        // second copy is held back once the first is in doubt.
        const QString uuid = addJob(printer(primary.port(), {{"copies", 2}, {"mode", ticketMode}}));
        drainOnce();
        const RstPrintJob job = row(uuid);
        EXPECT_EQ(job.status, "FAILED");
        // The count goes straight to the limit, which is what keeps automatic retries away. It
        // does not mean that many tries: the printer saw one connection.
        EXPECT_EQ(job.attempts, RstPrintQueue::kAutoAttemptLimit);
        EXPECT_EQ(job.lastError.value_or(QString()),
                  kelu::printMessage(kelu::PrintResult::failure(kelu::PrintCode::networkUnconfirmed)));
        EXPECT_FALSE(queue->retryPlanned());
        EXPECT_EQ(primary.connections(), 1);  // its first copy only
        EXPECT_EQ(fallback.connections(), 0);

        // Found unprinted, retried by hand: it prints.
        primary.setMode(Mode::Accept);
        await(queue->retryFailed(uuid));
        ASSERT_TRUE(primary.waitForJobs(2));
        // The printer receiving the bytes and the row changing are separate events, so the test
        // waits for both.
        ASSERT_TRUE(pumpUntil([&] { return !queue->isDraining() && row(uuid).status == "PRINTED"; }));
        EXPECT_EQ(fallback.connections(), 0);
    }
}

// One queue, many jobs: each ticket carries the ticket's own content, the second as the first.
TEST_F(RstPrintQueueTest, EveryJobPrintsTheWholeTicket) {
    makeQueue();
    RawPrinterStandIn standIn;
    // Without a buzzer the jobs have no reason to differ, so they can be compared byte for byte.
    const Json p = printer(standIn.port(), {{"mode", "text"}, {"beep", 0}});
    stations(p, nullptr);
    for (int i = 0; i < 3; ++i) addJob(p, false, i);
    drainOnce();
    ASSERT_TRUE(standIn.waitForJobs(3));
    EXPECT_EQ(standIn.jobs()[1], standIn.jobs()[0]);
    EXPECT_EQ(standIn.jobs()[2], standIn.jobs()[0]);
    // Three equal but empty tickets would pass the comparisons above, so look for the display
    // number too.
    EXPECT_TRUE(standIn.jobs()[2].contains(QByteArray("12")));
}

TEST_F(RstPrintQueueTest, CopiesCarryTheBuzzerOnlyOnTheFirst) {
    makeQueue();
    for (const int beep : {2, 0}) {
        SCOPED_TRACE(beep);
        RawPrinterStandIn standIn;
        const Json p = printer(standIn.port(), {{"copies", 3}, {"beep", beep}, {"mode", "text"}});
        stations(p, nullptr);
        addJob(p);
        drainOnce();
        ASSERT_TRUE(standIn.waitForJobs(3));
        ASSERT_EQ(standIn.jobs().size(), 3);
        EXPECT_EQ(endsWithBuzzer(standIn.jobs()[0], 2), beep == 2);
        // The second and third copies are the same bytes and end in the cut, with nothing after
        // it.
        EXPECT_EQ(standIn.jobs()[1], standIn.jobs()[2]);
        EXPECT_TRUE(standIn.jobs()[1].endsWith(QByteArray("\x1d\x56\x01", 3)));
        if (beep == 2) {
            // The first copy is the same ticket with the buzzer command added after the cut.
            EXPECT_EQ(standIn.jobs()[0], standIn.jobs()[1] + QByteArray("\x1b\x42\x02\x03", 4));
        }
    }
}

// Five automatic attempts 1 ms apart (a short delay for the test), then the job waits for staff.
TEST_F(RstPrintQueueTest, NoPrinterFailsFiveTimesThenStopsRetrying) {
    makeQueue(std::chrono::milliseconds(1));
    stations(nullptr, nullptr);
    const QString uuid = addJob(nullptr);
    // One kick only: the four later passes have to come from the queue's own timer.
    queue->kick();
    // All three conditions are needed. Between two attempts the queue is idle as well, but then a
    // retry is still planned.
    ASSERT_TRUE(pumpUntil([&] { return drains >= 5 && !queue->isDraining() && !queue->retryPlanned(); }));
    const RstPrintJob job = row(uuid);
    EXPECT_EQ(job.status, "FAILED");
    EXPECT_EQ(job.attempts, 5);
    EXPECT_EQ(job.lastError.value_or(QString()), "no printer configured for station");
    EXPECT_FALSE(job.printedAt.has_value());
    // Exactly five: a sixth pass would mean the limit did not hold.
    EXPECT_EQ(drains, 5);
}

TEST_F(RstPrintQueueTest, JobWithoutTicketIsUnsupported) {
    makeQueue();
    // The job has a printer but no ticket uuid. The port is never reached, since the job fails
    // before anything is sent.
    const QString uuid = addJob(printer(1), false, 0, 7, false);
    drainOnce();
    EXPECT_EQ(row(uuid).status, "FAILED");
    EXPECT_EQ(row(uuid).lastError.value_or(QString()), "unsupported print job");
    // The failure is treated like any other: the job has attempts left, so a retry is planned.
    EXPECT_TRUE(queue->retryPlanned());
}

// The reprint mark: the engine's reprints, and every attempt after the first, since an earlier one
// may have printed; a job retried by staff starts again without it.
TEST_F(RstPrintQueueTest, ReprintMarkFollowsTheEnginesFlagAndEarlierAttempts) {
    // Changes the address in every job row at once, as the update has no condition. This moves the
    // jobs because the stations below have no printer, which leaves the one stored with the job.
    const auto pointAllJobsAt = [this](quint16 port) {
        await(db().run([port = int(port)](DbConnection &c) {
            RstPrintJobsCompanion change;
            change.printerJson.emplace(QStringLiteral("{\"host\":\"127.0.0.1\",\"port\":%1}").arg(port));
            jobsT().update(c, change);
        }));
    };
    stations(nullptr, nullptr);
    RawPrinterStandIn good;
    {
        // Refused, then printed by the automatic retry once the printer is back.
        makeQueue(std::chrono::milliseconds(50));
        const QString refused = addJob(printer(RawPrinterStandIn::closedPort()));
        const QString reprint = addJob(printer(RawPrinterStandIn::closedPort()), true, 1);
        drainOnce();
        // In the first pass only the job flagged as a reprint carries the mark. This is checked
        // before the jobs are pointed at the working printer.
        ASSERT_EQ(renders.size(), 2u);
        EXPECT_FALSE(renders[0].reprint);
        EXPECT_TRUE(renders[1].reprint);
        pointAllJobsAt(good.port());
        ASSERT_TRUE(pumpUntil([&] { return row(refused).status == "PRINTED" && row(reprint).status == "PRINTED"; }));
        // At least two, not exactly two: a retry may run before the new address is stored and be
        // refused again.
        EXPECT_GE(row(refused).attempts, 2);
        // The first two entries belong to the first pass; whatever comes later is a repeat and
        // must carry the mark.
        for (std::size_t i = 2; i < renders.size(); ++i) EXPECT_TRUE(renders[i].reprint) << i;
    }
    {
        // Refused, then retried by hand: attempts start again at 0.
        makeQueue();
        renders.clear();
        const QString byHand = addJob(printer(RawPrinterStandIn::closedPort()), false, 2);
        drainOnce();
        pointAllJobsAt(good.port());
        // Without a uuid this retries the failed jobs as a group; byHand is the one left, as the
        // other two have printed.
        await(queue->retryFailed());
        ASSERT_TRUE(pumpUntil([&] { return row(byHand).status == "PRINTED" && !queue->isDraining(); }));
        // One rendering for the refused attempt and one for the retry by hand, which counts as a
        // first attempt again.
        ASSERT_EQ(renders.size(), 2u);
        EXPECT_FALSE(renders[1].reprint);
    }
    // The two jobs from the first part and the one retried by hand.
    EXPECT_TRUE(good.waitForJobs(3));
}

TEST_F(RstPrintQueueTest, KickDuringAPassPrintsNewJobsInASecondPass) {
    makeQueue();
    RawPrinterStandIn standIn;
    const Json p = printer(standIn.port(), {{"mode", "text"}, {"beep", 0}});
    stations(p, nullptr);
    addJob(p);
    bool added = false;
    // Runs while the first job is being rendered. The flag is needed because the second job's
    // rendering calls this again and would otherwise add jobs without end.
    onRender = [&] {
        if (added) return;
        added = true;
        addJob(p, false, 5);
        queue->kick();
        queue->kick();
    };
    drainOnce();
    // The kicks made during the pass do not start a pass beside it. The queue goes round once more
    // and reports a single finish for both rounds.
    EXPECT_EQ(drains, 1);
    ASSERT_TRUE(standIn.waitForJobs(2));
    EXPECT_EQ(renders.size(), 2u);
}

// A queue closed while its pass waits for the database: the pass ends there, and the job is left
// pending for the next queue instead of being printed by a queue that is gone.
TEST_F(RstPrintQueueTest, AQueueClosedDuringItsPassTouchesNothingAfterwards) {
    makeQueue();
    RawPrinterStandIn standIn;
    const Json p = printer(standIn.port(), {{"mode", "text"}, {"beep", 0}});
    stations(p, nullptr);
    const QString uuid = addJob(p);
    queue->kick();
    // The kick marks the queue as busy before it returns, so destroying it on the next line really
    // does interrupt a pass.
    ASSERT_TRUE(queue->isDraining());
    queue.reset();
    // Every job the pass had queued on the database is answered before this one.
    await(db().run([](DbConnection &) {}));
    // Nothing was rendered, stored or sent: the pass stopped at its first wait on the database.
    EXPECT_TRUE(renders.empty());
    EXPECT_EQ(row(uuid).status, "PENDING");
    EXPECT_TRUE(standIn.jobs().isEmpty());
}

TEST_F(RstPrintQueueTest, StaffRetryAndCancelTouchOnlyFailedRows) {
    makeQueue();
    stations(nullptr, nullptr);
    const QString a = addJob(nullptr);
    const QString b = addJob(nullptr, false, 1);
    drainOnce();
    // Added after the pass, so the queue has not touched it; its status is then set by hand to
    // stand for a job that printed.
    const QString printed = addJob(nullptr, false, 2);
    await(db().run([printed](DbConnection &c) {
        RstPrintJobsCompanion change;
        change.status = QStringLiteral("PRINTED");
        jobsT().update(c, change, jobsT().uuid.eq(printed));
    }));
    auto watch = queue->watchFailed();
    // The watch is live and fills in through the event loop, so its value may be missing at first.
    ASSERT_TRUE(pumpUntil([&] { return watch->value() && watch->value()->size() == 2; }));
    EXPECT_EQ((*watch->value())[0].uuid, a);

    await(queue->retryFailed(printed));
    EXPECT_EQ(row(printed).status, "PRINTED");
    // A retry request may start a pass even when it changed no row, so let the queue settle before
    // cancelling.
    EXPECT_TRUE(pumpUntil([&] { return !queue->isDraining(); }));

    await(queue->cancelFailed(a));
    EXPECT_EQ(row(a).status, "CANCELLED");
    // Job b is still failed with attempts left, so the planned retry stays; it goes once the last
    // failed job is cancelled.
    EXPECT_TRUE(queue->retryPlanned());
    await(queue->cancelFailed());
    EXPECT_EQ(row(b).status, "CANCELLED");
    EXPECT_FALSE(queue->retryPlanned());
    EXPECT_TRUE(pumpUntil([&] { return watch->value() && watch->value()->empty(); }));
}

TEST(RstPrinterTargetTest, ParsesAndHoldsWithinBounds) {
    EXPECT_FALSE(RstPrinterTarget::parse(std::nullopt));
    // Text that is valid JSON but not an object counts as no printer, and so does an empty object.
    for (const char *bad : {"", "not json", "[1,2]", "{}", "5"}) EXPECT_FALSE(RstPrinterTarget::parse(std::string(bad))) << bad;
    const auto narrow = RstPrinterTarget::parse(std::string(R"({"paper": "58mm", "mode": "text"})"));
    ASSERT_TRUE(narrow);
    RstPrinterTarget expected;
    expected.paperMm = 58;
    expected.mode = "text";
    // Compares the whole target, so the fields missing from the JSON must keep their defaults.
    EXPECT_EQ(*narrow, expected);
    // Out-of-range numbers are pulled to the nearest bound (9 copies to 5, code page 300 to 255,
    // beep -1 to 0), a port given as text is read as a number, and an unknown mode or an empty
    // type falls back to the default. Mode is case-sensitive: "TEXT" is not "text".
    const auto held = RstPrinterTarget::parse(std::string(R"({"copies": 9, "codepage": 300, "beep": -1, "port": "9101", "mode": "TEXT", "type": ""})"));
    ASSERT_TRUE(held);
    EXPECT_EQ(held->copies, 5);
    EXPECT_EQ(held->codepage, 255);
    EXPECT_EQ(held->beep, 0);
    EXPECT_EQ(held->port, 9101);
    EXPECT_EQ(held->mode, "raster");
    EXPECT_EQ(held->type, "network");
    // Paper may also be a plain number, and a fraction is cut off, not rounded: 2.9 gives 2.
    EXPECT_EQ(RstPrinterTarget::parse(std::string(R"({"paper": 80, "copies": 2.9})"))->copies, 2);
    // A number too large to hold falls back to the 80 mm default instead of wrapping round to some
    // other width.
    EXPECT_EQ(RstPrinterTarget::parse(std::string(R"({"paper": "99999999999999999999"})"))->paperMm, 80);
}

}  // namespace

}  // namespace kelu
