// A promotion as the back office edits it, with the items it covers.
#pragma once

#include "data/models/catalog/item.h"

#include "base/json/json_utils.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

namespace rest {

struct PromotionItemRef {
    std::int64_t itemId = 0;
    // In a bundle the items are split into sets; the items of one set are picked together.
    std::int64_t setNo = 1;
    // Display only; never sent.
    std::optional<std::string> name;
    std::optional<std::string> sku;

    static PromotionItemRef fromJson(const Json &json);
    // Exactly "item_id" and "set_no".
    Json toJson() const;
    // The same reference showing the item's name and code.
    PromotionItemRef withItem(const Item &item) const;

    bool operator==(const PromotionItemRef &) const = default;
};

struct Promotion {
    // Type codes.
    static constexpr std::int64_t kInvoiceValueDiscount = 2;
    static constexpr std::int64_t kItemDiscount = 4;
    static constexpr std::int64_t kBundle = 9;

    std::int64_t id = 0;
    std::string name;
    std::int64_t type = kItemDiscount;
    bool isActive = true;
    // Order of application, smaller first.
    std::int64_t priority = 0;
    // Type 4: the discount percentage; type 2: the least invoice value; type 9: the quantity.
    double x = 0;
    // Type 2: the largest invoice value; type 9: the bundle price.
    std::optional<double> y;
    // Type 2: the discount percentage.
    std::optional<double> z;
    // Both none: no time limit.
    std::optional<QDateTime> fromDate;
    std::optional<QDateTime> toDate;
    bool allItems = false;
    bool cardOnly = false;
    bool excludeOther = false;
    bool oncePerInvoice = false;
    // How many times it may apply on one invoice; 0 for no limit.
    double countPerInvoice = 0;
    std::optional<std::string> notes;
    std::vector<PromotionItemRef> items;

    static Promotion fromJson(const Json &json);
    // The body that saves the promotion: "name", "type", "is_active", "priority", "x", "y",
    // "z", "from_date", "to_date" ("yyyy-MM-dd"), "all_items", "card_only", "exclude_other",
    // "once_per_invoice", "count_per_invoice", "notes", "items"; none as JSON null.
    Json toPayload() const;
    // "id" followed by the keys of toPayload.
    Json toJson() const;

    // The type as a fixed Arabic label; "عرض" for an unknown code.
    std::string typeLabel() const;

    bool operator==(const Promotion &) const = default;
};

}  // namespace rest

}  // namespace kelu
