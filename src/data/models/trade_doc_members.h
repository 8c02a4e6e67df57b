// The members a sales and a purchase document hold alike, each trade's model adding its own:
// TradeLineMembers of a line (the item, its unit and quantities, the amounts both carry and the
// link of a return line), TradeDocMembers of the document (the party, warehouse, currency, due
// date, discounts, totals, settlement, notes, origin and cancel reason). Each trade's member
// list names them in its own key order.
#pragma once

#include "data/models/doc_record.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

namespace rest {

struct TradeLineMembers {
    std::int64_t id = 0;
    std::int64_t itemId = 0;
    std::optional<std::string> itemName;
    std::optional<std::int64_t> itemUnitId;
    std::optional<std::string> description;
    double qty = 0;
    double qtyBase = 0;
    double discountAmount = 0;
    double grossAmount = 0;
    double returnedQtyBase = 0;
    // The invoice line a return line returns.
    std::optional<std::int64_t> originLineId;

    bool operator==(const TradeLineMembers &) const = default;
};

// The first members of a line's list, as both trades order them.
#define KELU_REST_TRADE_LINE_HEAD_FIELDS(F) \
    F(id,          "id")           \
    F(itemId,      "item_id")      \
    F(itemName,    "item_name")    \
    F(itemUnitId,  "item_unit_id") \
    F(description, "description")  \
    F(qty,         "qty")          \
    F(qtyBase,     "qty_base")

struct TradeDocMembers : DocRecord {
    std::optional<std::int64_t> partyId;
    std::optional<std::int64_t> warehouseId;
    std::string currency = "ILS";
    std::optional<QDateTime> dueDate;
    double discountPercent = 0;
    double discountAmount = 0;
    double subtotal = 0;
    double discountTotal = 0;
    double taxTotal = 0;
    double grandTotal = 0;
    double settledAmount = 0;
    std::string settlementStatus = "unpaid";
    std::optional<std::string> notes;
    std::optional<std::string> originType;
    std::optional<std::int64_t> originId;
    std::optional<std::string> cancelReason;

    bool operator==(const TradeDocMembers &) const = default;
};

}  // namespace rest

}  // namespace kelu
