// A purchase invoice or return of the back office, with its lines.
#pragma once

#include "base/json/json_utils.h"
#include "data/models/trade_doc_members.h"

#include <QDateTime>

#include <optional>
#include <string>
#include <vector>

namespace kelu {

namespace rest {

// One line of a purchase document.
struct PurchaseLine : TradeLineMembers {
    double unitCost = 0;
    double taxAmount = 0;
    double landedCostAlloc = 0;
    std::optional<std::string> batchNo;

    static PurchaseLine fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const PurchaseLine &) const = default;
};

struct PurchaseDoc : TradeDocMembers {
    std::optional<std::string> partyName;
    std::optional<std::string> supplierReference;
    std::optional<QDateTime> supplierInvoiceDate;
    double landedCostTotal = 0;
    std::optional<QDateTime> postedAt;
    std::vector<PurchaseLine> lines;

    static PurchaseDoc fromJson(const Json &json);
    // Every member under its key, in the order of its list; none as JSON null.
    Json toJson() const;

    bool operator==(const PurchaseDoc &) const = default;
};

}  // namespace rest

}  // namespace kelu
