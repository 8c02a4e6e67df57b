// The files that hold the user's data (preferences, the database with its -wal and -shm, the
// logs) are created 0600 in 0700 folders, and ones left open to others are tightened when they
// are opened at start-up.
#include "core/logging/file_log_sink.h"
#include "core/logging/log_record.h"
#include "core/services/preference_store.h"
#include "data/db/db_connection.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace kelu {

namespace fs = std::filesystem;

namespace {

constexpr fs::perms kFile = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms kFolder = fs::perms::owner_all;
constexpr fs::perms kOpenFile = kFile | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kOpenFolder =
    kFolder | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

fs::perms mode(const fs::path &p) { return fs::status(p).permissions() & fs::perms::mask; }

void useDatabase(const fs::path &file) {
    auto db = DbConnection::open(QString::fromStdString(file.string()));
    db->executeScript(QStringLiteral("PRAGMA journal_mode = WAL; CREATE TABLE IF NOT EXISTS t(x);"
                                     "INSERT INTO t VALUES (1);"));
    // The -wal and -shm files exist while the connection is open.
    ASSERT_TRUE(fs::exists(file.string() + "-wal"));
    ASSERT_TRUE(fs::exists(file.string() + "-shm"));
    for (const char *suffix : {"", "-wal", "-shm"})
        EXPECT_EQ(mode(file.string() + suffix), kFile) << file << suffix;
}

void usePreferences(const fs::path &file) {
    auto store = PreferenceStore::open(QString::fromStdString(file.string()));
    QCoro::waitFor(store->set("k", "v"));
}

void useLog(const fs::path &file) {
    FileLogSink sink(file.parent_path());
    sink.write(LogRecord(std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now()),
                         LogLevel::info, LogCategory::app, "x"));
}

struct Case {
    const char *name;
    const char *file;  // inside a folder "data/app" of a fresh temporary folder
    std::function<void(const fs::path &)> use;
};

}  // namespace

TEST(LocalFilePermissions, CreatedPrivateAndTightenedAtStartUp) {
    const std::vector<Case> cases = {
        {"database", "db.sqlite", useDatabase},
        {"preferences", "preferences.json", usePreferences},
        {"log", "logs/app.log", useLog},
    };
    for (const Case &c : cases) {
        for (const bool existing : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (existing ? ", left open by an older run" : ", new"));
            QTemporaryDir tmp;
            ASSERT_TRUE(tmp.isValid());
            const fs::path root = tmp.path().toStdString();
            const fs::path file = root / "data" / "app" / c.file;
            if (existing) {
                c.use(file);  // made once, then opened up as an older version under umask 022 left it
                for (fs::path p = file.parent_path(); p != root; p = p.parent_path()) fs::permissions(p, kOpenFolder);
                for (const auto &entry : fs::recursive_directory_iterator(root / "data"))
                    if (entry.is_regular_file()) fs::permissions(entry.path(), kOpenFile);
                if (std::string(c.name) == "database") {
                    // A -wal left open to others by the older run.
                    std::ofstream(file.string() + "-wal").flush();
                    fs::permissions(file.string() + "-wal", kOpenFile);
                }
            }
            c.use(file);
            EXPECT_EQ(mode(file), kFile);
            EXPECT_EQ(mode(file.parent_path()), kFolder);
            if (!existing) { EXPECT_EQ(mode(root / "data"), kFolder) << "every folder made here is private"; }
        }
    }
}

}  // namespace kelu
