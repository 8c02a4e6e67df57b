/*
 * Gives command bodies their shared writes: an event goes into the events table and, in the same
 * transaction, into the outbox, and is also kept in memory for publishing after the commit. Entity
 * changes reach the outbox as one pending row per entity, which a newer version replaces. The
 * counter step and the outbox clean-up run as kept SQL statements, so they report the changed
 * table to the connection by hand. Settings and the business day are worked out on first use and
 * held for the rest of the command.
 */
#include "restaurant/hub/rst_command_context.h"

#include "base/json/compact_json_text.h"
#include "data/db/db_connection.h"
#include "data/db/db_error.h"
#include "data/db/tables/restaurant/hub_log_tables.h"
#include "restaurant/data/rst_config_storage.h"
#include "restaurant/data/rst_kept_statement.h"
#include "restaurant/data/rst_utf8_text_insert.h"
#include "restaurant/domain/rst_exception.h"
#include "restaurant/hub/rst_iso_time.h"
#include "restaurant/hub/rst_crypto.h"
#include "restaurant/hub/rst_hub_tables.h"


namespace kelu {

QString RstCommandContext::newUuid() { return RstCrypto::randomUuid(); }

std::int64_t RstCommandContext::emitEvent(const QString &eventType, const QString &entityType, const QString &entityId,
                                     Json payload, const QString &audience, const std::optional<QString> &sessionUuid) {
    const QString eventId = newUuid();
    // Added before the text is built, so the stored row and the published event both carry it.
    if (actor.approverId) payload["approved_by"] = *actor.approverId;
    RstEventsCompanion row = RstEventsCompanion::insert(eventId, eventType, entityType, entityId, now);
    row.sessionUuid.emplace(sessionUuid);
    row.userId.emplace(actor.userId);
    row.deviceUuid.emplace(actor.deviceUuid ? std::optional<QString>(QString::fromStdString(*actor.deviceUuid))
                                            : std::nullopt);
    row.payloadJson = QString();  // bound from the compact text's own bytes
    row.audience = audience;
    static const RstUtf8TextInsert insertEvent(eventsT(), eventsT().payloadJson);
    const std::int64_t seq = insertEvent.run(db, row, compactJsonText(payload));
    // The key holds the event's fresh uuid, so each event gets an outbox row of its own beside the
    // others.
    RstOutboxCompanion outbox = RstOutboxCompanion::insert(QStringLiteral("EVENT"), QStringLiteral("evt:") + eventId, now);
    outbox.eventId.emplace(eventId);
    outbox.entityType.emplace(entityType);
    outbox.entityUuid.emplace(entityId);
    outboxT().insert(db, outbox);
    // Comes last because it moves the payload away, which the insert above still needs for its
    // text.
    events.push_back(RstEmittedEvent{seq, eventType, entityId, audience, std::move(payload)});
    return seq;
}

void RstCommandContext::queueEntity(const QString &entityType, const QString &entityUuid, std::int64_t version) {
    const auto &t = outboxT();
    // Every ENTITY key of this entity starts with the prefix: the range on the unique key finds
    // them through its index, and one statement removes the pending ones. The status is tested
    // row by row ("+"): through its own index it would walk every pending row instead.
    static const RstKeptStatement removePending(
        QStringLiteral("DELETE FROM \"%1\" WHERE \"idempotency_key\" >= ? AND \"idempotency_key\" < ? AND "
                       "\"kind\" = 'ENTITY' AND \"entity_type\" = ? AND \"entity_uuid\" = ? AND "
                       "+\"status\" = 'PENDING'")
            .arg(QLatin1String(t.entityName())));
    const QString prefix = QStringLiteral("ent:%1:%2:").arg(entityType, entityUuid);
    // The closing colon becomes the next character, a semicolon: for bill u1 the range runs from
    // "ent:bill:u1:" up to but not including "ent:bill:u1;", which takes in the keys of u1 at
    // every version and leaves out other uuids.
    const QString end = prefix.left(prefix.size() - 1) + QLatin1Char(':' + 1);
    {
        auto st = removePending.lease(db);
        st->bindText(1, prefix);
        st->bindText(2, end);
        st->bindText(3, entityType);
        st->bindText(4, entityUuid);
        st->step();
    }
    if (db.changes() > 0) db.markChanged(t.entityName());
    const QString key = prefix + QString::number(version);
    RstOutboxCompanion row = RstOutboxCompanion::insert(QStringLiteral("ENTITY"), key, now);
    row.entityType.emplace(entityType);
    row.entityUuid.emplace(entityUuid);
    row.entityVersion.emplace(version);
    // A row with this same key that is no longer pending survives the delete above; replacing it
    // keeps the unique key from failing the insert when one version is queued again.
    t.insert(db, row, db::InsertMode::InsertOrReplace);
}

std::int64_t RstCommandContext::nextCounter(const QString &key) {
    // One statement: a new key gives 1 and keeps 2, a known one gives its value and steps it.
    static const RstKeptStatement sql(
        QStringLiteral("INSERT INTO \"%1\" (\"key\", \"next_value\") VALUES (?, 2) ON CONFLICT (\"key\") "
                       "DO UPDATE SET \"next_value\" = \"next_value\" + 1 RETURNING \"next_value\" - 1")
            .arg(QLatin1String(countersT().entityName())));
    auto st = sql.lease(db);
    st->bindText(1, key);
    if (!st->step()) throw DbError(DbError::Kind::Engine, "the counter " + key.toStdString() + " gave no value");
    // The write is done with the first step, which gives the one row.
    const std::int64_t value = st->int64(0);
    db.markChanged(countersT().entityName());
    return value;
}

void RstCommandContext::checkVersion(std::int64_t actual, std::optional<std::int64_t> expected) {
    if (!expected || *expected == actual) return;
    throw RstException(RstError::versionConflict,
                       "expected " + std::to_string(*expected) + ", actual " + std::to_string(actual),
                       {{"version", actual}});
}

const RstSettingsModel &RstCommandContext::settings() {
    // Read once: a settings change written later in the same command is not seen through this
    // context.
    if (!_settings) _settings = RstSettingsModel::fromMap(RstConfigStorage::allSettings(db));
    return *_settings;
}

const QString &RstCommandContext::businessDay() {
    // The command's moment is constant, so the kept day cannot go stale.
    if (!_businessDay) _businessDay = QString::fromStdString(settings().businessDay(rstInstant(now)));
    return *_businessDay;
}

}  // namespace kelu
