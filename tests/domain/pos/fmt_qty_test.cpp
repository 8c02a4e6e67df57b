/*
 * Checks that a quantity is rounded to three decimals, loses trailing zeros and shows no minus
 * before zero: 2.9996 becomes "3", -0.0001 becomes "0".
 */
#include "domain/pos/fmt_qty.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kelu {

namespace {

TEST(FmtQty, QuantityTexts) {
    const std::vector<std::pair<double, std::string>> cases = {
        {3, "3"}, {2.9996, "3"}, {2.5, "2.5"}, {1.125, "1.125"}, {0.3, "0.3"}, {2.25, "2.25"},
        {-1.5, "-1.5"}, {-0.0001, "0"}, {0, "0"}, {1000000, "1000000"},
    };
    for (const auto &[quantity, text] : cases) {
        SCOPED_TRACE(quantity);
        EXPECT_EQ(fmtQty(quantity), text);
    }
}

}  // namespace

}  // namespace kelu
