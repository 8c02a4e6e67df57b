// Shared pieces of the database tests: a temporary folder per test, a database on a file in it,
// raw SQLite access for building fixture files. Tasks are awaited with await() of wait_outcome.h.
#pragma once

#include "support/pump_until.h"
#include "support/wait_outcome.h"

#include "data/db/app_database.h"
#include "data/db/db_connection.h"

#include <QCoro/QCoroTask>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>

namespace kelu {

// Lets the event loop run for `ms` milliseconds (queued deliveries, notifications).
inline void pumpEvents(int ms) { pumpFor(std::chrono::milliseconds(ms)); }

// A plain SQLite connection, for making and inspecting files outside the program's layer.
class RawDb {
public:
    explicit RawDb(const QString &path) {
        if (sqlite3_open(path.toUtf8().constData(), &_db) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path.toStdString();
    }
    ~RawDb() { sqlite3_close(_db); }
    RawDb(const RawDb &) = delete;
    RawDb &operator=(const RawDb &) = delete;

    sqlite3 *handle() const { return _db; }

    void exec(const std::string &sql) {
        char *error = nullptr;
        if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << (error ? error : "?") << " in: " << sql;
            sqlite3_free(error);
        }
    }
    // Runs `sql` and returns the engine's result code (for statements expected to fail).
    int tryExec(const std::string &sql) { return sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr); }

    // The first column of the first row as text ("" for none or NULL).
    std::string text(const std::string &sql) {
        sqlite3_stmt *stmt = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(_db) << " in: " << sql;
            return out;
        }
        if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
            out = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return out;
    }
    long long number(const std::string &sql) {
        const std::string value = text(sql);
        return value.empty() ? 0 : std::stoll(value);
    }

private:
    sqlite3 *_db = nullptr;
};

// The stored statement of every table or index (`type`) of the file, by name.
inline std::map<std::string, std::string> storedStatements(RawDb &raw, const char *type) {
    std::map<std::string, std::string> out;
    sqlite3_stmt *stmt = nullptr;
    const std::string sql = std::string("SELECT name, sql FROM sqlite_master WHERE type = '") + type +
                            "' AND sql IS NOT NULL AND name NOT LIKE 'sqlite_%'";
    EXPECT_EQ(sqlite3_prepare_v2(raw.handle(), sql.c_str(), -1, &stmt, nullptr), SQLITE_OK);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out[reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))] =
            reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1));
    sqlite3_finalize(stmt);
    return out;
}

class DbTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(_dir.isValid()); }

    QString path(const QString &name = QStringLiteral("db.sqlite")) const { return _dir.filePath(name); }

    // A database on `file` (opened at its first job).
    std::unique_ptr<AppDatabase> openDb(const QString &file) {
        return std::make_unique<AppDatabase>(DatabaseWorker::forFile(file));
    }
    AppDatabase &db() {
        if (!_db) _db = openDb(path());
        return *_db;
    }

    QTemporaryDir _dir;
    std::unique_ptr<AppDatabase> _db;
};

}  // namespace kelu
