// A sales invoice or return of the back office, with its lines.
#pragma once

#include "base/json/json_utils.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

namespace rest {

// One line of a sales document.
struct SalesLine {
    std::int64_t id = 0;
    std::int64_t itemId = 0;
    std::optional<std::string> itemName;
    std::optional<std::int64_t> itemUnitId;
    std::optional<std::string> description;
    double qty = 0;
    double qtyBase = 0;
    double unitPrice = 0;
    bool priceIncludesTax = false;
    double discountPercent = 0;
    double discountAmount = 0;
    double netAmount = 0;
    double taxRate = 0;
    double grossAmount = 0;
    std::optional<double> unitCost;
    double promotionDiscount = 0;
    // The invoice line that a return line returns.
    std::optional<std::int64_t> originLineId;
    double returnedQtyBase = 0;

    static SalesLine fromJson(const Json &json);
    Json toJson() const;

    // The item name, else the description, else "صنف #" and the item id.
    std::string title() const;

    bool operator==(const SalesLine &) const = default;
};

struct SalesDoc {
    std::int64_t id = 0;
    std::string number;
    std::string status = "draft";
    std::optional<QDateTime> documentDate;
    std::optional<std::int64_t> partyId;
    std::optional<std::string> customerName;
    std::optional<std::int64_t> salesmanId;
    std::optional<std::int64_t> warehouseId;
    std::optional<std::int64_t> priceListId;
    std::string channel = "admin";
    std::optional<std::string> localNumber;
    std::string currency = "ILS";
    double exchangeRate = 1.0;
    std::optional<QDateTime> dueDate;
    std::int64_t paymentTermsDays = 0;
    double discountPercent = 0;
    double discountAmount = 0;
    double subtotal = 0;
    double discountTotal = 0;
    double taxTotal = 0;
    double rounding = 0;
    double grandTotal = 0;
    double settledAmount = 0;
    std::string settlementStatus = "unpaid";
    std::optional<std::string> reference;
    std::optional<std::string> notes;
    std::optional<std::string> originType;
    std::optional<std::int64_t> originId;
    std::optional<std::string> cancelReason;
    std::optional<std::int64_t> reasonId;
    // Only there when the reply carries the key (returns).
    std::optional<bool> restock;
    std::vector<SalesLine> lines;

    static SalesDoc fromJson(const Json &json);
    // Every member under its key, in the order above; none as JSON null, except "restock",
    // which is left out when absent.
    Json toJson() const;

    bool isDraft() const { return status == "draft"; }
    bool isPosted() const { return status == "posted"; }
    bool isCancelled() const { return status == "cancelled"; }

    bool operator==(const SalesDoc &) const = default;
};

}  // namespace rest

}  // namespace kelu
