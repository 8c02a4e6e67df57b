// The sales form's rules as tables: the texts a line starts with, a line's total and the
// estimate, the open quantity of a return line, the default price list, the line checks before
// a save, and the header body's omissions.
#include "features/sales/sales_doc_rules.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

using namespace features::sales;

// The lists compared with this are not in alphabetical order, so those checks cover the order in
// which the body writes its keys as well as which keys it has.
std::vector<std::string> keysOf(const Json &object) {
    std::vector<std::string> keys;
    for (const auto &[key, value] : object.items()) keys.push_back(key);
    return keys;
}

rest::PriceList priceList(std::int64_t id, bool isDefault, bool taxInclusive = false) {
    rest::PriceList list;
    list.id = id;
    list.isDefault = isDefault;
    list.taxInclusive = taxInclusive;
    return list;
}

TEST(SalesDocRules, LineTextsStartAsTheFormWritesThem) {
    // Rounding to two decimals comes before the whole-number check: 2.004 becomes 2.00 and is
    // written "2", 0.996 becomes "1", while 2.5 keeps both decimals. Thousands get no separator.
    const std::vector<std::pair<double, std::string>> quantities = {
        {2.5, "2.50"}, {3, "3"}, {1500, "1500"}, {2.004, "2"}, {1.5, "1.50"}, {0.996, "1"}, {1000, "1000"}};
    for (const auto &[qty, text] : quantities) EXPECT_EQ(lineQtyText(qty), text) << qty;
    // A missing price stays blank but a price of zero is written out, so the two remain distinct.
    // A discount of zero is blank.
    EXPECT_EQ(linePriceText(std::nullopt), "");
    EXPECT_EQ(linePriceText(12.5), "12.50");
    EXPECT_EQ(linePriceText(0), "0.00");
    EXPECT_EQ(lineDiscountText(0), "");
    EXPECT_EQ(lineDiscountText(5), "5.00");
}

TEST(SalesDocRules, ALineTotalNeverGoesBelowZeroAndTheAmountDiscountWins) {
    // 3 × 10 is 30; the amount discount of 40 would give -10, which is held at 0. With that amount
    // blank, the 10 percent applies and leaves 27.
    EXPECT_DOUBLE_EQ(lineTotal({"3", "10", "40", 10}), 0);
    EXPECT_DOUBLE_EQ(lineTotal({"3", "10", "", 10}), 27);
    // An unreadable quantity counts as zero. Spaces are trimmed and Arabic-Indic digits are read,
    // so " 2 " times "٥" is 10.
    EXPECT_DOUBLE_EQ(lineTotal({"x", "10", "", 0}), 0);
    EXPECT_DOUBLE_EQ(lineTotal({" 2 ", "٥", "", 0}), 10);
    const std::vector<LineEntry> lines = {{"2", "10", "", 0}, {"1", "30", "", 0}};
    // The subtotal is 20 + 30. With a percent and an amount both given, the header discount is 5
    // and not 10, so the two are not added together.
    const TradeEstimate both = salesEstimate(lines, "10", "5");
    EXPECT_DOUBLE_EQ(both.subtotal, 50);
    EXPECT_DOUBLE_EQ(both.headerDiscount, 5);
    EXPECT_DOUBLE_EQ(both.net, 45);
    EXPECT_DOUBLE_EQ(salesEstimate(lines, "10", "").headerDiscount, 5);
    EXPECT_DOUBLE_EQ(salesEstimate(lines, "", "80").net, 0);
}

TEST(SalesDocRules, TheOpenQuantityOfAReturnLineIsInTheLinesOwnUnit) {
    // 24 over 2 makes 12 to each of the line's units, so the 18 still open are 1.5 of them.
    // Nothing left, or less than nothing, gives no value instead of zero.
    EXPECT_DOUBLE_EQ(*returnableQty(2, 24, 6), 1.5);
    EXPECT_FALSE(returnableQty(2, 24, 24));
    EXPECT_FALSE(returnableQty(2, 24, 30));
    EXPECT_DOUBLE_EQ(*returnableQty(4, 0, -3), 3);
}

TEST(SalesDocRules, TheDefaultPriceListGoesByItsSteps) {
    const std::vector<rest::PriceList> lists = {priceList(1, false), priceList(2, true), priceList(3, true)};
    struct Case {
        std::optional<std::int64_t> customer;
        std::optional<std::int64_t> chosen;
        std::optional<std::int64_t> expected;
    };
    // The customer's list wins if it exists, then the chosen one, then the first list flagged as
    // default. The unknown ids 9 and 7 are passed over, and list 2 comes before list 3 though both
    // are defaults.
    for (const Case &one : {Case{3, 1, 3}, Case{9, 1, 1}, Case{9, std::nullopt, 2}, Case{std::nullopt, 7, 2},
                            Case{std::nullopt, std::nullopt, 2}}) {
        EXPECT_EQ(defaultPriceList(one.customer, one.chosen, lists), one.expected);
    }
    EXPECT_EQ(defaultPriceList(std::nullopt, std::nullopt, {priceList(1, false)}), std::nullopt);

    rest::Item item;
    item.prices = {{1, 4.0}, {2, 5.0}};
    EXPECT_EQ(localPrice(item, std::nullopt, 1, lists), 4.0);
    // List 3 has no price for the item, so the default list 2 supplies 5.0. Once only list 1 has a
    // price, nothing is returned: a list that is not the default is no fallback.
    EXPECT_EQ(localPrice(item, std::nullopt, 3, lists), 5.0);
    EXPECT_EQ(localPrice(item, 77, 1, lists), std::nullopt);
    item.prices = {{1, 4.0}};
    EXPECT_EQ(localPrice(item, std::nullopt, 3, lists), std::nullopt);
}

TEST(SalesDocRules, ALineIsRefusedForItsQuantityPriceOrDiscount) {
    struct Case {
        LineEntry line;
        LineFault fault;
    };
    // A blank quantity is a fault but a blank price or discount is not, and spaces alone count as
    // blank. A price of zero passes; a negative one does not.
    for (const Case &one : {Case{{"0", "5", "", 0}, LineFault::qty}, Case{{"", "5", "", 0}, LineFault::qty},
                            Case{{"-1", "5", "", 0}, LineFault::qty}, Case{{"2", "abc", "", 0}, LineFault::price},
                            Case{{"2", "-0.5", "", 0}, LineFault::price}, Case{{"2", "5", "x", 0}, LineFault::discount},
                            Case{{"2", "", "", 0}, LineFault::none}, Case{{"2", "0", "", 0}, LineFault::none},
                            Case{{"2", "  ", " ", 0}, LineFault::none}}) {
        EXPECT_EQ(lineFault(one.line), one.fault) << one.line.qty << "|" << one.line.price << "|" << one.line.discount;
    }
    // The blank price is left out, and a discount text of "0" does not count as an amount, so the
    // 10 percent is sent.
    const Json sent = salesLineInput({7, 3, 11, {"2", "", "0", 10}}).toSalesJson();
    EXPECT_EQ(keysOf(sent), (std::vector<std::string>{"item_id", "qty", "item_unit_id", "discount_percent", "origin_line_id"}));
}

TEST(SalesDocRules, TheHeaderLeavesOutWhatItsConditionsRefuse) {
    SalesHead invoice;
    invoice.documentDate = "2026-03-15";
    invoice.cashCustomerName = "   ";
    invoice.paymentTerms = "0";
    invoice.dueDate = "2026-04-01";
    invoice.reasonId = 3;
    // The name of spaces, the terms of "0" and the reason are all dropped; the reason goes out
    // only on a return.
    EXPECT_EQ(keysOf(salesHeadBody(invoice)), (std::vector<std::string>{"document_date", "due_date", "prices_include_tax"}));
    invoice.cashCustomerName = " سامي ";
    invoice.paymentTerms = "30";
    invoice.discountPercent = "abc";
    invoice.discountAmount = "5";
    const Json cash = salesHeadBody(invoice);
    EXPECT_EQ(cash.at("customer_name"), "سامي");
    EXPECT_EQ(cash.at("payment_terms_days"), 30);
    EXPECT_FALSE(cash.contains("discount_percent"));
    EXPECT_EQ(cash.at("discount_amount"), 5.0);
    // A chosen party displaces the typed cash customer name.
    invoice.partyId = 44;
    EXPECT_FALSE(salesHeadBody(invoice).contains("customer_name"));
    invoice.paymentTerms = "abc";
    EXPECT_FALSE(salesHeadBody(invoice).contains("payment_terms_days"));

    // The copy keeps the invoice's party, due date and discounts, yet the return's body has no due
    // date and gains the reason, restock, refund and origin keys.
    SalesHead ret = invoice;
    ret.isReturn = true;
    ret.originInvoiceId = 9;
    EXPECT_EQ(keysOf(salesHeadBody(ret)),
              (std::vector<std::string>{"document_date", "party_id", "discount_amount", "prices_include_tax", "reason_id",
                                        "restock", "refund_method", "origin_type", "origin_id"}));
}

}  // namespace

}  // namespace kelu
