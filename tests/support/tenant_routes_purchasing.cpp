/*
 * Keeps purchase invoices, their returns and the warehouses in an ErpStore and answers the
 * requests that change them. A document starts as a draft built by fillPurchase, which checks the
 * body and computes the totals, and it touches nothing else until postPurchase gives it a number,
 * adds stock rows, moves the supplier's balance and, for a return, counts the quantities on the
 * invoice lines. Cancelling a posted document applies the same effects with the opposite sign.
 * Invoices and returns share one set of handlers, told apart by a flag, and the seeding calls the
 * same functions as the routes, so demo data and requests follow the same arithmetic.
 */
#include "support/tenant_routes_purchasing.h"

#include "support/erp_route_support.h"

#include "base/text/trimmed.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelu {

namespace {

using namespace erp_routes;

// The first two names serve both as store collections and as the last part of the route path, so
// changing one moves the endpoint too.
const char *const kPurInvoices = "purchase-invoices";
const char *const kPurReturns = "purchase-returns";
const char *const kPurMoves = "stock-moves";

// Rounds to two decimals, with halves going away from zero: 12.346 becomes 12.35.
double purCents(double value) { return std::round(value * 100.0) / 100.0; }

std::int64_t purIdOf(const StandInRequest &request) { return request.param(QStringLiteral("id")).toLongLong(); }

// How many base units one of the item's unit holds (1 for the base unit or an unknown unit).
double purFactorOf(const Json &item, const Json &unitId) {
    // A line without a unit is taken to be in base units already.
    if (!unitId.is_number()) return 1;
    for (const Json &unit : jsonField(item, "units")) {
        if (asInt(jsonField(unit, "id")) == asInt(unitId)) return asDouble(jsonField(unit, "factor"), 1);
    }
    return 1;
}

// A party whose roles are missing or not an array is not a supplier. One with several roles still
// counts as long as "supplier" is among them.
bool purIsSupplier(const Json &party) {
    const Json &roles = jsonField(party, "roles");
    return roles.is_array() && std::find(roles.begin(), roles.end(), Json("supplier")) != roles.end();
}

// The document's money from its lines and header discount; no tax on the demo's items.
void purchaseTotals(Json &doc) {
    // Sums stay unrounded until they are stored, so line roundings do not pile up. With 10 at 4.5
    // and a line discount of 5, the subtotal is 45 and the net 40; a 5% header discount takes 2
    // more, giving a discount_total of 7 and a grand_total of 38.
    double subtotal = 0;
    double lineDiscounts = 0;
    for (Json &line : doc["lines"]) {
        const double gross = asDouble(jsonField(line, "qty")) * asDouble(jsonField(line, "unit_cost"));
        const double discount = asDouble(jsonField(line, "discount_amount"));
        line["tax_amount"] = 0.0;
        // Despite its name this is the line after its own discount, held at zero when the discount
        // is larger. movePurchaseStock divides it by the base quantity to get the stock cost.
        line["gross_amount"] = purCents(std::max(0.0, gross - discount));
        subtotal += gross;
        lineDiscounts += discount;
    }
    const double net = subtotal - lineDiscounts;
    const double amount = asDouble(jsonField(doc, "discount_amount"));
    // A header amount above zero wins over the percentage, which is otherwise taken from the net
    // after line discounts.
    const double header = amount > 0 ? amount : net * asDouble(jsonField(doc, "discount_percent")) / 100.0;
    doc["subtotal"] = purCents(subtotal);
    doc["discount_total"] = purCents(lineDiscounts + header);
    doc["tax_total"] = 0.0;
    doc["landed_cost_total"] = 0.0;
    doc["grand_total"] = purCents(std::max(0.0, net - header));
}

// The document a body describes, written over `doc`, or the field error that refuses it.
std::optional<StandInReply> fillPurchase(ErpStore &store, const Json &body, Json &doc, bool isReturn) {
    // Both kinds of document need a known party with the supplier role, and a party_id that is not
    // a number is refused without a lookup.
    const Json *party = jsonField(body, "party_id").is_number() ? store.find("parties", asInt(jsonField(body, "party_id"))) : nullptr;
    if (!party || !purIsSupplier(*party)) return refused("party_id", "المورد غير معروف");
    const Json &warehouse = jsonField(body, "warehouse_id");
    // A draft may have no warehouse, but a given one must exist. The post route asks for it later.
    if (!warehouse.is_null() && !store.find("warehouses", asInt(warehouse))) return refused("warehouse_id", "المستودع غير معروف");
    if (asString(jsonField(body, "document_date")).empty()) return refused("document_date", "التاريخ مطلوب");
    const Json &input = jsonField(body, "lines");
    if (!input.is_array() || input.empty()) return refused("lines", "أضف صنفاً واحداً على الأقل");
    Json lines = Json::array();
    for (std::size_t i = 0; i < input.size(); ++i) {
        const Json &one = input[i];
        // Prefix for field errors that point at the line by its zero-based place, as in
        // "lines.0.qty".
        const std::string at = "lines." + std::to_string(i) + ".";
        const Json *item = store.find("items", asInt(jsonField(one, "item_id")));
        if (!item) return refused((at + "item_id").c_str(), "الصنف غير معروف");
        const double qty = asDouble(jsonField(one, "qty"));
        if (qty <= 0) return refused((at + "qty").c_str(), "الكمية يجب أن تكون أكبر من صفر");
        const Json &unitId = jsonField(one, "item_unit_id");
        // Stock and returns are reckoned in base units: 3 of a unit with factor 12 make a base of
        // 36.
        const double base = qty * purFactorOf(*item, unitId);
        const Json &origin = jsonField(one, "origin_line_id");
        if (isReturn && origin.is_number()) {
            // A return may not take back more than is left on its invoice line.
            for (const Json &invoice : store.collection(kPurInvoices)) {
                for (const Json &line : jsonField(invoice, "lines")) {
                    if (asInt(jsonField(line, "id")) != asInt(origin)) continue;
                    // Both sides are in base units, so a return may use another unit than the
                    // invoice: a line of 24 with 12 returned still accepts one carton of 12. The
                    // small slack in the test absorbs floating-point error from the unit factors.
                    // The returned count changes on posting and cancelling, not here.
                    const double left = asDouble(jsonField(line, "qty_base")) - asDouble(jsonField(line, "returned_qty_base"));
                    if (base > left + 1e-9) return refused((at + "qty").c_str(), "الكمية تتجاوز المتبقّي من سطر الفاتورة");
                }
            }
        }
        // Line ids come from the store's own counter rather than starting again in each document,
        // because a return names its invoice line by this id alone. An edit rebuilds the lines, so
        // they get new ids, and returned_qty_base starts again at zero.
        Json line{{"id", ++store.nextId}, {"item_id", asInt(jsonField(one, "item_id"))}, {"item_name", jsonField(*item, "name")},
                  {"item_unit_id", unitId}, {"description", nullptr}, {"qty", qty}, {"qty_base", base},
                  {"unit_cost", asDouble(jsonField(one, "unit_cost"))}, {"discount_amount", asDouble(jsonField(one, "discount_amount"))},
                  {"landed_cost_alloc", 0.0}, {"returned_qty_base", 0.0}, {"batch_no", nullptr}, {"origin_line_id", origin}};
        lines.push_back(line);
    }
    // Writing to the document starts here, after the last check, so a refused body leaves it as it
    // was.
    for (const char *key : {"document_date", "due_date", "supplier_reference", "notes", "origin_type"}) doc[key] = jsonField(body, key);
    doc["party_id"] = jsonField(*party, "id");
    doc["party_name"] = jsonField(*party, "name");
    doc["warehouse_id"] = warehouse;
    doc["discount_percent"] = asDouble(jsonField(body, "discount_percent"));
    doc["discount_amount"] = asDouble(jsonField(body, "discount_amount"));
    doc["prices_include_tax"] = asBool(jsonField(body, "prices_include_tax"));
    // The link to the invoice stays when an edit leaves it out.
    if (jsonField(body, "origin_id").is_number()) doc["origin_id"] = jsonField(body, "origin_id");
    if (!doc.contains("origin_id")) doc["origin_id"] = nullptr;
    // An edit that sends neither origin key has just had its origin_type overwritten with null,
    // while origin_id was kept. This restores the type so the two stay together.
    if (jsonField(body, "origin_type").is_null() && !doc["origin_id"].is_null()) doc["origin_type"] = "purchase_invoice";
    doc["lines"] = lines;
    // These defaults apply to a new document. On an edit the keys exist already and keep their
    // values.
    if (!doc.contains("status")) doc["status"] = "draft";
    if (!doc.contains("number")) doc["number"] = "";
    if (!doc.contains("currency")) doc["currency"] = "ILS";
    if (!doc.contains("settled_amount")) doc["settled_amount"] = 0.0;
    if (!doc.contains("settlement_status")) doc["settlement_status"] = "unpaid";
    // Has to come last, since it reads the lines and the header discount written above.
    purchaseTotals(doc);
    return std::nullopt;
}

// A positive amount raises what is owed to the supplier. The other entries of the balance object
// are kept, which matters for a party that is a customer too, and an unknown party is passed over
// silently.
void addSupplierBalance(ErpStore &store, const Json &partyId, double amount) {
    Json *party = store.find("parties", asInt(partyId));
    if (!party) return;
    Json &balance = (*party)["balance"];
    if (!balance.is_object()) balance = Json::object();
    balance["supplier"] = purCents(asDouble(jsonField(balance, "supplier")) + amount);
}

// One stock row per line: in for an invoice, out for a return; `sign` turns them round.
void movePurchaseStock(ErpStore &store, const Json &doc, bool isReturn, double sign) {
    const std::string kind = isReturn ? "purchase_return" : "purchase";
    for (const Json &line : jsonField(doc, "lines")) {
        // With sign 1 a line of 12 gives +12 on an invoice and -12 on a return; sign -1 swaps
        // them. Cancelling therefore adds opposite rows and leaves the first ones in place, so the
        // quantities add up to zero.
        const double qty = asDouble(jsonField(line, "qty_base")) * (isReturn ? -1 : 1) * sign;
        const double base = asDouble(jsonField(line, "qty_base"));
        // Cost of one base unit after the line discount: a gross_amount of 40 over 20 base units
        // gives 2. The header discount is not spread over the lines.
        const double cost = base > 0 ? asDouble(jsonField(line, "gross_amount")) / base : asDouble(jsonField(line, "unit_cost"));
        // Scaling by 10000 around purCents keeps six decimals of the unit cost, so a third is
        // stored as 0.333333 rather than 0.33.
        store.add(kPurMoves, Json{{"item_id", jsonField(line, "item_id")}, {"warehouse_id", jsonField(doc, "warehouse_id")},
                               {"qty", qty}, {"unit_cost", purCents(cost * 10000) / 10000}, {"kind", kind},
                               {"doc_type", isReturn ? "purchase_return" : "purchase_invoice"}, {"doc_id", jsonField(doc, "id")},
                               {"doc_no", jsonField(doc, "number")}, {"date", jsonField(doc, "document_date")}});
    }
}

// Counts a return's base quantities on the invoice lines it returns (sign -1 takes them back).
void countPurchaseReturned(ErpStore &store, const Json &doc, double sign) {
    for (const Json &line : jsonField(doc, "lines")) {
        const Json &origin = jsonField(line, "origin_line_id");
        if (!origin.is_number()) continue;
        // The return line holds no invoice id, so every invoice is searched for the line id. If 12
        // were returned, sign 1 adds 12 to the count and sign -1 takes the same 12 off again.
        for (Json &invoice : store.collection(kPurInvoices)) {
            for (Json &target : invoice["lines"]) {
                if (asInt(jsonField(target, "id")) == asInt(origin)) {
                    target["returned_qty_base"] = asDouble(jsonField(target, "returned_qty_base")) + sign * asDouble(jsonField(line, "qty_base"));
                }
            }
        }
    }
}

std::string nextPurchaseNumber(ErpStore &store, bool isReturn) {
    // Drafts have an empty number and are not counted, while a posted document keeps its number
    // after cancelling and still is. With three numbered invoices the next is PI-00004; returns
    // run in their own PR series.
    int count = 0;
    for (const Json &doc : store.collection(isReturn ? kPurReturns : kPurInvoices)) {
        if (!asString(jsonField(doc, "number")).empty()) ++count;
    }
    char number[24];
    std::snprintf(number, sizeof number, "%s-%05d", isReturn ? "PR" : "PI", 1 + count);
    return number;
}

// Posts a draft: its number, its stock, the supplier's balance and, for a return, the invoice's
// returned quantities.
void postPurchase(ErpStore &store, Json &doc, bool isReturn, const std::string &when) {
    // The number is set first because the stock rows copy it. The document must already be in the
    // store, since those rows also refer to its id, and it must still be a draft, as a second run
    // would repeat the effects.
    doc["number"] = nextPurchaseNumber(store, isReturn);
    doc["status"] = "posted";
    doc["posted_at"] = when;
    movePurchaseStock(store, doc, isReturn, 1);
    if (isReturn) {
        countPurchaseReturned(store, doc, 1);
    } else {
        // Remembers the latest cost per base unit, before discounts: 60 for a unit with factor 12
        // gives 5. When an item stands on several lines, the last one wins.
        for (const Json &line : jsonField(doc, "lines")) {
            if (Json *item = store.find("items", asInt(jsonField(line, "item_id")))) {
                (*item)["last_purchase_cost"] = asDouble(jsonField(line, "unit_cost")) / purFactorOf(*item, jsonField(line, "item_unit_id"));
            }
        }
    }
    // An invoice raises the supplier's balance by its grand total and a return lowers it.
    addSupplierBalance(store, jsonField(doc, "party_id"), asDouble(jsonField(doc, "grand_total")) * (isReturn ? -1 : 1));
}

// The filters given must all match, and an empty one is skipped. Dates are compared as text and
// both bounds are inclusive, so a document dated on "from" or on "to" is kept.
bool purchasePasses(const Json &doc, const StandInRequest &request) {
    const std::string status = queryText(request, "status");
    if (!status.empty() && asString(jsonField(doc, "status")) != status) return false;
    const std::string party = queryText(request, "party_id");
    if (!party.empty() && std::to_string(asInt(jsonField(doc, "party_id"))) != party) return false;
    const std::string date = asString(jsonField(doc, "document_date"));
    const std::string from = queryText(request, "from");
    const std::string to = queryText(request, "to");
    if (!from.empty() && date < from) return false;
    if (!to.empty() && date > to) return false;
    const std::string q = queryText(request, "q");
    return q.empty() || contains(doc, "number", q) || contains(doc, "supplier_reference", q);
}

void installPurchaseDocuments(TenantStandIn &api, const std::shared_ptr<ErpStore> &store, const std::string &collection) {
    const bool isReturn = collection == kPurReturns;
    const QString path = kBase + QString::fromStdString(collection);
    api.route("GET", path, [store, collection](const StandInRequest &request) {
        // When refuseLists holds a text, the list answers 422 with it. It is read on each request,
        // so it can be set after the routes are installed.
        if (store->refuseLists) return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QString::fromStdString(*store->refuseLists));
        std::vector<Json> rows;
        for (const Json &doc : store->collection(collection)) {
            if (purchasePasses(doc, request)) rows.push_back(doc);
        }
        // Newest date first. Documents of the same date keep their stored order, which keeps the
        // pages steady from one request to the next.
        std::stable_sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) {
            return asString(jsonField(a, "document_date")) > asString(jsonField(b, "document_date"));
        });
        return paged(rows, request, 50);
    });
    api.route("GET", path + QStringLiteral("/{id}"), [store, collection](const StandInRequest &request) {
        const Json *doc = store->find(collection, purIdOf(request));
        return doc ? StandInReply::ok(*doc) : notFound();
    });
    api.route("POST", path, [store, collection, isReturn](const StandInRequest &request) {
        return once(*store, request, [&] {
            Json doc = Json::object();
            doc["doc_type"] = isReturn ? "purchase_return" : "purchase_invoice";
            // A new document is saved as a draft without a number; stock and balance stay as they
            // are until it is posted.
            if (auto refusal = fillPurchase(*store, request.json(), doc, isReturn)) return *refusal;
            return StandInReply::ok(store->add(collection, doc), 201);
        });
    });
    api.route("PUT", path + QStringLiteral("/{id}"), [store, collection, isReturn](const StandInRequest &request) {
        return once(*store, request, [&] {
            Json *doc = store->find(collection, purIdOf(request));
            if (!doc) return notFound();
            // Posting has already copied the quantities and total into stock and balance, so an
            // edit after it would leave those out of step.
            if (asString(jsonField(*doc, "status")) != "draft") {
                return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("لا يُعدَّل إلا المستند المسودة"));
            }
            // Starting from a copy carries over what fillPurchase does not write, such as the id,
            // and lets it see the existing status, number and origin link.
            Json changed = *doc;
            if (auto refusal = fillPurchase(*store, request.json(), changed, isReturn)) return *refusal;
            *doc = changed;
            return StandInReply::ok(*doc);
        });
    });
    api.route("POST", path + QStringLiteral("/{id}/post"), [store, collection, isReturn](const StandInRequest &request) {
        return once(*store, request, [&] {
            Json *doc = store->find(collection, purIdOf(request));
            if (!doc) return notFound();
            // Stops a second posting from moving stock and balance twice. A cancelled document is
            // turned away here as well.
            if (asString(jsonField(*doc, "status")) != "draft") {
                return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("المستند مُرحّل من قبل"));
            }
            // Each stock row takes its warehouse from the document, so a draft saved without one
            // has to get it before posting.
            if (!jsonField(*doc, "warehouse_id").is_number()) {
                return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("حدّد المستودع قبل الترحيل"));
            }
            postPurchase(*store, *doc, isReturn, apiDate(localToday()) + "T12:00:00Z");
            return StandInReply::ok(*doc);
        });
    });
    api.route("POST", path + QStringLiteral("/{id}/cancel"), [store, collection, isReturn](const StandInRequest &request) {
        return once(*store, request, [&] {
            Json *doc = store->find(collection, purIdOf(request));
            if (!doc) return notFound();
            const std::string status = asString(jsonField(*doc, "status"));
            if (status == "cancelled") return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("المستند ملغى من قبل"));
            if (status == "posted") {
                // Settlements up to half a cent count as none, which keeps a rounding remainder
                // from blocking the cancellation.
                if (asDouble(jsonField(*doc, "settled_amount")) > 0.005) {
                    return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("لا يُلغى مستند عليه تسديدات"));
                }
                movePurchaseStock(*store, *doc, isReturn, -1);
                if (isReturn) countPurchaseReturned(*store, *doc, -1);
                // The opposite of the sign used in postPurchase: an invoice's total leaves the
                // balance and a return's comes back. A draft skips this whole block because it has
                // moved nothing.
                addSupplierBalance(*store, jsonField(*doc, "party_id"), asDouble(jsonField(*doc, "grand_total")) * (isReturn ? 1 : -1));
            }
            (*doc)["status"] = "cancelled";
            (*doc)["cancel_reason"] = trimmed(asString(jsonField(request.json(), "reason")));
            return StandInReply::ok(Json{{"status", "cancelled"}});
        });
    });
}

// The warehouse a body describes, written over `warehouse`, or the field error that refuses it.
std::optional<StandInReply> writeWarehouseBody(ErpStore &store, const Json &body, Json &warehouse, std::optional<std::int64_t> self) {
    // `self` is the id of the warehouse being updated, or empty on create. It lets a warehouse
    // keep its own code without clashing with itself.
    const std::string code = trimmed(asString(jsonField(body, "code")));
    const std::string name = trimmed(asString(jsonField(body, "name")));
    if (code.empty()) return refused("code", "الرمز مطلوب");
    if (name.empty()) return refused("name", "الاسم مطلوب");
    for (const Json &other : store.collection("warehouses")) {
        if (asString(jsonField(other, "code")) == code && (!self || asInt(jsonField(other, "id")) != *self)) {
            return refused("code", "هذا الرمز مستخدم من قبل");
        }
    }
    const bool isDefault = asBool(jsonField(body, "is_default"));
    const bool isActive = asBool(jsonField(body, "is_active"), true);
    // Like the other checks this comes before the first write, so a refusal changes neither this
    // warehouse nor the default flag of the others.
    if (isDefault && !isActive) return refused("is_active", "المستودع الافتراضي لا يُوقف");
    // Keys the body leaves out are cleared, as a full update does.
    warehouse["code"] = code;
    warehouse["name"] = name;
    warehouse["branch_id"] = jsonField(body, "branch_id");
    warehouse["type"] = asString(jsonField(body, "type")).empty() ? std::string("main") : asString(jsonField(body, "type"));
    warehouse["inventory_account_id"] = jsonField(body, "inventory_account_id");
    warehouse["is_default"] = isDefault;
    warehouse["is_active"] = isActive;
    // Making this warehouse the default takes the flag from the rest, so that a single one holds
    // it. On create there is no `self` and all the stored ones lose it, as the new warehouse is
    // not in the store yet.
    if (isDefault) {
        for (Json &other : store.collection("warehouses")) {
            if (!self || asInt(jsonField(other, "id")) != *self) other["is_default"] = false;
        }
    }
    return std::nullopt;
}

void installWarehouseWrites(TenantStandIn &api, const std::shared_ptr<ErpStore> &store) {
    const QString path = kBase + QStringLiteral("warehouses");
    api.route("POST", path, [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            Json warehouse = Json::object();
            if (auto refusal = writeWarehouseBody(*store, request.json(), warehouse, std::nullopt)) return *refusal;
            return StandInReply::ok(store->add("warehouses", warehouse), 201);
        });
    });
    api.route("PUT", path + QStringLiteral("/{id}"), [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            const std::int64_t id = purIdOf(request);
            Json *warehouse = store->find("warehouses", id);
            if (!warehouse) return notFound();
            // The copy carries over the id, which the body writer does not set, and replaces the
            // stored warehouse once every check has passed.
            Json changed = *warehouse;
            if (auto refusal = writeWarehouseBody(*store, request.json(), changed, id)) return *refusal;
            *warehouse = changed;
            return StandInReply::ok(*warehouse);
        });
    });
}

// A supplier's posted invoices that are not settled in full, for a payment voucher.
void installSupplierOpenInvoices(TenantStandIn &api, const std::shared_ptr<ErpStore> &store) {
    const QString path = kBase + QStringLiteral("payments/open-documents/{id}");
    // If a handler already serves this path, it is kept and nothing is installed here.
    if (api.handler("GET", path)) return;
    api.route("GET", path, [store](const StandInRequest &request) {
        // The id in this path is the supplier's, not a document's.
        const std::int64_t party = purIdOf(request);
        Json out = Json::array();
        for (const Json &doc : store->collection(kPurInvoices)) {
            // A total of 100 with 40 settled leaves 60 open. Anything under half a cent counts as
            // settled, so rounding does not keep a paid invoice in the list.
            const double remaining = asDouble(jsonField(doc, "grand_total")) - asDouble(jsonField(doc, "settled_amount"));
            if (asInt(jsonField(doc, "party_id")) != party || asString(jsonField(doc, "status")) != "posted" || remaining < 0.005) continue;
            out.push_back(Json{{"target_type", "purchase_invoice"}, {"target_id", jsonField(doc, "id")}, {"number", jsonField(doc, "number")},
                               {"document_date", jsonField(doc, "document_date")}, {"due_date", jsonField(doc, "due_date")},
                               {"grand_total", jsonField(doc, "grand_total")}, {"remaining", purCents(remaining)}});
        }
        return StandInReply::ok(out);
    });
}

}  // namespace

// Needs the parties, items and warehouses seeded beforehand, with at least six suppliers, since
// the invoices rotate over the first six. Values are derived from the loop counters, so the same
// store and the same `today` give the same documents.
void seedPurchaseDocuments(ErpStore &store, CalendarDay today) {
    std::vector<const Json *> suppliers;
    for (const Json &party : store.collection("parties")) {
        if (purIsSupplier(party)) suppliers.push_back(&party);
    }
    std::vector<std::int64_t> items;
    for (const Json &item : store.collection("items")) {
        if (asBool(jsonField(item, "is_active"), true)) items.push_back(asInt(jsonField(item, "id")));
        // Forty active items are plenty for the invoices below.
        if (items.size() >= 40) break;
    }
    if (suppliers.empty() || items.empty() || store.collection("warehouses").empty()) return;
    const Json warehouse = jsonField(store.collection("warehouses").front(), "id");
    // The first and last warehouses are used; with just one in the store, both are the same.
    const Json branch = jsonField(store.collection("warehouses").back(), "id");
    std::vector<std::int64_t> supplierIds;
    for (const Json *party : suppliers) supplierIds.push_back(asInt(jsonField(*party, "id")));
    // A few suppliers are customers too, and one owes nothing.
    if (Json *both = store.find("parties", supplierIds[1])) (*both)["roles"] = Json::array({"supplier", "customer"});
    for (std::size_t i = 0; i < supplierIds.size(); ++i) {
        if (Json *party = store.find("parties", supplierIds[i])) {
            (*party)["payment_terms_days"] = i % 3 == 0 ? 30 : 0;
            (*party)["mobile"] = "056" + std::to_string(2000000 + 7919 * static_cast<int>(i));
        }
    }
    for (int n = 0; n < 18; ++n) {
        const std::int64_t party = supplierIds[static_cast<std::size_t>(n % 6)];
        // The dates fall 0 to 30 days before today: for n = 7, 35 leaves a remainder of 4, so four
        // days back. Every fourth invoice goes to the other warehouse and every fifth has a 5%
        // header discount.
        Json body{{"document_date", apiDate(addDays(today, -(n * 5) % 31))}, {"party_id", party},
                  {"warehouse_id", n % 4 == 3 ? branch : warehouse},
                  {"supplier_reference", n % 3 == 0 ? Json("INV-" + std::to_string(7300 + n)) : Json()},
                  {"discount_percent", n % 5 == 0 ? 5 : 0}};
        Json lines = Json::array();
        // One to three lines per invoice. For n = 4 there are two: 9 at 32.5 and 10 at 35.5,
        // together 647.5.
        for (int l = 0; l < 1 + n % 3; ++l) {
            const std::int64_t item = items[static_cast<std::size_t>((n * 3 + l) % items.size())];
            lines.push_back(Json{{"item_id", item}, {"qty", 5 + (n + l) % 12}, {"unit_cost", 4.5 + (n * 7 + l * 3) % 40}});
        }
        body["lines"] = lines;
        Json doc = Json::object();
        doc["doc_type"] = "purchase_invoice";
        if (fillPurchase(store, body, doc, false)) continue;
        Json added = store.add(kPurInvoices, doc);
        // Fetches the stored document itself, because posting and settling have to change the one
        // in the store.
        Json *stored = store.find(kPurInvoices, asInt(jsonField(added, "id")));
        // This leaves n = 5, 11 and 17 unposted. They all belong to the sixth supplier, whose
        // balance these invoices therefore do not touch.
        if (n % 6 == 5) continue;  // a draft
        postPurchase(store, *stored, false, asString(jsonField(*stored, "document_date")) + "T10:00:00Z");
        const double total = asDouble(jsonField(*stored, "grand_total"));
        // Posting added the full total to the balance, so the settled part is taken off again. A
        // partly settled invoice of 200 has 80 settled and leaves 120 owed; where n is a multiple
        // of 3, nothing is settled.
        if (n % 3 == 1) {
            (*stored)["settled_amount"] = total;
            (*stored)["settlement_status"] = "paid";
            addSupplierBalance(store, jsonField(*stored, "party_id"), -total);
        } else if (n % 3 == 2) {
            (*stored)["settled_amount"] = purCents(total * 0.4);
            (*stored)["settlement_status"] = "partial";
            addSupplierBalance(store, jsonField(*stored, "party_id"), -purCents(total * 0.4));
        }
        if (n == 8) {
            movePurchaseStock(store, *stored, false, -1);
            addSupplierBalance(store, jsonField(*stored, "party_id"), -total);
            (*stored)["status"] = "cancelled";
            (*stored)["cancel_reason"] = "فاتورة مكررة";
            (*stored)["settled_amount"] = 0.0;
            (*stored)["settlement_status"] = "unpaid";
        }
    }
    // A posted return of part of the first posted invoice.
    for (const Json &invoice : store.collection(kPurInvoices)) {
        if (asString(jsonField(invoice, "status")) != "posted") continue;
        const Json &line = jsonField(invoice, "lines").front();
        Json body{{"document_date", apiDate(today)}, {"party_id", jsonField(invoice, "party_id")}, {"warehouse_id", jsonField(invoice, "warehouse_id")},
                  {"origin_type", "purchase_invoice"}, {"origin_id", jsonField(invoice, "id")},
                  {"lines", Json::array({Json{{"item_id", jsonField(line, "item_id")}, {"qty", 2}, {"unit_cost", jsonField(line, "unit_cost")},
                                              {"origin_line_id", jsonField(line, "id")}}})}};
        Json doc = Json::object();
        doc["doc_type"] = "purchase_return";
        if (fillPurchase(store, body, doc, true)) break;
        Json added = store.add(kPurReturns, doc);
        postPurchase(store, *store.find(kPurReturns, asInt(jsonField(added, "id"))), true, apiDate(today) + "T11:00:00Z");
        break;
    }
}

// The handlers hold their own copies of the shared pointer, so the store lives as long as they do.
// Invoices and returns must share one store, because a return looks up and updates the invoice
// lines there.
void installPurchasingRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store) {
    installPurchaseDocuments(api, store, kPurInvoices);
    installPurchaseDocuments(api, store, kPurReturns);
    installWarehouseWrites(api, store);
    installSupplierOpenInvoices(api, store);
}

}  // namespace kelu
