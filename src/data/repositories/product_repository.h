// ProductRepository: the catalog and customers as the till and the restaurant read them while
// selling (groups, the product grid, search, barcode lookup, prices), the product defined at the
// till, the emptying of the catalog on an account change, and the POS customer picker. It holds
// only the database; each call posts one job (ProductStorage) and completes on the caller's
// thread. Database errors reach the caller unchanged.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include "data/db/tables/customers.h"
#include "data/db/tables/product_groups.h"
#include "data/db/tables/products.h"
#include "data/repositories/effective_price.h"
#include "domain/pricing/pos_price_list.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace kelu {

class AppDatabase;

class ProductRepository {
public:
    explicit ProductRepository(AppDatabase &db) : _db(db) {}

    QCoro::Task<std::vector<ProductGroup>> groups();
    QCoro::Task<std::vector<Product>> productsByGroup(std::int64_t groupId);
    QCoro::Task<std::vector<Product>> quickProducts();
    // The user's text is matched literally ("%" and "_" are no wildcards); blank finds nothing.
    QCoro::Task<std::vector<Product>> search(QString query, int limit = 50);
    // Main barcode first, then the further barcodes. Two products with the same main barcode do
    // not fail the scan: the first stored is taken and a warning is logged.
    QCoro::Task<std::optional<Product>> byBarcode(QString code);
    QCoro::Task<std::optional<Product>> byId(QString id);
    QCoro::Task<std::map<QString, Product>> byIds(std::vector<QString> ids);

    // `lists`: the store's price lists when the caller has them (read otherwise).
    QCoro::Task<EffectivePrice> priceFor(Product product, std::optional<std::int64_t> priceListId,
                                         std::optional<std::vector<PosPriceList>> lists = std::nullopt);
    QCoro::Task<std::map<QString, double>> pricesFor(std::vector<Product> products,
                                                     std::optional<std::int64_t> priceListId);
    QCoro::Task<std::vector<PosPriceList>> priceLists();

    // Stores an item map of the server and returns the stored row. Fails with
    // std::invalid_argument for a "group_id" of the wrong kind (nothing written) and with
    // std::runtime_error (kProductNotSavedMessage) when the row cannot be read back.
    QCoro::Task<Product> upsertFromApi(nlohmann::ordered_json item);
    QCoro::Task<void> clearCatalog();

    QCoro::Task<std::vector<Customer>> searchCustomers(QString query);
    QCoro::Task<std::optional<Customer>> customerById(std::int64_t id);
    QCoro::Task<void> upsertCustomer(CustomersCompanion change);

private:
    AppDatabase &_db;
};

}  // namespace kelu
