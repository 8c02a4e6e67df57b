// The program's secure store over a platform store that fails: the first failure is logged once
// and the secrets live on in memory for the run; a platform store that answers is used as is.
#include "core/logging/app_logger.h"
#include "core/services/fallback_secure_store.h"
#include "support/throwing_secure_store.h"
#include "support/wait_outcome.h"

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

}  // namespace kelu
