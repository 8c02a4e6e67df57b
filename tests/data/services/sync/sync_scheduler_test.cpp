// The sync scheduler's rounds, back-off and blocking, under a clock the test fires by hand.
#include "data/services/sync_scheduler.h"

#include "core/logging/app_logger.h"
#include "core/logging/log_record.h"
#include "support/pump_until.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

namespace kelu {

using namespace std::chrono_literals;

namespace {

// The scheduler's one timer: remembers what was armed; the test fires it.
class ManualClock : public SchedulerClock {
public:
    // The scheduler owns its clock through a unique_ptr, so a test cannot reach the clock itself.
    // This shared state stays in the fixture's hands, where tests read the armed delay and take
    // the callback.
    struct State {
        std::optional<std::chrono::milliseconds> armed;
        std::function<void()> fire;
        int armCount = 0;
    };
    explicit ManualClock(std::shared_ptr<State> state) : _state(std::move(state)) {}
    // There is a single slot: arming again replaces the earlier delay and callback, while armCount
    // still goes up. An unchanged armCount therefore proves that nothing was armed in between.
    void arm(std::chrono::milliseconds delay, std::function<void()> fire) override {
        _state->armed = delay;
        _state->fire = std::move(fire);
        ++_state->armCount;
    }
    void cancel() override {
        _state->armed.reset();
        _state->fire = nullptr;
    }

private:
    std::shared_ptr<State> _state;
};

// The logger takes ownership of its sinks, so this one copies each record into a vector of the
// fixture, which tests can still read.
class CapturingSink : public LogSink {
public:
    explicit CapturingSink(std::vector<LogRecord> &into) : _into(into) {}
    void write(const LogRecord &record) override { _into.push_back(record); }

private:
    std::vector<LogRecord> &_into;
};

class SyncSchedulerTest : public ::testing::Test {
protected:
    SyncSchedulerTest() {
        logger.addSink(std::make_unique<CapturingSink>(records));
        scheduler = std::make_unique<SyncScheduler>(std::make_unique<ManualClock>(clock),
                                                    [this] { return nextRandom(); }, &logger);
    }

    // Hands out the scripted values first in, first out, then 0.5. The jitter factor is 0.8 + 0.4
    // * r, so 0.5 gives exactly 1.0 and a test that scripts nothing sees the plain back-off delay.
    double nextRandom() {
        if (randoms.empty()) return 0.5;
        const double r = randoms.front();
        randoms.pop_front();
        return r;
    }

    // A job that records its runs and answers the next scripted outcome (ok when none is left).
    void addJob(const QString &name, std::deque<SyncJobOutcome> script = {}) {
        // The script lives in the fixture under the job's name, and the job looks it up on each
        // run. Registering the same name twice would make both jobs draw from the newer script.
        scripts[name] = std::move(script);
        scheduler->registerJob({name, [this, name]() -> QCoro::Task<SyncJobOutcome> {
                                    runs.push_back(name);
                                    auto &script = scripts[name];
                                    SyncJobOutcome outcome = SyncJobOutcome::ok;
                                    if (!script.empty()) {
                                        outcome = script.front();
                                        script.pop_front();
                                    }
                                    co_return outcome;
                                }});
    }

    // Fires the armed timer (a round) and lets a suspended round finish.
    void fire() {
        ASSERT_TRUE(clock->fire) << "no timer armed";
        // The callback is moved out and the slot emptied before the call, because the round arms
        // the next timer through this same state. Clearing it afterwards would wipe out the delay
        // the tests check.
        auto fn = std::move(clock->fire);
        clock->fire = nullptr;
        clock->armed.reset();
        fn();
        pumpUntil([this] { return !scheduler->running(); });
    }

    std::shared_ptr<ManualClock::State> clock = std::make_shared<ManualClock::State>();
    std::deque<double> randoms;
    AppLogger logger;
    std::vector<LogRecord> records;
    std::map<QString, std::deque<SyncJobOutcome>> scripts;
    std::vector<QString> runs;
    // Declared last so that it is destroyed first: its callbacks and jobs use the clock state,
    // randoms, logger, scripts and runs above.
    std::unique_ptr<SyncScheduler> scheduler;
};

} // namespace

TEST_F(SyncSchedulerTest, OneRoundRunsEveryJobInOrderThenWaitsTheIdleInterval) {
    scheduler->start();
    for (const char *name : {"catalog", "rst_config", "rst_outbox", "rst_lan_hub"}) addJob(QString::fromLatin1(name));
    scheduler->kick();
    // The jobs were registered after start(), and the kick asks for a round with no delay. Nothing
    // runs until fire(), since the manual clock only stores the callback.
    ASSERT_EQ(clock->armed, 0ms);
    fire();
    EXPECT_EQ(runs, (std::vector<QString>{"catalog", "rst_config", "rst_outbox", "rst_lan_hub"}));
    EXPECT_EQ(clock->armed, 60'000ms);
    EXPECT_EQ(scheduler->retryRounds(), 0);

    // start() again does nothing; nothing runs before start.
    const int armedBefore = clock->armCount;
    scheduler->start();
    EXPECT_EQ(clock->armCount, armedBefore);
}

TEST_F(SyncSchedulerTest, NothingRunsBeforeStartAndAKickThenOnlyUnblocks) {
    addJob("a", {SyncJobOutcome::blocked});
    scheduler->kick();
    EXPECT_FALSE(clock->armed.has_value());
    EXPECT_FALSE(scheduler->started());
}

TEST_F(SyncSchedulerTest, RetryRoundsBackOffWithinTheirBoundsAndResetAfterACleanRound) {
    // Round by round: 5000 * 0.8 = 4000, then 10000 * 1.1999996 = 11999.996, rounded to 12000,
    // then 20000 * 1.0 = 20000. The fourth round has no retry, so the count returns to 0 and the
    // idle interval applies.
    addJob("a", {SyncJobOutcome::retry, SyncJobOutcome::retry, SyncJobOutcome::retry, SyncJobOutcome::ok});
    addJob("b");
    scheduler->start();
    // Lowest factor, then highest, then the middle.
    randoms = {0.0, 0.999999, 0.5};
    fire();
    EXPECT_EQ(clock->armed, 4000ms);
    fire();
    EXPECT_EQ(clock->armed, 12000ms);
    fire();
    EXPECT_EQ(clock->armed, 20000ms);
    EXPECT_EQ(scheduler->retryRounds(), 3);
    fire();
    EXPECT_EQ(clock->armed, 60'000ms);
    EXPECT_EQ(scheduler->retryRounds(), 0);
    // Both jobs ran in every round.
    EXPECT_EQ(runs.size(), 8u);
}

TEST_F(SyncSchedulerTest, BackoffDoublesFromFiveSecondsAndNeverPassesTheCapTimesTheJitter) {
    // The delays for n = 1 to 8, where n counts retry rounds from 1. Doubling would give 320000 at
    // n = 7, so the 300000 cap takes over there.
    const std::vector<std::int64_t> beforeJitter = {5000, 10000, 20000, 40000, 80000, 160000, 300000, 300000};
    for (std::size_t i = 0; i < beforeJitter.size(); ++i) {
        randoms = {0.5};  // factor 1.0
        EXPECT_EQ(scheduler->backoffFor(int(i) + 1).count(), beforeJitter[i]) << "n = " << i + 1;
    }
    // Halves round away from zero: 5000 * (0.8 + 0.4 * 0.0003125) = 4000.625 -> 4001.
    randoms = {0.0003125};
    EXPECT_EQ(scheduler->backoffFor(1).count(), 4001);

    // Any count, any random value in [0, 1): within 80 % .. 120 % of the capped delay.
    std::mt19937 engine(7);
    // The engine's seed is fixed, so a failing draw comes back on the next run.
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    for (int n : {1, 2, 3, 6, 7, 8, 20, 21, 22, 64, 1000, 1'000'000}) {
        for (int k = 0; k < 50; ++k) {
            randoms = {uniform(engine)};
            const auto delay = scheduler->backoffFor(n).count();
            // The exponent stops at 20 because 2 to the power 999999 would overflow to infinity.
            // This does not change the result, as the cap already holds from n = 7.
            const double capped = std::min(5000.0 * std::pow(2.0, std::min(n - 1, 20)), 300000.0);
            EXPECT_GE(delay, std::llround(capped * 0.8)) << n;
            EXPECT_LE(delay, std::llround(capped * 1.2)) << n;
            // The absolute ceiling: 300000 * 1.2.
            EXPECT_LE(delay, 360'000);
        }
    }
}

TEST_F(SyncSchedulerTest, AThrowingJobIsLoggedAndCountsAsARetry) {
    scheduler->registerJob({"boom", []() -> QCoro::Task<SyncJobOutcome> {
                                throw std::runtime_error("disk on fire");
                                // Never reached, but the co_return makes this lambda a coroutine,
                                // so the exception is kept in the task and surfaces when it is
                                // awaited. The "eager" lambda has no such keyword and throws from
                                // the call itself, which is a separate path to cover.
                                co_return SyncJobOutcome::ok;
                            }});
    // A job whose callback throws before it makes a task.
    scheduler->registerJob({"eager", []() -> QCoro::Task<SyncJobOutcome> { throw std::logic_error("no task"); }});
    addJob("after");
    scheduler->start();
    randoms = {0.5};
    fire();
    EXPECT_EQ(runs, std::vector<QString>{"after"});
    // Two jobs threw, yet the delay is that of the first retry round, not 10000: the back-off
    // counts rounds, not failed jobs.
    EXPECT_EQ(clock->armed, 5000ms);
    std::vector<std::string> errors;
    for (const auto &record : records) {
        if (record.level() == LogLevel::error && record.category() == LogCategory::sync)
            errors.push_back(record.msg() + " / " + record.error().value_or(""));
    }
    EXPECT_EQ(errors, (std::vector<std::string>{"sync job threw: boom / disk on fire",
                                                "sync job threw: eager / no task"}));
}

TEST_F(SyncSchedulerTest, ABlockedJobIsSkippedUntilAKick) {
    addJob("a", {SyncJobOutcome::blocked, SyncJobOutcome::ok});
    addJob("b");
    scheduler->start();
    fire();
    EXPECT_TRUE(scheduler->isBlocked("a"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].msg(), "sync job blocked: a");
    EXPECT_EQ(records[0].level(), LogLevel::warn);
    EXPECT_EQ(clock->armed, 60'000ms);  // blocked is no retry

    // The next scripted outcome of "a" is ok, but a round by itself does not lift the block, so
    // that outcome stays in the script until the kick below.
    runs.clear();
    fire();
    EXPECT_EQ(runs, std::vector<QString>{"b"});

    runs.clear();
    scheduler->kick();
    EXPECT_EQ(clock->armed, 0ms);
    fire();
    EXPECT_EQ(runs, (std::vector<QString>{"a", "b"}));
    EXPECT_FALSE(scheduler->isBlocked("a"));
}

TEST_F(SyncSchedulerTest, AKickDuringARoundRunsTheNextRoundAtOnceEvenAfterARetry) {
    bool release = false;
    int slowRuns = 0;
    // The job captures the test's locals by reference, so the round has to finish before the test
    // returns. It stays suspended, polling every 5 ms, until release is set.
    scheduler->registerJob({"slow", [&]() -> QCoro::Task<SyncJobOutcome> {
                                ++slowRuns;
                                while (!release) co_await QCoro::sleepFor(5ms);
                                co_return SyncJobOutcome::retry;
                            }});
    scheduler->start();
    // Done by hand because fire() pumps until the round ends, and this round cannot end while
    // release is false.
    auto fn = std::move(clock->fire);
    clock->fire = nullptr;
    clock->armed.reset();
    fn();
    ASSERT_TRUE(scheduler->running());

    // A job added during the round first runs in the next one; a second round cannot start.
    addJob("late");
    scheduler->kick();
    EXPECT_FALSE(clock->armed.has_value());
    release = true;
    pumpUntil([this] { return !scheduler->running(); });
    EXPECT_TRUE(runs.empty());
    // The kick was remembered until the round ended. Without it the retry would have armed 5000
    // ms, yet the round still counts as a retry round.
    EXPECT_EQ(clock->armed, 0ms);
    EXPECT_EQ(scheduler->retryRounds(), 1);

    fire();
    EXPECT_EQ(slowRuns, 2);
    EXPECT_EQ(runs, std::vector<QString>{"late"});
}

TEST(SyncSchedulerTimer, TheProgramTimerRunsARoundAfterStart) {
    SyncScheduler scheduler;
    int runs = 0;
    scheduler.registerJob({"one", [&]() -> QCoro::Task<SyncJobOutcome> {
                               ++runs;
                               co_return SyncJobOutcome::ok;
                           }});
    scheduler.start();
    // No clock is injected here, so the event loop has to run for the real timer to fire. Pumping
    // stops after the first run, long before an idle interval could bring a second.
    pumpUntil([&] { return runs > 0; });
    EXPECT_EQ(runs, 1);
}

}  // namespace kelu
