// The write-ahead log of a file is copied back by the checkpointer's thread while commits go on:
// the copy reaches the main file, and closing (also in the middle of a copy) loses no row and
// leaves no log behind.
#include "data/db/db_connection.h"

#include "db_test_support.h"
#include "support/pump_until.h"

#include <QFileInfo>

namespace kelu {

namespace {

constexpr qint64 kPage = 4096;

// `commits` transactions of 20 rows of 3,000 bytes each (some 20 pages of log a commit).
void writeRows(DbConnection &db, int commits) {
    for (int i = 0; i < commits; ++i)
        db.transaction([&] {
            for (int r = 0; r < 20; ++r) db.execute(QStringLiteral("INSERT INTO t (v) VALUES (randomblob(3000))"));
        });
}

std::unique_ptr<DbConnection> openLogged(const QString &path) {
    auto db = DbConnection::open(path);
    db->executeScript(QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                                     "CREATE TABLE t (id INTEGER PRIMARY KEY, v BLOB)"));
    return db;
}

void expectAllRows(const QString &path, int rows) {
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal"))) << "the last close copies the log and removes it";
    RawDb raw(path);
    EXPECT_EQ(raw.text("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(raw.text("SELECT count(*) FROM t"), std::to_string(rows));
}

TEST(WalCheckpointerTest, CopiesTheLogBackWhileCommitsGoOn) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db.sqlite"));
    auto db = openLogged(path);
    const qint64 before = QFileInfo(path).size();
    writeRows(*db, 60); // past the 1,000 pages at which a copy is asked for
    EXPECT_TRUE(pumpUntil([&] { return QFileInfo(path).size() >= before + 500 * kPage; }))
        << "no copy reached the main file";
    writeRows(*db, 60); // commits go on after a copy
    db.reset();
    expectAllRows(path, 120 * 20);
}

TEST(WalCheckpointerTest, ClosingDuringACopyLosesNothing) {
    for (int commits : {51, 60, 120}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("db.sqlite"));
        auto db = openLogged(path);
        writeRows(*db, commits); // the last commits ask for a copy; the close follows at once
        db.reset();
        expectAllRows(path, commits * 20);
    }
}

} // namespace

}  // namespace kelu
