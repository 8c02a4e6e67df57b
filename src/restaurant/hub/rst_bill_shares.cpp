/*
 * Splits a total in whole cents in two passes: the first adds up the positive lines and notes the
 * last of them, the second hands out the shares.
 */
#include "restaurant/hub/rst_bill_shares.h"

#include <cmath>
#include <cstdint>

namespace kelu {

namespace {
std::int64_t toCents(double amount) { return std::llround(amount * 100.0); }
} // namespace

nlohmann::ordered_json rstBillShares(double grandTotal, const std::vector<RstBillLine> &lines) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    std::int64_t total = 0;
    int last = -1;
    for (int i = 0; i < int(lines.size()); ++i) {
        const std::int64_t net = toCents(lines[std::size_t(i)].net);
        if (net > 0) total += net, last = i;
    }
    const std::int64_t grand = toCents(grandTotal);
    std::int64_t allocated = 0;
    for (int i = 0; i < int(lines.size()); ++i) {
        const RstBillLine &line = lines[std::size_t(i)];
        const std::int64_t net = toCents(line.net);
        std::int64_t share = 0;
        if (net > 0 && total > 0) {
            // A total of 10.00 over three lines of 1.00 gives 333, 333 and 1000 - 666 = 334 cents,
            // so the shares add up exactly despite rounding.
            share = i == last ? grand - allocated
                              : std::int64_t(std::llround(double(grand) * double(net) / double(total)));
            allocated += share;
        }
        out[line.itemUuid] = double(share) / 100.0;
    }
    return out;
}

}  // namespace kelu
