/*
 * Serves promotions from the shared ErpStore and fills it with demo ones. A write passes
 * promotionRefusal first, then promotionRecord cuts the body down to the known keys, and that
 * record goes into the "promotions" collection which the list and the single read answer from.
 * Create and update run inside once(), which ties them to the request, while reads and delete go
 * straight to the store. The seeding shares the same key list but not the refusal check, so its
 * values have to be sound as written.
 */
#include "support/tenant_routes_promotions.h"

#include "support/erp_route_support.h"

#include "base/text/trimmed.h"

namespace kelu {

namespace {

using namespace erp_routes;

// The whole set of fields a promotion can carry through create, update and seeding. A field
// missing from this list is dropped from a request body without an error, so a new one must be
// added here first.
const char *const kPromotionKeys[] = {"name", "type", "is_active", "priority", "x", "y", "z", "from_date", "to_date", "all_items",
                                      "card_only", "exclude_other", "once_per_invoice", "count_per_invoice", "notes", "items"};

// The dates are compared as text, which matches calendar order for the year-month-day form the
// demo data uses: "2026-08-31" sorts before "2026-12-31". Equal dates pass, and so does a range
// with one end or both left open.
std::optional<StandInReply> promotionRefusal(const Json &body) {
    if (trimmed(asString(jsonField(body, "name"))).empty()) return refused("name", "اسم العرض مطلوب");
    const std::string from = asString(jsonField(body, "from_date"));
    const std::string to = asString(jsonField(body, "to_date"));
    if (!from.empty() && !to.empty() && to < from) return refused("to_date", "تاريخ النهاية قبل البداية");
    return std::nullopt;
}

// Every listed key is written, even when the body leaves it out, so an update replaces the
// promotion rather than merging into it. "items" ends up an array whatever was sent, which lets
// readers loop over it without a check.
Json promotionRecord(const Json &body) {
    Json record = Json::object();
    for (const char *key : kPromotionKeys) record[key] = jsonField(body, key);
    if (!record["items"].is_array()) record["items"] = Json::array();
    return record;
}

}  // namespace

void installPromotionRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store) {
    const QString path = kBase + QStringLiteral("promotions");
    api.route("GET", path, [store](const StandInRequest &request) {
        const std::string q = queryText(request, "q");
        const std::string type = queryText(request, "type");
        const std::string active = queryText(request, "is_active");
        std::vector<Json> rows;
        for (const Json &promotion : store->collection("promotions")) {
            if (!q.empty() && !contains(promotion, "name", q)) continue;
            // The stored number is turned into text and compared whole, so "4" finds type 4 but
            // "04" finds nothing.
            if (!type.empty() && std::to_string(asInt(jsonField(promotion, "type"))) != type) continue;
            // A promotion without the flag counts as active. Any filter text other than "true"
            // selects the stopped ones.
            if (!active.empty() && asBool(jsonField(promotion, "is_active"), true) != (active == "true")) continue;
            rows.push_back(promotion);
        }
        return paged(rows, request, 50);
    });
    api.route("GET", path + QStringLiteral("/{id}"), [store](const StandInRequest &request) {
        const Json *promotion = store->find("promotions", request.param(QStringLiteral("id")).toLongLong());
        return promotion ? StandInReply::ok(*promotion) : notFound();
    });
    api.route("POST", path, [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            const Json body = request.json();
            if (auto refusal = promotionRefusal(body)) return *refusal;
            return StandInReply::ok(store->add("promotions", promotionRecord(body)), 201);
        });
    });
    api.route("PUT", path + QStringLiteral("/{id}"), [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            Json *promotion = store->find("promotions", request.param(QStringLiteral("id")).toLongLong());
            if (!promotion) return notFound();
            const Json body = request.json();
            if (auto refusal = promotionRefusal(body)) return *refusal;
            Json record = promotionRecord(body);
            record["id"] = jsonField(*promotion, "id");
            // Copies into the stored object key by key, so its id and any field outside the list
            // survive the update.
            for (const char *key : kPromotionKeys) (*promotion)[key] = record[key];
            return StandInReply::ok(*promotion);
        });
    });
    api.route("DELETE", path + QStringLiteral("/{id}"), [store](const StandInRequest &request) {
        return store->remove("promotions", request.param(QStringLiteral("id")).toLongLong()) ? StandInReply::ok(Json::object()) : notFound();
    });
}

void seedDemoPromotions(ErpStore &store) {
    const std::vector<Json> &items = store.collection("items");
    // Picks an item by its zero-based place in the collection, falling back to id 1 when the store
    // holds fewer items. set_no splits a promotion's items into groups: the bundle below has two
    // items in set 1 and one in set 2.
    const auto itemAt = [&items](std::size_t at, int set) {
        return Json{{"item_id", at < items.size() ? jsonField(items[at], "id") : Json(1)}, {"set_no", set}};
    };
    const auto add = [&store](Json promotion) {
        Json record = Json::object();
        for (const char *key : kPromotionKeys) record[key] = jsonField(promotion, key);
        store.add("promotions", record);
    };
    // Here x carries the 10 of the 10% in the name.
    add(Json{{"name", "خصم الألبان 10%"}, {"type", 4}, {"is_active", true}, {"priority", 1}, {"x", 10}, {"y", nullptr}, {"z", nullptr},
             {"from_date", "2026-01-01"}, {"to_date", "2027-12-31"}, {"all_items", false}, {"card_only", false}, {"exclude_other", false},
             {"once_per_invoice", false}, {"count_per_invoice", 0}, {"notes", nullptr}, {"items", Json::array({itemAt(0, 1), itemAt(1, 1), itemAt(2, 1)})}});
    // The threshold of 200 sits in x and the 5% in z. all_items is true, so the item list stays
    // empty.
    add(Json{{"name", "خصم 5% فوق 200"}, {"type", 2}, {"is_active", true}, {"priority", 5}, {"x", 200}, {"y", nullptr}, {"z", 5},
             {"from_date", nullptr}, {"to_date", nullptr}, {"all_items", true}, {"card_only", true}, {"exclude_other", true},
             {"once_per_invoice", true}, {"count_per_invoice", 1}, {"notes", "للدفع بالبطاقة"}, {"items", Json::array()}});
    add(Json{{"name", "باقة الفطور"}, {"type", 9}, {"is_active", true}, {"priority", 2}, {"x", 3}, {"y", 25.5}, {"z", nullptr},
             {"from_date", "2026-06-01"}, {"to_date", "2026-12-31"}, {"all_items", false}, {"card_only", false}, {"exclude_other", false},
             {"once_per_invoice", false}, {"count_per_invoice", 2}, {"notes", nullptr},
             {"items", Json::array({itemAt(3, 1), itemAt(4, 1), itemAt(5, 2)})}});
    // The stopped one, which gives the "is_active" filter something to leave out.
    add(Json{{"name", "عرض الصيف (موقوف)"}, {"type", 4}, {"is_active", false}, {"priority", 3}, {"x", 15}, {"y", nullptr}, {"z", nullptr},
             {"from_date", "2026-07-01"}, {"to_date", "2026-08-31"}, {"all_items", true}, {"card_only", false}, {"exclude_other", false},
             {"once_per_invoice", false}, {"count_per_invoice", 0}, {"notes", nullptr}, {"items", Json::array()}});
    // Buy 2, get 1: x is 2 and y is 1.
    add(Json{{"name", "اشترِ 2 واحصل على 1"}, {"type", 1}, {"is_active", true}, {"priority", 4}, {"x", 2}, {"y", 1}, {"z", nullptr},
             {"from_date", nullptr}, {"to_date", nullptr}, {"all_items", false}, {"card_only", false}, {"exclude_other", false},
             {"once_per_invoice", false}, {"count_per_invoice", 0}, {"notes", nullptr}, {"items", Json::array({itemAt(6, 1)})}});
}

}  // namespace kelu
