#include "data/models/catalog/quick_item.h"

namespace rest {

QuickItem QuickItem::fromJson(const Json &json) {
    QuickItem tile;
    tile.id = asInt(jsonField(json, "id"));
    tile.itemId = asInt(jsonField(json, "item_id"));
    return tile;
}

Json QuickItem::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["item_id"] = itemId;
    return json;
}

}  // namespace rest
