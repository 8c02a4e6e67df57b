// Inserting 100,000 rows of the 24-column "products" table in one transaction: through the
// typed layer (change records, integrity check, cached statement), and beside it the same rows
// with a raw sqlite3 prepared statement, on the same kind of connection. The typed layer should
// stay within 1.5x of the raw insert.
#include "data/db/db_connection.h"
#include "data/db/migration.h"
#include "data/db/tables/products.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace kelu {

namespace {

// Both benchmarks write the same list of rows, built once, and each opens its own migrated
// database in a temporary directory. An iteration first empties the table with the timer stopped,
// then inserts the whole list in one transaction, so the commit counts in the time. The typed run
// also builds a change record per row inside the timed part, while the raw run binds the fields
// straight to a statement prepared before the loop.
constexpr int kRows = 100'000;

// The list is built on the first call, which both benchmarks make before their timed loop. It
// lives until the program ends, and the raw insert relies on that because it binds pointers into
// these strings.
const std::vector<Product> &sourceRows() {
    static const std::vector<Product> rows = [] {
        std::vector<Product> out;
        out.reserve(kRows);
        const QDateTime when = QDateTime::fromSecsSinceEpoch(1'700'000'000);
        for (int i = 0; i < kRows; ++i) {
            const QString n = QString::number(i);
            // Values go in by position. For i = 41 the id is "p41", the barcode "62941", the sale
            // price 1.5 + 41 = 42.5, the quantity 41 % 50 = 41 and the group 41 % 40 = 1. The
            // empty parent id makes the inserts write a NULL too.
            out.push_back(Product{QStringLiteral("p") + n, QStringLiteral("Product ") + n, QStringLiteral("Item ") + n,
                                  QStringLiteral("פריט ") + n, QStringLiteral("629") + n,
                                  QStringLiteral("[\"x%1\"]").arg(i), QStringLiteral("pcs"), QStringLiteral("PCS"),
                                  1.5 + i, 1.0, double(i % 50), QStringLiteral("https://img/%1.png").arg(i),
                                  std::int64_t(i % 40), QStringLiteral("box"), std::int64_t(i), false,
                                  QStringLiteral("[]"), false, std::nullopt, 0.17, true,
                                  QStringLiteral("[{\"id\":1}]"), QStringLiteral("[{\"price\":1.5}]"), when});
        }
        return out;
    }();
    return rows;
}

ProductsCompanion changeOf(const Product &p) {
    // Also filled by position, so a new field must be added here at the same place; the closing {}
    // leaves the last member at its default.
    return ProductsCompanion{p.id,        p.name,       p.nameEn,     p.nameHe,       p.barcode,    p.altBarcodes,
                             p.unit,      p.unitEn,     p.salePrice,  p.minSalePrice, p.quantity,   p.thumbnail,
                             p.groupId,   p.packing,    p.sortValue,  p.isParent,     p.subProducts, p.canBonas,
                             p.parentId,  p.taxRate,    p.trackStock, p.unitsJson,    p.pricesJson, p.syncedAt,
                             {}};
}

// The directory must outlive the connection, so callers declare it first and it is destroyed last.
std::unique_ptr<DbConnection> freshDatabase(const QTemporaryDir &dir) {
    auto connection = DbConnection::open(dir.filePath(QStringLiteral("db.sqlite")));
    runMigration(*connection);
    return connection;
}

// Without this the table would grow by kRows with each iteration, and the same ids would be
// inserted again.
void clear(DbConnection &c, benchmark::State &state) {
    state.PauseTiming();
    c.executeScript(QStringLiteral("DELETE FROM products"));
    state.ResumeTiming();
}

void BM_TypedInsert(benchmark::State &state) {
    const auto &rows = sourceRows();
    QTemporaryDir dir;
    auto c = freshDatabase(dir);
    const ProductsTable &table = ProductsTable::instance();
    for (auto _ : state) {
        clear(*c, state);
        c->transaction([&] {
            for (const Product &p : rows) table.insert(*c, changeOf(p));
        });
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void bindText(sqlite3_stmt *s, int i, const QString &v) {
    // The length is in bytes, two per UTF-16 unit: "p41" gives 6. SQLITE_STATIC makes SQLite keep
    // the pointer without copying, so the string must stay unchanged until the statement has run.
    sqlite3_bind_text16(s, i, v.utf16(), int(v.size() * 2), SQLITE_STATIC);
}
void bindText(sqlite3_stmt *s, int i, const std::optional<QString> &v) {
    if (v) bindText(s, i, *v);
    else sqlite3_bind_null(s, i);
}
void bindReal(sqlite3_stmt *s, int i, const std::optional<double> &v) {
    if (v) sqlite3_bind_double(s, i, *v);
    else sqlite3_bind_null(s, i);
}
void bindInt(sqlite3_stmt *s, int i, const std::optional<std::int64_t> &v) {
    if (v) sqlite3_bind_int64(s, i, *v);
    else sqlite3_bind_null(s, i);
}

void BM_RawInsert(benchmark::State &state) {
    const auto &rows = sourceRows();
    QTemporaryDir dir;
    auto c = freshDatabase(dir);
    sqlite3_stmt *s = nullptr;
    // The column order here fixes the bind indexes 1 to 24 in the loop; change both together.
    sqlite3_prepare_v2(c->handle(),
                       "INSERT INTO products (id, name, name_en, name_he, barcode, alt_barcodes, unit, unit_en, "
                       "sale_price, min_sale_price, quantity, thumbnail, group_id, packing, sort_value, is_parent, "
                       "sub_products, can_bonas, parent_id, tax_rate, track_stock, units_json, prices_json, synced_at) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &s, nullptr);
    for (auto _ : state) {
        clear(*c, state);
        // Without an explicit transaction every insert would commit on its own. IMMEDIATE takes
        // the write lock here instead of at the first insert.
        sqlite3_exec(c->handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const Product &p : rows) {
            bindText(s, 1, p.id);
            bindText(s, 2, p.name);
            bindText(s, 3, p.nameEn);
            bindText(s, 4, p.nameHe);
            bindText(s, 5, p.barcode);
            bindText(s, 6, p.altBarcodes);
            bindText(s, 7, p.unit);
            bindText(s, 8, p.unitEn);
            sqlite3_bind_double(s, 9, p.salePrice);
            bindReal(s, 10, p.minSalePrice);
            bindReal(s, 11, p.quantity);
            bindText(s, 12, p.thumbnail);
            bindInt(s, 13, p.groupId);
            bindText(s, 14, p.packing);
            bindInt(s, 15, p.sortValue);
            sqlite3_bind_int64(s, 16, p.isParent ? 1 : 0);
            bindText(s, 17, p.subProducts);
            sqlite3_bind_int64(s, 18, p.canBonas ? 1 : 0);
            bindText(s, 19, p.parentId);
            sqlite3_bind_double(s, 20, p.taxRate);
            sqlite3_bind_int64(s, 21, p.trackStock ? 1 : 0);
            bindText(s, 22, p.unitsJson);
            bindText(s, 23, p.pricesJson);
            // The temporary optional is fine here, since SQLite copies integers when they are
            // bound, unlike the texts above.
            bindInt(s, 24, p.syncedAt ? std::optional<std::int64_t>(p.syncedAt->toSecsSinceEpoch()) : std::nullopt);
            if (sqlite3_step(s) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(c->handle()));
            // A statement that has been stepped must be reset before it can be bound again. Reset
            // keeps the old bindings, so absent values are bound as NULL explicitly, or the
            // previous row's value would be written.
            sqlite3_reset(s);
        }
        sqlite3_exec(c->handle(), "COMMIT", nullptr, nullptr, nullptr);
    }
    // The statement has to be finalized before its connection closes, which happens when c goes
    // out of scope.
    sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_RawInsert)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TypedInsert)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

}  // namespace kelu
