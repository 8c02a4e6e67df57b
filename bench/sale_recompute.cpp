// One recompute of the till's cart, as on every keystroke: the promotions over the cart, then
// the exact totals with each line's promotion discount and the invoice discount.
// A cart of 200 lines (150 products, some on several lines) and 50 active promotions.
#include "domain/pos/sale_totals.h"
#include "domain/promotions/promotion_engine.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace kelu {

namespace {

// Builds one cart from loop indexes, with no random input, so runs stay comparable, then times the
// promotions and the totals over it, together and apart. promoLines and lines are parallel: one
// index is one cart line in both, and the combined benchmark relies on that to carry discounts
// across. itemSets holds each rule's product ids under its promId.
struct Cart {
    std::vector<PromoLine> promoLines;
    std::vector<TotalsLine> lines;
    PromotionItemSets itemSets;
    std::vector<PromotionRule> promotions;
    PosSettings settings;
};

Cart makeCart() {
    Cart cart;
    for (int i = 0; i < 200; ++i) {
        const std::string product = "P" + std::to_string(i % 150);
        const double qty = 1 + (i % 4) + ((i % 7 == 0) ? 0.25 : 0.0);
        const double price = 1.99 + (i % 37) * 0.85;
        cart.promoLines.push_back({product, qty, price});
        cart.lines.push_back({qty, price, (i % 3 == 0) ? 0.0 : 17.0, (i % 11 == 0) ? 0.5 : 0.0, 0});
    }
    for (int p = 0; p < 50; ++p) {
        PromotionRule r;
        r.promId = p + 1;
        r.promName = "Promotion " + std::to_string(p + 1);
        r.prio = p % 10;
        // Tested before parity, as 9, 19, 29, 39 and 49 are odd and would otherwise become
        // bundles. The split is 5 invoice discounts, 25 item discounts and 20 bundles.
        if (p % 10 == 9) {
            r.promType = PromotionRule::kInvoiceDiscount;
            r.x = 50.0 * (p % 3);
            r.z = 2;
        } else if (p % 2 == 0) {
            r.promType = PromotionRule::kItemsDiscount;
            r.x = 5 + p % 4;
            r.excludeOther = p % 4 == 0;
            r.onlyOnePerInv = p % 6 == 0;
        } else {
            r.promType = PromotionRule::kBundle;
            r.x = 2 + p % 3;
            r.y = 3.5 + p % 5;
            r.promCountPerInv = (p % 5 == 0) ? 2.0 : 0.0;
        }
        r.set1AllItems = p == 48;
        auto &set = cart.itemSets[r.promId];
        // 13 shares no factor with 150, so a set's 12 ids are distinct. For p = 1 they run from P7
        // to P137, then wrap to P0.
        for (int k = 0; k < 12; ++k) set.insert("P" + std::to_string((p * 7 + k * 13) % 150));
        cart.promotions.push_back(r);
    }
    cart.settings.currency = "ILS";
    cart.settings.cashRounding = "0.05";
    cart.settings.pricesIncludeTax = true;
    return cart;
}

void BM_SaleRecompute(benchmark::State &state) {
    Cart cart = makeCart();
    for (auto _ : state) {
        const PromoOutcome outcome = PromotionEngine::compute(cart.itemSets, cart.promoLines, cart.promotions);
        for (std::size_t i = 0; i < cart.lines.size(); ++i) {
            // Assigned, not added, so no iteration builds on the last one's discounts. The lookup
            // is by product, so lines sharing one get the same value.
            cart.lines[i].promoDiscount = outcome.discountFor(cart.promoLines[i].productId);
        }
        SaleTotals totals = computeSaleTotals(cart.lines, cart.settings, 5, 0, outcome.invoiceDiscount);
        benchmark::DoNotOptimize(totals);
    }
    state.SetLabel("200 lines, 50 promotions; time is per recompute");
}
BENCHMARK(BM_SaleRecompute)->Unit(benchmark::kMicrosecond);

void BM_PromotionsOnly(benchmark::State &state) {
    const Cart cart = makeCart();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PromotionEngine::compute(cart.itemSets, cart.promoLines, cart.promotions));
    }
}
BENCHMARK(BM_PromotionsOnly)->Unit(benchmark::kMicrosecond);

void BM_TotalsOnly(benchmark::State &state) {
    const Cart cart = makeCart();
    for (auto _ : state) {
        // No promotion runs here; a fixed 12.5 takes the place of the computed invoice discount.
        benchmark::DoNotOptimize(computeSaleTotals(cart.lines, cart.settings, 5, 0, 12.5));
    }
}
BENCHMARK(BM_TotalsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace kelu
