// The sales document, POS session, return reason and document line models.
#include "data/models/model_test_support.h"

#include "data/models/sales/doc_line_input.h"
#include "data/models/sales/pos_session_row.h"
#include "data/models/sales/return_reason.h"
#include "data/models/sales/sales_doc.h"

#include <gtest/gtest.h>

namespace kelu {

using namespace rest;

namespace {

// Checks how the sales models read server JSON and write it back. This constant is a filled
// document that must survive the round trip unchanged, while the tests below cover defaults,
// mistyped input, line titles and the two ways an input line is written. Reading prefers a default
// or an unset field to a failure, so one bad value does not lose the document. Writing is strict:
// key order and number kinds are part of the expected text.
const char *const kFullSalesDoc = R"({
    "id":7,"number":"INV-7","status":"posted","document_date":"2025-03-05",
    "party_id":3,"customer_name":"متجر أ","salesman_id":4,"warehouse_id":1,"price_list_id":2,
    "channel":"pos","local_number":"SAB12-0007","currency":"USD","exchange_rate":3.65,
    "due_date":"2025-04-04T09:30:00Z","payment_terms_days":30,"discount_percent":5.0,
    "discount_amount":1.5,"subtotal":100.0,"discount_total":6.5,"tax_total":15.81,
    "rounding":0.01,"grand_total":109.32,"settled_amount":12.0,"settlement_status":"partial",
    "reference":"PO-1","notes":"note","origin_type":"sales_invoice","origin_id":70,
    "cancel_reason":null,"reason_id":2,"restock":true,
    "lines":[{"id":1,"item_id":5,"item_name":"شاي","item_unit_id":9,"description":null,
              "qty":2.0,"qty_base":24.0,"unit_price":12.0,"price_includes_tax":true,
              "discount_percent":0.0,"discount_amount":0.0,"net_amount":20.51,"tax_rate":17.0,
              "gross_amount":24.0,"unit_cost":7.25,"promotion_discount":0.0,
              "origin_line_id":null,"returned_qty_base":0.0}]})";

}  // namespace

TEST(SalesModels, EmptyObjectsReadAsTheDefaults) {
    // There is no restock key here, unlike in the full document: an unset restock is left out,
    // whereas the other unset fields in this text are written as null.
    EXPECT_EQ(defaultsText<SalesDoc>(), compact(R"({
        "id":0,"number":"","status":"draft","document_date":null,"party_id":null,
        "customer_name":null,"salesman_id":null,"warehouse_id":null,"price_list_id":null,
        "channel":"admin","local_number":null,"currency":"ILS","exchange_rate":1.0,
        "due_date":null,"payment_terms_days":0,"discount_percent":0.0,"discount_amount":0.0,
        "subtotal":0.0,"discount_total":0.0,"tax_total":0.0,"rounding":0.0,"grand_total":0.0,
        "settled_amount":0.0,"settlement_status":"unpaid","reference":null,"notes":null,
        "origin_type":null,"origin_id":null,"cancel_reason":null,"reason_id":null,
        "lines":[]})"));
    EXPECT_EQ(defaultsText<SalesLine>(), compact(R"({
        "id":0,"item_id":0,"item_name":null,"item_unit_id":null,"description":null,"qty":0.0,
        "qty_base":0.0,"unit_price":0.0,"price_includes_tax":false,"discount_percent":0.0,
        "discount_amount":0.0,"net_amount":0.0,"tax_rate":0.0,"gross_amount":0.0,
        "unit_cost":null,"promotion_discount":0.0,"origin_line_id":null,
        "returned_qty_base":0.0})"));
    EXPECT_EQ(defaultsText<PosSessionRow>(), compact(R"({
        "id":0,"device_id":null,"cashier_id":null,"warehouse_id":null,"cash_account_id":null,
        "opened_at":null,"closed_at":null,"opening_float":0.0,"expected_cash":0.0,
        "counted_cash":null,"difference":null,"status":"open","invoices_count":0,
        "sales_total":0.0})"));
    EXPECT_EQ(defaultsText<ReturnReason>(), compact(R"({"id":0,"name":"","is_active":true})"));

    // The status helpers must match the defaults above, "draft" for a document and "open" for a
    // session.
    EXPECT_TRUE(SalesDoc::fromJson(Json::object()).isDraft());
    EXPECT_TRUE(PosSessionRow::fromJson(Json::object()).isOpen());
    // Null values count as missing.
    EXPECT_EQ(SalesDoc::fromJson(Json::parse(R"({"status":null,"currency":null})")), SalesDoc());
}

TEST(SalesModels, RoundTripsKeepKeysOrderAndNumberKinds) {
    expectRoundTrip<SalesDoc>(kFullSalesDoc);
    // One time has milliseconds and the other has none; each must keep its spelling, so .250 stays
    // and no .000 is added to the opening time.
    expectRoundTrip<PosSessionRow>(R"({
        "id":9,"device_id":2,"cashier_id":5,"warehouse_id":1,"cash_account_id":11,
        "opened_at":"2025-03-05T08:00:00Z","closed_at":"2025-03-05T16:30:15.250Z",
        "opening_float":100.0,"expected_cash":850.5,"counted_cash":850.0,"difference":-0.5,
        "status":"closed","invoices_count":42,"sales_total":750.5})");
    expectRoundTrip<ReturnReason>(R"({"id":3,"name":"تالف","is_active":false})");

    // Whole numbers given as decimals and decimals given as whole numbers keep their kind
    // of field: ids stay whole, amounts are written with a fraction.
    const SalesDoc doc = SalesDoc::fromJson(Json::parse(R"({"id":12.0,"grand_total":12})"));
    // The input has the kinds swapped on purpose, 12.0 for the id and 12 for the amount, so a
    // writer that copied the source number would fail.
    const Json written = doc.toJson();
    EXPECT_EQ(written["id"].dump(), "12");
    EXPECT_EQ(written["grand_total"].dump(), "12.0");
    // A read document written and read again is the same document.
    const SalesDoc full = SalesDoc::fromJson(Json::parse(kFullSalesDoc));
    // Compares the objects as well as the text, which would also notice a field that is read but
    // not written.
    EXPECT_EQ(SalesDoc::fromJson(full.toJson()), full);
}

TEST(SalesModels, ReadsMistypedValuesLeniently) {
    struct Case {
        const char *json;
        std::optional<bool> restock;
        std::size_t lines;
    };
    // A missing restock stays unset but an explicit null becomes false, so the presence of the key
    // matters. For lines, entries that are not objects are skipped, so [3,{"id":1}] gives one
    // line, and anything other than an array gives none. Empty objects still count as lines, with
    // default fields.
    const std::vector<Case> cases = {
        {R"({})", std::nullopt, 0},
        {R"({"restock":"yes","lines":[3,{"id":1}]})", true, 1},
        {R"({"restock":"no","lines":{"id":1}})", false, 0},
        {R"({"restock":1,"lines":"x"})", true, 0},
        {R"({"restock":null,"lines":[{},{}]})", false, 2},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.json);
        const SalesDoc doc = SalesDoc::fromJson(Json::parse(row.json));
        EXPECT_EQ(doc.restock, row.restock);
        EXPECT_EQ(doc.lines.size(), row.lines);
    }

    // Each key here has the wrong type or an unreadable text. What can be converted is converted,
    // and the rest takes the field's default or stays unset.
    const SalesDoc doc = SalesDoc::fromJson(Json::parse(R"({
        "id":"15","number":1001,"party_id":"x","grand_total":"1,250.5","payment_terms_days":"30",
        "exchange_rate":"bad","document_date":"not a date","customer_name":""})"));
    EXPECT_EQ(doc.id, 15);
    // A number is turned into text where the model holds text.
    EXPECT_EQ(doc.number, "1001");
    EXPECT_FALSE(doc.partyId.has_value());
    // The comma is taken as a thousands separator, so "1,250.5" gives 1250.5 and not 1.
    EXPECT_DOUBLE_EQ(doc.grandTotal, 1250.5);
    EXPECT_EQ(doc.paymentTermsDays, 30);
    // An unreadable rate falls back to the default 1.0; zero would wipe out amounts multiplied by
    // it.
    EXPECT_DOUBLE_EQ(doc.exchangeRate, 1.0);
    EXPECT_FALSE(doc.documentDate.has_value());
    // An empty name counts as no name, which lets callers test one condition for both.
    EXPECT_FALSE(doc.customerName.has_value());

    const PosSessionRow row = PosSessionRow::fromJson(Json::parse(R"({"counted_cash":"12.5","difference":[]})"));
    // Comparing the optional with a plain number also fails when it is empty, so no separate
    // presence check is needed.
    EXPECT_EQ(row.countedCash, 12.5);
    EXPECT_FALSE(row.difference.has_value());
}

TEST(SalesModels, LineTitleFallsBackToTheItemId) {
    struct Case {
        const char *json;
        const char *title;
    };
    // The title is the first non-empty text of item name and description, and otherwise a fixed
    // word with the item id. The last row shows that an empty line still gets a title, built from
    // the default id 0.
    const std::vector<Case> cases = {
        {R"({"item_id":5,"item_name":"شاي","description":"d"})", "شاي"},
        {R"({"item_id":5,"item_name":"","description":"وصف"})", "وصف"},
        {R"({"item_id":5,"item_name":"","description":null})", "صنف #5"},
        {R"({})", "صنف #0"},
    };
    for (const Case &row : cases) {
        EXPECT_EQ(SalesLine::fromJson(Json::parse(row.json)).title(), row.title) << row.json;
    }
}

TEST(SalesModels, DocumentLinesWriteNumbersForSalesAndTextsForPurchases) {
    struct Case {
        const char *name;
        DocLineInput line;
        const char *sales;
        const char *purchase;
    };
    // Only the item and quantity are set, so the price, unit, amount and origin keys must be
    // absent rather than null. discount_percent is written even at zero.
    DocLineInput half;
    half.itemId = 1;
    half.qty = 2.5;
    // Purchase texts are rounded while sales numbers are not: the quantity 1.23456789 becomes
    // "1.234568" with six decimals and the cost 0.123449 becomes "0.1234" with four. The price
    // appears only in the sales JSON and the cost only in the purchase JSON, although both are
    // set.
    DocLineInput precise;
    precise.itemId = 2;
    precise.qty = 1.23456789;
    precise.unitPrice = 12;
    precise.unitCost = 0.123449;
    precise.discountPercent = 12.5;
    precise.discountAmount = 3;
    precise.itemUnitId = 4;
    precise.originLineId = 8;
    // A whole quantity shows the difference in form: 12.0 as a sales number, "12" without a
    // fraction as a purchase text.
    DocLineInput whole;
    whole.itemId = 3;
    whole.qty = 12;
    const std::vector<Case> cases = {
        {"a half quantity", half, R"({"item_id":1,"qty":2.5,"discount_percent":0.0})",
         R"({"item_id":1,"qty":"2.5","discount_percent":"0"})"},
        {"every key, rounded for purchases", precise,
         R"({"item_id":2,"qty":1.23456789,"item_unit_id":4,"unit_price":12.0,
             "discount_percent":12.5,"discount_amount":3.0,"origin_line_id":8})",
         R"({"item_id":2,"qty":"1.234568","item_unit_id":4,"unit_cost":"0.1234",
             "discount_percent":"12.5","discount_amount":"3","origin_line_id":8})"},
        {"a whole quantity", whole, R"({"item_id":3,"qty":12.0,"discount_percent":0.0})",
         R"({"item_id":3,"qty":"12","discount_percent":"0"})"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // Both writers run on the same line object, so a field meant for one of them must not show
        // up in the other.
        EXPECT_EQ(row.line.toSalesJson().dump(), compact(row.sales));
        EXPECT_EQ(row.line.toPurchaseJson().dump(), compact(row.purchase));
    }
}

}  // namespace kelu
