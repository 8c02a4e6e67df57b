/*
 * Checks how PromotionEngine::compute turns item sets, cart lines and rules into a discount per
 * product, a record of the promotions applied to it, and separate sums for items and invoice. The
 * builders below fill x, y and z, whose meaning depends on the promotion type, while the id ties a
 * rule to its entry in the item sets. Rules take effect by ascending prio, and an exclusive one
 * that gives a discount closes its products to later item rules. Invoice discounts work on the
 * value that item discounts leave.
 */
#include "domain/promotions/promotion_engine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kelu {

namespace {

// A promotion of the type, named after its kind and id.
PromotionRule rule(int type, const char *kind, std::int64_t id, int prio) {
    PromotionRule r;
    r.promId = id;
    // The parentheses build a std::string first; kind + " " alone would add two pointers and not
    // compile. The tests identify applied promotions by this text, such as "items 1".
    r.promName = kind + (" " + std::to_string(id));
    r.promType = type;
    r.prio = prio;
    return r;
}

PromotionRule items(std::int64_t id, int prio, double percent) {
    PromotionRule r = rule(PromotionRule::kItemsDiscount, "items", id, prio);
    // A percentage in whole points: 10 takes 1.00 off 10.00.
    r.x = percent;
    return r;
}

// The size counts units and the price is for the whole bundle, so 3 and 10.0 mean three units for
// 10.00. A bundle without a size gives no discount.
PromotionRule bundle(std::int64_t id, int prio, std::optional<double> size, std::optional<double> price) {
    PromotionRule r = rule(PromotionRule::kBundle, "bundle", id, prio);
    r.x = size;
    r.y = price;
    return r;
}

// Here x and y are the limits of the invoice value and z is the percentage. A limit of nullopt
// leaves that side open.
PromotionRule invoice(std::int64_t id, int prio, std::optional<double> min, std::optional<double> max, double pct) {
    PromotionRule r = rule(PromotionRule::kInvoiceDiscount, "invoice", id, prio);
    r.x = min;
    r.y = max;
    r.z = pct;
    return r;
}

// Both A lines count, 10.00 + 5.00, and 10 % of that is 1.50. They end up in a single applied
// entry for the product, and B, which is in no set, gets no entry at all rather than a zero.
TEST(PromotionEngineTest, ItemsDiscountOverEveryCoveredLine) {
    const PromotionItemSets sets{{1, {"A"}}};
    const std::vector<PromoLine> cart{{"A", 2, 5.0}, {"B", 1, 3.0}, {"A", 1, 5.0}};
    PromoOutcome out = PromotionEngine::compute(sets, cart, {items(1, 1, 10)});
    EXPECT_NEAR(out.lines.at("A"), 1.50, 1e-9);
    EXPECT_EQ(out.lines.count("B"), 0u);
    ASSERT_EQ(out.applied.at("A").size(), 1u);
    EXPECT_EQ(out.applied.at("A")[0].name, "items 1");
    EXPECT_NEAR(out.applied.at("A")[0].amount, 1.50, 1e-9);
    EXPECT_NEAR(out.itemsDiscount, 1.50, 1e-9);
    EXPECT_EQ(out.invoiceDiscount, 0);

    PromotionRule one = items(1, 1, 10);
    one.onlyOnePerInv = true;
    out = PromotionEngine::compute(sets, cart, {one});
    EXPECT_NEAR(out.lines.at("A"), 1.00, 1e-9);  // only the 2 x 5.00 line
}

// The lower prio number goes first. When both promotions apply, their percentages are taken from
// the full price: 20 % and 10 % of 10.00 make 3.00, whereas 10 % of the remaining 8.00 would make
// 2.80.
TEST(PromotionEngineTest, PriorityAndExclusivity) {
    const PromotionItemSets sets{{1, {"A"}}, {2, {"A"}}};
    const std::vector<PromoLine> cart{{"A", 1, 10.0}};
    struct Case {
        int prioExclusive;  // priority of the exclusive 10 % promotion (the 20 % one has 2 or 1)
        int prioOther;
        double expected;
        std::size_t appliedCount;
    } cases[] = {
        {1, 2, 1.0, 1},  // the exclusive one first: the later one cannot touch A
        {2, 1, 3.0, 2},  // the exclusive one second: both apply
    };
    for (const auto &c : cases) {
        PromotionRule exclusive = items(1, c.prioExclusive, 10);
        exclusive.excludeOther = true;
        const PromotionRule other = items(2, c.prioOther, 20);
        // The list order is the same in both cases, so only prio can decide which rule goes first.
        const PromoOutcome out = PromotionEngine::compute(sets, cart, {other, exclusive});
        EXPECT_NEAR(out.lines.at("A"), c.expected, 1e-9) << c.prioExclusive;
        EXPECT_EQ(out.applied.at("A").size(), c.appliedCount);
        EXPECT_EQ(out.applied.at("A")[0].name, c.prioOther < c.prioExclusive ? "items 2" : "items 1");
    }
    // Equal priorities keep the order given.
    PromotionRule first = items(2, 5, 20);
    first.excludeOther = true;
    // The exclusive rule has the higher id but stands first in the list. Its 2.00 alone shows that
    // ids do not break a tie.
    const PromoOutcome tie = PromotionEngine::compute(sets, cart, {first, items(1, 5, 10)});
    EXPECT_NEAR(tie.lines.at("A"), 2.0, 1e-9);
}

// The bundle takes the dearest units first, whatever the cart order: 5 + 4 + 3 = 12 for a price of
// 10, so 2.00 is saved. Each product gets the part of the saving that its price has in the 12, and
// D, the cheapest, is left out.
TEST(PromotionEngineTest, BundleSpreadsOverTheTakenUnitsByPrice) {
    const PromotionItemSets sets{{9, {"A", "B", "C", "D"}}};
    const std::vector<PromoLine> cart{{"D", 1, 2.0}, {"A", 1, 5.0}, {"C", 1, 3.0}, {"B", 1, 4.0}};
    const PromoOutcome out = PromotionEngine::compute(sets, cart, {bundle(9, 1, 3, 10.0)});
    EXPECT_NEAR(out.itemsDiscount, 2.0, 1e-9);
    EXPECT_NEAR(out.lines.at("A"), 2.0 * 5 / 12, 1e-9);  // 0.83
    EXPECT_NEAR(out.lines.at("B"), 2.0 * 4 / 12, 1e-9);  // 0.67
    EXPECT_NEAR(out.lines.at("C"), 2.0 * 3 / 12, 1e-9);  // 0.50
    EXPECT_EQ(out.lines.count("D"), 0u);
    EXPECT_EQ(out.applied.count("D"), 0u);
}

// In the case notes Q is the covered quantity, k the number of bundles and G the normal price of
// the units taken; the discount is G less k times the bundle price. For five units at 4.00 in
// bundles of two at 7.00, k is 2, four units are taken, and 16 - 14 = 2.00.
TEST(PromotionEngineTest, BundleCountsAndCaps) {
    const PromotionItemSets sets{{9, {"A"}}};
    struct Case {
        std::vector<PromoLine> cart;
        std::optional<double> size;
        double price;
        std::optional<double> countCap;
        bool onlyOne;
        double discount;
    } cases[] = {
        {{{"A", 5, 4.0}}, 2, 7.0, std::nullopt, false, 2.0},  // k = 2, G = 16
        {{{"A", 5, 4.0}}, 2, 7.0, 1.0, false, 1.0},           // at most one bundle
        {{{"A", 5, 4.0}}, 2, 7.0, 1.9, false, 1.0},           // the whole part of the cap
        {{{"A", 5, 4.0}}, 2, 7.0, std::nullopt, true, 1.0},   // one per invoice
        {{{"A", 5, 4.0}}, 2.5, 10.0, std::nullopt, false, 2.0},  // bundles of 3: k = 1, G = 12
        {{{"A", 2.5, 4.0}}, 2, 7.0, std::nullopt, false, 1.0},   // Q = 2.5, k = 1, two whole units
        // Q counts the fraction but units are whole: k = 1 yet only one unit to take.
        {{{"A", 1.5, 4.0}, {"A", 0.5, 4.0}}, 2, 3.0, std::nullopt, false, 1.0},
        {{{"A", 5, 4.0}}, 2, 9.0, std::nullopt, false, 0.0},  // bundle dearer than its units
        {{{"A", 1, 4.0}}, 2, 1.0, std::nullopt, false, 0.0},  // not enough units for a bundle
        {{{"A", 5, 4.0}}, 0.4, 1.0, std::nullopt, false, 0.0},  // a size below 1
        {{{"A", 5, 4.0}}, std::nullopt, 1.0, std::nullopt, false, 0.0},
    };
    for (const auto &c : cases) {
        PromotionRule b = bundle(9, 1, c.size, c.price);
        b.promCountPerInv = c.countCap;
        b.onlyOnePerInv = c.onlyOne;
        const PromoOutcome out = PromotionEngine::compute(sets, c.cart, {b});
        EXPECT_NEAR(out.itemsDiscount, c.discount, 1e-9) << c.size.value_or(-1) << " for " << c.price;
        // A bundle that saves nothing must leave the product out of the map, not store a zero.
        EXPECT_EQ(out.lines.count("A"), c.discount > 0 ? 1u : 0u);
    }
}

// Two units are worth 8.00 against a bundle price of 100.00, so the first rule gives nothing. Its
// exclusivity must then not block the second, which takes 50 % of 8.00.
TEST(PromotionEngineTest, AFruitlessExclusiveBundleClaimsNothing) {
    const PromotionItemSets sets{{9, {"A"}}, {4, {"A"}}};
    PromotionRule dear = bundle(9, 1, 2, 100.0);
    dear.excludeOther = true;
    const PromoOutcome out = PromotionEngine::compute(sets, {{"A", 2, 4.0}}, {dear, items(4, 2, 50)});
    EXPECT_NEAR(out.lines.at("A"), 4.0, 1e-9);
    ASSERT_EQ(out.applied.at("A").size(), 1u);
    EXPECT_EQ(out.applied.at("A")[0].name, "items 4");
}

TEST(PromotionEngineTest, ExclusiveBundleClaimsEveryEligibleProduct) {
    // B is eligible but gets no unit taken; it is claimed all the same.
    const PromotionItemSets sets{{9, {"A", "B"}}, {4, {"B"}}};
    PromotionRule b = bundle(9, 1, 1, 1.0);
    b.excludeOther = true;
    // The cap is what leaves B untaken. Without it two bundles of one unit would fit and B would
    // be discounted too.
    b.promCountPerInv = 1;
    const PromoOutcome out = PromotionEngine::compute(sets, {{"A", 1, 5.0}, {"B", 1, 2.0}}, {b, items(4, 2, 50)});
    EXPECT_NEAR(out.lines.at("A"), 4.0, 1e-9);
    EXPECT_EQ(out.lines.count("B"), 0u);
}

TEST(PromotionEngineTest, InvoiceDiscountsWorkOnTheReducedValue) {
    const std::vector<PromoLine> cart{{"A", 2, 100.0}};
    const PromoOutcome out = PromotionEngine::compute(
        {}, cart, {invoice(2, 2, 0, std::nullopt, 5), invoice(1, 1, 100, 500, 10)});
    // The rules are passed in reverse, yet prio 1 goes first: 10 % of 200 is 20, and 5 % of the
    // remaining 180 is 9.
    EXPECT_NEAR(out.invoiceDiscount, 29.0, 1e-9);  // 20, then 5 % of 180
    EXPECT_TRUE(out.lines.empty());
    EXPECT_TRUE(out.applied.empty());

    // Bounds are inclusive; the value is after item discounts.
    const PromotionItemSets sets{{4, {"A"}}};
    struct Case {
        std::optional<double> min, max;
        double expected;
    } cases[] = {{180, 500, 18}, {100, 180, 18}, {181, std::nullopt, 0}, {0, 179.99, 0}, {std::nullopt, std::nullopt, 18}};
    for (const auto &c : cases) {
        // The item rule first brings 200 down to 180, the value that the limits are compared with.
        // A minimum or maximum of exactly 180 still matches; 181 and 179.99 just miss it.
        const PromoOutcome r = PromotionEngine::compute(sets, cart, {items(4, 1, 10), invoice(2, 2, c.min, c.max, 10)});
        EXPECT_NEAR(r.invoiceDiscount, c.expected, 1e-9) << c.min.value_or(-1);
    }
    EXPECT_EQ(PromotionEngine::compute({}, cart, {invoice(1, 1, 0, std::nullopt, 0)}).invoiceDiscount, 0);
}

TEST(PromotionEngineTest, CardOnlyUnknownKindsAndEmptyInputsApplyNothing) {
    const PromotionItemSets sets{{1, {"A"}}};
    const std::vector<PromoLine> cart{{"A", 1, 10.0}};
    PromotionRule card = items(1, 1, 10);
    card.cardOnly = true;
    PromotionRule cardInvoice = invoice(2, 1, 0, std::nullopt, 10);
    cardInvoice.cardOnly = true;
    PromotionRule cardBundle = bundle(1, 1, 1, 1.0);
    cardBundle.cardOnly = true;
    PromotionRule unknown = items(1, 1, 10);
    unknown.promType = 7;
    // One call holds these rules together, so a single one taking effect would break the zero
    // sums. The card-only bundle, for instance, would save 9.00 on A.
    const PromoOutcome out = PromotionEngine::compute(sets, cart, {card, cardInvoice, cardBundle, unknown});
    EXPECT_EQ(out.itemsDiscount, 0);
    EXPECT_EQ(out.invoiceDiscount, 0);
    EXPECT_TRUE(out.lines.empty());

    EXPECT_TRUE(PromotionEngine::compute(sets, {}, {items(1, 1, 10)}).lines.empty());
    EXPECT_TRUE(PromotionEngine::compute(sets, cart, {}).lines.empty());
    // Not in the item sets and not for all items: covers nothing.
    EXPECT_TRUE(PromotionEngine::compute({}, cart, {items(1, 1, 10)}).lines.empty());
    PromotionRule all = items(1, 1, 10);
    // This flag replaces the lookup by id, so the rule reaches A even with no item sets.
    all.set1AllItems = true;
    EXPECT_NEAR(PromotionEngine::compute({}, cart, {all}).lines.at("A"), 1.0, 1e-9);
}

// fromRow accepts this local type, so it works on the members by name and needs no particular row
// class. A field that it reads has to exist here under the same name.
struct FakeRow {  // the shape of the stored promotions row
    long long promId = 3;
    std::string promName = "Summer";
    long long promType = 4;
    bool isActive = true;
    long long prio = 2;
    std::optional<double> x = 15, y, z;
    bool set1AllItems = true, cardOnly = false, excludeOther = true, onlyOnePerInv = false;
    std::optional<double> promCountPerInv;
};

TEST(PromotionEngineTest, RulesFillFromStoredRows) {
    const PromotionRule r = PromotionRule::fromRow(FakeRow{});
    EXPECT_EQ(r.promId, 3);
    EXPECT_EQ(r.promName, "Summer");
    EXPECT_EQ(r.promType, PromotionRule::kItemsDiscount);
    EXPECT_EQ(r.x, 15);
    EXPECT_TRUE(r.set1AllItems);
    EXPECT_TRUE(r.excludeOther);
}

}  // namespace

}  // namespace kelu
