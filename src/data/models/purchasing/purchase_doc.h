// A purchase invoice or return of the back office, with its lines.
#pragma once

#include "base/json/json_utils.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

namespace rest {

// One line of a purchase document.
struct PurchaseLine {
    std::int64_t id = 0;
    std::int64_t itemId = 0;
    std::optional<std::string> itemName;
    std::optional<std::int64_t> itemUnitId;
    std::optional<std::string> description;
    double qty = 0;
    double qtyBase = 0;
    double unitCost = 0;
    double discountAmount = 0;
    double taxAmount = 0;
    double grossAmount = 0;
    double landedCostAlloc = 0;
    double returnedQtyBase = 0;
    std::optional<std::string> batchNo;
    // The invoice line a return line returns.
    std::optional<std::int64_t> originLineId;

    static PurchaseLine fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const PurchaseLine &) const = default;
};

struct PurchaseDoc {
    std::int64_t id = 0;
    std::string number;
    std::string status = "draft";
    std::optional<QDateTime> documentDate;
    std::optional<std::int64_t> partyId;
    std::optional<std::string> partyName;
    std::optional<std::int64_t> warehouseId;
    std::optional<std::string> supplierReference;
    std::optional<QDateTime> supplierInvoiceDate;
    std::string currency = "ILS";
    std::optional<QDateTime> dueDate;
    double discountPercent = 0;
    double discountAmount = 0;
    double subtotal = 0;
    double discountTotal = 0;
    double taxTotal = 0;
    double landedCostTotal = 0;
    double grandTotal = 0;
    double settledAmount = 0;
    std::string settlementStatus = "unpaid";
    std::optional<std::string> notes;
    std::optional<std::string> originType;
    std::optional<std::int64_t> originId;
    std::optional<QDateTime> postedAt;
    std::optional<std::string> cancelReason;
    std::vector<PurchaseLine> lines;

    static PurchaseDoc fromJson(const Json &json);
    // Every member under its key, in the order above; none as JSON null.
    Json toJson() const;

    bool isDraft() const { return status == "draft"; }
    bool isPosted() const { return status == "posted"; }

    bool operator==(const PurchaseDoc &) const = default;
};

}  // namespace rest

}  // namespace kelu
