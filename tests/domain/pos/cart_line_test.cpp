/*
 * Checks the arithmetic of one cart line and its two JSON forms. The effective discount, taken
 * from a percentage or an amount, feeds both the line total and the item for the API, while the
 * held form keeps the raw fields so that a line can be read back unchanged.
 */
#include "domain/pos/cart_line.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

CartLine line(double qty, double price, double discountValue = 0, double discountPercent = 0) {
    CartLine l;
    l.productId = "p1";
    l.qty = qty;
    l.price = price;
    l.discountValue = discountValue;
    l.discountPercent = discountPercent;
    return l;
}

TEST(CartLine, DiscountsAndTotals) {
    struct Case {
        const char *name;
        CartLine line;
        double discount;
        double total;
    };
    // The discount stays between zero and quantity times price. 15 percent of 2 × 10 is 3 and the
    // amount 5 is ignored; 50 off 3 × 10 is cut to 30; -4 counts as 0.
    const std::vector<Case> cases = {
        {"percent wins over amount", line(2, 10, 5, 15), 3, 17},
        {"amount", line(2, 10, 5), 5, 15},
        {"amount above the value", line(3, 10, 50), 30, 0},
        {"negative amount", line(1, 10, -4), 0, 10},
        {"percent above 100", line(1, 10, 0, 150), 10, 0},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(row.line.effectiveDiscount(), row.discount);
        EXPECT_DOUBLE_EQ(row.line.lineTotal(), row.total);
        // The API gets the resolved amount even when the discount was entered as a percentage.
        EXPECT_DOUBLE_EQ(row.line.toApiItem()["discount_v"].get<double>(), row.discount);
    }
}

TEST(CartLine, HeldJsonRoundTripAndDefaults) {
    CartLine full = line(1, 4.5, 0.5, 0);
    full.name = "Tea";
    full.minPrice = 4;
    full.thumbnail = "https://cdn.example/t.png";
    full.taxRate = 16;
    full.itemUnitId = 3;
    full.unitName = "Box";
    full.priceEdited = true;
    const Json json = full.toJson();
    EXPECT_EQ(json.dump(),
              R"({"product_id":"p1","name":"Tea","qty":1.0,"price":4.5,"discount_v":0.5,"discount_p":0.0,)"
              R"("min_price":4.0,"thumbnail":"https://cdn.example/t.png","tax_rate":16.0,"item_unit_id":3,)"
              R"("unit_name":"Box","price_edited":true})");
    const CartLine back = CartLine::fromJson(json);
    EXPECT_EQ(back.toJson(), json);
    // The key joins product and unit, so one product in two units has two keys.
    EXPECT_EQ(back.key(), "p1#3");

    // Reading is lenient: a numeric ID becomes text, a missing quantity is 1, 2.9 is cut to 2, and
    // the text "true" does not count as true.
    const CartLine bare = CartLine::fromJson(Json{{"product_id", 42}, {"price_edited", "true"}, {"item_unit_id", 2.9}});
    EXPECT_EQ(bare.productId, "42");
    EXPECT_DOUBLE_EQ(bare.qty, 1);
    EXPECT_FALSE(bare.priceEdited);
    EXPECT_EQ(bare.itemUnitId, 2);
    EXPECT_EQ(CartLine::fromJson(Json{{"product_id", "x"}}).key(), "x#0");
    EXPECT_FALSE(CartLine::fromJson(Json::object()).minPrice.has_value());
}

TEST(CartLine, ApiItemCarriesTheUnitOnlyWhenSet) {
    CartLine base = line(2, 3);
    EXPECT_EQ(base.toApiItem().dump(), R"({"product_id":"p1","qty":2.0,"price":3.0,"discount_v":0.0})");
    base.itemUnitId = 5;
    EXPECT_EQ(base.toApiItem()["item_unit_id"], 5);
}

}  // namespace

}  // namespace kelu
