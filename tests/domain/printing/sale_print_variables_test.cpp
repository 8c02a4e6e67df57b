// The variable tree of a sale or return invoice: amounts, lines, payments, labels and the
// faults that must not cost a receipt its lines.
#include "domain/printing/print_variable_merge.h"
#include "domain/printing/sale_print_variables.h"

#include <gtest/gtest.h>

namespace kelu {

using kelu::PrintJson;
using kelu::SalePrintDocument;
using kelu::SalePrintStore;
using kelu::salePrintVariables;

namespace {

// The baseline is consistent in itself: 3 * 10 = 30 equals both subtotal and grand total, so no
// discount or rounding appears until a test changes a figure.
SalePrintDocument invoice() {
    SalePrintDocument doc;
    doc.systemNumber = "S-77";
    doc.manualNumber = "SABCD-0001";
    doc.docType = "sale";
    doc.subtotal = 30;
    doc.grandTotal = 30;
    doc.itemsJson = R"([{"product_id": 7, "qty": 3, "price": 10}])";
    doc.year = 2026;
    doc.month = 3;
    doc.day = 4;
    doc.hour = 9;
    doc.minute = 5;
    return doc;
}

// Only product 7 has a name here. The result is the raw tree; tests that check short quantities or
// currency decimals pass it through trimDecimalZeros.
PrintJson build(const SalePrintDocument &doc, const std::string &lang = "ar",
                std::optional<SalePrintStore> store = std::nullopt) {
    return salePrintVariables(doc, store, "Rami", {{"7", "Tea"}}, lang);
}

}  // namespace

TEST(SalePrintVariables, treeHoldsTheDocumentInReceiptOrder) {
    SalePrintStore store;
    store.companyName = "Corner Shop";
    store.vatNumber = "300";
    store.taxRateText = "15.0";
    store.logoUrl = "https://x/logo.png";
    store.receiptFooter = "Thanks";
    const PrintJson vars = kelu::trimDecimalZeros(build(invoice(), "en", store), 2);
    // Trimmed in place or as a copy, the tree is the same.
    const PrintJson untrimmed = build(invoice(), "en", store);
    EXPECT_EQ(kelu::trimDecimalZeros(untrimmed, 2), vars);
    std::vector<std::string> keys;
    for (auto it = vars.begin(); it != vars.end(); ++it) keys.push_back(it.key());
    // Iteration follows insertion order, so this pins the order of the top-level keys as well as
    // their presence. Amounts that do not apply, such as rounding, keep their key and hold null.
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "store", "doc", "cashier", "customer", "items", "subtotal", "item_discount",
                        "discount", "discount_p", "discount_total", "total_discount", "tax_amount",
                        "rounding", "grand_total", "paid", "change", "payment_method", "paid_card",
                        "paid_cash", "payments", "footer", "qr"}));
    EXPECT_EQ(vars["store"]["name"], "Corner Shop");
    // The rate "15.0" prints as "15" because vat_rate is trimmed as a percentage, not as an
    // amount.
    EXPECT_EQ(vars["store"]["vat_rate"], "15");
    EXPECT_EQ(vars["doc"]["title"], "Sales Invoice");
    EXPECT_EQ(vars["doc"]["number"], "S-77");
    // Month, day, hour and minute are padded to two digits.
    EXPECT_EQ(vars["doc"]["date"], "2026-03-04");
    EXPECT_EQ(vars["doc"]["time"], "09:05");
    EXPECT_EQ(vars["cashier"]["name"], "Rami");
    EXPECT_EQ(vars["items"][0]["name"], "Tea");
    EXPECT_EQ(vars["footer"], "Thanks");
    // The qr entry itself is present even when its zatca value is null.
    EXPECT_TRUE(vars["qr"]["zatca"].is_null());
}

TEST(SalePrintVariables, titlesAndNumberFallBack) {
    SalePrintDocument doc = invoice();
    doc.docType = "return";
    doc.systemNumber = "";
    EXPECT_EQ(build(doc, "ar")["doc"]["title"], "فاتورة مردود");
    EXPECT_EQ(build(doc, "he")["doc"]["title"], "חשבונית זיכוי");
    // The system number is preferred when there is one; the manual number stands in once it is
    // empty.
    EXPECT_EQ(build(doc, "en")["doc"]["number"], "SABCD-0001");
    doc.docType = "sale";
    EXPECT_EQ(build(doc, "he")["doc"]["title"], "חשבונית מכירה");
}

TEST(SalePrintVariables, lineDiscountAmountsAndPercent) {
    struct Case { double discount; const char *total, *percent; };
    // 5 off 30 is 16.67%, shown with one decimal as 16.7%; 3 off 30 is exactly 10%, shown without
    // a decimal.
    for (const Case c : {Case{5, "25.00", "16.7%"}, Case{3, "27.00", "10%"}}) {
        SalePrintDocument doc = invoice();
        // The discount is stored per product id, not per line, and to_string writes it as
        // 5.000000, which is still a valid JSON number.
        doc.promoJson = R"({"lines": {"7": )" + std::to_string(c.discount) + "}}";
        const PrintJson vars = kelu::trimDecimalZeros(build(doc), 2);
        const PrintJson &line = vars["items"][0];
        EXPECT_EQ(line["total"], c.total);
        EXPECT_EQ(line["net"], c.total);
        EXPECT_EQ(line["total_before_discount"], "30.00");
        EXPECT_EQ(line["discount_p"], c.percent);
        // With a single discounted line, the document's item discount equals that line's discount.
        EXPECT_EQ(vars["item_discount"], kelu::fixedDecimals(c.discount, 2));
    }
}

TEST(SalePrintVariables, quantitiesKeepTheirDecimals) {
    for (const auto &[qty, text] : std::vector<std::pair<const char *, const char *>>{
             {"2", "2"}, {"1.5", "1.5"}, {"0.125", "0.125"}}) {
        SalePrintDocument doc = invoice();
        // The quantity is put in without quotes, so it is parsed as a JSON number rather than as
        // text.
        doc.itemsJson = std::string(R"([{"product_id": 7, "qty": )") + qty + R"(, "price": 1}])";
        EXPECT_EQ(kelu::trimDecimalZeros(build(doc), 2)["items"][0]["qty"], text) << qty;
    }
}

TEST(SalePrintVariables, invoiceDiscountAndTotals) {
    SalePrintDocument doc = invoice();
    doc.subtotal = 100;
    doc.grandTotal = 95;
    doc.itemsJson = R"([{"product_id": 7, "qty": 1, "price": 100}])";
    doc.promoJson = R"({"invoice": 5})";
    const PrintJson vars = kelu::trimDecimalZeros(build(doc), 2);
    // The invoice discount is printed negative as a row, while the two totals of discounts are
    // positive. discount_p is 5 / 100 as a bare "5", unlike the line's percentage, which carries
    // the sign.
    EXPECT_EQ(vars["discount"], "-5.00");
    EXPECT_EQ(vars["discount_p"], "5");
    EXPECT_EQ(vars["discount_total"], "5.00");
    EXPECT_EQ(vars["total_discount"], "5.00");
    // 100 - 5 matches the grand total of 95, so nothing is left over to show as rounding.
    EXPECT_TRUE(vars["rounding"].is_null());
    // No line has a discount of its own, which gives null rather than "0.00".
    EXPECT_TRUE(vars["item_discount"].is_null());
}

// Rounding is what remains of the grand total once the other figures are accounted for. With tax
// on top, 100 + 15 = 115 leaves nothing; with tax included in the prices, 115 - 100 leaves 15.00.
// A sale without store data is handled as tax inclusive.
TEST(SalePrintVariables, roundingDependsOnTaxInclusion) {
    SalePrintDocument doc = invoice();
    doc.subtotal = 100;
    doc.taxAmount = 15;
    doc.grandTotal = 115;
    SalePrintStore exclusive;
    exclusive.taxInclusive = false;
    EXPECT_TRUE(build(doc, "ar", exclusive)["rounding"].is_null());
    SalePrintStore inclusive;
    inclusive.taxInclusive = true;
    EXPECT_EQ(build(doc, "ar", inclusive)["rounding"], "15.00");
    EXPECT_EQ(build(doc, "ar", std::nullopt)["rounding"], "15.00");
}

TEST(SalePrintVariables, paymentsGiveMethodPaidAndChange) {
    SalePrintDocument doc = invoice();
    doc.grandTotal = 80;
    // The voucher of 0 is left out of both the method text and the list, so two payments remain
    // and paid is 50 + 30 = 80.
    doc.paymentsJson = R"([{"method":"cash","amount":"50"},{"method":"card","amount":"30"},
                           {"method":"voucher","amount":"0"}])";
    PrintJson vars = kelu::trimDecimalZeros(build(doc, "en"), 2);
    EXPECT_EQ(vars["payment_method"], "Cash + Card");
    EXPECT_EQ(vars["paid"], "80.00");
    EXPECT_EQ(vars["paid_card"], "30.00");
    ASSERT_EQ(vars["payments"].size(), 2u);
    EXPECT_EQ(vars["payments"][1]["label"], "Card");

    // With no tenders stored, the paid amount counts as one cash payment: 50 against 20 gives 30
    // change, and the card figure is null.
    doc = invoice();
    doc.grandTotal = 20;
    doc.paidAmount = 50;
    vars = kelu::trimDecimalZeros(build(doc, "ar"), 2);
    EXPECT_EQ(vars["payment_method"], "نقداً");
    EXPECT_EQ(vars["paid"], "50.00");
    EXPECT_EQ(vars["change"], "30.00");
    EXPECT_EQ(vars["paid_cash"], "50.00");
    EXPECT_TRUE(vars["paid_card"].is_null());

    // 100 handed over for 71 in cash (the tender keeps what was due): paid is what was handed over.
    doc = invoice();
    doc.grandTotal = 91;
    doc.paidAmount = 100;
    doc.paymentsJson = R"([{"method":"cash","amount":"71.000000"},{"method":"card","amount":"20"}])";
    vars = kelu::trimDecimalZeros(build(doc, "en"), 2);
    // The cash handed over replaces the cash tender: 100 + 20 = 120 paid. The change is 100 - 71 =
    // 29, which equals 120 - 91.
    EXPECT_EQ(vars["paid"], "120.00");
    EXPECT_EQ(vars["paid_cash"], "100.00");
    EXPECT_EQ(vars["change"], "29.00");

    doc.paymentsJson = R"([{"method":"crypto","amount":"20"}])";
    // A method with no translation prints under its stored name in any language.
    EXPECT_EQ(build(doc, "he")["payment_method"], "crypto");
}

// The nested cheque map is flattened into cheque_number and cheque_due_date on the payment, next
// to the translated label.
TEST(SalePrintVariables, chequePaymentCarriesItsDetails) {
    SalePrintDocument doc = invoice();
    doc.paymentsJson = R"([{"method":"cheque","amount":"30","cheque":{"number":"991","due_date":"2026-04-01"}}])";
    const PrintJson vars = build(doc, "he");
    ASSERT_EQ(vars["payments"].size(), 1u);
    EXPECT_EQ(vars["payments"][0]["label"], "צ'ק");
    EXPECT_EQ(vars["payments"][0]["cheque_number"], "991");
    EXPECT_EQ(vars["payments"][0]["cheque_due_date"], "2026-04-01");
}

// One unreadable value in the stored discounts or a line reads as 0; no line is lost.
TEST(SalePrintVariables, unreadableValuesReadAsZeroAndEveryLinePrints) {
    SalePrintDocument doc = invoice();
    doc.subtotal = 50;
    // The quantity "x" makes the middle line worth 0, so the subtotal of 50 is 10 + 0 + 40.
    doc.itemsJson = R"([{"product_id": 7, "qty": 1, "price": 10},
                        {"product_id": 8, "qty": "x", "price": 10},
                        {"product_id": 9, "qty": 2, "price": 20}])";
    // The discount "abc" counts as 0, leaving the first line at 10.00, while 9 keeps its 4: 40 - 4
    // = 36. The promotion whose value is unreadable is not listed, so only Club remains.
    doc.promoJson = R"({"lines": {"7": "abc", "9": 4},
                        "line_promos": {"9": [{"name": "Two for less", "value": "bad"},
                                              {"name": "Club", "value": 4}]}})";
    const PrintJson vars = kelu::trimDecimalZeros(build(doc), 2);
    ASSERT_EQ(vars["items"].size(), 3u);
    EXPECT_EQ(vars["items"][0]["total"], "10.00");
    EXPECT_EQ(vars["items"][1]["qty"], "0");
    EXPECT_EQ(vars["items"][2]["total"], "36.00");
    ASSERT_EQ(vars["items"][2]["promotions"].size(), 1u);
    // A promotion's value is printed negative, as a reduction under its line.
    EXPECT_EQ(vars["items"][2]["promotions"][0]["value"], "-4.00");
    EXPECT_EQ(vars["item_discount"], "4.00");
    EXPECT_EQ(vars["subtotal"], "50.00");
}

// The three columns are decoded separately, and a broken one yields an empty part instead of an
// exception.
TEST(SalePrintVariables, undecodableColumnsGiveEmptyParts) {
    SalePrintDocument doc = invoice();
    doc.itemsJson = "not json";
    doc.promoJson = "{";
    doc.paymentsJson = "[";
    doc.discountV = 2;
    const PrintJson vars = build(doc);
    EXPECT_TRUE(vars["items"].empty());
    EXPECT_TRUE(vars["payments"].empty());
    // With no readable promotions, the invoice discount comes from discountV.
    EXPECT_EQ(vars["discount"], "-2.00");
}

// A product on two lines: its stored discount is shared, so the line totals add up.
TEST(SalePrintVariables, productDiscountIsSharedAcrossItsLines) {
    SalePrintDocument doc = invoice();
    doc.subtotal = 40;
    doc.itemsJson = R"([{"product_id": 7, "qty": 1, "price": 10},
                        {"product_id": 5, "qty": 1, "price": 10},
                        {"product_id": 7, "qty": 2, "price": 10}])";
    // The 3 is stored once for product 7, whose lines are worth 10 and 20, so it splits 1 to 2.
    // Giving the full amount to both lines would take it off twice.
    doc.promoJson = R"({"lines": {"7": 3}, "line_promos": {"7": [{"name": "Tea week", "value": 3}]}})";
    const PrintJson vars = build(doc);
    const PrintJson &items = vars["items"];
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]["discount"], "1.00");
    EXPECT_EQ(items[2]["discount"], "2.00");
    double sum = 0;
    // Amounts in the tree are texts and must be parsed before adding: 9 + 10 + 18 = 37, which is
    // 40 - 3.
    for (const auto &line : items) sum += std::stod(line["total"].get<std::string>());
    EXPECT_DOUBLE_EQ(sum, std::stod(vars["subtotal"].get<std::string>()) - std::stod(vars["item_discount"].get<std::string>()));
    // The promotion is listed under the product's first line only, so the slip does not show its
    // value twice.
    EXPECT_EQ(items[0]["promotions"].size(), 1u);
    EXPECT_TRUE(items[2]["promotions"].empty());
}

// The cashier's line discounts, the promotions and the invoice discount: the subtotal is before
// all of them, each is listed once, and what is listed adds up to the total.
TEST(SalePrintVariables, everyDiscountIsListedOnceAndTheFiguresAddUp) {
    SalePrintDocument doc = invoice();
    doc.subtotal = 153;
    doc.itemsJson = R"([{"product_id": 7, "qty": 3, "price": 10, "discount_v": 1.2},
                        {"product_id": 8, "qty": 1, "price": 9.99, "discount_v": 5},
                        {"product_id": 9, "qty": 1, "price": 113.01}])";
    doc.promoJson = R"({"lines": {"9": 3}, "line_promos": {"9": [{"name": "Week", "value": 3}]},
                        "invoice": 17.5, "rounding": 0})";
    doc.grandTotal = 153 - 1.2 - 5 - 3 - 17.5;
    const PrintJson vars = kelu::trimDecimalZeros(build(doc), 2);
    EXPECT_EQ(vars["subtotal"], "153.00");
    EXPECT_EQ(vars["items"][0]["total"], "28.80");
    EXPECT_EQ(vars["items"][0]["discount"], "1.20");
    EXPECT_EQ(vars["items"][1]["total"], "4.99");
    EXPECT_EQ(vars["items"][2]["total"], "110.01");
    // Both kinds of line discount are summed: 1.20 + 5 + 3 = 9.20. Adding the invoice's 17.50
    // gives the 26.70 of discount_total.
    EXPECT_EQ(vars["item_discount"], "9.20");
    EXPECT_EQ(vars["discount"], "-17.50");
    EXPECT_EQ(vars["discount_total"], "26.70");
    // A stored rounding of 0 gives null, so no rounding row has anything to print.
    EXPECT_TRUE(vars["rounding"].is_null());
    EXPECT_EQ(vars["grand_total"], "126.30");
    auto number = [&vars](const char *key) { return std::stod(vars[key].get<std::string>()); };
    // The parsed decimals are not exact in binary, so the difference is compared within a small
    // tolerance.
    EXPECT_NEAR(number("subtotal") - number("discount_total"), number("grand_total"), 1e-9);
}

TEST(SalePrintVariables, productIdsAreListedOnce) {
    // The number 7 and the text "7" are one id, and ids keep the order of first appearance. The
    // bare 3 is skipped, but a map without a product_id still counts and gives an empty id.
    EXPECT_EQ(kelu::salePrintProductIds(R"([{"product_id": 7}, 3, {"product_id": "7"}, {"product_id": 9}, {}])"),
              (std::vector<std::string>{"7", "9", ""}));
    // A text that decodes to a map rather than a list has no lines, hence no ids.
    EXPECT_TRUE(kelu::salePrintProductIds("{}").empty());
}

}  // namespace kelu
