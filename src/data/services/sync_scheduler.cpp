/*
 * Drives the jobs as a chain of single timer shots: _schedule arms the clock, the clock starts
 * _runRound, and the end of a round arms the next one. The running flag keeps rounds apart, and a
 * kick during a round only leaves a mark that the round's end reads.
 */
#include "data/services/sync_scheduler.h"

#include "core/logging/app_logger.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <random>

namespace kelu {

namespace {

SyncScheduler::RandomSource defaultRandom() {
    // Held by shared pointer so that copies of the returned function draw from one engine instead
    // of repeating its numbers.
    auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

} // namespace

SyncScheduler::SyncScheduler(std::unique_ptr<SchedulerClock> clock, RandomSource random, AppLogger *logger)
    : _clock(clock ? std::move(clock) : std::make_unique<QtSchedulerClock>()),
      _random(random ? std::move(random) : defaultRandom()),
      _logger(logger ? *logger : AppLogger::instance()) {}

SyncScheduler::~SyncScheduler() {
    *_alive = false;
    _clock->cancel();
}

void SyncScheduler::registerJob(SyncJob job) { _jobs.push_back(std::move(job)); }

void SyncScheduler::removeJob(const QString &name) {
    std::erase_if(_jobs, [&name](const SyncJob &job) { return job.name == name; });
    // Otherwise a job registered later under this name would start out blocked.
    _blocked.remove(name);
}

void SyncScheduler::start() {
    if (_started) return;
    _started = true;
    _schedule(std::chrono::milliseconds(0));
}

void SyncScheduler::kick() {
    _blocked.clear();
    if (!_started) return;
    if (_running) {
        _rerunPending = true;
        return;
    }
    _schedule(std::chrono::milliseconds(0));
}

// Doubles per round and is capped before the random factor: n = 1 gives 5 s, n = 4 gives 40 s, n =
// 7 would give 320 s and is cut to 300 s, so the final delay can reach 360 s. The exponent limit
// of 20 keeps the shift and product within 64 bits.
std::chrono::milliseconds SyncScheduler::backoffFor(int n) {
    const int exponent = std::clamp(n - 1, 0, 20);
    const std::int64_t base = kBackoffBase.count() * (std::int64_t(1) << exponent);
    const std::int64_t capped = std::min(base, std::int64_t(kBackoffCap.count()));
    double r = _random();
    // Written as a negation so that NaN is caught too.
    if (!(r >= 0.0 && r < 1.0)) r = 0.5;  // a source out of range must not stretch the bounds
    const double factor = 0.8 + 0.4 * r;
    return std::chrono::milliseconds(std::llround(double(capped) * factor));
}

void SyncScheduler::_schedule(std::chrono::milliseconds delay) {
    _clock->cancel();
    _clock->arm(delay, [this] { _runRound(); });
}

QCoro::Task<void> SyncScheduler::_runRound() {
    if (_running || !_started) co_return;
    const std::shared_ptr<bool> alive = _alive;
    _running = true;
    // A copy, because jobs may be added or removed while the loop is suspended in one of them.
    const std::vector<SyncJob> round = _jobs;
    bool retry = false;

    for (const SyncJob &job : round) {
        if (_blocked.contains(job.name)) continue;
        SyncJobOutcome outcome = SyncJobOutcome::retry;
        std::optional<std::string> failure;
        try {
            outcome = co_await job.run();
        } catch (const std::exception &error) {
            failure = error.what();
        } catch (...) {
            failure = "unknown error";
        }
        // Must come before any member is touched: the scheduler may have been destroyed during the
        // await.
        if (!*alive) co_return;
        if (failure) {
            _logger.error(LogCategory::sync, "sync job threw: " + job.name.toStdString(), failure);
            outcome = SyncJobOutcome::retry;
        }
        switch (outcome) {
        case SyncJobOutcome::blocked:
            _blocked.insert(job.name);
            _logger.warn(LogCategory::sync, "sync job blocked: " + job.name.toStdString());
            break;
        case SyncJobOutcome::retry: retry = true; break;
        case SyncJobOutcome::ok: break;
        }
    }

    _running = false;
    _retryRounds = retry ? _retryRounds + 1 : 0;
    // A pending kick overrides the back-off, but the count of retry rounds is kept.
    if (_rerunPending) {
        _rerunPending = false;
        _schedule(std::chrono::milliseconds(0));
    } else {
        _schedule(retry ? backoffFor(_retryRounds) : kIdleInterval);
    }
}

}  // namespace kelu
