/*
 * Works out a cart's discounts in two passes over the promotions, both in ascending priority. The
 * first handles item and bundle discounts: it finds the unclaimed products a promotion covers,
 * gathers their lines, and lets a helper fill a scratch share table that is then added to the
 * outcome. The second applies invoice discounts to what remains of the cart's value, so it must
 * follow the first. Scratch buffers are sized once by the number of distinct products and reused
 * for each promotion.
 */
#include "domain/promotions/promotion_engine.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>
#include <utility>

namespace kelu {

namespace {

// Shares of one promotion, per product index, in the order they were first formed.
class Shares {
public:
    // The presence flags are kept apart from the amounts, so a product whose share is 0 still
    // enters the order exactly once.
    explicit Shares(std::size_t products) : _amount(products, 0.0), _has(products, 0) {}
    // Clears only the touched products, so the cost follows the promotion's reach and not the
    // cart's size.
    void reset() {
        for (std::size_t p : _order) {
            _amount[p] = 0;
            _has[p] = 0;
        }
        _order.clear();
    }
    void add(std::size_t product, double amount) {
        if (!_has[product]) {
            _has[product] = 1;
            _order.push_back(product);
        }
        _amount[product] += amount;
    }
    const std::vector<std::size_t> &order() const { return _order; }
    double amount(std::size_t product) const { return _amount[product]; }

private:
    std::vector<double> _amount;
    std::vector<char> _has;
    std::vector<std::size_t> _order;
};

// One cart line with the index of its product among the cart's products.
struct CartLine {
    const PromoLine *line;
    std::size_t product;
};

// A run of whole bundle units of one line: count units at one price.
struct UnitRun {
    std::size_t product;
    double price;
    double count;
};

// Takes a percentage off each eligible line, or off a single line when limited to one per invoice.
// The eligible list must not be empty, because the single-line case starts from its first element.
double itemsDiscount(const PromotionRule &promo, const std::vector<CartLine> &eligible, Shares &shares) {
    const double p = promo.x.value_or(0);
    if (!(p > 0)) return 0;
    auto value = [](const CartLine &c) { return c.line->qty * c.line->price; };
    if (promo.onlyOnePerInv) {
        const CartLine *best = &eligible.front();
        for (const CartLine &c : eligible) {
            // The strict comparison keeps the earlier line when two have the same value.
            if (value(c) > value(*best)) best = &c;
        }
        const double d = value(*best) * p / 100;
        shares.add(best->product, d);
        return d;
    }
    double total = 0;
    for (const CartLine &c : eligible) {
        const double d = value(c) * p / 100;
        shares.add(c.product, d);
        total += d;
    }
    return total;
}

// Prices whole bundles and spreads the saving over the products by the value each put in. With 3
// units for 10, and a cart of 2 A at 10 and 4 B at 5, there are 2 bundles worth 40; the saving is
// 40 - 20 = 20, and A and B, at 20 each, get 10 each.
double bundleDiscount(const PromotionRule &promo, const std::vector<CartLine> &eligible, Shares &shares,
                      Shares &takenValue, std::vector<UnitRun> &runs) {
    const double n = std::round(promo.x.value_or(0));  // halves away from zero
    const double bundlePrice = promo.y.value_or(0);
    if (!(n >= 1)) return 0;
    double q = 0;
    for (const CartLine &c : eligible) q += c.line->qty;
    // Units are pooled over all eligible lines, so a bundle may mix products.
    double k = std::floor(q / n);
    const double cap = promo.promCountPerInv.value_or(0);
    // The cap is floored to stay a whole number of bundles; 2.5 allows 2.
    if (cap > 0 && k > cap) k = std::floor(cap);
    if (promo.onlyOnePerInv) k = std::min(k, 1.0);
    if (!(k >= 1)) return 0;

    // Whole units only, highest price first; equal prices keep cart order. A line's units are
    // one run, so a large quantity costs no more than a small one.
    runs.clear();
    for (const CartLine &c : eligible) {
        const double whole = std::floor(c.line->qty);
        if (whole >= 1) runs.push_back({c.product, c.line->price, whole});
    }
    std::stable_sort(runs.begin(), runs.end(), [](const UnitRun &a, const UnitRun &b) { return a.price > b.price; });

    double toTake = n * k;
    double g = 0;
    takenValue.reset();
    for (const UnitRun &run : runs) {
        if (toTake <= 0) break;
        // The last run may be used only in part, when fewer units are still needed than it holds.
        const double count = std::min(run.count, toTake);
        toTake -= count;
        g += count * run.price;
        takenValue.add(run.product, count * run.price);
    }
    const double d = g - k * bundlePrice;
    // A bundle price at or above the units' normal value gives no discount, and the shares stay
    // empty. The check on g also protects the division below.
    if (!(d > 0) || !(g > 0)) return 0;
    for (std::size_t product : takenValue.order()) shares.add(product, d * takenValue.amount(product) / g);
    return d;
}

}  // namespace

PromoOutcome PromotionEngine::compute(const PromotionItemSets &itemSets, const std::vector<PromoLine> &lines,
                                      const std::vector<PromotionRule> &promotions) {
    PromoOutcome outcome;
    if (lines.empty() || promotions.empty()) return outcome;

    // Pointers are sorted instead of the rules, leaving the caller's vector untouched; equal
    // priorities keep the caller's order.
    std::vector<const PromotionRule *> sorted;
    sorted.reserve(promotions.size());
    for (const PromotionRule &p : promotions) sorted.push_back(&p);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const PromotionRule *a, const PromotionRule *b) { return a->prio < b->prio; });

    // Products of the cart by first appearance; each line knows its product's index.
    std::vector<const std::string *> cartProducts;
    // The keys view the product ids inside the caller's lines, which outlive this map, so no
    // strings are copied.
    std::unordered_map<std::string_view, std::size_t> productIndex;
    std::vector<std::size_t> lineProduct;
    lineProduct.reserve(lines.size());
    for (const PromoLine &line : lines) {
        auto [it, inserted] = productIndex.emplace(line.productId, cartProducts.size());
        if (inserted) cartProducts.push_back(&line.productId);
        lineProduct.push_back(it->second);
    }

    static const std::unordered_set<std::string> kNone;
    // Products taken by an excluding promotion; once set, a flag holds for the rest of the item
    // pass.
    std::vector<char> claimed(cartProducts.size(), 0);
    std::vector<char> eligible(cartProducts.size(), 0);
    std::vector<CartLine> eligibleLines;
    eligibleLines.reserve(lines.size());
    Shares shares(cartProducts.size());
    Shares takenValue(cartProducts.size());
    std::vector<UnitRun> runs;
    for (const PromotionRule *promo : sorted) {
        if (promo->cardOnly) continue;
        if (promo->promType != PromotionRule::kItemsDiscount && promo->promType != PromotionRule::kBundle) continue;

        std::fill(eligible.begin(), eligible.end(), 0);
        bool any = false;
        if (promo->set1AllItems) {
            for (std::size_t i = 0; i < cartProducts.size(); ++i) {
                eligible[i] = claimed[i] ? 0 : 1;
                any = any || eligible[i];
            }
        } else {
            auto found = itemSets.find(promo->promId);
            const std::unordered_set<std::string> &items = found != itemSets.end() ? found->second : kNone;
            // Walks whichever side is smaller and looks up in the other, so a promotion covering
            // thousands of products stays cheap on a short cart.
            if (items.size() < cartProducts.size()) {
                for (const std::string &id : items) {
                    auto it = productIndex.find(id);
                    if (it != productIndex.end() && !claimed[it->second]) eligible[it->second] = 1, any = true;
                }
            } else {
                for (std::size_t i = 0; i < cartProducts.size(); ++i) {
                    if (!claimed[i] && items.count(*cartProducts[i]) != 0) eligible[i] = 1, any = true;
                }
            }
        }
        // Guarantees at least one eligible line for the helpers, since each cart product comes
        // from some line.
        if (!any) continue;
        eligibleLines.clear();
        for (std::size_t l = 0; l < lines.size(); ++l) {
            if (eligible[lineProduct[l]]) eligibleLines.push_back({&lines[l], lineProduct[l]});
        }

        shares.reset();
        const double discount = promo->promType == PromotionRule::kItemsDiscount
                                    ? itemsDiscount(*promo, eligibleLines, shares)
                                    : bundleDiscount(*promo, eligibleLines, shares, takenValue, runs);
        // A promotion that gives nothing also claims nothing, even when it excludes others.
        if (!(discount > 0)) continue;

        for (std::size_t product : shares.order()) {
            const std::string &productId = *cartProducts[product];
            outcome.lines[productId] += shares.amount(product);
            outcome.applied[productId].push_back(AppliedPromotion{promo->promName, shares.amount(product)});
        }
        outcome.itemsDiscount += discount;
        // Claims all eligible products, including those that received no share, such as the lines
        // passed over by a one-line discount.
        if (promo->excludeOther) {
            for (std::size_t i = 0; i < eligible.size(); ++i) {
                if (eligible[i]) claimed[i] = 1;
            }
        }
    }

    double value = 0;
    for (const PromoLine &line : lines) value += line.qty * line.price;
    // Invoice discounts start from the value after item discounts, never below zero.
    value = std::max(0.0, value - outcome.itemsDiscount);
    for (const PromotionRule *promo : sorted) {
        if (promo->cardOnly || promo->promType != PromotionRule::kInvoiceDiscount) continue;
        const double minimum = promo->x.value_or(0);
        const double percent = promo->z.value_or(0);
        // Both bounds are inclusive, and they are tested against the value already reduced by
        // earlier invoice discounts.
        if (!(percent > 0) || value < minimum || (promo->y && value > *promo->y)) continue;
        const double d = percent * value / 100;
        if (d > 0) {
            outcome.invoiceDiscount += d;
            // Discounts compound: two of 10 percent on 100 take 10, then 9.
            value -= d;
        }
    }
    return outcome;
}

}  // namespace kelu
