// The catalog download against the tenant stand-in: full and delta runs, what lands in each
// table and in the sync metadata, when a run is full, and what a failure leaves behind.
#include "sync_fixture.h"

#include "data/db/tables/customers.h"
#include "data/db/tables/print_templates.h"
#include "data/db/tables/product_groups.h"
#include "data/db/tables/product_prices.h"
#include "data/db/tables/products.h"
#include "data/db/tables/promotion_items.h"
#include "data/db/tables/promotions.h"
#include "data/db/tables/quick_products.h"
#include "data/services/sync_message.h"
#include "data/services/v2_sync_service.h"

#include "core/l10n/sync_texts.h"
#include "support/pump_until.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTimeZone>

namespace kelu {

namespace {

// The full document of the first test. Beside good entries most lists hold some that must not
// land: a group without an id and a bare 5, an item with an empty id, a customer without an id, a
// quick product "x" and a promotion with the id "x". Ids, numbers and flags come in mixed forms
// (17, "18", "1", "yes", "no"). The row counts and values asserted in that test depend on these
// entries, so a change here has to be carried over there.
Json fullReply() {
    return Json::parse(R"({
 "settings": {"price_list_id": 1, "sale_currency": "ILS"},
 "branch": {"id": 3, "name": "Main"},
 "company": {"name": "Corner", "vat_number": "77"},
 "price_lists": [{"id": 1, "is_primary": true}, {"id": 10, "is_primary": "1"}, {"id": 9}],
 "allowed_group_ids": [9, 10, 2],
 "groups": [{"id": 2, "name": "Drinks", "name_en": "Drinks EN", "image_url": "http://cdn.example.com/g2.png"},
            {"id": "9", "name": "Snacks", "image_path": "groups/9.png"}, {"name": "no id"}, 5],
 "items": [
   {"id": 17, "name": "Cola", "name_en": "Cola EN", "name_he": "", "group_id": 2, "tax_rate": "17",
    "image_url": "http://cdn.example.com/17.png",
    "barcodes": [{"barcode": "A", "item_unit_id": 3}, {"barcode": ""}, {"barcode": "B", "item_unit_id": null}],
    "units": [{"id": 3, "name": "Can", "code": "CAN", "factor": 1},
              {"id": 4, "name": "Box", "code": "BOX", "is_default_sales": "1", "barcodes": ["old"], "factor": 6}],
    "prices": [{"min_qty": 5, "price": 8}, {"min_qty": 1, "price": 10, "item_unit_id": 3}, {"min_qty": 2, "price": 9}],
    "list_prices": [{"price_list_id": 4, "min_qty": 3, "price": 7}, {"price_list_id": 7, "min_qty": 1, "price": 6.5},
                    {"price_list_id": 4, "min_qty": 1, "price": 7.5}, {"min_qty": 1, "price": 1}]},
   {"id": "18", "name": "Water", "barcodes": [{"barcode": "W1"}], "track_stock": "no",
    "prices": [{"min_qty": 2, "price": 3, "item_unit_id": 1}, {"min_qty": 1, "price": 4, "item_unit_id": 2}]},
   {"id": "", "name": "skipped"},
   {"id": 19, "name": "Chips"}
 ],
 "customers": [{"id": 5, "code": "C5", "name": "Dana", "mobile": "050", "price_list_id": "4", "credit_limit": 500},
               {"id": 6, "name": "Omar", "credit_policy": "block", "balance": "-3.5"}, {"name": "no id"}],
 "quick_products": [{"item_id": 17, "sort_order": 2}, {"item_id": "x"}, {"item_id": "18"}],
 "promotions": [{"PromID": 1, "PromName": "2 for 1", "PromType": 2, "Prio": 3, "X": "2", "Y": 1,
                 "FromDate": "2026-01-01", "ToDate": "2026-12-31T22:00:00Z", "CardOnly": "yes",
                 "PromCountPerInv": 1, "Items": ["17", "", 18]},
                {"prom_id": "x"}],
 "print_templates": [{"id": 1, "name": "Main", "is_default": true, "definition": {"paper": "80mm"}},
                     {"id": 2, "name": "Small", "doc_type": "return", "paper_size": "58mm", "lang": "en",
                      "html": "<p/>"}],
 "catalog_version": 41
})");
}

// The answer to the delta request that follows fullReply(). Its price lists and allowed groups
// hold the same ids in another order and partly as other types, so the comparison values must come
// out equal; otherwise the run would turn full. It also tells apart three cases for a list:
// present with rows, empty, and missing (customers, promotions, print templates).
Json deltaReply() {
    return Json::parse(R"({
 "settings": {"price_list_id": 1, "sale_currency": "ILS"},
 "branch": null,
 "price_lists": [{"id": 9}, {"id": 1, "is_primary": true}, {"id": 10, "is_primary": 1}],
 "allowed_group_ids": ["2", 10, "9"],
 "groups": [],
 "items": [{"id": 17, "name": "Cola Zero", "prices": [{"min_qty": 1, "price": 11}],
            "list_prices": [{"price_list_id": 4, "price": 7.2}]},
           {"id": 20, "name": "New"}],
 "removed": {"items": [18], "customers": ["5", "x"]},
 "quick_products": [],
 "catalog_version": "42"
})");
}

// Expected texts for fields that may be null. Comparing a std::optional with a plain value is true
// only if the optional holds that value, so a null column fails the check instead of passing as an
// empty text.
QString text(const char *s) { return QString::fromUtf8(s); }

class CatalogSyncTest : public SyncFixture {
protected:
    // The base goes first because the service is built from what the fixture holds: v2, db and
    // storage. The clock is a lambda reading the member, so a test that moves `now` moves the
    // service's time as well without building it again.
    void SetUp() override {
        SyncFixture::SetUp();
        now = QDateTime(QDate(2026, 6, 1), QTime(9, 30), Qt::UTC);
        sync = std::make_shared<V2SyncService>(v2, db, storage, [this] { return now; });
    }

    // Clears the recorded steps first, so progress.back() is the last step of this run and not of
    // an earlier one. This suits runs that end in a SyncResult, good or bad; where the database
    // refuses a row the tests call fullSync() themselves and look at the outcome's error.
    SyncResult run() {
        progress.clear();
        return valueOf(sync->fullSync([this](const SyncProgress &p) { progress.push_back(p); }));
    }

    // Product ids are texts, so the order is that of texts and not of numbers: among 1 to 3000 the
    // last row is "999", not "3000".
    std::vector<Product> products() {
        return onDb([](DbConnection &c) {
            return AppDatabase::products().select(c, {}, {AppDatabase::products().id.asc()});
        });
    }
    // Ordered by product and then by list, so the prices of one product stand together: for item
    // 17, list 4 comes before list 7.
    std::vector<ProductPrice> prices() {
        return onDb([](DbConnection &c) {
            const auto &t = AppDatabase::productPrices();
            return t.select(c, {}, {t.productId.asc(), t.priceId.asc()});
        });
    }
    std::vector<Customer> customers() {
        return onDb([](DbConnection &c) {
            return AppDatabase::customers().select(c, {}, {AppDatabase::customers().id.asc()});
        });
    }

    // What a full download staged beside the database and left behind.
    QStringList stagingFiles() const {
        // The star at the end also catches files SQLite puts beside a database by adding to its
        // name, such as a journal, so an empty result means those are gone too.
        return QDir(dir.path()).entryList({QStringLiteral("kelu.sqlite-catalog*")}, QDir::Files);
    }

    // The service's clock, read anew at each call. Tests move it forward before a run so that a
    // time stamp written by that run differs from the one already stored.
    QDateTime now;
    std::shared_ptr<V2SyncService> sync;
    // The steps reported by the latest run, in the order they came.
    std::vector<SyncProgress> progress;
};

} // namespace

// The first run meets an empty database and so sends no "since"; the second comes an hour later,
// within the day a full run stays good for, and sends the stored version 41. The second half of
// the test builds on the rows the first half left.
TEST_F(CatalogSyncTest, AFullRunThenADeltaRunFillTheTablesAsTheReplySays) {
    tenant->bootstrap = fullReply();
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(tenant->bootstrapSince, std::vector<QString>{QString()});

    // Groups: ids parsed from text, http made https, the image path as a fallback.
    const auto groups = onDb([](DbConnection &c) {
        return AppDatabase::productGroups().select(c, {}, {AppDatabase::productGroups().id.asc()});
    });
    // Four entries came and two land; the one without an id and the bare 5 are passed over without
    // failing the run.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].name, "Drinks");
    EXPECT_EQ(groups[0].nameEn, text("Drinks EN"));
    EXPECT_EQ(groups[0].imageUrl, text("https://cdn.example.com/g2.png"));
    EXPECT_EQ(groups[1].id, 9);
    EXPECT_EQ(groups[1].imageUrl, text("groups/9.png"));
    EXPECT_EQ(groups[1].nameEn, std::nullopt);

    const auto rows = products();
    // Four items came, but the one with an empty id makes no row.
    ASSERT_EQ(rows.size(), 3u);
    const Product &cola = rows[0];
    EXPECT_EQ(cola.id, "17");
    EXPECT_EQ(cola.name, "Cola");
    // An empty text in the reply is stored as null, not as an empty text.
    EXPECT_EQ(cola.nameHe, std::nullopt);
    // The first barcode that is not empty becomes the main one and the rest go into a JSON list:
    // from "A", "" and "B" come A and ["B"].
    EXPECT_EQ(cola.barcode, text("A"));
    EXPECT_EQ(cola.altBarcodes, text(R"(["B"])"));
    // Box is the second unit, yet it is taken because it carries is_default_sales, here as the
    // text "1". The other-language unit name is filled from the unit's code.
    EXPECT_EQ(cola.unit, text("Box"));
    EXPECT_EQ(cola.unitEn, text("BOX"));
    // The base-price rule: entries that name a unit are passed over while there are others, and
    // the lowest minimum quantity wins among the rest. Here 10 for one piece names unit 3, which
    // leaves 8 from five pieces and 9 from two, so the price is 9.
    EXPECT_DOUBLE_EQ(cola.salePrice, 9);
    EXPECT_EQ(cola.quantity, std::nullopt);
    EXPECT_EQ(cola.thumbnail, text("https://cdn.example.com/17.png"));
    EXPECT_EQ(cola.groupId, 2);
    EXPECT_FALSE(cola.isParent);
    EXPECT_DOUBLE_EQ(cola.taxRate, 17);
    EXPECT_TRUE(cola.trackStock);
    // The barcodes of a unit are rebuilt from the item's own list by item_unit_id. A names unit 3
    // and goes to Can; B names none and goes to neither; the "old" that Box brought along is
    // replaced by an empty list.
    EXPECT_EQ(Json::parse(cola.unitsJson.toStdString()), Json::parse(R"([
        {"id": 3, "name": "Can", "code": "CAN", "factor": 1, "barcodes": ["A"]},
        {"id": 4, "name": "Box", "code": "BOX", "is_default_sales": "1", "barcodes": [], "factor": 6}])"));
    // Kept in a named variable because `source` refers into it; taken from a temporary, the
    // reference would dangle at the end of the statement.
    const Json reply = fullReply();
    const Json &source = reply.at("items").at(0);
    Json allPrices = source["prices"];
    for (const Json &p : source["list_prices"]) allPrices.push_back(p);
    // The stored prices are the item's own entries followed by the price-list entries, unchanged,
    // even the one without a price_list_id. The comparison is by text, so the order of the entries
    // counts.
    EXPECT_EQ(cola.pricesJson.toStdString(), allPrices.dump());
    // QDateTime compares the instant and not the notation, so the local form of the clock's UTC
    // time is equal to it.
    EXPECT_EQ(cola.syncedAt, now.toLocalTime());

    const Product &water = rows[1];
    EXPECT_EQ(water.barcode, text("W1"));
    EXPECT_EQ(water.altBarcodes, std::nullopt);
    EXPECT_EQ(water.unit, std::nullopt);
    EXPECT_DOUBLE_EQ(water.salePrice, 4);  // every entry names a unit: the lowest minimum quantity
    // The text "no" reads as false, whereas Cola, which says nothing about stock, came out as
    // tracked.
    EXPECT_FALSE(water.trackStock);
    const Product &chips = rows[2];
    EXPECT_EQ(chips.barcode, std::nullopt);
    EXPECT_DOUBLE_EQ(chips.salePrice, 0);
    EXPECT_EQ(chips.unitsJson, "[]");
    EXPECT_EQ(chips.pricesJson, "[]");

    // Price-list prices: one row per list, each by the base-price rule over its own entries.
    auto priceRows = prices();
    // Four list entries make two rows. List 4 has 7 from three pieces and 7.5 from one, and the
    // lower quantity gives 7.5; list 7 has a single entry; the entry without a list id makes no
    // row.
    ASSERT_EQ(priceRows.size(), 2u);
    EXPECT_EQ(priceRows[0].priceId, 4);
    EXPECT_DOUBLE_EQ(priceRows[0].salePrice, 7.5);
    EXPECT_EQ(priceRows[1].priceId, 7);
    EXPECT_DOUBLE_EQ(priceRows[1].salePrice, 6.5);

    auto customerRows = customers();
    // The customer without an id is left out. Amounts are kept as texts: the number 500 becomes
    // "500", a missing balance "0" and a missing credit policy "allow".
    ASSERT_EQ(customerRows.size(), 2u);
    EXPECT_EQ(customerRows[0].code, "C5");
    EXPECT_EQ(customerRows[0].mobile, text("050"));
    EXPECT_EQ(customerRows[0].currency, std::nullopt);
    EXPECT_EQ(customerRows[0].priceListId, 4);
    EXPECT_EQ(customerRows[0].creditLimit, text("500"));
    EXPECT_EQ(customerRows[0].creditPolicy, "allow");
    EXPECT_EQ(customerRows[0].balance, "0");
    EXPECT_EQ(customerRows[1].creditPolicy, "block");
    EXPECT_EQ(customerRows[1].balance, "-3.5");

    const auto quick = onDb([](DbConnection &c) {
        return AppDatabase::quickProducts().select(c, {}, {AppDatabase::quickProducts().id.asc()});
    });
    ASSERT_EQ(quick.size(), 2u);
    // The row ids count the entries that are kept: "x" is dropped and uses up no number, so item
    // 18 gets id 2 although it was third in the list. A missing sort_order becomes 0.
    EXPECT_EQ((std::tuple{quick[0].id, quick[0].sortOrder, quick[0].productId}), (std::tuple{1, 2, text("17")}));
    EXPECT_EQ((std::tuple{quick[1].id, quick[1].sortOrder, quick[1].productId}), (std::tuple{2, 0, text("18")}));

    const auto promotions = onDb([](DbConnection &c) { return AppDatabase::promotions().select(c); });
    // The second entry, whose id is the text "x", makes no row. For the first, isActive is not in
    // the reply and comes out true, X is given as text and read as a number, and the missing Z
    // stays null.
    ASSERT_EQ(promotions.size(), 1u);
    const Promotion &promotion = promotions[0];
    EXPECT_EQ(promotion.promName, "2 for 1");
    EXPECT_EQ(promotion.promType, 2);
    EXPECT_EQ(promotion.prio, 3);
    EXPECT_TRUE(promotion.isActive);
    EXPECT_EQ(promotion.x, 2.0);
    EXPECT_EQ(promotion.z, std::nullopt);
    // A date without a time means local midnight, while a time ending in Z is an instant in UTC.
    // The two expected values are built differently for that reason.
    EXPECT_EQ(promotion.fromDate, QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    EXPECT_EQ(promotion.toDate, QDateTime(QDate(2026, 12, 31), QTime(22, 0), Qt::UTC));
    EXPECT_TRUE(promotion.cardOnly);
    EXPECT_FALSE(promotion.excludeOther);
    EXPECT_EQ(promotion.promCountPerInv, 1.0);
    const auto promotionItems = onDb([](DbConnection &c) {
        return AppDatabase::promotionItems().select(c, {}, {AppDatabase::promotionItems().productId.asc()});
    });
    // Of the items "17", "" and 18 the empty one is dropped, and the number 18 is stored as text
    // like the product ids.
    ASSERT_EQ(promotionItems.size(), 2u);
    EXPECT_EQ(promotionItems[0].productId, "17");
    EXPECT_EQ(promotionItems[1].productId, "18");

    const auto templates = onDb([](DbConnection &c) {
        return AppDatabase::printTemplates().select(c, {}, {AppDatabase::printTemplates().id.asc()});
    });
    ASSERT_EQ(templates.size(), 2u);
    // The first template names neither a document type nor a language and gets "invoice" and "ar";
    // the second keeps the values it was sent with.
    EXPECT_EQ((std::tuple{templates[0].docType, templates[0].paperSize, templates[0].lang, templates[0].isDefault}),
              (std::tuple{text("invoice"), text("80mm"), text("ar"), true}));
    EXPECT_EQ(templates[0].definitionJson, R"({"paper":"80mm"})");
    EXPECT_EQ(templates[0].html, std::nullopt);
    EXPECT_EQ((std::tuple{templates[1].docType, templates[1].paperSize, templates[1].lang}),
              (std::tuple{text("return"), text("58mm"), text("en")}));
    EXPECT_EQ(templates[1].definitionJson, "{}");
    EXPECT_EQ(templates[1].html, text("<p/>"));

    // The store objects as received, the comparison values sorted as texts, the times.
    EXPECT_EQ(meta("v2_pos_settings"), text(R"({"price_list_id":1,"sale_currency":"ILS"})"));
    EXPECT_EQ(meta("v2_branch"), text(R"({"id":3,"name":"Main"})"));
    EXPECT_EQ(meta("v2_warehouse"), std::nullopt);
    EXPECT_EQ(meta("catalog_version"), text("41"));
    EXPECT_EQ(meta("v2_primary_price_list"), text("1"));
    // Sorting as texts puts "10" before "2". What matters is that the order is the same on every
    // run, since the next delta's lists are compared with these values.
    EXPECT_EQ(meta("v2_allowed_groups"), text("10,2,9"));
    // List 1 is the primary one and is left out here. List 10 stays among the extra ones although
    // its is_primary reads "1".
    EXPECT_EQ(meta("v2_extra_price_lists"), text("10,9"));
    EXPECT_EQ(meta("v2_last_forced_sync_at"), text("2026-06-01T09:30:00.000Z"));
    EXPECT_EQ(meta("last_full_sync_at"), text("2026-06-01T09:30:00.000Z"));
    EXPECT_EQ(storage->lastSyncAt(), text("2026-06-01T09:30:00.000Z"));

    // The total of 4 counts the entries in the items list, including the one that makes no row, so
    // it can be higher than the number of products stored. The first two steps come before that
    // total is known and carry zeros.
    const std::vector<SyncProgress> expected = {
        {SyncPhase::products, 0, 0, {}},      {SyncPhase::groups, 0, 0, {}},
        {SyncPhase::products, 0, 4, {}},      {SyncPhase::products, 4, 4, {}},
        {SyncPhase::quickProducts, 0, 0, {}}, {SyncPhase::promotions, 0, 0, {}},
        {SyncPhase::printTemplates, 0, 0, {}}, {SyncPhase::done, 4, 4, {}}};
    EXPECT_EQ(progress, expected);

    // A column the download never writes survives the upsert of the delta.
    exec("UPDATE products SET min_sale_price = 3 WHERE id = '17'");

    // ---- the delta, an hour later -------------------------------------------------
    now = now.addSecs(3600);
    tenant->delta = [](const QString &) { return deltaReply(); };
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(tenant->bootstrapSince, (std::vector<QString>{QString(), text("41")}));

    const auto after = products();
    // Three rows as before, but not the same ones: 17 is updated, 19 stays, 20 is new and 18 went
    // through the removed list.
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].id, "17");
    EXPECT_EQ(after[0].name, "Cola Zero");
    EXPECT_DOUBLE_EQ(after[0].salePrice, 11);
    EXPECT_EQ(after[0].minSalePrice, 3.0);
    EXPECT_EQ(after[1].id, "19");  // not in the delta: kept
    EXPECT_EQ(after[2].id, "20");
    priceRows = prices();
    ASSERT_EQ(priceRows.size(), 2u);  // the stale row of list 7 is not deleted
    EXPECT_DOUBLE_EQ(priceRows[0].salePrice, 7.2);
    EXPECT_DOUBLE_EQ(priceRows[1].salePrice, 6.5);
    customerRows = customers();
    // Customer 5 was named for removal as the text "5" and is found all the same; the "x" beside
    // it matches nothing and does not fail the run.
    ASSERT_EQ(customerRows.size(), 1u);
    EXPECT_EQ(customerRows[0].id, 6);
    EXPECT_EQ(count("quick_products"), 0);  // an empty list empties them
    EXPECT_EQ(count("product_groups"), 2);  // an empty list keeps them
    EXPECT_EQ(count("promotions"), 1);      // a missing list keeps them
    EXPECT_EQ(count("promotion_items"), 2);
    EXPECT_EQ(count("print_templates"), 2);
    EXPECT_EQ(meta("v2_branch"), text(R"({"id":3,"name":"Main"})"));  // null keeps it
    EXPECT_EQ(meta("catalog_version"), text("42"));
    // A delta leaves the time of the last full run as it is and moves only the general sync time
    // on. If it moved both, a till syncing every hour would never reach the 24 hours after which a
    // full run is due.
    EXPECT_EQ(meta("v2_last_forced_sync_at"), text("2026-06-01T09:30:00.000Z"));
    EXPECT_EQ(meta("last_full_sync_at"), text("2026-06-01T10:30:00.000Z"));
    // The delta listed two items; the removed ones are not part of the count.
    EXPECT_EQ(progress.back(), (SyncProgress{SyncPhase::done, 2, 2, {}}));
}

// Sets up the stored state by hand for each case and reads from the request's "since" which kind
// of run was chosen: a version means a delta, an empty one a full run.
TEST_F(CatalogSyncTest, ADeltaIsAskedForOnlyWithin24HoursOfTheLastFullRun) {
    tenant->bootstrap = GeneratedCatalog{.products = 5}.reply();
    tenant->delta = [](const QString &) { return GeneratedCatalog{.products = 0, .version = "101"}.reply(); };
    ASSERT_TRUE(run().ok());

    struct Case {
        int minutesAgo;
        bool delta;
    };
    // One minute short of a day still gives a delta, and exactly 24 hours gives a full run. Minus
    // five minutes is a stamp lying in the future, as after the clock was set back, and gives a
    // delta too.
    for (const Case &c : {Case{23 * 60 + 59, true}, Case{24 * 60, false}, Case{-5, true}}) {
        setMeta("v2_last_forced_sync_at", V2SyncService::timeText(now.addSecs(-60 * c.minutesAgo)));
        // Put back on each round because a delta stores its own version, 101, which the next round
        // would otherwise send.
        setMeta("catalog_version", text("100"));
        ASSERT_TRUE(run().ok());
        EXPECT_EQ(tenant->bootstrapSince.back(), c.delta ? text("100") : QString()) << c.minutesAgo;
        // Five in both kinds of run: the delta brings no products and keeps the stored ones, the
        // full reply brings the same five again.
        EXPECT_EQ(count("products"), 5) << c.minutesAgo;
        EXPECT_EQ(sync->lastTimings().full, !c.delta);
        // No case has a stamp equal to `now`, so the two are equal afterwards only if the run
        // wrote it, which a full run does and a delta does not.
        EXPECT_EQ(meta("v2_last_forced_sync_at") == V2SyncService::timeText(now), !c.delta) << c.minutesAgo;
    }

    // No stored version, an unreadable time or an empty products table: full.
    setMeta("v2_last_forced_sync_at", V2SyncService::timeText(now));
    exec("DELETE FROM sync_meta WHERE key = 'catalog_version'");
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(tenant->bootstrapSince.back(), QString());
    setMeta("v2_last_forced_sync_at", text("yesterday"));
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(tenant->bootstrapSince.back(), QString());
    exec("DELETE FROM products");
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(tenant->bootstrapSince.back(), QString());
}

TEST_F(CatalogSyncTest, AChangedPriceListMakesTheDeltaFullButGroupsInAnotherOrderDoNot) {
    tenant->bootstrap = GeneratedCatalog{.products = 4}.reply();
    ASSERT_TRUE(run().ok());

    // Same lists, groups listed backwards and as texts: one delta request.
    tenant->delta = [](const QString &) {
        Json reply = GeneratedCatalog{.products = 0, .version = "101"}.reply();
        // The same groups as the stored ones, as texts and backwards. Since both sides are sorted
        // as texts before they are compared, this must not count as a change.
        reply["allowed_group_ids"] = Json::array({"5", "4", "3", "2", "1"});
        return reply;
    };
    ASSERT_TRUE(run().ok());
    // One request for the first run and one for the delta. Had the groups counted as changed, a
    // third would follow.
    EXPECT_EQ(tenant->bootstrapSince.size(), 2u);
    EXPECT_EQ(count("products"), 4);

    // Another primary price list: a second, full request; products not in it are gone.
    tenant->bootstrap = GeneratedCatalog{.products = 2, .version = "102"}.reply();
    // The full document carries the new price list as well, so that both replies of the coming run
    // agree on it.
    tenant->bootstrap["settings"]["price_list_id"] = 2;
    tenant->delta = [](const QString &) {
        Json reply = GeneratedCatalog{.products = 0, .version = "102"}.reply();
        reply["settings"]["price_list_id"] = 2;
        return reply;
    };
    ASSERT_TRUE(run().ok());
    // The last two entries belong to the same run: it asked with 101, saw another primary list in
    // the reply and asked again without a version.
    EXPECT_EQ(tenant->bootstrapSince, (std::vector<QString>{QString(), text("100"), text("101"), QString()}));
    EXPECT_EQ(count("products"), 2);
    EXPECT_EQ(meta("v2_primary_price_list"), text("2"));
    EXPECT_EQ(meta("catalog_version"), text("102"));
}

// Goes through the ways a request can fail, first as a delta and then as a full download. Each
// must end in a result with a code and a text to show, and leave products and sync time untouched.
TEST_F(CatalogSyncTest, AFailingRequestLeavesTheCatalogAsItWas) {
    tenant->bootstrap = GeneratedCatalog{.products = 8}.reply();
    ASSERT_TRUE(run().ok());
    const auto before = products();
    const auto versionBefore = meta("last_full_sync_at");

    struct Case {
        const char *name;
        StandInReply reply;
        SyncCode code = SyncCode::failed;
    };
    // Replies whose products would be read (and written) before the fault shows.
    const GeneratedCatalog changed{.products = 8, .version = "9", .priceShift = 3};
    const QByteArray whole = QByteArray::fromStdString(changed.envelopeText());
    StandInReply cut = StandInReply::raw(200, whole, "application/json");
    cut.drop = StandInReply::Drop::Cut;
    // Status 200 with a complete and readable catalog inside, but success is false. The envelope
    // decides, so the data must not be taken.
    Json refused = {{"success", false}, {"code", "ERR_X"}, {"data", changed.reply()}};
    const Case cases[] = {
        {"server error", StandInReply::error(500, "ERR_INTERNAL", "down")},
        {"error envelope", StandInReply::error(422, "ERR_VALIDATION", "Bad since")},
        {"dropped", StandInReply::dropped()},
        {"cut off inside the body", cut},
        {"whole but unreadable after the products", StandInReply::raw(200, whole.left(whole.size() - 3), "application/json"),
         SyncCode::unreadable},
        {"no JSON", StandInReply::raw(200, "<html>busy</html>", "text/html"), SyncCode::unreadable},
        {"refused in a 200", StandInReply::json(200, refused)},
    };
    // The delta round comes first because version and stamp are still there from the good run.
    // Removing the stamp once is enough for the second round, as none of these runs is to write a
    // new one.
    for (bool full : {false, true}) {
        if (full) setMeta("v2_last_forced_sync_at", std::nullopt);
        for (const Case &c : cases) {
            tenant->fault = [&c](const StandInRequest &) { return StandInFault{.reply = c.reply}; };
            // Without moving the clock, a sync time written by a failing run would equal the
            // stored one and go unnoticed.
            now = now.addSecs(60);
            const SyncResult result = run();
            EXPECT_FALSE(result.ok()) << c.name;
            EXPECT_EQ(result.code, c.code) << c.name;
            const QString shown = syncMessage(result);
            EXPECT_FALSE(shown.isEmpty()) << c.name;
            // Unreadable replies are shown with one fixed text. Other failures must bring a
            // message of their own, and it is shown as it is.
            if (c.code == SyncCode::unreadable) {
                EXPECT_EQ(shown, SyncTexts::syncUnreadable()) << c.name;
            } else {
                ASSERT_TRUE(result.message.has_value()) << c.name;
                EXPECT_EQ(shown, QString::fromStdString(*result.message)) << c.name;
            }
            EXPECT_EQ(progress.back(), (SyncProgress{SyncPhase::error, 0, 0, shown})) << c.name;
            EXPECT_EQ(products(), before) << c.name;
            EXPECT_EQ(meta("last_full_sync_at"), versionBefore) << c.name;
        }
    }
    tenant->fault = nullptr;
    EXPECT_TRUE(run().ok());
}

// An item nested a million levels deep, at each member the product is read from, ends that
// download as unreadable: nothing of it is written, the catalog and its marks stay.
TEST_F(CatalogSyncTest, AReplyNestedAMillionDeepFailsThatDownloadAndKeepsTheCatalog) {
    tenant->bootstrap = GeneratedCatalog{.products = 8}.reply();
    ASSERT_TRUE(run().ok());
    const auto before = products();
    const auto stamp = meta("last_full_sync_at");
    const auto version = meta("catalog_version");
    // Brackets opened and closed in equal number, so the text is well-formed JSON and its depth is
    // the only thing the reading can stumble over.
    const std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
    // The deep value stands in turn as the item's id, its name, a unit's name, a price and a list
    // price.
    const std::string items[] = {
        R"({"id":)" + deep + "}",
        R"({"id":"X1","name":)" + deep + "}",
        R"({"id":"X1","units":[{"id":1,"name":)" + deep + "}]}",
        R"({"id":"X1","prices":[{"min_qty":1,"price":)" + deep + "}]}",
        R"({"id":"X1","list_prices":[{"price_list_id":2,"min_qty":1,"price":)" + deep + "}]}",
    };
    for (bool full : {false, true}) {
        if (full) setMeta("v2_last_forced_sync_at", std::nullopt);
        for (const std::string &item : items) {
            // An item is about two million characters long, so the trace shows just its first 60,
            // enough to tell which member is meant.
            SCOPED_TRACE(item.substr(0, 60) + (full ? " (full)" : " (delta)"));
            // A good product, X0, stands before the deep one and may already have been taken in
            // when the reading fails. The comparison with `before` shows that it does not reach
            // the catalog either.
            const QByteArray body = QByteArray::fromStdString(
                R"({"success":true,"data":{"items":[{"id":"X0","name":"first"},)" + item + R"(],"catalog_version":"77"}})");
            tenant->fault = [body](const StandInRequest &) {
                return StandInFault{.reply = StandInReply::raw(200, body, "application/json")};
            };
            now = now.addSecs(60);
            const SyncResult result = run();
            EXPECT_EQ(result.code, SyncCode::unreadable);
            EXPECT_EQ(progress.back(), (SyncProgress{SyncPhase::error, 0, 0, SyncTexts::syncUnreadable()}));
            EXPECT_EQ(products(), before);
            EXPECT_EQ(meta("last_full_sync_at"), stamp);
            EXPECT_EQ(meta("catalog_version"), version);
        }
    }
    tenant->fault = nullptr;
    EXPECT_TRUE(run().ok());
}

// A full download whose staging finds an unreadable product while many megabytes are still to
// come stops the download; what it reports is the unreadable reply, not the stopped transfer.
TEST_F(CatalogSyncTest, AFullDownloadStoppedForAnUnreadableProductIsReportedUnreadable) {
    tenant->bootstrap = GeneratedCatalog{.products = 8}.reply();
    ASSERT_TRUE(run().ok());
    const auto before = products();
    const auto version = meta("catalog_version");
    // The second item's id is an array a thousand levels deep, so the fault shows within the first
    // few kilobytes of the body.
    std::string body = R"({"success":true,"data":{"items":[{"id":"X0","name":"first"},{"id":)" +
                       std::string(1'000, '[') + std::string(1'000, ']') + "}";
    // Each filler product is a little over a thousand bytes, so filling 24 MiB takes some 24,600
    // of them.
    const std::string more = R"(,{"id":"F","name":")" + std::string(1'000, 'f') + R"("})";
    while (body.size() < (std::size_t(24) << 20)) body += more;  // far beyond what the pipe holds
    body += R"(],"catalog_version":"77"}})";
    const QByteArray bytes = QByteArray::fromStdString(body);
    tenant->fault = [bytes](const StandInRequest &) {
        return StandInFault{.reply = StandInReply::raw(200, bytes, "application/json")};
    };
    setMeta("v2_last_forced_sync_at", std::nullopt);
    now = now.addSecs(60);
    const SyncResult result = run();
    // Stopping the download also makes the transfer itself fail. The reading's failure has to win
    // over that, or the user would be told of a connection fault that never was.
    EXPECT_EQ(result.code, SyncCode::unreadable);
    EXPECT_EQ(progress.back(), (SyncProgress{SyncPhase::error, 0, 0, SyncTexts::syncUnreadable()}));
    EXPECT_EQ(products(), before);
    EXPECT_EQ(meta("catalog_version"), version);
}

// A body that begins with a byte-order mark is read; a NUL byte where a value should end makes
// the body no JSON, whichever way it is read.
TEST_F(CatalogSyncTest, ABodyIsReadAsTheJsonParserReadsIt) {
    tenant->bootstrap = GeneratedCatalog{.products = 4}.reply();
    ASSERT_TRUE(run().ok());
    const auto before = products();
    using namespace std::string_literals;
    // The s suffix applies to the joined literal and makes it a std::string with its full length.
    // As a plain C string the body would end at the NUL, and the part after it would never be
    // sent.
    const QByteArray withNul = QByteArray::fromStdString(
        R"({"success":true,"data":{"items":[1)" "\0"s R"(garbage,{"id":"A1","name":"a"}],"catalog_version":"60"}})");
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "delta");
        if (full) setMeta("v2_last_forced_sync_at", std::nullopt);
        tenant->fault = [withNul](const StandInRequest &) {
            return StandInFault{.reply = StandInReply::raw(200, withNul, "application/json")};
        };
        now = now.addSecs(60);
        EXPECT_EQ(run().code, SyncCode::unreadable);
        EXPECT_EQ(products(), before);
    }
    const GeneratedCatalog marked{.products = 3, .version = "61"};
    // The three bytes are the UTF-8 byte-order mark, put in front of an otherwise ordinary reply.
    const QByteArray withMark = "\xEF\xBB\xBF" + QByteArray::fromStdString(marked.envelopeText());
    tenant->fault = [withMark](const StandInRequest &) {
        return StandInFault{.reply = StandInReply::raw(200, withMark, "application/json")};
    };
    now = now.addSecs(60);
    // The loop above removed the stamp and its failing runs wrote none, so this is a full run:
    // three products take the place of the four.
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(count("products"), 3);
    EXPECT_EQ(meta("catalog_version"), text("61"));
}

// Here the reply is good and the database refuses a row, so the failure comes while writing.
// Neither products, customers nor marks may change, and the staging files have to go.
TEST_F(CatalogSyncTest, AFullRunThatFailsHalfwayKeepsThePreviousCatalog) {
    tenant->bootstrap = GeneratedCatalog{.products = 30, .customers = 5, .version = "7"}.reply();
    ASSERT_TRUE(run().ok());
    const auto before = products();
    const auto customersBefore = customers();

    // The database refuses one customer of the next full reply, after products were written.
    exec("CREATE TRIGGER refuse_customer BEFORE INSERT ON customers WHEN NEW.id = 999 "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // Fewer products, other prices and a new version, so that anything of this reply reaching the
    // catalog would show.
    Json next = GeneratedCatalog{.products = 12, .customers = 3, .version = "8", .priceShift = 5}.reply();
    next["customers"].push_back({{"id", 999}, {"name", "Refused"}});
    tenant->bootstrap = next;
    setMeta("v2_last_forced_sync_at", std::nullopt);
    now = now.addSecs(60);
    // Awaited as an outcome because the database's error ends the task itself; it is neither a
    // SyncResult nor an API error.
    const auto outcome = waitOutcome(sync->fullSync());
    ASSERT_FALSE(outcome.ok());
    EXPECT_FALSE(outcome.apiError.has_value());
    EXPECT_NE(outcome.otherError.value_or("").find("refused"), std::string::npos);

    EXPECT_EQ(products(), before);
    EXPECT_EQ(customers(), customersBefore);
    EXPECT_EQ(meta("catalog_version"), text("7"));
    // The stamp stays removed after the failure, so the next run is a full one again.
    EXPECT_EQ(meta("v2_last_forced_sync_at"), std::nullopt);
    EXPECT_EQ(stagingFiles(), QStringList());

    exec("DROP TRIGGER refuse_customer");
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(count("products"), 12);
    // Three generated customers and the one with id 999, which goes in now that the trigger is
    // gone.
    EXPECT_EQ(count("customers"), 4);
}

TEST_F(CatalogSyncTest, AFullReplyWithoutAListLeavesThatTableAlone) {
    tenant->bootstrap = GeneratedCatalog{.products = 6, .customers = 4}.reply();
    ASSERT_TRUE(run().ok());

    Json partial = GeneratedCatalog{.products = 3, .version = "200"}.reply();
    // Five lists are missing altogether, and items below is present but no list. Both must leave
    // the table as it is, unlike an empty quick-products list, which clears its table in the delta
    // of the first test.
    for (const char *key : {"customers", "quick_products", "promotions", "print_templates", "groups"}) partial.erase(key);
    partial["items"] = "not a list";
    tenant->bootstrap = partial;
    setMeta("v2_last_forced_sync_at", std::nullopt);
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(count("products"), 6);
    EXPECT_EQ(count("customers"), 4);
    EXPECT_EQ(count("quick_products"), 6);
    EXPECT_EQ(count("promotions"), 3);
    EXPECT_EQ(count("print_templates"), 2);
    EXPECT_EQ(count("product_groups"), 5);
    // The run counts as a good one, so the version moves on although no table was replaced.
    EXPECT_EQ(meta("catalog_version"), text("200"));
}

TEST_F(CatalogSyncTest, AGeneratedCatalogOfThousandsLandsWhole) {
    tenant->bootstrap = GeneratedCatalog{.products = 3000, .groups = 40, .customers = 500}.reply();
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(count("products"), 3000);
    EXPECT_EQ(count("product_prices"), 6000);  // two extra price lists each
    EXPECT_EQ(count("product_groups"), 40);
    EXPECT_EQ(count("customers"), 500);
    EXPECT_EQ(progress.back(), (SyncProgress{SyncPhase::done, 3000, 3000, {}}));
    const Product last = products().back();
    // The last row in text order is item 999, which explains the barcode ending in 999 for a
    // catalog of 3000.
    EXPECT_EQ(last.barcode, text("7291000999"));
    EXPECT_EQ(last.altBarcodes, text(R"(["B999"])"));
    EXPECT_EQ(meta("v2_extra_price_lists"), text("2,3"));
}

// A full download replaces the whole product tables, which must not cost the indexes, the figures
// ANALYZE stored for them or the query planner's use of them.
TEST_F(CatalogSyncTest, AFullDownloadLeavesTheProductIndexesTheirStatisticsAndTheirUse) {
    const auto texts = [this](const QString &sql) {
        return onDb([sql](DbConnection &c) {
            QStringList out;
            c.query(sql, {}, [&](DbStatement &row) { out << row.text(0); });
            return out;
        });
    };
    // Indexes SQLite makes by itself for a primary key or a unique column have no SQL text and are
    // left out. The sorting makes the list comparable before and after.
    const QString indexSql = QStringLiteral(
        "SELECT name || ': ' || sql FROM sqlite_master WHERE type = 'index' "
        "AND tbl_name IN ('products', 'product_prices') AND sql IS NOT NULL ORDER BY name");
    const QString statisticsSql = QStringLiteral("SELECT idx || ' ' || stat FROM sqlite_stat1 ORDER BY idx");
    const QStringList schema = texts(indexSql);
    // Makes sure there is something to compare; two empty lists would be equal as well.
    ASSERT_EQ(schema.size(), 3);

    tenant->bootstrap = GeneratedCatalog{.products = 40}.reply();
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(texts(indexSql), schema);
    // sqlite_stat1 exists only once ANALYZE has run, so the statistics can be read from here on
    // and not before.
    exec("ANALYZE");
    const QStringList statistics = texts(statisticsSql);
    // The first figure in stat is the number of rows in the index, here the 40 products.
    ASSERT_TRUE(statistics.join(' ').contains(QStringLiteral("idx_products_barcode 40")));

    // Another full download over the analysed catalog.
    tenant->bootstrap = GeneratedCatalog{.products = 40, .version = "2", .priceShift = 1}.reply();
    setMeta("v2_last_forced_sync_at", std::nullopt);
    now = now.addSecs(60);
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(texts(indexSql), schema);
    EXPECT_EQ(texts(statisticsSql), statistics);
    const QStringList plan = onDb([](DbConnection &c) {
        QStringList out;
        c.query(QStringLiteral("EXPLAIN QUERY PLAN SELECT id FROM products WHERE barcode = '7291000007'"), {},
                [&](DbStatement &row) { out << row.text(3); });  // the step's text
        return out;
    });
    // The plan names the index when the lookup goes through it; a scan of the table would not
    // mention it.
    EXPECT_TRUE(plan.join(' ').contains(QStringLiteral("idx_products_barcode"))) << plan.join(' ').toStdString();
    EXPECT_EQ(count("products"), 40);
    EXPECT_DOUBLE_EQ(products()[0].salePrice, 12);  // the second reply's (item 1, shifted by 1)
}

TEST_F(CatalogSyncTest, AProductTheDatabaseRefusesMidListEndsTheReadingAndKeepsTheCatalog) {
    tenant->bootstrap = GeneratedCatalog{.products = 20, .version = "7"}.reply();
    ASSERT_TRUE(run().ok());
    const auto before = products();

    // The writer fails early in a long list; the reading and mapping threads must stop with it.
    exec("CREATE TRIGGER refuse_product BEFORE INSERT ON products WHEN CAST(NEW.id AS TEXT) = '40' "
         "BEGIN SELECT RAISE(ABORT, 'refused product'); END;");
    tenant->bootstrap = GeneratedCatalog{.products = 20000, .version = "8"}.reply();
    setMeta("v2_last_forced_sync_at", std::nullopt);
    now = now.addSecs(60);
    // The download stops with the writer; the database's failure is what the run reports, whether
    // the body had all arrived or not.
    const auto outcome = waitOutcome(sync->fullSync());
    ASSERT_FALSE(outcome.ok());
    // Stopping the download may break off the request as well, but that must not be reported in
    // place of the database's own error.
    EXPECT_FALSE(outcome.apiError.has_value());
    EXPECT_NE(outcome.otherError.value_or("").find("refused product"), std::string::npos);
    EXPECT_EQ(products(), before);
    EXPECT_EQ(meta("catalog_version"), text("7"));

    exec("DROP TRIGGER refuse_product");
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(count("products"), 20000);
}

TEST_F(CatalogSyncTest, TheDeviceTokenGoesWithTheRequestAndMetaReadsBack) {
    client->setTokens(QStringLiteral("cashier-token-1"), std::nullopt);
    tenant->bootstrap = GeneratedCatalog{.products = 1}.reply();
    // Without a device token the run fails even though a cashier's token is set, and since it is
    // the first run there is no sync time afterwards.
    EXPECT_FALSE(run().ok());
    EXPECT_EQ(valueOf(sync->lastFullSyncAt()), std::nullopt);
    client->setTokens(QStringLiteral("cashier-token-1"), kDeviceToken);
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(valueOf(sync->lastFullSyncAt()), now);
    EXPECT_EQ(valueOf(sync->getMeta(QStringLiteral("catalog_version"))), text("100"));
    EXPECT_EQ(valueOf(sync->getMeta(QStringLiteral("no such key"))), std::nullopt);
}

// A reply to "since" whose primary price list changed: the download turns full.
Json deltaWithAnotherPriceList(const std::string &version) {
    Json reply = GeneratedCatalog{.products = 0, .version = version}.reply();
    // The stored primary list is 1, so this value alone is enough to make the run ask for the full
    // document.
    reply["settings"]["price_list_id"] = 2;
    return reply;
}

// A full download that runs past its time limit is given up with the limit's own text while the
// link still delivers, whether it was asked for at once or by a delta that turned full; the
// catalog stays as it was and the staging file goes.
TEST_F(CatalogSyncTest, AFullDownloadPastItsTimeLimitIsGivenUpAndKeepsTheCatalog) {
    tenant->bootstrap = GeneratedCatalog{.products = 8}.reply();
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(stagingFiles(), QStringList());
    const auto before = products();
    const QString lastForced = V2SyncService::timeText(now);

    // A larger catalog makes the body long enough for the throttled link to outlast the limit.
    tenant->bootstrap = GeneratedCatalog{.products = 1000, .version = "9"}.reply();
    tenant->delta = [](const QString &) { return deltaWithAnotherPriceList("9"); };
    auto link = std::make_shared<StandInLink>();
    tenant->bootstrapLink = link;
    // Long enough for the stand-in to make the reply and start sending it on a loaded machine
    // (or under the sanitizers), far short of the minute the body takes.
    sync->setDownloadLimit(std::chrono::seconds(2));
    for (const bool fromDelta : {false, true}) {
        SCOPED_TRACE(fromDelta ? "a delta that turned full" : "a full download");
        link->bytesPerSecond = 10'000;  // some 600 KB: a minute
        // Starts the count anew, so the later check speaks of this round and not of the one
        // before.
        link->sent = 0;
        // The first round removes the stamp to get a full run at once. The second has to put it
        // back, because without it no delta would be asked for.
        setMeta("v2_last_forced_sync_at", fromDelta ? std::optional(lastForced) : std::nullopt);
        tenant->bootstrapSince.clear();
        QElapsedTimer taken;
        taken.start();
        const SyncResult result = run();
        EXPECT_EQ(result.code, SyncCode::timedOut) << syncMessage(result).toStdString();
        EXPECT_EQ(syncMessage(result), SyncTexts::syncTimedOut());
        EXPECT_EQ(progress.back(), (SyncProgress{SyncPhase::error, 0, 0, SyncTexts::syncTimedOut()}));
        EXPECT_LT(taken.elapsed(), 30000);  // far short of the minute the body would take
        // Bytes did flow, so the run ended because of the limit and not because of a link that
        // delivered nothing.
        EXPECT_GT(link->sent, 0);
        // In the second round the delta with version 100 comes first and the full request follows;
        // the limit cuts off the latter.
        EXPECT_EQ(tenant->bootstrapSince, fromDelta ? (std::vector<QString>{text("100"), QString()}) : std::vector<QString>{QString()});
        EXPECT_EQ(products(), before);
        // The delta had already brought version 9 and price list 2. Neither may be stored while
        // the full document that belongs to them has not come in whole.
        EXPECT_EQ(meta("catalog_version"), text("100"));
        EXPECT_EQ(meta("v2_primary_price_list"), text("1"));
        EXPECT_EQ(stagingFiles(), QStringList());
    }

    // Zero lifts the throttle, and with the default limit back the same catalog now comes through.
    link->bytesPerSecond = 0;
    sync->setDownloadLimit(V2SyncService::kDefaultDownloadLimit);
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(count("products"), 1000);
}

// A delta whose lists changed asks for the full document, and that is staged as it arrives like
// any full download: the till's database answers while the body comes in, and the new catalog,
// with the delta's comparison values, replaces the old one at the end.
TEST_F(CatalogSyncTest, ADeltaThatTurnsFullIsStagedWhileTheTillsDatabaseAnswers) {
    tenant->bootstrap = GeneratedCatalog{.products = 8}.reply();
    ASSERT_TRUE(run().ok());

    tenant->bootstrap = GeneratedCatalog{.products = 5000, .version = "9"}.reply();
    // The full document names the same new price list as the delta, so the values stored at the
    // end match the catalog they belong to.
    tenant->bootstrap["settings"]["price_list_id"] = 2;
    tenant->delta = [](const QString &) { return deltaWithAnotherPriceList("9"); };
    auto link = std::make_shared<StandInLink>();
    link->bytesPerSecond = 100'000;
    tenant->bootstrapLink = link;
    progress.clear();
    // Started without waiting for the end, which run() would do, because the checks below have to
    // happen in the middle of the download. The steps are therefore cleared by hand above.
    QCoro::Task<SyncResult> download = sync->fullSync([this](const SyncProgress &p) { progress.push_back(p); });
    // At 100,000 bytes a second this is reached after about two seconds, with much of the body
    // still to come.
    ASSERT_TRUE(pumpUntil([&] { return link->sent >= 200'000; }));
    // The staging file is there while the body arrives, so the full document is being staged on
    // its way in and not collected first.
    EXPECT_TRUE(stagingFiles().contains(QStringLiteral("kelu.sqlite-catalog"))) << stagingFiles().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(count("products"), 8);  // the old catalog, read while the download runs
    EXPECT_EQ(meta("catalog_version"), text("100"));

    // The middle of the download has been checked, so the rest may come at full speed.
    link->bytesPerSecond = 0;
    const SyncResult result = valueOf(std::move(download));
    ASSERT_TRUE(result.ok()) << syncMessage(result).toStdString();
    // The first entry is from the run that filled the catalog; the other two belong to this one,
    // as the request count of 2 below confirms.
    EXPECT_EQ(tenant->bootstrapSince, (std::vector<QString>{QString(), text("100"), QString()}));
    EXPECT_TRUE(sync->lastTimings().full);
    EXPECT_EQ(sync->lastTimings().requests, 2);
    EXPECT_EQ(count("products"), 5000);
    EXPECT_EQ(meta("catalog_version"), text("9"));
    EXPECT_EQ(meta("v2_primary_price_list"), text("2"));
    EXPECT_EQ(progress.back().phase, SyncPhase::done);
    EXPECT_EQ(stagingFiles(), QStringList());
}

}  // namespace kelu
