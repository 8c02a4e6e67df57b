/*
 * Takes each command along one path: wait for a turn, check the permission, run the body in one
 * database transaction, then publish what it emitted. command packs all the job needs into a
 * lambda for the database, which brings back a CommandOutcome for the steps after the commit.
 * Holding the turn also keeps commands from raising _lastMicros at the same time. publish leaves
 * delivery to the event loop, while the hooks are called directly.
 */
#include "restaurant/hub/rst_engine.h"

#include <algorithm>
#include <chrono>

#include "base/json/compact_json_text.h"
#include "core/logging/app_logger.h"
#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/db/tables/restaurant/hub_log_tables.h"
#include "restaurant/data/rst_config_repository.h"
#include "restaurant/data/rst_kept_select.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/data/rst_utf8_text_insert.h"
#include "restaurant/domain/rst_exception.h"

#include <QMetaObject>

namespace kelu {

namespace {

// Carries the results out of the transaction, so that events and hooks are dealt with after the
// commit and not from within the job.
struct CommandOutcome {
    nlohmann::ordered_json data;
    bool replayed = false;
    std::vector<RstEmittedEvent> events;
    bool printJobsQueued = false;
};

} // namespace

// _systemClock tests now before _now moves it away. Members are initialised in the order of their
// declaration, so _systemClock has to stay declared ahead of _now.
RstEngine::RstEngine(AppDatabase &db, RstConfigRepository &config, Clock now, AppLogger *logger)
    : _db(db), _config(config), _systemClock(!now),
      _now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); })),
      _logger(logger ? logger : &AppLogger::instance()) {}

// A QDateTime counts milliseconds, so with the system clock the time is read again in
// microseconds; a clock passed in decides the value itself. If it gives 1,700 ms twice, the
// results are 1,700,000 and 1,700,001.
std::int64_t RstEngine::commandMicros(const QDateTime &moment) {
    std::int64_t micros = moment.toMSecsSinceEpoch() * 1000;
    if (_systemClock) {
        using namespace std::chrono;
        micros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    }
    // A clock that stands still (or steps back) still gives each command a value of its own.
    _lastMicros = std::max(micros, _lastMicros + 1);
    return _lastMicros;
}

// Takes no turn on the serial chain, so it does not wait for queued commands.
QCoro::Task<RstSettingsModel> RstEngine::settings() {
    const Json map = co_await _config.allSettings();
    co_return RstSettingsModel::fromMap(map);
}

void RstEngine::require(const RstActor &actor, const std::string &permission) {
    if (!actor.can(permission)) throw RstException(RstError::notAuthorized, permission);
}

QCoro::Task<RstResult> RstEngine::command(QString type, RstActor actor, std::optional<QString> key, RstCommandBody body,
                                          std::optional<std::string> permission) {
    RstSerialQueue::Turn turn = co_await _serial.turn();
    if (permission) require(actor, *permission);
    // Read once the turn is held, so the times follow the order in which commands run, not that in
    // which they were asked for.
    const QDateTime moment = _now().toUTC();
    const std::int64_t micros = commandMicros(moment);
    RstPricing prices = pricing ? pricing() : RstPricing{};
    auto job = [type, key, moment, micros, prices = std::move(prices), actor = std::move(actor),
                body = std::move(body)](DbConnection &c) {
        return c.transaction([&] {
            CommandOutcome out;
            const auto &log = RstCommandLogTable::instance();
            if (key) {
                static const RstKeptSelect byKey(log, log.idempotencyKey.eq(QString()), {}, 2);
                // The lookup goes by the key alone: a key logged under another command type gets
                // that earlier result, so keys have to differ between types.
                if (auto logged = byKey.one(c, {*key})) {
                    out.data = J::map(nlohmann::ordered_json::parse(logged->resultJson.toStdString(), nullptr, false));
                    out.replayed = true;
                    return out;
                }
            }
            RstCommandContext context(c, actor, moment, prices, micros);
            out.data = body(context);
            // A body that gives null or a list is answered with {}, so the caller and the log both
            // get an object.
            if (!out.data.is_object()) out.data = nlohmann::ordered_json::object();
            if (key) {
                // Written after the body and in its transaction, so a logged key stands for work
                // that was committed.
                RstCommandLogCompanion row = RstCommandLogCompanion::insert(*key, type, moment);
                row.deviceUuid.emplace(actor.deviceUuid ? std::optional<QString>(QString::fromStdString(*actor.deviceUuid))
                                                        : std::nullopt);
                row.resultJson = QString();  // bound from the compact text's own bytes
                static const RstUtf8TextInsert insertLogged(log, log.resultJson);
                insertLogged.run(c, row, compactJsonText(out.data));
            }
            out.events = std::move(context.events);
            out.printJobsQueued = context.printJobsQueued;
            return out;
        });
    };
    CommandOutcome outcome;
    try {
        outcome = co_await _db.run(std::move(job));
    } catch (const RstException &) {
        // Refusals keep their own code and are not logged as errors, unlike the unexpected
        // failures below.
        throw;
    } catch (const InvalidTransition &refused) {
        throw RstException(RstError::invalidTransition, refused.toString());
    } catch (const std::exception &error) {
        _logger->error(LogCategory::orders, "command failed: " + type.toStdString(), std::string(error.what()));
        throw RstException(RstError::internalError, std::string(error.what()));
    }
    // The next command's transaction starts before this one's events go out: the database works
    // on it while the event loop fans these out (their order holds: the next command's events
    // are published only once its transaction has ended, after these).
    turn.end();
    RstResult result;
    result.data = std::move(outcome.data);
    result.replayed = outcome.replayed;
    if (!outcome.events.empty()) result.seq = outcome.events.back().seq;
    publish(std::move(outcome.events));
    if (!result.replayed) {
        if (outcome.printJobsQueued) _printJobsQueued = true;
        if (onCommitted) onCommitted();
        if (_printJobsQueued) {
            // Cleared ahead of the hook, so that a flag raised while the hook runs is not wiped
            // out afterwards.
            _printJobsQueued = false;
            if (onPrintJobsQueued) onPrintJobsQueued();
        }
    }
    co_return result;
}

void RstEngine::publish(std::vector<RstEmittedEvent> list) {
    if (list.empty()) return;
    // Listeners hear of the events after the command's caller has its result.
    QMetaObject::invokeMethod(
        this,
        [this, list = std::move(list)]() mutable {
            for (RstEmittedEvent &event : list) {
                // Has to come first: the next line moves the payload out of the event.
                emit events(event);
                emit changes(RstChange{event.eventType, std::move(event.payload), event.seq});
            }
        },
        Qt::QueuedConnection);
}

}  // namespace kelu
