// A download's products and price-list prices written several to a statement: every row lands,
// and a later product of the same id replaces the earlier one as a row-by-row upsert would, in
// the same statement or a later one.
#include "data/repositories/catalog_product_writer.h"

#include "data/db/db_test_support.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kelu {

namespace {

CatalogProduct productOf(const std::string &id, const std::string &name, std::vector<std::pair<std::int64_t, double>> prices) {
    CatalogProduct product;
    product.id = id;
    product.name = name;
    product.barcode = "729" + id;
    product.salePrice = 5;
    product.unitsJson = "[]";
    product.pricesJson = "[]";
    product.listPrices = std::move(prices);
    return product;
}

class CatalogProductWriterTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(DatabaseWorker::forFile(dir.filePath(QStringLiteral("till.sqlite"))));

    void write(std::vector<CatalogProduct> products) {
        await(db->run([products = std::move(products)](DbConnection &c) mutable {
            c.transaction([&] {
                CatalogProductWriter writer(c, QDateTime::currentDateTimeUtc());
                for (CatalogProduct &product : products) writer.write(std::move(product));
                writer.finish();
            });
        }));
    }

    std::map<std::string, std::string> names() {
        return await(db->run([](DbConnection &c) {
            std::map<std::string, std::string> out;
            c.query(QStringLiteral("SELECT id, name FROM products"), {}, [&](DbStatement &row) {
                out[row.text(0).toStdString()] = row.text(1).toStdString();
            });
            return out;
        }));
    }

    std::map<std::pair<std::string, std::int64_t>, double> prices() {
        return await(db->run([](DbConnection &c) {
            std::map<std::pair<std::string, std::int64_t>, double> out;
            c.query(QStringLiteral("SELECT product_id, price_id, sale_price FROM product_prices"), {}, [&](DbStatement &row) {
                out[{row.text(0).toStdString(), row.int64(1)}] = row.real(2);
            });
            return out;
        }));
    }
};

TEST_F(CatalogProductWriterTest, EveryRowLandsAndALaterProductOfTheSameIdReplacesTheEarlier) {
    std::vector<CatalogProduct> products;
    std::map<std::string, std::string> expectedNames;
    std::map<std::pair<std::string, std::int64_t>, double> expectedPrices;
    const auto add = [&](CatalogProduct product) {
        expectedNames[product.id] = product.name;
        for (const auto &[list, price] : product.listPrices) expectedPrices[{product.id, list}] = price;
        products.push_back(std::move(product));
    };
    // 53 products: three statements' worth and some over; no, one and many list prices (one
    // product with more than a statement of prices).
    for (int n = 0; n < 53; ++n) {
        std::vector<std::pair<std::int64_t, double>> lists;
        for (int list = 2; list < 2 + n % 4; ++list) lists.emplace_back(list, n + list / 10.0);
        if (n == 30)
            for (int list = 10; list < 50; ++list) lists.emplace_back(list, list);
        add(productOf("p" + std::to_string(n), "first " + std::to_string(n), std::move(lists)));
        // The same id again at once (the same statement), and much later (another one): the later
        // product's columns and prices count, the earlier product's other prices stay.
        if (n == 5) add(productOf("p5", "again", {{3, 99.5}}));
        if (n == 40) add(productOf("p3", "later", {{2, 7.25}, {9, 1}}));
    }
    write(std::move(products));

    EXPECT_EQ(names(), expectedNames);
    EXPECT_EQ(prices(), expectedPrices);
    EXPECT_EQ(names().at("p5"), "again");
    EXPECT_EQ(prices().at({"p3", 2}), 7.25);
    EXPECT_EQ(prices().at({"p3", 3}), 3.3);
}

TEST_F(CatalogProductWriterTest, FewerProductsThanAStatementHoldsLandAtTheFinish) {
    write({productOf("a", "one", {{2, 1.5}}), productOf("b", "two", {})});
    EXPECT_EQ(names(), (std::map<std::string, std::string>{{"a", "one"}, {"b", "two"}}));
    EXPECT_EQ(prices().size(), 1u);
}

}  // namespace

}  // namespace kelu
