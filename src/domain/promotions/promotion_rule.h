// What the promotion engine reads of one stored promotion. The fields carry the names of the
// local promotions row, so a row converts with PromotionRule::fromRow; the engine ignores the
// row's active flag and dates (the caller passes only promotions that hold now).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

struct PromotionRule {
    // The kinds the engine applies; any other kind is ignored.
    static constexpr int kInvoiceDiscount = 2;  // x minimum, y maximum (none: no maximum), z percent
    static constexpr int kItemsDiscount = 4;    // x percent off the covered lines
    static constexpr int kBundle = 9;           // x units (to the nearest whole) for the price y

    std::int64_t promId = 0;
    std::string promName;
    int promType = 0;
    int prio = 0;
    std::optional<double> x;
    std::optional<double> y;
    std::optional<double> z;
    bool set1AllItems = false;   // covers every product of the cart
    bool cardOnly = false;       // card payment only: never applied at the till
    bool excludeOther = false;   // covered products take no later item promotion
    bool onlyOnePerInv = false;  // kind 4: one line only; kind 9: one bundle at most
    std::optional<double> promCountPerInv;  // kind 9: most bundles per invoice when above 0

    template <typename Row>
    static PromotionRule fromRow(const Row &row) {
        PromotionRule r;
        r.promId = static_cast<std::int64_t>(row.promId);
        r.promName = row.promName;
        r.promType = static_cast<int>(row.promType);
        r.prio = static_cast<int>(row.prio);
        r.x = row.x;
        r.y = row.y;
        r.z = row.z;
        r.set1AllItems = row.set1AllItems;
        r.cardOnly = row.cardOnly;
        r.excludeOther = row.excludeOther;
        r.onlyOnePerInv = row.onlyOnePerInv;
        r.promCountPerInv = row.promCountPerInv;
        return r;
    }
};

}  // namespace kelu
