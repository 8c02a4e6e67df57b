// The catalog and customer queries of the till, synchronous over the connection (run on the
// database worker; ProductRepository posts them as jobs).
#pragma once

#include <nlohmann/json_fwd.hpp>
#include "data/db/tables/customers.h"
#include "data/db/tables/product_groups.h"
#include "data/db/tables/products.h"
#include "data/repositories/effective_price.h"
#include "domain/pricing/pos_price_list.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace kelu {

class DbConnection;

struct ProductStorage {
    // What a barcode lookup found: the product, and the ids of the other products that carry the
    // same main barcode (the catalog should keep main barcodes unique; the first stored wins).
    struct BarcodeLookup {
        std::optional<Product> product;
        std::vector<QString> sharingMainBarcode;
    };

    static constexpr int kDefaultSearchLimit = 50;
    static constexpr int kCustomerSearchLimit = 50;

    static std::vector<ProductGroup> groups(DbConnection &c);
    // Products of the group without a parent, by sort value (none first), then name.
    static std::vector<Product> productsByGroup(DbConnection &c, std::int64_t groupId);
    // The quick-access board: entries joined to their products, in sort order.
    static std::vector<Product> quickProducts(DbConnection &c);
    // Products without a parent whose name (any language) holds the trimmed query literally, or
    // whose main barcode is exactly the query; at most `limit`. A blank query finds nothing.
    static std::vector<Product> search(DbConnection &c, const QString &query, int limit = kDefaultSearchLimit);
    // The product whose main barcode is the trimmed code, else one that lists the code among its
    // further barcodes (an exact element of the JSON list).
    static BarcodeLookup byBarcode(DbConnection &c, const QString &code);
    static std::optional<Product> byId(DbConnection &c, const QString &id);
    // One query for all ids (empty ids and repeats dropped); ids without a row are missing.
    static std::map<QString, Product> byIds(DbConnection &c, const std::vector<QString> &ids);

    // The store's price lists ("v2_price_lists"), unique ids in stored order.
    static std::vector<PosPriceList> priceLists(DbConnection &c);
    // The product's price in the list (none: its sale price), from its own price rows, else its
    // "product_prices" row for the list, else its sale price. `lists` are read when not given.
    static EffectivePrice priceFor(DbConnection &c, const Product &product, std::optional<std::int64_t> priceListId,
                                   const std::vector<PosPriceList> *lists = nullptr);
    static std::map<QString, double> pricesFor(DbConnection &c, const std::vector<Product> &products,
                                               std::optional<std::int64_t> priceListId);

    // The change record that stores an item map of the server (snake_case keys): "id", "name",
    // "name_en", "name_he", "barcode", "unit", "sale_price", "min_sale_price", "quantity",
    // "group_id" and "synced_at" present. Throws std::invalid_argument for a "group_id" that is
    // neither missing, null nor a number.
    static ProductsCompanion companionFromApi(const nlohmann::ordered_json &item, const QDateTime &now);
    // Stores the item (insert, or overwrite of those eleven columns) and reads it back.
    static Product upsertFromApi(DbConnection &c, const nlohmann::ordered_json &item);
    // Empties the catalog tables, the promotions, the print templates and "sync_meta" (all but the
    // staff PIN lockouts, "rst.pin_failures") in one transaction; customers, sales, held carts and
    // sequences stay.
    static void clearCatalog(DbConnection &c);

    // Customers by name whose name, mobile or code holds the trimmed query literally (all when
    // blank), at most 50.
    static std::vector<Customer> searchCustomers(DbConnection &c, const QString &query);
    static std::optional<Customer> customerById(DbConnection &c, std::int64_t id);
    static void upsertCustomer(DbConnection &c, const CustomersCompanion &change);
};

// The message of a product that could not be read back after it was stored.
inline constexpr const char *kProductNotSavedMessage = "تعذّر حفظ الصنف الجديد محلياً";

}  // namespace kelu
