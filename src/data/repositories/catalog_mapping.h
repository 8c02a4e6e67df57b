// The rows that the arrays of the POS bootstrap reply stand for: product groups, products with
// their price-list prices, customers, removals, quick products, promotions with their items and
// print templates. Pure: reads leniently (catalog_readers.h), never throws on reply content,
// and skips elements without their id.
#pragma once

#include "base/json/json_utils.h"
#include "data/db/tables/customers.h"
#include "data/db/tables/print_templates.h"
#include "data/db/tables/product_groups.h"
#include "data/db/tables/product_prices.h"
#include "data/db/tables/products.h"
#include "data/db/tables/promotion_items.h"
#include "data/db/tables/promotions.h"
#include "data/db/tables/quick_products.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelu {

// One product of the reply as the products table keeps it, its texts in UTF-8 as the reply
// brings them (CatalogProductWriter binds them without a copy).
struct CatalogProduct {
    std::string id;
    std::string name;
    std::optional<std::string> nameEn;
    std::optional<std::string> nameHe;
    std::optional<std::string> barcode;
    std::optional<std::string> altBarcodes;
    std::optional<std::string> unit;
    std::optional<std::string> unitEn;
    double salePrice = 0;
    std::optional<std::string> thumbnail;
    std::optional<std::int64_t> groupId;
    double taxRate = 0;
    bool trackStock = true;
    std::string unitsJson;
    std::string pricesJson;
    // Its price-list prices: (price list id, price), lists in the order of their first entry.
    std::vector<std::pair<std::int64_t, double>> listPrices;

    // Back to a product of nothing, as one newly made, its texts and list keeping the room they
    // have (a product read again and again allocates its long texts once).
    void clearKeepingRoom();

    // The same as change records (quantity NULL, not a parent, `now` as synced_at).
    ProductsCompanion productRow(const QDateTime &now) const;
    std::vector<ProductPricesCompanion> priceRows() const;
};

struct CatalogItemRows {
    std::vector<CatalogProduct> products;
};

struct CatalogRemovals {
    std::vector<QString> products;
    std::vector<std::int64_t> customers;

    bool empty() const { return products.empty() && customers.empty(); }
};

struct CatalogPromotionRows {
    // One row per promotion id (a later element with the same id replaces an earlier one).
    std::vector<PromotionsCompanion> promotions;
    // Unique per promotion and product, in the order of the promotion's "items".
    std::vector<PromotionItemsCompanion> items;
};

struct CatalogMapping {
    // `now` goes into every synced_at.
    static std::vector<ProductGroupsCompanion> groups(const Json &groups, const QDateTime &now);
    static CatalogItemRows items(const Json &items);
    // One product (none when its id is empty). The element is used up: its units are given
    // their barcodes in place.
    static std::optional<CatalogProduct> product(Json &&item);
    static std::vector<CustomersCompanion> customers(const Json &customers, const QDateTime &now);
    static CatalogRemovals removals(const Json &removed);
    static std::vector<QuickProductsCompanion> quickProducts(const Json &quickProducts);
    static CatalogPromotionRows promotions(const Json &promotions, const QDateTime &now);
    static std::vector<PrintTemplatesCompanion> printTemplates(const Json &templates, const QDateTime &now);

    // The price of an item's price entries: of the entries sorted by "min_qty" (stable), the
    // first without an "item_unit_id", else the first; 0 for no entries.
    static double basePrice(const Json &entries);
    // One price entry as that rule reads it.
    struct PriceEntry {
        double minQty = 0;
        double price = 0;
        bool forAUnit = false;  // it names an "item_unit_id"
    };
    static PriceEntry priceEntry(const Json &entry);
    static double basePrice(std::vector<PriceEntry> entries);
    // The same over entries it may reorder in place.
    static double basePrice(PriceEntry *first, PriceEntry *last);
    // A product's price-list prices from its list price entries (each with its list's id):
    // each list's base price, lists in the order of their first entry.
    static std::vector<std::pair<std::int64_t, double>>
    listPricesOf(const std::vector<std::pair<std::int64_t, PriceEntry>> &entries);
    // The same into `out` (emptied first).
    static void listPricesOf(const std::vector<std::pair<std::int64_t, PriceEntry>> &entries,
                             std::vector<std::pair<std::int64_t, double>> &out);
    // The keys of an object in lower case with "_", "-" and blanks taken out ("PromID" and
    // "prom_id" both give "promid").
    static Json runTogetherKeys(const Json &object);
};

}  // namespace kelu
