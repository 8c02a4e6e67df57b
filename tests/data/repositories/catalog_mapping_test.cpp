// The entity mapping's rules that the end-to-end download does not pin down one by one.
#include "data/repositories/catalog_mapping.h"
#include "data/repositories/catalog_readers.h"

#include <gtest/gtest.h>

namespace kelu {

// Pins down the mapping's small rules by feeding it short JSON values and comparing the results
// with literals. The tests go from choosing a base price, for one list and for several, through
// the lenient value readers to whole promotion and removal payloads. No database is involved.
TEST(CatalogMapping, BasePriceTakesTheLowestMinimumQuantityWithoutAUnit) {
    struct Case {
        const char *prices;
        double expected;
    };
    // In the third case the entry for quantity 1 is passed over because it names a unit, so
    // quantity 2 wins with 9. In the fourth every entry names a unit, so all compete and quantity
    // 1 gives 8.
    const Case cases[] = {
        {R"([])", 0},
        {R"("no list")", 0},
        {R"([{"min_qty": 5, "price": 8}, {"min_qty": 1, "price": 10, "item_unit_id": 3}, {"min_qty": 2, "price": 9}])", 9},
        {R"([{"min_qty": 3, "price": 7, "item_unit_id": 1}, {"min_qty": 1, "price": 8, "item_unit_id": 2}])", 8},
        // Equal minimum quantities keep their order; a missing one counts as 0.
        {R"([{"min_qty": 1, "price": 5}, {"min_qty": 1, "price": 6}])", 5},
        {R"([{"min_qty": 1, "price": 5}, {"price": "4.5"}])", 4.5},
        {R"([{"min_qty": 1, "price": "n/a"}])", 0},
        {R"([7, {"min_qty": 2, "price": 3}])", 0},  // a non-object entry reads as an empty one
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(CatalogMapping::basePrice(Json::parse(c.prices)), c.expected) << c.prices;
}

TEST(CatalogMapping, ListPricesTakeEachListsBasePriceInTheOrderOfTheListsFirstEntries) {
    using Entry = CatalogMapping::PriceEntry;
    using Prices = std::vector<std::pair<std::int64_t, double>>;
    // An entry holds minimum quantity, price and whether it names a unit. List 3 gives 9, its one
    // entry without a unit; list 2 gives 11, the first of two at quantity 0; list 5 has to fall
    // back on its unit entry.
    EXPECT_EQ(CatalogMapping::listPricesOf({}), Prices{});
    // Lists interleaved: each list's entries are judged together, in their order.
    EXPECT_EQ(CatalogMapping::listPricesOf({{3, Entry{6, 9, false}},
                                            {2, Entry{1, 10.5, false}},
                                            {3, Entry{1, 8, true}},
                                            {2, Entry{0, 11, false}},
                                            {5, Entry{2, 4, true}},
                                            {3, Entry{1, 7, true}},
                                            {2, Entry{0, 12, false}}}),
              (Prices{{3, 9}, {2, 11}, {5, 4}}));
}

TEST(CatalogMapping, ReadersAreLenient) {
    using namespace catalog;
    EXPECT_EQ(intOrNull(Json(12)), 12);
    EXPECT_EQ(intOrNull(Json("12")), 12);
    EXPECT_EQ(intOrNull(Json("12.0")), std::nullopt);
    EXPECT_EQ(intOrNull(Json(12.0)), std::nullopt);
    EXPECT_EQ(intOrNull(Json(true)), std::nullopt);
    EXPECT_EQ(intOrNull(Json("")), std::nullopt);
    EXPECT_EQ(str(Json(5)), "5");
    EXPECT_EQ(str(Json(2.0)), "2.0");
    EXPECT_EQ(str(Json(false)), "false");
    EXPECT_EQ(str(Json()), "");
    EXPECT_TRUE(flag(Json("YES")));
    EXPECT_TRUE(flag(Json(1)));
    // The second argument stands in for a null value, as the next line shows; a readable "no"
    // overrides it.
    EXPECT_FALSE(flag(Json("no"), true));
    EXPECT_TRUE(flag(Json(), true));
    EXPECT_DOUBLE_EQ(num(Json("1,5")), 0);  // only the sales upload strips separators
    EXPECT_EQ(numOrNull(Json()), std::nullopt);
    EXPECT_EQ(dateOrNull(Json("2026-02-30")), std::nullopt);
}

// The three entries spell their keys differently. The later promotion 4 takes the earlier one's
// place at the front, and items "1" and "2" go with the one replaced.
TEST(CatalogMapping, PromotionsWithOneIdKeepTheLaterAndItemsStayUnique) {
    const QDateTime now = QDateTime::currentDateTime();
    const auto rows = CatalogMapping::promotions(Json::parse(R"([
        {"prom_id": 4, "prom_name": "first", "items": ["1", "2"]},
        {"PROM-ID": 4, "PromName": "second", "Items": ["3", "3", 5]},
        {"promid": 6, "promname": "other", "items": "none"}])"),
                                                 now);
    ASSERT_EQ(rows.promotions.size(), 2u);
    EXPECT_EQ(*rows.promotions[0].promName, "second");
    EXPECT_EQ(*rows.promotions[1].promId, 6);
    ASSERT_EQ(rows.items.size(), 2u);
    EXPECT_EQ(*rows.items[0].productId, "3");
    EXPECT_EQ(*rows.items[1].productId, "5");
}

// Product ids become text, so 17 is kept as "17"; customer ids must be whole numbers, so "5"
// passes while "x" and 6.5 are left out.
TEST(CatalogMapping, RemovalsTakeTextIdsAndDropUnreadableCustomers) {
    const CatalogRemovals removals =
        CatalogMapping::removals(Json::parse(R"({"items": [17, "x-1"], "customers": ["5", "x", 6.5, 7]})"));
    EXPECT_EQ(removals.products, (std::vector<QString>{"17", "x-1"}));
    EXPECT_EQ(removals.customers, (std::vector<std::int64_t>{5, 7}));
    EXPECT_TRUE(CatalogMapping::removals(Json("nothing")).empty());
}

}  // namespace kelu
