// The program's secure store over a platform store that fails: the first failure is logged once
// and the secrets live on in memory for the run; a platform store that answers is used as is.
#include "core/logging/app_logger.h"
#include "core/services/fallback_secure_store.h"
#include "core/services/file_secure_store.h"
#include "support/throwing_secure_store.h"
#include "support/wait_outcome.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace kelu {

namespace {

class CapturingSink : public LogSink {
public:
    explicit CapturingSink(std::vector<LogRecord> &into) : _into(into) {}
    void write(const LogRecord &record) override { _into.push_back(record); }

private:
    std::vector<LogRecord> &_into;
};

struct Fixture {
    Fixture() { logger.addSink(std::make_unique<CapturingSink>(records)); }
    std::vector<LogRecord> records;
    AppLogger logger;
};

// A fallback store whose file holds the keys starting with "pair.".
FallbackSecureStore withFile(std::unique_ptr<SecureStore> platform, const QString &path, AppLogger *logger) {
    SecureFallbackFile file;
    file.store = std::make_unique<FileSecureStore>(path);
    file.holds = [](const QString &key) { return key.startsWith(QLatin1String("pair.")); };
    return FallbackSecureStore(std::move(platform), logger, std::move(file));
}

}  // namespace

TEST(FallbackSecureStore, EveryCallOfAFailingPlatformStoreGoesOnInMemoryAndIsLoggedOnce) {
    // Whichever call fails first (a remove at sign-in, a read at start), none of them throws.
    for (const char *first : {"remove", "read", "write"}) {
        SCOPED_TRACE(first);
        Fixture f;
        auto platform = std::make_unique<ThrowingSecureStore>();
        ThrowingSecureStore *raw = platform.get();
        FallbackSecureStore store(std::move(platform), &f.logger);
        EXPECT_TRUE(store.persistent());
        const QString key = QStringLiteral("cashier_token");
        if (std::string(first) == "remove") finish(store.remove(key));
        if (std::string(first) == "read") { EXPECT_EQ(valueOf(store.read(key)), std::nullopt); }
        if (std::string(first) == "write") finish(store.write(key, QStringLiteral("t-0")));
        EXPECT_FALSE(store.persistent());

        finish(store.write(key, QStringLiteral("t-1")));
        EXPECT_EQ(valueOf(store.read(key)), QStringLiteral("t-1"));
        finish(store.remove(key));
        EXPECT_EQ(valueOf(store.read(key)), std::nullopt);
        // The platform store is not asked again once it failed.
        EXPECT_EQ(raw->calls, 1);
        ASSERT_EQ(f.records.size(), 1u);
        EXPECT_EQ(f.records.front().level(), LogLevel::warn);
        ASSERT_TRUE(f.records.front().error().has_value());
        EXPECT_FALSE(f.records.front().error()->empty());
    }
}

TEST(FallbackSecureStore, AnAnsweringPlatformStoreKeepsTheSecretsAndNothingIsLogged) {
    Fixture f;
    auto platform = std::make_unique<MemorySecureStore>();
    MemorySecureStore *raw = platform.get();
    FallbackSecureStore store(std::move(platform), &f.logger);
    finish(store.write(QStringLiteral("device_token"), QStringLiteral("d-1")));
    EXPECT_TRUE(raw->contains(QStringLiteral("device_token")));
    EXPECT_EQ(valueOf(store.read(QStringLiteral("device_token"))), QStringLiteral("d-1"));
    finish(store.remove(QStringLiteral("missing")));
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(f.records.empty());
}

// Without a platform store, the keys given to the file outlive the run; every other one is kept
// for the run only and never reaches the file.
TEST(FallbackSecureStore, WithoutAPlatformStoreOnlyTheFilesKeysOutliveTheRun) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pairing.json"));
    Fixture f;
    {
        FallbackSecureStore store = withFile(std::make_unique<ThrowingSecureStore>(), path, &f.logger);
        finish(store.write(QStringLiteral("pair.creds"), QStringLiteral("c-1")));
        finish(store.write(QStringLiteral("cashier_token"), QStringLiteral("t-1")));
        EXPECT_EQ(valueOf(store.read(QStringLiteral("cashier_token"))), QStringLiteral("t-1"));
        EXPECT_FALSE(store.persistent());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("t-1"));
    FallbackSecureStore restarted = withFile(std::make_unique<ThrowingSecureStore>(), path, &f.logger);
    EXPECT_EQ(valueOf(restarted.read(QStringLiteral("pair.creds"))), QStringLiteral("c-1"));
    EXPECT_EQ(valueOf(restarted.read(QStringLiteral("cashier_token"))), std::nullopt);
    finish(restarted.remove(QStringLiteral("pair.creds")));
    EXPECT_EQ(valueOf(FileSecureStore(path).read(QStringLiteral("pair.creds"))), std::nullopt);
}

// A platform store that answers again finds what a run without it kept in the file, and takes the
// key over at its next write.
TEST(FallbackSecureStore, AnAnsweringPlatformStoreFindsWhatTheFileKeptAndTakesItOver) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pairing.json"));
    finish(FileSecureStore(path).write(QStringLiteral("pair.creds"), QStringLiteral("c-1")));
    Fixture f;
    auto platform = std::make_unique<MemorySecureStore>();
    MemorySecureStore *raw = platform.get();
    FallbackSecureStore store = withFile(std::move(platform), path, &f.logger);
    EXPECT_EQ(valueOf(store.read(QStringLiteral("pair.creds"))), QStringLiteral("c-1"));
    finish(store.write(QStringLiteral("pair.creds"), QStringLiteral("c-2")));
    EXPECT_TRUE(raw->contains(QStringLiteral("pair.creds")));
    EXPECT_EQ(valueOf(FileSecureStore(path).read(QStringLiteral("pair.creds"))), std::nullopt);
    EXPECT_EQ(valueOf(store.read(QStringLiteral("pair.creds"))), QStringLiteral("c-2"));
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(f.records.empty());
}

}  // namespace kelu
