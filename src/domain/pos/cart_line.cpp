/*
 * Moves a cart line between its fields and its held JSON, and works out its discount and total.
 * Reading is lenient: a number or flag of the wrong type takes its default instead of failing.
 * Both lineTotal and toApiItem go through effectiveDiscount, so the sale item carries one settled
 * amount and no percent.
 */
#include "domain/pos/cart_line.h"

#include <algorithm>
#include <cmath>

namespace kelu {

namespace {

double numberOr(const Json &value, double fallback) {
    return value.is_number() ? value.get<double>() : fallback;
}

std::optional<double> numberOrNull(const Json &value) {
    if (!value.is_number()) return std::nullopt;
    return value.get<double>();
}

std::optional<std::string> textOrNull(const Json &value) {
    if (value.is_null()) return std::nullopt;
    return asString(value);
}

// An absent value becomes JSON null, so the key stays in the object and reads back as absent.
template <typename T>
Json orNull(const std::optional<T> &value) {
    return value ? Json(*value) : Json();
}

}  // namespace

CartLine CartLine::fromJson(const Json &json) {
    CartLine line;
    line.productId = asString(jsonField(json, "product_id"));
    line.name = asString(jsonField(json, "name"));
    line.qty = numberOr(jsonField(json, "qty"), 1);
    line.price = numberOr(jsonField(json, "price"), 0);
    line.discountValue = numberOr(jsonField(json, "discount_v"), 0);
    line.discountPercent = numberOr(jsonField(json, "discount_p"), 0);
    line.minPrice = numberOrNull(jsonField(json, "min_price"));
    line.thumbnail = textOrNull(jsonField(json, "thumbnail"));
    line.taxRate = numberOr(jsonField(json, "tax_rate"), 0);
    if (const auto unit = numberOrNull(jsonField(json, "item_unit_id"))) {
        // A fraction is dropped: 3.7 reads as unit 3.
        line.itemUnitId = static_cast<std::int64_t>(std::trunc(*unit));
    }
    line.unitName = textOrNull(jsonField(json, "unit_name"));
    const Json &edited = jsonField(json, "price_edited");
    // The type is tested first because get<bool> throws on a value that is not a boolean.
    line.priceEdited = edited.is_boolean() && edited.get<bool>();
    return line;
}

Json CartLine::toJson() const {
    Json json = Json::object();
    json["product_id"] = productId;
    json["name"] = name;
    json["qty"] = qty;
    json["price"] = price;
    json["discount_v"] = discountValue;
    json["discount_p"] = discountPercent;
    json["min_price"] = orNull(minPrice);
    json["thumbnail"] = orNull(thumbnail);
    json["tax_rate"] = taxRate;
    json["item_unit_id"] = orNull(itemUnitId);
    json["unit_name"] = orNull(unitName);
    json["price_edited"] = priceEdited;
    return json;
}

Json CartLine::toApiItem() const {
    Json item = Json::object();
    item["product_id"] = productId;
    // For the base unit the key is left out here, whereas toJson writes it as null.
    if (itemUnitId) item["item_unit_id"] = *itemUnitId;
    item["qty"] = qty;
    item["price"] = price;
    item["discount_v"] = effectiveDiscount();
    return item;
}

std::string CartLine::key() const { return productId + "#" + std::to_string(itemUnitId.value_or(0)); }

double CartLine::effectiveDiscount() const {
    const double gross = qty * price;
    const double discount = discountPercent > 0 ? gross * discountPercent / 100 : discountValue;
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. For 2 ×
    // 10, 25 percent gives 5 and an amount of 30 is cut to 20.
    return std::clamp(discount, 0.0, std::max(gross, 0.0));
}

double CartLine::lineTotal() const { return std::max(qty * price - effectiveDiscount(), 0.0); }

}  // namespace kelu
