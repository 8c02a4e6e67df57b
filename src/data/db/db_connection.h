// The one SQLite connection, used only on the database worker. Storage code is synchronous over
// it: raw statements, cached prepared statements, transactions (nested ones as savepoints) and
// the record of which tables the committed writes touched.
#pragma once

#include "data/db/db_statement.h"
#include "data/db/sql_value.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace kelu {

class WalCheckpointer;

namespace db {
struct TableInfo;
}

class DbConnection {
public:
    // Opens (creating when missing) the file at `path`, creating its folder with its parents
    // first. Throws DbError (Open) when that fails.
    static std::unique_ptr<DbConnection> open(const QString &path);
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    sqlite3 *handle() const { return _db; }
    QString path() const { return _path; }

    // Runs one or more statements without parameters or results.
    void executeScript(const QString &sql);
    // Runs one statement with its arguments; returns the number of rows it changed.
    std::int64_t execute(const QString &sql, const std::vector<db::SqlValue> &args = {});
    // Runs a query and hands each row to `onRow`.
    void query(const QString &sql, const std::vector<db::SqlValue> &args,
               const std::function<void(DbStatement &row)> &onRow);
    // The first column of the first row, or NULL when there is none.
    db::SqlValue queryValue(const QString &sql, const std::vector<db::SqlValue> &args = {});

    // A prepared statement for `sql`, kept for later runs; reset when the lease ends.
    StatementLease statement(const QString &sql);
    // The same for statements the typed layer builds: found by (table, form, columns) without
    // building the text again.
    struct StatementKey {
        const db::TableInfo *table;
        int form;
        std::uint64_t columns;
        bool operator==(const StatementKey &) const = default;
    };
    StatementLease statement(const StatementKey &key, const std::function<QString()> &buildSql);

    std::int64_t lastInsertRowid() const;
    std::int64_t changes() const;

    // Runs `fn` in a transaction and returns its result. Outside a transaction this is
    // BEGIN IMMEDIATE … COMMIT; inside one it is a savepoint, whose writes become permanent only
    // with the outer commit and whose failure undoes only its own writes. Any exception leaving
    // `fn` rolls back (to the savepoint) and reaches the caller.
    template <typename F>
    auto transaction(F &&fn) -> std::invoke_result_t<F &> {
        beginLevel();
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<F &>>) {
                fn();
                commitLevel();
            } else {
                auto result = fn();
                commitLevel();
                return result;
            }
        } catch (...) {
            rollbackLevel();
            throw;
        }
    }
    int transactionDepth() const { return int(_levels.size()); }

    // Notes a write to `table`; told to watchers once it is committed.
    void markChanged(const char *table);
    void markChanged(const QString &table);
    // The tables of every write committed since the last call.
    QSet<QString> takeCommittedChanges();
    // Whether the engine holds a transaction that this connection did not open.
    bool inForeignTransaction() const;
    // Rolls back such a transaction.
    void rollbackForeignTransaction();

    int userVersion();
    void setUserVersion(int version);

private:
    DbConnection(sqlite3 *db, QString path, bool onDisk);
    static void onUpdate(void *self, int op, const char *database, const char *table, long long rowid);
    static int onWalCommit(void *self, sqlite3 *db, const char *database, int frames);

    void beginLevel();
    void commitLevel();
    void rollbackLevel();
    QSet<QString> &currentChanges();

    struct KeyHash {
        std::size_t operator()(const StatementKey &k) const noexcept;
    };

    sqlite3 *_db;
    QString _path;
    std::unordered_map<QString, std::unique_ptr<DbStatement>> _bySql;
    std::unordered_map<StatementKey, std::unique_ptr<DbStatement>, KeyHash> _byKey;
    std::vector<QSet<QString>> _levels; // the tables written at each open level
    QSet<QString> _committed;
    QByteArray _lastTable; // the last table the update hook saw, to skip repeats cheaply
    std::unique_ptr<WalCheckpointer> _checkpointer; // started when the log first needs copying
    int _framesAsked = 0; // the log's length in pages when its copy was last asked for
};

}  // namespace kelu
