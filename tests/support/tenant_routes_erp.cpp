/*
 * Answers back office requests out of one ErpStore that the handlers share through a copied
 * shared_ptr, so a change made by one request or by a test shows in the next. Reads filter a
 * collection into rows and then cut a page from them, or give the collection whole. Brand creation
 * and update run inside once, and check the body before they touch the store. installErpRoutes
 * adds the routes defined here and then passes the same store to the other modules' installers,
 * whose order matters.
 */
#include "support/tenant_routes_erp.h"

#include "support/erp_route_support.h"
#include "support/tenant_routes_catalog.h"
#include "support/tenant_routes_dashboard.h"
#include "support/tenant_routes_parties.h"
#include "support/tenant_routes_options.h"
#include "support/tenant_routes_promotions.h"
#include "support/tenant_routes_users.h"

#include "base/text/trimmed.h"


#include <algorithm>

namespace kelu {

namespace {

using namespace erp_routes;

// The brand a body describes, or the field error that refuses it.
std::optional<StandInReply> brandRefusal(ErpStore &store, const Json &body, std::optional<std::int64_t> self) {
    // The name is compared trimmed, and the handlers store it trimmed too, so " Alpha " collides
    // with a stored "Alpha". The match is otherwise exact, letter case included.
    const std::string name = trimmed(asString(jsonField(body, "name")));
    if (name.empty()) return refused("name", "الاسم مطلوب");
    for (const Json &brand : store.collection("brands")) {
        // An update passes its own id as self so that a brand may keep its name: with brand 4
        // called "Alpha", a PUT of "Alpha" to 4 passes and one to 5 is refused. A create passes no
        // self, so an equal name on whichever brand refuses it.
        if (asString(jsonField(brand, "name")) == name && (!self || asInt(jsonField(brand, "id")) != *self)) {
            return refused("name", "هذا الاسم مستخدم من قبل");
        }
    }
    return std::nullopt;
}

void installBrands(TenantStandIn &api, const std::shared_ptr<ErpStore> &store) {
    const QString path = kBase + QStringLiteral("brands");
    api.route("GET", path, [store](const StandInRequest &) {
        // A test sets refuseLists to make the list fail with that text; left unset, the list is
        // answered as usual.
        if (store->refuseLists) return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QString::fromStdString(*store->refuseLists));
        return StandInReply::ok(Json(store->collection("brands")));
    });
    api.route("POST", path, [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            const Json body = request.json();
            if (auto refusal = brandRefusal(*store, body, std::nullopt)) return *refusal;
            Json brand{{"name", trimmed(asString(jsonField(body, "name")))}, {"is_active", asBool(jsonField(body, "is_active"), true)}};
            return StandInReply::ok(store->add("brands", brand), 201);
        });
    });
    api.route("PUT", path + QStringLiteral("/{id}"), [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            const std::int64_t id = request.param(QStringLiteral("id")).toLongLong();
            Json *brand = store->find("brands", id);
            if (!brand) return StandInReply::error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("السجل غير موجود"));
            const Json body = request.json();
            // The record is changed after this check, so a refused body leaves the brand as it
            // was. The update then writes the name and is_active and keeps the other fields; a
            // body without is_active stores true, whatever the brand held.
            if (auto refusal = brandRefusal(*store, body, id)) return *refusal;
            (*brand)["name"] = trimmed(asString(jsonField(body, "name")));
            (*brand)["is_active"] = asBool(jsonField(body, "is_active"), true);
            return StandInReply::ok(*brand);
        });
    });
    api.route("DELETE", path + QStringLiteral("/{id}"), [store](const StandInRequest &request) {
        const std::int64_t id = request.param(QStringLiteral("id")).toLongLong();
        // This write does not go through once: a repeated delete looks the id up again and gets
        // the 404.
        if (!store->remove("brands", id)) return StandInReply::error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("السجل غير موجود"));
        return StandInReply::ok(Json::object());
    });
}

// Whether a dated document passes the list's filters.
bool documentPasses(const Json &doc, const StandInRequest &request) {
    // An empty query value switches its filter off, and the filters that are given must all hold.
    const std::string status = queryText(request, "status");
    if (!status.empty() && asString(jsonField(doc, "status")) != status) return false;
    const std::string date = asString(jsonField(doc, "document_date"));
    const std::string from = queryText(request, "from");
    const std::string to = queryText(request, "to");
    // Dates are compared as text, which orders them rightly while they are written year first with
    // padded months and days. Both ends are included: from=2026-03-01 keeps a document of that day
    // and drops one of 2026-02-28.
    if (!from.empty() && date < from) return false;
    if (!to.empty() && date > to) return false;
    for (const char *key : {"party_id", "salesman_id"}) {
        const std::string want = queryText(request, key);
        // The stored id is turned into text for the comparison, so "7" finds party 7 while "07"
        // finds nothing.
        if (!want.empty() && std::to_string(asInt(jsonField(doc, key))) != want) return false;
    }
    const std::string q = queryText(request, "q");
    return q.empty() || contains(doc, "number", q) || contains(doc, "reference", q);
}

void installLists(TenantStandIn &api, const std::shared_ptr<ErpStore> &store) {
    api.route("GET", kBase + QStringLiteral("items"), [store](const StandInRequest &request) {
        const std::string q = queryText(request, "q");
        std::vector<Json> rows;
        for (const Json &item : store->collection("items")) {
            if (q.empty() || contains(item, "name", q) || contains(item, "sku", q)) rows.push_back(item);
        }
        return paged(rows, request, 30);
    });
    api.route("GET", kBase + QStringLiteral("parties"), [store](const StandInRequest &request) {
        const std::string q = queryText(request, "q");
        const std::string role = queryText(request, "role");
        std::vector<Json> rows;
        for (const Json &party : store->collection("parties")) {
            const Json &roles = jsonField(party, "roles");
            // The array check comes before the search because a party may lack a roles list; such
            // a party is listed when no role is asked for and left out when one is.
            const bool hasRole = role.empty() || (roles.is_array() && std::find(roles.begin(), roles.end(), Json(role)) != roles.end());
            if (hasRole && (q.empty() || contains(party, "name", q) || contains(party, "code", q) || contains(party, "mobile", q))) rows.push_back(party);
        }
        std::sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) { return asString(jsonField(a, "name")) < asString(jsonField(b, "name")); });
        return paged(rows, request, 30);
    });
    api.route("GET", kBase + QStringLiteral("parties/lookup"), [store](const StandInRequest &request) {
        const std::string q = queryText(request, "q");
        const std::string role = queryText(request, "role");
        Json out = Json::array();
        // The lookup walks the parties in stored order without sorting, so its answer is the
        // earliest matches and not the first by name.
        for (const Json &party : store->collection("parties")) {
            const Json &roles = jsonField(party, "roles");
            const bool hasRole = role.empty() || (roles.is_array() && std::find(roles.begin(), roles.end(), Json(role)) != roles.end());
            if (hasRole && (q.empty() || contains(party, "name", q) || contains(party, "code", q) || contains(party, "mobile", q))) {
                out.push_back(Json{{"id", jsonField(party, "id")}, {"name", jsonField(party, "name")}, {"code", jsonField(party, "code")},
                                   {"mobile", jsonField(party, "mobile")}});
            }
            // The size is tested after each party, so the walk ends as soon as the twentieth match
            // is in and the answer never holds more.
            if (out.size() >= 20) break;
        }
        return StandInReply::ok(out);
    });
    for (const char *name : {"salesmen", "warehouses", "accounts", "units"}) {
        // Each pass makes its own string, and the handler captures a copy, so every route keeps
        // the collection it was registered for after the loop has ended.
        const std::string collection = name;
        api.route("GET", kBase + QString::fromLatin1(name), [store, collection](const StandInRequest &) {
            return StandInReply::ok(Json(store->collection(collection)));
        });
    }
    for (const char *name : {"sales-invoices", "sales-returns", "receipts"}) {
        const std::string collection = name;
        api.route("GET", kBase + QString::fromLatin1(name), [store, collection](const StandInRequest &request) {
            // The document lists obey refuseLists as the brands do; the lookup lists above do not
            // look at it.
            if (store->refuseLists) return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QString::fromStdString(*store->refuseLists));
            std::vector<Json> rows;
            for (const Json &doc : store->collection(collection)) {
                if (documentPasses(doc, request)) rows.push_back(doc);
            }
            // Newest first, as "document_date:desc" asks.
            std::stable_sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) {
                // The comparison is strict, so two documents of the same date count as equal and
                // the stable sort leaves them in stored order.
                return asString(jsonField(a, "document_date")) > asString(jsonField(b, "document_date"));
            });
            return paged(rows, request, 50);
        });
    }
}

}  // namespace

std::string erpQueryText(const StandInRequest &request, const char *key) { return queryText(request, key); }

StandInReply erpPage(const std::vector<Json> &rows, const StandInRequest &request, int perPageFallback) {
    return paged(rows, request, perPageFallback);
}

StandInReply erpRefused(const char *key, const char *message) { return refused(key, message); }

// The checks belong inside write together with the change, as the brand handlers have them, so
// that a repeated key skips both.
StandInReply erpOnce(ErpStore &store, const StandInRequest &request, const std::function<StandInReply()> &write) {
    return once(store, request, write);
}

// The catalog must come before the parties: the party installer leaves out a lookup list whose
// path already has a handler, so the catalog's fuller answers stand. In the other order it would
// find those paths free and register its plain lists.
void installErpRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store) {
    installBrands(api, store);
    installLists(api, store);
    installCatalogRoutes(api, store);
    installPartyRoutes(api, store);
    installUserRoutes(api, store);
    installDashboardRoutes(api, store);
    installPromotionRoutes(api, store);
    installOptionRoutes(api, store);
}

}  // namespace kelu
