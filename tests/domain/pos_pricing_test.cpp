#include "domain/pricing/pos_pricing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kelu {

namespace {

const char *kLists = R"([
  {"id": 1, "is_primary": true},
  {"id": 2, "parent_id": 3, "parent_adjustment_percent": 10},
  {"id": 3, "parent_id": null, "parent_adjustment_percent": "0"},
  {"id": "4", "parent_id": "1", "parent_adjustment_percent": "-50"},
  {"id": 5, "is_primary": 1},
  {"id": "x"},
  7
])";

PosPricing pricing(const std::string &prices, const std::string &units = "[]", const char *lists = kLists) {
    return PosPricing::fromJson(PosPriceList::decode(lists), prices, units);
}

TEST(PosPriceListTest, DecodesLeniently) {
    const auto lists = PosPriceList::decode(kLists);
    ASSERT_EQ(lists.size(), 5u);
    EXPECT_TRUE(lists[0].isPrimary);
    EXPECT_EQ(lists[1].parentId, 3);
    EXPECT_DOUBLE_EQ(lists[1].parentAdjustmentPercent, 10);
    EXPECT_FALSE(lists[2].parentId.has_value());
    EXPECT_EQ(lists[3].id, 4);
    EXPECT_EQ(lists[3].parentId, 1);
    EXPECT_DOUBLE_EQ(lists[3].parentAdjustmentPercent, -50);
    EXPECT_FALSE(lists[4].isPrimary);  // 1 is not JSON true
    for (const char *bad : {"", "not json", "{}", "null"}) EXPECT_TRUE(PosPriceList::decode(bad).empty()) << bad;
    EXPECT_TRUE(PosPriceList::decode(std::nullopt).empty());
    // A repeated id replaces the earlier entry in its place.
    const auto repeated = PosPriceList::decode(R"([{"id":1},{"id":2},{"id":1,"is_primary":true}])");
    ASSERT_EQ(repeated.size(), 2u);
    EXPECT_EQ(repeated[0].id, 1);
    EXPECT_TRUE(repeated[0].isPrimary);
}

TEST(PosUnitTest, DecodesLeniently) {
    const auto units = PosUnit::decode(R"([
      {"id": 1, "name": "Piece", "factor": 1, "is_default_sales": true, "barcodes": ["111", 222]},
      {"id": "2", "code": "BOX", "factor": "12", "is_default_sales": 1},
      {"id": 3, "factor": "lots", "is_default_sales": "true"},
      {"name": "no id"},
      {"id": "two"},
      "junk"
    ])");
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[0].name, "Piece");
    EXPECT_TRUE(units[0].isDefaultSales);
    EXPECT_EQ(units[0].barcodes, (std::vector<std::string>{"111", "222"}));
    EXPECT_EQ(units[1].id, 2);
    EXPECT_EQ(units[1].name, "BOX");
    EXPECT_DOUBLE_EQ(units[1].factor, 12);
    EXPECT_TRUE(units[1].isDefaultSales);
    EXPECT_EQ(units[2].name, "");
    EXPECT_DOUBLE_EQ(units[2].factor, 1);
    EXPECT_FALSE(units[2].isDefaultSales);
    EXPECT_TRUE(PosUnit::decode("{").empty());
}

TEST(PosPricingTest, QuantityTiers) {
    const PosPricing p = pricing(R"([{"min_qty":1,"price":10},{"min_qty":"5","price":9},{"min_qty":10,"price":"8"}])");
    struct Case {
        double qty;
        double price;
    } cases[] = {{4, 10}, {5, 9}, {12, 8}, {0.5, 10}, {9.99, 9}, {10, 8}};
    for (const auto &c : cases) EXPECT_EQ(p.price(std::nullopt, std::nullopt, c.qty), c.price) << c.qty;

    EXPECT_EQ(pricing(R"([{"min_qty":3,"price":7}])").price(std::nullopt, std::nullopt, 2), std::nullopt);
    EXPECT_EQ(pricing(R"([{"min_qty":0.5,"price":7}])").price(std::nullopt, std::nullopt, 0.25), 7);
    EXPECT_EQ(pricing(R"([{"price":7}])").price(std::nullopt, std::nullopt, 0.1), 7);  // no minimum: 1
    // Equal minimums: the first row wins.
    EXPECT_EQ(pricing(R"([{"min_qty":2,"price":6},{"min_qty":2,"price":5}])").price(std::nullopt, std::nullopt, 3), 6);
    // An unreadable price in the chosen row reads as 0.
    EXPECT_EQ(pricing(R"([{"price":"n/a"}])").price(std::nullopt), 0);
    EXPECT_EQ(pricing("[]").price(std::nullopt), std::nullopt);
    EXPECT_EQ(pricing("garbage").price(std::nullopt), std::nullopt);
}

TEST(PosPricingTest, UnitRowsBeatUnitFreeRowsTimesTheFactor) {
    const std::string units = R"([{"id":1,"name":"piece"},{"id":12,"name":"box","factor":12}])";
    const PosPricing both = pricing(R"([{"price":2.0},{"item_unit_id":12,"price":20.0}])", units);
    EXPECT_EQ(both.price(std::nullopt, 12), 20.0);
    EXPECT_EQ(both.price(std::nullopt, 1), 2.0);
    EXPECT_EQ(both.price(std::nullopt), 2.0);
    const PosPricing freeOnly = pricing(R"([{"price":2.0},{"item_unit_id":null,"price":3.0,"min_qty":50}])", units);
    EXPECT_EQ(freeOnly.price(std::nullopt, 12), 24.0);
    EXPECT_EQ(freeOnly.price(std::nullopt, 99), 2.0);  // unknown unit: factor 1
    // A row of another unit is neither a unit row for this unit nor a unit-free row.
    EXPECT_EQ(pricing(R"([{"item_unit_id":1,"price":2.0}])", units).price(std::nullopt, 12), std::nullopt);
}

TEST(PosPricingTest, PriceListsAndInheritance) {
    // A list equal to the primary resolves as no list.
    const PosPricing base = pricing(R"([{"price":50},{"price_list_id":1,"price":99}])");
    EXPECT_EQ(base.price(1), 50);
    EXPECT_EQ(base.price(std::nullopt), 50);
    // List 2 derives from 3 (not primary) plus 10 %.
    const PosPricing derived = pricing(R"([{"price":40},{"price_list_id":3,"price":50}])");
    EXPECT_NEAR(*derived.price(2), 55, 1e-9);
    EXPECT_EQ(derived.price(3), 50);
    // List 4 derives from the primary list 1: the base rows, minus 50 %.
    EXPECT_NEAR(*pricing(R"([{"price":50}])").price(4), 25, 1e-9);
    // A list with no rows and no parent falls back to the base price.
    EXPECT_EQ(pricing(R"([{"price":50}])").price(5), 50);
    EXPECT_EQ(pricing(R"([{"price":50}])").price(777), 50);
    // Own rows of the list win.
    EXPECT_EQ(pricing(R"([{"price":50},{"price_list_id":"2","price":45}])").price(2), 45);
}

TEST(PosPricingTest, LongChainsAndCyclesStopAfterFiveLevels) {
    const char *chain = R"([{"id":1,"parent_id":2},{"id":2,"parent_id":3},{"id":3,"parent_id":4},
                            {"id":4,"parent_id":5},{"id":5,"parent_id":6},{"id":6}])";
    const std::string rows = R"([{"price":10},{"price_list_id":6,"price":100}])";
    EXPECT_EQ(pricing(rows, "[]", chain).price(1), 10);  // six lists: the chain gives nothing
    EXPECT_EQ(pricing(rows, "[]", chain).price(2), 100);  // five lists reach the rows
    const char *cycle = R"([{"id":1,"parent_id":2,"parent_adjustment_percent":10},{"id":2,"parent_id":1}])";
    EXPECT_EQ(pricing(R"([{"price":10}])", "[]", cycle).price(1), 10);
    // Adjustments along a chain compound.
    const char *twoSteps = R"([{"id":1,"parent_id":2,"parent_adjustment_percent":10},
                               {"id":2,"parent_id":3,"parent_adjustment_percent":10},{"id":3}])";
    EXPECT_NEAR(*pricing(R"([{"price_list_id":3,"price":100}])", "[]", twoSteps).price(1), 121, 1e-9);
}

TEST(PosPricingTest, UnitLookups) {
    const PosPricing p = pricing("[]", R"([{"id":1,"barcodes":["0123","A1"]},{"id":2,"barcodes":["123"]},{"id":1}])");
    ASSERT_NE(p.unitById(1), nullptr);
    EXPECT_EQ(p.unitById(1)->barcodes.size(), 2u);  // the first unit with the id
    EXPECT_EQ(p.unitById(std::nullopt), nullptr);
    EXPECT_EQ(p.unitById(9), nullptr);
    EXPECT_EQ(p.unitForBarcode("123")->id, 2);  // exact text only
    EXPECT_EQ(p.unitForBarcode("0123")->id, 1);
    EXPECT_EQ(p.unitForBarcode(" 123"), nullptr);
    EXPECT_EQ(p.unitForBarcode("a1"), nullptr);
}

}  // namespace

}  // namespace kelu
