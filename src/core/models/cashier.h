// The signed-in cashier's profile and the POS rights the till enforces. Qt-free.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

struct Cashier {
    std::int64_t id = 0;
    std::string name;
    std::string username;
    std::int64_t type = 0;
    std::optional<std::int64_t> priceId;
    bool isAdmin = false;
    bool canReturn = false;
    bool canReceipt = false;
    bool canEditPrice = false;
    bool canCancel = false;
    bool canDefineProduct = false;
    // The largest discount in percent the cashier may give.
    std::optional<double> discountLimit;
    std::optional<std::int64_t> posPriceId;
    std::optional<std::int64_t> priceListId;
    std::optional<std::int64_t> cashAccountId;
    bool canSellCredit = false;
    bool canCreateCustomer = false;

    // Strict: throws JsonTypeError when a present value has the wrong kind. Integer fields take
    // any JSON number and keep its whole part; "discount_limit" also takes a decimal text (one
    // that does not parse gives none).
    static Cashier fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const Cashier &) const = default;
};

}  // namespace kelu
