// A sales invoice or return of the back office, with its lines.
#pragma once

#include "base/json/json_utils.h"
#include "data/models/trade_doc_members.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

namespace rest {

// One line of a sales document.
struct SalesLine : TradeLineMembers {
    double unitPrice = 0;
    bool priceIncludesTax = false;
    double discountPercent = 0;
    double netAmount = 0;
    double taxRate = 0;
    std::optional<double> unitCost;
    double promotionDiscount = 0;

    static SalesLine fromJson(const Json &json);
    Json toJson() const;

    // The item name, else the description, else "صنف #" and the item id.
    std::string title() const;

    bool operator==(const SalesLine &) const = default;
};

struct SalesDoc : TradeDocMembers {
    std::optional<std::string> customerName;
    std::optional<std::int64_t> salesmanId;
    std::optional<std::int64_t> priceListId;
    std::string channel = "admin";
    std::optional<std::string> localNumber;
    double exchangeRate = 1.0;
    std::int64_t paymentTermsDays = 0;
    double rounding = 0;
    std::optional<std::string> reference;
    std::optional<std::int64_t> reasonId;
    // Only there when the reply carries the key (returns).
    std::optional<bool> restock;
    std::vector<SalesLine> lines;

    static SalesDoc fromJson(const Json &json);
    // Every member under its key, in the order of its list; none as JSON null, except
    // "restock", which is left out when absent.
    Json toJson() const;

    bool operator==(const SalesDoc &) const = default;
};

}  // namespace rest

}  // namespace kelu
