/*
 * Answers the back office's user administration requests from an ErpStore, so that a client can
 * list, create, change and switch users without a real server. Create and update both go through
 * writeUser, which checks the body and fills a record that its caller then stores, so a refused
 * body leaves the store as it was. The roles in the same store give each written user its role
 * name and its effective permissions. The handlers share the store and read it at request time, so
 * it may be seeded before or after they are installed. The lookups must be installed after other
 * parts that answer the same paths, because they skip a path that already has a handler.
 */
#include "support/tenant_routes_users.h"

#include "support/erp_replies.h"

#include "base/text/trimmed.h"

#include <algorithm>

namespace kelu {

namespace {

// Reads a filter with three outcomes: empty text means no filter, "1" or "true" means true, and
// other text such as "0" or "yes" means false. Callers must test the optional itself before its
// value, or "no filter" and "false" become the same.
std::optional<bool> flagOf(const StandInRequest &request, const char *key) {
    const std::string text = queryText(request, key);
    if (text.empty()) return std::nullopt;
    return text == "1" || text == "true";
}

// Each filter is skipped when its text is empty, and the user must pass all those that are given.
// A user without a "status" counts as active, the same default the toggle route uses.
bool userPasses(const Json &user, const StandInRequest &request) {
    if (const auto status = flagOf(request, "status"); status && asBool(jsonField(user, "status"), true) != *status) return false;
    if (const auto pos = flagOf(request, "pos_enabled"); pos && asBool(jsonField(user, "pos_enabled")) != *pos) return false;
    const std::string role = queryText(request, "role_id");
    // The ids are compared as text, so "7" matches role 7 but "07" does not.
    if (!role.empty() && std::to_string(asInt(jsonField(jsonField(user, "role"), "id"))) != role) return false;
    const std::string q = queryText(request, "q");
    return q.empty() || contains(user, "name", q) || contains(user, "username", q) || contains(user, "mobile", q);
}

// The permission keys a role gives, as the seed's roles hold them.
std::vector<std::string> roleKeys(ErpStore &store, const Json &roleId) {
    // A role id that is not an integer, or that names no role, gives an empty list and no error,
    // so a user may be saved without a role.
    if (!roleId.is_number_integer()) return {};
    const Json *role = store.find("roles", roleId.get<std::int64_t>());
    if (!role) return {};
    std::vector<std::string> keys;
    for (const Json &key : jsonField(*role, "keys")) keys.push_back(key.get<std::string>());
    return keys;
}

// Fills user from the body and returns nothing, or returns the refusal for the first field that
// fails. self is the id of the user being updated and is empty on create. The checks stand before
// the first write to user; keep new ones there too, so that a refused record stays untouched.
std::optional<StandInReply> writeUser(ErpStore &store, const Json &body, Json &user, std::optional<std::int64_t> self) {
    const std::string name = trimmed(asString(jsonField(body, "name")));
    if (name.empty()) return refused("name", "الاسم مطلوب");
    const std::string username = trimmed(asString(jsonField(body, "username")));
    for (const Json &other : store.collection("users")) {
        // Users without a username may be many, so an empty one is not compared. On update the
        // user's own record is passed over, or saving it with its username unchanged would be
        // refused.
        if (!username.empty() && asString(jsonField(other, "username")) == username && (!self || asInt(jsonField(other, "id")) != *self)) {
            return refused("username", "اسم المستخدم مستخدم من قبل");
        }
    }
    // The password is required on create alone; an update is not checked for one. It is not among
    // the keys copied below, so it does not reach the stored record.
    if (!self && asString(jsonField(body, "password")).size() < 6) return refused("password", "كلمة المرور قصيرة");
    user["name"] = name;
    // These keys are replaced, not merged: an update that leaves one out does not keep its stored
    // value. A client has to send the whole form.
    for (const char *key : {"username", "mobile", "allowed_ips", "is_admin", "status", "pos_enabled", "scopes", "permission_overrides"}) {
        user[key] = jsonField(body, key);
    }
    const Json &roleId = jsonField(body, "role_id");
    // An unknown role id is not refused; the user ends up with a null role and no keys from it.
    const Json *role = roleId.is_number_integer() ? store.find("roles", roleId.get<std::int64_t>()) : nullptr;
    // Id and name are copied into the user, so a later change of the role's name does not show
    // here until the user is written again.
    user["role"] = role ? Json{{"id", jsonField(*role, "id")}, {"name", jsonField(*role, "name")}} : Json();
    // The body carries the till's settings as flat "pos_" keys, while the record nests them under
    // "pos".
    user["pos"] = Json{{"discount_limit", jsonField(body, "pos_discount_limit")}, {"price_list_id", jsonField(body, "pos_price_list_id")},
                       {"cash_account_id", jsonField(body, "pos_cash_account_id")}};
    // The keys the user holds: the role's, with the overrides.
    std::vector<std::string> keys = roleKeys(store, roleId);
    // Allowed keys are added before denied ones are removed, so deny wins when a key is in both
    // lists. With role keys a and b, allow c and deny b, the user holds a and c. std::erase takes
    // out every copy, which matters when the role and the allow list both give the denied key.
    for (const Json &key : jsonField(jsonField(body, "permission_overrides"), "allow")) keys.push_back(key.get<std::string>());
    for (const Json &key : jsonField(jsonField(body, "permission_overrides"), "deny")) std::erase(keys, key.get<std::string>());
    user["effective_permissions"] = keys;
    // An update works on a copy of the stored user, so a PIN flag set earlier is kept; a new user
    // starts without one.
    if (!user.contains("has_pin")) user["has_pin"] = false;
    return std::nullopt;
}

// Each handler holds its own shared pointer to the store, which keeps the store alive as long as
// the routes exist.
void installUserRecords(TenantStandIn &api, const std::shared_ptr<ErpStore> &store) {
    const QString path = kErpBase + QStringLiteral("platform/users");
    api.route("GET", path, [store](const StandInRequest &request) {
        std::vector<Json> rows;
        // Filtering comes before paging, so the pages are cut from the matching users and not from
        // the whole collection.
        for (const Json &user : store->collection("users")) {
            if (userPasses(user, request)) rows.push_back(user);
        }
        return paged(rows, request, 30);
    });
    api.route("GET", path + QStringLiteral("/{id}"), [store](const StandInRequest &request) {
        const Json *user = store->find("users", request.param(QStringLiteral("id")).toLongLong());
        return user ? StandInReply::ok(*user) : notFound();
    });
    api.route("POST", path, [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            Json user = Json::object();
            // The user is built apart from the store and added after it passes, so a refused
            // create leaves no record behind.
            if (auto refusal = writeUser(*store, request.json(), user, std::nullopt)) return *refusal;
            return StandInReply::ok(store->add("users", user), 201);
        });
    });
    api.route("PUT", path + QStringLiteral("/{id}"), [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            const std::int64_t id = request.param(QStringLiteral("id")).toLongLong();
            Json *user = store->find("users", id);
            if (!user) return notFound();
            // The changes go into a copy that replaces the stored user once writeUser accepts
            // them. The copy also carries over what the body does not set, such as "last_login"
            // and "is_super_admin".
            Json changed = *user;
            if (auto refusal = writeUser(*store, request.json(), changed, id)) return *refusal;
            *user = changed;
            return StandInReply::ok(*user);
        });
    });
    // Flips the stored state instead of taking one from the body. A user without a "status" counts
    // as active, so the first call turns it off. The reply holds the new status alone, not the
    // user.
    api.route("POST", path + QStringLiteral("/{id}/toggle"), [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            Json *user = store->find("users", request.param(QStringLiteral("id")).toLongLong());
            if (!user) return notFound();
            (*user)["status"] = !asBool(jsonField(*user, "status"), true);
            return StandInReply::ok(Json{{"status", (*user)["status"]}});
        });
    });
    // A string sets the PIN and any other value, such as null, clears it. The code itself is not
    // kept; the store learns just whether there is one.
    api.route("PUT", kErpBase + QStringLiteral("rst/staff/{id}/pin"), [store](const StandInRequest &request) {
        Json *user = store->find("users", request.param(QStringLiteral("id")).toLongLong());
        if (!user) return notFound();
        const Json pin = jsonField(request.json(), "pin");
        if (pin.is_string()) {
            const std::string code = pin.get<std::string>();
            // all_of is true for an empty range, so an empty string is refused here as well, and
            // code.front() is not reached for it.
            const bool same = std::all_of(code.begin(), code.end(), [&](char c) { return c == code.front(); });
            // The search finds codes that are a run of rising digits: "1234" and "6789" are
            // refused, while "1357" is not part of the row and passes.
            if (same || std::string("0123456789").find(code) != std::string::npos) return refused("pin", "الرمز ضعيف، اختر رمزاً آخر");
        }
        (*user)["has_pin"] = pin.is_string();
        return StandInReply::ok(Json{{"has_pin", (*user)["has_pin"]}});
    });
}

void installUserLookups(TenantStandIn &api, const std::shared_ptr<ErpStore> &store) {
    api.route("GET", kErpBase + QStringLiteral("platform/roles"), [store](const StandInRequest &) {
        Json out = Json::array();
        // The role is taken by value on purpose: the count is added to, and the keys removed from,
        // the reply's copy. With a reference the keys would vanish from the store, and roleKeys
        // would find none.
        for (Json role : store->collection("roles")) {
            int users = 0;
            for (const Json &user : store->collection("users")) users += jsonField(jsonField(user, "role"), "id") == jsonField(role, "id");
            role["users_count"] = users;
            role.erase("keys");
            out.push_back(role);
        }
        return StandInReply::ok(out);
    });
    api.route("GET", kErpBase + QStringLiteral("platform/permissions"), [store](const StandInRequest &) {
        // The collection holds the catalog as its first element; an unseeded store answers 404.
        const std::vector<Json> &catalog = store->collection("permission-catalog");
        return catalog.empty() ? notFound() : StandInReply::ok(catalog.front());
    });
    // The check for an existing handler runs once, while the routes are being installed. A part
    // that brings its own version of one of these paths must therefore be installed first.
    for (const char *name : {"branches", "item-groups", "cash-accounts"}) {
        const QString path = kErpBase + QString::fromLatin1(name);
        // The till's own cash accounts answer when that part of the stand-in runs.
        if (api.handler("GET", path)) continue;
        const std::string collection = name;
        // The whole collection is sent without filter or paging, so inactive entries, such as the
        // seed's closed branch, are in the reply too.
        api.route("GET", path, [store, collection](const StandInRequest &) { return StandInReply::ok(Json(store->collection(collection))); });
    }
}

}  // namespace

void installUserRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store) {
    installUserRecords(api, store);
    installUserLookups(api, store);
}

// Run this after the company's own seed, since it adds cash accounts only to a store without them
// and replaces the users already there. Roles, branches and item groups are added on each call, so
// a second call on the same store doubles them.
void seedDemoUsers(ErpStore &store) {
    // Role keys are paths through this tree, written module.resource.action: "pos.cashier.return"
    // is the action "return" of the resource "cashier" in the module "pos".
    const Json catalog = Json::parse(R"({
      "modules": {
        "parties": {"label": "الأطراف", "resources": {
          "parties": {"label": "الزبائن والموردون", "actions": ["view", "create", "update"]},
          "salesmen": {"label": "المندوبون", "actions": ["view", "update"]}}},
        "sales": {"label": "المبيعات", "resources": {
          "documents": {"label": "مستندات البيع", "actions": ["view", "create", "post", "cancel"], "note": "الفواتير والمرتجعات"}}},
        "pos": {"label": "الكاشير", "resources": {
          "cashier": {"label": "نقطة البيع", "actions": ["return", "receipt", "edit_price", "cancel", "define_product"]}}},
        "users": {"label": "المستخدمون", "resources": {
          "users": {"label": "المستخدمون", "actions": ["view", "create", "update"]}}}
      },
      "actions": {"labels": {"view": "عرض", "create": "إضافة", "update": "تعديل", "post": "ترحيل", "cancel": "إلغاء",
                             "return": "مرتجع", "receipt": "سند قبض", "edit_price": "تعديل السعر"}}
    })");
    store.collection("permission-catalog").push_back(catalog);
    // Held as a copy, so that adding the next role cannot invalidate it; the users below need its
    // id, name and keys.
    const Json manager = store.add("roles", Json{{"name", "مدير فرع"}, {"description", "يدير الفرع ومستخدميه"},
                                                {"keys", Json::array({"parties.parties.view", "parties.parties.update", "sales.documents.view",
                                                                      "users.users.view"})}});
    const Json cashier = store.add("roles", Json{{"name", "كاشير"}, {"description", "يبيع على نقطة البيع"},
                                                {"keys", Json::array({"pos.cashier.return", "sales.documents.view"})}});
    store.add("branches", Json{{"code", "B1"}, {"name", "الفرع الرئيسي"}, {"is_active", true}, {"is_default", true}});
    store.add("branches", Json{{"code", "B2"}, {"name", "فرع نابلس"}, {"is_active", true}});
    store.add("branches", Json{{"code", "B3"}, {"name", "فرع مغلق"}, {"is_active", false}});
    // The company's seed has its cash accounts already; a store without them gets these.
    if (store.collection("cash-accounts").empty()) {
        store.add("cash-accounts", Json{{"code", "CA1"}, {"name", "الصندوق الرئيسي"}, {"type", "cashbox"}, {"currency", "ILS"}, {"is_active", true}});
        store.add("cash-accounts", Json{{"code", "CA2"}, {"name", "صندوق الكاشير ٢"}, {"type", "cashbox"}, {"currency", "ILS"}, {"is_active", true}});
        store.add("cash-accounts", Json{{"code", "BK1"}, {"name", "البنك العربي"}, {"type", "bank"}, {"currency", "USD"}, {"is_active", true}});
    }
    for (const char *name : {"مواد غذائية", "مشروبات", "منظفات"}) store.add("item-groups", Json{{"name", name}, {"is_active", true}});
    store.add("item-groups", Json{{"name", "مجموعة قديمة"}, {"is_active", false}});
    // One row of the user table. A null role or lastLogin means none, and an empty username or
    // mobile is stored as JSON null.
    struct Seed {
        const char *name;
        const char *username;
        const char *mobile;
        bool admin, superAdmin, active, pos;
        const Json *role;
        const char *lastLogin;
    };
    const Seed users[] = {
        {"سامي الخطيب", "sami", "0599100100", true, true, true, false, nullptr, "2026-03-14 18:20"},
        {"ليلى النجار", "laila", "0599100200", true, false, true, true, &manager, "2026-03-15 08:05"},
        {"رامي الحداد", "rami", "", false, false, true, true, &cashier, nullptr},
        {"هالة العلي", "", "0599100400", false, false, false, true, &cashier, "2026-02-01 12:00"},
        {"يوسف الشامي", "", "", false, false, true, false, nullptr, nullptr},
    };
    // The catalog's seed names two cashiers for its boards' lookup alone; these users replace them.
    store.records["users"].clear();
    for (const Seed &seed : users) {
        // Dereferencing the text tests its first character, so "" becomes null; lastLogin is
        // tested as a pointer instead, because its absence is written as nullptr.
        Json user{{"name", seed.name}, {"username", *seed.username ? Json(seed.username) : Json()},
                  {"mobile", *seed.mobile ? Json(seed.mobile) : Json()}, {"is_admin", seed.admin}, {"is_super_admin", seed.superAdmin},
                  {"status", seed.active}, {"pos_enabled", seed.pos}, {"last_login", seed.lastLogin ? Json(seed.lastLogin) : Json()},
                  {"has_pin", false}, {"scopes", Json::object()}, {"permission_overrides", Json{{"allow", Json::array()}, {"deny", Json::array()}}},
                  {"pos", Json{{"discount_limit", 10.0}}}};
        user["role"] = seed.role ? Json{{"id", jsonField(*seed.role, "id")}, {"name", jsonField(*seed.role, "name")}} : Json();
        // The seeded overrides are empty, so the effective keys are just the role's, the same
        // result writeUser would reach. A user without a role gets an empty list, even an admin.
        user["effective_permissions"] = seed.role ? jsonField(*seed.role, "keys") : Json::array();
        store.add("users", user);
    }
}

}  // namespace kelu
