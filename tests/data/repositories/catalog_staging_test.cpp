// The last step of a full download: the staged products and prices replace the till's catalog in
// one transaction, and what that costs in memory does not grow with the catalog it replaces.
#include "data/repositories/catalog_staging.h"
#include "data/repositories/catalog_storage.h"

#include "data/db/db_test_support.h"
#include "support/generated_catalog.h"

#include <QDateTime>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace kelu {

namespace {

class CatalogStagingTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString dbPath = dir.filePath(QStringLiteral("till.sqlite"));
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(DatabaseWorker::forFile(dbPath));

    // A catalog of `products` staged as a download stages it; the staging file's path.
    QString stage(int products, double priceShift) {
        const QString path = CatalogStaging::pathFor(dbPath);
        CatalogStaging::create(path);
        const std::string body =
            GeneratedCatalog{.products = products, .groups = 20, .customers = 0, .priceShift = priceShift}.envelopeText();
        const std::unique_ptr<AppDatabase> staging = CatalogStaging::open(path);
        const std::int64_t staged = await(staging->run([&body](DbConnection &c) {
            CatalogStaging::prepare(c);
            return c.transaction([&] {
                const StreamedEnvelope read =
                    CatalogStorage::writeStreamedItems(c, std::string_view(body), true, QDateTime::currentDateTimeUtc());
                CatalogStaging::finish(c);
                return read.elements;
            });
        }));
        EXPECT_EQ(staged, products);
        return path;
    }

    // Replaces the catalog by the staged one; the most the engine held in memory meanwhile
    // beyond what it held before, in bytes.
    std::int64_t apply(const QString &path) {
        return await(db->run([path](DbConnection &c) {
            const CatalogStaging::Attached attached(c, path);
            const std::int64_t before = sqlite3_memory_used();
            sqlite3_memory_highwater(1);
            c.transaction([&] { CatalogStaging::replaceProducts(c); });
            return sqlite3_memory_highwater(0) - before;
        }));
    }

    std::int64_t count(const char *sql) {
        return await(db->run([sql](DbConnection &c) { return std::get<std::int64_t>(c.queryValue(QString::fromLatin1(sql))); }));
    }
};

TEST_F(CatalogStagingTest, ReplacingACatalogHoldsNoCopyOfTheOldOne) {
    // A page cache far smaller than the catalog, so that anything held besides it shows.
    await(db->run([](DbConnection &c) { c.executeScript(QStringLiteral("PRAGMA cache_size = -2000")); }));
    constexpr int kProducts = 20'000;  // some 14 MB of pages
    apply(stage(kProducts, 0));
    ASSERT_EQ(count("SELECT count(*) FROM products"), kProducts);
    const std::int64_t fileBytes = count("SELECT page_count * page_size FROM pragma_page_count, pragma_page_size");
    ASSERT_GT(fileBytes, 10'000'000);

    const QString staged = stage(kProducts, 1);
    EXPECT_GT(std::stoi(RawDb(staged).text("PRAGMA page_size")), std::stoi(RawDb(dbPath).text("PRAGMA page_size")))
        << "staged in pages larger than the till's";
    const std::int64_t held = apply(staged);
    EXPECT_LT(held, fileBytes / 3) << "the apply held " << held << " bytes over a file of " << fileBytes;

    // The new catalog in place, the old one gone.
    EXPECT_EQ(count("SELECT count(*) FROM products"), kProducts);
    EXPECT_EQ(count("SELECT count(*) FROM product_prices"), 2 * kProducts);
    EXPECT_EQ(count("SELECT count(*) FROM products WHERE sale_price = 10 + (CAST(id AS INTEGER) % 90) + 1"), kProducts);
    EXPECT_EQ(count("SELECT count(*) FROM pragma_integrity_check WHERE integrity_check <> 'ok'"), 0);
}

// The apply frees the old catalog without zeroing its pages, and leaves the connection's own
// setting for that as it found it (on, off or "fast"), for every delete after it.
TEST_F(CatalogStagingTest, TheApplyLeavesTheZeroingOfFreedPagesAsItWas) {
    apply(stage(500, 0));
    const QString staged = stage(500, 1);
    const struct {
        const char *set;
        std::int64_t reads;
    } settings[] = {{"ON", 1}, {"OFF", 0}, {"FAST", 2}};
    for (const auto &setting : settings) {
        const std::int64_t after = await(db->run([&](DbConnection &c) {
            c.executeScript(QStringLiteral("PRAGMA main.secure_delete = %1").arg(QLatin1String(setting.set)));
            const CatalogStaging::Attached attached(c, staged);
            c.transaction([&] { CatalogStaging::replaceProducts(c); });
            return std::get<std::int64_t>(c.queryValue(QStringLiteral("PRAGMA main.secure_delete")));
        }));
        EXPECT_EQ(after, setting.reads) << setting.set;
    }
    EXPECT_EQ(count("SELECT count(*) FROM products"), 500);
}

// A copy that fails half-way (the file may grow no further) ends the whole transaction: the old
// catalog stays whole, and the connection goes on.
TEST_F(CatalogStagingTest, ACopyThatFailsLeavesTheOldCatalogWhole) {
    apply(stage(2'000, 0));
    const QString bigger = stage(20'000, 1);
    const auto failed = waitOutcome(db->run([bigger](DbConnection &c) {
        const std::int64_t pages = std::get<std::int64_t>(c.queryValue(QStringLiteral("PRAGMA page_count")));
        c.executeScript(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 200));
        const CatalogStaging::Attached attached(c, bigger);
        c.transaction([&] { CatalogStaging::replaceProducts(c); });
    }));
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.failure().find("full"), std::string::npos) << failed.failure();

    EXPECT_EQ(count("SELECT count(*) FROM products"), 2'000);
    EXPECT_EQ(count("SELECT count(*) FROM product_prices"), 4'000);
    EXPECT_EQ(count("SELECT count(*) FROM products WHERE sale_price = 10 + (CAST(id AS INTEGER) % 90)"), 2'000);
    // No transaction was left open: the next one commits.
    await(db->run([](DbConnection &c) {
        c.executeScript(QStringLiteral("PRAGMA max_page_count = 1073741823"));
        c.transaction([&] { c.execute(QStringLiteral("INSERT INTO sync_meta (key, value) VALUES ('after', 'x')")); });
    }));
    EXPECT_EQ(count("SELECT count(*) FROM sync_meta WHERE key = 'after'"), 1);
}

}  // namespace

}  // namespace kelu
