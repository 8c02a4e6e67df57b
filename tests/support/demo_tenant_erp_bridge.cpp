/*
 * Feeds the back office's records into the catalog that the till downloads. tillShopOfErp turns
 * the shop's catalog into the starting one by running tillCatalogWithErp over the whole store, and
 * bridgeErpToTill keeps the result as the sales tenant's bootstrap, notes each item's JSON text
 * and wraps the download route. On each request the wrapper lends the tenant a catalog merged with
 * the store as it stands then, runs the earlier handler and puts the plain catalog back. The
 * bridge is laid after the demo's route is installed and the store is seeded.
 */
#include "support/demo_tenant_erp_bridge.h"

#include "support/tenant_api_root.h"

#include <algorithm>
#include <set>

namespace kelu {

namespace {

// A non-numeric id, an unknown collection and an id without a match all give null, so callers test
// the result. The pointer leads into the store's own list and is good only until that list
// changes.
const Json *erpRecord(const ErpStore &store, const std::string &collection, const Json &id) {
    if (!id.is_number()) return nullptr;
    const auto found = store.records.find(collection);
    if (found == store.records.end()) return nullptr;
    for (const Json &record : found->second) {
        if (asInt(jsonField(record, "id")) == asInt(id)) return &record;
    }
    return nullptr;
}

// A missing collection reads as an empty one. That list is static because a reference is returned
// and must outlive the call.
const std::vector<Json> &erpList(const ErpStore &store, const std::string &collection) {
    static const std::vector<Json> none;
    const auto found = store.records.find(collection);
    return found == store.records.end() ? none : found->second;
}

// The price of the item in the default sales list, the till's own price.
std::optional<double> erpRetailPrice(const ErpStore &store, const Json &item) {
    // The first numeric price in the default sales list is taken, whatever else its entry says. No
    // price gives nullopt, which leaves the till's product with an empty price list rather than a
    // price of 0.
    for (const Json &list : erpList(store, "price-lists")) {
        if (!asBool(jsonField(list, "is_default")) || asString(jsonField(list, "type")) != "sales") continue;
        const Json &prices = jsonField(item, "prices");
        if (!prices.is_array()) return std::nullopt;
        for (const Json &entry : prices) {
            if (jsonField(entry, "price_list_id") == jsonField(list, "id") && jsonField(entry, "price").is_number())
                return asDouble(jsonField(entry, "price"));
        }
    }
    return std::nullopt;
}

// The till's product of a back-office item under the id: the base unit and the conversion units
// (ids of their own per item), each barcode under its unit, the retail price and the tax rate.
Json tillItemOfErp(const ErpStore &store, const Json &item, const Json &tillId) {
    // Unit ids derive from the item's id, so they repeat from one download to the next while the
    // unit order stands. Item 7 gets 701, 702 and on; item 8 starts at 801, which leaves room for
    // 100 units each.
    const std::int64_t unitBase = asInt(jsonField(item, "id")) * 100;
    std::map<std::int64_t, std::int64_t> unitIds;  // back-office unit id -> the till's unit id
    Json units = Json::array();
    // The base unit is the default for sales only when no conversion claims that, so this is
    // settled before the base row is written.
    bool conversionSells = false;
    const Json &conversions = jsonField(item, "units");
    if (conversions.is_array()) {
        for (const Json &unit : conversions) conversionSells = conversionSells || asBool(jsonField(unit, "is_default_sales"));
    }
    // The id is worked out before the unit enters the map: for item 7 the base unit gets 701 and
    // the first conversion 702. A unit unknown to the store keeps its row, with a null name and
    // code.
    const auto unitRow = [&](const Json &unitId, double factor, bool sells) {
        const Json *known = erpRecord(store, "units", unitId);
        const std::int64_t id = unitBase + std::int64_t(unitIds.size()) + 1;
        unitIds[asInt(unitId)] = id;
        units.push_back(Json{{"id", id}, {"name", known ? jsonField(*known, "name") : Json()},
                             {"code", known ? jsonField(*known, "code") : Json()}, {"factor", factor}, {"is_default_sales", sells}});
    };
    const Json &base = jsonField(item, "base_unit_id");
    if (base.is_number()) unitRow(base, 1, !conversionSells);
    if (conversions.is_array()) {
        for (const Json &unit : conversions) {
            unitRow(jsonField(unit, "unit_id"), asDouble(jsonField(unit, "factor")), asBool(jsonField(unit, "is_default_sales")));
        }
    }
    Json barcodes = Json::array();
    if (const Json &codes = jsonField(item, "barcodes"); codes.is_array()) {
        for (const Json &code : codes) {
            const Json &unit = jsonField(code, "unit_id");
            // A barcode that names no unit belongs to the base unit; one whose unit has no row is
            // still sent, with a null item_unit_id.
            const auto found = unitIds.find(asInt(unit.is_number() ? unit : base));
            barcodes.push_back(Json{{"barcode", jsonField(code, "barcode")},
                                    {"item_unit_id", found != unitIds.end() ? Json(found->second) : Json()}});
        }
    }
    Json prices = Json::array();
    if (const std::optional<double> price = erpRetailPrice(store, item))
        prices.push_back(Json{{"min_qty", 1}, {"price", *price}, {"item_unit_id", nullptr}});
    const Json *tax = erpRecord(store, "tax-groups", jsonField(item, "tax_group_id"));
    return Json{{"id", tillId},
                {"name", jsonField(item, "name")},
                {"name_en", jsonField(item, "name_en")},
                {"name_he", nullptr},
                {"group_id", jsonField(item, "group_id")},
                {"tax_rate", tax ? asDouble(jsonField(*tax, "total_rate")) : 0.0},
                {"track_stock", asBool(jsonField(item, "track_stock"), true)},
                {"image_url", jsonField(item, "image_url")},
                {"barcodes", std::move(barcodes)},
                {"units", std::move(units)},
                {"prices", std::move(prices)},
                {"list_prices", Json::array()}};
}

// A back-office promotion as the till's download carries it, its items under the till's ids.
Json tillPromotionOfErp(const Json &promotion, const Json &items) {
    return Json{{"PromID", jsonField(promotion, "id")},
                {"PromName", jsonField(promotion, "name")},
                {"PromType", jsonField(promotion, "type")},
                {"Prio", jsonField(promotion, "priority")},
                {"X", jsonField(promotion, "x")},
                {"Y", jsonField(promotion, "y")},
                {"Z", jsonField(promotion, "z")},
                {"FromDate", jsonField(promotion, "from_date")},
                {"ToDate", jsonField(promotion, "to_date")},
                {"Set1AllItems", asBool(jsonField(promotion, "all_items")) ? 1 : 0},
                {"CardOnly", asBool(jsonField(promotion, "card_only")) ? 1 : 0},
                {"ExcludeOther", asBool(jsonField(promotion, "exclude_other")) ? 1 : 0},
                {"OnlyOnePerInv", asBool(jsonField(promotion, "once_per_invoice")) ? 1 : 0},
                {"PromCountPerInv", jsonField(promotion, "count_per_invoice")},
                {"Items", items}};
}

// Ids come as numbers or as text, and as plain text 12 and "12" compare equal.
std::string idText(const Json &id) { return id.is_string() ? id.get<std::string>() : id.dump(); }

// The till's id of each barcode of its catalog, and so of a back-office item with one of them.
class TillIds {
public:
    // emplace leaves an existing entry alone, so of two products with the same barcode the first
    // in the catalog keeps it. Ids are copied, so the shop may change afterwards.
    explicit TillIds(const Json &shop) {
        if (const Json &own = jsonField(shop, "items"); own.is_array()) {
            for (const Json &item : own) {
                const Json &codes = jsonField(item, "barcodes");
                if (!codes.is_array()) continue;
                for (const Json &code : codes) _ofBarcode.emplace(asString(jsonField(code, "barcode")), jsonField(item, "id"));
            }
        }
    }
    // Tries the barcodes in the item's own order. On nullopt the catalog falls back to the
    // back-office id, while a promotion leaves the item out.
    std::optional<Json> of(const Json &item) const {
        if (const Json &codes = jsonField(item, "barcodes"); codes.is_array()) {
            for (const Json &code : codes) {
                const auto found = _ofBarcode.find(asString(jsonField(code, "barcode")));
                if (found != _ofBarcode.end()) return found->second;
            }
        }
        return std::nullopt;
    }

private:
    std::map<std::string, Json> _ofBarcode;
};

bool isCustomer(const Json &party) {
    const Json &roles = jsonField(party, "roles");
    return roles.is_array() && std::find(roles.begin(), roles.end(), Json("customer")) != roles.end();
}

}  // namespace

Json tillShopOfErp(const Json &shop, const ErpStore &store) {
    // With nothing laid, each item of the store counts as changed, so all are converted or dropped
    // in one pass. Products of the shop that no back-office item replaces stay in the catalog.
    Json catalog = tillCatalogWithErp(shop, shop, store, {});
    // The back office's promotions are added to each download; the shop's own made-up ones go.
    catalog["promotions"] = Json::array();
    // The pass above lists items out of use as removed; a starting catalog just lacks them, so the
    // list is emptied.
    catalog["removed"] = Json{{"items", Json::array()}, {"customers", Json::array()}};
    Json groups = Json::array();
    Json allowed = Json::array();
    for (const Json &group : erpList(store, "item-groups")) {
        if (!asBool(jsonField(group, "is_active"), true)) continue;
        groups.push_back(Json{{"id", jsonField(group, "id")}, {"name", jsonField(group, "name")},
                              {"name_en", jsonField(group, "name_en")}, {"image_url", nullptr}});
        allowed.push_back(jsonField(group, "id"));
    }
    catalog["groups"] = std::move(groups);
    catalog["allowed_group_ids"] = std::move(allowed);
    Json customers = Json::array();
    for (const Json &party : erpList(store, "parties")) {
        if (!isCustomer(party) || !asBool(jsonField(party, "is_active"), true)) continue;
        // Amounts go out as text: a limit of 500 becomes "500", and a limit that is no number
        // becomes null.
        const Json &limit = jsonField(party, "credit_limit");
        customers.push_back(Json{{"id", jsonField(party, "id")},
                                 {"code", jsonField(party, "code")},
                                 {"name", jsonField(party, "name")},
                                 {"mobile", jsonField(party, "mobile")},
                                 {"currency", "ILS"},
                                 {"price_list_id", nullptr},
                                 {"credit_limit", limit.is_number() ? Json(limit.dump()) : Json()},
                                 {"credit_policy", jsonField(party, "credit_policy")},
                                 {"balance", "0"}});
    }
    catalog["customers"] = std::move(customers);
    // The quick products are the back office's board, under the till's ids.
    const TillIds tillIds(catalog);
    // The ids were read from the merged catalog, so a converted item is found by its barcode under
    // the id it was sent with; without a match the back-office id stands.
    Json quick = Json::array();
    int sort = 0;
    for (const Json &entry : erpList(store, "quick-items:me")) {
        const Json *item = erpRecord(store, "items", jsonField(entry, "item_id"));
        if (!item || !asBool(jsonField(*item, "is_active"), true)) continue;
        quick.push_back(Json{{"item_id", tillIds.of(*item).value_or(jsonField(*item, "id"))}, {"sort_order", sort += 10}});
    }
    catalog["quick_products"] = std::move(quick);
    // The store's tax is the back office's default tax group, the rate its items are sold at.
    for (const Json &tax : erpList(store, "tax-groups")) {
        // Of several default groups the last wins; with none the shop's own rate stays.
        if (asBool(jsonField(tax, "is_default"))) catalog["settings"]["default_tax_rate"] = jsonField(tax, "total_rate");
    }
    return catalog;
}

// Collects new or changed items, puts them in place of the reply's own, then appends the
// promotions. Because these are appended, a reply that has been through here must not come in
// again, or they would be doubled.
Json tillCatalogWithErp(Json reply, const Json &shop, const ErpStore &store, const std::map<std::int64_t, std::string> &laid) {
    const TillIds tillIds(shop);

    std::map<std::int64_t, Json> sentAs;  // back-office id -> the till's id, for the items sent
    Json made = Json::array();
    Json removed = Json::array();
    for (const Json &item : erpList(store, "items")) {
        const std::int64_t id = asInt(jsonField(item, "id"));
        const auto before = laid.find(id);
        // An item is skipped only while its whole JSON text equals the noted one. The bridge never
        // updates its notes, so an item edited once goes with each later download too, whatever
        // version the till asks from.
        if (before != laid.end() && before->second == item.dump()) continue;
        const Json tillId = tillIds.of(item).value_or(Json(id));
        sentAs[id] = tillId;
        if (!asBool(jsonField(item, "is_active"), true) || !asBool(jsonField(item, "is_sellable"), true)) {
            removed.push_back(idText(tillId));
        } else {
            made.push_back(tillItemOfErp(store, item, tillId));
        }
    }
    // Removed items are in sentAs as well, so their old rows leave the reply together with those
    // of the converted items.
    std::set<std::string> replaced;
    for (const auto &[id, tillId] : sentAs) replaced.insert(idText(tillId));
    Json items = Json::array();
    if (const Json &own = jsonField(reply, "items"); own.is_array()) {
        for (const Json &item : own) {
            if (!replaced.count(idText(jsonField(item, "id")))) items.push_back(item);
        }
    }
    for (Json &item : made) items.push_back(std::move(item));
    reply["items"] = std::move(items);
    if (!removed.empty()) {
        if (!jsonField(reply, "removed").is_object()) reply["removed"] = Json::object();
        if (!jsonField(reply["removed"], "items").is_array()) reply["removed"]["items"] = Json::array();
        for (Json &id : removed) reply["removed"]["items"].push_back(std::move(id));
    }

    Json promotions = jsonField(reply, "promotions").is_array() ? reply["promotions"] : Json::array();
    for (const Json &promotion : erpList(store, "promotions")) {
        if (!asBool(jsonField(promotion, "is_active"), true)) continue;
        Json covered = Json::array();
        if (const Json &entries = jsonField(promotion, "items"); entries.is_array()) {
            for (const Json &entry : entries) {
                const Json &itemId = jsonField(entry, "item_id");
                std::optional<Json> tillId;
                // An item sent in this reply is known by the id it went out under, even without a
                // barcode of the till's. The rest are looked up by barcode. A promotion that loses
                // all its items still goes out, with an empty list.
                if (const auto sent = sentAs.find(asInt(itemId)); sent != sentAs.end()) tillId = sent->second;
                else if (const Json *item = erpRecord(store, "items", itemId)) tillId = tillIds.of(*item);
                if (tillId) covered.push_back(idText(*tillId));
            }
        }
        promotions.push_back(tillPromotionOfErp(promotion, covered));
    }
    reply["promotions"] = std::move(promotions);
    return reply;
}

void bridgeErpToTill(TenantStandIn &api, const DemoTenant &demo, std::shared_ptr<ErpStore> store) {
    // The catalog is converted and the items are noted from the same state of the store, so the
    // first download has no item changes to add. Items seeded after this call count as new.
    demo.sales->bootstrap = tillShopOfErp(demo.sales->bootstrap, *store);
    auto laid = std::make_shared<std::map<std::int64_t, std::string>>();
    for (const Json &item : store->collection("items")) (*laid)[asInt(jsonField(item, "id"))] = item.dump();
    const std::shared_ptr<SyncTenant> sales = demo.sales;
    const QString path = kApi + QStringLiteral("/pos/bootstrap");
    const StandInHandler catalog = api.handler("GET", path);
    // The shop's catalog and delta are given the back office's records for the one request (the
    // restaurant's user still gets the menu in their place).
    api.route("GET", path, [catalog, sales, store, laid](const StandInRequest &request) {
        // Both members are kept to be put back after the reply. If the merged catalog stayed, the
        // next request would append the same promotions to it again.
        Json shop = sales->bootstrap;
        const std::function<Json(const QString &)> delta = sales->delta;
        sales->bootstrap = tillCatalogWithErp(shop, shop, *store, *laid);
        if (delta) {
            // The lambda calls the copy taken above, because sales->delta is by then this same
            // function and would call itself without end.
            sales->delta = [delta, shop, store, laid](const QString &since) {
                return tillCatalogWithErp(delta(since), shop, *store, *laid);
            };
        }
        StandInReply reply = catalog(request);
        sales->bootstrap = std::move(shop);
        sales->delta = delta;
        return reply;
    });
}

}  // namespace kelu
