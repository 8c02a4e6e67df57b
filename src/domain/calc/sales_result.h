// The figures of one computed sale: per line and for the whole sale, all exact money.
#pragma once

#include "domain/calc/money.h"

#include <nlohmann/json_fwd.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelu {

// Reading a result by a key it does not have: argument "key", the message and the key.
class ResultKeyError : public std::invalid_argument {
public:
    ResultKeyError(std::string message, std::string key);
    const std::string &name() const noexcept { return _name; }
    const std::string &message() const noexcept { return _message; }
    const std::string &invalidValue() const noexcept { return _key; }

private:
    std::string _name = "key";
    std::string _message;
    std::string _key;
};

struct SalesLineResult {
    Money net;
    Money tax;
    Money gross;
    Money discount;
    Money lineDiscount;
    Money promotionDiscount;
    Money headerDiscount;

    // "net", "tax", "gross", "discount", "line_discount", "promotion_discount", "header_discount".
    const Money &operator[](std::string_view key) const;
    nlohmann::ordered_json toJson() const;
};

struct SalesResult {
    std::vector<SalesLineResult> lines;
    Money subtotal;
    Money discountTotal;
    Money taxTotal;
    Money rounding;
    Money grandTotal;

    // "lines" gives the line list, "subtotal", "discount_total", "tax_total", "rounding" and
    // "grand_total" the amounts.
    using Field = std::variant<const std::vector<SalesLineResult> *, const Money *>;
    Field operator[](std::string_view key) const;
    // The amount of one of the five amount keys ("lines" is not an amount).
    const Money &amountOf(std::string_view key) const;
    nlohmann::ordered_json toJson() const;
};

}  // namespace kelu
