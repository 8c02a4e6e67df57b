/*
 * Keeps the customers and suppliers of an ErpStore: searches, reads, creates, updates and switches
 * them on or off, and lists the invoices a customer still owes on. Creation and update both go
 * through writeParty, which makes all its checks before it writes and fills in what the server
 * derives, such as the code and the names of area and group. The lookup lists are registered where
 * no handler answers them yet, so these routes go in after the catalog's. seedDemoParties enriches
 * parties, invoices and receipts that are already in the store.
 */
#include "support/tenant_routes_parties.h"

#include "support/erp_replies.h"

#include "base/text/trimmed.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelu {

namespace {

bool hasRole(const Json &party, const std::string &role) {
    const Json &roles = jsonField(party, "roles");
    // A missing or malformed roles field counts as having no role, which is why the type is tested
    // before the search.
    return roles.is_array() && std::find(roles.begin(), roles.end(), Json(role)) != roles.end();
}

// A boolean of the query as the client sends it ("1"/"0" or "true"/"false"); none when absent.
std::optional<bool> queryFlag(const StandInRequest &request, const char *key) {
    const std::string text = queryText(request, key);
    // Absent and false must stay apart: no value means the filter is off, "0" asks for the stopped
    // records. Text other than "1" and "true" counts as false.
    if (text.empty()) return std::nullopt;
    return text == "1" || text == "true";
}

bool partyPasses(const Json &party, const StandInRequest &request) {
    const std::string role = queryText(request, "role");
    if (!role.empty() && !hasRole(party, role)) return false;
    if (const std::optional<bool> active = queryFlag(request, "active")) {
        // A party without is_active counts as active, so active=1 lists it and active=0 does not.
        if (asBool(jsonField(party, "is_active"), true) != *active) return false;
    }
    for (const char *key : {"area_id", "group_id", "salesman_id"}) {
        const std::string want = queryText(request, key);
        // Ids are compared as decimal text, and each filter that is given has to match.
        if (!want.empty() && std::to_string(asInt(jsonField(party, key))) != want) return false;
    }
    const std::string q = queryText(request, "q");
    return q.empty() || contains(party, "name", q) || contains(party, "code", q) || contains(party, "mobile", q);
}

std::string nameIn(ErpStore &store, const char *collection, const Json &id) {
    // A null or non-integer id gives an empty name, as does an id with no record, so a party
    // without an area needs no special case.
    if (!id.is_number_integer()) return {};
    const Json *record = store.find(collection, id.get<std::int64_t>());
    return record ? asString(jsonField(*record, "name")) : std::string();
}

// The party a body describes, written over `party`, or the field error that refuses it.
std::optional<StandInReply> writeParty(ErpStore &store, const Json &body, Json &party, std::optional<std::int64_t> self) {
    // Every refusal comes before the first write to party, and the first one met is the only one
    // reported. An update has to send the name and the roles again, although other fields it
    // leaves out keep their stored values.
    const std::string name = trimmed(asString(jsonField(body, "name")));
    if (name.empty()) return refused("name", "الاسم مطلوب");
    std::string code = trimmed(asString(jsonField(body, "code")));
    for (const Json &other : store.collection("parties")) {
        // A blank code skips the comparison, since one is kept or made further down. An update
        // skips its own record, so sending back an unchanged code is accepted.
        if (!code.empty() && asString(jsonField(other, "code")) == code && (!self || asInt(jsonField(other, "id")) != *self)) {
            return refused("code", "هذا الكود مستخدم من قبل");
        }
    }
    const std::string currency = asString(jsonField(body, "currency"));
    // The test is on length alone: empty and "ILS" pass, "IL" is refused.
    if (!currency.empty() && currency.size() != 3) return refused("currency", "رمز العملة غير معروف");
    const Json &limit = jsonField(body, "credit_limit");
    // A limit that is null or absent passes, and so does 0; a number below zero is what gets
    // refused.
    if (limit.is_number() && limit.get<double>() < 0) return refused("credit_limit", "السقف لا يكون سالباً");
    const Json &roles = jsonField(body, "roles");
    if (!roles.is_array() || roles.empty()) return refused("roles", "اختر دوراً واحداً على الأقل");
    if (code.empty()) {
        // With no code in the body, an update keeps the stored one, so clearing the field does not
        // renumber the party.
        if (const Json &kept = jsonField(party, "code"); kept.is_string() && !kept.get<std::string>().empty()) {
            code = kept.get<std::string>();
        } else {
            char made[24];
            // The number is the count of parties plus one, padded to four digits: with 12 stored,
            // the next is C0013. Larger counts simply get longer, and 24 bytes hold the longest
            // 64-bit number with the letter and the end mark.
            std::snprintf(made, sizeof made, "C%04lld", static_cast<long long>(store.collection("parties").size() + 1));
            code = made;
        }
    }
    // The body is merged key by key, so fields it does not name survive. The derived fields must
    // be written after this loop, or the raw name and a blank code from the body would replace
    // them.
    for (auto it = body.begin(); it != body.end(); ++it) party[it.key()] = it.value();
    party["name"] = name;
    party["code"] = code;
    party["area_name"] = nameIn(store, "areas", jsonField(body, "area_id"));
    party["group_name"] = nameIn(store, "party-groups", jsonField(body, "group_id"));
    // Contacts and addresses come without ids: the server numbers them again.
    for (const char *list : {"contacts", "addresses"}) {
        // The list is rebuilt on each save, so its entries get new ids even when nothing in them
        // changed, and an id from an earlier answer no longer holds. A body without the list
        // stores an empty one.
        Json numbered = Json::array();
        for (Json entry : jsonField(body, list).is_array() ? jsonField(body, list) : Json::array()) {
            entry["id"] = ++store.nextId;
            numbered.push_back(entry);
        }
        party[list] = numbered;
    }
    // The balance and the creation date are filled in when missing, so an update does not reset
    // them. The date is fixed and does not depend on the clock.
    if (!party.contains("balance")) party["balance"] = Json{{"customer", 0.0}};
    if (!party.contains("created_at")) party["created_at"] = "2026-03-01T09:00:00Z";
    return std::nullopt;
}

void installPartyRecords(TenantStandIn &api, const std::shared_ptr<ErpStore> &store) {
    const QString path = kErpBase + QStringLiteral("parties");
    api.route("GET", path, [store](const StandInRequest &request) {
        if (store->refuseLists) return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QString::fromStdString(*store->refuseLists));
        std::vector<Json> rows;
        for (const Json &party : store->collection("parties")) {
            if (partyPasses(party, request)) rows.push_back(party);
        }
        // The stable sort keeps parties of the same name in stored order, so they do not swap
        // places between two pages.
        std::stable_sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) { return asString(jsonField(a, "name")) < asString(jsonField(b, "name")); });
        return paged(rows, request, 30);
    });
    api.route("GET", path + QStringLiteral("/{id}"), [store](const StandInRequest &request) {
        const Json *party = store->find("parties", request.param(QStringLiteral("id")).toLongLong());
        return party ? StandInReply::ok(*party) : notFound();
    });
    api.route("POST", path, [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            // Starts from an empty object and gives no self, so the code is compared with every
            // stored party and, when blank, made from the count.
            Json party = Json::object();
            if (auto refusal = writeParty(*store, request.json(), party, std::nullopt)) return *refusal;
            return StandInReply::ok(store->add("parties", party), 201);
        });
    });
    api.route("PUT", path + QStringLiteral("/{id}"), [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            const std::int64_t id = request.param(QStringLiteral("id")).toLongLong();
            Json *party = store->find("parties", id);
            if (!party) return notFound();
            // The changes are made on a copy and assigned once writeParty accepts them, so the
            // stored party is replaced whole or not at all.
            Json changed = *party;
            if (auto refusal = writeParty(*store, request.json(), changed, id)) return *refusal;
            *party = changed;
            return StandInReply::ok(*party);
        });
    });
    api.route("POST", path + QStringLiteral("/{id}/toggle"), [store](const StandInRequest &request) {
        // A toggle depends on the state it finds, so a request sent twice would undo itself; once
        // answers the repeat without flipping again. A party without is_active counts as active
        // and is switched off first.
        return once(*store, request, [&] {
            Json *party = store->find("parties", request.param(QStringLiteral("id")).toLongLong());
            if (!party) return notFound();
            (*party)["is_active"] = !asBool(jsonField(*party, "is_active"), true);
            return StandInReply::ok(*party);
        });
    });
}

void installPartyLookups(TenantStandIn &api, const std::shared_ptr<ErpStore> &store) {
    // The catalog's routes answer these lists more fully where they are installed.
    for (const char *name : {"areas", "party-groups", "price-lists"}) {
        const std::string collection = name;
        // The check sees just the handlers registered so far, so this has to run after the
        // installer whose lists should win.
        if (api.handler("GET", kErpBase + QString::fromLatin1(name))) continue;
        api.route("GET", kErpBase + QString::fromLatin1(name), [store, collection](const StandInRequest &) {
            return StandInReply::ok(Json(store->collection(collection)));
        });
    }
    // A customer's posted invoices that are not settled in full.
    api.route("GET", kErpBase + QStringLiteral("receipts/open-documents/{id}"), [store](const StandInRequest &request) {
        const std::int64_t party = request.param(QStringLiteral("id")).toLongLong();
        Json out = Json::array();
        for (const Json &doc : store->collection("sales-invoices")) {
            const double remaining = asDouble(jsonField(doc, "grand_total")) - asDouble(jsonField(doc, "settled_amount"));
            // Less than half a cent counts as settled, which absorbs the rounding noise of
            // doubles: 150 less 149.996 is dropped, 150 less 149.99 is listed with 0.01. An
            // overpaid invoice is negative and drops out as well.
            if (asInt(jsonField(doc, "party_id")) != party || asString(jsonField(doc, "status")) != "posted" || remaining < 0.005) continue;
            out.push_back(Json{{"target_type", "sales_invoice"}, {"target_id", jsonField(doc, "id")}, {"number", jsonField(doc, "number")},
                               {"document_date", jsonField(doc, "document_date")}, {"due_date", jsonField(doc, "due_date")},
                               {"grand_total", jsonField(doc, "grand_total")}, {"remaining", std::round(remaining * 100) / 100}});
        }
        return StandInReply::ok(out);
    });
}

}  // namespace

void installPartyRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store) {
    installPartyRecords(api, store);
    installPartyLookups(api, store);
}

// Run this after the parties, accounts, salesmen, invoices and receipts are seeded: it reads them
// to link and total, and creates none of them.
void seedDemoParties(ErpStore &store) {
    // The catalog's seed may have made some of these lists already: a name it has is used as it is.
    const auto named = [&store](const char *collection, const char *name, Json record) {
        // A name that exists gives its id and leaves that record untouched, ignoring the one
        // passed in, so a second run adds no duplicates.
        for (const Json &existing : store.collection(collection)) {
            if (asString(jsonField(existing, "name")) == name) return asInt(jsonField(existing, "id"));
        }
        record["name"] = name;
        return asInt(jsonField(store.add(collection, std::move(record)), "id"));
    };
    const char *areas[] = {"رام الله", "نابلس", "الخليل", "بيت لحم", "جنين"};
    std::vector<std::int64_t> areaIds;
    // areaIds runs parallel to areas, so one index gives both the id and the name of an area; the
    // groups below work the same way.
    for (const char *name : areas) areaIds.push_back(named("areas", name, Json{{"is_active", true}}));
    const char *groups[] = {"زبائن التجزئة", "زبائن الجملة", "مؤسسات"};
    std::vector<std::int64_t> groupIds;
    for (const char *name : groups) groupIds.push_back(named("party-groups", name, Json{{"is_active", true}}));
    named("price-lists", "سعر التجزئة", Json{{"type", "sales"}, {"is_default", true}, {"is_active", true}, {"currency", "ILS"}});
    named("price-lists", "سعر الجملة", Json{{"type", "sales"}, {"is_default", false}, {"is_active", true}, {"currency", "ILS"}});
    named("price-lists", "سعر قديم", Json{{"type", "sales"}, {"is_default", false}, {"is_active", false}, {"currency", "ILS"}});
    named("price-lists", "أسعار الشراء", Json{{"type", "purchase"}, {"is_default", false}, {"is_active", true}, {"currency", "ILS"}});
    // Without a receivable account this stays 0; with several, the last one in the list is taken.
    std::int64_t receivable = 0;
    for (const Json &account : store.collection("accounts")) {
        if (asString(jsonField(account, "subtype")) == "receivable") receivable = asInt(jsonField(account, "id"));
    }
    std::vector<std::int64_t> salesmen;
    for (const Json &salesman : store.collection("salesmen")) salesmen.push_back(asInt(jsonField(salesman, "id")));

    // Each customer's balance: what its posted invoices leave open.
    std::map<std::int64_t, double> open;
    for (Json &doc : store.collection("sales-invoices")) {
        if (asString(jsonField(doc, "status")) != "posted") continue;
        // A customer's sum starts at 0 on first use and grows by what each posted invoice leaves
        // open: 100 with 40 settled and 50 with none give 110.
        open[asInt(jsonField(doc, "party_id"))] += asDouble(jsonField(doc, "grand_total")) - asDouble(jsonField(doc, "settled_amount"));
    }
    int n = 0;
    for (Json &party : store.collection("parties")) {
        // The counter n moves for customers alone, so other parties between them do not shift the
        // patterns below.
        if (!hasRole(party, "customer")) continue;
        const std::int64_t id = asInt(jsonField(party, "id"));
        // The divisors 5 and 3 are the lengths of the area and group lists and have to change with
        // them, or the index runs past the end.
        party["area_id"] = areaIds[static_cast<std::size_t>(n % 5)];
        party["area_name"] = areas[n % 5];
        party["group_id"] = groupIds[static_cast<std::size_t>(n % 3)];
        party["group_name"] = groups[n % 3];
        // Every fourth customer gets a salesman, and n / 4 moves on by one each time: with three
        // salesmen, customers 0, 4, 8 and 12 get numbers 0, 1, 2 and 0. The empty check comes
        // first, as it also guards the division by the list's size.
        if (!salesmen.empty() && n % 4 == 0) party["salesman_id"] = salesmen[static_cast<std::size_t>((n / 4) % salesmen.size())];
        party["kind"] = n % 7 == 0 ? "company" : "person";
        party["currency"] = "ILS";
        party["payment_terms_days"] = n % 3 == 0 ? 30 : 0;
        // Every fifth customer has a limit, the rest null: customers 0, 5, 10 and 15 get 2000,
        // 2500, 3000 and 3500. The policy below uses the same step, so "block" and "warn" fall on
        // customers with a limit; tens are tested first because they are fives too.
        party["credit_limit"] = n % 5 == 0 ? Json(2000.0 + 500 * (n % 4)) : Json();
        party["credit_policy"] = n % 10 == 0 ? "block" : n % 5 == 0 ? "warn" : "allow";
        party["receivable_account_id"] = receivable;
        // Looking up a customer with no posted invoice adds a 0 to the map, which gives the
        // balance 0.
        party["balance"] = Json{{"customer", std::round(open[id] * 100) / 100}};
        party["created_at"] = "2026-01-15T10:00:00Z";
        party["contacts"] = Json::array();
        party["addresses"] = Json::array();
        if (n % 9 == 0) party["is_active"] = false;
        // Customers 3, 28, 53 and so on become suppliers too, so a search by either role finds
        // them.
        if (n % 25 == 3) party["roles"] = Json::array({"customer", "supplier"});
        ++n;
    }
    // The receipt vouchers name their customer.
    for (Json &receipt : store.collection("receipts")) {
        for (const Json &party : store.collection("parties")) {
            // The link is made by name: the first party with the receipt's name is taken, and a
            // receipt that matches none stays as it is.
            if (jsonField(party, "name") == jsonField(receipt, "party_name")) {
                receipt["party_id"] = jsonField(party, "id");
                break;
            }
        }
    }
}

}  // namespace kelu
