// SyncScheduler: repeats the registered background cloud jobs on one timer.
//
// Each round runs every job once, in registration order, one after the other. A round in which
// no job asked for a retry is followed by the next after the idle interval (60 s); a round with
// a retry by a back-off delay that starts at 5 s and doubles up to 300 s, with a random factor
// of 0.8 to 1.2. A job that answers blocked stays out of every round until the next kick. A job
// that throws is logged and counts as a retry; it never breaks the round. Rounds never overlap:
// a kick during a round makes the next round follow at once.
//
// Built idle; start() begins the rounds. There is no stop. Everything runs on the UI thread.
// The timer (SchedulerClock) and the random source are seams the tests control.
#pragma once

#include "data/services/scheduler_clock.h"
#include "data/services/sync_job.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace kelu {

class AppLogger;

class SyncScheduler {
public:
    // A uniform pseudo-random number in [0, 1).
    using RandomSource = std::function<double()>;

    static constexpr std::chrono::milliseconds kIdleInterval{60'000};
    static constexpr std::chrono::milliseconds kBackoffBase{5'000};
    static constexpr std::chrono::milliseconds kBackoffCap{300'000};

    // Empty seams take the program's: a QTimer, a new seeded generator, AppLogger::instance().
    explicit SyncScheduler(std::unique_ptr<SchedulerClock> clock = nullptr, RandomSource random = nullptr,
                           AppLogger *logger = nullptr);
    ~SyncScheduler();
    SyncScheduler(const SyncScheduler &) = delete;
    SyncScheduler &operator=(const SyncScheduler &) = delete;

    // Appends a job; a job added during a round first runs in the next one.
    void registerJob(SyncJob job);
    // Takes every job of that name out of the later rounds (a running round finishes as it began).
    void removeJob(const QString &name);
    // The first call marks the scheduler started and schedules a round at once; later calls do
    // nothing.
    void start();
    // Unblocks every job; once started, runs a round at once (or right after the running one).
    void kick();
    // The delay after the n-th consecutive round with a retry (n >= 1).
    std::chrono::milliseconds backoffFor(int n);

    bool started() const { return _started; }
    bool running() const { return _running; }
    int retryRounds() const { return _retryRounds; }
    bool isBlocked(const QString &name) const { return _blocked.contains(name); }
    const std::vector<SyncJob> &jobs() const { return _jobs; }

private:
    void _schedule(std::chrono::milliseconds delay);
    QCoro::Task<void> _runRound();

    std::unique_ptr<SchedulerClock> _clock;
    RandomSource _random;
    AppLogger &_logger;
    std::vector<SyncJob> _jobs;
    QSet<QString> _blocked;
    bool _running = false;
    bool _started = false;
    bool _rerunPending = false;
    int _retryRounds = 0;
    // Cleared by the destructor, so a round still suspended in a job ends without touching us.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace kelu
