// The image cache: a private per-user folder, downloads over TLS without tokens, and its limits.
#include "support/process_memory.h"
#include "support/tenant_stand_in.h"
#include "support/wait_outcome.h"

#include "core/logging/app_logger.h"
#include "core/logging/log_record.h"
#include "core/logging/log_sink.h"
#include "data/network/image_cache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kelu {

namespace {

// The execute bit on a folder is what lets its owner enter it, so a private folder needs all three
// owner bits.
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
// Serves both as the wide-open starting state and as a mask. Qt also reports the current user's
// rights through separate flags, and the mask drops those before a comparison.
constexpr QFile::Permissions kEveryone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                         QFile::ExeOther;

// Each test gets a fresh fixture, so the folder starts out absent and the request count starts at
// zero. Caches are locals of the test body and are gone before the folder and the server are torn
// down.
class ImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        ASSERT_TRUE(api.listen());
        // The reply body repeats the requested name, so a test can tell that the bytes belong to
        // the URL it asked for.
        api.route("GET", QStringLiteral("/img/{name}"), [](const StandInRequest &request) {
            return StandInReply::raw(200, "image:" + request.param("name").toUtf8(), "image/png");
        });
    }

    ImageCacheOptions options(int maxEntries = 3000) const {
        ImageCacheOptions o;
        o.folder = tmp.filePath(QStringLiteral("cache/keluImages"));
        o.maxEntries = maxEntries;
        o.extraRoots = {api.caCertificate()};
        o.withSystemRoots = false;
        return o;
    }

    QString url(const QString &name) const { return api.origin() + QStringLiteral("/img/") + name; }

    QTemporaryDir tmp;
    TenantStandIn api;
};

// Waits for the load to finish and drops the error. A failed load gives an empty optional, which
// never equals a byte array, so comparisons fail cleanly.
std::optional<QByteArray> load(ImageCache &cache, const QString &url) {
    return waitOutcome(cache.load(url)).value;
}

}  // namespace

TEST_F(ImageCacheTest, DownloadsOnceIntoAPrivateFolderWithoutTokens) {
    ImageCache cache(options());
    EXPECT_EQ(load(cache, url("a.png")), QByteArray("image:a.png"));
    EXPECT_EQ(load(cache, url("a.png")), QByteArray("image:a.png"));
    ASSERT_EQ(api.requests().size(), 1);  // the second came from disk

    const StandInRequest &sent = api.requests().at(0);
    EXPECT_FALSE(sent.header("authorization"));
    EXPECT_FALSE(sent.header("x-device-token"));
    EXPECT_FALSE(sent.header("x-locale"));

    EXPECT_EQ(QFileInfo(cache.folder()).permissions() & kEveryone, kOwnerOnly);
    const auto file = cache.cachedFile(url("a.png"));
    ASSERT_TRUE(file.has_value());
    // The image file is readable and writable by its owner but, unlike the folder, not executable.
    EXPECT_EQ(QFileInfo(*file).permissions() & kEveryone, QFile::ReadOwner | QFile::WriteOwner);

    // A later run finds it through the index.
    ImageCache again(options());
    // The first cache is still alive here, so the index must already be on disk once a load has
    // finished; writing it in the destructor would be too late.
    EXPECT_EQ(load(again, url("a.png")), QByteArray("image:a.png"));
    EXPECT_EQ(api.requests().size(), 1);
}

TEST_F(ImageCacheTest, AnExistingFolderIsMadePrivate) {
    const QString folder = options().folder;
    ASSERT_TRUE(QDir().mkpath(folder));
    // Set explicitly so that the starting permissions don't depend on the umask of the process.
    QFile::setPermissions(folder, kEveryone);
    ImageCache cache(options());
    EXPECT_EQ(cache.entryCount(), 0);
    EXPECT_EQ(QFileInfo(folder).permissions() & kEveryone, kOwnerOnly);
}

TEST_F(ImageCacheTest, TheDefaultFolderIsPerUserNotTheSharedTemporaryFolder) {
    const QString folder = ImageCache::defaultFolder();
    EXPECT_TRUE(folder.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/keluImages")));
    EXPECT_FALSE(folder.startsWith(QDir::tempPath() + QStringLiteral("/keluImages")));
}

TEST_F(ImageCacheTest, KeepsTheEntriesUsedMostRecently) {
    ImageCache cache(options(2));
    ASSERT_TRUE(load(cache, url("1")));
    ASSERT_TRUE(load(cache, url("2")));
    // This read comes from disk but must still count as a use. If eviction went by order of
    // storing, the third image would push out 1 instead of 2.
    ASSERT_TRUE(load(cache, url("1")));  // 2 is now the one used longest ago
    ASSERT_TRUE(load(cache, url("3")));
    EXPECT_EQ(cache.entryCount(), 2);
    EXPECT_TRUE(cache.cachedFile(url("1")));
    EXPECT_FALSE(cache.cachedFile(url("2")));
    EXPECT_TRUE(cache.cachedFile(url("3")));
    // Counting files shows that eviction deletes the image itself and not just its index entry.
    EXPECT_EQ(QDir(cache.folder()).entryList({QStringLiteral("*.img")}, QDir::Files).size(), 2);
}

TEST_F(ImageCacheTest, ForgetsEntriesUnusedForThirtyDays) {
    {
        // The inner scope destroys this cache before the index is edited, so it can't write over
        // the edit later.
        ImageCache cache(options());
        ASSERT_TRUE(load(cache, url("old")));
        ASSERT_TRUE(load(cache, url("new")));
    }
    // Age "old" in the index by 31 days.
    const QString indexPath = options().folder + QStringLiteral("/keluImages.json");
    QFile index(indexPath);
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(index.readAll()).object();
    index.close();
    QJsonArray entries = root.value("entries").toArray();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QJsonObject entry = entries[i].toObject();
        if (entry.value("url").toString() == url("old")) {
            // 31 days is 2,678,400,000 ms, which overflows a 32-bit int, hence the LL. JSON
            // numbers are doubles, which hold millisecond times exactly.
            entry["used"] = double(QDateTime::currentMSecsSinceEpoch() - 31LL * 24 * 3600 * 1000);
            // toObject() returned a copy, so the change is lost unless it is stored back, first in
            // the array and then in the root.
            entries[i] = entry;
        }
    }
    root["entries"] = entries;
    ASSERT_TRUE(index.open(QIODevice::WriteOnly | QIODevice::Truncate));
    index.write(QJsonDocument(root).toJson());
    index.close();

    ImageCache cache(options());
    // The aged entry is one day past the limit and is dropped, while "new" was used moments ago
    // and stays.
    EXPECT_EQ(cache.entryCount(), 1);
    EXPECT_FALSE(cache.cachedFile(url("old")));
    EXPECT_TRUE(cache.cachedFile(url("new")));
}

TEST_F(ImageCacheTest, FailuresCacheNothing) {
    ImageCache cache(options());
    // This exact path also matches the /img/{name} pattern from SetUp and has to win over it, or
    // the load would succeed.
    api.route("GET", QStringLiteral("/img/missing"),
              [](const StandInRequest &) { return StandInReply::error(404, "ERR_NOT_FOUND"); });
    // One case each for an HTTP error, a scheme that isn't a web one, text that is no URL, and an
    // https URL with an empty host.
    for (const QString &bad : {url("missing"), QStringLiteral("file:///etc/passwd"),
                               QStringLiteral("not a url"), QStringLiteral("https:///x")}) {
        const auto outcome = waitOutcome(cache.load(bad));
        EXPECT_TRUE(outcome.otherError.has_value()) << bad.toStdString();
        EXPECT_FALSE(cache.cachedFile(bad));
    }
    EXPECT_EQ(cache.entryCount(), 0);

    // A server outside the trust store is refused.
    ImageCacheOptions untrusting = options();
    untrusting.extraRoots.clear();
    ImageCache stranger(untrusting);
    // Nothing in this test has stored a.png. A copy in the shared folder could be served without
    // any connection, and the certificate would go untested.
    EXPECT_TRUE(waitOutcome(stranger.load(url("a.png"))).otherError.has_value());
}

namespace {

struct CapturingSink : LogSink {
    // Not owned: the vector must outlive the sink.
    std::vector<LogRecord> *records;
    explicit CapturingSink(std::vector<LogRecord> *into) : records(into) {}
    void write(const LogRecord &record) override { records->push_back(record); }
};

}  // namespace

TEST(ImageErrors, EachUrlIsLoggedOncePerRun) {
    // The logger keeps the sink after this test ends, so the vector it points to must be static.
    static std::vector<LogRecord> records;
    AppLogger::instance().addSink(std::make_unique<CapturingSink>(&records));
    // The time in the name gives a fresh URL, so an earlier call can't already have used up its
    // one log entry.
    const QString url = QStringLiteral("https://cdn.invalid/a-%1.png").arg(QDateTime::currentMSecsSinceEpoch());

    logImageError(url, QStringLiteral("HTTP 404"));
    logImageError(url, QStringLiteral("HTTP 404"));
    // The query is part of what makes a URL distinct, so this is a new one: three calls, two
    // records.
    logImageError(url + QStringLiteral("?v=2"), QStringLiteral("timeout"));

    // These point into the records vector, so nothing may be logged while they are in use, as
    // growth could move the elements.
    std::vector<const LogRecord *> mine;
    for (const LogRecord &record : records) {
        if (record.msg() == "image load failed") mine.push_back(&record);
    }
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0]->level(), LogLevel::warn);
    EXPECT_EQ(mine[0]->category(), LogCategory::app);
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(mine[0]->data(), (nlohmann::ordered_json{{"url", url.toStdString()}}));
    EXPECT_EQ(mine[0]->error(), "HTTP 404");
    EXPECT_EQ(mine[1]->error(), "timeout");
}

// A 400 MB reply, declared or not, is stopped at the cap: memory does not grow with it and no file
// is left behind.
TEST_F(ImageCacheTest, AnOversizedReplyIsRefusedWithoutGrowingMemory) {
    constexpr qint64 kHuge = 400LL * 1024 * 1024;
    // With a declared length the size is known before the body arrives; a chunked reply shows its
    // size only as it is read.
    for (const bool declared : {true, false}) {
        SCOPED_TRACE(declared ? "Content-Length" : "chunked");
        api.route("GET", QStringLiteral("/huge.png"),
                  [declared](const StandInRequest &) { return StandInReply::generated(kHuge, declared); });
        ImageCache cache(options());
        // Start the peak count afresh (Linux: "5" resets the high-water mark).
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly)) clear.write("5");
        clear.close();
        const long before = statusKb("VmRSS:");

        const auto outcome = waitOutcome(cache.load(api.origin() + QStringLiteral("/huge.png")));
        ASSERT_FALSE(outcome.value.has_value());
        // Checks the reason too, since a timeout or a dropped connection would also leave no
        // value.
        EXPECT_NE(outcome.failure().find("larger than"), std::string::npos) << outcome.failure();

        const long peak = statusKb("VmHWM:");
        // The address sanitizer keeps freed blocks in quarantine and adds its own shadow, so
        // resident size says nothing about this code there.
        if (before > 0 && peak > 0 && !kAddressSanitized) {
            // Both figures are in kB, so the limit is 122,880 kB, or 120 MB. Holding the whole
            // reply would add about 409,600 kB.
            EXPECT_LT(peak - before, 120 * 1024) << "peak grew by " << peak - before << " kB";
        }
        EXPECT_FALSE(cache.cachedFile(api.origin() + QStringLiteral("/huge.png")).has_value());
        // The trailing star also catches names that continue after .img, such as a partly written
        // file with a further suffix.
        EXPECT_TRUE(QDir(cache.folder()).entryList({QStringLiteral("*.img*")}, QDir::Files).isEmpty());
    }
    // The cap leaves ordinary images alone.
    ImageCache cache(options());
    EXPECT_EQ(load(cache, url("small.png")), QByteArray("image:small.png"));
}

}  // namespace kelu
