// The sync controller: when a download is due, single flight, and what the listeners see.
#include "sync_fixture.h"

#include "data/services/sync_message.h"
#include "data/services/sync_controller.h"
#include "data/services/v2_sync_service.h"
#include "support/pump_until.h"

#include <QCoreApplication>

namespace kelu {

namespace {

// Runs a controller over a real sync service, with a clock that the test sets and a record of each
// state the listeners were told about.
class SyncControllerTest : public SyncFixture {
protected:
    void SetUp() override {
        SyncFixture::SetUp();
        tenant->bootstrap = GeneratedCatalog{.products = 3}.reply();
        now = QDateTime::currentDateTimeUtc();
        // The service and the controller both read the same variable each time they ask for the
        // time. Moving "now" therefore ages the last download without any waiting.
        sync = std::make_shared<V2SyncService>(v2, db, storage, [this] { return now; });
        controller = std::make_unique<SyncController>(sync, [this] { return now; });
        // Stores a copy of the state at each change signal, so that tests can check the order of
        // states and not just the last one.
        QObject::connect(controller.get(), &ObservableSignals::changed, [this] { seen.push_back(controller->value()); });
    }

    // Runs the event loop until the download has ended, and fails the test if that takes too long.
    void waitIdle() { EXPECT_TRUE(pumpUntil([this] { return !controller->busy(); })); }

    QDateTime now;
    std::shared_ptr<V2SyncService> sync;
    std::unique_ptr<SyncController> controller;
    std::vector<SyncState> seen;
};

} // namespace

TEST_F(SyncControllerTest, EnsureSyncedDownloadsOnlyWhenTheLastDownloadIsOlderThanSixHours) {
    finish(controller->init());
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(controller->progress().phase, SyncPhase::idle);

    // Never downloaded: a download starts, not awaited.
    finish(controller->ensureSynced());
    EXPECT_TRUE(controller->busy());
    waitIdle();
    EXPECT_EQ(tenant->bootstrapSince.size(), 1u);
    EXPECT_EQ(controller->progress(), (SyncProgress{SyncPhase::done, 3, 3, {}}));
    // The first entry comes from init, so the second is the first state of the download: busy, in
    // the groups phase, with nothing counted yet.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[1], (SyncState{true, {SyncPhase::groups, 0, 0, {}}}));
    EXPECT_FALSE(seen.back().busy);

    struct Case {
        qint64 msAfter;
        bool downloads;
    };
    const qint64 sixHours = 6LL * 3600 * 1000;
    // The limit is exclusive: one minute under six hours and exactly six hours download nothing,
    // and one millisecond more does.
    for (const Case &c : {Case{sixHours - 60'000, false}, Case{sixHours, false}, Case{sixHours + 1, true}}) {
        const QDateTime last = now;
        const std::size_t requests = tenant->bootstrapSince.size();
        const std::size_t notices = seen.size();
        now = last.addMSecs(c.msAfter);
        finish(controller->ensureSynced());
        waitIdle();
        EXPECT_EQ(tenant->bootstrapSince.size(), requests + (c.downloads ? 1 : 0)) << c.msAfter;
        if (!c.downloads) {
            // Even when nothing is due, the listeners are told once.
            EXPECT_EQ(seen.size(), notices + 1) << "only a notice";
            // The clock goes back to the time of the last download, so that the next case is
            // measured from there and not on top of this one.
            now = last;
        }
    }
}

TEST_F(SyncControllerTest, ASecondFullSyncWhileOneRunsAnswersAtOnce) {
    // Each answer is held back for 300 ms, which keeps the first sync running while the second one
    // is tried.
    tenant->fault = [](const StandInRequest &) {
        StandInFault slow;
        slow.delayMs = 300;
        return std::optional<StandInFault>(slow);
    };
    // The task is kept and not awaited here. The controller must be busy as soon as the call
    // returns, or a second call could slip in.
    auto first = controller->fullSync();
    EXPECT_TRUE(controller->busy());
    const SyncResult second = valueOf(controller->fullSync());
    EXPECT_FALSE(second.ok());
    EXPECT_EQ(second, SyncResult::failure(SyncCode::alreadyRunning));
    EXPECT_EQ(syncMessage(second), QStringLiteral("المزامنة جارية بالفعل"));
    // ensureSynced does nothing while busy either.
    finish(controller->ensureSynced());
    // Only now is the first sync awaited. It must end well, with a single catalog request in
    // total, so the refused call neither disturbed it nor sent anything.
    const SyncResult result = valueOf(std::move(first));
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(tenant->bootstrapSince.size(), 1u);
}

TEST_F(SyncControllerTest, AServerFailureEndsInTheErrorPhaseAndADatabaseFailureStillClearsBusy) {
    tenant->fault = [](const StandInRequest &) {
        return StandInFault{.reply = StandInReply::error(503, "ERR_DOWN", "maintenance")};
    };
    const SyncResult failed = valueOf(controller->fullSync());
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(controller->progress().phase, SyncPhase::error);
    EXPECT_EQ(controller->progress().message, syncMessage(failed));
    EXPECT_FALSE(controller->busy());

    tenant->fault = nullptr;
    // The trigger makes inserts into the products table fail. The download itself works, and the
    // failure comes from the database while the catalog is being stored.
    exec("CREATE TRIGGER refuse BEFORE INSERT ON products BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    // Waited for with waitOutcome, since this failure may end the task without a result. Busy has
    // to be cleared on this path too, or each later sync would be refused as already running.
    const auto broken = waitOutcome(controller->fullSync());
    EXPECT_FALSE(broken.ok());
    EXPECT_FALSE(controller->busy());
    EXPECT_FALSE(seen.back().busy);

    exec("DROP TRIGGER refuse");
    // A full sync that works again shows that neither failure left the controller blocked.
    EXPECT_TRUE(valueOf(controller->fullSync()).ok());
}

TEST_F(SyncControllerTest, TheCatalogJobStartsADueDownloadAndAnswersOkBeforeItEnds) {
    tenant->fault = [](const StandInRequest &) {
        StandInFault slow;
        slow.delayMs = 200;
        return std::optional<StandInFault>(slow);
    };
    SyncJob job = controller->catalogJob();
    EXPECT_EQ(job.name, "catalog");
    // The job's "ok" means that the download was started, not that it succeeded. The controller is
    // still busy at this point, thanks to the 200 ms delay.
    EXPECT_EQ(valueOf(job.run()), SyncJobOutcome::ok);
    EXPECT_TRUE(controller->busy());
    waitIdle();
    EXPECT_EQ(controller->progress().phase, SyncPhase::done);
}

TEST_F(SyncControllerTest, AControllerDestroyedWhileItsDownloadRunsLeavesTheDownloadToEnd) {
    tenant->fault = [](const StandInRequest &) {
        StandInFault slow;
        slow.delayMs = 200;
        return std::optional<StandInFault>(slow);
    };
    // Destroyed while the last download's time is read, and again while the download runs.
    finish(controller->init());
    // The task outlives the controller that started it, and it must still finish once the
    // controller is gone.
    auto reading = controller->ensureSynced();
    controller.reset();
    EXPECT_TRUE(pumpUntil([&] { return reading.isReady(); }));

    // A new controller over the same sync service. It is not connected to the recorder, so "seen"
    // gets no entries from it.
    controller = std::make_unique<SyncController>(sync, [this] { return now; });
    finish(controller->ensureSynced());
    ASSERT_TRUE(controller->busy());
    // Counted before the controller is destroyed, so that the wait below notices a request that
    // arrives after that.
    const std::size_t requests = tenant->bootstrapSince.size();
    controller.reset();
    EXPECT_TRUE(pumpUntil([&] { return tenant->bootstrapSince.size() > requests; }));
    // The service ends the download it started; nothing touches the controller that is gone.
    EXPECT_TRUE(pumpUntil([&] { return count(QStringLiteral("products")) == 3; }));
}

TEST(SyncProgressValue, FractionIsClampedAndZeroWithoutATotal) {
    // A total of 0 gives 0 and avoids a division by zero. Having 150 of 100 is held at 1, and 25
    // of 100 gives 0.25.
    EXPECT_EQ((SyncProgress{SyncPhase::products, 5, 0, {}}).fraction(), 0.0);
    EXPECT_EQ((SyncProgress{SyncPhase::products, 150, 100, {}}).fraction(), 1.0);
    EXPECT_DOUBLE_EQ((SyncProgress{SyncPhase::products, 25, 100, {}}).fraction(), 0.25);
    EXPECT_EQ(syncPhaseText(SyncPhase::quickProducts), "SyncPhase.quickProducts");
}

}  // namespace kelu
