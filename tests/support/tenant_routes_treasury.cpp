/*
 * Answers treasury requests in tests from rows held in a shared store: fund transfers,
 * opening-balance entries with their reversals, cheques, and approval requests. A POST handler
 * checks the request, changes the stored row through a pointer and replies with the outcome, so a
 * later GET sees the change. Cheques are derived data: they are built from the cheque lines of
 * posted receipts and payments, and the cheque routes rebuild them before reading. The demo data
 * goes into the same store and expects its accounts, cash accounts and parties to be there first.
 */
#include "support/tenant_routes_treasury.h"

#include "base/text/trimmed.h"
#include "support/erp_route_support.h"
#include "support/json_amount.h"

#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace kelu {

namespace {

using namespace erp_routes;

// Needs static lifetime because fieldOf hands out references to it.
const Json kNoBody = Json::object();

// 422 with one field error, whose text is the reply's message too (the forms show it).
StandInReply treasuryRefused(const char *field, const char *message) {
    return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QString::fromUtf8(message), Json::object(),
                               Json{{field, Json::array({message})}});
}

// A body that is not an object yields the empty object, so a check such as is_array simply fails
// on it. The result refers into body, so body must outlive it; a temporary request.json() lasts to
// the end of its full expression, which is enough when the text is copied out there.
const Json &fieldOf(const Json &body, const char *key) { return body.is_object() ? jsonField(body, key) : kNoBody; }

// Pads to four digits and lets longer numbers grow: ("TR", 4) gives "TR-0004", ("TR", 12345) gives
// "TR-12345". The 32 bytes hold the longest 64-bit number with a prefix of up to ten characters; a
// longer result would be cut by snprintf.
std::string numbered(const char *prefix, std::size_t n) {
    char text[32];
    std::snprintf(text, sizeof text, "%s-%04zu", prefix, n);
    return text;
}

// Rounds to two decimals, halves away from zero: 12.346 becomes 1234.6, then 1235, then 12.35.
double cents(double value) { return std::round(value * 100.0) / 100.0; }

// Local time to the second, from the machine's clock. It does not follow the today callback that
// the cheque list uses, so tests with a fixed day still get real timestamps here.
std::string nowText() { return QDateTime::currentDateTime().toString(Qt::ISODate).toStdString(); }

// The day of a "yyyy-MM-dd" text, or none.
std::optional<CalendarDay> dayOf(const std::string &text) {
    int year = 0;
    unsigned month = 0, day = 0;
    // Reads the three leading numbers and ignores what follows, so a date with a time after it
    // still gives its day. An empty text matches nothing and gives none.
    if (std::sscanf(text.c_str(), "%d-%u-%u", &year, &month, &day) != 3) return std::nullopt;
    const CalendarDay out = calendarDay(year, month, day);
    // Three numbers may still name no real day: 2024-02-30 parses but is not ok.
    return out.ok() ? std::optional<CalendarDay>(out) : std::nullopt;
}

// Signed count, negative when to lies before from: 28 February 2024 to 1 March 2024 is 2, the
// other way round -2.
int daysFrom(CalendarDay from, CalendarDay to) {
    return static_cast<int>((std::chrono::sys_days(to) - std::chrono::sys_days(from)).count());
}

// Rows newest first.
std::vector<Json> newestFirst(const std::vector<Json> &rows) { return std::vector<Json>(rows.rbegin(), rows.rend()); }

// ---- Fund transfers.

std::optional<StandInReply> transferRefusal(ErpStore &store, const Json &body) {
    // The first failing check decides the reply. Both lookups come first because the later
    // currency check dereferences both rows.
    const Json *from = store.find("cash-accounts", asInt(fieldOf(body, "from_cash_account_id")));
    const Json *to = store.find("cash-accounts", asInt(fieldOf(body, "to_cash_account_id")));
    if (!from) return treasuryRefused("from_cash_account_id", "الصندوق غير موجود");
    if (!to) return treasuryRefused("to_cash_account_id", "الصندوق غير موجود");
    // Comparing addresses is enough, as find points at the stored row and the same id leads to the
    // same row.
    if (from == to) return treasuryRefused("to_cash_account_id", "لا يمكن التحويل إلى الصندوق نفسه");
    // Written as a negated "greater than" so that NaN is refused too; "<= 0" would let it through.
    if (!(amountOf(fieldOf(body, "amount")) > 0)) return treasuryRefused("amount", "المبلغ يجب أن يكون أكبر من صفر");
    // No exchange rate is worked out here, so a transfer between currencies must state what
    // arrives, as with 200 USD received as 740 ILS. An account without a currency counts as ILS on
    // both sides of the comparison.
    if (asString(jsonField(*from, "currency"), "ILS") != asString(jsonField(*to, "currency"), "ILS") &&
        !(amountOf(fieldOf(body, "to_amount")) > 0)) {
        return treasuryRefused("to_amount", "المبلغ المستلم مطلوب بعملة الصندوق الهدف");
    }
    // A fee of zero passes; a negative one does not.
    if (amountOf(fieldOf(body, "fee_amount")) < 0) return treasuryRefused("fee_amount", "العمولة لا تكون سالبة");
    return std::nullopt;
}

// A transfer starts as draft or posted, moves from draft to posted by the post route, and can be
// cancelled from either state. These handlers change the transfer row alone and leave the cash
// accounts as they are.
void installTransfers(TenantStandIn &api, const std::shared_ptr<ErpStore> &store) {
    const QString path = kBase + QStringLiteral("fund-transfers");
    api.route("GET", path, [store](const StandInRequest &request) {
        return paged(newestFirst(store->collection("fund-transfers")), request, 50);
    });
    api.route("GET", path + QStringLiteral("/{id}"), [store](const StandInRequest &request) {
        // toLongLong gives 0 for a text that is not a number, so such an id is looked up as 0.
        const Json *transfer = store->find("fund-transfers", request.param(QStringLiteral("id")).toLongLong());
        return transfer ? StandInReply::ok(*transfer) : notFound();
    });
    api.route("POST", path, [store](const StandInRequest &request) {
        // The callback captures this handler's locals by reference, so it has to run before the
        // handler returns.
        return once(*store, request, [&] {
            const Json body = request.json();
            if (auto refusal = transferRefusal(*store, body)) return *refusal;
            // transferRefusal has just found both rows in the same store, which is why these
            // lookups are dereferenced without a check.
            const Json &from = *store->find("cash-accounts", asInt(fieldOf(body, "from_cash_account_id")));
            const Json &to = *store->find("cash-accounts", asInt(fieldOf(body, "to_cash_account_id")));
            const std::string currency = asString(jsonField(from, "currency"), "ILS");
            const std::string toCurrency = asString(jsonField(to, "currency"), "ILS");
            // The number is the row count plus one, so three stored transfers make the next one
            // TR-0004; this stays unique as long as rows are not removed. With equal currencies
            // to_amount copies amount and whatever the request sent for it is ignored.
            Json transfer{{"number", numbered("TR", store->collection("fund-transfers").size() + 1)},
                          {"status", asBool(fieldOf(body, "post"), false) ? "posted" : "draft"},
                          {"document_date", asString(fieldOf(body, "document_date"))},
                          {"from_cash_account_id", jsonField(from, "id")},
                          {"to_cash_account_id", jsonField(to, "id")},
                          {"currency", currency},
                          {"amount", amountOf(fieldOf(body, "amount"))},
                          {"to_currency", toCurrency},
                          {"to_amount", currency == toCurrency ? Json(amountOf(fieldOf(body, "amount"))) : Json(amountOf(fieldOf(body, "to_amount")))},
                          {"fee_amount", amountOf(fieldOf(body, "fee_amount"))},
                          {"notes", trimmed(asString(fieldOf(body, "notes")))}};
            return StandInReply::ok(store->add("fund-transfers", transfer), 201);
        });
    });
    api.route("POST", path + QStringLiteral("/{id}/post"), [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            Json *transfer = store->find("fund-transfers", request.param(QStringLiteral("id")).toLongLong());
            if (!transfer) return notFound();
            // Posting twice is refused, as is posting a cancelled transfer.
            if (asString(jsonField(*transfer, "status")) != "draft") {
                return StandInReply::error(422, QStringLiteral("ERR_STATE"), QStringLiteral("لا يُرحَّل إلا تحويل في حالة مسودة"));
            }
            (*transfer)["status"] = "posted";
            return StandInReply::ok(*transfer);
        });
    });
    api.route("POST", path + QStringLiteral("/{id}/cancel"), [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            Json *transfer = store->find("fund-transfers", request.param(QStringLiteral("id")).toLongLong());
            if (!transfer) return notFound();
            // The reason is checked before the state, so cancelling a cancelled transfer without a
            // reason reports the missing reason.
            const std::string reason = trimmed(asString(fieldOf(request.json(), "reason")));
            if (reason.empty()) return treasuryRefused("reason", "سبب الإلغاء مطلوب");
            if (asString(jsonField(*transfer, "status")) == "cancelled") {
                return StandInReply::error(422, QStringLiteral("ERR_STATE"), QStringLiteral("التحويل ملغى من قبل"));
            }
            (*transfer)["status"] = "cancelled";
            (*transfer)["cancel_reason"] = reason;
            // The reply carries just the new status, not the row; the stored reason shows up
            // through the GET routes.
            return StandInReply::ok(Json{{"status", "cancelled"}});
        });
    });
}

// ---- Opening balances and their entries.

const Json *accountWith(ErpStore &store, const char *subtype) {
    // Returns the first match in store order, or null. The pointer goes into the accounts vector,
    // so adding an account afterwards can leave it dangling.
    for (const Json &account : store.collection("accounts")) {
        if (asString(jsonField(account, "subtype")) == subtype) return &account;
    }
    return nullptr;
}

// The caller passes a non-negative amount on one side and 0 on the other. The base amounts repeat
// them with no rate applied, whatever the currency. A null party and an empty currency become JSON
// nulls, so the keys are present in either case.
Json journalLine(const Json &account, const Json *party, const std::string &currency, double debit, double credit) {
    return Json{{"account_id", jsonField(account, "id")},
                {"account_code", jsonField(account, "code")},
                {"account_name", jsonField(account, "name")},
                {"party_id", party ? jsonField(*party, "id") : Json()},
                {"party_name", party ? jsonField(*party, "name") : Json()},
                {"currency", currency.empty() ? Json() : Json(currency)},
                {"debit", debit},
                {"credit", credit},
                {"debit_base", debit},
                {"credit_base", credit},
                {"description", "رصيد افتتاحي"}};
}

// Sums the debit side alone, since in a balanced entry the credit side comes to the same. Rounding
// at the end removes the drift of adding doubles.
double entryTotal(const Json &lines) {
    double total = 0;
    for (const Json &line : lines) total += asDouble(jsonField(line, "debit_base"));
    return cents(total);
}

// The entry of the rows, or the refusal of the first faulty row by its place in the request.
StandInReply openingEntry(ErpStore &store, const Json &body) {
    // Row amounts are signed: positive is a debit, negative a credit. Rows of 500 and -200 leave a
    // balance of 300, which is credited to the opening-balance account, so both sides come to 500.
    // The entry is stored after the last check, so a refused request leaves nothing behind.
    const std::string date = asString(fieldOf(body, "date"));
    if (!dayOf(date)) return treasuryRefused("date", "التاريخ غير صالح");
    const Json &rows = fieldOf(body, "rows");
    if (!rows.is_array() || rows.empty()) return treasuryRefused("rows", "أضف سطراً واحداً على الأقل");
    Json lines = Json::array();
    double balance = 0;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const Json &row = rows[n];
        // The keys count rows from 0, so a bad amount in the second row is reported as
        // "rows.1.amount".
        const std::string accountKey = "rows." + std::to_string(n) + ".account_id";
        const std::string amountKey = "rows." + std::to_string(n) + ".amount";
        const Json *account = store.find("accounts", asInt(fieldOf(row, "account_id")));
        if (!account) return treasuryRefused(accountKey.c_str(), "الحساب غير موجود");
        if (asBool(jsonField(*account, "is_header"), false)) return treasuryRefused(accountKey.c_str(), "لا يُرحَّل على حساب رئيسي");
        const double amount = amountOf(fieldOf(row, "amount"));
        // Zero is refused because it would fall on neither side of the entry.
        if (amount == 0) return treasuryRefused(amountKey.c_str(), "المبلغ مطلوب");
        if (std::fabs(amount) >= 1e9) return treasuryRefused(amountKey.c_str(), "المبلغ أكبر من المسموح");
        const Json *party = nullptr;
        // Accounts with a party_role, which the demo data gives to receivable and payable
        // accounts, need a party found in the store. For other accounts a party_id in the row is
        // not looked at, and the line gets null party fields.
        if (!asString(jsonField(*account, "party_role")).empty()) {
            party = store.find("parties", asInt(fieldOf(row, "party_id")));
            if (!party) return treasuryRefused(accountKey.c_str(), "حسابات الذمم تتطلب طرفاً");
        }
        balance += amount;
        // The sign picks the side: 250 gives debit 250 and credit 0, -250 gives debit 0 and credit
        // 250.
        lines.push_back(journalLine(*account, party, asString(fieldOf(row, "currency")), amount > 0 ? amount : 0,
                                    amount < 0 ? -amount : 0));
    }
    // Half a cent is the threshold because sums of doubles rarely cancel exactly: 0.1 + 0.2 - 0.3
    // leaves about 5.5e-17, which must not produce a line of its own.
    if (std::fabs(balance) >= 0.005) {
        const Json *opening = accountWith(store, "opening_balance");
        // Capital stands in when the chart has no opening-balance account. The balancing line goes
        // on the side opposite to the balance and names no party or currency.
        if (!opening) opening = accountWith(store, "capital");
        if (opening) lines.push_back(journalLine(*opening, nullptr, "", balance < 0 ? -balance : 0, balance > 0 ? balance : 0));
    }
    // The number counts the whole journal, reversals included: after OB-0001 and its reversal
    // RV-OB-0002 the next opening entry is OB-0003.
    Json entry{{"number", numbered("OB", store.collection("journal-entries").size() + 1)},
               {"entry_date", date},
               {"kind", "opening"},
               {"status", "posted"},
               {"description", "أرصدة افتتاحية"},
               {"reversal_of_id", Json()},
               {"reversal_id", Json()},
               {"posted_at", nowText()},
               {"total_base", entryTotal(lines)},
               {"lines_count", lines.size()},
               {"lines", lines}};
    // The reply is a list, here holding the one entry made from all the rows.
    return StandInReply::ok(Json::array({store.add("journal-entries", entry)}), 201);
}

// Entries are not edited or deleted here. A mistake is undone by a second entry with the sides
// swapped, and the two point at each other through reversal_id and reversal_of_id.
void installJournal(TenantStandIn &api, const std::shared_ptr<ErpStore> &store) {
    const QString path = kBase + QStringLiteral("journal-entries");
    api.route("GET", path, [store](const StandInRequest &request) {
        const std::string kind = queryText(request, "kind");
        std::vector<Json> rows;
        for (const Json &entry : newestFirst(store->collection("journal-entries"))) {
            // Without a kind the list holds the whole journal. Reversals keep the kind of their
            // original, so they appear under the same filter.
            if (kind.empty() || asString(jsonField(entry, "kind")) == kind) rows.push_back(entry);
        }
        return paged(rows, request, 50);
    });
    api.route("GET", path + QStringLiteral("/{id}"), [store](const StandInRequest &request) {
        const Json *entry = store->find("journal-entries", request.param(QStringLiteral("id")).toLongLong());
        return entry ? StandInReply::ok(*entry) : notFound();
    });
    api.route("POST", path + QStringLiteral("/{id}/reverse"), [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            const std::int64_t id = request.param(QStringLiteral("id")).toLongLong();
            const Json *found = store->find("journal-entries", id);
            if (!found) return notFound();
            const std::string reason = trimmed(asString(fieldOf(request.json(), "reason")));
            if (reason.empty()) return treasuryRefused("reason", "سبب العكس مطلوب");
            // One test covers two cases: an entry that already has a reversal, and an entry that
            // is itself a reversal. Either link being set ends the chain.
            if (!jsonField(*found, "reversal_id").is_null() || !jsonField(*found, "reversal_of_id").is_null()) {
                return StandInReply::error(422, QStringLiteral("ERR_STATE"), QStringLiteral("لا يمكن عكس هذا القيد"));
            }
            // The copy keeps the date, kind, status, total and line count of the original. Its id
            // is dropped so that it becomes a row of its own, and its reversal_id is null, as the
            // check above has shown.
            Json reversal = *found;
            reversal.erase("id");
            Json lines = Json::array();
            // Takes each line by value, so the swap leaves the stored original alone. A line with
            // debit 500 and credit 0 becomes debit 0 and credit 500.
            for (Json line : jsonField(*found, "lines")) {
                std::swap(line["debit"], line["credit"]);
                std::swap(line["debit_base"], line["credit_base"]);
                lines.push_back(line);
            }
            reversal["number"] = numbered("RV-OB", store->collection("journal-entries").size() + 1);
            reversal["description"] = "عكس: " + reason;
            reversal["reversal_of_id"] = id;
            reversal["posted_at"] = nowText();
            reversal["lines"] = lines;
            // Adding a row can move the others in memory, so found must not be used after this.
            // The original is looked up again by id to receive its link, and the new entry is kept
            // as a copy.
            const Json made = store->add("journal-entries", reversal);
            (*store->find("journal-entries", id))["reversal_id"] = jsonField(made, "id");
            return StandInReply::ok(made);
        });
    });
    api.route("POST", kBase + QStringLiteral("opening-balances"), [store](const StandInRequest &request) {
        return once(*store, request, [&] { return openingEntry(*store, request.json()); });
    });
}

// ---- Cheques.

bool chequeOpen(const std::string &status) {
    // The statuses in which a cheque is still unsettled. Cleared and cancelled are left out, so
    // such cheques drop from the due list and are not changed when their voucher is cancelled.
    return status == "in_hand" || status == "deposited" || status == "issued" || status == "presented" || status == "returned";
}

// A cheque is tied to its source by kind, voucher id and line position together. The kind is
// needed because a receipt and a payment may have the same id, and the position because one
// voucher may hold several cheques.
Json *voucherCheque(ErpStore &store, const std::string &kind, std::int64_t voucher, std::size_t line) {
    for (Json &cheque : store.collection("cheques")) {
        if (asString(jsonField(cheque, "voucher_kind")) == kind && asInt(jsonField(cheque, "voucher_id")) == voucher &&
            asInt(jsonField(cheque, "line")) == static_cast<std::int64_t>(line)) {
            return &cheque;
        }
    }
    return nullptr;
}

// The step's refusal, or none when the cheque may take it.
std::optional<StandInReply> chequeStep(ErpStore &store, Json &cheque, const std::string &step, const Json &body) {
    // Received cheques go from in_hand to deposited to cleared, issued ones from issued to
    // presented to cleared. A return is possible before clearing, and a returned cheque can be
    // deposited again. The cheque is written to after the last refusal, so a refused step leaves
    // it unchanged.
    const std::string status = asString(jsonField(cheque, "status"));
    const auto from = [&status](std::initializer_list<const char *> allowed) {
        return std::any_of(allowed.begin(), allowed.end(), [&status](const char *one) { return status == one; });
    };
    const Json &bankId = fieldOf(body, "cash_account_id");
    // An id that is not an integer counts as not given. An integer id must exist for whichever
    // step is asked, even one that does not need an account.
    const Json *bank = bankId.is_number_integer() ? store.find("cash-accounts", bankId.get<std::int64_t>()) : nullptr;
    if (bankId.is_number_integer() && !bank) return treasuryRefused("cash_account_id", "الحساب غير موجود");
    std::string next;
    if (step == "deposit" && from({"in_hand", "returned"})) {
        // Deposit is the one step that requires an account, and it must be of type bank.
        if (!bank || asString(jsonField(*bank, "type")) != "bank") return treasuryRefused("cash_account_id", "اختر البنك الذي يودَع فيه الشيك");
        next = "deposited";
    } else if (step == "collect" && from({"in_hand", "deposited"})) {
        next = "cleared";
    } else if (step == "present" && from({"issued"})) {
        next = "presented";
    } else if (step == "clear" && from({"presented"})) {
        next = "cleared";
    } else if (step == "return" && from({"in_hand", "deposited", "presented"})) {
        next = "returned";
    } else {
        // Reached both by an unknown step and by a known step whose starting status does not fit,
        // because the status is part of each condition above.
        return StandInReply::error(422, QStringLiteral("ERR_STATE"), QStringLiteral("لا تصلح هذه العملية لحالة الشيك"));
    }
    cheque["status"] = next;
    // Without an account in the request the earlier one stays, so a cheque deposited in a bank and
    // then collected still names that bank.
    if (bank) cheque["cash_account_id"] = jsonField(*bank, "id");
    return std::nullopt;
}

// The day is asked for on each request to the due list, so a test can move it between calls.
void installCheques(TenantStandIn &api, const std::shared_ptr<ErpStore> &store, const std::function<CalendarDay()> &today) {
    api.route("GET", kBase + QStringLiteral("treasury/cheques-due"), [store, today](const StandInRequest &request) {
        // Brings in cheques of vouchers posted, and closes those of vouchers cancelled, since the
        // last call.
        syncVoucherCheques(*store);
        const CalendarDay day = today();
        const int days = queryNumber(request, "days", 7);
        const std::string direction = queryText(request, "direction");
        std::vector<Json> rows;
        for (const Json &cheque : store->collection("cheques")) {
            if (!chequeOpen(asString(jsonField(cheque, "status")))) continue;
            if (!direction.empty() && asString(jsonField(cheque, "direction"), "received") != direction) continue;
            const std::optional<CalendarDay> due = dayOf(asString(jsonField(cheque, "due_date")));
            // Only the far end is bounded. With days at 7, a cheque due in 3 days is kept and one
            // due in 12 is dropped, while one two days late gives -2 and is kept. A cheque with no
            // readable due date is left out.
            if (!due || daysFrom(day, *due) > days) continue;
            Json row = cheque;
            // Two days late gives 2, and a cheque due today or later gives 0. It is set on a copy,
            // so the stored cheque does not get this field.
            row["overdue_days"] = std::max(0, daysFrom(*due, day));
            rows.push_back(row);
        }
        // Comparing as text matches date order because the year comes first and months and days
        // are zero-padded. The stable sort keeps cheques of the same day in store order.
        std::stable_sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) {
            return asString(jsonField(a, "due_date")) < asString(jsonField(b, "due_date"));
        });
        return StandInReply::ok(Json(rows));
    });
    api.route("POST", kBase + QStringLiteral("cheques/{id}/{action}"), [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            // Must come before the lookup: it can create the very cheque asked for, and adding
            // rows can move the others, which would leave an earlier pointer dangling.
            syncVoucherCheques(*store);
            Json *cheque = store->find("cheques", request.param(QStringLiteral("id")).toLongLong());
            if (!cheque) return notFound();
            const Json body = request.json();
            // On success chequeStep has already changed the stored cheque in place, so the reply
            // below shows its new status.
            if (auto refusal = chequeStep(*store, *cheque, request.param(QStringLiteral("action")).toStdString(), body)) return *refusal;
            return StandInReply::ok(*cheque);
        });
    });
}

// ---- Approvals.

void installApprovals(TenantStandIn &api, const std::shared_ptr<ErpStore> &store) {
    const QString path = kBase + QStringLiteral("approvals");
    api.route("GET", path, [store](const StandInRequest &request) {
        const std::string status = queryText(request, "status");
        std::vector<Json> rows;
        for (const Json &approval : newestFirst(store->collection("approvals"))) {
            // An approval without a status counts as pending, both in this filter and in the
            // decision routes.
            if (status.empty() || asString(jsonField(approval, "status"), "pending") == status) rows.push_back(approval);
        }
        return paged(rows, request, 30);
    });
    // Registers the approve and reject routes from one body; they differ only in the last part of
    // the path and the status they write.
    for (const auto &[action, status] : {std::pair{"approve", "approved"}, std::pair{"reject", "rejected"}}) {
        const std::string decided = status;
        api.route("POST", path + QStringLiteral("/{id}/") + QLatin1String(action), [store, decided](const StandInRequest &request) {
            return once(*store, request, [&] {
                Json *approval = store->find("approvals", request.param(QStringLiteral("id")).toLongLong());
                if (!approval) return notFound();
                // A decision is final: once approved or rejected, a request can be neither decided
                // again nor switched.
                if (asString(jsonField(*approval, "status"), "pending") != "pending") {
                    return StandInReply::error(422, QStringLiteral("ERR_STATE"), QStringLiteral("تم البتّ في هذا الطلب من قبل"));
                }
                (*approval)["status"] = decided;
                (*approval)["decided_at"] = nowText();
                const std::string note = trimmed(asString(fieldOf(request.json(), "note")));
                // An empty note leaves the one already on the request in place instead of blanking
                // it.
                if (!note.empty()) (*approval)["note"] = note;
                return StandInReply::ok(*approval);
            });
        });
    }
}

}  // namespace

// Can be run repeatedly: a posted cheque line gets a cheque once, since later runs find it by its
// source. Cancelling a voucher cancels its cheque if that is still open, while a cleared one stays
// cleared. Lines of vouchers in other states, such as drafts, create nothing.
void syncVoucherCheques(ErpStore &store) {
    for (const char *kind : {"receipts", "payments"}) {
        const bool received = std::string(kind) == "receipts";
        for (Json &voucher : store.collection(kind)) {
            const std::string status = asString(jsonField(voucher, "status"));
            const std::int64_t voucherId = asInt(jsonField(voucher, "id"));
            // Indexing a voucher that has no lines adds a null there, which the next check skips.
            Json &lines = voucher["lines"];
            if (!lines.is_array()) continue;
            for (std::size_t n = 0; n < lines.size(); ++n) {
                Json &line = lines[n];
                const Json &details = jsonField(line, "cheque");
                if (asString(jsonField(line, "method")) != "cheque" || !details.is_object()) continue;
                // Looked up afresh for each line, because creating a cheque for an earlier line
                // can move the stored cheques.
                Json *cheque = voucherCheque(store, kind, voucherId, n);
                if (!cheque && status == "posted") {
                    // The source fields at the top are what voucherCheque searches by, so they
                    // must match its comparison. On a receipt without a drawer name the paying
                    // party's name is used; on a payment it stays null.
                    Json record{{"voucher_kind", kind},
                                {"voucher_id", voucherId},
                                {"line", n},
                                {"number", jsonField(details, "number")},
                                {"direction", received ? "received" : "issued"},
                                {"bank_name", jsonField(details, "bank_name")},
                                {"drawer_name", jsonField(details, "drawer_name").is_null() && received ? jsonField(voucher, "party_name")
                                                                                                         : jsonField(details, "drawer_name")},
                                {"amount", amountOf(jsonField(line, "amount"))},
                                {"currency", asString(jsonField(voucher, "currency"), "ILS")},
                                {"due_date", jsonField(details, "due_date")},
                                {"status", received ? "in_hand" : "issued"}};
                    // A voucher's line that names its cheque keeps that id.
                    const Json &given = jsonField(line, "cheque_id");
                    // The id is kept only if it is an integer that no stored cheque has. Otherwise
                    // the cheque gets a new id and the line is changed to match.
                    if (given.is_number_integer() && !store.find("cheques", given.get<std::int64_t>())) {
                        Json kept{{"id", given}};
                        // Merging does not disturb the id, as record has no such key.
                        kept.update(record);
                        store.collection("cheques").push_back(kept);
                    } else {
                        // Written back so that the voucher's line leads to its cheque.
                        line["cheque_id"] = jsonField(store.add("cheques", record), "id");
                    }
                } else if (cheque && status == "cancelled" && chequeOpen(asString(jsonField(*cheque, "status")))) {
                    (*cheque)["status"] = "cancelled";
                }
            }
        }
    }
}

// The handlers hold copies of the shared pointer, so the store lives as long as the routes do.
void installTreasuryRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store, std::function<CalendarDay()> today) {
    installTransfers(api, store);
    installJournal(api, store);
    installCheques(api, store, today);
    installApprovals(api, store);
}

// Meant for one run per store: the transfers, vouchers and approvals are added without looking for
// earlier ones, and their numbers are fixed.
void seedTreasuryDemo(ErpStore &store, CalendarDay today) {
    // The parties behind the receivable and payable accounts, and the account the difference of
    // opening balances goes to.
    std::int64_t equity = 0;
    // The party_role set here is what makes openingEntry insist on a party for these accounts.
    for (Json &account : store.collection("accounts")) {
        const std::string subtype = asString(jsonField(account, "subtype"));
        if (subtype == "receivable") account["party_role"] = "customer";
        if (subtype == "payable") account["party_role"] = "supplier";
        if (asString(jsonField(account, "code")) == "3") equity = asInt(jsonField(account, "id"));
    }
    // Added after the loop above, as a new row could invalidate its reference, and before the
    // account pointers taken further down for the same reason. Without an account of code "3" the
    // parent is null.
    if (!accountWith(store, "opening_balance")) {
        store.add("accounts", Json{{"code", "32"}, {"name", "رصيد افتتاحي"}, {"type", "equity"}, {"subtype", "opening_balance"},
                                   {"nature", "credit"}, {"is_active", true}, {"is_header", false}, {"balance", 0.0},
                                   {"parent_id", equity ? Json(equity) : Json()}, {"system_key", "opening_balance"}});
    }
    // Gives 0 when no cash account has the code, so the demo transfer is still added but with that
    // id.
    const auto cashId = [&store](const char *code) {
        for (const Json &account : store.collection("cash-accounts")) {
            if (asString(jsonField(account, "code")) == code) return asInt(jsonField(account, "id"));
        }
        return std::int64_t{0};
    };
    // Counts back from the given day, so the demo data keeps its age whenever the tests run.
    const auto date = [today](int back) { return apiDate(addDays(today, -back)); };
    // One transfer for each state: posted, cancelled and draft. In a store without other transfers
    // their numbers agree with the counting in the POST route, which goes on with TR-0004.
    store.add("fund-transfers", Json{{"number", "TR-0001"}, {"status", "posted"}, {"document_date", date(6)},
                                     {"from_cash_account_id", cashId("CB1")}, {"to_cash_account_id", cashId("BK1")},
                                     {"currency", "ILS"}, {"amount", 1500.0}, {"to_currency", "ILS"}, {"to_amount", 1500.0},
                                     {"fee_amount", 0.0}, {"notes", "إيداع نقدية الصندوق"}});
    store.add("fund-transfers", Json{{"number", "TR-0002"}, {"status", "cancelled"}, {"document_date", date(4)},
                                     {"from_cash_account_id", cashId("BK1")}, {"to_cash_account_id", cashId("CB1")},
                                     {"currency", "ILS"}, {"amount", 300.0}, {"to_currency", "ILS"}, {"to_amount", 300.0},
                                     {"fee_amount", 0.0}, {"notes", ""}, {"cancel_reason", "أُدخل خطأً"}});
    // The draft is there for the post route to act on, and its accounts differ in currency: 200
    // USD arrive as 740 ILS, a rate of 3.7.
    store.add("fund-transfers", Json{{"number", "TR-0003"}, {"status", "draft"}, {"document_date", date(1)},
                                     {"from_cash_account_id", cashId("USD")}, {"to_cash_account_id", cashId("CB1")},
                                     {"currency", "USD"}, {"amount", 200.0}, {"to_currency", "ILS"}, {"to_amount", 740.0},
                                     {"fee_amount", 5.0}, {"notes", "صرف دولارات"}});

    const Json *cash = accountWith(store, "cash");
    const Json *capital = accountWith(store, "capital");
    if (cash && capital) {
        const Json lines = Json::array({journalLine(*cash, nullptr, "ILS", 5000, 0), journalLine(*capital, nullptr, "", 0, 5000)});
        // Dated 1 January of the given year. The total of 5000 is the debit side alone, as
        // entryTotal would count it.
        store.add("journal-entries", Json{{"number", "OB-0001"}, {"entry_date", apiDate(calendarDay(int(today.year()), 1, 1))},
                                          {"kind", "opening"}, {"status", "posted"}, {"description", "رأس المال الافتتاحي"},
                                          {"reversal_of_id", Json()}, {"reversal_id", Json()}, {"posted_at", Json()},
                                          {"total_base", 5000.0}, {"lines_count", 2}, {"lines", lines}});
    }

    // Cheques received on receipts and issued on a payment, due around today.
    std::vector<const Json *> customers;
    const Json *supplier = nullptr;
    for (const Json &party : store.collection("parties")) {
        // Searching the dumped text finds the role whether roles is a list or a single string.
        // Three customers are enough, one for each cheque below, and a party with both roles can
        // serve as both.
        const std::string roles = jsonField(party, "roles").dump();
        if (roles.find("customer") != std::string::npos && customers.size() < 3) customers.push_back(&party);
        if (roles.find("supplier") != std::string::npos && !supplier) supplier = &party;
    }
    struct ChequeSeed {
        const char *number;
        const char *bank;
        int dueIn;
        double amount;
    };
    // The due days are spread around today: with a window of 7 days the due list shows the first
    // two, the second of them 2 days late, and leaves out the one due in 12.
    const ChequeSeed received[] = {{"100231", "بنك فلسطين", 3, 1250}, {"100232", "بنك القدس", -2, 780.5}, {"447810", "البنك العربي", 12, 2400}};
    // Stops at the shorter of the two lists, so a store with two customers gets two receipts.
    for (std::size_t i = 0; i < std::size(received) && i < customers.size(); ++i) {
        const ChequeSeed &seed = received[i];
        // Names no drawer, so syncVoucherCheques fills in the customer's name.
        const Json line{{"method", "cheque"}, {"amount", seed.amount},
                        {"cheque", Json{{"number", seed.number}, {"due_date", apiDate(addDays(today, seed.dueIn))}, {"bank_name", seed.bank}}}};
        store.add("receipts", Json{{"number", numbered("RV-CHQ", i + 1)}, {"status", "posted"}, {"document_date", date(10)},
                                   {"party_id", jsonField(*customers[i], "id")}, {"party_name", jsonField(*customers[i], "name")},
                                   {"party_role", "customer"}, {"purpose", "advance"}, {"currency", "ILS"}, {"total", seed.amount},
                                   {"lines", Json::array({line})}, {"settlements", Json::array()}});
    }
    // The payment names its drawer itself, because the fallback to the party's name applies to
    // receipts only. Without a supplier there is no issued cheque in the demo data.
    if (supplier) {
        const Json line{{"method", "cheque"}, {"amount", 3100.0},
                        {"cheque", Json{{"number", "900017"}, {"due_date", apiDate(addDays(today, 5))}, {"bank_name", "بنك فلسطين"},
                                        {"drawer_name", jsonField(*supplier, "name")}}}};
        store.add("payments", Json{{"number", "PV-CHQ-0001"}, {"status", "posted"}, {"document_date", date(8)},
                                   {"party_id", jsonField(*supplier, "id")}, {"party_name", jsonField(*supplier, "name")},
                                   {"party_role", "supplier"}, {"purpose", "advance"}, {"currency", "ILS"}, {"total", 3100.0},
                                   {"lines", Json::array({line})}, {"settlements", Json::array()}});
    }
    // Turns the vouchers above into cheques at once, in_hand for the receipts and issued for the
    // payment, so that the collection is filled before a cheque route is first called.
    syncVoucherCheques(store);

    // Requests waiting for a decision, and two decided ones.
    const auto customerName = [&customers](std::size_t i) { return i < customers.size() ? jsonField(*customers[i], "name") : Json("—"); };
    // Joins day and time in the form nowText uses: with today at 2024-03-10, (5, "09:10:00") gives
    // "2024-03-05T09:10:00".
    const auto at = [today](int back, const char *time) { return apiDate(addDays(today, -back)) + "T" + time; };
    // The approvals are added oldest first, because the list route reverses the store order to
    // show the newest at the top.
    store.add("approvals", Json{{"document_type", "receipt"}, {"document_id", 88}, {"document_number", Json()},
                                {"reason", "amount_limit"}, {"amount", 9800.0}, {"note", Json()}, {"requested_by_name", "سمير"},
                                {"status", "approved"}, {"created_at", at(5, "09:10:00")}});
    store.add("approvals", Json{{"document_type", "sales_invoice"}, {"document_id", 90}, {"document_number", "INV-20017"},
                                {"reason", "discount_limit"}, {"amount", 640.0}, {"note", "خصم لم يُتّفق عليه"},
                                {"requested_by_name", "لينا"}, {"status", "rejected"}, {"created_at", at(3, "14:25:00")}});
    // The first of three pending requests. It takes the first customer's name as the requester, or
    // a dash when the store has no customers.
    store.add("approvals", Json{{"document_type", "sales_invoice"}, {"document_id", 91}, {"document_number", "INV-20031"},
                                {"reason", "credit_limit"}, {"amount", 4200.0}, {"note", Json()}, {"requested_by_name", customerName(0)},
                                {"status", "pending"}, {"created_at", at(1, "11:40:00")}});
    // Has neither a document number nor a requester, so the nulls reach whatever displays the
    // list.
    store.add("approvals", Json{{"document_type", "payment"}, {"document_id", 92}, {"document_number", Json()},
                                {"reason", "price_below_cost"}, {"amount", 310.25}, {"note", "بيع تصفية"}, {"requested_by_name", Json()},
                                {"status", "pending"}, {"created_at", at(0, "08:05:00")}});
    store.add("approvals", Json{{"document_type", "stock_adjustment"}, {"document_id", 93}, {"document_number", "ADJ-0004"},
                                {"reason", "manual_override"}, {"amount", 55.0}, {"note", Json()}, {"requested_by_name", "سمير"},
                                {"status", "pending"}, {"created_at", at(0, "10:30:00")}});
}

}  // namespace kelu
