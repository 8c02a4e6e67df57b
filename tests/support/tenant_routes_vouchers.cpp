/*
 * Plays the server's side of receipts and payments over an ErpStore, with one set of handlers for
 * both and a VoucherKind holding what differs. A voucher starts as a draft without a number;
 * posting numbers it, settles documents of its party and lowers the party's balance, and
 * cancelling a posted one undoes the settlements and the balance. Amounts are doubles, so stored
 * sums are rounded to cents and comparisons allow a fraction of a cent. Bodies are checked in full
 * before documents or balances change, so a refusal leaves those as they were.
 */
#include "support/tenant_routes_vouchers.h"

#include "support/erp_replies.h"

#include "base/text/trimmed.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kelu {

namespace {

// Rounds to two decimals, halves away from zero, so that repeated additions do not build up binary
// remainders: 0.1 + 0.2 is stored as 0.3.
double voucherCents(double value) { return std::round(value * 100.0) / 100.0; }

// An amount as the client sends it: decimal text, or a number.
std::optional<double> amountOf(const Json &value) {
    // The whole text has to be a number: "12.50" reads as 12.5, but "12abc" stops after two
    // characters and gives nothing. std::stod also accepts "nan" and "inf", which the finite check
    // drops, and it throws on empty or oversized input, which the catch turns into no amount.
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    try {
        std::size_t used = 0;
        const std::string text = value.get<std::string>();
        const double read = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(read)) return std::nullopt;
        return read;
    } catch (...) {
        return std::nullopt;
    }
}

// Carries what differs between the two kinds of voucher, so the rest of the code needs few
// branches on the kind.
struct VoucherKind {
    std::string collection;  // "receipts" or "payments"
    std::string role;        // "customer" or "supplier"
    std::string prefix;      // "RV-" or "PV-"
    std::string documents;   // the collection of the documents it settles
    std::string targetType;  // their target type
    std::string partyKey;    // the name field of those documents

    // Any name other than "receipts" gives the payments kind. The values are matched to the fields
    // by position, so a reordered field needs the same change here.
    static VoucherKind of(const std::string &collection) {
        if (collection == "receipts") return {"receipts", "customer", "RV-", "sales-invoices", "sales_invoice", "customer_name"};
        return {"payments", "supplier", "PV-", "purchase-invoices", "purchase_invoice", "party_name"};
    }
};

// Text that is not a number reads as 0.
std::int64_t idOf(const StandInRequest &request) { return request.param(QStringLiteral("id")).toLongLong(); }

StandInReply voucherMissing() { return StandInReply::error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("السند غير موجود")); }

// Takes the highest number in use plus one. The floor of 5000 makes the first receipt RV-5001;
// after the seeded PV-5001 to PV-5004 the next payment is PV-5005. Drafts have an empty number and
// do not match the prefix, while cancelled vouchers keep theirs, so a number is not given out
// again.
std::string nextVoucherNumber(ErpStore &store, const VoucherKind &kind) {
    int highest = 5000;
    for (const Json &voucher : store.collection(kind.collection)) {
        const std::string number = asString(jsonField(voucher, "number"));
        if (number.rfind(kind.prefix, 0) == 0) highest = std::max(highest, std::atoi(number.c_str() + kind.prefix.size()));
    }
    return kind.prefix + std::to_string(highest + 1);
}

double openOf(const Json &doc) { return asDouble(jsonField(doc, "grand_total")) - asDouble(jsonField(doc, "settled_amount")); }

// The party's posted documents with something open, oldest first.
std::vector<Json *> openDocuments(ErpStore &store, const VoucherKind &kind, std::int64_t party) {
    // The pointers lead into the store's own collection so that callers can settle the documents
    // in place. They hold only as long as no document is added or removed.
    std::vector<Json *> open;
    for (Json &doc : store.collection(kind.documents)) {
        // Less than half a cent open counts as settled, which keeps rounding remainders out of the
        // list.
        if (asInt(jsonField(doc, "party_id")) == party && asString(jsonField(doc, "status")) == "posted" && openOf(doc) >= 0.005) {
            open.push_back(&doc);
        }
    }
    // Dates are compared as text, which is the order of time for year-month-day dates. The stable
    // sort leaves documents of one day in store order.
    std::stable_sort(open.begin(), open.end(), [](const Json *a, const Json *b) {
        return asString(jsonField(*a, "document_date")) < asString(jsonField(*b, "document_date"));
    });
    return open;
}

// Adds to what is settled; a negative amount gives it back, which is how cancelling uses it. For a
// total of 100, settling 40 makes the document "partial", 60 more makes it "paid", and -100
// returns it to "unpaid".
void settle(Json &doc, double amount) {
    const double settled = voucherCents(asDouble(jsonField(doc, "settled_amount")) + amount);
    doc["settled_amount"] = settled;
    const double total = asDouble(jsonField(doc, "grand_total"));
    doc["settlement_status"] = settled <= 0.004 ? "unpaid" : settled + 0.005 >= total ? "paid" : "partial";
}

// Moves the party's balance under the voucher's role.
void moveBalance(ErpStore &store, const Json &voucher, const VoucherKind &kind, double change) {
    // A voucher may have no party, as with an expense; then there is no balance to move.
    if (!jsonField(voucher, "party_id").is_number()) return;
    Json *party = store.find("parties", asInt(jsonField(voucher, "party_id")));
    if (!party) return;
    // Starts from the balance the party has, so the amount under its other role survives when a
    // party is both customer and supplier.
    Json balance = jsonField(*party, "balance").is_object() ? jsonField(*party, "balance") : Json::object();
    balance[kind.role] = voucherCents(asDouble(jsonField(balance, kind.role.c_str())) + change);
    (*party)["balance"] = balance;
}

// The draft the body describes, or the refusal under the body's keys.
std::optional<StandInReply> readDraft(ErpStore &store, const VoucherKind &kind, const Json &body, Json &voucher) {
    // The party is optional, but one that is given must exist and hold the role of this kind of
    // voucher: a receipt cannot be drafted for someone who is just a supplier.
    const Json &party = jsonField(body, "party_id");
    if (party.is_number()) {
        const Json *found = store.find("parties", asInt(party));
        // The conditional makes a temporary copy, and binding it to the const reference keeps it
        // alive to the end of the block. Without a party it is null, not an array.
        const Json &roles = found ? jsonField(*found, "roles") : Json();
        if (!found || !roles.is_array() || std::find(roles.begin(), roles.end(), Json(kind.role)) == roles.end()) {
            return refused("party_id", kind.role == "customer" ? "الزبون غير موجود" : "المورد غير موجود");
        }
        voucher["party_id"] = asInt(party);
        voucher["party_name"] = jsonField(*found, "name");
    }
    const std::string purpose = asString(jsonField(body, "purpose"));
    // Without a party's documents to settle, these two purposes must name the account on the other
    // side; other purposes are not checked for it.
    if ((purpose == "expense" || purpose == "other") && !jsonField(body, "contra_account_id").is_number()) {
        return refused("contra_account_id", "الحساب المقابل مطلوب لهذا الغرض");
    }
    const Json &lines = jsonField(body, "lines");
    if (!lines.is_array() || lines.empty()) return refused("lines", "أضف طريقة دفع واحدة على الأقل");
    Json kept = Json::array();
    double total = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Error keys count lines from zero, so a bad amount in the second line is reported under
        // "lines.1.amount".
        const std::string at = "lines." + std::to_string(i) + ".";
        // The line is copied whole, so fields not checked here, such as its cash account, stay in
        // the voucher as sent.
        Json line = lines[i];
        const std::optional<double> amount = amountOf(jsonField(line, "amount"));
        if (!amount || *amount <= 0) {
            const std::string key = at + "amount";
            return refused(key.c_str(), "المبلغ يجب أن يكون أكبر من صفر");
        }
        if (asString(jsonField(line, "method")) == "cheque") {
            if (trimmed(asString(jsonField(jsonField(line, "cheque"), "number"))).empty()) {
                const std::string key = at + "cheque.number";
                return refused(key.c_str(), "رقم الشيك مطلوب");
            }
            // The cheque gets its id while the voucher is still a draft. The treasury's cheque
            // records take this as their own id, so it must stay the same through posting.
            line["cheque_id"] = ++store.nextId;
        }
        // Ids are drawn before the later lines are checked. A refusal does not return them, so
        // gaps in the sequence are normal.
        line["id"] = ++store.nextId;
        line["amount"] = voucherCents(*amount);
        line["fee_amount"] = 0.0;
        total += *amount;
        kept.push_back(line);
    }
    // Only these keys are taken from the body, and only when present. The number, status, currency
    // and exchange rate set by the create handler cannot be changed by the client.
    for (const char *key : {"party_role", "purpose", "contra_account_id", "document_date", "reference", "notes"}) {
        if (body.contains(key)) voucher[key] = body[key];
    }
    voucher["lines"] = kept;
    voucher["total"] = voucherCents(total);
    // The exchange rate is fixed at 1.0 on creation, so the base total equals the total. Nothing
    // is allocated until the voucher is posted.
    voucher["total_base"] = voucherCents(total);
    voucher["allocated_base"] = 0.0;
    voucher["unallocated_base"] = voucherCents(total);
    return std::nullopt;
}

// Posts the draft onto the settlements named, or else onto the party's open documents.
std::optional<StandInReply> post(ErpStore &store, const VoucherKind &kind, Json &voucher, const Json &body) {
    const double total = asDouble(jsonField(voucher, "total"));
    const std::int64_t party = asInt(jsonField(voucher, "party_id"));
    Json settlements = Json::array();
    double allocated = 0;
    const Json &asked = jsonField(body, "settlements");
    // An empty list counts as none given, and the voucher is then spread over the open documents.
    if (asked.is_array() && !asked.empty()) {
        // The settlements are planned first and applied after the last check. Settling inside the
        // first loop would leave earlier documents changed when a later entry is refused.
        std::vector<std::pair<Json *, double>> plan;
        for (std::size_t i = 0; i < asked.size(); ++i) {
            const Json &one = asked[i];
            // A target of the other kind is not looked up; it gives a null document and the same
            // refusal as an unknown id.
            Json *doc = asString(jsonField(one, "target_type")) == kind.targetType ? store.find(kind.documents, asInt(jsonField(one, "target_id"))) : nullptr;
            const std::string key = "settlements." + std::to_string(i) + ".target_id";
            if (!doc || asInt(jsonField(*doc, "party_id")) != party || asString(jsonField(*doc, "status")) != "posted") {
                return refused(key.c_str(), "المستند ليس من مستندات هذا الطرف المفتوحة");
            }
            // A settlement without a readable amount takes all that is open on the document.
            const double amount = amountOf(jsonField(one, "amount")).value_or(openOf(*doc));
            if (amount <= 0 || amount > openOf(*doc) + 0.005) return refused(key.c_str(), "المبلغ أكبر من المتبقّي على المستند");
            plan.emplace_back(doc, amount);
            allocated += amount;
        }
        // The sum may exceed the voucher by a tenth of a cent for rounding: against a total of
        // 100, 60 and 40 pass, 60 and 50 are refused.
        if (allocated > total + 0.001) return refused("settlements", "المخصَّص أكبر من مبلغ السند");
        for (const auto &[doc, amount] : plan) {
            settle(*doc, amount);
            settlements.push_back(Json{{"id", ++store.nextId}, {"target_type", kind.targetType}, {"target_id", jsonField(*doc, "id")}, {"amount", voucherCents(amount)}});
        }
    } else if (jsonField(voucher, "party_id").is_number()) {
        // Fills the oldest document first and carries the rest on. A voucher of 500 over documents
        // with 300 and 400 open pays the first in full and 200 on the second. Whatever outlasts
        // the documents stays unallocated.
        double left = total;
        for (Json *doc : openDocuments(store, kind, party)) {
            if (left <= 0.004) break;
            const double paid = std::min(openOf(*doc), left);
            settle(*doc, paid);
            settlements.push_back(Json{{"id", ++store.nextId}, {"target_type", kind.targetType}, {"target_id", jsonField(*doc, "id")}, {"amount", voucherCents(paid)}});
            left -= paid;
            allocated += paid;
        }
    }
    voucher["status"] = "posted";
    // The number is given on posting, not on creation, so drafts do not use up numbers.
    voucher["number"] = nextVoucherNumber(store, kind);
    voucher["settlements"] = settlements;
    voucher["allocated_base"] = voucherCents(allocated);
    // The tolerance above lets the allocated sum pass the total by a hair; the lower bound keeps
    // the remainder from turning negative.
    voucher["unallocated_base"] = voucherCents(std::max(0.0, total - allocated));
    // Built from the document date and not from the clock, so the same draft gives the same time
    // on each run.
    voucher["posted_at"] = asString(jsonField(voucher, "document_date")) + "T12:00:00Z";
    // The balance falls by the whole total, including what was not allocated: a voucher of 500
    // with 300 allocated still moves it by 500. Cancelling adds the same total back.
    moveBalance(store, voucher, kind, -total);
    return std::nullopt;
}

// The handlers capture kind by value because the reference is to a temporary of
// installVoucherRoutes, which is gone by the time a request arrives.
void installKind(TenantStandIn &api, const std::shared_ptr<ErpStore> &store, const VoucherKind &kind) {
    const QString base = kErpBase + QString::fromStdString(kind.collection);
    // The list and the open documents are answered for payments alone; receipts get the
    // single-voucher routes below.
    if (kind.collection == "payments") {
        api.route("GET", base, [store, kind](const StandInRequest &request) {
            const std::string status = queryText(request, "status");
            const std::string from = queryText(request, "from");
            const std::string to = queryText(request, "to");
            const std::string partyId = queryText(request, "party_id");
            const std::string q = queryText(request, "q");
            std::vector<Json> rows;
            for (const Json &voucher : store->collection(kind.collection)) {
                const std::string date = asString(jsonField(voucher, "document_date"));
                if (!status.empty() && asString(jsonField(voucher, "status")) != status) continue;
                // Both bounds are inclusive, and the dates are compared as text.
                if ((!from.empty() && date < from) || (!to.empty() && date > to)) continue;
                if (!partyId.empty() && std::to_string(asInt(jsonField(voucher, "party_id"))) != partyId) continue;
                if (!q.empty() && !contains(voucher, "number", q) && !contains(voucher, "reference", q)) continue;
                rows.push_back(voucher);
            }
            // Newest first, the reverse of the order in which open documents are settled; vouchers
            // of one day keep their store order.
            std::stable_sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) {
                return asString(jsonField(a, "document_date")) > asString(jsonField(b, "document_date"));
            });
            return paged(rows, request, 50);
        });
        // The id in this path is the party's, not a voucher's. The list is the one posting uses,
        // so its order shows which documents a payment without named settlements will reach first.
        api.route("GET", base + QStringLiteral("/open-documents/{id}"), [store, kind](const StandInRequest &request) {
            Json out = Json::array();
            for (Json *doc : openDocuments(*store, kind, idOf(request))) {
                out.push_back(Json{{"target_type", kind.targetType}, {"target_id", jsonField(*doc, "id")}, {"number", jsonField(*doc, "number")},
                                   {"document_date", jsonField(*doc, "document_date")}, {"due_date", jsonField(*doc, "due_date")},
                                   {"grand_total", jsonField(*doc, "grand_total")}, {"remaining", voucherCents(openOf(*doc))}});
            }
            return StandInReply::ok(out);
        });
    }
    api.route("GET", base + QStringLiteral("/{id}"), [store, kind](const StandInRequest &request) {
        const Json *voucher = store->find(kind.collection, idOf(request));
        return voucher ? StandInReply::ok(*voucher) : voucherMissing();
    });
    api.route("POST", base, [store, kind](const StandInRequest &request) {
        return once(*store, request, [&] {
            // These defaults are set before the body is read. A voucher without a party keeps the
            // null name.
            Json voucher{{"number", ""}, {"status", "draft"}, {"currency", "ILS"}, {"exchange_rate", 1.0}, {"party_name", Json()},
                         {"settlements", Json::array()}};
            if (auto refusal = readDraft(*store, kind, request.json(), voucher)) return *refusal;
            return StandInReply::ok(store->add(kind.collection, voucher), 201);
        });
    });
    api.route("POST", base + QStringLiteral("/{id}/post"), [store, kind](const StandInRequest &request) {
        return once(*store, request, [&]() -> StandInReply {
            Json *voucher = store->find(kind.collection, idOf(request));
            if (!voucher) return voucherMissing();
            // Anything but a draft is refused, cancelled vouchers included, so one voucher cannot
            // settle documents or move the balance twice.
            if (asString(jsonField(*voucher, "status")) != "draft") {
                return StandInReply::error(422, QStringLiteral("ERR_NOT_DRAFT"), QStringLiteral("السند مرحّل من قبل"));
            }
            // post() fills a copy, and the stored voucher is replaced only on success, so a
            // refused one remains a draft without a number and can be posted again.
            Json changed = *voucher;
            if (auto refusal = post(*store, kind, changed, request.json())) return *refusal;
            *voucher = changed;
            return StandInReply::ok(*voucher);
        });
    });
    api.route("POST", base + QStringLiteral("/{id}/cancel"), [store, kind](const StandInRequest &request) {
        return once(*store, request, [&]() -> StandInReply {
            Json *voucher = store->find(kind.collection, idOf(request));
            if (!voucher) return voucherMissing();
            // The reason is checked before the status, so a request without one is refused for
            // that first, whatever state the voucher is in.
            const std::string reason = trimmed(asString(jsonField(request.json(), "reason")));
            if (reason.empty()) return refused("reason", "سبب الإلغاء مطلوب");
            const std::string status = asString(jsonField(*voucher, "status"));
            if (status == "cancelled") return StandInReply::error(422, QStringLiteral("ERR_CANCELLED"), QStringLiteral("السند ملغى من قبل"));
            // A draft has settled nothing and moved no balance, so cancelling it changes just its
            // status and reason.
            if (status == "posted") {
                // The settlements and the balance are given back.
                for (const Json &settlement : jsonField(*voucher, "settlements")) {
                    // Each settlement is taken off its document, which may go from "paid" back to
                    // "partial" or "unpaid". One whose document is gone is passed over. The
                    // settlements stay listed in the voucher, so the status check above is what
                    // prevents giving them back twice.
                    if (Json *doc = store->find(kind.documents, asInt(jsonField(settlement, "target_id")))) settle(*doc, -asDouble(jsonField(settlement, "amount")));
                }
                moveBalance(*store, *voucher, kind, asDouble(jsonField(*voucher, "total")));
            }
            (*voucher)["status"] = "cancelled";
            (*voucher)["cancel_reason"] = reason;
            return StandInReply::ok(Json{{"status", "cancelled"}});
        });
    });
}

}  // namespace

// Adds five payments, four posted and one draft, to the suppliers already in the store, so parties
// and cash accounts must be seeded first. Without a supplier it adds nothing.
void seedPaymentVouchers(ErpStore &store, CalendarDay today) {
    std::vector<const Json *> suppliers;
    for (const Json &party : store.collection("parties")) {
        const Json &roles = jsonField(party, "roles");
        if (roles.is_array() && std::find(roles.begin(), roles.end(), Json("supplier")) != roles.end()) suppliers.push_back(&party);
    }
    if (suppliers.empty()) return;
    // An account that is not found stays null, and the lines that would use it carry a null cash
    // account.
    Json cashBox, bank;
    for (const Json &account : store.collection("cash-accounts")) {
        if (asString(jsonField(account, "code")) == "CB1") cashBox = jsonField(account, "id");
        if (asString(jsonField(account, "code")) == "BK1") bank = jsonField(account, "id");
    }
    const char *methods[] = {"transfer", "cash", "cheque", "cash", "transfer"};
    for (int i = 0; i < 5; ++i) {
        // Takes the suppliers in turn: with two of them, the payments go to the first, second,
        // first, second and first.
        const Json &party = *suppliers[static_cast<std::size_t>(i) % suppliers.size()];
        // Gives 350, 475, 600, 725 and 850.
        const double amount = 350.0 + 125.0 * i;
        const bool draft = i == 4;
        Json line{{"id", ++store.nextId}, {"method", methods[i]}, {"amount", amount}, {"fee_amount", 0.0}};
        if (std::string(methods[i]) == "cheque") {
            line["cheque_id"] = ++store.nextId;
            line["cheque"] = Json{{"number", "PC-" + std::to_string(8800 + i)}, {"due_date", apiDate(addDays(today, 20))},
                                  {"bank_name", "بنك فلسطين"}, {"drawer_name", "شركتنا"}};
        } else {
            line["cash_account_id"] = std::string(methods[i]) == "transfer" ? bank : cashBox;
        }
        // The posted payments are dated 12, 9, 6 and 3 days before today, numbered PV-5001 to
        // PV-5004, and the draft is dated today. They are written straight into the store without
        // post(), so no document is settled and no supplier's balance moves.
        store.add("payments", Json{{"number", draft ? "" : "PV-" + std::to_string(5001 + i)}, {"status", draft ? "draft" : "posted"},
                                   {"document_date", apiDate(addDays(today, draft ? 0 : -3 * (4 - i)))}, {"party_id", jsonField(party, "id")},
                                   {"party_name", jsonField(party, "name")}, {"party_role", "supplier"}, {"purpose", "advance"},
                                   {"currency", "ILS"}, {"exchange_rate", 1.0}, {"total", amount}, {"total_base", amount},
                                   {"allocated_base", 0.0}, {"unallocated_base", amount}, {"reference", i % 2 ? "دفعة مورد" : ""},
                                   {"lines", Json::array({line})}, {"settlements", Json::array()}});
    }
}

// Both kinds work on the same store, so they share its parties, balances and id counter.
void installVoucherRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store) {
    installKind(api, store, VoucherKind::of("receipts"));
    installKind(api, store, VoucherKind::of("payments"));
}

}  // namespace kelu
