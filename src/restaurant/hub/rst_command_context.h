// What a command body works with inside its transaction on the database worker: the
// connection, the actor, the command's moment, and the shared steps that every command uses
// (event rows with their outbox rows, entity outbox rows, daily counters, version checks).
#pragma once

#include "restaurant/domain/rst_actor.h"
#include "restaurant/domain/rst_settings_model.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

class DbConnection;

// The pricing inputs of the bill calculation as the hub gives them at the moment a command is
// queued: the POS default tax, the cash rounding step and the restaurant fees.
struct RstPricing {
    double taxRate = 0;
    bool pricesIncludeTax = true;
    std::string cashRounding = "0";
    std::optional<double> serviceTaxRate;
    std::optional<double> deliveryTaxRate;
    int minorUnits = 2;
};

// One event of a committed command, as published.
struct RstEmittedEvent {
    std::int64_t seq = 0;
    QString eventType;
    QString entityId;
    QString audience;
    nlohmann::ordered_json payload;
};
}  // namespace kelu
Q_DECLARE_METATYPE(kelu::RstEmittedEvent)
namespace kelu {

class RstCommandContext {
public:
    using Json = nlohmann::ordered_json;

    RstCommandContext(DbConnection &connection, const RstActor &actor, QDateTime nowUtc, RstPricing pricing = {},
                      std::int64_t nowMicros = 0)
        : db(connection), actor(actor), now(std::move(nowUtc)), pricing(std::move(pricing)),
          nowMicros(nowMicros ? nowMicros : now.toMSecsSinceEpoch() * 1000) {}

    DbConnection &db;
    const RstActor &actor;
    const QDateTime now; // UTC; every time stamp of the command
    const RstPricing pricing;
    // The command's time in microseconds since the epoch, for keys made from the time: within one
    // engine every command has a later value than the one before, also within one millisecond.
    const std::int64_t nowMicros;

    // Writes the event row and its EVENT outbox row and keeps the event for publishing after the
    // commit. An actor approved by a manager adds "approved_by" to the payload. Returns the seq.
    std::int64_t emitEvent(const QString &eventType, const QString &entityType, const QString &entityId, Json payload,
                      const QString &audience = QStringLiteral("ALL"),
                      const std::optional<QString> &sessionUuid = std::nullopt);
    // Leaves exactly one pending ENTITY outbox row for the entity, at this version.
    void queueEntity(const QString &entityType, const QString &entityUuid, std::int64_t version);
    // The counter's next number (1 for a new key), stepped inside this transaction.
    std::int64_t nextCounter(const QString &key);
    // VERSION_CONFLICT when an expected version is given and differs.
    static void checkVersion(std::int64_t actual, std::optional<std::int64_t> expected);
    // The restaurant settings as this transaction sees them.
    const RstSettingsModel &settings();
    // The business day of the command's moment ("yyyy-MM-dd"), worked out once per command.
    const QString &businessDay();
    static QString newUuid();
    // Bodies that insert print jobs say so; the print queue is kicked after the commit.
    void markPrintJobsQueued() { printJobsQueued = true; }

    std::vector<RstEmittedEvent> events;
    bool printJobsQueued = false;

private:
    std::optional<RstSettingsModel> _settings;
    std::optional<QString> _businessDay;
};

using RstCommandBody = std::function<nlohmann::ordered_json(RstCommandContext &)>;

}  // namespace kelu
