/*
 * Reads a cashier from JSON and writes one back under the same keys. fromJson insists on an
 * object, then reads field by field through the strict_json helpers, naming a fallback where the
 * field is not optional. toJson writes every key each time, with null for an optional field that
 * has no value.
 */
#include "core/models/cashier.h"

#include "base/json/strict_json.h"

namespace kelu {

using namespace strict_json;

namespace {

// The limit may come as a number or as decimal text, and null means no limit value is set. Other
// types, such as a boolean, throw. Since the result is a double, a limit read from text is written
// back by toJson as a number.
std::optional<double> readDiscountLimit(const Json &json) {
    const Json &value = jsonField(json, "discount_limit");
    if (value.is_null()) return std::nullopt;
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) return parseDecimalText(value.get_ref<const std::string &>());
    throw JsonTypeError("discount_limit", "a number or a decimal text");
}

// A default-made Json is null, so an empty optional keeps its key in the output.
template <typename T>
Json orNull(const std::optional<T> &value) {
    return value ? Json(*value) : Json();
}

}  // namespace

Cashier Cashier::fromJson(const Json &json) {
    requireObject(json, "cashier");
    Cashier c;
    c.id = intOr(json, "id", 0);
    c.name = stringOr(json, "name", "");
    c.username = stringOr(json, "username", "");
    c.type = intOr(json, "type", 0);
    c.priceId = intOrNull(json, "price_id");
    // Each right falls back to false. A new right should do the same, so that a cashier does not
    // gain one the JSON does not state.
    c.isAdmin = boolOr(json, "is_admin", false);
    c.canReturn = boolOr(json, "can_return", false);
    c.canReceipt = boolOr(json, "can_receipt", false);
    c.canEditPrice = boolOr(json, "can_edit_price", false);
    c.canCancel = boolOr(json, "can_cancel", false);
    c.canDefineProduct = boolOr(json, "can_define_product", false);
    c.discountLimit = readDiscountLimit(json);
    c.posPriceId = intOrNull(json, "pos_price_id");
    c.priceListId = intOrNull(json, "price_list_id");
    c.cashAccountId = intOrNull(json, "cash_account_id");
    c.canSellCredit = boolOr(json, "can_sell_credit", false);
    c.canCreateCustomer = boolOr(json, "can_create_customer", false);
    return c;
}

Json Cashier::toJson() const {
    // A new field needs a line both here and in fromJson, with the same key, or it is lost when a
    // cashier is written and read again.
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["username"] = username;
    json["type"] = type;
    json["price_id"] = orNull(priceId);
    json["is_admin"] = isAdmin;
    json["can_return"] = canReturn;
    json["can_receipt"] = canReceipt;
    json["can_edit_price"] = canEditPrice;
    json["can_cancel"] = canCancel;
    json["can_define_product"] = canDefineProduct;
    json["discount_limit"] = orNull(discountLimit);
    json["pos_price_id"] = orNull(posPriceId);
    json["price_list_id"] = orNull(priceListId);
    json["cash_account_id"] = orNull(cashAccountId);
    json["can_sell_credit"] = canSellCredit;
    json["can_create_customer"] = canCreateCustomer;
    return json;
}

}  // namespace kelu
