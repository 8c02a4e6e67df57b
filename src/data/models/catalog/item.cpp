/*
 * Maps items, their conversion units and their barcodes to and from JSON. Field lists pair each
 * member with its key, and an entry may name a handler as a third argument where the member's type
 * alone does not settle the format, as the price map does. The unit and barcode conversions stand
 * ahead of the item's own, whose lists hold values of both types. The primary barcode is worked
 * out from the loaded barcodes and not stored.
 */
#include "data/models/catalog/item.h"

#include "data/models/model_fields.h"
#include "core/utils/secure_url.h"

namespace kelu {

namespace rest {

namespace {

// Price list id -> price, as a list of {"price_list_id", "price"} by list id; a later entry of
// the reply for the same list wins.
struct PriceMap {
    // Clearing first means nothing from an earlier read survives, whatever the reply holds.
    static void read(const Json &object, const char *key, std::map<std::int64_t, double> &out) {
        out.clear();
        const Json &value = jsonField(object, key);
        // A value that is no array counts as no prices: the map stays empty and the item still
        // loads.
        if (!value.is_array()) return;
        for (const Json &entry : value) {
            // One malformed entry is passed over without losing the rest of the list.
            if (!entry.is_object()) continue;
            // Assigning through the index is what lets a later entry win: list 3 at 10 and then
            // list 3 at 12.5 leaves 3 -> 12.5, where an insert would keep 10.
            out[asInt(jsonField(entry, "price_list_id"))] = asDouble(jsonField(entry, "price"));
        }
    }
    // The map iterates by ascending id, so the output order does not depend on the reply's: prices
    // read for lists 7 and then 2 are written as 2, 7. An empty map gives an empty array, not
    // null.
    static void write(Json &object, const char *key, const std::map<std::int64_t, double> &prices) {
        Json list = Json::array();
        for (const auto &[listId, price] : prices) {
            list.push_back(Json{{"price_list_id", listId}, {"price", price}});
        }
        object[key] = std::move(list);
    }
};

}  // namespace

#define KELU_REST_ITEM_UNIT_FIELDS(F)              \
    F(id,                "id")                     \
    F(unitId,            "unit_id")                \
    F(code,              "code")                   \
    F(name,              "name")                   \
    F(factor,            "factor")                 \
    F(isDefaultSales,    "is_default_sales")       \
    F(isDefaultPurchase, "is_default_purchase")

KELU_REST_JSON(ItemUnit, KELU_REST_ITEM_UNIT_FIELDS)

#define KELU_REST_ITEM_BARCODE_FIELDS(F) \
    F(id,        "id")                   \
    F(barcode,   "barcode")              \
    F(unitId,    "unit_id")              \
    F(isPrimary, "is_primary")

KELU_REST_JSON(ItemBarcode, KELU_REST_ITEM_BARCODE_FIELDS)

#define KELU_REST_ITEM_FIELDS(F)                                     \
    F(id,                 "id")                                      \
    F(sku,                "sku")                                     \
    F(name,               "name")                                    \
    F(nameEn,             "name_en")                                 \
    F(type,               "type")                                    \
    F(groupId,            "group_id")                                \
    F(groupName,          "group_name")                              \
    F(brandId,            "brand_id")                                \
    F(baseUnitId,         "base_unit_id")                            \
    F(baseUnit,           "base_unit")                               \
    F(taxGroupId,         "tax_group_id")                            \
    F(taxRate,            "tax_rate")                                \
    F(costMethod,         "cost_method")                             \
    F(trackStock,         "track_stock")                             \
    F(allowNegativeStock, "allow_negative_stock", fields::FlagOrNull) \
    F(minStock,           "min_stock")                               \
    F(maxStock,           "max_stock")                               \
    F(reorderQty,         "reorder_qty")                             \
    F(lastPurchaseCost,   "last_purchase_cost")                      \
    F(description,        "description")                             \
    F(imageUrl,           "image_url", fields::SecureLink)           \
    F(prices,             "prices", PriceMap)                        \
    F(isActive,           "is_active")                               \
    F(isSellable,         "is_sellable")                             \
    F(isPurchasable,      "is_purchasable")                          \
    F(units,              "units")                                   \
    F(barcodes,           "barcodes")

KELU_REST_JSON(Item, KELU_REST_ITEM_FIELDS)

std::optional<std::string> Item::primaryBarcode() const {
    // This guard also covers the last return, since front() on an empty vector is undefined.
    if (barcodes.empty()) return std::nullopt;
    for (const ItemBarcode &barcode : barcodes) {
        // With several barcodes marked primary, the earliest in the vector wins, so the reply's
        // order matters.
        if (barcode.isPrimary) return barcode.barcode;
    }
    return barcodes.front().barcode;
}

}  // namespace rest

}  // namespace kelu
