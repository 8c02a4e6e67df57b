#include "data/models/catalog/item_lookup_hit.h"

namespace rest {

ItemLookupHit ItemLookupHit::fromJson(const Json &json) {
    ItemLookupHit hit;
    hit.item = Item::fromJson(asMap(jsonField(json, "item")));
    return hit;
}

Json ItemLookupHit::toJson() const {
    Json json = Json::object();
    json["item"] = item.toJson();
    return json;
}

}  // namespace rest
