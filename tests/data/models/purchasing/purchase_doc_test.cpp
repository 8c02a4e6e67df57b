// The purchase document model.
#include "data/models/model_test_support.h"

#include "data/models/purchasing/purchase_doc.h"

#include <gtest/gtest.h>

namespace kelu {

using namespace rest;

// Reads purchase documents from JSON, writes them again and compares the dumped texts. An empty
// object shows the default of each written key, a filled document must come back unchanged, and
// keys unknown to the model must vanish. Because text is compared, key order and number kinds
// count too, so an amount written as 0 instead of 0.0 fails.
TEST(PurchaseDocModel, EmptyObjectsReadAsTheDefaults) {
    EXPECT_EQ(defaultsText<PurchaseDoc>(), compact(R"({
        "id":0,"number":"","status":"draft","document_date":null,"party_id":null,
        "party_name":null,"warehouse_id":null,"supplier_reference":null,
        "supplier_invoice_date":null,"currency":"ILS","due_date":null,"discount_percent":0.0,
        "discount_amount":0.0,"subtotal":0.0,"discount_total":0.0,"tax_total":0.0,
        "landed_cost_total":0.0,"grand_total":0.0,"settled_amount":0.0,
        "settlement_status":"unpaid","notes":null,"origin_type":null,"origin_id":null,
        "posted_at":null,"cancel_reason":null,"lines":[]})"));
    // The line model is checked by itself, since the empty document above has no lines and so
    // shows nothing of their defaults.
    EXPECT_EQ(defaultsText<PurchaseLine>(), compact(R"({
        "id":0,"item_id":0,"item_name":null,"item_unit_id":null,"description":null,"qty":0.0,
        "qty_base":0.0,"unit_cost":0.0,"discount_amount":0.0,"tax_amount":0.0,
        "gross_amount":0.0,"landed_cost_alloc":0.0,"returned_qty_base":0.0,"batch_no":null,
        "origin_line_id":null})"));
    // A missing status reads as "draft", and both status helpers must agree with that.
    EXPECT_TRUE(PurchaseDoc::fromJson(Json::object()).isDraft());
    EXPECT_FALSE(PurchaseDoc::fromJson(Json::object()).isPosted());
}

TEST(PurchaseDocModel, RoundTripsAndIgnoresKeysItDoesNotHold) {
    const char *const full = R"({
        "id":4,"number":"PI-4","status":"posted","document_date":"2025-01-10",
        "party_id":8,"party_name":"المورد","warehouse_id":1,"supplier_reference":"S-77",
        "supplier_invoice_date":"2025-01-09","currency":"JOD","due_date":null,
        "discount_percent":0.0,"discount_amount":0.0,"subtotal":500.0,"discount_total":0.0,
        "tax_total":85.0,"landed_cost_total":20.0,"grand_total":585.0,"settled_amount":0.0,
        "settlement_status":"unpaid","notes":null,"origin_type":null,"origin_id":null,
        "posted_at":"2025-01-10T12:00:00Z","cancel_reason":null,
        "lines":[{"id":1,"item_id":5,"item_name":"سكر","item_unit_id":null,"description":null,
                  "qty":10.0,"qty_base":10.0,"unit_cost":50.0,"discount_amount":0.0,
                  "tax_amount":85.0,"gross_amount":585.0,"landed_cost_alloc":20.0,
                  "returned_qty_base":0.0,"batch_no":"B-1","origin_line_id":null}]})";
    expectRoundTrip<PurchaseDoc>(full);

    // The keys of the server's document that the model does not keep are dropped.
    Json extra = Json::parse(full);
    // Unknown keys are added at two levels, on the document and inside its first line, so both
    // readers have to drop them.
    extra["exchange_rate"] = 1.4;
    extra["lines_count"] = 1;
    extra["lines"][0]["line_no"] = 1;
    // The expected side is parsed afresh from the constant because extra has been changed by now.
    EXPECT_EQ(PurchaseDoc::fromJson(extra).toJson().dump(), Json::parse(full).dump());
}

}  // namespace kelu
