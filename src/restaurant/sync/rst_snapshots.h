// RstSnapshots: the JSON objects the cloud receives for the hub's sessions, orders, bills,
// reservations, kitchen tickets and events, read from the current rows at the moment of sending
// (an outbox row names only the entity). It only reads.
//
// Value forms: times are UTC ISO-8601 texts with milliseconds and "Z" (null for none), money and
// quantities JSON reals, counters and ids JSON integers; keys are written in the cloud's order.
// The synchronous readers run inside a database job (the outbox sender builds a whole batch in
// one); the tasks post one job each.
#pragma once

#include "data/db/tables/restaurant/hub_log_tables.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace kelu {

class AppDatabase;
class DbConnection;

class RstSnapshots {
public:
    using Json = nlohmann::ordered_json;

    explicit RstSnapshots(AppDatabase &db) : _db(db) {}

    // The snapshot for the type "session", "order", "bill" or "reservation" (any case); null
    // for another type or a missing row.
    static Json build(DbConnection &c, const QString &entityType, const QString &uuid);
    static Json session(DbConnection &c, const QString &uuid);
    static Json order(DbConnection &c, const QString &uuid);
    static Json bill(DbConnection &c, const QString &uuid);
    static Json reservation(DbConnection &c, const QString &uuid);
    // The kitchen tickets of these orders (an empty array for none).
    static Json ticketsOfOrders(DbConnection &c, const std::vector<QString> &orderUuids);
    // The event rows with these ids, by seq.
    static std::vector<RstEvent> events(DbConnection &c, const std::vector<QString> &eventIds);
    static Json eventJson(const RstEvent &event, const std::optional<QString> &hubDeviceUuid);
    static std::optional<QString> billOfPayment(DbConnection &c, const QString &paymentUuid);
    // The numbers of the tables the session sits at now (all it used once none is open), "+"
    // between them; null when there are none.
    static Json tableLabel(DbConnection &c, const QString &sessionUuid);
    // The tax mode of the first item of the bill's orders; null without bill, order or item.
    static Json pricesIncludeTax(DbConnection &c, const QString &billUuid);

    QCoro::Task<Json> build(QString entityType, QString uuid);

private:
    AppDatabase &_db;
};

}  // namespace kelu
