/*
 * Answers the catalog and customer calls with SQL over the connection handed in; nothing is kept
 * between calls. Search and the further-barcode lookup ask ProductLookupIndex::current for
 * candidate rows and let SQL confirm them with the full condition; without an index the same
 * condition runs over the table. Prices fall from the product's own JSON to its price row to its
 * sale price. An item of the server becomes a change record first, is upserted and then read back
 * by id.
 */
#include "data/repositories/product_storage.h"

#include "base/json/json_utils.h"
#include "data/db/db_connection.h"
#include "data/db/like_pattern.h"
#include "data/db/tables/price_types.h"
#include "data/db/tables/print_templates.h"
#include "data/db/tables/product_prices.h"
#include "data/db/tables/promotion_items.h"
#include "data/db/tables/promotions.h"
#include "data/db/tables/quick_products.h"
#include "data/db/tables/sync_meta.h"
#include "data/repositories/product_lookup_index.h"
#include "domain/pricing/pos_pricing.h"

#include <QDateTime>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace kelu {

namespace {

// At most this many rows of one main barcode are read (the first wins, the rest are reported).
constexpr std::int64_t kSharedBarcodeReport = 10;

const ProductsTable &products() { return ProductsTable::instance(); }

// Whether JSON writes the code into its text unchanged, so that the code itself occurring in
// the stored list is a necessary condition for it being an element (a cheap pre-filter).
bool jsonKeepsAsIs(const QString &code) {
    // Quotes, backslashes, slashes, control and non-ASCII characters may be escaped in stored
    // JSON. "12/5" can stand there as "12\/5", where a plain text test would miss it, so such a
    // code gets false and goes without the pre-filter.
    for (const QChar ch : code) {
        const char16_t u = ch.unicode();
        if (u < 0x20 || u >= 0x7f || u == u'"' || u == u'\\' || u == u'/') return false;
    }
    return true;
}

// The SQL must yield the columns of "products", since each row goes through the table's own
// mapping. `args` are bound in the order of the placeholders.
std::vector<Product> readProducts(DbConnection &c, const QString &sql, const std::vector<db::SqlValue> &args) {
    auto st = c.statement(sql);
    st->bindAll(args);
    std::vector<Product> rows;
    while (st->step()) rows.push_back(products().map(*st));
    return rows;
}

// The view borrows the bytes: it is valid only while the array lives. Over a temporary it ends
// with the full expression, so it may be passed to a call but not stored.
std::string_view viewOf(const QByteArray &bytes) { return {bytes.constData(), std::size_t(bytes.size())}; }

// `where` over the given rows of "products" alone (a JSON list of row ids), in row-id order.
db::Expr amongRows(const db::Expr &where, const std::vector<std::int64_t> &rowids) {
    // Row ids {3, 8} become "[3,8]", bound as one value, so the SQL text and the number of
    // placeholders stay the same however many rows there are. An empty list gives "[]", which
    // matches no row.
    QString list = QStringLiteral("[");
    for (std::size_t i = 0; i < rowids.size(); ++i) {
        if (i) list += QLatin1Char(',');
        list += QString::number(rowids[i]);
    }
    list += QLatin1Char(']');
    return where && db::Expr{QStringLiteral("\"products\".rowid IN (SELECT value FROM json_each(?))"), {list}};
}

// SQLite promises no order without ORDER BY, and the batches of searchAmongCandidates must each
// come back in row-id order to be appended one after another.
const db::OrderTerm kByRowid{QStringLiteral("\"products\".rowid ASC")};

// The search's rows found through the index: its candidates (names holding the text, and the
// products whose main barcode is the text) in row-id order, each batch of them kept only where
// the search's own condition holds, until `limit` rows are found. A full scan yields its rows in
// row-id order too, so the answer is the scan's.
std::vector<Product> searchAmongCandidates(DbConnection &c, const ProductLookupIndex &index, const QByteArray &needle,
                                           const QString &text, const db::Expr &where, int limit) {
    std::vector<std::int64_t> byBarcode;
    // Sorted by row id because `take` merges these rows into the name candidates with a cursor
    // that only moves forward.
    c.query(QStringLiteral("SELECT rowid FROM \"products\" WHERE \"barcode\" = ? AND \"parent_id\" IS NULL ORDER BY rowid"),
            {text}, [&](DbStatement &row) { byBarcode.push_back(row.int64(0)); });
    const std::size_t wanted = std::size_t(limit);
    std::vector<Product> out;
    std::vector<std::int64_t> batch;
    // Reads the batch with the search's full condition, which drops candidates that only the index
    // took for a match. Batches hold rising row ids, so appending keeps `out` in order.
    const auto confirm = [&] {
        if (batch.empty()) return;
        for (Product &row : products().select(c, amongRows(where, batch), {kByRowid})) out.push_back(std::move(row));
        batch.clear();
    };
    std::size_t b = 0;
    // Merges both sources and relies on rising row ids from the index. With barcode rows {4, 9}
    // and name rows 7 and 9, the call for 7 queues 4 and 7, and the call for 9 queues 9 once.
    const auto take = [&](std::int64_t rowid) {
        for (; b < byBarcode.size() && byBarcode[b] <= rowid; ++b)
            if (byBarcode[b] != rowid) batch.push_back(byBarcode[b]);
        batch.push_back(rowid);
        // A query is put off until the batch could fill the limit. With a limit of 50, the first
        // runs at 50 candidates; if 47 of them hold, the next runs after three more.
        if (out.size() + batch.size() >= wanted) confirm();
        return out.size() < wanted;
    };
    index.names().forEachHolding(viewOf(needle), take);
    // Still open here are a batch too small to be confirmed and the barcode rows beyond the last
    // name candidate. When the limit is reached they are not needed, as their row ids are higher
    // than those found.
    if (out.size() < wanted) {
        batch.insert(batch.end(), byBarcode.begin() + long(b), byBarcode.end());
        confirm();
    }
    // Barcode rows queued along with a name can overshoot the limit. With a limit of 2, barcode
    // rows 1 and 2 and name row 5 are confirmed together, and row 5 is cut off.
    if (out.size() > wanted) out.resize(wanted);
    return out;
}

// A null value and blank text both give no value, so the column is stored as NULL and not as an
// empty string.
std::optional<QString> trimmedOrNull(const Json &item, const char *key) {
    const Json &value = jsonField(item, key);
    if (value.is_null() || value.is_discarded()) return std::nullopt;
    const QString text = QString::fromStdString(asString(value)).trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

// 12.5 and "12.5" are both accepted. A boolean, null, list or object gives no value, and the
// caller decides what that means.
std::optional<double> numberOrText(const Json &value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) return parseDecimalText(value.get<std::string>());
    return std::nullopt;
}

std::optional<std::int64_t> groupIdOf(const Json &item) {
    const Json &value = jsonField(item, "group_id");
    if (value.is_null() || value.is_discarded()) return std::nullopt;
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_unsigned()) return std::int64_t(value.get<std::uint64_t>());
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // Written as a negated range test so that NaN is refused too. Converting a double outside
        // the 64-bit range is undefined in C++, hence the check before the cast; inside it, 7.9
        // gives 7 and -7.9 gives -7.
        if (!(number > -9.2e18 && number < 9.2e18)) throw std::invalid_argument("group_id is out of range");
        return std::int64_t(number); // truncated toward zero
    }
    // Reached by text and booleans: unlike the prices, a group given as "7" is not parsed but
    // refused.
    throw std::invalid_argument(std::string("group_id must be a number, not ") + value.type_name());
}

} // namespace

std::vector<ProductGroup> ProductStorage::groups(DbConnection &c) {
    const auto &t = ProductGroupsTable::instance();
    return t.select(c, {}, {t.name.asc()});
}

std::vector<Product> ProductStorage::productsByGroup(DbConnection &c, std::int64_t groupId) {
    const auto &t = products();
    return t.select(c, t.groupId.eq(groupId) && t.parentId.isNull(), {t.sortValue.asc(), t.name.asc()});
}

// The inner join drops entries whose product is not stored. Only the columns of "products" are
// selected, as readProducts maps nothing else, and products with a parent are not left out here.
std::vector<Product> ProductStorage::quickProducts(DbConnection &c) {
    return readProducts(c,
                        QStringLiteral("SELECT \"products\".* FROM \"quick_products\" INNER JOIN \"products\" "
                                       "ON \"products\".\"id\" = \"quick_products\".\"product_id\" "
                                       "ORDER BY \"quick_products\".\"sort_order\" ASC"),
                        {});
}

std::vector<Product> ProductStorage::search(DbConnection &c, const QString &query, int limit) {
    const QString text = query.trimmed();
    // A negative LIMIT means no limit to SQLite, and searchAmongCandidates casts the limit to an
    // unsigned size, so neither may see one.
    if (text.isEmpty() || limit <= 0) return {};
    const auto &t = products();
    // LIKE folds the ASCII letters alone: a text without one (a scanned code, an Arabic name)
    // finds the same rows as the plain containment test, which reads a long catalog several
    // times faster.
    const bool folds = std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() < 128 && ch.isLetter(); });
    const QString pattern = db::likeContaining(text);
    // "cola" goes through LIKE and finds "COLA"; "7290" goes through instr. The text is bound as
    // it is for instr, which knows no wildcards, while LIKE needs the escaped pattern.
    const auto contains = [&](const db::ColumnRef &column) {
        return folds ? db::likeEscaped(column, pattern)
                     : db::Expr{QStringLiteral("instr(") + column.qualifiedName() + QStringLiteral(", ?) > 0"), {text}};
    };
    // A missing name in one language makes its test NULL, which does not keep another part of the
    // OR from matching. The barcode is compared whole: "729" does not find the barcode "7290".
    const db::Expr matches = contains(t.name) || contains(t.nameEn) || contains(t.nameHe) || t.barcode.eq(text);
    const db::Expr where = t.parentId.isNull() && matches;
    // The conditions read every row of the table where few match; the index names the rows
    // that can.
    const QByteArray needle = text.toUtf8();
    // A text the index cannot search, or a connection without a current index, falls through to
    // the scan below, which uses the same condition.
    if (FoldedTextRows::searchable(viewOf(needle)))
        if (const ProductLookupIndex *index = ProductLookupIndex::current(c))
            return searchAmongCandidates(c, *index, needle, text, where, limit);
    return t.select(c, where, {}, limit);
}

ProductStorage::BarcodeLookup ProductStorage::byBarcode(DbConnection &c, const QString &code) {
    BarcodeLookup out;
    const QString text = code.trimmed();
    if (text.isEmpty()) return out;
    const auto &t = products();
    // The first stored product wins when the catalog holds a main barcode twice.
    std::vector<Product> main =
        t.select(c, t.barcode.eq(text), {db::OrderTerm{QStringLiteral("\"products\".rowid ASC")}}, kSharedBarcodeReport);
    if (!main.empty()) {
        // At most ten rows are read, so at most nine ids are reported. There is no condition on
        // the parent, so a product with a parent can be scanned although search leaves it out.
        for (std::size_t i = 1; i < main.size(); ++i) out.sharingMainBarcode.push_back(main[i].id);
        out.product = std::move(main.front());
        return out;
    }
    // Further barcodes: an exact element of the JSON list, never a part of a longer code.
    QString sql = QStringLiteral("SELECT * FROM \"products\" WHERE \"alt_barcodes\" IS NOT NULL");
    std::vector<db::SqlValue> args;
    // The surrounding quotes keep "123" from passing on a list that holds only "1234". This test
    // merely spares parsing most lists; the json_each condition below decides.
    if (jsonKeepsAsIs(text)) {
        sql += QStringLiteral(" AND instr(\"alt_barcodes\", ?) > 0");
        args.emplace_back(QLatin1Char('"') + text + QLatin1Char('"'));
    }
    // json_each raises an error on malformed JSON, which would fail the whole scan for one bad
    // row; such a list is read as empty instead. Only text elements count, so a numeric 123 in the
    // list does not match the code "123".
    sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM json_each(CASE WHEN json_valid(\"alt_barcodes\") "
                          "THEN \"alt_barcodes\" ELSE '[]' END) AS e WHERE e.type = 'text' AND e.value = ?)");
    args.emplace_back(text);
    // The condition reads every list of the table; the index names the rows whose list holds the
    // code, and none when no list does.
    if (const ProductLookupIndex *index = ProductLookupIndex::current(c)) {
        // Null means that no list holds the code, so the statement is not run at all. Otherwise
        // the named rows narrow it, and the conditions above still apply to them.
        const std::vector<std::int64_t> *rows = index->furtherBarcode(viewOf(text.toUtf8()));
        if (!rows) return out;
        const db::Expr among = amongRows(db::Expr{}, *rows);
        sql += QStringLiteral(" AND ") + among.sql;
        // The row list's placeholder stands last in the SQL, so its argument must be appended
        // last.
        args.insert(args.end(), among.args.begin(), among.args.end());
    }
    sql += QStringLiteral(" ORDER BY rowid ASC LIMIT 1");
    std::vector<Product> further = readProducts(c, sql, args);
    if (!further.empty()) out.product = std::move(further.front());
    return out;
}

std::optional<Product> ProductStorage::byId(DbConnection &c, const QString &id) {
    const auto &t = products();
    return t.selectOne(c, t.id.eq(id));
}

std::map<QString, Product> ProductStorage::byIds(DbConnection &c, const std::vector<QString> &ids) {
    std::map<QString, Product> out;
    std::set<QString> seen;
    std::vector<QString> wanted;
    for (const QString &id : ids) {
        // Ids {"a", "", "a", "b"} leave "a" and "b". When nothing is left, the query is skipped.
        if (id.isEmpty() || !seen.insert(id).second) continue;
        wanted.push_back(id);
    }
    if (wanted.empty()) return out;
    const auto &t = products();
    for (Product &row : t.select(c, t.id.isIn(wanted))) {
        // The key is copied out first because the row itself is moved into the map.
        QString key = row.id;
        out.insert_or_assign(std::move(key), std::move(row));
    }
    return out;
}

std::vector<PosPriceList> ProductStorage::priceLists(DbConnection &c) {
    const std::optional<QString> stored = db::syncMetaValue(c, QStringLiteral("v2_price_lists"));
    if (!stored || stored->isEmpty()) return {};
    // Keeps the bytes alive for the view while they are decoded.
    const std::string text = stored->toStdString();
    return PosPriceList::decode(std::string_view(text));
}

EffectivePrice ProductStorage::priceFor(DbConnection &c, const Product &product,
                                        std::optional<std::int64_t> priceListId,
                                        const std::vector<PosPriceList> *lists) {
    if (!priceListId) return {product.salePrice};
    // Declared outside the block below because `lists` points to it until the price is worked out.
    std::vector<PosPriceList> read;
    if (!lists) {
        read = priceLists(c);
        lists = &read;
    }
    const std::string prices = product.pricesJson.toStdString();
    const std::string units = product.unitsJson.toStdString();
    const PosPricing pricing = PosPricing::fromJson(*lists, prices, units);
    // Tests whether a price exists, not its size, so a price of 0 counts as found. Otherwise a
    // product selling at 10 with a "product_prices" row of 8 for this list costs 8, and without
    // that row 10.
    if (const std::optional<double> price = pricing.price(priceListId, std::nullopt, 1)) return {*price};
    const auto &pp = ProductPricesTable::instance();
    if (const auto row = pp.selectOne(c, pp.productId.eq(product.id) && pp.priceId.eq(*priceListId)))
        return {row->salePrice};
    return {product.salePrice};
}

std::map<QString, double> ProductStorage::pricesFor(DbConnection &c, const std::vector<Product> &list,
                                                    std::optional<std::int64_t> priceListId) {
    std::map<QString, double> out;
    if (!priceListId) {
        for (const Product &p : list) out.insert_or_assign(p.id, p.salePrice);
        return out;
    }
    // Read once and shared, so that priceFor does not fetch and decode the lists again for each
    // product. It may still query "product_prices" for each one.
    const std::vector<PosPriceList> lists = priceLists(c);
    for (const Product &p : list) out.insert_or_assign(p.id, priceFor(c, p, priceListId, &lists).price);
    return out;
}

ProductsCompanion ProductStorage::companionFromApi(const Json &item, const QDateTime &now) {
    // The type check comes first: nothing is built or written for an unusable group.
    const std::optional<std::int64_t> groupId = groupIdOf(item);
    ProductsCompanion change = ProductsCompanion::insert(QString::fromStdString(asString(jsonField(item, "id"))));
    change.name = QString::fromStdString(asString(jsonField(item, "name")));
    // emplace marks the column as present even when the value inside is null, so a field missing
    // from the item clears what an earlier upsert stored.
    change.nameEn.emplace(trimmedOrNull(item, "name_en"));
    change.nameHe.emplace(trimmedOrNull(item, "name_he"));
    change.barcode.emplace(trimmedOrNull(item, "barcode"));
    change.unit.emplace(trimmedOrNull(item, "unit"));
    // The sale price is the one number with a default: missing or unreadable it becomes 0, while
    // the minimum price and the quantity stay null.
    change.salePrice = numberOrText(jsonField(item, "sale_price")).value_or(0.0);
    change.minSalePrice.emplace(numberOrText(jsonField(item, "min_sale_price")));
    change.quantity.emplace(numberOrText(jsonField(item, "quantity")));
    change.groupId.emplace(groupId);
    change.syncedAt.emplace(now);
    return change;
}

Product ProductStorage::upsertFromApi(DbConnection &c, const Json &item) {
    // Throws for an unusable group before the upsert, so the stored row stays untouched.
    const ProductsCompanion change = companionFromApi(item, QDateTime::currentDateTime());
    products().upsert(c, change);
    // Read back because the item carries only some of the columns; the caller gets the row as it
    // now stands, the others included.
    std::optional<Product> stored = byId(c, *change.id);
    if (!stored) throw std::runtime_error(kProductNotSavedMessage);
    return std::move(*stored);
}

void ProductStorage::clearCatalog(DbConnection &c) {
    // Rows go before those they refer to: quick entries and prices before products, products
    // before groups, items before promotions. A failure midway rolls everything back, so no
    // half-emptied catalog remains.
    c.transaction([&] {
        QuickProductsTable::instance().deleteWhere(c);
        ProductPricesTable::instance().deleteWhere(c);
        products().deleteWhere(c);
        ProductGroupsTable::instance().deleteWhere(c);
        PriceTypesTable::instance().deleteWhere(c);
        PromotionItemsTable::instance().deleteWhere(c);
        PromotionsTable::instance().deleteWhere(c);
        PrintTemplatesTable::instance().deleteWhere(c);
        // The staff PIN lockouts are no catalog data: clearing the catalog must not lift them.
        const auto &meta = SyncMetaTable::instance();
        // This also removes "v2_price_lists", so priceLists returns nothing until it is stored
        // again.
        meta.deleteWhere(c, meta.key.ne(QStringLiteral("rst.pin_failures")));
    });
}

std::vector<Customer> ProductStorage::searchCustomers(DbConnection &c, const QString &query) {
    const auto &t = CustomersTable::instance();
    const QString text = query.trimmed();
    // Left empty for a blank query, which makes the select take all customers up to the limit.
    db::Expr where;
    if (!text.isEmpty()) {
        const QString pattern = db::likeContaining(text);
        where = db::likeEscaped(t.name, pattern) || db::likeEscaped(t.mobile, pattern) ||
                db::likeEscaped(t.code, pattern);
    }
    return t.select(c, where, {t.name.asc()}, kCustomerSearchLimit);
}

std::optional<Customer> ProductStorage::customerById(DbConnection &c, std::int64_t id) {
    const auto &t = CustomersTable::instance();
    return t.selectOne(c, t.id.eq(id));
}

void ProductStorage::upsertCustomer(DbConnection &c, const CustomersCompanion &change) {
    CustomersTable::instance().upsert(c, change);
}

}  // namespace kelu
