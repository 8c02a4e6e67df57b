// What the till's fall-back lookups need of every product, read once from "products" and kept
// with the connection until the table changes: the names of the products without a parent (the
// name search) and the further barcodes of every product (the barcode lookup). A code the
// catalog does not hold is answered without reading the whole table twice; the index only names
// the rows that can match, and the lookups keep their own conditions over those rows.
#pragma once

#include "base/text/folded_text_rows.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelu {

class DbConnection;

class ProductLookupIndex {
public:
    // The index of the table as it stands, read again when the table changed since it was
    // read; none inside a transaction (what it would read may yet be undone), where the lookups
    // read the table themselves.
    static const ProductLookupIndex *current(DbConnection &c);

    // "name", "name_en" and "name_he" of every product whose "parent_id" is NULL, by row id.
    const FoldedTextRows &names() const { return _names; }
    // The row ids, ascending, of the products whose "alt_barcodes" list holds `code` as one of
    // its texts; none when no product does.
    const std::vector<std::int64_t> *furtherBarcode(std::string_view code) const;

    // Reads the index from the table.
    static ProductLookupIndex read(DbConnection &c);

private:
    FoldedTextRows _names;
    std::unordered_map<std::string, std::vector<std::int64_t>> _further;
};

}  // namespace kelu
