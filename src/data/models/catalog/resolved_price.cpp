#include "data/models/catalog/resolved_price.h"

namespace rest {

ResolvedPrice ResolvedPrice::fromJson(const Json &json) {
    ResolvedPrice resolved;
    resolved.price = asDouble(jsonField(json, "price"));
    resolved.currency = asString(jsonField(json, "currency"), "ILS");
    return resolved;
}

Json ResolvedPrice::toJson() const {
    Json json = Json::object();
    json["price"] = price;
    json["currency"] = currency;
    return json;
}

}  // namespace rest
