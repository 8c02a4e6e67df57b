/*
 * Works through the stored kitchen print jobs one at a time. A kick or a drain reads the PENDING
 * jobs, oldest first, and each is marked PRINTING, rendered, sent and then recorded as PRINTED or
 * FAILED. After a pass a single timer is set if failed jobs still have automatic attempts left,
 * and when it fires they become PENDING again and the queue is kicked. Two flags keep it to one
 * drain at a time while ensuring that a kick during a drain leads to another pass. Nearly all
 * steps are coroutines, so the queue may be destroyed while one waits.
 */
#include "restaurant/print/rst_print_queue.h"

#include "core/logging/app_logger.h"
#include "data/db/app_database.h"
#include "restaurant/data/rst_config_repository.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

#include <algorithm>
#include <exception>

namespace kelu {

namespace {

using Jobs = RstPrintJobsTable;
const Jobs &jobs() { return RstPrintJobsTable::instance(); }

const QString kPending = QStringLiteral("PENDING");
const QString kFailed = QStringLiteral("FAILED");

// ESC B n 3: the buzzer, n times.
void appendBuzzer(kelu::EscPosBytes &bytes, int beep) {
    // Keeps the count between 1 and 9: a setting of 12 sounds nine times.
    const int n = std::clamp(beep, 1, 9);
    bytes.insert(bytes.end(), {27, 66, std::uint8_t(n), 3});
}

// Sets the status alone; attempts and the last error stay as they were.
void setStatus(DbConnection &c, const QString &uuid, const QString &status) {
    RstPrintJobsCompanion change;
    change.status = status;
    jobs().update(c, change, jobs().uuid.eq(uuid));
}

// The printer a stored description names: none without one, or for one without an address.
std::optional<RstPrinterTarget> queuedPrinter(const std::optional<QString> &printerJson) {
    std::optional<RstPrinterTarget> target =
        RstPrinterTarget::parse(printerJson ? std::optional<std::string>(printerJson->toStdString()) : std::nullopt);
    if (target && !target->namesPrinter()) return std::nullopt;
    return target;
}

}  // namespace

RstPrintQueue::RstPrintQueue(RstConfigRepository &config, AppDatabase &db, TicketSource tickets,
                             TicketRenderer renderer, RstPrintTransport transport, Options options)
    : _config(config), _db(db), _tickets(std::move(tickets)), _renderer(std::move(renderer)),
      _transport(std::move(transport)), _options(options),
      _logger(options.logger ? options.logger : &AppLogger::instance()) {
    // Fires once per start, since scheduleAutoRetry decides after every completed drain whether
    // another round is due.
    _retryTimer.setSingleShot(true);
    connect(&_retryTimer, &QTimer::timeout, this, &RstPrintQueue::onRetryTimer);
}

RstPrintQueue::RstPrintQueue(RstConfigRepository &config, AppDatabase &db, TicketSource tickets,
                             TicketRenderer renderer, RstPrintTransport transport)
    : RstPrintQueue(config, db, std::move(tickets), std::move(renderer), std::move(transport), Options{}) {}

RstPrintQueue::~RstPrintQueue() = default;

// Returns at once. If a drain is running it only asks for one more pass, and several kicks during
// the same pass merge into one.
void RstPrintQueue::kick() {
    if (_draining) {
        _rerun = true;
        return;
    }
    // Runs on by itself; its end is told by drainFinished.
    QCoro::Task<void> started = drain();
    Q_UNUSED(started);
}

// Unlike kick, this can be awaited until the work is done. A caller that finds a drain running
// asks for another pass and waits for that drain's end, so jobs queued just before the call are
// covered.
QCoro::Task<void> RstPrintQueue::drain() {
    if (_draining) {
        _rerun = true;
        co_await qCoro(this, &RstPrintQueue::drainFinished);
        co_return;
    }
    co_await runDrain();
}

QCoro::Task<void> RstPrintQueue::runDrain() {
    // The queue may go away while a pass waits for the database or a printer: every step checks
    // that it is still there before it touches it again.
    QPointer<RstPrintQueue> self = this;
    _draining = true;
    for (;;) {
        std::exception_ptr failure;
        try {
            do {
                // Cleared before the read, not after it: a kick that arrives while jobs are being
                // read or printed sets it again, and the loop then reads anew and finds what this
                // read missed.
                _rerun = false;
                QCoro::Task<std::vector<RstPrintJob>> read = _db.run([](DbConnection &c) {
                    // Jobs created at the same instant are ordered by rowid, so they print in the
                    // order they were inserted.
                    return jobs().select(c, jobs().status.eq(kPending),
                                         {jobs().createdAt.asc(), db::OrderTerm{QStringLiteral("rowid ASC")}});
                });
                const std::vector<RstPrintJob> pending = co_await read;
                if (!self) co_return;
                for (const RstPrintJob &job : pending) {
                    co_await print(job);
                    if (!self) co_return;
                }
            } while (_rerun);
        } catch (...) {
            // Kept until after the handler, so that the check for a destroyed queue comes before
            // the logger is used.
            failure = std::current_exception();
        }
        if (!self) co_return;
        if (failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception &error) {
                _logger->error(LogCategory::printing, "print drain ended", std::string(error.what()));
            } catch (...) {
                _logger->error(LogCategory::printing, "print drain ended", std::string("unknown error"));
            }
            // A failed pass plans no retry, but it still goes through the end below, so callers
            // waiting in drain are released.
            break;
        }
        try {
            co_await scheduleAutoRetry();
        } catch (const std::exception &error) {
            // A retry that cannot be planned is only logged; the drain itself ends normally.
            if (self) _logger->error(LogCategory::printing, "print retry not planned", std::string(error.what()));
        }
        if (!self) co_return;
        // A kick while the retry was being planned gets its pass before the drain ends.
        if (!_rerun) break;
    }
    // Still draining until here, so that nobody starts a second drain beside this one's end.
    _draining = false;
    // Sent after the flag is cleared, so a slot that calls kick starts a new drain instead of
    // merely asking for another pass.
    emit drainFinished();
}

// Takes one job from PENDING to its final status. Errors of the attempt end up in the job's
// record, whereas errors of the two database updates go up to runDrain and end the pass.
QCoro::Task<void> RstPrintQueue::print(RstPrintJob job) {
    QPointer<RstPrintQueue> self = this;
    const QString uuid = job.uuid;
    // Closures are made outside the awaiting expressions (g++ 12 and co_await temporaries).
    auto markPrinting = [uuid](DbConnection &c) { setStatus(c, uuid, QStringLiteral("PRINTING")); };
    QCoro::Task<void> marked = _db.run(std::move(markPrinting));
    co_await marked;
    if (!self) co_return;
    Outcome outcome;
    // A job that refers to no ticket cannot be rendered; it is recorded as failed like any other
    // and counts an attempt.
    if (!job.ticketUuid || job.ticketUuid->isEmpty()) {
        outcome.error = "unsupported print job";
    } else {
        try {
            outcome = co_await attempt(job);
        } catch (const std::exception &error) {
            outcome = Outcome{};
            outcome.error = error.what();
        } catch (...) {
            outcome = Outcome{};
            outcome.error = "unknown error";
        }
    }
    if (!self) co_return;
    // A ticket that may have printed waits for staff (retry or cancel) instead of the automatic
    // retries: its attempt uses up the ones left.
    const std::int64_t attempts = outcome.mayHavePrinted ? std::max<std::int64_t>(job.attempts + 1, kAutoAttemptLimit)
                                                         : job.attempts + 1;
    const std::string error = outcome.error;
    const bool ok = outcome.ok;
    // Everything about the result is written in one update. Success clears the last error and sets
    // the print time, failure does the opposite. The values are captured by copy, so the closure
    // does not depend on this frame.
    auto record = [uuid, ok, attempts, error](DbConnection &c) {
        RstPrintJobsCompanion change;
        change.status = ok ? QStringLiteral("PRINTED") : kFailed;
        change.attempts = attempts;
        change.lastError = ok ? db::sqlNull<QString>() : std::optional<QString>(QString::fromStdString(error));
        change.printedAt = ok ? std::optional<QDateTime>(QDateTime::currentDateTimeUtc()) : db::sqlNull<QDateTime>();
        jobs().update(c, change, jobs().uuid.eq(uuid));
    };
    QCoro::Task<void> recorded = _db.run(std::move(record));
    co_await recorded;
    if (!self) co_return;
    if (!ok) {
        LogDetails details;
        details.entityId = uuid.toStdString();
        details.data = Json{{"station_id", job.stationId ? Json(*job.stationId) : Json()}, {"attempts", attempts}};
        details.error = error;
        _logger->warn(LogCategory::printing, "kitchen print failed", details);
    }
}

// Tries the job's printers in turn until one has printed all copies. The job is held by reference,
// which works because print keeps it in its own frame while awaiting this.
QCoro::Task<RstPrintQueue::Outcome> RstPrintQueue::attempt(const RstPrintJob &job) {
    QPointer<RstPrintQueue> self = this;
    Outcome outcome;
    // Preset for the early returns taken when the queue has gone away; it is cleared once the last
    // lookup is done.
    outcome.error = "print queue closed";
    try {
        // The caller has already checked that the job names a ticket.
        const QString ticketUuid = *job.ticketUuid;
        QCoro::Task<Json> reading = _tickets(ticketUuid);
        const Json ticket = co_await reading;
        if (!self) co_return outcome;
        std::optional<RstStation> station;
        if (job.stationId) {
            QCoro::Task<std::optional<RstStation>> finding = _config.station(*job.stationId);
            station = co_await finding;
            if (!self) co_return outcome;
        }
        // The job's copy of the printer, then the fallback station's current printer. A copy that
        // names no printer (the job was queued before the station had one) takes the station's
        // printer as it is now, so a ticket sent too early prints once the printer is set.
        std::vector<RstPrinterTarget> targets;
        std::optional<RstPrinterTarget> own = queuedPrinter(job.printerJson);
        if (!own && station) own = queuedPrinter(station->printerJson);
        if (own) targets.push_back(*own);
        // The fallback is reached through the job's station, so a job without a known station has
        // its own printer only. One level is followed: the fallback's own fallback is not looked
        // at.
        if (station && station->fallbackStationId) {
            QCoro::Task<std::optional<RstStation>> finding = _config.station(*station->fallbackStationId);
            std::optional<RstStation> fallback = co_await finding;
            if (!self) co_return outcome;
            if (fallback) {
                if (auto second = queuedPrinter(fallback->printerJson)) targets.push_back(*second);
            }
        }
        outcome.error.clear();
        if (targets.empty()) {
            outcome.error = "no printer configured for station";
            co_return outcome;
        }
        RstTicketRenderRequest request;
        request.stationName = station ? station->name.toStdString() : std::string();
        // Tickets from the queue are requested in Arabic, which also makes the renderers lay them
        // out right to left.
        request.lang = "ar";
        // A job with counted attempts is marked as a reprint as well: with attempts at 1 the
        // ticket carries the copy mark even if isReprint is false.
        request.reprint = job.isReprint || job.attempts > 0;
        std::string lastError;
        for (const RstPrinterTarget &target : targets) {
            // Rendered anew for each printer, because mode, paper width and code page can differ
            // between them.
            QCoro::Task<kelu::EscPosBytes> rendered = _renderer(target, ticket, request);
            const kelu::EscPosBytes bytes = co_await rendered;
            if (!self) co_return outcome;
            bool printed = true;
            for (int copy = 0; copy < target.copies; ++copy) {
                kelu::EscPosBytes send = bytes;
                // The buzzer goes with the first copy only. With two copies and a beep of 3, the
                // bytes 27, 66, 3, 3 follow the first and the second is sent plain.
                if (copy == 0 && target.beep >= 1) appendBuzzer(send, target.beep);
                QCoro::Task<RstSendOutcome> sending = _transport(target, std::move(send));
                const RstSendOutcome result = co_await sending;
                if (!self) co_return outcome;
                if (!result.ok) {
                    lastError = result.message.value_or("print failed");
                    printed = false;
                    // What may be on this printer's paper is not printed again elsewhere.
                    if (result.mayHavePrinted) {
                        outcome.mayHavePrinted = true;
                        outcome.error = lastError;
                        co_return outcome;
                    }
                    // The remaining copies for this printer are dropped and the next target is
                    // tried.
                    break;
                }
            }
            if (printed) {
                outcome.ok = true;
                co_return outcome;
            }
        }
        // Reached when no target printed; the message kept is that of the last printer tried.
        outcome.error = lastError;
    } catch (const std::exception &error) {
        if (!self) co_return outcome;
        _logger->error(LogCategory::printing, "print job crashed", std::string(error.what()), std::nullopt,
                       Json(job.uuid.toStdString()));
        outcome = Outcome{};
        outcome.error = error.what();
    }
    co_return outcome;
}

// One matching row is enough to know that a retry is needed, hence the limit of 1. Jobs at the
// attempt limit do not count and wait for staff.
QCoro::Task<void> RstPrintQueue::scheduleAutoRetry() {
    QPointer<RstPrintQueue> self = this;
    QCoro::Task<bool> reading = _db.run([](DbConnection &c) {
        return !jobs().select(c, jobs().status.eq(kFailed) && jobs().attempts.lt(kAutoAttemptLimit), {}, 1).empty();
    });
    const bool retryable = co_await reading;
    if (!self) co_return;
    // Stopped in any case, so a timer from an earlier round does not fire when nothing is left to
    // retry, and a new one runs its full delay.
    _retryTimer.stop();
    if (retryable) _retryTimer.start(_options.retryDelay);
}

void RstPrintQueue::onRetryTimer() {
    // The guarded pointer is passed as a parameter and not captured: parameters are copied into
    // the coroutine's frame, while captures would vanish with the temporary closure at its first
    // suspension.
    [](QPointer<RstPrintQueue> self) -> QCoro::Task<void> {
        try {
            QCoro::Task<void> requeued = self->_db.run([](DbConnection &c) {
                RstPrintJobsCompanion change;
                change.status = kPending;
                // Uses the same condition as scheduleAutoRetry, so exactly the kind of job that
                // set the timer goes back to PENDING.
                jobs().update(c, change, jobs().status.eq(kFailed) && jobs().attempts.lt(kAutoAttemptLimit));
            });
            co_await requeued;
        } catch (const std::exception &error) {
            if (!self) co_return;
            self->_logger->error(LogCategory::printing, "print retry failed", std::string(error.what()));
            co_return;
        }
        if (!self) co_return;
        emit self->retryFired();
        self->kick();
    }(this);
}

// Lists every failed job, including those that will still be retried automatically, in the order
// in which a drain would take them.
std::unique_ptr<QueryWatch<std::vector<RstPrintJob>>> RstPrintQueue::watchFailed(QObject *parent) {
    return _db.watch<std::vector<RstPrintJob>>(
        {QStringLiteral("rst_print_jobs")},
        [](DbConnection &c) {
            return jobs().select(c, jobs().status.eq(kFailed),
                                 {jobs().createdAt.asc(), db::OrderTerm{QStringLiteral("rowid ASC")}});
        },
        parent);
}

// Without a uuid all failed jobs are retried. The FAILED condition stays in place with a uuid too,
// so a job that has meanwhile printed or been requeued is left alone.
QCoro::Task<void> RstPrintQueue::retryFailed(std::optional<QString> jobUuid) {
    auto reset = [jobUuid](DbConnection &c) {
        RstPrintJobsCompanion change;
        change.status = kPending;
        // Starting again from zero gives the job its full number of automatic attempts, also when
        // it had used them up.
        change.attempts = 0;
        db::Expr where = jobs().status.eq(kFailed);
        if (jobUuid) where = where && jobs().uuid.eq(*jobUuid);
        jobs().update(c, change, where);
    };
    QCoro::Task<void> done = _db.run(std::move(reset));
    co_await done;
    kick();
}

QCoro::Task<void> RstPrintQueue::cancelFailed(std::optional<QString> jobUuid) {
    auto cancel = [jobUuid](DbConnection &c) {
        RstPrintJobsCompanion change;
        // This status matches neither the read of pending jobs nor the retry update, so the job
        // stays out of later passes.
        change.status = QStringLiteral("CANCELLED");
        db::Expr where = jobs().status.eq(kFailed);
        if (jobUuid) where = where && jobs().uuid.eq(*jobUuid);
        jobs().update(c, change, where);
    };
    QCoro::Task<void> done = _db.run(std::move(cancel));
    co_await done;
    // The cancelled job may have been the last one worth retrying, so the timer is planned again
    // and stops if nothing remains.
    co_await scheduleAutoRetry();
}

}  // namespace kelu
