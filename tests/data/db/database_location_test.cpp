// Where the database lies: the portable marker, the per-user folder, and the one-time
// carry-over of an older file, whose failure is logged and loses no sale.
#include "db_test_support.h"

#include "core/logging/app_logger.h"
#include "core/logging/log_record.h"
#include "core/logging/log_sink.h"
#include "data/db/database_location.h"
#include "data/db/tables/sale_invoices.h"

#include <QDir>
#include <QFile>

#include <mutex>

namespace kelu {

namespace {

// Records what reaches the process-wide logger (installed once for the whole test program).
class CapturingSink : public LogSink {
public:
    static CapturingSink &installed() {
        static CapturingSink *sink = [] {
            auto owned = std::make_unique<CapturingSink>();
            CapturingSink *raw = owned.get();
            AppLogger::instance().addSink(std::move(owned));
            return raw;
        }();
        return *sink;
    }
    void write(const LogRecord &record) override {
        std::lock_guard lock(_mutex);
        _records.push_back({record.level(), record.msg(), record.error().value_or("")});
    }
    struct Entry {
        LogLevel level;
        std::string msg;
        std::string error;
    };
    std::vector<Entry> take() {
        std::lock_guard lock(_mutex);
        return std::exchange(_records, {});
    }

private:
    std::mutex _mutex;
    std::vector<Entry> _records;
};

class DatabaseLocationTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        CapturingSink::installed().take();
        QDir(_dir.path()).mkpath(QStringLiteral("app"));
    }
    QString exeDir() const { return _dir.filePath(QStringLiteral("app")); }
    QString userDir() const { return _dir.filePath(QStringLiteral("user")); }
    DatabaseLocation location() const { return DatabaseLocation(exeDir(), userDir()); }

    // An old database beside the executable holding one sale, whose row is only in the log.
    void makePortableFile() {
        { // made by the program, then closed
            auto database = openDb(location().portablePath());
            await(database->run([](DbConnection &) {}));
        }
        RawDb raw(location().portablePath());
        int off = 0;
        sqlite3_db_config(raw.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, &off);
        raw.exec("INSERT INTO sale_invoices (client_uuid, manual_number, created_at) VALUES ('old', 'S-1', 1)");
    }

    std::vector<SaleInvoice> invoicesAt(const QString &file) {
        auto database = openDb(file);
        return await(database->run([](DbConnection &c) { return AppDatabase::saleInvoices().select(c); }));
    }
};

void touch(const QString &file) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST_F(DatabaseLocationTest, TheMarkerFileSelectsThePortablePlace) {
    touch(QDir(exeDir()).filePath(QStringLiteral("kelu.portable")));
    const QString chosen = location().resolve();
    EXPECT_EQ(chosen, QDir(exeDir()).filePath(QStringLiteral("data/db.sqlite")));
    EXPECT_FALSE(QFileInfo::exists(QDir(exeDir()).filePath(QStringLiteral("data"))));
    // The first statement makes the folder and the file; the per-user folder is not touched.
    EXPECT_TRUE(invoicesAt(chosen).empty());
    EXPECT_TRUE(QFileInfo::exists(chosen));
    EXPECT_FALSE(QFileInfo::exists(userDir()));
}

TEST_F(DatabaseLocationTest, AMarkerThatIsAFolderDoesNotCount) {
    QDir(exeDir()).mkpath(QStringLiteral("kelu.portable"));
    EXPECT_EQ(location().resolve(), location().installedPath());
}

TEST_F(DatabaseLocationTest, TheMarkerIgnoresThePerUserFileAndLeavesItAlone) {
    QDir().mkpath(userDir());
    RawDb(location().installedPath()).exec("CREATE TABLE mark (x); PRAGMA user_version = 7");
    touch(QDir(exeDir()).filePath(QStringLiteral("kelu.portable")));
    EXPECT_EQ(location().resolve(), location().portablePath());
    QFile::remove(QDir(exeDir()).filePath(QStringLiteral("kelu.portable")));
    EXPECT_EQ(location().resolve(), location().installedPath());
    EXPECT_EQ(RawDb(location().installedPath()).number("PRAGMA user_version"), 7);
}

TEST_F(DatabaseLocationTest, AnOlderFileIsCarriedOverOnceWithItsLog) {
    makePortableFile();
    ASSERT_TRUE(QFileInfo::exists(location().portablePath() + QStringLiteral("-wal")));
    const QString chosen = location().resolve();
    EXPECT_EQ(chosen, location().installedPath());
    EXPECT_TRUE(QFileInfo::exists(chosen + QStringLiteral("-wal")));
    EXPECT_TRUE(QFileInfo::exists(location().portablePath())); // the old files stay
    const auto invoices = invoicesAt(chosen);
    ASSERT_EQ(invoices.size(), 1u);
    EXPECT_EQ(invoices.front().clientUuid, QStringLiteral("old"));
    // Both files now exist: the per-user one is used and nothing is copied again.
    RawDb(location().portablePath()).exec("DELETE FROM sale_invoices");
    EXPECT_EQ(location().resolve(), chosen);
    EXPECT_EQ(invoicesAt(chosen).size(), 1u);
    EXPECT_TRUE(CapturingSink::installed().take().empty());
}

TEST_F(DatabaseLocationTest, AFailedCarryOverIsLoggedStrandsNoSaleAndIsRetried) {
    makePortableFile();
    // The per-user folder cannot be made: a file stands where it would be.
    touch(userDir());
    const QString chosen = location().resolve();
    EXPECT_EQ(chosen, location().portablePath()); // this run works on the older file in place
    const auto logged = CapturingSink::installed().take();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged.front().level, LogLevel::error);
    EXPECT_NE(logged.front().error.find("[db] "), std::string::npos);
    EXPECT_NE(logged.front().error.find(location().portablePath().toStdString()), std::string::npos);

    // A sale made in this run goes into the older file, next to the earlier ones.
    {
        auto database = openDb(chosen);
        await(database->run([](DbConnection &c) {
            AppDatabase::saleInvoices().insert(
                c, SaleInvoicesCompanion::insert(QStringLiteral("new"), QDateTime::currentDateTime()));
        }));
    }
    // The next start copies again, and both sales arrive.
    QFile::remove(userDir());
    const QString next = location().resolve();
    EXPECT_EQ(next, location().installedPath());
    EXPECT_EQ(invoicesAt(next).size(), 2u);
}

TEST_F(DatabaseLocationTest, ACopyThatFailsHalfWayLeavesNoFileOfTheSet) {
    makePortableFile();
    // The "-wal" of the source cannot be copied (it is a folder), after the main file was.
    RawDb(location().portablePath()).exec("PRAGMA wal_checkpoint(TRUNCATE)");
    const QString wal = location().portablePath() + QStringLiteral("-wal");
    QFile::remove(wal);
    QDir().mkpath(wal);
    const QString error = DatabaseLocation::copyDatabase(location().portablePath(), location().installedPath());
    EXPECT_FALSE(error.isEmpty());
    for (const char *suffix : {"", "-wal", "-shm"}) {
        EXPECT_FALSE(QFileInfo::exists(location().installedPath() + QLatin1String(suffix))) << suffix;
        EXPECT_FALSE(QFileInfo::exists(location().installedPath() + QLatin1String(suffix) + QStringLiteral(".carry")));
    }
    EXPECT_TRUE(QFileInfo::exists(location().portablePath()));
}

TEST_F(DatabaseLocationTest, AFolderThatCannotBeDeterminedFailsEveryStatement) {
    auto database = std::make_unique<AppDatabase>(std::make_unique<DatabaseWorker>(
        [] { return DatabaseLocation(QString(), QString()).resolve(); }));
    EXPECT_THROW(await(database->run([](DbConnection &) { return 1; })), DbError);
    EXPECT_THROW(await(database->run([](DbConnection &) { return 1; })), DbError);
}

}  // namespace kelu
