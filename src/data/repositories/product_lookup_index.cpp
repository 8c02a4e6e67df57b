/*
 * Builds and keeps an in-memory index of product names and further barcodes. `current` compares
 * the table's stamp with the one kept beside the index and calls `read` again when they differ;
 * `furtherBarcode` then answers from the map alone. The pointers handed out lead into the kept
 * index, so they must not be held across a later call of `current`.
 */
#include "data/repositories/product_lookup_index.h"

#include "data/db/connection_kept.h"
#include "data/db/db_connection.h"

#include <sqlite3.h>

#include <optional>

namespace kelu {

namespace {

// The index kept with the connection, and the table's stamp when it was read.
struct KeptProductIndex {
    std::optional<ProductLookupIndex> index;
    std::uint64_t stamp = 0;
};

std::optional<std::string_view> textAt(sqlite3_stmt *st, int column) {
    if (sqlite3_column_type(st, column) == SQLITE_NULL) return std::nullopt;
    // The text is fetched before its length, so that the length is that of the UTF-8 form. The
    // view lasts only until the statement steps on.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, column));
    return std::string_view(text ? text : "", std::size_t(sqlite3_column_bytes(st, column)));
}

} // namespace

const ProductLookupIndex *ProductLookupIndex::current(DbConnection &c) {
    if (c.transactionDepth() > 0 || c.inForeignTransaction()) return nullptr;
    KeptProductIndex &kept = db::kept<KeptProductIndex>(c);
    const std::uint64_t stamp = db::tableStamp(c, "products");
    // The stamp is stored only after a successful read; if reading throws, the index is left empty
    // and the next call tries again.
    if (!kept.index || kept.stamp != stamp) {
        kept.index.reset(); // the old one's memory goes before the new one is read
        kept.index = read(c);
        kept.stamp = stamp;
    }
    return &*kept.index;
}

ProductLookupIndex ProductLookupIndex::read(DbConnection &c) {
    ProductLookupIndex out;
    {
        auto st = c.statement(QStringLiteral("SELECT rowid, \"name\", \"name_en\", \"name_he\" FROM \"products\" "
                                             "WHERE \"parent_id\" IS NULL ORDER BY rowid"));
        sqlite3_stmt *raw = st->handle();
        while (st->step())
            out._names.add(sqlite3_column_int64(raw, 0), {textAt(raw, 1), textAt(raw, 2), textAt(raw, 3)});
    }
    // The same elements the barcode lookup's own condition reads from each list.
    auto st = c.statement(QStringLiteral(
        "SELECT p.rowid, e.value FROM \"products\" AS p, json_each(CASE WHEN json_valid(p.\"alt_barcodes\") "
        "THEN p.\"alt_barcodes\" ELSE '[]' END) AS e WHERE p.\"alt_barcodes\" IS NOT NULL AND e.type = 'text' "
        "ORDER BY p.rowid"));
    sqlite3_stmt *raw = st->handle();
    while (st->step()) {
        const std::int64_t rowid = sqlite3_column_int64(raw, 0);
        std::vector<std::int64_t> &rows = out._further[std::string(textAt(raw, 1).value_or(std::string_view()))];
        // The rows arrive ordered by rowid, so looking at the last entry is enough to drop a code
        // listed twice in one product: 4, 4, 7 becomes 4, 7.
        if (rows.empty() || rows.back() != rowid) rows.push_back(rowid);
    }
    return out;
}

const std::vector<std::int64_t> *ProductLookupIndex::furtherBarcode(std::string_view code) const {
    const auto it = _further.find(std::string(code));
    return it == _further.end() ? nullptr : &it->second;
}

}  // namespace kelu
