// Writes the products of a catalog download and their price-list prices over the connection:
// each product upserted as the typed layer would (the same columns, the same conflict rule), its
// UTF-8 texts bound where they lie. The rows are written some at a time, several to a statement:
// a product's rows are in the tables once `finish` has run. Synchronous; one writer for one run
// of rows, inside the transaction that holds them.
#pragma once

#include "data/repositories/catalog_mapping.h"

#include <QDateTime>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelu {

class DbConnection;

class CatalogProductWriter {
public:
    // `now` goes into every synced_at.
    CatalogProductWriter(DbConnection &c, const QDateTime &now);

    // The product and its prices, kept to be written with the next ones (a later product of the
    // same id replaces it, as it would one written before). Database errors propagate, here or
    // from finish.
    void write(CatalogProduct product);
    // The same for a product made apart: kept as it is, nothing of it moved.
    void write(std::unique_ptr<CatalogProduct> product);
    // Writes what is kept. Run it once the last product is given.
    void finish();
    // Products once written are handed onto `spent` (none: dropped), for whoever reads the next
    // ones to read them into.
    void handBackTo(std::vector<std::unique_ptr<CatalogProduct>> *spent) { _spent = spent; }

private:
    struct PriceRow {
        std::string productId;
        std::int64_t listId;
        double price;
    };

    void writeProducts();
    void writePrices();

    DbConnection &_c;
    std::int64_t _syncedAt;
    bool _marked = false;
    std::vector<std::unique_ptr<CatalogProduct>> _products;
    std::vector<std::unique_ptr<CatalogProduct>> *_spent = nullptr;
    std::vector<PriceRow> _prices;
};

}  // namespace kelu
