/*
 * Gathers products and their list prices in two buffers and upserts each buffer as one multi-row
 * statement when it fills. The two fill at their own pace, so a product's prices may reach the
 * database before or after the product itself. `finish` writes what is left over, one row per
 * step. Parameter positions come from the column mask of the change records, so SQL and binding
 * agree on the column order. Texts are bound without a copy, so a buffer must stay untouched until
 * its statements have run.
 */
#include "data/repositories/catalog_product_writer.h"

#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/db/table_sql.h"

#include <QStringList>

#include <algorithm>
#include <bit>
#include <iterator>

namespace kelu {

namespace {

using ProductColumn = db::decl_Products::Col;
using PriceColumn = db::decl_ProductPrices::Col;

// Rows to a statement: each statement run costs about as much as a few rows, so a download's
// rows go several at a time.
constexpr std::size_t kProductsPerStatement = 16;
constexpr std::size_t kPricesPerStatement = 32;

// The columns a download gives a product and a price: those of the change records the mapping
// makes, so the statements are the typed layer's own.
std::uint64_t productShape() {
    // An empty product stands for all of them: the mask has to cover the optional columns even
    // when they hold nothing, because the writer binds a null there.
    static const std::uint64_t shape = CatalogProduct().productRow(QDateTime::fromSecsSinceEpoch(0)).presence();
    return shape;
}

std::uint64_t priceShape() {
    static const std::uint64_t shape = [] {
        CatalogProduct product;
        // Without one entry there would be no price row to take the mask from; the values 1 and
        // 0.0 do not matter.
        product.listPrices.emplace_back(1, 0.0);
        return product.priceRows().front().presence();
    }();
    return shape;
}

// The parameter that takes `column` of the first row in a statement over the columns of `shape`.
int parameterOf(std::uint64_t shape, int column) {
    // Parameters count from 1, so the position is one more than the number of mask bits below
    // `column`. With shape 1011 in binary, column 3 has two bits below it and takes parameter 3.
    // The column must itself be in the shape, or the result points at another column's parameter.
    return 1 + std::popcount(shape & ((std::uint64_t(1) << column) - 1));
}

int columnCount(std::uint64_t shape) { return std::popcount(shape); }

// The typed layer's upsert of `shape`, for `rows` rows at once ("VALUES (…), (…)"; each row
// meets the conflict rule in its turn, as if written alone).
QString upsertOfRows(const db::TableInfo &table, std::uint64_t shape, std::size_t rows) {
    const QString one = db::upsertSql(table, shape);
    const QString values = QStringLiteral(" VALUES ");
    const qsizetype open = one.indexOf(values) + values.size();
    // The first ")" after VALUES ends the group, so the group must hold no nested parentheses.
    // What follows it, the conflict rule, is kept once after the last row.
    const qsizetype close = one.indexOf(QLatin1Char(')'), open) + 1;
    const QString group = one.mid(open, close - open);
    QStringList groups;
    for (std::size_t i = 0; i < rows; ++i) groups << group;
    return one.left(open) + groups.join(QStringLiteral(", ")) + one.mid(close);
}

void bindText(DbStatement &st, int parameter, const std::optional<std::string> &value) {
    // The text has to outlive the statement's step, hence the reference to the product's own
    // field.
    if (value) st.bindUtf8InPlace(parameter, *value);
    else st.bindNull(parameter);
}

} // namespace

CatalogProductWriter::CatalogProductWriter(DbConnection &c, const QDateTime &now)
    : _c(c), _syncedAt(db::dateTimeToSeconds(now, AppDatabase::products().info().columns[ProductColumn::syncedAt])) {
    // A buffer is written as soon as it reaches this size, so it does not grow past the
    // reservation.
    _products.reserve(kProductsPerStatement);
    _prices.reserve(kPricesPerStatement);
}

void CatalogProductWriter::write(CatalogProduct product) { write(std::make_unique<CatalogProduct>(std::move(product))); }

void CatalogProductWriter::write(std::unique_ptr<CatalogProduct> product) {
    // Done with the first product, so a writer that is given none marks no table.
    if (!_marked) {
        _c.markChanged("product_prices");
        _c.markChanged("products");
        _marked = true;
    }
    // Its prices, then the product, each with the next rows of its table.
    for (const auto &[listId, price] : product->listPrices) {
        // The id is copied because the product can leave first: 16 products with one price each
        // are written and handed back while their 16 prices still wait for 32.
        _prices.push_back(PriceRow{product->id, listId, price});
        // Checked for each price, as one product can fill the buffer several times: from empty, 70
        // prices write twice and leave 6.
        if (_prices.size() == kPricesPerStatement) writePrices();
    }
    _products.push_back(std::move(product));
    if (_products.size() == kProductsPerStatement) writeProducts();
}

// Either buffer may be empty, and a second call finds nothing to write.
void CatalogProductWriter::finish() {
    writePrices();
    writeProducts();
}

void CatalogProductWriter::writePrices() {
    const std::size_t count = _prices.size();
    if (count == 0) return;
    const db::TableInfo &table = AppDatabase::productPrices().info();
    const std::uint64_t shape = priceShape();
    static const int columns = columnCount(shape);
    static const int productId = parameterOf(shape, PriceColumn::productId);
    static const int priceId = parameterOf(shape, PriceColumn::priceId);
    static const int salePrice = parameterOf(shape, PriceColumn::salePrice);
    static const QString full = upsertOfRows(table, shape, kPricesPerStatement);
    // Only a full buffer uses the long statement; 5 leftover prices run the one-row statement five
    // times. So two statement texts serve every count.
    const std::size_t perStatement = count == kPricesPerStatement ? count : 1;
    auto st = perStatement > 1 ? _c.statement(full)
                               : _c.statement({&table, db::FormUpsert, shape}, [&] { return db::upsertSql(table, shape); });
    for (std::size_t first = 0; first < count; first += perStatement) {
        for (std::size_t row = 0; row < perStatement; ++row) {
            const PriceRow &price = _prices[first + row];
            // Parameters run on from row to row: with 3 columns, row 2 starts after parameter 6.
            const int at = int(row) * columns;
            st->bindUtf8InPlace(at + productId, price.productId);
            st->bindInt64(at + priceId, price.listId);
            st->bindDouble(at + salePrice, price.price);
        }
        st->step();
        st->reset();
    }
    // Cleared only after the last step, since the bound ids lie in these rows.
    _prices.clear();
}

void CatalogProductWriter::writeProducts() {
    const std::size_t count = _products.size();
    if (count == 0) return;
    const db::TableInfo &table = AppDatabase::products().info();
    const std::uint64_t shape = productShape();
    static const int columns = columnCount(shape);
    // Captures nothing and asks for the shape itself, so it can be static like the positions it
    // computes.
    static const auto at = [](int column) { return parameterOf(productShape(), column); };
    static const int id = at(ProductColumn::id), name = at(ProductColumn::name), nameEn = at(ProductColumn::nameEn),
                     nameHe = at(ProductColumn::nameHe), barcode = at(ProductColumn::barcode),
                     altBarcodes = at(ProductColumn::altBarcodes), unit = at(ProductColumn::unit),
                     unitEn = at(ProductColumn::unitEn), salePrice = at(ProductColumn::salePrice),
                     quantity = at(ProductColumn::quantity), thumbnail = at(ProductColumn::thumbnail),
                     groupId = at(ProductColumn::groupId), isParent = at(ProductColumn::isParent),
                     taxRate = at(ProductColumn::taxRate), trackStock = at(ProductColumn::trackStock),
                     unitsJson = at(ProductColumn::unitsJson), pricesJson = at(ProductColumn::pricesJson),
                     syncedAt = at(ProductColumn::syncedAt);
    static const QString full = upsertOfRows(table, shape, kProductsPerStatement);
    const std::size_t perStatement = count == kProductsPerStatement ? count : 1;
    auto st = perStatement > 1 ? _c.statement(full)
                               : _c.statement({&table, db::FormUpsert, shape}, [&] { return db::upsertSql(table, shape); });
    for (std::size_t first = 0; first < count; first += perStatement) {
        for (std::size_t row = 0; row < perStatement; ++row) {
            const CatalogProduct &product = *_products[first + row];
            const int o = int(row) * columns;
            st->bindUtf8InPlace(o + id, product.id);
            st->bindUtf8InPlace(o + name, product.name);
            bindText(*st, o + nameEn, product.nameEn);
            bindText(*st, o + nameHe, product.nameHe);
            bindText(*st, o + barcode, product.barcode);
            bindText(*st, o + altBarcodes, product.altBarcodes);
            bindText(*st, o + unit, product.unit);
            bindText(*st, o + unitEn, product.unitEn);
            st->bindDouble(o + salePrice, product.salePrice);
            // No product carries a quantity, yet the column is in the shape and its parameter must
            // be filled in each row.
            st->bindNull(o + quantity);
            bindText(*st, o + thumbnail, product.thumbnail);
            if (product.groupId) st->bindInt64(o + groupId, *product.groupId);
            else st->bindNull(o + groupId);
            st->bindInt64(o + isParent, 0);
            st->bindDouble(o + taxRate, product.taxRate);
            st->bindInt64(o + trackStock, product.trackStock ? 1 : 0);
            st->bindUtf8InPlace(o + unitsJson, product.unitsJson);
            st->bindUtf8InPlace(o + pricesJson, product.pricesJson);
            st->bindInt64(o + syncedAt, _syncedAt);
        }
        st->step();
        st->reset();
    }
    // Handed back only now that no statement reads their texts any more. They go with their old
    // content, so whoever reuses one must clear it first.
    if (_spent) std::move(_products.begin(), _products.end(), std::back_inserter(*_spent));
    _products.clear();
}

}  // namespace kelu
