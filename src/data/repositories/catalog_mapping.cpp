/*
 * Turns the JSON sections of a catalog reply into rows for the local tables. Each section method
 * walks its list through the tolerant readers in the catalog namespace and, for most sections,
 * skips an element that has no id instead of failing the whole download. Products take two steps:
 * CatalogMapping::product fills a CatalogProduct holding UTF-8 texts and ready-made JSON, and
 * productRow and priceRows later turn that into database rows. Base prices and price-list prices
 * share one selection rule, basePrice. Rows that carry a sync time take it from the caller's
 * `now`, so one run can stamp them alike.
 */
#include "data/repositories/catalog_mapping.h"

#include "core/utils/secure_url.h"
#include "data/repositories/catalog_readers.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

namespace kelu {

using catalog::at;

namespace {

// A nullable column's value, present even when it is NULL.
template <typename T> db::Value<std::optional<T>> nullable(std::optional<T> value) {
    return db::Value<std::optional<T>>(std::in_place, std::move(value));
}

// Gives no value in three cases: the JSON holds no text, secureUrl returns nothing, or it returns
// an empty text. Callers can therefore test the result once to decide on a fallback.
std::optional<QString> securedUrl(const Json &value) {
    const std::optional<QString> url = catalog::strOrNull(value);
    if (!url) return std::nullopt;
    const std::optional<std::string> secured = secureUrl(url->toStdString());
    if (!secured || secured->empty()) return std::nullopt;
    return QString::fromStdString(*secured);
}

QString orDefault(QString text, const char *fallback) {
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

// Compact text with no indentation. The replace handler puts U+FFFD in place of invalid UTF-8,
// where the default handler would throw and abort the whole mapping because of one bad string.
QString jsonText(const Json &value) {
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace

// Rows keep the order of the reply. Nullable columns are set even when the source has no value, so
// the row carries an explicit NULL for them.
std::vector<ProductGroupsCompanion> CatalogMapping::groups(const Json &groups, const QDateTime &now) {
    std::vector<ProductGroupsCompanion> rows;
    for (const Json &element : catalog::list(groups)) {
        const Json &group = catalog::map(element);
        const auto id = catalog::intOrNull(at(group, "id"));
        if (!id) continue;
        ProductGroupsCompanion row;
        row.id = *id;
        row.name = catalog::str(at(group, "name"));
        row.nameEn = nullable(catalog::strOrNull(at(group, "name_en")));
        row.nameHe = nullable(catalog::strOrNull(at(group, "name_he")));
        std::optional<QString> image = securedUrl(at(group, "image_url"));
        // The path is used both when there is no image URL and when securedUrl gave none for it.
        if (!image) image = catalog::strOrNull(at(group, "image_path"));
        row.imageUrl = nullable(std::move(image));
        row.syncedAt = nullable(std::optional<QDateTime>(now));
        rows.push_back(std::move(row));
    }
    return rows;
}

namespace {

std::string dumped(const Json &value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Callers go on to write a key into the result, and indexing a string, number or array by key
// throws. A malformed slot is therefore overwritten with {} in place, and the reference returned
// points into the caller's tree.
Json &emptyObjectIn(Json &slot) {
    if (!slot.is_object()) slot = Json::object();
    return slot;
}

} // namespace

// An entry counts as being for a unit as soon as its item_unit_id is not null, whatever the value
// is. basePrice passes over such entries while it has any other.
CatalogMapping::PriceEntry CatalogMapping::priceEntry(const Json &element) {
    const Json &entry = catalog::map(element);
    return PriceEntry{catalog::num(at(entry, "min_qty")), catalog::num(at(entry, "price")),
                      !at(entry, "item_unit_id").is_null()};
}

// Picks the price of the smallest quantity among entries not tied to a unit, or the smallest
// quantity overall when all are tied to one; an empty range gives 0. Example as (quantity, price):
// (10, 4), (1, 5 for a unit), (1, 6) sorts to (1, 5 for a unit), (1, 6), (10, 4) and yields 6. The
// range is reordered in place, so callers must pass entries they own and whose order they no
// longer need.
double CatalogMapping::basePrice(PriceEntry *first, PriceEntry *last) {
    if (first == last) return 0;
    // By quantity, entries of the same quantity in their order: an insertion sort, as the lists
    // are short (a stable sort would take a buffer from the heap for each product).
    const std::size_t size = std::size_t(last - first);
    for (std::size_t i = 1; i < size; ++i) {
        const PriceEntry entry = first[i];
        std::size_t j = i;
        // The strict comparison stops at an equal quantity, so entries with the same min_qty stay
        // in their received order and the earlier one wins below.
        for (; j > 0 && entry.minQty < first[j - 1].minQty; --j) first[j] = first[j - 1];
        first[j] = entry;
    }
    for (const PriceEntry *entry = first; entry != last; ++entry) {
        if (!entry->forAUnit) return entry->price;
    }
    return first->price;
}

// Taken by value because the sort reorders the entries; a caller that passes a copy keeps its own
// order.
double CatalogMapping::basePrice(std::vector<PriceEntry> entries) {
    return basePrice(entries.data(), entries.data() + entries.size());
}

double CatalogMapping::basePrice(const Json &entries) {
    const Json &list = catalog::list(entries);
    std::vector<PriceEntry> read;
    read.reserve(list.size());
    for (const Json &entry : list) read.push_back(priceEntry(entry));
    return basePrice(std::move(read));
}

// Consumes the element: its units are rewritten in place before being dumped, which is why it
// takes an rvalue. The order matters, as unitsJson must be written after the barcodes are added to
// the units. An empty id gives no product, and the check comes before any of that work.
std::optional<CatalogProduct> CatalogMapping::product(Json &&element) {
    if (!element.is_object()) return std::nullopt;  // an element that is no object has no id
    Json &item = element;
    CatalogProduct row;
    row.id = catalog::utf8(at(item, "id"));
    if (row.id.empty()) return std::nullopt;

    // Barcode texts, and the barcodes elements they came from (for the units).
    const Json &barcodeList = catalog::list(at(item, "barcodes"));
    // Kept in received order, since the first becomes the main barcode and the rest become
    // altBarcodes. Repeated codes are not removed.
    std::vector<std::string> barcodes;
    for (const Json &entry : barcodeList) {
        std::string code = catalog::utf8(at(catalog::map(entry), "barcode"));
        if (!code.empty()) barcodes.push_back(std::move(code));
    }

    // The units as received, each given the barcodes of its own id (in place: the element is
    // ours), and the default one among them.
    const Json *defaultUnit = nullptr;
    const Json *firstUnit = nullptr;
    const auto units = item.find("units");
    if (units != item.end() && units->is_array()) {
        for (Json &entry : *units) {
            Json &unit = emptyObjectIn(entry);
            const auto unitId = catalog::intOrNull(at(unit, "id"));
            Json codes = Json::array();
            for (const Json &barcodeEntry : barcodeList) {
                const Json &barcode = catalog::map(barcodeEntry);
                // Both sides are optionals, and two empty ones compare equal. A unit without an id
                // therefore receives the barcodes that name no unit, while a unit with id 5 gets
                // only those whose item_unit_id is 5.
                if (catalog::intOrNull(at(barcode, "item_unit_id")) != unitId) continue;
                std::string code = catalog::utf8(at(barcode, "barcode"));
                if (!code.empty()) codes.push_back(std::move(code));
            }
            // Replaces whatever "barcodes" the unit arrived with, and leaves an empty array when
            // none match, so the key is present in each stored unit.
            unit["barcodes"] = std::move(codes);
        }
        // A separate pass, because this one stops at the first default unit while the pass above
        // has to reach all of them. The pointers kept here refer to elements of the units array,
        // so that array must not be resized before the name and code are read below.
        for (const Json &unit : *units) {
            if (!firstUnit) firstUnit = &unit;
            if (catalog::flag(at(unit, "is_default_sales"))) {
                defaultUnit = &unit;
                break;
            }
        }
        row.unitsJson = dumped(*units);
    } else {
        row.unitsJson = "[]";
    }
    // With no unit flagged as default the first one stands in; with no units at all the pointer
    // stays null and unit and unitEn stay unset.
    if (!defaultUnit) defaultUnit = firstUnit;

    // Every price entry, the list prices after the item's own, as one array's text.
    const Json &priceEntries = catalog::list(at(item, "prices"));
    const Json &listPrices = catalog::list(at(item, "list_prices"));
    row.pricesJson = dumped(priceEntries);
    // Joins two dumped arrays as text, without building a merged tree. For "[a]" and "[b,c]" the
    // closing bracket of the first becomes a comma and the second is appended from its index 1,
    // giving "[a,b,c]". Both must be non-empty for this: an empty first array would give "[,b,c]",
    // and an empty second "[a,]".
    if (!listPrices.empty()) {
        std::string more = dumped(listPrices);
        if (priceEntries.empty()) {
            row.pricesJson = std::move(more);
        } else {
            row.pricesJson.back() = ',';
            row.pricesJson.append(more, 1, std::string::npos);
        }
    }

    row.name = catalog::utf8(at(item, "name"));
    row.nameEn = catalog::utf8OrNull(at(item, "name_en"));
    row.nameHe = catalog::utf8OrNull(at(item, "name_he"));
    if (!barcodes.empty()) row.barcode = barcodes.front();
    // The main barcode was copied out above, so moving the others from index 1 leaves it intact.
    // With fewer than two codes altBarcodes stays unset instead of holding "[]".
    if (barcodes.size() >= 2) {
        Json more = Json::array();
        for (std::size_t i = 1; i < barcodes.size(); ++i) more.push_back(std::move(barcodes[i]));
        row.altBarcodes = dumped(more);
    }
    if (defaultUnit) {
        row.unit = catalog::utf8OrNull(at(*defaultUnit, "name"));
        row.unitEn = catalog::utf8OrNull(at(*defaultUnit, "code"));
    }
    // Only the item's own prices count here. List prices go into pricesJson and listPrices but
    // never change the sale price.
    row.salePrice = basePrice(priceEntries);
    row.thumbnail = secureUrl(catalog::utf8OrNull(at(item, "image_url")));
    // An empty address is stored as no thumbnail, so the column becomes NULL instead of an empty
    // text.
    if (row.thumbnail && row.thumbnail->empty()) row.thumbnail.reset();
    row.groupId = catalog::intOrNull(at(item, "group_id"));
    row.taxRate = catalog::num(at(item, "tax_rate"));
    row.trackStock = catalog::flag(at(item, "track_stock"), true);

    // Price-list prices: grouped by price list, groups in the order of their first entry.
    std::vector<std::pair<std::int64_t, PriceEntry>> listEntries;
    // An entry without a price_list_id cannot be assigned to a list and is left out here, though
    // it is still part of pricesJson.
    for (const Json &entry : listPrices) {
        if (const auto listId = catalog::intOrNull(at(catalog::map(entry), "price_list_id")))
            listEntries.emplace_back(*listId, priceEntry(entry));
    }
    row.listPrices = listPricesOf(listEntries);
    return row;
}

std::vector<std::pair<std::int64_t, double>>
CatalogMapping::listPricesOf(const std::vector<std::pair<std::int64_t, PriceEntry>> &entries) {
    std::vector<std::pair<std::int64_t, double>> out;
    listPricesOf(entries, out);
    return out;
}

// Gives one price per list, in order of first appearance. Entries (7, a), (3, b), (7, c) yield
// list 7 with the base price of a and c, then list 3 with that of b. Earlier contents of `out` are
// dropped, but its storage can be reused by the next product.
void CatalogMapping::listPricesOf(const std::vector<std::pair<std::int64_t, PriceEntry>> &entries,
                                  std::vector<std::pair<std::int64_t, double>> &out) {
    out.clear();
    // Entries are copied here because basePrice sorts its range and `entries` is const. Being
    // thread_local, the buffer keeps its capacity between calls without being shared across
    // threads, and it must be cleared for each list.
    thread_local std::vector<PriceEntry> group;  // one list's entries in their order, taken list by list
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::int64_t listId = entries[i].first;
        // The output doubles as the record of lists already handled, so a later entry of the same
        // list does not start a second group. The search is linear, which suits a small number of
        // lists.
        if (std::any_of(out.begin(), out.end(), [&](const auto &done) { return done.first == listId; })) continue;
        group.clear();
        for (std::size_t j = i; j < entries.size(); ++j)
            if (entries[j].first == listId) group.push_back(entries[j].second);
        out.emplace_back(listId, basePrice(group.data(), group.data() + group.size()));
    }
}

// The buffers are moved out before the reset, since assigning a fresh product over them could
// release their storage. They still hold the old text at that point, so they are cleared before
// being moved back. The optional texts keep no room and simply become unset.
void CatalogProduct::clearKeepingRoom() {
    // Everything as a new product has it, then the long texts and the list given their room back.
    std::string keptName = std::move(name), keptUnits = std::move(unitsJson), keptPrices = std::move(pricesJson);
    std::vector<std::pair<std::int64_t, double>> keptLists = std::move(listPrices);
    *this = CatalogProduct();
    keptName.clear();
    keptUnits.clear();
    keptPrices.clear();
    keptLists.clear();
    name = std::move(keptName);
    unitsJson = std::move(keptUnits);
    pricesJson = std::move(keptPrices);
    listPrices = std::move(keptLists);
}

// Here the UTF-8 texts become QString. The product itself is left unchanged, so priceRows can be
// called before or after.
ProductsCompanion CatalogProduct::productRow(const QDateTime &now) const {
    const auto text = [](const std::optional<std::string> &value) -> std::optional<QString> {
        if (!value) return std::nullopt;
        return QString::fromStdString(*value);
    };
    ProductsCompanion row;
    row.id = QString::fromStdString(id);
    row.name = QString::fromStdString(name);
    row.nameEn = nullable(text(nameEn));
    row.nameHe = nullable(text(nameHe));
    row.barcode = nullable(text(barcode));
    row.altBarcodes = nullable(text(altBarcodes));
    row.unit = nullable(text(unit));
    row.unitEn = nullable(text(unitEn));
    row.salePrice = salePrice;
    // The empty optional is wrapped so that the row carries an explicit NULL quantity;
    // CatalogProduct supplies none.
    row.quantity = nullable(std::optional<double>());
    row.thumbnail = nullable(text(thumbnail));
    row.groupId = nullable(groupId);
    row.isParent = false;
    row.taxRate = taxRate;
    row.trackStock = trackStock;
    row.unitsJson = QString::fromStdString(unitsJson);
    row.pricesJson = QString::fromStdString(pricesJson);
    row.syncedAt = nullable(std::optional<QDateTime>(now));
    return row;
}

// Repeats the product's id on each row. listPricesOf yields a list only once, so the pairs of
// product and list are unique within the result.
std::vector<ProductPricesCompanion> CatalogProduct::priceRows() const {
    std::vector<ProductPricesCompanion> rows;
    rows.reserve(listPrices.size());
    for (const auto &[listId, price] : listPrices) {
        ProductPricesCompanion row;
        row.productId = QString::fromStdString(id);
        row.priceId = listId;
        row.salePrice = price;
        rows.push_back(std::move(row));
    }
    return rows;
}

// product() modifies what it is given and the input is const, so each element is deep-copied
// first. Elements without an id are dropped, and the result may be shorter than the list.
CatalogItemRows CatalogMapping::items(const Json &items) {
    CatalogItemRows rows;
    const Json &list = catalog::list(items);
    rows.products.reserve(list.size());
    for (const Json &element : list) {
        if (auto row = product(Json(element))) rows.products.push_back(std::move(*row));
    }
    return rows;
}

// Credit limit and balance stay as text and are not turned into floating point. An empty policy
// becomes "allow" and an empty balance "0", while the nullable columns keep NULL to mean no value.
std::vector<CustomersCompanion> CatalogMapping::customers(const Json &customers, const QDateTime &now) {
    std::vector<CustomersCompanion> rows;
    for (const Json &element : catalog::list(customers)) {
        const Json &customer = catalog::map(element);
        const auto id = catalog::intOrNull(at(customer, "id"));
        if (!id) continue;
        CustomersCompanion row;
        row.id = *id;
        row.code = catalog::str(at(customer, "code"));
        row.name = catalog::str(at(customer, "name"));
        row.mobile = nullable(catalog::strOrNull(at(customer, "mobile")));
        row.currency = nullable(catalog::strOrNull(at(customer, "currency")));
        row.priceListId = nullable(catalog::intOrNull(at(customer, "price_list_id")));
        row.creditLimit = nullable(catalog::strOrNull(at(customer, "credit_limit")));
        row.creditPolicy = orDefault(catalog::str(at(customer, "credit_policy")), "allow");
        row.balance = orDefault(catalog::str(at(customer, "balance")), "0");
        row.syncedAt = nullable(std::optional<QDateTime>(now));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Product ids are collected as text and customer ids as integers, matching the id types of their
// rows. A customer id that cannot be read as an integer is skipped.
CatalogRemovals CatalogMapping::removals(const Json &removed) {
    CatalogRemovals out;
    const Json &object = catalog::map(removed);
    for (const Json &id : catalog::list(at(object, "items"))) out.products.push_back(catalog::str(id));
    for (const Json &id : catalog::list(at(object, "customers"))) {
        if (const auto value = catalog::intOrNull(id)) out.customers.push_back(*value);
    }
    return out;
}

std::vector<QuickProductsCompanion> CatalogMapping::quickProducts(const Json &quickProducts) {
    std::vector<QuickProductsCompanion> rows;
    std::int64_t next = 1;
    for (const Json &element : catalog::list(quickProducts)) {
        const Json &entry = catalog::map(element);
        const auto itemId = catalog::intOrNull(at(entry, "item_id"));
        if (!itemId) continue;
        QuickProductsCompanion row;
        // Numbers are handed out only to kept entries, so they run from 1 without gaps: if the
        // second of three entries has no item_id, the others get 1 and 2. They depend on position
        // in this reply and do not identify an entry across downloads.
        row.id = next++;
        row.sortOrder = catalog::intOrNull(at(entry, "sort_order")).value_or(0);
        row.productId = QString::number(*itemId);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Lets differently spelled keys be looked up in one form: "Prom_Id", "prom-id" and "PROMID" all
// become "promid". Only ASCII letters are lowered, and only the keys of the top level change;
// nested values are copied as they are. When two keys fold to the same name, the one iterated
// later wins.
Json CatalogMapping::runTogetherKeys(const Json &object) {
    Json out = Json::object();
    for (auto it = catalog::map(object).begin(); it != catalog::map(object).end(); ++it) {
        std::string key;
        key.reserve(it.key().size());
        for (char ch : it.key()) {
            if (ch == '_' || ch == '-' || ch == ' ') continue;
            key.push_back(ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch);
        }
        out[key] = it.value();
    }
    return out;
}

// Keys are looked up in their folded form, so a newly read field must be named in lower case
// without separators. When an id occurs twice, the later promotion replaces the earlier one but
// keeps its position. Item rows are built only after the loop, so none remain from a replaced
// promotion.
CatalogPromotionRows CatalogMapping::promotions(const Json &promotions, const QDateTime &now) {
    CatalogPromotionRows out;
    std::map<std::int64_t, std::size_t> indexById;
    std::vector<std::vector<QString>> itemsByIndex;
    for (const Json &element : catalog::list(promotions)) {
        const Json promotion = runTogetherKeys(element);
        const auto id = catalog::intOrNull(at(promotion, "promid"));
        if (!id) continue;
        PromotionsCompanion row;
        row.promId = *id;
        row.promName = catalog::str(at(promotion, "promname"));
        row.promType = catalog::intOrNull(at(promotion, "promtype")).value_or(0);
        // Not read from the reply: a promotion that is present in it is stored as active.
        row.isActive = true;
        row.prio = catalog::intOrNull(at(promotion, "prio")).value_or(0);
        row.x = nullable(catalog::numOrNull(at(promotion, "x")));
        row.y = nullable(catalog::numOrNull(at(promotion, "y")));
        row.z = nullable(catalog::numOrNull(at(promotion, "z")));
        row.fromDate = nullable(catalog::dateOrNull(at(promotion, "fromdate")));
        row.toDate = nullable(catalog::dateOrNull(at(promotion, "todate")));
        row.lastUdate = nullable(catalog::dateOrNull(at(promotion, "lastudate")));
        row.set1AllItems = catalog::flag(at(promotion, "set1allitems"));
        row.cardOnly = catalog::flag(at(promotion, "cardonly"));
        row.excludeOther = catalog::flag(at(promotion, "excludeother"));
        row.onlyOnePerInv = catalog::flag(at(promotion, "onlyoneperinv"));
        row.promCountPerInv = nullable(catalog::numOrNull(at(promotion, "promcountperinv")));
        row.syncedAt = nullable(std::optional<QDateTime>(now));

        std::vector<QString> items;
        std::set<QString> seen;
        for (const Json &item : catalog::list(at(promotion, "items"))) {
            QString productId = catalog::str(item);
            // The set only detects repeats, while the vector keeps the received order. With one
            // item list per promotion id, no pair of promotion and product is output twice.
            if (productId.isEmpty() || !seen.insert(productId).second) continue;
            items.push_back(std::move(productId));
        }

        const auto found = indexById.find(*id);
        if (found == indexById.end()) {
            // The size is read before the push, so it is the index the new row is about to take.
            // Both vectors grow together here, and the replacing branch writes to the same index
            // in both; the final loop relies on that pairing.
            indexById.emplace(*id, out.promotions.size());
            out.promotions.push_back(std::move(row));
            itemsByIndex.push_back(std::move(items));
        } else {
            out.promotions[found->second] = std::move(row);
            itemsByIndex[found->second] = std::move(items);
        }
    }
    for (std::size_t i = 0; i < out.promotions.size(); ++i) {
        for (const QString &productId : itemsByIndex[i]) {
            PromotionItemsCompanion item;
            // The dereference relies on promId having been set on each row that was stored above.
            item.promId = *out.promotions[i].promId;
            item.productId = productId;
            out.items.push_back(std::move(item));
        }
    }
    return out;
}

// Empty document type, paper size and language fall back to "invoice", "80mm" and "ar", so those
// columns never hold an empty text.
std::vector<PrintTemplatesCompanion> CatalogMapping::printTemplates(const Json &templates, const QDateTime &now) {
    std::vector<PrintTemplatesCompanion> rows;
    for (const Json &element : catalog::list(templates)) {
        const Json &entry = catalog::map(element);
        const auto id = catalog::intOrNull(at(entry, "id"));
        if (!id) continue;
        PrintTemplatesCompanion row;
        row.id = *id;
        row.name = catalog::str(at(entry, "name"));
        row.docType = orDefault(catalog::str(at(entry, "doc_type")), "invoice");
        row.paperSize = orDefault(catalog::str(at(entry, "paper_size")), "80mm");
        row.lang = orDefault(catalog::str(at(entry, "lang")), "ar");
        row.isDefault = catalog::flag(at(entry, "is_default"));
        const Json &definition = at(entry, "definition");
        // A null definition is stored as an empty object, so the column holds JSON text in either
        // case. Any other value is serialised again, so its spacing may differ from what was
        // received.
        row.definitionJson = definition.is_null() ? QStringLiteral("{}") : jsonText(definition);
        row.html = nullable(catalog::strOrNull(at(entry, "html")));
        row.syncedAt = nullable(std::optional<QDateTime>(now));
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace kelu
