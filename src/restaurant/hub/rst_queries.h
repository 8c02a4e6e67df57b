// RstQueries: the read models of the restaurant screens, also answered over the LAN: the floor
// with the live state of every table, and the detail of one table session with its bill. Reads
// do not pass the command queue and run outside any transaction.
#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

class AppDatabase;

class RstQueries {
public:
    using Json = nlohmann::ordered_json;
    using Clock = std::function<QDateTime()>;

    explicit RstQueries(AppDatabase &db, Clock now = {});

    // "areas" and "tables" (each with "status", its due "reservation" and "session" summary).
    QCoro::Task<Json> floor();
    // "session", "orders", then "bill", "shares" and "payments"; none for an unknown uuid.
    QCoro::Task<std::optional<Json>> sessionDetail(QString sessionUuid);

private:
    AppDatabase &_db;
    Clock _now;
};
