/*
 * Checks how a promotion's discount, given per product, is divided over that product's cart lines.
 * Shares follow each line's gross, quantity times price, and come back in cart order, one per
 * line. line() builds the lines, and a unit id lets one product appear more than once.
 */
#include "domain/pos/promo_line_shares.h"

#include <gtest/gtest.h>

#include <numeric>

namespace kelu {

namespace {

CartLine line(const char *product, double qty, double price, std::optional<std::int64_t> unit = std::nullopt) {
    CartLine l;
    l.productId = product;
    l.qty = qty;
    l.price = price;
    l.itemUnitId = unit;
    return l;
}

TEST(PromoLineShares, AProductsDiscountCountsOnceAcrossItsLines) {
    PromoOutcome promo;
    promo.lines = {{"a", 10.0}, {"b", 3.0}};
    struct Case {
        const char *name;
        std::vector<CartLine> lines;
        std::vector<double> shares;
    };
    // Gross 20 out of 80 gives 10 * 20 / 80 = 2.5, leaving 7.5. With a gross of zero there is no
    // ratio to divide by, so the last line receives the whole 10.
    const std::vector<Case> cases = {
        {"one line each", {line("a", 1, 50), line("b", 2, 5)}, {10, 3}},
        // Piece (gross 20) and box (gross 60) of a: a quarter and the rest.
        {"two units by gross", {line("a", 2, 10), line("b", 1, 5), line("a", 1, 60, 4)}, {2.5, 3, 7.5}},
        {"untouched product", {line("c", 1, 9), line("a", 1, 10)}, {0, 10}},
        {"no gross: the last line takes it", {line("a", 1, 0), line("a", 1, 0, 4)}, {0, 10}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        const std::vector<double> shares = promoLineShares(row.lines, promo);
        ASSERT_EQ(shares.size(), row.shares.size());
        for (std::size_t i = 0; i < shares.size(); ++i) EXPECT_DOUBLE_EQ(shares[i], row.shares[i]) << i;
    }
}

TEST(PromoLineShares, TheLastLineTakesTheRemainderSoSharesAddUpExactly) {
    PromoOutcome promo;
    promo.lines = {{"a", 1.0}};
    const std::vector<CartLine> lines = {line("a", 1, 1), line("a", 1, 1, 2), line("a", 1, 1, 3)};
    const std::vector<double> shares = promoLineShares(lines, promo);
    double given = 0;
    for (std::size_t i = 0; i + 1 < shares.size(); ++i) given += shares[i];
    // Compared exactly: a third has no exact binary form, so the last share must be 1.0 minus the
    // sum already given, not another computed third.
    EXPECT_EQ(shares.back(), 1.0 - given);
    EXPECT_NEAR(shares[0], 1.0 / 3, 1e-12);
}

}  // namespace

}  // namespace kelu
