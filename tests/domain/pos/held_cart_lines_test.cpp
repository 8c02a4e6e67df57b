/*
 * Checks that held cart lines survive being written as JSON text and read back, and that reading
 * is strict about numbers. teaLine() supplies a line with its optional unit fields set, which the
 * round trip then compares with a line that lacks them.
 */
#include "domain/pos/held_cart_lines.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

CartLine teaLine() {
    CartLine line;
    line.productId = "p1";
    line.name = "Tea";
    line.qty = 2;
    line.price = 4.5;
    line.itemUnitId = 3;
    line.unitName = "Box";
    line.minPrice = 4;
    return line;
}

TEST(HeldCartLines, RoundTripKeepsOrderAndKeyOrder) {
    CartLine second = teaLine();
    second.productId = "p2";
    second.itemUnitId.reset();
    second.unitName.reset();
    second.minPrice.reset();
    second.priceEdited = true;
    const std::string text = encodeHeldLines({teaLine(), second});
    // The first 40 characters end right after the quantity, so this pins the key order product_id,
    // name, qty.
    EXPECT_EQ(text.substr(0, 40), R"([{"product_id":"p1","name":"Tea","qty":2)");
    const std::vector<CartLine> back = decodeHeldLines(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].toJson(), teaLine().toJson());
    // Without a unit id the key ends in 0.
    EXPECT_EQ(back[1].key(), "p2#0");
    EXPECT_TRUE(back[1].priceEdited);
    EXPECT_EQ(encodeHeldLines({}), "[]");
}

// One numeric field of the wrong type empties the whole result: the text qty "2" in the second
// object also loses "p1". Entries that are not objects are merely passed over, and null is
// accepted.
TEST(HeldCartLines, ReadingIsAllOrNothingPerCart) {
    struct Case {
        const char *name;
        const char *text;
        std::size_t lines;
    };
    const std::vector<Case> cases = {
        {"not JSON", "[{", 0},
        {"an object, not an array", R"({"product_id":"p1"})", 0},
        {"a text qty spoils the cart", R"([{"product_id":"p1"},{"product_id":"p2","qty":"2"}])", 0},
        {"a boolean price spoils the cart", R"([{"product_id":"p1","price":true}])", 0},
        {"a list as unit id spoils the cart", R"([{"product_id":"p1","item_unit_id":[1]}])", 0},
        {"null numbers are fine", R"([{"product_id":"p1","min_price":null,"item_unit_id":null}])", 1},
        {"non-objects are skipped", R"([1,"x",null,{"product_id":"p1"}])", 1},
        {"a text name is no numeric key", R"([{"product_id":7,"name":"Tea","thumbnail":"t.png"}])", 1},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(decodeHeldLines(row.text).size(), row.lines);
    }
}

}  // namespace

}  // namespace kelu
