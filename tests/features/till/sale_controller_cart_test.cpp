// The cart of the sale controller: adding, units, quantity commands, prices, discounts and the
// customer, over a real database file.
#include "sale_controller_fixture.h"

#include <limits>

namespace kelu {

namespace {

using SaleControllerCart = SaleControllerFixture;

// Each add runs to its end before the next, so the order of lines is the order of first scans. The
// barcode picks the unit: "RICEBOX" opens a Box line and "222" a separate piece line, while the
// second "111" only raises the tea line to 2.
TEST_F(SaleControllerCart, ScansMergeByProductAndUnitAndNewLinesKeepTheFloorInTheirUnit) {
    add(QStringLiteral("tea"), QStringLiteral("111"));
    add(QStringLiteral("tea"), QStringLiteral("111"));
    add(QStringLiteral("rice"), QStringLiteral("RICEBOX"));
    add(QStringLiteral("rice"), QStringLiteral("222"));
    add(QStringLiteral("box-default"));

    const std::vector<CartLine> lines = controller->lines();
    ASSERT_EQ(lines.size(), 4u);
    // A line's key is the product id, a hash and the unit id, with 0 standing for the plain piece.
    // Two scans merge exactly when these keys are equal.
    EXPECT_EQ(lines[0].key(), "tea#0");
    EXPECT_EQ(lines[0].name, "Tea");
    EXPECT_DOUBLE_EQ(lines[0].qty, 2);
    EXPECT_FALSE(lines[0].minPrice.has_value());

    EXPECT_EQ(lines[1].key(), "rice#4");
    EXPECT_EQ(lines[1].unitName, "Box");
    // The Box carries no price of its own, so it costs 6 pieces at 20, which is 120. The floor is
    // scaled the same way: 6 times 15 gives 90.
    EXPECT_DOUBLE_EQ(lines[1].price, 120);
    EXPECT_EQ(lines[1].minPrice, 90.0);
    EXPECT_EQ(lines[2].key(), "rice#0");
    EXPECT_FALSE(lines[2].unitName.has_value());
    EXPECT_EQ(lines[2].minPrice, 15.0);

    // No barcode: the default sales unit.
    EXPECT_EQ(lines[3].key(), "box-default#9");
    // The default unit holds 12 pieces at 2 each, hence 24.
    EXPECT_DOUBLE_EQ(lines[3].price, 24);
    // The total counts each line in its own unit, so a box adds 1 and not 6: 2 + 1 + 1 + 1 = 5.
    EXPECT_DOUBLE_EQ(controller->totalQty(), 5);
}

// Adding 6 teas in one call leaves the price at 10 although the tier from 5 pieces is 8. The tier
// comes in when a later quantity change or merge reprices the line.
TEST_F(SaleControllerCart, AWeighedQuantityTakesTheOnePiecePriceUntilItIsRepriced) {
    add(QStringLiteral("tea"), std::nullopt, 6);
    EXPECT_EQ(prices(), std::vector<double>{10});
    ASSERT_TRUE(controller->setLineQty(0, 7));
    // setLineQty returns before its repricing has read the database, so the price may be checked
    // only after settling.
    settle();
    EXPECT_EQ(prices(), std::vector<double>{8});
    // A merge awaits its repricing.
    add(QStringLiteral("rice"), std::nullopt, 0.75);
    // The negative quantity merges into the tea line, 7 - 3 = 4, which falls below the tier of 5
    // and brings the price back to 10. No settle is needed, because add waits for the merge's
    // repricing.
    add(QStringLiteral("tea"), std::nullopt, -3);
    EXPECT_EQ(quantities(), (std::vector<double>{4, 0.75}));
    EXPECT_EQ(prices(), (std::vector<double>{10, 20}));
}

TEST_F(SaleControllerCart, QuantityCommandsChangeTheLastAddedLine) {
    EXPECT_FALSE(controller->applyQtyCommand(QStringLiteral("+1")));  // empty cart
    add(QStringLiteral("tea"));
    add(QStringLiteral("rice"));
    struct Step {
        const char *command;
        bool applied;
        std::vector<double> qty;
    };
    // The steps share one cart, so each expected quantity builds on the step before, and a refused
    // command repeats the previous row. The rice line goes 1 + 3 = 4, 4 - 1 = 3, 3 * 1.5 = 4.5.
    // Then 4.5 - 5 is below zero, the line goes, and tea takes over: 1 + 3 = 4, 4 * 2 = 8, 8 + 1 =
    // 9. Inserting a step shifts the rows after it.
    const std::vector<Step> steps = {
        {"+3", true, {1, 4}},
        {" - 1 ", true, {1, 3}},
        {"*1.5", true, {1, 4.5}},
        {"*0", false, {1, 4.5}},
        {"+", false, {1, 4.5}},
        {"x2", false, {1, 4.5}},
        {"+0", false, {1, 4.5}},
        {"*-2", false, {1, 4.5}},
        {"+abc", false, {1, 4.5}},
        {"", false, {1, 4.5}},
        {"+inf", false, {1, 4.5}},
        // Below zero removes the line; then the last line of the cart is the target.
        {"-5", true, {1}},
        {"+3", true, {4}},
        {"*2", true, {8}},
        {"+١", true, {9}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.command);
        // The conversion must be from UTF-8, since the last command holds an Arabic-Indic digit
        // that has to reach the parser intact.
        EXPECT_EQ(controller->applyQtyCommand(QString::fromUtf8(step.command)), step.applied);
        EXPECT_EQ(quantities(), step.qty);
    }
    // The commands change quantities at once but leave the prices to repricings that are still
    // running, so prices are compared once, after the final quantity of 9.
    settle();
    EXPECT_EQ(prices(), std::vector<double>{8});  // the tier of 5 and more
}

TEST_F(SaleControllerCart, LineOperationsRefuseIndicesOutsideTheCart) {
    add(QStringLiteral("tea"));
    add(QStringLiteral("rice"));
    // The spy is made after the two adds, so its count covers the refused calls alone. A refusal
    // must not announce a change, or views would redraw for nothing.
    QSignalSpy spy(controller.get(), &ObservableSignals::changed);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The cart holds indices 0 and 1, which makes 2 the first index past the end.
    for (int index : {-1, 2, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(controller->setLineQty(index, 2));
        EXPECT_FALSE(controller->increment(index));
        EXPECT_FALSE(controller->decrement(index));
        EXPECT_FALSE(controller->removeAt(index));
        EXPECT_FALSE(controller->setLinePrice(index, 5));
        EXPECT_FALSE(controller->setLineDiscount(index, 5, 0));
    }
    EXPECT_FALSE(controller->setLineQty(0, 0));
    EXPECT_FALSE(controller->setLineQty(0, -1));
    // Comparisons with NaN are false, so a plain test for "zero or less" would let it through. It
    // needs its own refusal.
    EXPECT_FALSE(controller->setLineQty(0, nan));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(quantities(), (std::vector<double>{1, 1}));

    EXPECT_TRUE(controller->increment(1));
    EXPECT_TRUE(controller->decrement(1));
    EXPECT_TRUE(controller->decrement(1));  // at 1: removed
    EXPECT_EQ(quantities(), std::vector<double>{1});
    EXPECT_TRUE(controller->removeAt(0));
    EXPECT_TRUE(controller->isEmpty());
}

TEST_F(SaleControllerCart, PriceEditsNeedTheRightAndRespectTheFloor) {
    add(QStringLiteral("rice"), QStringLiteral("RICEBOX"));  // floor 90
    add(QStringLiteral("tea"));
    struct Case {
        double price;
        bool accepted;
    };
    // All prices go to the same line, so the last accepted one, 95, is what remains. The floor
    // itself is allowed: 89.99 is refused and 90 is taken.
    for (const Case &row : std::vector<Case>{{0, false}, {-5, false}, {89.99, false}, {90, true}, {95, true}}) {
        SCOPED_TRACE(row.price);
        EXPECT_EQ(controller->setLinePrice(0, row.price), row.accepted);
    }
    EXPECT_DOUBLE_EQ(controller->lines()[0].price, 95);
    EXPECT_TRUE(controller->lines()[0].priceEdited);

    // An edited price survives a customer with another price list; the other lines change.
    ASSERT_TRUE(controller->setLinePrice(1, 7.5));
    add(QStringLiteral("cheese"));
    // Price list 7 has tea at 9, but the edited 7.5 stays. Cheese has no entry on that list and
    // keeps 40.
    attach(1);
    EXPECT_EQ(prices(), (std::vector<double>{95, 7.5, 40}));
    // Six teas reach the tier from 5 pieces, so an unedited line would be repriced here. The
    // edited mark has to hold against quantity changes as well as customer changes.
    ASSERT_TRUE(controller->setLineQty(1, 6));
    settle();
    EXPECT_EQ(prices(), (std::vector<double>{95, 7.5, 40}));

    Cashier noRight = cashier();
    noRight.canEditPrice = false;
    // The controller is not rebuilt or reconfigured, so the changed right must reach the one
    // already running. Cheese has no floor, which leaves the missing right as the reason for
    // refusing 30.
    signIn(noRight);
    EXPECT_FALSE(controller->canEditPrice());
    EXPECT_FALSE(controller->setLinePrice(2, 30));
}

TEST_F(SaleControllerCart, TheCustomersPriceListPricesTheCart) {
    add(QStringLiteral("tea"));
    add(QStringLiteral("rice"));
    attach(1);
    EXPECT_EQ(prices(), (std::vector<double>{9, 20}));  // rice has no price on list 7
    ASSERT_TRUE(controller->customer().has_value());
    EXPECT_EQ(controller->customer()->customerName, "Dana");
    // Taking the customer off reprices the cart too, and finish waits for it, so tea is back at 10
    // without a settle.
    finish(controller->setCustomer(std::nullopt));
    EXPECT_EQ(prices(), (std::vector<double>{10, 20}));
}

TEST_F(SaleControllerCart, LineDiscountsStayWithinTheCashiersLimit) {
    struct Case {
        const char *name;
        // No limit and a limit of 0 both mean that the cashier may give no line discount.
        std::optional<double> limit;
        double percent, value;
        bool accepted;
        // A refused call must leave both stored values at 0, as they are on a fresh line.
        double storedPercent, storedValue;
    };
    // The line: 5 rice at 20, a gross of 100.
    const std::vector<Case> cases = {
        {"no limit", std::nullopt, 1, 0, false, 0, 0},
        {"limit 0", 0.0, 1, 0, false, 0, 0},
        {"at the limit", 10.0, 10, 0, true, 10, 0},
        {"within the slack", 10.0, 10.0009, 0, true, 10.0009, 0},
        {"over the slack", 10.0, 10.002, 0, false, 0, 0},
        {"an amount over 5 %", 5.0, 0, 6, false, 0, 0},
        {"an amount of 5 %", 5.0, 0, 5, true, 0, 5},
        {"the amount test holds with a percent", 10.0, 5, 101, false, 0, 0},
        {"a percent wins and clears the amount", 10.0, 5, 3, true, 5, 0},
        {"negative percent", 10.0, -1, 0, false, 0, 0},
        {"negative amount", 10.0, 0, -1, false, 0, 0},
    };
    // Percent and amount are held to the same limit, the amount as a share of the gross: 6 of 100
    // is 6 % and exceeds 5 %. The slack lets 10.0009 pass a limit of 10 but not 10.002. The amount
    // is tested even when a percent is given: 101 refuses the call, while 3 passes and is then
    // stored as 0 because the percent wins.
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // Without emptying the cart, the next add would merge into the old line and the gross
        // would no longer be 100.
        controller->cancel();
        add(QStringLiteral("rice"), std::nullopt, 5);
        Cashier c = cashier();
        c.discountLimit = row.limit;
        signIn(c);
        EXPECT_EQ(controller->setLineDiscount(0, row.percent, row.value), row.accepted);
        const CartLine line = controller->lines()[0];
        EXPECT_DOUBLE_EQ(line.discountPercent, row.storedPercent);
        EXPECT_DOUBLE_EQ(line.discountValue, row.storedValue);
    }
}

TEST_F(SaleControllerCart, TheHeaderDiscountKeepsTheLastCallAndTheValueWins) {
    add(QStringLiteral("rice"), std::nullopt, 5);  // 100
    controller->setDiscount(10, 0);
    EXPECT_DOUBLE_EQ(controller->discountAmount(), 10);
    // A call replaces both parts of the header discount, so the earlier 10 % is gone and not added
    // to the 20.
    controller->setDiscount(0, 20);
    EXPECT_DOUBLE_EQ(controller->headerDiscountPercent(), 0);
    EXPECT_DOUBLE_EQ(controller->headerDiscountValue(), 20);
    EXPECT_DOUBLE_EQ(controller->grandTotal(), 80);
    // An amount is also reported as a share of the cart: 20 of 100 is 20 %.
    EXPECT_DOUBLE_EQ(controller->discountEffectivePercent(), 20);
    // Negative input is no error here; it ends up as no discount.
    controller->setDiscount(-5, -1);
    EXPECT_DOUBLE_EQ(controller->headerDiscountValue(), 0);

    QSignalSpy spy(controller.get(), &ObservableSignals::changed);
    // The discount is already zero, so clearing it must stay silent. The set and clear that follow
    // change something and signal once each, which gives the 2 below.
    controller->clearDiscount();
    EXPECT_EQ(spy.count(), 0);
    controller->setDiscount(5, 0);
    controller->clearDiscount();
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(SaleControllerCart, AProductOnTwoLinesGetsItsPromotionOnceSharedByGross) {
    seedRicePromotion();
    add(QStringLiteral("rice"), std::nullopt, 2);           // 40
    add(QStringLiteral("rice"), QStringLiteral("RICEBOX"));  // 120
    add(QStringLiteral("tea"));                              // 10, no promotion
    // The promotion looks at the product across its lines: 10 % of 40 + 120 is 16.
    EXPECT_DOUBLE_EQ(controller->promo().discountFor("rice"), 16);
    const std::vector<double> shares = controller->linePromoDiscounts();
    ASSERT_EQ(shares.size(), 3u);
    // The 16 is split by gross: 16 * 40 / 160 = 4 for the pieces and 16 * 120 / 160 = 12 for the
    // box.
    EXPECT_DOUBLE_EQ(shares[0], 4);
    EXPECT_DOUBLE_EQ(shares[1], 12);
    EXPECT_DOUBLE_EQ(shares[2], 0);
    // The subtotal is taken before promotions, 40 + 120 + 10 = 170, and the grand total after
    // them, 170 - 16 = 154.
    EXPECT_DOUBLE_EQ(controller->subtotal(), 170);
    EXPECT_DOUBLE_EQ(controller->grandTotal(), 154);
    EXPECT_DOUBLE_EQ(controller->promoDiscount(), 16);
}

TEST_F(SaleControllerCart, InReturnsModeNoLineIsRepricedAndNoPromotionApplies) {
    controller = makeController(SaleMode::returns);
    // The new controller starts without configuration, and the promotion is seeded after the swap
    // because seeding refreshes whichever controller is current.
    finish(controller->loadConfig());
    seedRicePromotion();
    add(QStringLiteral("tea"));
    add(QStringLiteral("rice"));
    attach(1);
    // Six teas for a customer on list 7 could cost 8 or 9 each in a sale. A return keeps 10, so
    // the total is 6 * 10 + 20 = 80.
    ASSERT_TRUE(controller->setLineQty(0, 6));
    settle();
    EXPECT_EQ(prices(), (std::vector<double>{10, 20}));
    EXPECT_DOUBLE_EQ(controller->promoDiscount(), 0);
    EXPECT_DOUBLE_EQ(controller->grandTotal(), 80);
}

TEST_F(SaleControllerCart, CancelEmptiesTheSaleAndKeepsTheConfiguration) {
    add(QStringLiteral("tea"));
    attach(2);
    controller->setDiscount(0, 1);
    controller->cancel();
    EXPECT_TRUE(controller->isEmpty());
    EXPECT_FALSE(controller->customer().has_value());
    EXPECT_DOUBLE_EQ(controller->headerDiscountValue(), 0);
    EXPECT_EQ(controller->currency(), QStringLiteral("ILS"));
    ASSERT_EQ(controller->config().accounts.size(), 2u);
}

TEST_F(SaleControllerCart, TheUnsentCountFollowsTheDatabase) {
    ASSERT_TRUE(pumpUntil([&] { return controller->unsentCount() == 0; }));
    // The invoice is written without a call to the controller, so the count can change only if the
    // controller follows the database.
    save(invoice(QStringLiteral("inv-1"), 0));
    EXPECT_TRUE(pumpUntil([&] { return controller->unsentCount() == 1; }));
}

TEST_F(SaleControllerCart, InitLoadsTheConfigurationPromotionsAndHeldCartsAndStartsTheUpload) {
    // Everything is stored before the fresh controller exists, so whatever it shows must come from
    // init. The seeding helper is not used because it refreshes the fixture's own controller.
    exec(QStringLiteral("INSERT INTO promotions (prom_id, prom_name, prom_type, prio, x) VALUES (11, 'Rice week', 4, 1, 10);"
                        "INSERT INTO promotion_items (prom_id, product_id) VALUES (11, 'rice');"));
    valueOf(sales->insertHeldOrder(QDateTime::currentDateTime(), 2, QStringLiteral("sale"), QStringLiteral("[]")));
    save(invoice(QStringLiteral("inv-early"), 0));
    // This replaces the ILS settings from SetUp, so seeing USD proves that init read the metadata
    // itself.
    setMeta(QStringLiteral("v2_pos_settings"), QStringLiteral(R"({"sale_currency":"USD"})"));

    auto fresh = makeController();
    finish(fresh->init());
    EXPECT_EQ(fresh->currency(), QStringLiteral("USD"));
    finish(fresh->addProduct(product(QStringLiteral("rice")), QStringLiteral("ar")));
    EXPECT_EQ(fresh->lines()[0].name, "أرز");
    // The stored promotion takes 10 % off one rice at 20, which is 2.
    EXPECT_DOUBLE_EQ(fresh->promoDiscount(), 2);
    EXPECT_TRUE(pumpUntil([&] { return fresh->held().size() == 1; }));
    EXPECT_EQ(fresh->held()[0].partyId, 2);
    // This controller saved no sale, so the invoice can reach the server only through an upload
    // begun at start.
    EXPECT_TRUE(pumpUntil([&] { return tenant->documents.count(QStringLiteral("inv-early")) == 1; }));
    // TearDown disposes the fixture's controller and knows nothing of this local one.
    fresh->dispose();
}

}  // namespace

}  // namespace kelu
