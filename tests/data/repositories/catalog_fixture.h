// Catalog rows for the repository tests, written straight through the tables.
#pragma once

#include "data/db/db_test_support.h"
#include "data/db/tables/products.h"

#include <QString>

#include <optional>
#include <vector>

namespace kelu {

inline ProductsCompanion productRow(const QString &id, const QString &name,
                                    std::optional<QString> barcode = std::nullopt) {
    ProductsCompanion row = ProductsCompanion::insert(id);
    row.name = name;
    row.barcode.emplace(std::move(barcode));
    return row;
}

// The ids of the rows, in their order.
inline std::vector<QString> idsOf(const std::vector<Product> &rows) {
    std::vector<QString> ids;
    for (const Product &p : rows) ids.push_back(p.id);
    return ids;
}

inline void storeProducts(AppDatabase &db, std::vector<ProductsCompanion> rows) {
    await(db.run([rows = std::move(rows)](DbConnection &c) {
        c.transaction([&] {
            for (const auto &row : rows) AppDatabase::products().insert(c, row);
        });
    }));
}

inline void execSql(AppDatabase &db, const QString &sql) {
    await(db.run([sql](DbConnection &c) { c.executeScript(sql); }));
}

}  // namespace kelu
