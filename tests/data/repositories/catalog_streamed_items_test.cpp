// A download's products read on one thread and written on another: whatever the size of the list
// (none, fewer than a batch, a batch and one past the queue's room), every product lands as its
// element alone reads, though the products the reader fills again were someone else's before.
#include "data/repositories/catalog_item_reader.h"
#include "data/repositories/catalog_storage.h"

#include "data/db/db_test_support.h"
#include "support/generated_catalog.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace kelu {

namespace {

// A product as its row shows it.
using Row = std::tuple<std::string, std::optional<std::string>, std::optional<std::string>, std::optional<std::string>,
                       std::string, std::string, double>;

Row rowOf(const CatalogProduct &p) {
    return {p.name, p.nameEn, p.barcode, p.altBarcodes, p.unitsJson, p.pricesJson, p.salePrice};
}

std::optional<std::string> textOrNull(DbStatement &row, int column) {
    if (row.isNull(column)) return std::nullopt;
    return row.text(column).toStdString();
}

// Items of several shapes in turn, so that a product filled again after one of another shape
// shows anything it kept: some without their English name and barcodes, some without prices, and
// now and then an element without an id, which is passed over.
std::vector<std::string> itemTexts(int count) {
    const GeneratedCatalog catalog{.products = count, .groups = 5, .customers = 0};
    std::vector<std::string> out;
    for (int n = 1; n <= count; ++n) {
        Json item = catalog.item(n);
        if (n % 3 == 0) {
            item.erase("name_en");
            item.erase("barcodes");
        }
        if (n % 5 == 0) item["list_prices"] = Json::array();
        if (n % 11 == 0) item.erase("id");
        out.push_back(item.dump());
    }
    return out;
}

TEST(CatalogStreamedItems, EveryProductLandsAsItsElementAloneReads) {
    for (const int count : {0, 1, 64, 257, 1000}) {
        SCOPED_TRACE(count);
        const std::vector<std::string> texts = itemTexts(count);
        std::string body = R"({"success": true, "data": {"items": [)";
        std::map<std::string, Row> expected;
        std::map<std::pair<std::string, std::int64_t>, double> expectedPrices;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            body += (i ? "," : "") + texts[i];
            const std::optional<CatalogProduct> product = CatalogItemReader::product(texts[i]);
            if (!product) continue;
            expected[product->id] = rowOf(*product);
            for (const auto &[list, price] : product->listPrices) expectedPrices[{product->id, list}] = price;
        }
        body += R"(], "groups": []}})";

        QTemporaryDir dir;
        auto db = std::make_shared<AppDatabase>(DatabaseWorker::forFile(dir.filePath(QStringLiteral("till.sqlite"))));
        const std::int64_t elements = await(db->run([&body](DbConnection &c) {
            return c.transaction([&] {
                return CatalogStorage::writeStreamedItems(c, std::string_view(body), true, QDateTime::currentDateTimeUtc())
                    .elements;
            });
        }));
        EXPECT_EQ(elements, count);

        const auto [rows, prices] = await(db->run([](DbConnection &c) {
            std::map<std::string, Row> products;
            c.query(QStringLiteral("SELECT id, name, name_en, barcode, alt_barcodes, units_json, prices_json, sale_price "
                                   "FROM products"),
                    {}, [&](DbStatement &row) {
                        products[row.text(0).toStdString()] =
                            Row{row.text(1).toStdString(), textOrNull(row, 2),          textOrNull(row, 3),
                                textOrNull(row, 4),        row.text(5).toStdString(), row.text(6).toStdString(),
                                row.real(7)};
                    });
            std::map<std::pair<std::string, std::int64_t>, double> listPrices;
            c.query(QStringLiteral("SELECT product_id, price_id, sale_price FROM product_prices"), {},
                    [&](DbStatement &row) { listPrices[{row.text(0).toStdString(), row.int64(1)}] = row.real(2); });
            return std::pair(products, listPrices);
        }));
        EXPECT_EQ(rows.size(), expected.size());
        EXPECT_TRUE(rows == expected);
        EXPECT_TRUE(prices == expectedPrices);
        if (count >= 64) {
            EXPECT_GT(expectedPrices.size(), 0u);
        }
    }
}

}  // namespace

}  // namespace kelu
