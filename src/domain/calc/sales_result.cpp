/*
 * Gives a computed sale two outward forms: lookup by text key, and JSON under the same keys.
 * Lookup hands out references or pointers into the result itself, so they hold only while that
 * result lives. An unknown key throws ResultKeyError, and the JSON carries amounts as texts
 * rounded to the currency's decimals.
 */
#include "domain/calc/sales_result.h"

#include <nlohmann/json.hpp>

namespace kelu {

// The base class is built before the members, so both texts are read for what() before they are
// moved from.
ResultKeyError::ResultKeyError(std::string message, std::string key)
    : std::invalid_argument("Invalid argument (key): " + message + ": \"" + key + "\""),
      _message(std::move(message)), _key(std::move(key)) {}

const Money &SalesLineResult::operator[](std::string_view key) const {
    if (key == "net") return net;
    if (key == "tax") return tax;
    if (key == "gross") return gross;
    if (key == "discount") return discount;
    if (key == "line_discount") return lineDiscount;
    if (key == "promotion_discount") return promotionDiscount;
    if (key == "header_discount") return headerDiscount;
    throw ResultKeyError("Unknown line result key", std::string(key));
}

nlohmann::ordered_json SalesLineResult::toJson() const {
    // An ordered_json keeps insertion order, so the order of these assignments is the order of the
    // keys in the output.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["net"] = net.toDecimalString();
    j["tax"] = tax.toDecimalString();
    j["gross"] = gross.toDecimalString();
    j["discount"] = discount.toDecimalString();
    j["line_discount"] = lineDiscount.toDecimalString();
    j["promotion_discount"] = promotionDiscount.toDecimalString();
    j["header_discount"] = headerDiscount.toDecimalString();
    return j;
}

const Money &SalesResult::amountOf(std::string_view key) const {
    if (key == "subtotal") return subtotal;
    if (key == "discount_total") return discountTotal;
    if (key == "tax_total") return taxTotal;
    if (key == "rounding") return rounding;
    if (key == "grand_total") return grandTotal;
    throw ResultKeyError("Unknown result key", std::string(key));
}

// Any key but "lines" goes on to amountOf, which also throws for an unknown one.
SalesResult::Field SalesResult::operator[](std::string_view key) const {
    if (key == "lines") return &lines;
    return &amountOf(key);
}

nlohmann::ordered_json SalesResult::toJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    nlohmann::ordered_json arr = nlohmann::ordered_json::array();
    for (const auto &line : lines) arr.push_back(line.toJson());
    j["lines"] = std::move(arr);
    j["subtotal"] = subtotal.toDecimalString();
    j["discount_total"] = discountTotal.toDecimalString();
    j["tax_total"] = taxTotal.toDecimalString();
    j["rounding"] = rounding.toDecimalString();
    j["grand_total"] = grandTotal.toDecimalString();
    return j;
}

}  // namespace kelu
