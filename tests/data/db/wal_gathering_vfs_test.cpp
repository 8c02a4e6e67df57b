// The log's writes gathered per commit: what a commit wrote is in the file by the time the commit
// returns, for a connection of the plain file layer to read; a reader on another thread never
// sees half a transaction; a transaction that spilled pages into the log and was rolled back
// leaves nothing behind.
#include "data/db/db_connection.h"

#include "db_test_support.h"

#include <QFileInfo>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace kelu {

namespace {

std::unique_ptr<DbConnection> openLogged(const QString &path) {
    auto db = DbConnection::open(path);
    db->executeScript(QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                                     "CREATE TABLE t (id INTEGER PRIMARY KEY, v BLOB)"));
    return db;
}

void insertRows(DbConnection &db, int rows, int bytes) {
    db.transaction([&] {
        for (int r = 0; r < rows; ++r) db.execute(QStringLiteral("INSERT INTO t (v) VALUES (randomblob(?))"), {db::SqlValue(std::int64_t(bytes))});
    });
}

TEST(WalGatheringVfsTest, ACommitIsInTheFileWhenItReturns) {
    struct Shape {
        const char *name;
        int rows;
        int bytes;
    };
    // One small page; twenty pages; some 150 pages (more than one write of the platform's layer
    // takes); some 1,500 pages (more than the layer holds back at once).
    for (const Shape &shape : {Shape{"one row", 1, 100}, Shape{"twenty pages", 20, 3000}, Shape{"150 pages", 150, 3000},
                               Shape{"1,500 pages", 1500, 3000}}) {
        SCOPED_TRACE(shape.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("db.sqlite"));
        auto db = openLogged(path);
        RawDb plain(path);  // the platform's own layer, which sees only what is in the file
        for (int round = 1; round <= 3; ++round) {
            insertRows(*db, shape.rows, shape.bytes);
            EXPECT_EQ(plain.text("SELECT count(*) FROM t"), std::to_string(round * shape.rows));
            EXPECT_EQ(plain.text("SELECT sum(length(v)) FROM t"), std::to_string(std::int64_t(round) * shape.rows * shape.bytes));
        }
        EXPECT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
        db.reset();
        EXPECT_EQ(plain.text("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(plain.text("SELECT count(*) FROM t"), std::to_string(3 * shape.rows));
    }
}

TEST(WalGatheringVfsTest, AReaderOnAnotherThreadSeesOnlyWholeTransactions) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db.sqlite"));
    auto db = openLogged(path);
    db->executeScript(QStringLiteral("CREATE TABLE ledger (id INTEGER PRIMARY KEY, amount INTEGER, memo BLOB)"));
    std::atomic<bool> done = false;
    std::atomic<int> reads = 0;
    std::string broken;
    std::thread reader([&] {
        RawDb plain(path);
        while (!done) {
            // Each transaction books an amount and its opposite: any read sees both or neither.
            const std::string sum = plain.text("SELECT coalesce(sum(amount), 0) || '/' || (count(*) % 2) FROM ledger");
            if (sum != "0/0" && broken.empty()) broken = sum;
            ++reads;
        }
    });
    // Enough pages for the log to pass the copy threshold, so the checkpointer runs as well.
    for (int i = 1; i <= 400; ++i) {
        db->transaction([&] {
            db->execute(QStringLiteral("INSERT INTO ledger (amount, memo) VALUES (?, randomblob(3000))"), {db::SqlValue(std::int64_t(i))});
            db->execute(QStringLiteral("INSERT INTO ledger (amount, memo) VALUES (?, randomblob(3000))"), {db::SqlValue(std::int64_t(-i))});
        });
    }
    while (reads < 10) std::this_thread::yield();
    done = true;
    reader.join();
    EXPECT_EQ(broken, "");
    db.reset();
    RawDb plain(path);
    EXPECT_EQ(plain.text("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(plain.text("SELECT count(*) FROM ledger"), "800");
}

TEST(WalGatheringVfsTest, ARolledBackTransactionThatSpilledIntoTheLogLeavesNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db.sqlite"));
    auto db = openLogged(path);
    // A cache of ten pages: a long transaction writes its pages into the log before its commit.
    db->executeScript(QStringLiteral("PRAGMA cache_size = 10"));
    insertRows(*db, 5, 3000);
    EXPECT_THROW(db->transaction([&] {
        for (int r = 0; r < 400; ++r) db->execute(QStringLiteral("INSERT INTO t (v) VALUES (randomblob(3000))"));
        db->execute(QStringLiteral("UPDATE t SET v = randomblob(10) WHERE id <= 5"));
        throw std::runtime_error("given up");
    }),
                 std::runtime_error);
    insertRows(*db, 3, 3000);
    RawDb plain(path);
    EXPECT_EQ(plain.text("SELECT count(*) FROM t"), "8");
    EXPECT_EQ(plain.text("SELECT min(length(v)) FROM t"), "3000");
    db.reset();
    EXPECT_EQ(plain.text("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(plain.text("SELECT count(*) FROM t"), "8");
}

}  // namespace

}  // namespace kelu
