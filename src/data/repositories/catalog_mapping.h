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
#include <vector>

namespace kelu {

struct CatalogItemRows {
    std::vector<ProductsCompanion> products;
    std::vector<ProductPricesCompanion> prices;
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
    static CatalogItemRows items(const Json &items, const QDateTime &now);
    // One product row (none when its id is empty), and its price-list rows appended to `prices`.
    static std::optional<ProductsCompanion> product(const Json &item, const QDateTime &now,
                                                    std::vector<ProductPricesCompanion> &prices);
    static std::vector<CustomersCompanion> customers(const Json &customers, const QDateTime &now);
    static CatalogRemovals removals(const Json &removed);
    static std::vector<QuickProductsCompanion> quickProducts(const Json &quickProducts);
    static CatalogPromotionRows promotions(const Json &promotions, const QDateTime &now);
    static std::vector<PrintTemplatesCompanion> printTemplates(const Json &templates, const QDateTime &now);

    // The price of an item's price entries: of the entries sorted by "min_qty" (stable), the
    // first without an "item_unit_id", else the first; 0 for no entries.
    static double basePrice(const Json &entries);
    // The keys of an object in lower case with "_", "-" and blanks taken out ("PromID" and
    // "prom_id" both give "promid").
    static Json runTogetherKeys(const Json &object);
};

}  // namespace kelu
