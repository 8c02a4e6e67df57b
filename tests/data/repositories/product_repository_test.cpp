/*
 * Checks the product repository against a real database: lookup by barcode, name search, the grid
 * and quick board, prices, storing one product from its JSON, clearing the catalog, and customers.
 * Each test stores its own rows, asks through one repository per test and waits for the answer.
 * Rows are mostly chosen so that a wrong rule gives another answer, such as two prices for one
 * list or names that hold wildcard characters. The warning test also listens on the process-wide
 * logger, which outlives the test.
 */
#include "catalog_fixture.h"

#include "core/logging/app_logger.h"
#include "base/json/json_utils.h"
#include "core/logging/log_record.h"
#include "core/logging/log_sink.h"
#include "data/db/tables/customers.h"
#include "data/db/tables/product_groups.h"
#include "data/db/tables/product_prices.h"
#include "data/db/tables/quick_products.h"
#include "data/db/tables/sale_invoices.h"
#include "data/db/tables/sequences.h"
#include "data/db/tables/sync_meta.h"
#include "data/repositories/product_repository.h"
#include "support/wait_outcome.h"

#include <algorithm>

namespace kelu {

namespace {

// For tests that care which products were found and not in what order.
std::vector<QString> sortedIds(const std::vector<Product> &rows) {
    auto ids = idsOf(rows);
    std::sort(ids.begin(), ids.end());
    return ids;
}

class ProductRepositoryTest : public DbTest {
protected:
    // Made on first use, because the fixture's members are built before SetUp runs. Later calls in
    // the same test get the same repository.
    ProductRepository &repo() {
        if (!_repo) _repo = std::make_unique<ProductRepository>(db());
        return *_repo;
    }
    std::unique_ptr<ProductRepository> _repo;
};

// Counts the warnings that reach the process-wide logger.
class WarningCounter : public LogSink {
public:
    // Takes the warn level alone, so errors and lower levels leave the count as it is. The comma
    // keeps both assignments under the one condition.
    void write(const LogRecord &record) override {
        if (record.level() == LogLevel::warn) lastWarning = record.msg(), ++warnings;
    }
    int warnings = 0;
    std::string lastWarning;
};

TEST_F(ProductRepositoryTest, BarcodeFindsMainThenFurtherBarcodesExactly) {
    // Products 1 and 2 each list the other's main barcode as a further one: 111 and 999. Whichever
    // is asked for, the main barcode has to win.
    ProductsCompanion withAlt = productRow(QStringLiteral("1"), QStringLiteral("Milk"), QStringLiteral("111"));
    withAlt.altBarcodes.emplace(QStringLiteral("[\"222333\",\"A\\\"B\",\"999\"]"));
    ProductsCompanion listsMainOfOther = productRow(QStringLiteral("2"), QStringLiteral("Bread"), QStringLiteral("999"));
    listsMainOfOther.altBarcodes.emplace(QStringLiteral("[\"111\"]"));
    // A child item, to show that a barcode reaches it although the name search does not.
    ProductsCompanion child = productRow(QStringLiteral("3"), QStringLiteral("Milk small"), QStringLiteral("444"));
    child.parentId.emplace(QStringLiteral("1"));
    // A list without its closing bracket: asking for 555 has to give no match and no failure.
    ProductsCompanion broken = productRow(QStringLiteral("4"), QStringLiteral("Bad list"));
    broken.altBarcodes.emplace(QStringLiteral("[\"555\""));
    storeProducts(db(), {withAlt, listsMainOfOther, child, broken});

    // An empty expected value means that the code must find nothing.
    struct Case {
        QString code;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {QStringLiteral("111"), QStringLiteral("1")},      // main barcode beats a further one elsewhere
        {QStringLiteral(" 999 "), QStringLiteral("2")},    // trimmed; main of 2 beats further of 1
        {QStringLiteral("222333"), QStringLiteral("1")},   // a further barcode
        {QStringLiteral("A\"B"), QStringLiteral("1")},     // a further barcode that JSON escapes
        {QStringLiteral("444"), QStringLiteral("3")},      // child items are found by barcode
        {QStringLiteral("222"), std::nullopt},             // part of a further barcode
        {QStringLiteral("2223"), std::nullopt},
        {QStringLiteral("a\"b"), std::nullopt},            // exact, not case-blind
        {QStringLiteral("%"), std::nullopt},               // no wildcard: a typed "%" adds nothing
        {QStringLiteral("_"), std::nullopt},
        {QStringLiteral("\"111\""), std::nullopt},
        {QStringLiteral("555"), std::nullopt},             // unreadable list is no match, no error
        {QStringLiteral("   "), std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<Product> found = await(repo().byBarcode(c.code));
        SCOPED_TRACE(c.code.toStdString());
        // Stops the test on a mismatch, so the comparison below never reads an expected id that is
        // not there.
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        if (found) {
            EXPECT_EQ(found->id, *c.expected);
        }
    }
}

TEST_F(ProductRepositoryTest, SharedMainBarcodeTakesFirstStoredAndWarns) {
    // The logger takes ownership of the sink, and the raw pointer is kept only to read the counts.
    // Being static, it is registered once per process; a repeated run of the test would otherwise
    // add a second sink.
    static WarningCounter *counter = [] {
        auto sink = std::make_unique<WarningCounter>();
        WarningCounter *raw = sink.get();
        AppLogger::instance().addSink(std::move(sink));
        return raw;
    }();
    // The count runs on for the whole process, so only the difference from here on belongs to this
    // test.
    const int before = counter->warnings;
    // Stored with the higher id first, so that the order of storing and the order of ids give
    // different answers.
    storeProducts(db(), {productRow(QStringLiteral("20"), QStringLiteral("Second"), QStringLiteral("777")),
                         productRow(QStringLiteral("10"), QStringLiteral("First"), QStringLiteral("777"))});
    // Asked twice to show that the warning comes with each lookup and not just the first: two
    // lookups, two warnings.
    for (int i = 0; i < 2; ++i) {
        const auto found = await(repo().byBarcode(QStringLiteral("777")));
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->id, QStringLiteral("20")); // the row stored first
    }
    EXPECT_EQ(counter->warnings - before, 2);
    EXPECT_NE(counter->lastWarning.find("same main barcode"), std::string::npos);
}

TEST_F(ProductRepositoryTest, SearchMatchesNamesLiterallyAndBarcodeExactly) {
    // The main name is Arabic, so "cola" can reach this product only through its English name.
    ProductsCompanion cola = productRow(QStringLiteral("1"), QStringLiteral("مشروب"), QStringLiteral("123456"));
    cola.nameEn.emplace(QStringLiteral("COLA Zero"));
    // Its name holds "cola" too, but it has a parent and must stay out of the results.
    ProductsCompanion colaChild = productRow(QStringLiteral("2"), QStringLiteral("cola can"));
    colaChild.parentId.emplace(QStringLiteral("1"));
    ProductsCompanion hebrew = productRow(QStringLiteral("3"), QStringLiteral("x"));
    hebrew.nameHe.emplace(QStringLiteral("חלב טרי"));
    // "50% off pack" and "plain 505" work as a pair: "50" finds both, while "50%" must find only
    // the first. Were "%" taken as a wildcard, "50%" would find both.
    storeProducts(db(), {cola, colaChild, hebrew, productRow(QStringLiteral("4"), QStringLiteral("50% off pack")),
                         productRow(QStringLiteral("5"), QStringLiteral("a_b tool")),
                         productRow(QStringLiteral("6"), QStringLiteral("back\\slash")),
                         productRow(QStringLiteral("7"), QStringLiteral("plain 505"))});

    // The expected ids are in ascending order, to match sortedIds.
    struct Case {
        QString query;
        std::vector<QString> expected;
    };
    const Case cases[] = {
        {QStringLiteral("  cola "), {QStringLiteral("1")}},  // case-blind ASCII, never a child item
        {QStringLiteral("חלב"), {QStringLiteral("3")}},
        {QStringLiteral("123456"), {QStringLiteral("1")}},   // the exact main barcode
        {QStringLiteral("2345"), {}},                        // part of a barcode is no match
        {QStringLiteral("50"), {QStringLiteral("4"), QStringLiteral("7")}},  // figures alone, within names
        {QStringLiteral("%"), {QStringLiteral("4")}},        // "%" matches only itself
        {QStringLiteral("50%"), {QStringLiteral("4")}},
        {QStringLiteral("_"), {QStringLiteral("5")}},        // "_" matches only itself
        {QStringLiteral("a_b"), {QStringLiteral("5")}},
        {QStringLiteral("\\"), {QStringLiteral("6")}},       // the escape character itself
        {QStringLiteral("   "), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        EXPECT_EQ(sortedIds(await(repo().search(c.query))), c.expected);
    }
    // Five products have an "a" in one of their names, so the limit of 2 does cut the list.
    EXPECT_EQ(await(repo().search(QStringLiteral("a"), 2)).size(), 2u);
}

TEST_F(ProductRepositoryTest, GridQuickBoardAndIds) {
    // Beta and Alpha share a sort value and Beta is stored first, so Alpha coming first cannot be
    // due to the order of storing.
    ProductsCompanion b = productRow(QStringLiteral("b"), QStringLiteral("Beta"));
    b.groupId.emplace(5);
    b.sortValue.emplace(1);
    ProductsCompanion a = productRow(QStringLiteral("a"), QStringLiteral("Alpha"));
    a.groupId.emplace(5);
    a.sortValue.emplace(1);
    // No sort value is given, which places it before the products that have 1.
    ProductsCompanion unsorted = productRow(QStringLiteral("z"), QStringLiteral("Zulu"));
    unsorted.groupId.emplace(5);
    // In the same group, but a child item, so the grid leaves it out.
    ProductsCompanion child = productRow(QStringLiteral("c"), QStringLiteral("Child"));
    child.groupId.emplace(5);
    child.parentId.emplace(QStringLiteral("a"));
    ProductsCompanion other = productRow(QStringLiteral("o"), QStringLiteral("Other"));
    other.groupId.emplace(6);
    storeProducts(db(), {b, a, unsorted, child, other});
    // The board entries are out of order, one points to a product that is not stored, and product
    // a is on the board twice.
    execSql(db(), QStringLiteral("INSERT INTO quick_products (id, sort_order, product_id) VALUES "
                                 "(1, 30, 'a'), (2, 10, 'o'), (3, 20, 'gone'), (4, 40, 'a');"
                                 "INSERT INTO product_groups (id, name) VALUES (2, 'Bakery'), (1, 'Apples');"));

    EXPECT_EQ(idsOf(await(repo().productsByGroup(5))),
              (std::vector<QString>{QStringLiteral("z"), QStringLiteral("a"), QStringLiteral("b")}));
    // By sort order 10, 20, 30, 40 the entries are o, gone, a, a. The one without a product drops
    // out and the repeated one stays twice.
    EXPECT_EQ(idsOf(await(repo().quickProducts())),
              (std::vector<QString>{QStringLiteral("o"), QStringLiteral("a"), QStringLiteral("a")}));
    const auto groups = await(repo().groups());
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].name, QStringLiteral("Apples"));

    // Five ids go in and two products come out: the blank id and the unknown one are passed over,
    // and the repeated one gives a single entry.
    const auto found = await(repo().byIds({QStringLiteral("a"), QStringLiteral(""), QStringLiteral("a"),
                                           QStringLiteral("missing"), QStringLiteral("o")}));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found.at(QStringLiteral("o")).name, QStringLiteral("Other"));
    // With only blank ids nothing is left to ask for, and the answer is an empty map.
    EXPECT_TRUE(await(repo().byIds({QString(), QString()})).empty());
    EXPECT_FALSE(await(repo().byId(QStringLiteral("missing"))).has_value());
}

TEST_F(ProductRepositoryTest, PriceForFallsBackFromPriceRowsToListRowsToSalePrice) {
    ProductsCompanion row = productRow(QStringLiteral("1"), QStringLiteral("Tea"));
    row.salePrice = 10.0;
    // The product's own price for list 2 is 7.5 and the product_prices row below says 6, so the
    // result shows which source is read first.
    row.pricesJson = QStringLiteral("[{\"price_list_id\":2,\"price\":7.5}]");
    storeProducts(db(), {row});
    await(db().run([](DbConnection &c) {
        // Four lists are known, and only 2 and 3 have a price anywhere. Lists 1 and 4 are there
        // for the fallback.
        db::writeSyncMeta(c, QStringLiteral("v2_price_lists"),
                          QStringLiteral("[{\"id\":1,\"is_primary\":true},{\"id\":2},{\"id\":3},{\"id\":4}]"));
        for (const auto &[list, price] : {std::pair<std::int64_t, double>{2, 6.0}, {3, 8.25}}) {
            ProductPricesCompanion pp = ProductPricesCompanion::insert(QStringLiteral("1"), list);
            pp.salePrice = price;
            AppDatabase::productPrices().insert(c, pp);
        }
    }));
    const Product tea = *await(repo().byId(QStringLiteral("1")));

    // With no list named the sale price comes back; the primary list 1 has no price of its own to
    // put in its place.
    EXPECT_DOUBLE_EQ(await(repo().priceFor(tea, std::nullopt)).price, 10.0);
    EXPECT_DOUBLE_EQ(await(repo().priceFor(tea, 2)).price, 7.5);  // own rows before the list row
    EXPECT_DOUBLE_EQ(await(repo().priceFor(tea, 3)).price, 8.25); // the "product_prices" row
    EXPECT_DOUBLE_EQ(await(repo().priceFor(tea, 4)).price, 10.0); // nothing for the list
    // Handing over an empty set of price lists does not hide the product's own price for list 2.
    EXPECT_DOUBLE_EQ(await(repo().priceFor(tea, 2, std::vector<PosPriceList>{})).price, 7.5);

    // The result is keyed by product id, so the same product given twice makes one entry.
    const auto prices = await(repo().pricesFor({tea, tea}, 3));
    ASSERT_EQ(prices.size(), 1u);
    EXPECT_DOUBLE_EQ(prices.at(QStringLiteral("1")), 8.25);
    EXPECT_EQ(await(repo().priceLists()).size(), 4u);
}

TEST_F(ProductRepositoryTest, UpsertFromApiStoresTheElevenColumnsAndKeepsTheRest) {
    // The columns filled here are of two kinds: the units, prices and thumbnail are not part of
    // the upsert and must survive, while the quantity is part of it and does not.
    ProductsCompanion stored = productRow(QStringLiteral("42"), QStringLiteral("Old"));
    stored.unitsJson = QStringLiteral("[{\"id\":1}]");
    stored.pricesJson = QStringLiteral("[{\"price\":3}]");
    stored.thumbnail.emplace(QStringLiteral("https://img/42.png"));
    stored.quantity.emplace(5.0);
    storeProducts(db(), {stored});

    // Each value tests one reading rule. A blank name_en becomes NULL, " 729 " loses its blanks,
    // "12.50" is read as a number, 7.9 is cut to 7, and "x" as a minimum price becomes NULL.
    const Json item = Json::parse(R"({"id": 42, "name": "New", "name_en": "  ", "barcode": " 729 ",
                                      "sale_price": "12.50", "group_id": 7.9, "min_sale_price": "x"})");
    const Product p = await(repo().upsertFromApi(item));
    EXPECT_EQ(p.id, QStringLiteral("42"));
    EXPECT_EQ(p.name, QStringLiteral("New"));
    EXPECT_FALSE(p.nameEn.has_value());
    EXPECT_EQ(p.barcode, QStringLiteral("729"));
    EXPECT_DOUBLE_EQ(p.salePrice, 12.5);
    EXPECT_EQ(p.groupId, 7);
    EXPECT_FALSE(p.minSalePrice.has_value());
    EXPECT_FALSE(p.quantity.has_value()); // missing overwrites the stored quantity with NULL
    // The JSON has no units, prices or thumbnail, and the stored ones stay.
    EXPECT_EQ(p.unitsJson, QStringLiteral("[{\"id\":1}]"));
    EXPECT_EQ(p.pricesJson, QStringLiteral("[{\"price\":3}]"));
    EXPECT_EQ(p.thumbnail, QStringLiteral("https://img/42.png"));
    EXPECT_TRUE(p.syncedAt.has_value());

    // A new product, its id given as text. An unreadable sale price becomes 0 and not NULL, and
    // the missing name becomes an empty text.
    const Product fresh = await(repo().upsertFromApi(Json::parse(R"({"id":"9","sale_price":"abc","quantity":2})")));
    EXPECT_DOUBLE_EQ(fresh.salePrice, 0.0);
    EXPECT_EQ(fresh.name, QString());
    EXPECT_EQ(fresh.quantity, 2.0);
    // Never given in the JSON, so this is the value a new row starts with.
    EXPECT_TRUE(fresh.trackStock);

    // A group_id given as text is refused, though the decimal 7.9 was accepted above. The whole
    // upsert fails and no row is written.
    const auto bad = waitOutcome(repo().upsertFromApi(Json::parse(R"({"id":"10","group_id":"7"})")));
    EXPECT_FALSE(bad.ok());
    EXPECT_FALSE(await(repo().byId(QStringLiteral("10"))).has_value());
}

TEST_F(ProductRepositoryTest, ClearCatalogEmptiesCatalogAndKeepsSalesCustomersSequences) {
    storeProducts(db(), {productRow(QStringLiteral("1"), QStringLiteral("A"))});
    // Puts at least one row in every table checked below, so that an empty table can only be the
    // work of clearCatalog.
    execSql(db(), QStringLiteral(
                      "INSERT INTO product_prices (product_id, price_id) VALUES ('1', 1);"
                      "INSERT INTO product_groups (id, name) VALUES (1, 'G');"
                      "INSERT INTO quick_products (id, product_id) VALUES (1, '1');"
                      "INSERT INTO price_types (name) VALUES ('retail');"
                      "INSERT INTO promotions (prom_id) VALUES (1);"
                      "INSERT INTO promotion_items (prom_id, product_id) VALUES (1, '1');"
                      "INSERT INTO print_templates (id) VALUES (1);"
                      "INSERT INTO sync_meta (key, value) VALUES ('catalog_version', 'v1'), ('rst.hub_epoch', 'e');"
                      "INSERT INTO customers (id, name) VALUES (1, 'C');"
                      "INSERT INTO sale_invoices (client_uuid, created_at) VALUES ('u1', 0);"
                      "INSERT INTO held_orders (created_at) VALUES (0);"
                      "INSERT INTO sequences (type) VALUES ('sales');"));
    await(repo().clearCatalog());
    // The table name is put into the text because SQL cannot bind one as a parameter; the names
    // all come from the lists below.
    const auto rows = [&](const char *table) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table));
        return std::get<std::int64_t>(await(db().run([sql](DbConnection &c) { return c.queryValue(sql); })));
    };
    // sync_meta is emptied as a whole, the rst.hub_epoch entry along with the catalog version.
    for (const char *table : {"products", "product_prices", "product_groups", "quick_products", "price_types",
                              "promotions", "promotion_items", "print_templates", "sync_meta"})
        EXPECT_EQ(rows(table), 0) << table;
    // These had one row each before the clearing and must still have it.
    for (const char *table : {"customers", "sale_invoices", "held_orders", "sequences"}) EXPECT_EQ(rows(table), 1) << table;
}

TEST_F(ProductRepositoryTest, CustomersSearchLiterallyByNameMobileOrCode) {
    await(db().run([](DbConnection &c) {
        // Ids start at 1 and names at 00, so "Customer 07" has id 8 and the mobile number
        // 0599100007.
        for (int i = 0; i < 60; ++i) {
            CustomersCompanion row = CustomersCompanion::insert();
            row.id = std::int64_t(i + 1);
            row.name = QStringLiteral("Customer %1").arg(i, 2, 10, QLatin1Char('0'));
            row.code = QStringLiteral("C%1").arg(i);
            row.mobile.emplace(QStringLiteral("0599%1").arg(100000 + i));
            AppDatabase::customers().insert(c, row);
        }
    }));
    // Named to sort before "Customer", since "1" comes before "C", and to hold a "%" for the
    // literal search.
    CustomersCompanion percent = CustomersCompanion::insert();
    percent.id = std::int64_t(100);
    percent.name = QStringLiteral("100% Shop");
    await(repo().upsertCustomer(percent));

    // A blank query lists everyone by name, and the 61 customers are cut to 50.
    const auto first = await(repo().searchCustomers(QStringLiteral(" ")));
    ASSERT_EQ(first.size(), 50u);
    EXPECT_EQ(first.front().name, QStringLiteral("100% Shop"));
    EXPECT_EQ(first[1].name, QStringLiteral("Customer 00"));
    // Part of a mobile number is enough here, unlike a product's barcode, which must match whole.
    const auto byMobile = await(repo().searchCustomers(QStringLiteral("100007")));
    ASSERT_EQ(byMobile.size(), 1u);
    EXPECT_EQ(byMobile[0].id, 8);
    // As a wildcard "%" would match all customers; taken literally it finds only the shop.
    EXPECT_EQ(await(repo().searchCustomers(QStringLiteral("%"))).size(), 1u);
    // The credit policy was never set, so "allow" is what a new customer starts with.
    EXPECT_EQ(await(repo().customerById(100))->creditPolicy, QStringLiteral("allow"));
    EXPECT_FALSE(await(repo().customerById(999)).has_value());
}

} // namespace

}  // namespace kelu
