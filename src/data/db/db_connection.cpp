#include "data/db/db_connection.h"

#include "core/utils/owner_only_files.h"
#include "data/db/connection_kept.h"
#include "data/db/db_error.h"
#include "data/db/wal_checkpointer.h"
#include "data/db/wal_gathering_vfs.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

namespace kelu {

namespace {

constexpr std::size_t kMaxCachedSql = 256;
// The log's copy back into the file is asked of the checkpointer's thread each time this many
// pages were added to it since the last request (the engine's own default copy point). The engine
// starts the log again from its beginning only when a transaction begins with all of it copied,
// which a copy made beside a steady stream of commits never sees: once the log holds
// kCopyHereFrames pages, the committing connection copies what is left by itself (little, the
// thread having copied the rest), and the next transaction starts the log again.
constexpr int kCheckpointFrames = 1000;
constexpr int kCopyHereFrames = 8 * kCheckpointFrames;

std::string engineMessage(sqlite3 *db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Runs one statement without parameters over the connection's statement cache.
void runCached(DbConnection &connection, const QString &sql) {
    auto lease = connection.statement(sql);
    while (lease->step()) {
    }
}

// What each connection keeps beside its rows (connection_kept.h), for the connections that
// asked: the tables watched with their counts, and the kept data.
struct ConnectionKept {
    struct Watched {
        std::string table;
        std::uint64_t stamp = 0;
    };
    std::vector<Watched> watched;
    std::int64_t fileVersion = -1; // PRAGMA data_version at the last tableStamp
    std::unordered_map<std::type_index, std::shared_ptr<void>> data;
};

std::mutex keptLock;
std::unordered_map<const DbConnection *, std::unique_ptr<ConnectionKept>> keptByConnection;
// How many connections watch a table: writes of the others pass without a look.
std::atomic<int> watchingConnections{0};

ConnectionKept *keptOf(const DbConnection *c) {
    if (watchingConnections.load(std::memory_order_relaxed) == 0) return nullptr;
    const std::lock_guard<std::mutex> hold(keptLock);
    const auto it = keptByConnection.find(c);
    return it == keptByConnection.end() ? nullptr : it->second.get();
}

ConnectionKept &keptMade(const DbConnection *c) {
    const std::lock_guard<std::mutex> hold(keptLock);
    std::unique_ptr<ConnectionKept> &kept = keptByConnection[c];
    if (!kept) {
        kept = std::make_unique<ConnectionKept>();
        watchingConnections.fetch_add(1);
    }
    return *kept;
}

void stampWrite(const DbConnection *c, const char *table) {
    if (ConnectionKept *kept = keptOf(c))
        for (ConnectionKept::Watched &w : kept->watched)
            if (w.table == table) ++w.stamp;
}

void stampAll(const DbConnection *c) {
    if (ConnectionKept *kept = keptOf(c))
        for (ConnectionKept::Watched &w : kept->watched) ++w.stamp;
}

void forget(const DbConnection *c) {
    std::unique_ptr<ConnectionKept> gone;
    const std::lock_guard<std::mutex> hold(keptLock);
    const auto it = keptByConnection.find(c);
    if (it == keptByConnection.end()) return;
    gone = std::move(it->second);
    keptByConnection.erase(it);
    watchingConnections.fetch_sub(1);
}

} // namespace

std::uint64_t db::tableStamp(DbConnection &c, const char *table) {
    ConnectionKept &kept = keptMade(&c);
    // Commits of other connections to the file move the engine's data version.
    const db::SqlValue version = c.queryValue(QStringLiteral("PRAGMA data_version"));
    const std::int64_t now = std::get_if<std::int64_t>(&version) ? std::get<std::int64_t>(version) : 0;
    if (now != kept.fileVersion) {
        kept.fileVersion = now;
        for (ConnectionKept::Watched &w : kept.watched) ++w.stamp;
    }
    for (const ConnectionKept::Watched &w : kept.watched)
        if (w.table == table) return w.stamp;
    kept.watched.push_back(ConnectionKept::Watched{table, 0});
    return 0;
}

std::shared_ptr<void> &db::keptSlot(DbConnection &c, std::type_index type) { return keptMade(&c).data[type]; }

std::unique_ptr<DbConnection> DbConnection::open(const QString &path) {
    const QFileInfo info(path);
    const bool onDisk = !path.isEmpty() && !path.startsWith(QLatin1Char(':')) && !path.startsWith(QStringLiteral("file:"));
    if (onDisk) {
        // The database holds sales and customers: the user's alone. A new file is made 0600 before
        // the engine opens it (its -wal and -shm take the main file's mode); files left readable to
        // others by an older version are tightened here, at every start.
        if (!ownerOnly::makeFolder(info.absolutePath().toStdU16String()))
            throw DbError(DbError::Kind::Open,
                          "cannot create the database folder " + info.absolutePath().toStdString());
        ownerOnly::createFile(path.toStdU16String());
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            ownerOnly::tighten((path + QLatin1String(suffix)).toStdU16String());
    }
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   walGatheringVfsName());
    if (rc != SQLITE_OK) {
        const std::string message = "cannot open the database " + path.toStdString() + ": " + engineMessage(db);
        sqlite3_close_v2(db);
        throw DbError(DbError::Kind::Open, message, rc);
    }
    sqlite3_extended_result_codes(db, 1);
    return std::unique_ptr<DbConnection>(new DbConnection(db, path, onDisk));
}

DbConnection::DbConnection(sqlite3 *db, QString path, bool onDisk) : _db(db), _path(std::move(path)) {
    sqlite3_update_hook(_db, &DbConnection::onUpdate, this);
    // In place of the engine's copy at commit: a file on disk has its log copied by a thread of
    // its own. (The hook is heard only in write-ahead mode.)
    if (onDisk) sqlite3_wal_hook(_db, &DbConnection::onWalCommit, this);
}

int DbConnection::onWalCommit(void *self, sqlite3 *db, const char *database, int frames) {
    auto *connection = static_cast<DbConnection *>(self);
    // A log shorter than at the last request was started again from its beginning.
    if (frames < connection->_framesAsked) connection->_framesAsked = 0;
    if (frames >= kCopyHereFrames) {
        // Answered at once with nothing done while the thread is copying; a later commit tries again.
        sqlite3_wal_checkpoint_v2(db, database, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return SQLITE_OK;
    }
    if (frames - connection->_framesAsked < kCheckpointFrames) return SQLITE_OK;
    if (!connection->_checkpointer)
        connection->_checkpointer = std::make_unique<WalCheckpointer>(connection->_path.toUtf8());
    // A copy under way takes the pages added since it began with the next request.
    WalCheckpointer &checkpointer = *connection->_checkpointer;
    if (checkpointer.failed()) sqlite3_wal_checkpoint_v2(db, database, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    else if (checkpointer.busy()) return SQLITE_OK;
    else checkpointer.request();
    connection->_framesAsked = frames;
    return SQLITE_OK;
}

DbConnection::~DbConnection() {
    _checkpointer.reset(); // before the close, which copies what is left and removes the log
    forget(this);
    _bySql.clear();
    _byKey.clear();
    sqlite3_close_v2(_db);
}

void DbConnection::onUpdate(void *self, int, const char *, const char *table, long long) {
    static_cast<DbConnection *>(self)->markChanged(table);
}

void DbConnection::markChanged(const char *table) {
    stampWrite(this, table);
    if (_lastTable == table) return; // already noted at this level
    _lastTable = table;
    currentChanges().insert(QString::fromUtf8(table));
}

void DbConnection::markChanged(const QString &table) {
    const QByteArray name = table.toUtf8();
    stampWrite(this, name.constData());
    if (_lastTable == name) return;
    _lastTable = name;
    currentChanges().insert(table);
}

QSet<QString> &DbConnection::currentChanges() { return _levels.empty() ? _committed : _levels.back(); }

QSet<QString> DbConnection::takeCommittedChanges() {
    _lastTable.clear();
    return std::exchange(_committed, {});
}

void DbConnection::executeScript(const QString &sql) {
    char *error = nullptr;
    const int rc = sqlite3_exec(_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const std::string message = error ? error : engineMessage(_db);
        sqlite3_free(error);
        throw DbError(DbError::Kind::Engine, message, rc);
    }
}

StatementLease DbConnection::statement(const QString &sql) {
    auto it = _bySql.find(sql);
    if (it == _bySql.end()) {
        // Texts that vary (IN lists of any length) must not make the cache grow without end.
        if (_bySql.size() >= kMaxCachedSql) std::erase_if(_bySql, [](const auto &entry) { return !entry.second->busy; });
        it = _bySql.emplace(sql, std::make_unique<DbStatement>(_db, sql.toUtf8())).first;
    }
    if (it->second->busy) return StatementLease(nullptr, std::make_unique<DbStatement>(_db, sql.toUtf8()));
    return StatementLease(it->second.get(), nullptr);
}

std::size_t DbConnection::KeyHash::operator()(const StatementKey &k) const noexcept {
    std::size_t h = std::hash<const void *>()(k.table);
    h ^= std::hash<std::uint64_t>()(k.columns) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= std::size_t(k.form) * 0x100000001b3ULL;
    return h;
}

StatementLease DbConnection::statement(const StatementKey &key, const std::function<QString()> &buildSql) {
    auto it = _byKey.find(key);
    if (it == _byKey.end())
        it = _byKey.emplace(key, std::make_unique<DbStatement>(_db, buildSql().toUtf8())).first;
    if (it->second->busy)
        return StatementLease(nullptr, std::make_unique<DbStatement>(_db, buildSql().toUtf8()));
    return StatementLease(it->second.get(), nullptr);
}

std::int64_t DbConnection::execute(const QString &sql, const std::vector<db::SqlValue> &args) {
    auto lease = statement(sql);
    lease->bindAll(args);
    while (lease->step()) {
    }
    return changes();
}

void DbConnection::query(const QString &sql, const std::vector<db::SqlValue> &args,
                         const std::function<void(DbStatement &)> &onRow) {
    auto lease = statement(sql);
    lease->bindAll(args);
    while (lease->step()) onRow(*lease);
}

db::SqlValue DbConnection::queryValue(const QString &sql, const std::vector<db::SqlValue> &args) {
    auto lease = statement(sql);
    lease->bindAll(args);
    return lease->step() ? lease->value(0) : db::SqlValue{};
}

std::int64_t DbConnection::lastInsertRowid() const { return sqlite3_last_insert_rowid(_db); }
std::int64_t DbConnection::changes() const { return sqlite3_changes64(_db); }

void DbConnection::beginLevel() {
    // The transaction statements are prepared once and kept, like every other statement.
    if (_levels.empty()) {
        if (inForeignTransaction())
            throw DbError(DbError::Kind::Usage, "a transaction was opened with a raw BEGIN");
        runCached(*this, QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        runCached(*this, QStringLiteral("SAVEPOINT kelu_sp_%1").arg(_levels.size()));
    }
    _levels.emplace_back();
    _lastTable.clear();
}

void DbConnection::commitLevel() {
    const std::size_t depth = _levels.size() - 1;
    if (depth == 0) runCached(*this, QStringLiteral("COMMIT"));
    else runCached(*this, QStringLiteral("RELEASE kelu_sp_%1").arg(depth));
    QSet<QString> written = std::move(_levels.back());
    _levels.pop_back();
    currentChanges().unite(written);
    _lastTable.clear();
}

void DbConnection::rollbackLevel() {
    const std::size_t depth = _levels.size() - 1;
    _levels.pop_back();
    _lastTable.clear();
    stampAll(this); // what was read inside the level may be undone now
    // The engine may already have ended the transaction by itself (disk full, I/O error); then
    // there is nothing left to roll back, and the outer levels' commit fails in turn.
    if (sqlite3_get_autocommit(_db)) return;
    if (depth == 0) {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        const QByteArray name = "kelu_sp_" + QByteArray::number(qulonglong(depth));
        sqlite3_exec(_db, ("ROLLBACK TO " + name + "; RELEASE " + name).constData(), nullptr, nullptr,
                     nullptr);
    }
}

bool DbConnection::inForeignTransaction() const { return _levels.empty() && !sqlite3_get_autocommit(_db); }

void DbConnection::rollbackForeignTransaction() {
    // Its marks stay: telling watchers of a table that did not change costs only a re-read.
    sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    stampAll(this);
}

int DbConnection::userVersion() {
    const auto value = queryValue(QStringLiteral("PRAGMA user_version"));
    return int(std::get_if<std::int64_t>(&value) ? std::get<std::int64_t>(value) : 0);
}

void DbConnection::setUserVersion(int version) {
    executeScript(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

}  // namespace kelu
