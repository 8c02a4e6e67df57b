#include "data/models/catalog/promotion.h"

#include "core/utils/json_date.h"
#include "data/models/model_json.h"

namespace rest {

PromotionItemRef PromotionItemRef::fromJson(const Json &json) {
    PromotionItemRef ref;
    ref.itemId = asInt(jsonField(json, "item_id"));
    ref.setNo = asInt(jsonField(json, "set_no"), 1);
    ref.name = asStringOrNull(jsonField(json, "name"));
    ref.sku = asStringOrNull(jsonField(json, "sku"));
    return ref;
}

Json PromotionItemRef::toJson() const {
    Json json = Json::object();
    json["item_id"] = itemId;
    json["set_no"] = setNo;
    return json;
}

PromotionItemRef PromotionItemRef::withItem(const Item &item) const {
    PromotionItemRef ref = *this;
    ref.name = item.name;
    ref.sku = item.sku;
    return ref;
}

Promotion Promotion::fromJson(const Json &json) {
    Promotion promotion;
    promotion.id = asInt(jsonField(json, "id"));
    promotion.name = asString(jsonField(json, "name"));
    promotion.type = asInt(jsonField(json, "type"), kItemDiscount);
    promotion.isActive = asBool(jsonField(json, "is_active"), true);
    promotion.priority = asInt(jsonField(json, "priority"));
    promotion.x = asDouble(jsonField(json, "x"));
    promotion.y = asDoubleOrNull(jsonField(json, "y"));
    promotion.z = asDoubleOrNull(jsonField(json, "z"));
    promotion.fromDate = asDate(jsonField(json, "from_date"));
    promotion.toDate = asDate(jsonField(json, "to_date"));
    promotion.allItems = asBool(jsonField(json, "all_items"));
    promotion.cardOnly = asBool(jsonField(json, "card_only"));
    promotion.excludeOther = asBool(jsonField(json, "exclude_other"));
    promotion.oncePerInvoice = asBool(jsonField(json, "once_per_invoice"));
    promotion.countPerInvoice = asDouble(jsonField(json, "count_per_invoice"));
    promotion.notes = asStringOrNull(jsonField(json, "notes"));
    promotion.items = asList(jsonField(json, "items"), PromotionItemRef::fromJson);
    return promotion;
}

Json Promotion::toPayload() const {
    Json json = Json::object();
    json["name"] = name;
    json["type"] = type;
    json["is_active"] = isActive;
    json["priority"] = priority;
    json["x"] = x;
    json["y"] = orNull(y);
    json["z"] = orNull(z);
    json["from_date"] = dayJson(fromDate);
    json["to_date"] = dayJson(toDate);
    json["all_items"] = allItems;
    json["card_only"] = cardOnly;
    json["exclude_other"] = excludeOther;
    json["once_per_invoice"] = oncePerInvoice;
    json["count_per_invoice"] = countPerInvoice;
    json["notes"] = orNull(notes);
    json["items"] = listJson(items);
    return json;
}

Json Promotion::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    const Json payload = toPayload();
    for (auto entry = payload.begin(); entry != payload.end(); ++entry) json[entry.key()] = *entry;
    return json;
}

std::string Promotion::typeLabel() const {
    switch (type) {
    case kInvoiceValueDiscount:
        return "خصم عند بلوغ قيمة الفاتورة";
    case kItemDiscount:
        return "خصم على أصناف";
    case kBundle:
        return "باقة (كمية بسعر)";
    default:
        return "عرض";
    }
}

}  // namespace rest
