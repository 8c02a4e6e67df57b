// Writes the products of a catalog download and their price-list prices over the connection:
// each product upserted as the typed layer would (the same statement, the same columns), its
// UTF-8 texts bound where they lie. Synchronous; one writer for one run of rows, inside the
// transaction that holds them.
#pragma once

#include "data/repositories/catalog_mapping.h"

#include <QDateTime>

#include <cstdint>

namespace kelu {

class DbConnection;

class CatalogProductWriter {
public:
    // `now` goes into every synced_at.
    CatalogProductWriter(DbConnection &c, const QDateTime &now);

    // The product's prices, then the product. Database errors propagate.
    void write(const CatalogProduct &product);

private:
    DbConnection &_c;
    std::int64_t _syncedAt;
    bool _marked = false;
};

}  // namespace kelu
