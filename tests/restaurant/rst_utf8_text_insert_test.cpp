// Inserts whose one text column is bound from UTF-8 bytes, on a real database file: the rows the
// typed insert writes with that text, its errors, and the statement good after a failed run.
#include "data/db/db_test_support.h"

#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/db/tables/restaurant/hub_log_tables.h"
#include "restaurant/data/rst_utf8_text_insert.h"
#include "support/wait_outcome.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kelu {

namespace {

const RstCommandLogTable &logT() { return RstCommandLogTable::instance(); }

RstCommandLogCompanion logged(const char *key, std::optional<QString> device) {
    RstCommandLogCompanion row = RstCommandLogCompanion::insert(QString::fromLatin1(key), QStringLiteral("OPEN_SESSION"),
                                                                QDateTime(QDate(2026, 3, 1), QTime(9, 30, 15), QTimeZone::utc()));
    row.deviceUuid.emplace(std::move(device));
    return row;
}

std::vector<RstCommandLogEntry> all(DbConnection &c) { return logT().select(c, {}, {logT().idempotencyKey.asc()}); }

class RstUtf8TextInsertTest : public DbTest {
protected:
    template <typename F> auto onWorker(F &&job) { return await(db().run(std::forward<F>(job))); }
};

} // namespace

TEST_F(RstUtf8TextInsertTest, WritesTheRowsTheTypedInsertWrites) {
    static const RstUtf8TextInsert insert(logT(), logT().resultJson);
    struct Case {
        const char *key;
        std::optional<QString> device;
        std::string json;
    };
    const std::vector<Case> cases = {
        {"a", QStringLiteral("dev-1"), R"({"uuid":"s1","already_open":false})"},
        {"b", std::nullopt, "{\"name\":\"\xd8\xa8\xd8\xb1\xd8\xba\xd8\xb1\",\"he\":\"\xd7\x91\xd7\x95\xd7\xa8\xd7\x92\xd7\xa8\",\"e\":\"\xf0\x9f\x8d\x94\"}"},
        {"c", QStringLiteral("dev-2"), "{}"},
        {"d", QStringLiteral("dev-3"), ""},  // an empty text is still a text, not NULL
    };
    std::unique_ptr<AppDatabase> twin = openDb(path(QStringLiteral("twin.sqlite")));
    for (const Case &k : cases) {
        onWorker([&](DbConnection &c) {
            RstCommandLogCompanion row = logged(k.key, k.device);
            row.resultJson = QString();
            insert.run(c, row, k.json);
        });
        await(twin->run([&](DbConnection &c) {
            RstCommandLogCompanion row = logged(k.key, k.device);
            row.resultJson = QString::fromStdString(k.json);
            logT().insert(c, row);
        }));
    }
    const auto kept = onWorker([](DbConnection &c) { return all(c); });
    ASSERT_EQ(kept.size(), cases.size());
    EXPECT_EQ(kept, await(twin->run([](DbConnection &c) { return all(c); })));
    // The bytes as given, read back raw.
    const auto raw = onWorker([](DbConnection &c) {
        return std::get<QString>(c.queryValue(QStringLiteral("SELECT result_json FROM rst_command_log WHERE idempotency_key = 'b'")));
    });
    EXPECT_EQ(raw.toStdString(), cases[1].json);
    EXPECT_EQ(onWorker([](DbConnection &c) {
                  return std::get<std::int64_t>(c.queryValue(
                      QStringLiteral("SELECT COUNT(*) FROM rst_command_log WHERE result_json = '' AND typeof(result_json) = 'text'")));
              }),
              1);
}

TEST_F(RstUtf8TextInsertTest, RefusesWhatTheTypedInsertRefusesAndRunsCleanAfter) {
    static const RstUtf8TextInsert insert(logT(), logT().resultJson);
    onWorker([&](DbConnection &c) {
        RstCommandLogCompanion row = logged("k1", QStringLiteral("dev-1"));
        row.resultJson = QString();
        insert.run(c, row, R"({"n":1})");
        // The same key again: the engine's error, nothing written.
        EXPECT_THROW(insert.run(c, row, R"({"n":2})"), DbError);
        // The text's column not given: refused, nothing written.
        RstCommandLogCompanion without = logged("k2", QStringLiteral("dev-1"));
        EXPECT_THROW(insert.run(c, without, R"({"n":3})"), DbError);
        // A required column missing: the typed insert's error.
        RstCommandLogCompanion missing;
        missing.idempotencyKey = QStringLiteral("k3");
        missing.resultJson = QString();
        std::string kept, typed;
        try {
            insert.run(c, missing, "{}");
        } catch (const DbError &e) {
            kept = e.what();
        }
        try {
            logT().insert(c, missing);
        } catch (const DbError &e) {
            typed = e.what();
        }
        EXPECT_FALSE(kept.empty());
        EXPECT_EQ(kept, typed);
        // The statement, cleared after the failed runs, writes the next row with its own values.
        RstCommandLogCompanion next = logged("k4", std::nullopt);
        next.resultJson = QString();
        insert.run(c, next, R"({"n":4})");
        const std::vector<RstCommandLogEntry> rows = all(c);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].resultJson, QStringLiteral(R"({"n":1})"));
        EXPECT_EQ(rows[1].idempotencyKey, QStringLiteral("k4"));
        EXPECT_EQ(rows[1].resultJson, QStringLiteral(R"({"n":4})"));
        EXPECT_FALSE(rows[1].deviceUuid);
    });
}

}  // namespace kelu
