#include "data/models/catalog/item.h"

#include "core/utils/secure_url.h"
#include "data/models/model_json.h"

namespace rest {

namespace {

std::map<std::int64_t, double> readPrices(const Json &value) {
    std::map<std::int64_t, double> prices;
    if (!value.is_array()) return prices;
    for (const Json &entry : value) {
        if (!entry.is_object()) continue;
        prices[asInt(jsonField(entry, "price_list_id"))] = asDouble(jsonField(entry, "price"));
    }
    return prices;
}

}  // namespace

ItemUnit ItemUnit::fromJson(const Json &json) {
    ItemUnit unit;
    unit.id = asInt(jsonField(json, "id"));
    unit.unitId = asInt(jsonField(json, "unit_id"));
    unit.code = asString(jsonField(json, "code"));
    unit.name = asString(jsonField(json, "name"));
    unit.factor = asDouble(jsonField(json, "factor"), 1);
    unit.isDefaultSales = asBool(jsonField(json, "is_default_sales"));
    unit.isDefaultPurchase = asBool(jsonField(json, "is_default_purchase"));
    return unit;
}

Json ItemUnit::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["unit_id"] = unitId;
    json["code"] = code;
    json["name"] = name;
    json["factor"] = factor;
    json["is_default_sales"] = isDefaultSales;
    json["is_default_purchase"] = isDefaultPurchase;
    return json;
}

ItemBarcode ItemBarcode::fromJson(const Json &json) {
    ItemBarcode barcode;
    barcode.id = asInt(jsonField(json, "id"));
    barcode.barcode = asString(jsonField(json, "barcode"));
    barcode.unitId = asIntOrNull(jsonField(json, "unit_id"));
    barcode.isPrimary = asBool(jsonField(json, "is_primary"));
    return barcode;
}

Json ItemBarcode::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["barcode"] = barcode;
    json["unit_id"] = orNull(unitId);
    json["is_primary"] = isPrimary;
    return json;
}

Item Item::fromJson(const Json &json) {
    Item item;
    item.id = asInt(jsonField(json, "id"));
    item.sku = asString(jsonField(json, "sku"));
    item.name = asString(jsonField(json, "name"));
    item.nameEn = asStringOrNull(jsonField(json, "name_en"));
    item.type = asString(jsonField(json, "type"), "stock");
    item.groupId = asIntOrNull(jsonField(json, "group_id"));
    item.groupName = asStringOrNull(jsonField(json, "group_name"));
    item.brandId = asIntOrNull(jsonField(json, "brand_id"));
    item.baseUnitId = asIntOrNull(jsonField(json, "base_unit_id"));
    const Json &baseUnit = jsonField(json, "base_unit");
    if (baseUnit.is_object()) item.baseUnit = Unit::fromJson(baseUnit);
    item.taxGroupId = asIntOrNull(jsonField(json, "tax_group_id"));
    item.taxRate = asDouble(jsonField(json, "tax_rate"));
    item.costMethod = asString(jsonField(json, "cost_method"), "average");
    item.trackStock = asBool(jsonField(json, "track_stock"), true);
    const Json &allowNegative = jsonField(json, "allow_negative_stock");
    if (!allowNegative.is_null()) item.allowNegativeStock = asBool(allowNegative);
    item.minStock = asDoubleOrNull(jsonField(json, "min_stock"));
    item.maxStock = asDoubleOrNull(jsonField(json, "max_stock"));
    item.reorderQty = asDoubleOrNull(jsonField(json, "reorder_qty"));
    item.lastPurchaseCost = asDouble(jsonField(json, "last_purchase_cost"));
    item.description = asStringOrNull(jsonField(json, "description"));
    item.imageUrl = secureUrl(asStringOrNull(jsonField(json, "image_url")));
    item.prices = readPrices(jsonField(json, "prices"));
    item.isActive = asBool(jsonField(json, "is_active"), true);
    item.isSellable = asBool(jsonField(json, "is_sellable"), true);
    item.isPurchasable = asBool(jsonField(json, "is_purchasable"), true);
    item.units = asList(jsonField(json, "units"), ItemUnit::fromJson);
    item.barcodes = asList(jsonField(json, "barcodes"), ItemBarcode::fromJson);
    return item;
}

Json Item::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["sku"] = sku;
    json["name"] = name;
    json["name_en"] = orNull(nameEn);
    json["type"] = type;
    json["group_id"] = orNull(groupId);
    json["group_name"] = orNull(groupName);
    json["brand_id"] = orNull(brandId);
    json["base_unit_id"] = orNull(baseUnitId);
    json["base_unit"] = baseUnit ? baseUnit->toJson() : Json();
    json["tax_group_id"] = orNull(taxGroupId);
    json["tax_rate"] = taxRate;
    json["cost_method"] = costMethod;
    json["track_stock"] = trackStock;
    json["allow_negative_stock"] = orNull(allowNegativeStock);
    json["min_stock"] = orNull(minStock);
    json["max_stock"] = orNull(maxStock);
    json["reorder_qty"] = orNull(reorderQty);
    json["last_purchase_cost"] = lastPurchaseCost;
    json["description"] = orNull(description);
    json["image_url"] = orNull(imageUrl);
    Json priceList = Json::array();
    for (const auto &[listId, price] : prices) {
        priceList.push_back(Json{{"price_list_id", listId}, {"price", price}});
    }
    json["prices"] = std::move(priceList);
    json["is_active"] = isActive;
    json["is_sellable"] = isSellable;
    json["is_purchasable"] = isPurchasable;
    json["units"] = listJson(units);
    json["barcodes"] = listJson(barcodes);
    return json;
}

std::optional<std::string> Item::primaryBarcode() const {
    if (barcodes.empty()) return std::nullopt;
    for (const ItemBarcode &barcode : barcodes) {
        if (barcode.isPrimary) return barcode.barcode;
    }
    return barcodes.front().barcode;
}

}  // namespace rest
