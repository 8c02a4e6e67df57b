// An item of the catalog as the back office sees it, with its conversion units and barcodes.
#pragma once

#include "data/models/catalog/unit.h"

#include "base/json/json_utils.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

namespace rest {

// One conversion unit of an item.
struct ItemUnit {
    // The id that "item_unit_id" elsewhere refers to.
    std::int64_t id = 0;
    std::int64_t unitId = 0;
    std::string code;
    std::string name;
    // How many base units one of this unit holds.
    double factor = 1;
    bool isDefaultSales = false;
    bool isDefaultPurchase = false;

    static ItemUnit fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const ItemUnit &) const = default;
};

struct ItemBarcode {
    std::int64_t id = 0;
    std::string barcode;
    // The unit of measure the barcode stands for.
    std::optional<std::int64_t> unitId;
    bool isPrimary = false;

    static ItemBarcode fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const ItemBarcode &) const = default;
};

struct Item {
    std::int64_t id = 0;
    std::string sku;
    std::string name;
    std::optional<std::string> nameEn;
    // "stock", "service" or "bundle".
    std::string type = "stock";
    std::optional<std::int64_t> groupId;
    std::optional<std::string> groupName;
    std::optional<std::int64_t> brandId;
    std::optional<std::int64_t> baseUnitId;
    // Read only from a JSON object.
    std::optional<Unit> baseUnit;
    std::optional<std::int64_t> taxGroupId;
    double taxRate = 0;
    // "average" or "fifo".
    std::string costMethod = "average";
    bool trackStock = true;
    // None: the company's inventory setting decides.
    std::optional<bool> allowNegativeStock;
    std::optional<double> minStock;
    std::optional<double> maxStock;
    std::optional<double> reorderQty;
    double lastPurchaseCost = 0;
    std::optional<std::string> description;
    std::optional<std::string> imageUrl;
    // Price list id -> price; a later entry of the reply for the same list wins.
    std::map<std::int64_t, double> prices;
    bool isActive = true;
    bool isSellable = true;
    bool isPurchasable = true;
    std::vector<ItemUnit> units;
    std::vector<ItemBarcode> barcodes;

    static Item fromJson(const Json &json);
    // Every member under its key, in the order above; "prices" as a list of
    // {"price_list_id", "price"} by list id.
    Json toJson() const;

    // None without barcodes; else the first primary one, else the first one.
    std::optional<std::string> primaryBarcode() const;

    bool operator==(const Item &) const = default;
};

}  // namespace rest

}  // namespace kelu
