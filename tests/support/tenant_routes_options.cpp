/*
 * Serves the option groups of items and the library of templates they can be copied from. A group
 * is a flat record in "option-groups", tied to its item by item_id and to its template by a
 * numeric template_id; a null there marks a group of the item's own. Copies hold their own fields
 * and values, so an edited template reaches them when sync is called and not before. Groups, their
 * values and the values of templates draw new ids from the one counter store.nextId. The handlers
 * check a request in full before they change a collection.
 */
#include "support/tenant_routes_options.h"

#include "support/erp_route_support.h"

#include "base/text/trimmed.h"

#include <set>

namespace kelu {

namespace {

using namespace erp_routes;

// The fields a group and a template have in common, copied as they are in both directions of use.
// The ids, the links, sort and the values stay out because each needs its own handling; a new
// shared field must be added here, or apply and sync will not carry it.
const char *const kGroupKeys[] = {"name", "selection_type", "is_required", "min_select", "max_select", "is_active"};

// The values as stored: each keeps its id or takes a new one.
Json storedValues(ErpStore &store, const Json &values) {
    Json out = Json::array();
    // Values that are missing or not a list are stored as an empty list, not refused.
    if (!values.is_array()) return out;
    for (Json value : values) {
        // A numeric id is kept, so a value that is edited stays the same value; a missing, null or
        // text id is replaced. With nextId at 40, values with the ids 12 and none are stored as 12
        // and 41.
        if (!value.contains("id") || !value["id"].is_number()) value["id"] = ++store.nextId;
        if (!value.contains("is_active")) value["is_active"] = true;
        out.push_back(value);
    }
    return out;
}

Json groupView(const Json &group) {
    // The item is already named by the request's path, so its id is dropped from the answer.
    // template_id stays, and a client must send it back to keep the link.
    Json out = group;
    out.erase("item_id");
    return out;
}

// The groups come out in stored order, which is the item's display order; code that adds groups
// has to append them in that order.
Json itemGroups(ErpStore &store, std::int64_t itemId) {
    Json out = Json::array();
    for (const Json &group : store.collection("option-groups")) {
        if (asInt(jsonField(group, "item_id")) == itemId) out.push_back(groupView(group));
    }
    return out;
}

std::int64_t linkedItems(ErpStore &store, std::int64_t templateId) {
    // A set, because one item may hold two groups with the same template: groups on items 3, 3 and
    // 5 count as 2 linked items.
    std::set<std::int64_t> items;
    for (const Json &group : store.collection("option-groups")) {
        // Groups of an item's own hold null in template_id, so the type is tested before the
        // number is read.
        if (jsonField(group, "template_id").is_number() && asInt(jsonField(group, "template_id")) == templateId) {
            items.insert(asInt(jsonField(group, "item_id")));
        }
    }
    return static_cast<std::int64_t>(items.size());
}

// A copy of the template for an item.
Json copyOf(ErpStore &store, const Json &optionTemplate, std::int64_t itemId) {
    // The copy gets a new id for itself and for each value, so copies on different items share
    // none with each other or with the template. From nextId 100, a template with three values
    // gives group 101 with values 102 to 104.
    Json group = Json::object();
    group["id"] = ++store.nextId;
    group["item_id"] = itemId;
    group["template_id"] = jsonField(optionTemplate, "id");
    for (const char *key : kGroupKeys) group[key] = jsonField(optionTemplate, key);
    Json values = Json::array();
    for (Json value : jsonField(optionTemplate, "values")) {
        value["id"] = ++store.nextId;
        values.push_back(value);
    }
    group["values"] = values;
    return group;
}

std::optional<StandInReply> templateRefusal(const Json &body) {
    if (trimmed(asString(jsonField(body, "name"))).empty()) return refused("name", "اسم القالب مطلوب");
    return std::nullopt;
}

Json templateRecord(ErpStore &store, const Json &body) {
    Json record = Json::object();
    // Each shared key is written whether or not the body has it, so an update replaces the
    // template's fields instead of merging them. The record has no id yet; the caller has to
    // supply it.
    for (const char *key : kGroupKeys) record[key] = jsonField(body, key);
    record["sort"] = jsonField(body, "sort");
    record["values"] = storedValues(store, jsonField(body, "values"));
    return record;
}

}  // namespace

void installOptionRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store) {
    const QString items = kBase + QStringLiteral("rst/items/{id}/options");
    api.route("GET", items, [store](const StandInRequest &request) {
        const std::int64_t item = request.param(QStringLiteral("id")).toLongLong();
        // An unknown item gets the 404, while a known one without groups gets an empty list.
        if (!store->find("items", item)) return notFound();
        return StandInReply::ok(itemGroups(*store, item));
    });
    api.route("PUT", items, [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            const std::int64_t item = request.param(QStringLiteral("id")).toLongLong();
            if (!store->find("items", item)) return notFound();
            const Json groups = jsonField(request.json(), "groups");
            if (!groups.is_array()) return refused("groups", "القائمة مطلوبة");
            // All names are checked before the erase below, so one nameless group refuses the
            // whole request and the item keeps its stored groups.
            for (const Json &group : groups) {
                if (trimmed(asString(jsonField(group, "name"))).empty()) return refused("groups", "لكل مجموعة اسم");
            }
            // The item's list is replaced by what was sent, in its order.
            std::vector<Json> &all = store->collection("option-groups");
            // Only this item's groups are removed, and the sent ones go to the end of the
            // collection. That gives the item the order of the request and leaves the order within
            // other items alone.
            std::erase_if(all, [item](const Json &group) { return asInt(jsonField(group, "item_id")) == item; });
            for (const Json &sent : groups) {
                Json group = Json::object();
                group["id"] = sent.contains("id") && sent["id"].is_number() ? sent["id"] : Json(++store->nextId);
                group["item_id"] = item;
                // The link lasts only if the client sends it back; without a numeric template_id
                // the group becomes the item's own and a later sync passes it by.
                group["template_id"] = jsonField(sent, "template_id");
                for (const char *key : kGroupKeys) group[key] = jsonField(sent, key);
                group["values"] = storedValues(*store, jsonField(sent, "values"));
                all.push_back(group);
            }
            return StandInReply::ok(itemGroups(*store, item));
        });
    });

    const QString library = kBase + QStringLiteral("rst/option-templates");
    api.route("GET", library, [store](const StandInRequest &) {
        Json out = Json::array();
        // The entry is a copy, so the count is worked out afresh for each request and never stored
        // with the template.
        for (Json entry : store->collection("option-templates")) {
            entry["linked_items"] = linkedItems(*store, asInt(jsonField(entry, "id")));
            out.push_back(entry);
        }
        return StandInReply::ok(out);
    });
    api.route("POST", library, [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            const Json body = request.json();
            if (auto refusal = templateRefusal(body)) return *refusal;
            return StandInReply::ok(store->add("option-templates", templateRecord(*store, body)), 201);
        });
    });
    api.route("PUT", library + QStringLiteral("/{id}"), [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            Json *entry = store->find("option-templates", request.param(QStringLiteral("id")).toLongLong());
            if (!entry) return notFound();
            const Json body = request.json();
            if (auto refusal = templateRefusal(body)) return *refusal;
            // The new record is built without an id, so the old one is saved first and put back.
            // Without it the linked groups would point at a template that can no longer be found.
            const Json id = jsonField(*entry, "id");
            *entry = templateRecord(*store, body);
            (*entry)["id"] = id;
            return StandInReply::ok(*entry);
        });
    });
    api.route("DELETE", library + QStringLiteral("/{id}"), [store](const StandInRequest &request) {
        const std::int64_t id = request.param(QStringLiteral("id")).toLongLong();
        if (!store->remove("option-templates", id)) return notFound();
        // The copies stay on their items and lose just the link, which turns them into groups of
        // the items' own.
        for (Json &group : store->collection("option-groups")) {
            if (jsonField(group, "template_id").is_number() && asInt(jsonField(group, "template_id")) == id) group["template_id"] = nullptr;
        }
        return StandInReply::ok(Json::object());
    });
    api.route("POST", library + QStringLiteral("/{id}/apply"), [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            const std::int64_t id = request.param(QStringLiteral("id")).toLongLong();
            const Json *entry = store->find("option-templates", id);
            if (!entry) return notFound();
            const Json body = request.json();
            // The targets join the listed items with those of the group, so an item may appear
            // twice here; the done set below takes care of that.
            std::vector<std::int64_t> targets;
            for (const Json &item : jsonField(body, "item_ids")) targets.push_back(asInt(item));
            if (const Json &group = jsonField(body, "group_id"); group.is_number()) {
                // The items of the group and of every group under it, as a parent holds its children's.
                std::set<std::int64_t> groups{asInt(group)};
                // Passes repeat until one adds nothing, because a child may be stored before its
                // parent. With 3 under 2 under 1, stored as 3, 2, the first pass from group 1 adds
                // 2, the second adds 3 and the third ends the loop. A known group does not count
                // as growth, so a ring of parents ends too.
                for (bool grew = true; grew;) {
                    grew = false;
                    for (const Json &other : store->collection("item-groups")) {
                        const Json &parent = jsonField(other, "parent_id");
                        if (parent.is_number() && groups.count(asInt(parent)) && groups.insert(asInt(jsonField(other, "id"))).second) grew = true;
                    }
                }
                for (const Json &item : store->collection("items")) {
                    if (jsonField(item, "group_id").is_number() && groups.count(asInt(jsonField(item, "group_id"))))
                        targets.push_back(asInt(jsonField(item, "id")));
                }
            }
            std::int64_t added = 0;
            std::set<std::int64_t> done;
            for (std::int64_t item : targets) {
                // Repeated and unknown items are passed over without an error, and so is an item
                // that already carries the template. For the items 4, 4 and 9, with 9 carrying it,
                // added comes out as 1, and sending the same list again under a new key gives 0.
                if (!done.insert(item).second || !store->find("items", item)) continue;
                bool carries = false;
                for (const Json &group : store->collection("option-groups")) {
                    carries = carries || (asInt(jsonField(group, "item_id")) == item && jsonField(group, "template_id").is_number() &&
                                          asInt(jsonField(group, "template_id")) == id);
                }
                if (carries) continue;
                store->collection("option-groups").push_back(copyOf(*store, *entry, item));
                ++added;
            }
            return StandInReply::ok(Json{{"added", added}});
        });
    });
    api.route("POST", library + QStringLiteral("/{id}/sync"), [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            const std::int64_t id = request.param(QStringLiteral("id")).toLongLong();
            const Json *entry = store->find("option-templates", id);
            if (!entry) return notFound();
            std::set<std::int64_t> updated;
            for (Json &group : store->collection("option-groups")) {
                if (!jsonField(group, "template_id").is_number() || asInt(jsonField(group, "template_id")) != id) continue;
                // The copy is made for its fields and its freshly numbered values; the group keeps
                // its own id, item and link. The id drawn for the copy itself goes unused: from
                // nextId 200, two values become 202 and 203.
                const Json copy = copyOf(*store, *entry, asInt(jsonField(group, "item_id")));
                for (const char *key : kGroupKeys) group[key] = copy[key];
                group["values"] = copy["values"];
                // Items are counted, not groups, so an item with two linked groups adds one to
                // "updated".
                updated.insert(asInt(jsonField(group, "item_id")));
            }
            return StandInReply::ok(Json{{"updated", static_cast<std::int64_t>(updated.size())}});
        });
    });
}

// The items have to be in the store before this runs; with none, just the templates are made.
void seedDemoOptions(ErpStore &store) {
    // Gives a value without an id, so each use below has to number it before storing it.
    const auto value = [](const char *label, double price) { return Json{{"label", label}, {"price_delta", price}, {"component_item_id", nullptr},
                                                                         {"component_qty", nullptr}, {"is_active", true}}; };
    const auto addTemplate = [&store, &value](const char *name, const char *type, bool required, int max, std::int64_t sort,
                                              std::vector<std::pair<const char *, double>> values) {
        Json list = Json::array();
        for (const auto &[label, price] : values) {
            Json entry = value(label, price);
            entry["id"] = ++store.nextId;
            list.push_back(entry);
        }
        // min_select follows from required: a required group asks for at least 1 choice, an
        // optional one for 0.
        return store.add("option-templates", Json{{"name", name}, {"selection_type", type}, {"is_required", required}, {"min_select", required ? 1 : 0},
                                                  {"max_select", max}, {"sort", sort}, {"is_active", true}, {"values", list}});
    };
    // The stored record is kept because copyOf needs its id for the link and its numbered values.
    const Json size = addTemplate("الحجم", "single", true, 1, 0, {{"صغير", 0}, {"وسط", 2}, {"كبير", 4.5}});
    addTemplate("الإضافات", "multiple", false, 3, 1, {{"جبنة إضافية", 3}, {"فطر", 2.5}, {"زيتون", 1.5}});
    addTemplate("درجة النضج", "single", true, 1, 2, {{"نصف استواء", 0}, {"مستوي", 0}});
    const std::vector<Json> &items = store.collection("items");
    // At most three items get groups, fewer when the store has fewer. The type is spelled out
    // because size() and the literal 3 differ in type and std::min takes one.
    for (std::size_t at = 0; at < std::min<std::size_t>(items.size(), 3); ++at) {
        const std::int64_t item = asInt(jsonField(items[at], "id"));
        store.collection("option-groups").push_back(copyOf(store, size, item));
        Json own = value("بدون بصل", 0);
        own["id"] = ++store.nextId;
        Json stopped = value("صلصة حارة", 1);
        stopped["id"] = ++store.nextId;
        stopped["is_active"] = false;
        // A null template_id makes this the item's own group, which sync and the linked count
        // ignore. It is active but holds one stopped value, so both states occur inside one group.
        store.collection("option-groups").push_back(Json{{"id", ++store.nextId}, {"item_id", item}, {"template_id", nullptr}, {"name", "ملاحظات التحضير"},
                                                         {"selection_type", "multiple"}, {"is_required", false}, {"min_select", 0},
                                                         {"max_select", 2}, {"is_active", true}, {"values", Json::array({own, stopped})}});
        Json old = value("قديم", 0);
        old["id"] = ++store.nextId;
        // Here the group itself is stopped while its value is active, the reverse of the case
        // above.
        store.collection("option-groups").push_back(Json{{"id", ++store.nextId}, {"item_id", item}, {"template_id", nullptr}, {"name", "مجموعة موقوفة"},
                                                         {"selection_type", "single"}, {"is_required", false}, {"min_select", 0},
                                                         {"max_select", 1}, {"is_active", false}, {"values", Json::array({old})}});
    }
}

}  // namespace kelu
