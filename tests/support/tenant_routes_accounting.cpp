/*
 * Answers the tenant API's calls for the chart of accounts, statements, trial balance, cash
 * position and cash accounts from one shared ErpStore. The ledger itself is not stored:
 * ledgerLines builds it afresh from the posted documents whenever balances are asked for, so a
 * change in the store shows in the next answer. ledgerBranch widens an account to those under it,
 * ledgerSign turns debit minus credit into the account's own direction, and ledgerBalance joins
 * the two. Bodies that create or update an account pass a refusal check before the store is
 * changed. cashPosition can also be called directly, without a request.
 */
#include "support/tenant_routes_accounting.h"

#include "base/text/trimmed.h"
#include "support/erp_route_support.h"
#include "support/tenant_routes_treasury.h"


#include <algorithm>
#include <cmath>
#include <set>

namespace kelu {

namespace {

using namespace erp_routes;

// One line of the ledger.
struct LedgerLine {
    // Dates are compared as text throughout, which gives the order of days as long as they are
    // written year first, like 2024-02-09.
    std::string date;
    std::string number;
    // For invoices, receipts and transfers this equals sourceType. A journal line has the entry's
    // own kind here and "journal_entry" as its sourceType.
    std::string kind;
    std::string description;
    std::string sourceType;
    // 0 when the account was not found.
    std::int64_t accountId = 0;
    std::int64_t partyId = 0;
    std::string partyName;
    // Lines made from invoices, receipts and transfers fill one of the two sides and leave the
    // other 0; journal lines take both as the entry has them.
    double debit = 0;
    double credit = 0;
};

// Gives the id of the first account with the subtype, or 0 when the chart has none. The ledger is
// still built then, with 0 as the account of the lines concerned.
std::int64_t accountWithSubtype(ErpStore &store, const std::string &subtype) {
    for (const Json &account : store.collection("accounts")) {
        if (asString(jsonField(account, "subtype")) == subtype) return asInt(jsonField(account, "id"));
    }
    return 0;
}

// The lines the posted documents make, oldest first.
std::vector<LedgerLine> ledgerLines(ErpStore &store) {
    // Looked up anew for each ledger, so accounts added or changed since the last call are taken
    // into account.
    const std::int64_t receivable = accountWithSubtype(store, "receivable");
    const std::int64_t sales = accountWithSubtype(store, "sales");
    const std::int64_t cash = accountWithSubtype(store, "cash");
    std::vector<LedgerLine> lines;
    // Each posted document debits one account and credits another by its total.
    const auto post = [&lines](const Json &doc, const char *kind, const char *description, const char *amountKey,
                               const char *partyNameKey, std::int64_t debited, std::int64_t credited) {
        // A document without a status makes no lines, unlike a journal entry below.
        if (asString(jsonField(doc, "status")) != "posted") return;
        const double total = asDouble(jsonField(doc, amountKey));
        LedgerLine line{asString(jsonField(doc, "document_date")), asString(jsonField(doc, "number")), kind, description, kind,
                        debited, asInt(jsonField(doc, "party_id")), asString(jsonField(doc, partyNameKey)), total, 0};
        // The line is stored as the debit first, then the same object is turned into the credit
        // and stored again, so both sides share date, number and party.
        lines.push_back(line);
        line.accountId = credited;
        line.debit = 0;
        line.credit = total;
        lines.push_back(line);
    };
    // An invoice of 100 debits receivable and credits sales by 100. A receipt of 40 then debits
    // cash and credits receivable by 40, which leaves receivable at 60.
    for (const Json &invoice : store.collection("sales-invoices")) {
        post(invoice, "sales_invoice", "فاتورة مبيعات", "grand_total", "customer_name", receivable, sales);
    }
    for (const Json &receipt : store.collection("receipts")) post(receipt, "receipt", "سند قبض", "total", "party_name", cash, receivable);
    // Posted journal entries (opening balances and their reversals) line by line.
    for (const Json &entry : store.collection("journal-entries")) {
        // An entry that has no status counts as posted.
        if (asString(jsonField(entry, "status"), "posted") != "posted") continue;
        for (const Json &row : jsonField(entry, "lines")) {
            lines.push_back(LedgerLine{asString(jsonField(entry, "entry_date")), asString(jsonField(entry, "number")),
                                       asString(jsonField(entry, "kind")), asString(jsonField(row, "description")), "journal_entry",
                                       asInt(jsonField(row, "account_id")), asInt(jsonField(row, "party_id")),
                                       asString(jsonField(row, "party_name")), asDouble(jsonField(row, "debit_base")),
                                       asDouble(jsonField(row, "credit_base"))});
        }
    }
    // A posted fund transfer moves its amount between the two cash accounts' ledger accounts.
    for (const Json &transfer : store.collection("fund-transfers")) {
        if (asString(jsonField(transfer, "status")) != "posted") continue;
        // Either lookup may find nothing; the id then becomes 0 and that side is left out below.
        const Json *from = store.find("cash-accounts", asInt(jsonField(transfer, "from_cash_account_id")));
        const Json *to = store.find("cash-accounts", asInt(jsonField(transfer, "to_cash_account_id")));
        const std::int64_t credited = from ? asInt(jsonField(*from, "ledger_account_id")) : 0;
        const std::int64_t debited = to ? asInt(jsonField(*to, "ledger_account_id")) : 0;
        const double amount = asDouble(jsonField(transfer, "amount"));
        // The receiving side takes to_amount when it is a number, else the amount sent. With
        // amount 100 and to_amount 375 the debit is 375 and the credit 100; without to_amount both
        // are 100.
        const double received = jsonField(transfer, "to_amount").is_number() ? asDouble(jsonField(transfer, "to_amount")) : amount;
        // A template with no account and no amounts; each side below copies it and fills in its
        // own.
        const LedgerLine line{asString(jsonField(transfer, "document_date")), asString(jsonField(transfer, "number")), "fund_transfer",
                              "تحويل بين الصناديق", "fund_transfer", 0, 0, "", 0, 0};
        // A cash account without a ledger account makes no line, and its balance is then read from
        // the cash account itself in cashBalance.
        if (debited) {
            LedgerLine in = line;
            in.accountId = debited;
            in.debit = received;
            lines.push_back(in);
        }
        if (credited) {
            LedgerLine out = line;
            out.accountId = credited;
            out.credit = amount;
            lines.push_back(out);
        }
    }
    // The sort has to be stable: lines of one day stay in the order they were added, invoices
    // before receipts, journal entries and transfers, and a document's debit before its credit.
    // The statement's running balance and its first and last day rely on the order by date.
    std::stable_sort(lines.begin(), lines.end(), [](const LedgerLine &a, const LedgerLine &b) { return a.date < b.date; });
    return lines;
}

// The account and every account under it.
std::set<std::int64_t> ledgerBranch(ErpStore &store, std::int64_t top) {
    std::set<std::int64_t> out{top};
    // Passes are repeated until one adds nothing, since a child may be stored before its parent.
    // With accounts stored as 3 (under 2), 2 (under 1), 1, the branch of 1 gains 2 in the first
    // pass and 3 in the second; the third ends the loop. An id already in the set does not count
    // as growth, so parents that form a circle can't keep the loop running.
    for (bool grew = true; grew;) {
        grew = false;
        for (const Json &account : store.collection("accounts")) {
            const Json &parent = jsonField(account, "parent_id");
            if (parent.is_number_integer() && out.contains(parent.get<std::int64_t>()) &&
                out.insert(asInt(jsonField(account, "id"))).second) {
                grew = true;
            }
        }
    }
    return out;
}

// Any nature other than "credit", a missing one included, is treated as debit.
double ledgerSign(const Json &account) { return asString(jsonField(account, "nature")) == "credit" ? -1.0 : 1.0; }

// Rounds to two decimals, halves away from zero. Sums are kept unrounded and pass through here
// when they are given out, so small rounding errors don't add up.
double ledgerCents(double value) { return std::round(value * 100.0) / 100.0; }

// The account's balance in the direction of its nature, over its branch, up to a day (empty:
// all).
double ledgerBalance(ErpStore &store, const std::vector<LedgerLine> &lines, const Json &account, const std::string &upTo = {}) {
    // The branch is worked out once, before the lines are walked, because finding it takes several
    // passes over the chart.
    const std::set<std::int64_t> branch = ledgerBranch(store, asInt(jsonField(account, "id")));
    double sum = 0;
    for (const LedgerLine &line : lines) {
        if (branch.contains(line.accountId) && (upTo.empty() || line.date <= upTo)) sum += line.debit - line.credit;
    }
    // For a sales account credited with 100 the sum is -100, and its credit nature turns that into
    // a balance of 100.
    return ledgerCents(sum * ledgerSign(account));
}

// The validation of an account body, or the refusal.
std::optional<StandInReply> accountRefusal(ErpStore &store, const Json &body, std::optional<std::int64_t> self) {
    // The code is compared trimmed, and the handlers store it trimmed too, so " 101 " clashes with
    // an existing "101".
    const std::string code = trimmed(asString(jsonField(body, "code")));
    if (code.empty()) return refused("code", "رقم الحساب مطلوب");
    if (trimmed(asString(jsonField(body, "name"))).empty()) return refused("name", "اسم الحساب مطلوب");
    for (const Json &account : store.collection("accounts")) {
        // For a new account self is empty and any equal code is refused. An update passes its own
        // id, so that an account may keep its code.
        if (asString(jsonField(account, "code")) == code && (!self || asInt(jsonField(account, "id")) != *self)) {
            return refused("code", "رقم الحساب مستخدم من قبل");
        }
    }
    return std::nullopt;
}

// The handlers hold the store by shared pointer, so it stays alive as long as they do.
void installChart(TenantStandIn &api, const std::shared_ptr<ErpStore> &store) {
    const QString path = kBase + QStringLiteral("accounts");
    api.route("GET", path, [store](const StandInRequest &request) {
        // Balances are given unless the query says "false" or "0"; a missing parameter means yes.
        const bool withBalance = queryText(request, "with_balance") != "false" && queryText(request, "with_balance") != "0";
        const std::vector<LedgerLine> lines = ledgerLines(*store);
        Json out = Json::array();
        // Each account is copied on purpose: the balance is set or erased on the copy, and the
        // stored account keeps what it had.
        for (Json account : store->collection("accounts")) {
            if (withBalance) account["balance"] = ledgerBalance(*store, lines, account);
            else account.erase("balance");
            out.push_back(account);
        }
        return StandInReply::ok(out);
    });
    api.route("POST", path, [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            const Json body = request.json();
            if (auto refusal = accountRefusal(*store, body, std::nullopt)) return *refusal;
            Json account{{"code", trimmed(asString(jsonField(body, "code")))}, {"name", trimmed(asString(jsonField(body, "name")))}};
            const Json &parentId = jsonField(body, "parent_id");
            // parent stays null both when no parent was asked for and when the id is unknown; the
            // next check tells the two apart and refuses the second.
            const Json *parent = parentId.is_number_integer() ? store->find("accounts", parentId.get<std::int64_t>()) : nullptr;
            if (parentId.is_number_integer() && !parent) return refused("parent_id", "الحساب الأب غير موجود");
            // A type is needed just for an account at the top, as one below a parent takes the
            // parent's.
            if (!parent && asString(jsonField(body, "type")).empty()) return refused("type", "نوع الحساب مطلوب");
            account["parent_id"] = parent ? Json(parentId) : Json();
            // Type and nature come from the parent when there is one, and a type in the body is
            // then ignored. This keeps the accounts created in a branch on the same side as their
            // parent.
            account["type"] = parent ? jsonField(*parent, "type") : jsonField(body, "type");
            account["subtype"] = jsonField(body, "subtype");
            account["is_header"] = asBool(jsonField(body, "is_header"), false);
            account["is_active"] = asBool(jsonField(body, "is_active"), true);
            account["sort"] = asInt(jsonField(body, "sort"));
            // At the top the nature follows from the type: "asset" and "expense" give debit, any
            // other type gives credit.
            account["nature"] = parent ? jsonField(*parent, "nature") : Json(asString(jsonField(body, "type")) == "asset" ||
                                                                                  asString(jsonField(body, "type")) == "expense"
                                                                              ? "debit" : "credit");
            if (body.contains("name_en")) account["name_en"] = jsonField(body, "name_en");
            return StandInReply::ok(store->add("accounts", account), 201);
        });
    });
    api.route("PUT", path + QStringLiteral("/{id}"), [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            const std::int64_t id = request.param(QStringLiteral("id")).toLongLong();
            Json *account = store->find("accounts", id);
            if (!account) return notFound();
            const Json body = request.json();
            if (auto refusal = accountRefusal(*store, body, id)) return *refusal;
            // A non-empty system_key marks an account whose code, type, subtype, header flag and
            // active flag this route keeps as they are. Its name and sort can still change.
            const bool system = !asString(jsonField(*account, "system_key")).empty();
            // The code has to be sent even so, and unchanged, since an empty one was refused
            // above.
            if (system && trimmed(asString(jsonField(body, "code"))) != asString(jsonField(*account, "code"))) {
                return refused("code", "لا يمكن تغيير رقم حساب نظامي");
            }
            // Both are written without looking whether the body has them, because accountRefusal
            // has already turned away a body that lacks either.
            for (const char *key : {"code", "name"}) (*account)[key] = trimmed(asString(jsonField(body, key)));
            (*account)["sort"] = asInt(jsonField(body, "sort"));
            if (body.contains("name_en")) (*account)["name_en"] = jsonField(body, "name_en");
            if (!system) {
                // Keys left out of the body keep their stored values.
                for (const char *key : {"type", "subtype", "is_header", "is_active"}) {
                    if (body.contains(key)) (*account)[key] = body[key];
                }
            }
            return StandInReply::ok(*account);
        });
    });
    // An account without is_active counts as active, so its first toggle switches it off.
    api.route("POST", path + QStringLiteral("/{id}/toggle"), [store](const StandInRequest &request) {
        Json *account = store->find("accounts", request.param(QStringLiteral("id")).toLongLong());
        if (!account) return notFound();
        if (!asString(jsonField(*account, "system_key")).empty()) {
            return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("لا يمكن تعطيل حساب نظامي"));
        }
        (*account)["is_active"] = !asBool(jsonField(*account, "is_active"), true);
        return StandInReply::ok(*account);
    });
    api.route("GET", path + QStringLiteral("/{id}/statement"), [store](const StandInRequest &request) {
        const Json *account = store->find("accounts", request.param(QStringLiteral("id")).toLongLong());
        if (!account) return notFound();
        const std::string from = queryText(request, "from");
        const std::string to = queryText(request, "to");
        const std::string party = queryText(request, "party_id");
        // The statement covers the whole branch, so a parent account lists the lines of its
        // children as well.
        const std::set<std::int64_t> branch = ledgerBranch(*store, asInt(jsonField(*account, "id")));
        const double sign = ledgerSign(*account);
        // Lines before `from` go into opening and give no row; the rest go into running. For a
        // receivable account with an invoice of 100 in January and a receipt of 40 in February, a
        // statement from 1 February opens at 100, shows one row with a running balance of 60 and
        // closes at 60.
        double opening = 0;
        double running = 0;
        Json rows = Json::array();
        // Stand in for `from` and `to` in the answer when the query leaves them out; with no rows
        // either, the answer has null there.
        std::string firstDay;
        std::string lastDay;
        for (const LedgerLine &line : ledgerLines(*store)) {
            // The party is compared as text, so the query's value has to be the plain decimal id.
            // Lines of other parties are left out of the opening balance too.
            if (!branch.contains(line.accountId) || (!party.empty() && std::to_string(line.partyId) != party)) continue;
            // Both ends of the period are included: a line dated on `to` or on `from` gets its
            // row.
            if (!to.empty() && line.date > to) continue;
            const double move = (line.debit - line.credit) * sign;
            if (!from.empty() && line.date < from) {
                opening += move;
                continue;
            }
            if (firstDay.empty()) firstDay = line.date;
            // The lines come in date order, so the last one to get here has the latest day.
            lastDay = line.date;
            running += move;
            rows.push_back(Json{{"date", line.date}, {"number", line.number}, {"kind", line.kind},
                                {"description", line.description}, {"source_type", line.sourceType},
                                {"party_name", line.partyName}, {"debit_base", line.debit}, {"credit_base", line.credit},
                                {"running_base", ledgerCents(opening + running)}});
        }
        Json out{{"account", *account},
                 {"from", from.empty() ? (firstDay.empty() ? Json() : Json(firstDay)) : Json(from)},
                 {"to", to.empty() ? (lastDay.empty() ? Json() : Json(lastDay)) : Json(to)},
                 {"opening_base", ledgerCents(opening)},
                 {"closing_base", ledgerCents(opening + running)},
                 {"nature", jsonField(*account, "nature")},
                 {"rows", rows}};
        return StandInReply::ok(out);
    });
    // Each account is taken with its own lines alone, not its branch. A parent's row therefore
    // leaves out its children, and no line is counted twice in the totals.
    api.route("GET", kBase + QStringLiteral("ledger/trial-balance"), [store](const StandInRequest &request) {
        const std::string from = queryText(request, "from");
        const std::string to = queryText(request, "to");
        const std::vector<LedgerLine> lines = ledgerLines(*store);
        Json rows = Json::array();
        double debit = 0, credit = 0, closingDebit = 0, closingCredit = 0;
        for (const Json &account : store->collection("accounts")) {
            const std::int64_t id = asInt(jsonField(account, "id"));
            // The debit and credit moved cover the period from `from` on, while closing takes in
            // everything up to `to`, earlier lines included.
            double movedDebit = 0, movedCredit = 0, closing = 0;
            bool touched = false;
            for (const LedgerLine &line : lines) {
                if (line.accountId != id || (!to.empty() && line.date > to)) continue;
                touched = true;
                closing += line.debit - line.credit;
                if (from.empty() || line.date >= from) {
                    movedDebit += line.debit;
                    movedCredit += line.credit;
                }
            }
            // An account with no line up to `to` gets no row. One with older lines alone keeps its
            // row, with 0 moved on both sides and its closing balance.
            if (!touched) continue;
            debit += movedDebit;
            credit += movedCredit;
            (closing >= 0 ? closingDebit : closingCredit) += std::fabs(closing);
            // closing is debit minus credit without regard to the account's nature: sales credited
            // with 100 closes at -100 here, and adds 100 to the closing credit total.
            rows.push_back(Json{{"account_id", id}, {"code", jsonField(account, "code")}, {"name", jsonField(account, "name")},
                                {"type", jsonField(account, "type")}, {"debit", ledgerCents(movedDebit)}, {"credit", ledgerCents(movedCredit)},
                                {"closing", ledgerCents(closing)}});
        }
        Json totals{{"debit", ledgerCents(debit)}, {"credit", ledgerCents(credit)}, {"closing_debit", ledgerCents(closingDebit)},
                    {"closing_credit", ledgerCents(closingCredit)}};
        // Compared after rounding, as sums of doubles may differ in their last digits. With
        // trialWithoutBalanced set, the key is missing from the answer altogether.
        if (!store->trialWithoutBalanced) totals["balanced"] = ledgerCents(debit) == ledgerCents(credit);
        return StandInReply::ok(Json{{"rows", rows}, {"totals", totals}});
    });
}

// The ledger account a cash account's money lies in.
double cashBalance(ErpStore &store, const std::vector<LedgerLine> &lines, const Json &cashAccount) {
    // A cash account tied to an existing ledger account gets its balance from the ledger, and a
    // balance stored on it is ignored. Otherwise the stored balance is used.
    const std::int64_t ledgerId = asInt(jsonField(cashAccount, "ledger_account_id"));
    const Json *account = ledgerId ? store.find("accounts", ledgerId) : nullptr;
    return account ? ledgerBalance(store, lines, *account) : asDouble(jsonField(cashAccount, "balance"));
}

}  // namespace

// Works out each active cash account's balance and adds up their value in the base currency, then
// the open cheques by direction. The voucher cheques have to be synced before the cheques are
// summed, or new ones would be missing.
Json cashPosition(ErpStore &store) {
    // The cheques of vouchers posted since the cheques were last read.
    syncVoucherCheques(store);
    const std::vector<LedgerLine> lines = ledgerLines(store);
    Json accounts = Json::array();
    double total = 0;
    for (const Json &account : store.collection("cash-accounts")) {
        // Inactive accounts are missing from the total as well as from the list.
        if (!asBool(jsonField(account, "is_active"), true)) continue;
        const double balance = cashBalance(store, lines, account);
        // Without a rate the balance counts as base currency. A balance of 100 at a rate of 3.75
        // adds 375 to the total.
        const double rate = asDouble(jsonField(account, "rate"), 1.0);
        total += balance * rate;
        accounts.push_back(Json{{"id", jsonField(account, "id")}, {"name", jsonField(account, "name")},
                                {"code", jsonField(account, "code")}, {"type", jsonField(account, "type")},
                                {"currency", jsonField(account, "currency")}, {"balance", balance},
                                {"balance_base", ledgerCents(balance * rate)}});
    }
    double inHand = 0, issued = 0;
    for (const Json &cheque : store.collection("cheques")) {
        // A cheque counts until it is cleared, cancelled or given back.
        const std::string status = asString(jsonField(cheque, "status"), "in_hand");
        // A cheque without a status was read as "in_hand" and so counts as open.
        if (status != "in_hand" && status != "deposited" && status != "issued" && status != "presented") continue;
        // Any direction other than "received" goes to the issued sum.
        const bool received = asString(jsonField(cheque, "direction")) == "received";
        (received ? inHand : issued) += asDouble(jsonField(cheque, "amount"));
    }
    return Json{{"accounts", accounts}, {"total_base", ledgerCents(total)},
                {"cheques_in_hand_base", ledgerCents(inHand)}, {"cheques_issued_open_base", ledgerCents(issued)}};
}

namespace {

void installCash(TenantStandIn &api, const std::shared_ptr<ErpStore> &store) {
    api.route("GET", kBase + QStringLiteral("treasury/cash-position"),
              [store](const StandInRequest &) { return StandInReply::ok(cashPosition(*store)); });
    api.route("GET", kBase + QStringLiteral("treasury/cheques-due"), [store](const StandInRequest &) {
        // Gives back the stored cheques as they are, whatever the query asks.
        return StandInReply::ok(Json(store->collection("cheques")));
    });
    // The statement's PDF: a one-page document naming what was asked.
    api.route("GET", kBase + QStringLiteral("print/account_statement"), [store](const StandInRequest &request) {
        // The query is kept in the store as well as put into the PDF, so what was asked can be
        // read back later.
        store->printed.push_back(request.query.toStdString());
        return onePagePdf(QByteArray("statement ") + request.query.toUtf8());
    });
}

// The refusal of a cash account's body, or none. A type outside the four is taken only when the
// account has it already.
std::optional<StandInReply> cashAccountRefusal(ErpStore &store, const Json &body, const Json *current) {
    // current is null for a new account; for an update it has to point at the account inside the
    // store.
    if (trimmed(asString(jsonField(body, "name"))).empty()) return refused("name", "الاسم مطلوب");
    const std::string code = trimmed(asString(jsonField(body, "code")));
    for (const Json &account : store.collection("cash-accounts")) {
        // The account itself is told apart by its address, which is why the loop goes by
        // reference: a copy would clash with its own code. An empty code is allowed and clashes
        // with nothing.
        if (!code.empty() && asString(jsonField(account, "code")) == code && (!current || &account != current)) {
            return refused("code", "الرمز مستخدم لصندوق آخر");
        }
    }
    // A missing type is read as "cashbox", the same default writeCashAccount stores.
    const std::string type = asString(jsonField(body, "type"), "cashbox");
    const bool known = type == "cashbox" || type == "bank" || type == "card_clearing" || type == "wallet";
    if (!known && (!current || asString(jsonField(*current, "type")) != type)) return refused("type", "نوع الصندوق غير معروف");
    // The length is counted in bytes after trimming, so three plain Latin letters pass, in either
    // case.
    if (trimmed(asString(jsonField(body, "currency"))).size() != 3) return refused("currency", "رمز العملة ثلاثة أحرف");
    return std::nullopt;
}

// What a body makes of a cash account: every field it may carry, those left out empty.
void writeCashAccount(Json &account, const Json &body) {
    // Text that is missing or blank becomes null rather than an empty string.
    const auto textOrNull = [&body](const char *key) {
        const std::string value = trimmed(asString(jsonField(body, key)));
        return value.empty() ? Json() : Json(value);
    };
    // The fields here are replaced as a whole: an update that leaves out iban clears it. Keys not
    // written here, such as rate, balance and ledger_account_id, keep their values.
    account["code"] = textOrNull("code");
    account["name"] = trimmed(asString(jsonField(body, "name")));
    account["type"] = asString(jsonField(body, "type"), "cashbox");
    account["currency"] = trimmed(asString(jsonField(body, "currency")));
    for (const char *key : {"bank_name", "iban", "account_number"}) account[key] = textOrNull(key);
    // Anything but an array becomes an empty array, so readers of the stored account find a list.
    const Json &uses = jsonField(body, "is_default_for");
    account["is_default_for"] = uses.is_array() ? uses : Json::array();
    account["is_active"] = asBool(jsonField(body, "is_active"), true);
}

void installCashAccounts(TenantStandIn &api, const std::shared_ptr<ErpStore> &store) {
    const QString path = kBase + QStringLiteral("cash-accounts");
    api.route("GET", path, [store](const StandInRequest &request) {
        // When refuseLists holds a text, the list call fails with that text as its message.
        if (store->refuseLists) return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QString::fromStdString(*store->refuseLists));
        const bool withInactive = queryText(request, "with_inactive") == "1" || queryText(request, "with_inactive") == "true";
        const std::string type = queryText(request, "type");
        const std::string currency = queryText(request, "currency");
        Json out = Json::array();
        for (const Json &account : store->collection("cash-accounts")) {
            // Inactive accounts are listed when with_inactive is "1" or "true".
            if (!withInactive && !asBool(jsonField(account, "is_active"), true)) continue;
            // An empty filter lets everything through. An account stored without a type is matched
            // as a cashbox.
            if (!type.empty() && asString(jsonField(account, "type"), "cashbox") != type) continue;
            if (!currency.empty() && asString(jsonField(account, "currency")) != currency) continue;
            out.push_back(account);
        }
        return StandInReply::ok(out);
    });
    api.route("POST", path, [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            const Json body = request.json();
            if (auto refusal = cashAccountRefusal(*store, body, nullptr)) return *refusal;
            Json account = Json::object();
            writeCashAccount(account, body);
            return StandInReply::ok(store->add("cash-accounts", account), 201);
        });
    });
    api.route("PUT", path + QStringLiteral("/{id}"), [store](const StandInRequest &request) {
        return once(*store, request, [&] {
            Json *account = store->find("cash-accounts", request.param(QStringLiteral("id")).toLongLong());
            if (!account) return notFound();
            const Json body = request.json();
            // Checked before anything is written, so a refused body leaves the stored account as
            // it was.
            if (auto refusal = cashAccountRefusal(*store, body, account)) return *refusal;
            writeCashAccount(*account, body);
            return StandInReply::ok(*account);
        });
    });
}

}  // namespace

// The three groups work on the same store, so a cash account changed through its own route shows
// in the next cash position.
void installAccountingRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store) {
    installChart(api, store);
    installCash(api, store);
    installCashAccounts(api, store);
}

}  // namespace kelu
