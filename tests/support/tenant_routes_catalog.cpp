/*
 * Answers the catalogue's requests for items, groups, price lists, quick items, lookup lists and
 * salesmen out of JSON records held in one ErpStore. installCatalogRoutes registers the handlers;
 * each holds its own shared pointer to that store, so a write through one route shows in the next
 * read through another. A write that can be refused is checked before it changes a record, and
 * reads put derived names, rates and counts on copies, not on the stored records. seedDemoCatalog
 * fills the same collections and must run after units, items and salesmen are in the store,
 * because it adds none of these itself.
 */
#include "support/tenant_routes_catalog.h"

#include "support/erp_route_support.h"

#include "base/text/trimmed.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <variant>

namespace kelu {

namespace {

using namespace erp_routes;

// Text that is not a number converts to 0, so a malformed id is looked up as record 0 instead of
// raising an error.
std::int64_t idParam(const StandInRequest &request) { return request.param(QStringLiteral("id")).toLongLong(); }

// Resolves a reference to a display name. An id that is not a number (a null reference) and an id
// with no record both give the empty string, so callers need only one test for "no name".
std::string nameOf(ErpStore &store, const char *collection, const Json &id) {
    if (!id.is_number()) return {};
    const Json *record = store.find(collection, asInt(id));
    return record ? asString(jsonField(*record, "name")) : std::string();
}

// What the item list and the item carry beside the stored body: the group's name, the tax
// rate, the base unit and the names and codes of the conversion units.
Json itemView(ErpStore &store, const Json &item) {
    // The additions go on a copy: written to the stored item they would go stale as soon as a
    // group, unit or tax group changed.
    Json out = item;
    const std::string group = nameOf(store, "item-groups", jsonField(item, "group_id"));
    // No name becomes an explicit null, so the key is present whether or not the item has a group.
    out["group_name"] = group.empty() ? Json() : Json(group);
    // Stays 0 when the item has no tax group or names one that is not in the store, so the reply
    // carries a numeric rate in those cases too.
    double rate = 0;
    if (const Json &tax = jsonField(item, "tax_group_id"); tax.is_number()) {
        if (const Json *taxGroup = store.find("tax-groups", asInt(tax))) rate = asDouble(jsonField(*taxGroup, "total_rate"));
    }
    out["tax_rate"] = rate;
    if (const Json &base = jsonField(item, "base_unit_id"); base.is_number()) {
        if (const Json *unit = store.find("units", asInt(base))) out["base_unit"] = *unit;
    }
    Json units = Json::array();
    const Json &stored = jsonField(item, "units");
    if (stored.is_array()) {
        // Taken by value, so the code and name are added to the reply's unit and not to the item's
        // own. A unit id without a record keeps its entry, just without those two keys from the
        // units list.
        for (Json unit : stored) {
            if (const Json *known = store.find("units", asInt(jsonField(unit, "unit_id")))) {
                unit["code"] = jsonField(*known, "code");
                unit["name"] = jsonField(*known, "name");
            }
            units.push_back(unit);
        }
    }
    // Set even when the item stores no units array; the reply then has an empty array here, not a
    // null or a missing key.
    out["units"] = units;
    return out;
}

// An empty search matches every item, which lets the list, the lookup and the price list rows call
// this without testing for a search text first. Otherwise a hit in the name, the sku or any one
// barcode is enough.
bool itemMatches(const Json &item, const std::string &q) {
    if (q.empty() || contains(item, "name", q) || contains(item, "sku", q)) return true;
    const Json &barcodes = jsonField(item, "barcodes");
    if (!barcodes.is_array()) return false;
    return std::any_of(barcodes.begin(), barcodes.end(), [&](const Json &code) { return contains(code, "barcode", q); });
}

// Both tests are needed because a default is kept per type: the demo data has a default sales list
// and a default purchase list side by side. The result points into the store's vector, so it must
// not be kept across an addition to or removal from "price-lists"; null means there is no such
// list.
const Json *defaultSalesList(ErpStore &store) {
    for (const Json &list : store.collection("price-lists")) {
        if (asBool(jsonField(list, "is_default"), false) && asString(jsonField(list, "type")) == "sales") return &list;
    }
    return nullptr;
}

// The item body refused by the server: a blank name, a barcode another item holds.
std::optional<StandInReply> itemRefusal(ErpStore &store, const Json &body, std::optional<std::int64_t> self) {
    // The body is checked, not the stored item, so a change has to send the name again even when
    // only other keys are to change.
    if (trimmed(asString(jsonField(body, "name"))).empty()) return refused("name", "الاسم مطلوب");
    const Json &barcodes = jsonField(body, "barcodes");
    if (!barcodes.is_array()) return std::nullopt;
    // Codes already met in this same body. The comparison with other items cannot find a code that
    // is repeated within one item, so that case is caught here, and before the store is searched.
    std::set<std::string> seen;
    for (const Json &entry : barcodes) {
        const std::string code = asString(jsonField(entry, "barcode"));
        if (!seen.insert(code).second) return refused("barcodes", "باركود مكرر في الصنف");
        for (const Json &item : store.collection("items")) {
            // On a change the item's own stored barcodes must not count against it, or saving an
            // item with its codes unaltered would be refused. A new item passes no id and is
            // compared with every stored item.
            if (self && asInt(jsonField(item, "id")) == *self) continue;
            const Json &theirs = jsonField(item, "barcodes");
            if (!theirs.is_array()) continue;
            for (const Json &other : theirs) {
                if (asString(jsonField(other, "barcode")) == code) return refused("barcodes", "الباركود مستخدم لصنف آخر");
            }
        }
    }
    return std::nullopt;
}

// Writes an item body over the stored item: every key of the body; "prices" changes only the
// lists it names (a null price removes the list's price); "sale_price" prices the default list.
void writeItem(ErpStore &store, Json &item, const Json &body) {
    // The two price keys are held back because they are not stored as sent: "prices" would
    // overwrite the lists it does not name, and "sale_price" is no field of the stored item. They
    // are merged below.
    for (const auto &[key, value] : body.items()) {
        if (key == "prices" || key == "sale_price") continue;
        item[key] = value;
    }
    // Keyed by list id, so the merge leaves at most one entry per list and the array comes out in
    // ascending id order. For example, stored prices 1: 10 and 2: 9 with a body of 1: 12 and 2:
    // null give just 1: 12.
    std::map<std::int64_t, Json> prices;
    // These are still the old prices, since the loop above skipped the key.
    if (const Json &old = jsonField(item, "prices"); old.is_array()) {
        for (const Json &entry : old) prices[asInt(jsonField(entry, "price_list_id"))] = jsonField(entry, "price");
    }
    if (const Json &changed = jsonField(body, "prices"); changed.is_array()) {
        for (const Json &entry : changed) {
            const std::int64_t list = asInt(jsonField(entry, "price_list_id"));
            if (jsonField(entry, "price").is_null()) prices.erase(list);
            else prices[list] = jsonField(entry, "price");
        }
    }
    // Applied after "prices", so when a body gives both for the default sales list, "sale_price"
    // wins. Without a default sales list the value is dropped silently.
    if (const Json &sale = jsonField(body, "sale_price"); sale.is_number()) {
        if (const Json *list = defaultSalesList(store)) prices[asInt(jsonField(*list, "id"))] = sale;
    }
    Json list = Json::array();
    for (const auto &[id, price] : prices) list.push_back(Json{{"price_list_id", id}, {"price", price}});
    item["prices"] = list;
    Json barcodes = Json::array();
    // By now this is the body's array if it sent one, otherwise the stored one. A sent array
    // therefore replaces all the barcodes, unlike the prices, which are merged.
    if (const Json &codes = jsonField(item, "barcodes"); codes.is_array()) {
        for (Json code : codes) {
            // Entries that bring an id keep it, so a barcode keeps its identity through an edit;
            // only new ones draw a number from the store's shared counter.
            if (!code.contains("id")) code["id"] = ++store.nextId;
            barcodes.push_back(code);
        }
    }
    item["barcodes"] = barcodes;
    // Gives an item without a sku a generated one. It reads the counter after the barcodes have
    // drawn their ids: with nextId at 41 the sku is "IT42". The counter itself is not advanced
    // here.
    if (trimmed(asString(jsonField(item, "sku"))).empty()) item["sku"] = "IT" + std::to_string(store.nextId + 1);
}

// The bytes of the multipart body's file part.
QByteArray uploadedFile(const StandInRequest &request) {
    // Cuts out the content of the first part, whichever field that is. The blank line ends the
    // part's headers, and the body's first line is the boundary that ends the content. From "--x",
    // a header line, a blank line, "DATA" and "--x--" the result is "DATA".
    const QByteArray &body = request.body;
    const int head = body.indexOf("\r\n\r\n");
    // Without a blank line there is no content to find. The image route treats the empty result as
    // an empty file and refuses it.
    if (head < 0) return {};
    const int boundaryEnd = body.indexOf("\r\n");
    // The line break before the closing boundary belongs to the delimiter and not to the file;
    // searching for it together with the boundary keeps two stray bytes off the end of the
    // picture.
    const QByteArray boundary = "\r\n" + body.left(boundaryEnd);
    const int end = body.indexOf(boundary, head + 4);
    // With no closing boundary, everything after the headers is taken; -1 means "to the end" for
    // mid.
    return body.mid(head + 4, end < 0 ? -1 : end - head - 4);
}

void installItems(TenantStandIn &api, const std::shared_ptr<ErpStore> &store) {
    const QString items = kBase + QStringLiteral("items");
    api.route("GET", items, [store](const StandInRequest &request) {
        // While refuseLists holds a text, this listing fails with that text as its message. The
        // listings of groups, price lists, quick items, salesmen and the lookup lists do the same;
        // the item lookup, taxes and users do not look at it.
        if (store->refuseLists) return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QString::fromStdString(*store->refuseLists));
        const std::string q = queryText(request, "q");
        const std::string group = queryText(request, "group_id");
        std::vector<Json> rows;
        for (const Json &item : store->collection("items")) {
            // Compared as text against the query value, so the filter needs no number parsing; an
            // absent or empty group_id leaves the filter off.
            if (!group.empty() && std::to_string(asInt(jsonField(item, "group_id"))) != group) continue;
            if (itemMatches(item, q)) rows.push_back(itemView(*store, item));
        }
        // This is the one order understood; any other value leaves the rows in store order. Names
        // are compared byte by byte, without locale rules, and the stable sort keeps items of
        // equal name in store order. Sorting has to come before paging, or each page would be
        // sorted by itself.
        if (queryText(request, "sort") == "name:asc") {
            std::stable_sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) {
                return asString(jsonField(a, "name")) < asString(jsonField(b, "name"));
            });
        }
        return paged(rows, request, 30);
    });
    api.route("GET", items + QStringLiteral("/lookup"), [store](const StandInRequest &request) {
        const std::string q = queryText(request, "q");
        Json out = Json::array();
        for (const Json &item : store->collection("items")) {
            if (itemMatches(item, q)) out.push_back(itemView(*store, item));
            // Tested after the push, so the reply holds at most 20 items and the scan stops as
            // soon as it is full.
            if (out.size() >= 20) break;
        }
        return StandInReply::ok(out);
    });
    api.route("GET", items + QStringLiteral("/{id}"), [store](const StandInRequest &request) {
        const Json *item = store->find("items", idParam(request));
        return item ? StandInReply::ok(itemView(*store, *item)) : notFound();
    });
    api.route("POST", items, [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            const Json body = request.json();
            if (auto refusal = itemRefusal(*store, body, std::nullopt)) return *refusal;
            // Set before the body is written over it, so a new item is active unless the body says
            // otherwise.
            Json item = Json{{"is_active", true}};
            writeItem(*store, item, body);
            return StandInReply::ok(itemView(*store, store->add("items", item)), 201);
        });
    });
    api.route("PUT", items + QStringLiteral("/{id}"), [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            Json *item = store->find("items", idParam(request));
            if (!item) return notFound();
            const Json body = request.json();
            if (auto refusal = itemRefusal(*store, body, idParam(request))) return *refusal;
            // Changes the stored record in place through the pointer, so nothing has to be put
            // back. The refusal above must come first, as there is no undo for a half-written
            // item.
            writeItem(*store, *item, body);
            return StandInReply::ok(itemView(*store, *item));
        });
    });
    // An item without an is_active field counts as active, so its first toggle switches it off.
    api.route("POST", items + QStringLiteral("/{id}/toggle"), [store](const StandInRequest &request) {
        Json *item = store->find("items", idParam(request));
        if (!item) return notFound();
        (*item)["is_active"] = !asBool(jsonField(*item, "is_active"), true);
        return StandInReply::ok(itemView(*store, *item));
    });
    // Pictures of items and groups: kept in memory and served back under /media.
    for (const char *kind : {"items", "item-groups"}) {
        // A string of its own for each pass, captured by value, because the handlers run long
        // after this loop has ended.
        const std::string collection = kind;
        const QString path = kBase + QString::fromLatin1(kind) + QStringLiteral("/{id}/image");
        api.route("POST", path, [store, collection](const StandInRequest &request) {
            Json *record = store->find(collection, idParam(request));
            if (!record) return notFound();
            const QByteArray file = uploadedFile(request);
            if (file.isEmpty()) return refused("image", "الملف فارغ");
            // The counter makes every upload's name different, such as "items-5-101" and then
            // "items-5-102". A replaced picture therefore gets a new address, and a client that
            // caches by address does not go on showing the old one.
            const std::string name = collection + "-" + std::to_string(idParam(request)) + "-" + std::to_string(++store->nextId);
            // The bytes are kept as base64 because a JSON string holds text, not arbitrary binary.
            // The media route decodes them again.
            store->collection("media").push_back(Json{{"name", name}, {"bytes", file.toBase64().toStdString()}});
            // The address is built on the host the client itself called, so the link leads back to
            // this server on whatever port it listens; the loopback address serves only when the
            // header is absent.
            const QByteArray host = request.header("host").value_or(QByteArrayLiteral("127.0.0.1"));
            (*record)["image_url"] = "https://" + host.toStdString() + "/api/v2/media/" + name;
            return StandInReply::ok(Json{{"image_url", jsonField(*record, "image_url")}});
        });
        // Clears only the link on the record. The bytes stay in "media", so an address handed out
        // earlier still answers.
        api.route("DELETE", path, [store, collection](const StandInRequest &request) {
            Json *record = store->find(collection, idParam(request));
            if (!record) return notFound();
            (*record)["image_url"] = nullptr;
            return StandInReply::ok(Json::object());
        });
    }
    api.route("GET", kBase + QStringLiteral("media/{name}"), [store](const StandInRequest &request) {
        const std::string name = request.param(QStringLiteral("name")).toStdString();
        // Looks the picture up by its generated name, and sends it as image/png whatever kind of
        // file was uploaded.
        for (const Json &media : store->collection("media")) {
            if (asString(jsonField(media, "name")) == name) {
                return StandInReply::raw(200, QByteArray::fromBase64(QByteArray::fromStdString(asString(jsonField(media, "bytes")))),
                                         "image/png");
            }
        }
        return notFound();
    });
}

void installGroups(TenantStandIn &api, const std::shared_ptr<ErpStore> &store) {
    const QString groups = kBase + QStringLiteral("item-groups");
    api.route("GET", groups, [store](const StandInRequest &) {
        if (store->refuseLists) return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QString::fromStdString(*store->refuseLists));
        Json out = Json::array();
        // A copy, so the two counts travel in the reply without being saved with the group.
        for (Json group : store->collection("item-groups")) {
            const Json id = jsonField(group, "id");
            int children = 0;
            int count = 0;
            // Each comparison adds 0 or 1. Only direct children count, not deeper levels: in the
            // demo data the food group has 3 children and the drinks group has 2. The items
            // counted below are likewise those placed in the group itself.
            for (const Json &other : store->collection("item-groups")) children += jsonField(other, "parent_id") == id;
            for (const Json &item : store->collection("items")) count += jsonField(item, "group_id") == id;
            group["children_count"] = children;
            group["items_count"] = count;
            out.push_back(group);
        }
        return StandInReply::ok(out);
    });
    // Builds a complete record from a fixed set of keys, so anything else in the body is dropped.
    // All the keys are assigned on a change too, which makes the change a replacement and not a
    // merge. The name is written last so that the trimmed text wins.
    const auto groupBody = [](const Json &body) {
        Json group = Json::object();
        for (const char *key : {"name", "name_en", "code", "parent_id", "sort", "default_tax_group_id", "is_active"}) group[key] = jsonField(body, key);
        group["name"] = trimmed(asString(jsonField(body, "name")));
        return group;
    };
    api.route("POST", groups, [store, groupBody](const StandInRequest &request) {
        return once(*store, request, [&] {
            const Json body = request.json();
            if (trimmed(asString(jsonField(body, "name"))).empty()) return refused("name", "الاسم مطلوب");
            return StandInReply::ok(store->add("item-groups", groupBody(body)), 201);
        });
    });
    api.route("PUT", groups + QStringLiteral("/{id}"), [store, groupBody](const StandInRequest &request) {
        return once(*store, request, [&] {
            Json *group = store->find("item-groups", idParam(request));
            if (!group) return notFound();
            const Json body = request.json();
            if (trimmed(asString(jsonField(body, "name"))).empty()) return refused("name", "الاسم مطلوب");
            // Compares the new parent with the group's own id only; it does not walk further up
            // the tree.
            if (jsonField(body, "parent_id") == jsonField(*group, "id")) return refused("parent_id", "لا تكون المجموعة أباً لنفسها");
            // The id and the picture link are not among the keys groupBody copies, so they are
            // saved before the record is replaced and put back after it. Without that the group
            // could no longer be found by its id, and an edit would lose its picture.
            const Json image = jsonField(*group, "image_url");
            const Json id = jsonField(*group, "id");
            *group = groupBody(body);
            (*group)["id"] = id;
            (*group)["image_url"] = image;
            return StandInReply::ok(*group);
        });
    });
    // A group is removed only when nothing refers to it, so no subgroup or item is left with a
    // dangling id. Subgroups are tested first, so a group holding both is refused on their
    // account. An unknown id passes both loops and ends as not found.
    api.route("DELETE", groups + QStringLiteral("/{id}"), [store](const StandInRequest &request) {
        const Json id = idParam(request);
        for (const Json &other : store->collection("item-groups")) {
            if (jsonField(other, "parent_id") == id) {
                return StandInReply::error(422, QStringLiteral("ERR_CONFLICT"), QStringLiteral("لا يمكن حذف مجموعة لها مجموعات فرعية"));
            }
        }
        for (const Json &item : store->collection("items")) {
            if (jsonField(item, "group_id") == id) {
                return StandInReply::error(422, QStringLiteral("ERR_CONFLICT"), QStringLiteral("لا يمكن حذف مجموعة فيها أصناف"));
            }
        }
        return store->remove("item-groups", idParam(request)) ? StandInReply::ok(Json::object()) : notFound();
    });
    api.route("GET", kBase + QStringLiteral("taxes"), [store](const StandInRequest &) {
        return StandInReply::ok(Json{{"groups", Json(store->collection("tax-groups"))}});
    });
}

// The price of an item in a list: its own, else the parent's with the adjustment.
std::optional<double> ownPrice(const Json &item, std::int64_t list) {
    const Json &prices = jsonField(item, "prices");
    if (!prices.is_array()) return std::nullopt;
    for (const Json &entry : prices) {
        if (asInt(jsonField(entry, "price_list_id")) == list && jsonField(entry, "price").is_number()) return asDouble(jsonField(entry, "price"));
    }
    return std::nullopt;
}

// Overwrites the list's entry where there is one, so repeated writes do not pile up duplicates,
// and leaves the other lists' prices alone. A missing or null "prices" is made an array first,
// since the loop and the push need one.
void setOwnPrice(Json &item, std::int64_t list, double price) {
    Json &prices = item["prices"];
    if (!prices.is_array()) prices = Json::array();
    for (Json &entry : prices) {
        if (asInt(jsonField(entry, "price_list_id")) == list) {
            entry["price"] = price;
            return;
        }
    }
    prices.push_back(Json{{"price_list_id", list}, {"price", price}});
}

void installPriceLists(TenantStandIn &api, const std::shared_ptr<ErpStore> &store) {
    const QString lists = kBase + QStringLiteral("price-lists");
    api.route("GET", lists, [store](const StandInRequest &) {
        if (store->refuseLists) return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QString::fromStdString(*store->refuseLists));
        Json out = Json::array();
        for (Json list : store->collection("price-lists")) {
            int count = 0;
            // Counts the items with a price of their own in the list. Inherited prices are left
            // out, so the demo list that only adjusts its parent shows 0.
            for (const Json &item : store->collection("items")) count += ownPrice(item, asInt(jsonField(list, "id"))).has_value();
            list["items_count"] = count;
            out.push_back(list);
        }
        return StandInReply::ok(out);
    });
    const auto listRefusal = [](const Json &body) -> std::optional<StandInReply> {
        if (trimmed(asString(jsonField(body, "name"))).empty()) return refused("name", "الاسم مطلوب");
        // The length is counted in bytes, so three plain Latin letters such as "ILS" pass, while
        // three Arabic letters take six bytes in UTF-8 and are refused.
        if (asString(jsonField(body, "currency")).size() != 3) return refused("currency", "رمز العملة ثلاثة أحرف");
        return std::nullopt;
    };
    // One default list per type.
    const auto keepOneDefault = [store](const Json &list) {
        if (!asBool(jsonField(list, "is_default"), false)) return;
        for (Json &other : store->collection("price-lists")) {
            if (jsonField(other, "id") != jsonField(list, "id") && jsonField(other, "type") == jsonField(list, "type")) other["is_default"] = false;
        }
    };
    api.route("POST", lists, [store, listRefusal, keepOneDefault](const StandInRequest &request) {
        return once(*store, request, [&] {
            const Json body = request.json();
            if (auto refusal = listRefusal(body)) return *refusal;
            const Json list = store->add("price-lists", body);
            keepOneDefault(list);
            return StandInReply::ok(list, 201);
        });
    });
    api.route("PUT", lists + QStringLiteral("/{id}"), [store, listRefusal, keepOneDefault](const StandInRequest &request) {
        return once(*store, request, [&] {
            Json *list = store->find("price-lists", idParam(request));
            if (!list) return notFound();
            const Json body = request.json();
            if (auto refusal = listRefusal(body)) return *refusal;
            // A merge: keys the body leaves out keep their stored values, unlike a group's change,
            // which rebuilds the record. Name and currency must still be sent each time, because
            // listRefusal looks at the body.
            for (const auto &[key, value] : body.items()) (*list)[key] = value;
            keepOneDefault(*list);
            return StandInReply::ok(*list);
        });
    });
    api.route("GET", lists + QStringLiteral("/{id}/items"), [store](const StandInRequest &request) {
        const Json *list = store->find("price-lists", idParam(request));
        if (!list) return notFound();
        const std::int64_t id = idParam(request);
        const Json parent = jsonField(*list, "parent_id");
        const double adjust = asDouble(jsonField(*list, "parent_adjustment_percent"));
        const std::string q = queryText(request, "q");
        const bool unpriced = queryText(request, "unpriced") == "1";
        std::vector<Json> rows;
        for (const Json &item : store->collection("items")) {
            if (!itemMatches(item, q)) continue;
            const std::optional<double> own = ownPrice(item, id);
            // Leaves only the items without a price of their own. An item that inherits one still
            // counts as unpriced and stays in the rows.
            if (unpriced && own) continue;
            Json row{{"item_id", jsonField(item, "id")}, {"sku", jsonField(item, "sku")}, {"item_name", jsonField(item, "name")},
                     {"min_qty", 1}, {"has_variants", false}, {"is_variant", false}};
            row["price"] = own ? Json(*own) : Json();
            std::optional<double> inherited;
            if (!own && parent.is_number()) {
                // Goes up one level only, to the parent's own price, and does not follow the
                // parent's parent. With a parent price of 10 and an adjustment of -5 percent this
                // gives 10 * 0.95 = 9.5. The result is shown beside the null own price and is not
                // stored.
                if (const std::optional<double> base = ownPrice(item, asInt(parent))) inherited = *base * (1 + adjust / 100);
            }
            row["inherited_price"] = inherited ? Json(*inherited) : Json();
            rows.push_back(row);
        }
        return paged(rows, request, 50);
    });
    api.route("PUT", lists + QStringLiteral("/{id}/items"), [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            if (!store->find("price-lists", idParam(request))) return notFound();
            int written = 0;
            const Json body = request.json();
            const Json &rows = jsonField(body, "rows");
            if (rows.is_array()) {
                for (const Json &row : rows) {
                    Json *item = store->find("items", asInt(jsonField(row, "item_id")));
                    // Rows with an unknown item or without a numeric price are passed over and not
                    // counted, and the rest are still written. A null price thus removes nothing
                    // here, whereas it does in an item's own body.
                    if (!item || !jsonField(row, "price").is_number()) continue;
                    setOwnPrice(*item, idParam(request), asDouble(jsonField(row, "price")));
                    ++written;
                }
            }
            return StandInReply::ok(Json{{"written", written}});
        });
    });
    api.route("POST", lists + QStringLiteral("/{id}/fill"), [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            const std::int64_t source = asInt(jsonField(request.json(), "source_id"));
            if (!store->find("price-lists", idParam(request)) || !store->find("price-lists", source)) return notFound();
            int written = 0;
            for (Json &item : store->collection("items")) {
                const std::optional<double> from = ownPrice(item, source);
                // Fills gaps only, so a price already set in the target list is never overwritten.
                // Filling a list from itself writes nothing, and so does a second run with nothing
                // changed in between. Only the source's own prices are copied, not those it
                // inherits.
                if (from && !ownPrice(item, idParam(request))) {
                    setOwnPrice(item, idParam(request), *from);
                    ++written;
                }
            }
            return StandInReply::ok(Json{{"written", written}});
        });
    });
}

// Each user's board is a collection of its own: user_id 7 reads "quick-items:7", and no user_id
// reads "quick-items:me". The POST route builds the same key from its body, so the two must change
// together or a saved board would not be read back.
std::string boardOf(const StandInRequest &request) {
    const std::string user = queryText(request, "user_id");
    return "quick-items:" + (user.empty() ? std::string("me") : user);
}

void installQuickItems(TenantStandIn &api, const std::shared_ptr<ErpStore> &store) {
    const QString path = kBase + QStringLiteral("quick-items");
    api.route("GET", path, [store](const StandInRequest &request) {
        if (store->refuseLists) return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QString::fromStdString(*store->refuseLists));
        return StandInReply::ok(Json(store->collection(boardOf(request))));
    });
    api.route("POST", path, [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            const Json body = request.json();
            const Json &user = jsonField(body, "user_id");
            std::vector<Json> &board = store->collection("quick-items:" + (user.is_number() ? std::to_string(asInt(user)) : std::string("me")));
            // The board is replaced as a whole, in the order sent, and every entry gets a new id.
            // A body without an items array therefore empties it.
            board.clear();
            const Json &ids = jsonField(body, "items");
            if (ids.is_array()) {
                for (const Json &id : ids) board.push_back(Json{{"id", ++store->nextId}, {"item_id", id}});
            }
            return StandInReply::ok(Json(board));
        });
    });
    api.route("GET", kBase + QStringLiteral("platform/users/lookup"), [store](const StandInRequest &) {
        return StandInReply::ok(Json(store->collection("users")));
    });
}

// Units, variant attributes, areas and account groups: whole lists the screens add to, change
// and delete from.
void installLookupLists(TenantStandIn &api, const std::shared_ptr<ErpStore> &store) {
    struct Kind {
        const char *collection;
        // The only body keys a record of this kind keeps; others are dropped. The values are
        // handled separately for variant attributes.
        std::vector<const char *> keys;
    };
    const std::array<Kind, 4> kinds = {{{"units", {"code", "name", "decimal_places"}},
                                        {"variant-attributes", {"name", "values"}},
                                        {"areas", {"name", "is_active"}},
                                        {"party-groups", {"name", "price_list_id", "is_active"}}}};
    for (const Kind &kind : kinds) {
        const std::string collection = kind.collection;
        const std::vector<const char *> keys = kind.keys;
        const QString path = kBase + QString::fromLatin1(kind.collection);
        // The stored record of a body: the kind's keys; a unit's code unique, values as records.
        const auto recordOf = [store, collection, keys](const Json &body, std::optional<std::int64_t> self) -> std::variant<Json, StandInReply> {
            // Units are told apart by their code, so two may share a name; the other three kinds
            // are told apart by name.
            const std::string key = collection == "units" ? "code" : "name";
            const std::string text = trimmed(asString(jsonField(body, key.c_str())));
            using Made = std::variant<Json, StandInReply>;
            if (text.empty()) return Made(std::in_place_type<StandInReply>, refused(key.c_str(), "مطلوب"));
            for (const Json &other : store->collection(collection)) {
                // The new text is trimmed but the stored one is compared as it stands, and upper
                // and lower case differ.
                if (asString(jsonField(other, key.c_str())) == text && (!self || asInt(jsonField(other, "id")) != *self)) {
                    return Made(std::in_place_type<StandInReply>, refused(key.c_str(), "مستخدم من قبل"));
                }
            }
            Json record = Json::object();
            for (const char *name : keys) {
                if (body.contains(name)) record[name] = jsonField(body, name);
            }
            if (collection == "variant-attributes") {
                // The body sends plain values, and the store keeps each as a record with an id.
                // This overwrites the raw array copied by the key loop. A change draws new ids for
                // all the values, so a value's id does not outlive an edit of its attribute.
                Json values = Json::array();
                if (const Json &list = jsonField(body, "values"); list.is_array()) {
                    for (const Json &value : list) values.push_back(Json{{"id", ++store->nextId}, {"value", value}});
                }
                record["values"] = values;
            }
            return Made(std::in_place_type<Json>, record);
        };
        api.route("GET", path, [store, collection](const StandInRequest &) {
            if (store->refuseLists) return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QString::fromStdString(*store->refuseLists));
            return StandInReply::ok(Json(store->collection(collection)));
        });
        api.route("POST", path, [store, collection, recordOf](const StandInRequest &request) {
            return once(*store, request, [&] {
                auto made = recordOf(request.json(), std::nullopt);
                if (auto *refusal = std::get_if<StandInReply>(&made)) return *refusal;
                return StandInReply::ok(store->add(collection, std::get<Json>(made)), 201);
            });
        });
        api.route("PUT", path + QStringLiteral("/{id}"), [store, collection, recordOf](const StandInRequest &request) {
            return once(*store, request, [&] {
                Json *record = store->find(collection, idParam(request));
                if (!record) return notFound();
                auto made = recordOf(request.json(), idParam(request));
                if (auto *refusal = std::get_if<StandInReply>(&made)) return *refusal;
                // The record is replaced as a whole, and recordOf copies no id, so the id is
                // carried over by hand. Keys that the body left out are gone afterwards.
                const Json id = jsonField(*record, "id");
                *record = std::get<Json>(made);
                (*record)["id"] = id;
                return StandInReply::ok(*record);
            });
        });
        api.route("DELETE", path + QStringLiteral("/{id}"), [store, collection](const StandInRequest &request) {
            return store->remove(collection, idParam(request)) ? StandInReply::ok(Json::object()) : notFound();
        });
    }
    api.route("POST", kBase + QStringLiteral("units/defaults"), [store](const StandInRequest &) {
        const std::array<std::pair<const char *, const char *>, 4> defaults = {{{"PCS", "قطعة"}, {"KG", "كغ"}, {"L", "لتر"}, {"BOX", "كرتونة"}}};
        for (const auto &[code, name] : defaults) {
            const auto &units = store->collection("units");
            // Adds only the codes that are missing, so calling this twice creates no duplicates,
            // and a unit that exists under one of the codes keeps its own name and decimals.
            if (std::none_of(units.begin(), units.end(), [&](const Json &unit) { return asString(jsonField(unit, "code")) == code; })) {
                // Pieces take no decimals, the others two. The code is wrapped in a string because
                // comparing two char pointers would compare addresses, not text.
                store->add("units", Json{{"code", code}, {"name", name}, {"decimal_places", std::string(code) == "PCS" ? 0 : 2}});
            }
        }
        return StandInReply::ok(Json(store->collection("units")));
    });
}

void installSalesmen(TenantStandIn &api, const std::shared_ptr<ErpStore> &store) {
    const QString path = kBase + QStringLiteral("salesmen");
    api.route("GET", path, [store](const StandInRequest &) {
        if (store->refuseLists) return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QString::fromStdString(*store->refuseLists));
        return StandInReply::ok(Json(store->collection("salesmen")));
    });
    api.route("POST", path, [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            const Json body = request.json();
            const std::string name = trimmed(asString(jsonField(body, "name")));
            if (name.empty()) return refused("name", "الاسم مطلوب");
            // A salesman is also a party. The party is added first because the salesman's record
            // needs its id.
            const Json party = store->add("parties", Json{{"name", name}, {"mobile", jsonField(body, "mobile")},
                                                          {"roles", Json::array({"salesman"})}, {"is_active", true}});
            return StandInReply::ok(store->add("salesmen", Json{{"party_id", jsonField(party, "id")}, {"name", name}, {"is_active", true}}), 201);
        });
    });
    api.route("PUT", path + QStringLiteral("/{id}"), [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            Json *salesman = store->find("salesmen", idParam(request));
            if (!salesman) return notFound();
            const Json body = request.json();
            // Only these four keys can be changed, and only when the body has them; a name or code
            // sent along is ignored.
            for (const char *key : {"party_id", "user_id", "is_active", "commission_rule"}) {
                if (body.contains(key)) (*salesman)[key] = jsonField(body, key);
            }
            // The reply is an array holding the one record, not the bare record as in the other
            // PUT routes that return one.
            return StandInReply::ok(Json::array({*salesman}));
        });
    });
    api.route("DELETE", path + QStringLiteral("/{id}"), [store](const StandInRequest &request) {
        // Works on the salesman's record alone; the party made along with it is not looked up
        // here.
        return store->remove("salesmen", idParam(request)) ? StandInReply::ok(Json::object()) : notFound();
    });
}

}  // namespace

void installCatalogRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store) {
    installItems(api, store);
    installGroups(api, store);
    installPriceLists(api, store);
    installQuickItems(api, store);
    installLookupLists(api, store);
    installSalesmen(api, store);
}

void seedDemoCatalog(ErpStore &store) {
    const Json vat = store.add("tax-groups", Json{{"name", "ضريبة القيمة المضافة"}, {"is_default", true}, {"total_rate", 16.0}});
    store.add("tax-groups", Json{{"name", "معفى"}, {"is_default", false}, {"total_rate", 0.0}});
    // Adds a group and hands back its id, which is what the next calls need as a parent. A null
    // parent makes a top-level group.
    const auto group = [&](const char *name, const char *code, Json parent) {
        return jsonField(store.add("item-groups", Json{{"name", name}, {"name_en", nullptr}, {"code", code}, {"parent_id", parent},
                                                       {"sort", 0}, {"default_tax_group_id", jsonField(vat, "id")}, {"is_active", true},
                                                       {"image_url", nullptr}}),
                         "id");
    };
    const Json food = group("المواد الغذائية", "FOOD", nullptr);
    const Json drinks = group("المشروبات", "DRNK", nullptr);
    // Only these five leaves are given items below. The cleaning group after them has neither
    // items nor subgroups, so of the demo groups it is the one top-level group that can be deleted
    // straight away.
    const std::array<Json, 5> leaves = {group("الحبوب والبقول", "GRN", food), group("الألبان والأجبان", "DAIRY", food),
                                        group("الزيوت", "OIL", food), group("العصائر", "JUICE", drinks), group("الشاي والقهوة", "HOT", drinks)};
    group("المنظفات", "CLEAN", nullptr);

    const Json retail = store.add("price-lists", Json{{"name", "سعر التجزئة"}, {"currency", "ILS"}, {"tax_inclusive", true}, {"type", "sales"},
                                                      {"parent_id", nullptr}, {"parent_adjustment_percent", nullptr},
                                                      {"max_discount_percent", 10.0}, {"is_default", true}, {"is_active", true}});
    const Json wholesale = store.add("price-lists", Json{{"name", "سعر الجملة"}, {"currency", "ILS"}, {"tax_inclusive", false}, {"type", "sales"},
                                                         {"parent_id", nullptr}, {"parent_adjustment_percent", nullptr},
                                                         {"max_discount_percent", nullptr}, {"is_default", false}, {"is_active", true}});
    // Has no prices of its own: each is derived from the retail list less 5 percent, so a retail
    // price of 10 shows here as an inherited 9.5.
    store.add("price-lists", Json{{"name", "كبار الزبائن"}, {"currency", "ILS"}, {"tax_inclusive", true}, {"type", "sales"},
                                  {"parent_id", jsonField(retail, "id")}, {"parent_adjustment_percent", -5.0},
                                  {"max_discount_percent", nullptr}, {"is_default", false}, {"is_active", true}});
    // A second default is allowed because its type is purchase; the rule is one default per type.
    store.add("price-lists", Json{{"name", "أسعار الشراء"}, {"currency", "ILS"}, {"tax_inclusive", false}, {"type", "purchase"},
                                  {"parent_id", nullptr}, {"parent_adjustment_percent", nullptr},
                                  {"max_discount_percent", nullptr}, {"is_default", true}, {"is_active", true}});

    // The first unit in the store serves as base unit for all items; 0 stands for an empty units
    // list and leaves the items' base units as they are.
    const std::int64_t pieces = store.collection("units").empty() ? 0 : asInt(jsonField(store.collection("units").front(), "id"));
    int n = 0;
    for (Json &item : store.collection("items")) {
        ++n;
        // Deals the items out over the leaves in turn. The count starts at 1, so the first item
        // goes to leaf 1 and the fifth to leaf 0.
        item["group_id"] = leaves[static_cast<std::size_t>(n % 5)];
        item["tax_group_id"] = jsonField(vat, "id");
        if (pieces) item["base_unit_id"] = pieces;
        // Must be read before the prices are replaced a few lines down, because the old entry is
        // lost then. An item without a numeric price in list 1 gets 10.
        const double price = ownPrice(item, 1).value_or(10);
        Json prices = Json::array({Json{{"price_list_id", jsonField(retail, "id")}, {"price", price}}});
        // Every third item also gets a wholesale price of 90 percent, rounded to two decimals in
        // one step: 7.25 * 90 = 652.5, rounded to 653, gives 6.53. The other items have none, so
        // the wholesale list has unpriced rows to show.
        if (n % 3 == 0) prices.push_back(Json{{"price_list_id", jsonField(wholesale, "id")}, {"price", std::round(price * 90) / 100}});
        item["prices"] = prices;
    }

    store.add("variant-attributes", Json{{"name", "اللون"}, {"values", Json::array({Json{{"id", 1}, {"value", "أحمر"}}, Json{{"id", 2}, {"value", "أزرق"}}})}});
    store.add("variant-attributes", Json{{"name", "المقاس"}, {"values", Json::array({Json{{"id", 3}, {"value", "S"}}, Json{{"id", 4}, {"value", "M"}}, Json{{"id", 5}, {"value", "L"}}})}});
    for (const char *area : {"رام الله", "نابلس", "الخليل", "بيت لحم"}) store.add("areas", Json{{"name", area}, {"is_active", true}});
    store.add("party-groups", Json{{"name", "زبائن التجزئة"}, {"price_list_id", jsonField(retail, "id")}, {"is_active", true}});
    store.add("party-groups", Json{{"name", "زبائن الجملة"}, {"price_list_id", jsonField(wholesale, "id")}, {"is_active", true}});
    store.add("party-groups", Json{{"name", "موظفون"}, {"price_list_id", nullptr}, {"is_active", false}});
    // Amends the first salesman already in the store, if there is one, and creates none.
    if (!store.collection("salesmen").empty()) {
        Json &first = store.collection("salesmen").front();
        first["code"] = "S1";
        first["commission_rule"] = Json{{"type", "percent"}, {"rate", 5.0}};
    }
    for (const char *user : {"سامي الكاشير", "ليلى الكاشيرة"}) store.add("users", Json{{"name", user}});
    // The board that a request without a user_id reads, by the same key that boardOf builds.
    std::vector<Json> &board = store.collection("quick-items:me");
    for (std::size_t i = 0; i < 6 && i < store.collection("items").size(); ++i) {
        board.push_back(Json{{"id", ++store.nextId}, {"item_id", jsonField(store.collection("items")[i * 7], "id")}});
    }
}

}  // namespace kelu
