/*
 * Writes one document line in two JSON forms, one for sales and one for purchases. Each form has
 * its own field list, and both writers expand their list with the same write macro, so a list
 * alone decides which keys go out, in what order and in which number format.
 */
#include "data/models/sales/doc_line_input.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

// Has no unit cost, so a cost set on the line is silently dropped here.
#define KELU_REST_SALES_LINE_INPUT_FIELDS(F)                \
    F(itemId,          "item_id")                           \
    F(qty,             "qty")                               \
    F(itemUnitId,      "item_unit_id", fields::OmitNone)    \
    F(unitPrice,       "unit_price", fields::OmitNone)      \
    F(discountPercent, "discount_percent")                  \
    F(discountAmount,  "discount_amount", fields::OmitNone) \
    F(originLineId,    "origin_line_id", fields::OmitNone)

// Has no unit price; the cost takes its place.
#define KELU_REST_PURCHASE_LINE_INPUT_FIELDS(F)                \
    F(itemId,          "item_id")                              \
    F(qty,             "qty", fields::QtyText)                 \
    F(itemUnitId,      "item_unit_id", fields::OmitNone)       \
    F(unitCost,        "unit_cost", fields::AmountText)        \
    F(discountPercent, "discount_percent", fields::AmountText) \
    F(discountAmount,  "discount_amount", fields::AmountText)  \
    F(originLineId,    "origin_line_id", fields::OmitNone)

Json DocLineInput::toSalesJson() const {
    // The expanded field writes pick up this local by name, so it must stay called "model".
    const DocLineInput &model = *this;
    Json json = Json::object();
    KELU_REST_SALES_LINE_INPUT_FIELDS(KELU_REST_WRITE_FIELD)
    return json;
}

Json DocLineInput::toPurchaseJson() const {
    const DocLineInput &model = *this;
    Json json = Json::object();
    KELU_REST_PURCHASE_LINE_INPUT_FIELDS(KELU_REST_WRITE_FIELD)
    return json;
}

}  // namespace rest

}  // namespace kelu
