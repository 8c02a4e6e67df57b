#include "data/repositories/catalog_product_writer.h"

#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/db/table_sql.h"

#include <bit>

namespace kelu {

namespace {

using ProductColumn = db::decl_Products::Col;
using PriceColumn = db::decl_ProductPrices::Col;

// The columns a download gives a product and a price: those of the change records the mapping
// makes, so the statements are the typed layer's own.
std::uint64_t productShape() {
    static const std::uint64_t shape = CatalogProduct().productRow(QDateTime::fromSecsSinceEpoch(0)).presence();
    return shape;
}

std::uint64_t priceShape() {
    static const std::uint64_t shape = [] {
        CatalogProduct product;
        product.listPrices.emplace_back(1, 0.0);
        return product.priceRows().front().presence();
    }();
    return shape;
}

// The parameter that takes `column` in a statement over the columns of `shape`.
int parameterOf(std::uint64_t shape, int column) {
    return 1 + std::popcount(shape & ((std::uint64_t(1) << column) - 1));
}

void bindText(DbStatement &st, int parameter, const std::optional<std::string> &value) {
    if (value) st.bindUtf8InPlace(parameter, *value);
    else st.bindNull(parameter);
}

} // namespace

CatalogProductWriter::CatalogProductWriter(DbConnection &c, const QDateTime &now)
    : _c(c), _syncedAt(db::dateTimeToSeconds(now, AppDatabase::products().info().columns[ProductColumn::syncedAt])) {}

void CatalogProductWriter::write(const CatalogProduct &product) {
    if (!_marked) {
        _c.markChanged("product_prices");
        _c.markChanged("products");
        _marked = true;
    }
    if (!product.listPrices.empty()) {
        const db::TableInfo &table = AppDatabase::productPrices().info();
        const std::uint64_t shape = priceShape();
        auto st = _c.statement({&table, db::FormUpsert, shape}, [&] { return db::upsertSql(table, shape); });
        static const int productId = parameterOf(shape, PriceColumn::productId);
        static const int priceId = parameterOf(shape, PriceColumn::priceId);
        static const int salePrice = parameterOf(shape, PriceColumn::salePrice);
        for (const auto &[listId, price] : product.listPrices) {
            st->bindUtf8InPlace(productId, product.id);
            st->bindInt64(priceId, listId);
            st->bindDouble(salePrice, price);
            st->step();
            st->reset();
        }
    }

    const db::TableInfo &table = AppDatabase::products().info();
    const std::uint64_t shape = productShape();
    auto st = _c.statement({&table, db::FormUpsert, shape}, [&] { return db::upsertSql(table, shape); });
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
    st->bindUtf8InPlace(id, product.id);
    st->bindUtf8InPlace(name, product.name);
    bindText(*st, nameEn, product.nameEn);
    bindText(*st, nameHe, product.nameHe);
    bindText(*st, barcode, product.barcode);
    bindText(*st, altBarcodes, product.altBarcodes);
    bindText(*st, unit, product.unit);
    bindText(*st, unitEn, product.unitEn);
    st->bindDouble(salePrice, product.salePrice);
    st->bindNull(quantity);
    bindText(*st, thumbnail, product.thumbnail);
    if (product.groupId) st->bindInt64(groupId, *product.groupId);
    else st->bindNull(groupId);
    st->bindInt64(isParent, 0);
    st->bindDouble(taxRate, product.taxRate);
    st->bindInt64(trackStock, product.trackStock ? 1 : 0);
    st->bindUtf8InPlace(unitsJson, product.unitsJson);
    st->bindUtf8InPlace(pricesJson, product.pricesJson);
    st->bindInt64(syncedAt, _syncedAt);
    st->step();
}

}  // namespace kelu
