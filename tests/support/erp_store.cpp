/*
 * Keeps named lists of JSON records in memory and fills them with one demo company. Lookup, adding
 * and removal all reach a list through records[name], so an unknown name creates an empty
 * collection instead of failing. Seeding goes in order of dependency, because later records hold
 * the ids of earlier ones: cash accounts point to ledger accounts, salesmen to customers, invoices
 * to both. The random choices made here share one Seed, so adding or dropping a draw changes the
 * values drawn after it.
 */
#include "support/erp_store.h"

#include "support/tenant_routes_catalog.h"
#include "support/tenant_routes_options.h"
#include "support/tenant_routes_promotions.h"

#include <algorithm>
#include <array>

namespace kelu {

// Returns the first match. The pointer goes straight into the vector: edits through it change the
// stored record, and it must not be kept across an add or remove on the same collection, which may
// move the records.
Json *ErpStore::find(const std::string &name, std::int64_t id) {
    for (Json &record : records[name]) {
        if (asInt(jsonField(record, "id")) == id) return &record;
    }
    return nullptr;
}

// One counter serves all collections; from a nextId of 1000 the first record gets 1001. An id
// already in the record is overwritten. The result is a copy, so changing it leaves the stored
// record as it was.
Json ErpStore::add(const std::string &name, Json record) {
    record["id"] = ++nextId;
    records[name].push_back(record);
    return record;
}

// The sizes before and after tell whether a record went, so an unknown id gives false. Records
// that refer to the removed id are left alone.
bool ErpStore::remove(const std::string &name, std::int64_t id) {
    std::vector<Json> &list = records[name];
    const auto before = list.size();
    std::erase_if(list, [id](const Json &record) { return asInt(jsonField(record, "id")) == id; });
    return list.size() != before;
}

namespace {

// A small deterministic generator, so every run seeds the same company.
struct Seed {
    std::uint32_t state = 20260316;
    std::uint32_t next() {
        state = state * 1664525u + 1013904223u;
        // Drops the low eight bits, the least random ones in a generator of this kind, and leaves
        // 0 to 16777215.
        return state >> 8;
    }
    // Gives 0 to bound - 1. The bound must be above zero, as it is the divisor.
    int below(int bound) { return static_cast<int>(next() % static_cast<std::uint32_t>(bound)); }
};

// Draws that index the name, goods, size, brand and method tables write the table's length as a
// plain number, such as below(20) here, and the access is unchecked. Shorten a table and that
// number must go down too.
const std::array<const char *, 20> kFirstNames = {
    "أحمد", "محمد", "خالد", "سامي", "يوسف", "ليلى", "مريم", "نور", "رامي", "هالة",
    "عمر", "سلمى", "فادي", "رنا", "طارق", "دينا", "باسل", "جنى", "كريم", "لينا",
};
const std::array<const char *, 12> kFamilies = {
    "الخطيب", "النجار", "الحداد", "العلي", "السعدي", "الشامي", "المصري", "القاسم", "الزين", "البيطار", "الحلبي", "العمري",
};
const std::array<const char *, 16> kGoods = {
    "أرز", "سكر", "زيت زيتون", "شاي", "قهوة", "عدس", "حمص", "طحين", "معكرونة", "حليب", "جبنة", "لبنة", "عصير", "ماء", "بسكويت", "تمر",
};
const std::array<const char *, 8> kSizes = {"٥٠٠ غ", "١ كغ", "٢ كغ", "٥ كغ", "١ لتر", "٢ لتر", "علبة", "كرتونة"};
const std::array<const char *, 10> kBrands = {
    "الوادي", "النخيل", "الريف", "السنابل", "الجود", "الأصيل", "البركة", "الزيتونة", "الفجر", "الهدى",
};
const std::array<const char *, 5> kMethods = {"cash", "card", "cheque", "transfer", "wallet"};
const std::array<const char *, 3> kStatuses = {"draft", "posted", "cancelled"};

std::string personName(Seed &seed) {
    return std::string(kFirstNames[static_cast<std::size_t>(seed.below(20))]) + " " +
           kFamilies[static_cast<std::size_t>(seed.below(12))];
}

}  // namespace

// Only adds and never clears, so a second call on the same store appends a second company.
void seedDemoCompany(ErpStore &store, CalendarDay today) {
    Seed seed;
    for (std::size_t i = 0; i < kBrands.size(); ++i) {
        store.add("brands", Json{{"name", kBrands[i]}, {"is_active", i != 7}});
    }
    const std::array<std::pair<const char *, const char *>, 4> units = {{{"PCS", "قطعة"}, {"KG", "كغ"}, {"L", "لتر"}, {"BOX", "كرتونة"}}};
    for (const auto &[code, name] : units) store.add("units", Json{{"code", code}, {"name", name}, {"decimal_places", 2}});
    store.add("warehouses", Json{{"code", "WH1"}, {"name", "المستودع الرئيسي"}, {"is_default", true}, {"is_active", true}});
    store.add("warehouses", Json{{"code", "WH2"}, {"name", "مستودع الفرع"}, {"is_default", false}, {"is_active", true}});

    // The chart of accounts: the five roots and their usual children.
    struct AccountSeed {
        const char *code;
        const char *name;
        const char *type;
        const char *subtype;
        const char *nature;
        const char *parent;
    };
    // A parent must stand above its children: the loop below looks its code up among the rows
    // already added, and a code not yet there would yield id 0.
    const AccountSeed accounts[] = {
        {"1", "الأصول", "asset", "", "debit", ""},
        {"11", "الصندوق", "asset", "cash", "debit", "1"},
        {"12", "البنك", "asset", "bank", "debit", "1"},
        {"13", "ذمم الزبائن", "asset", "receivable", "debit", "1"},
        {"14", "المخزون", "asset", "inventory", "debit", "1"},
        {"15", "شيكات برسم التحصيل", "asset", "cheques_receivable", "debit", "1"},
        {"2", "الالتزامات", "liability", "", "credit", ""},
        {"21", "ذمم الموردين", "liability", "payable", "credit", "2"},
        {"22", "ضريبة المبيعات", "liability", "vat_output", "credit", "2"},
        {"3", "حقوق الملكية", "equity", "", "credit", ""},
        {"31", "رأس المال", "equity", "capital", "credit", "3"},
        {"4", "الإيرادات", "revenue", "", "credit", ""},
        {"41", "المبيعات", "revenue", "sales", "credit", "4"},
        {"42", "مرتجع المبيعات", "revenue", "sales_returns", "debit", "4"},
        {"5", "المصروفات", "expense", "", "debit", ""},
        {"51", "تكلفة المبيعات", "expense", "cogs", "debit", "5"},
        {"52", "عمولات بنكية", "expense", "bank_fees", "debit", "5"},
    };
    std::map<std::string, std::int64_t> accountIds;
    for (const AccountSeed &account : accounts) {
        Json record{{"code", account.code}, {"name", account.name}, {"type", account.type},
                    {"subtype", account.subtype}, {"nature", account.nature}, {"is_active", true},
                    {"balance", 0.0}};
        // An empty parent code marks a root, with a null parent_id and is_header true. Account 11
        // names parent 1, so it gets the id kept for 1 and is_header false.
        record["parent_id"] = *account.parent ? Json(accountIds[account.parent]) : Json();
        record["is_header"] = !*account.parent;
        const std::string subtype = account.subtype;
        if (subtype == "receivable" || subtype == "payable" || subtype == "sales") record["system_key"] = subtype;
        // The id is read from what add returns, because add worked on its own copy and the local
        // record has none.
        accountIds[account.code] = asInt(jsonField(store.add("accounts", record), "id"));
    }

    // There are 16 x 10 x 8 = 1280 possible names for 2,000 items, so names repeat; the SKU and
    // barcode, built from i, tell items apart. Item 7 gets IT00007 and 7291000007.
    for (int i = 1; i <= 2000; ++i) {
        const std::string name = std::string(kGoods[static_cast<std::size_t>(seed.below(16))]) + " " +
                                 kBrands[static_cast<std::size_t>(seed.below(10))] + " " +
                                 kSizes[static_cast<std::size_t>(seed.below(8))];
        const double price = 2.5 + seed.below(40000) / 100.0;
        char sku[16];
        std::snprintf(sku, sizeof sku, "IT%05d", i);
        store.add("items", Json{{"sku", sku}, {"name", name}, {"type", "stock"}, {"is_active", seed.below(30) != 0},
                                {"prices", Json::array({Json{{"price_list_id", 1}, {"price", price}}})},
                                {"barcodes", Json::array({Json{{"barcode", "729" + std::to_string(1000000 + i)}, {"is_primary", true}}})}});
    }
    // The cash accounts, each over its ledger account.
    store.add("cash-accounts", Json{{"code", "CB1"}, {"name", "الصندوق الرئيسي"}, {"type", "cashbox"}, {"currency", "ILS"},
                                    {"is_default_for", Json::array({"pos", "receipts"})}, {"is_active", true},
                                    {"ledger_account_id", accountIds["11"]}});
    store.add("cash-accounts", Json{{"code", "BK1"}, {"name", "بنك فلسطين"}, {"type", "bank"}, {"currency", "ILS"},
                                    {"bank_name", "بنك فلسطين"}, {"iban", "PS92PALS000000000400123456702"},
                                    {"is_default_for", Json::array({"deposits"})}, {"is_active", true},
                                    {"ledger_account_id", accountIds["12"]}});
    // This account and the next have no ledger_account_id, unlike the two above, so code that
    // reads cash accounts must cope without it.
    store.add("cash-accounts", Json{{"code", "USD"}, {"name", "صندوق الدولار"}, {"type", "cashbox"}, {"currency", "USD"},
                                    {"is_active", true}, {"balance", 1200.0}, {"rate", 3.7}});
    store.add("cash-accounts", Json{{"code", "OLD"}, {"name", "صندوق قديم"}, {"type", "cashbox"}, {"currency", "ILS"},
                                    {"is_active", false}});

    std::vector<std::int64_t> customers;
    for (int i = 1; i <= 500; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "C%04d", i);
        const Json party = store.add("parties", Json{{"code", code}, {"name", personName(seed)},
                                                     {"mobile", "059" + std::to_string(1000000 + seed.below(8999999))},
                                                     {"roles", Json::array({"customer"})}, {"is_active", true}});
        customers.push_back(asInt(jsonField(party, "id")));
    }
    for (int i = 1; i <= 50; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "S%03d", i);
        store.add("parties", Json{{"code", code}, {"name", std::string("شركة ") + kFamilies[static_cast<std::size_t>(i % 12)] + " للتوريد " + std::to_string(i)},
                                  {"roles", Json::array({"supplier"})}, {"is_active", true}});
    }
    // The first six customers double as salesmen, the sixth one inactive. The party pointer stays
    // valid through the add, which grows the salesmen list and not the parties.
    for (int i = 0; i < 6; ++i) {
        const Json *party = store.find("parties", customers[static_cast<std::size_t>(i)]);
        store.add("salesmen", Json{{"party_id", customers[static_cast<std::size_t>(i)]}, {"name", jsonField(*party, "name")},
                                   {"is_active", i != 5}});
    }

    // A month of documents, some on every day up to today.
    int invoiceNumber = 0;
    int receiptNumber = 0;
    // Runs from 30 down to 0, so it covers 31 days, oldest first, with 3 to 8 invoices each.
    for (int back = 30; back >= 0; --back) {
        const std::string date = apiDate(addDays(today, -back));
        const int count = 3 + seed.below(6);
        for (int n = 0; n < count; ++n) {
            // Seven in ten are posted. The rest make a second draw that cancels eight in ten of
            // them, which leaves about 24% cancelled and 6% draft.
            const std::string status = kStatuses[static_cast<std::size_t>(seed.below(10) < 7 ? 1 : seed.below(10) < 8 ? 2 : 0)];
            const std::int64_t party = customers[static_cast<std::size_t>(seed.below(500))];
            const double total = 20 + seed.below(300000) / 100.0;
            // Drafts have an empty number and do not advance the counter, so issued numbers run
            // without gaps from INV-10001. About a third have a null salesman; the others draw
            // from the first five, which leaves out the inactive sixth. A posted total of 100 is
            // settled at 100 or 40, other statuses at 0.
            Json invoice{{"number", status == "draft" ? "" : "INV-" + std::to_string(10000 + ++invoiceNumber)},
                         {"status", status}, {"document_date", date}, {"party_id", party},
                         {"customer_name", jsonField(*store.find("parties", party), "name")},
                         {"salesman_id", seed.below(3) == 0 ? Json() : Json(asInt(jsonField(store.collection("salesmen")[static_cast<std::size_t>(seed.below(5))], "id")))},
                         {"reference", seed.below(4) == 0 ? "PO-" + std::to_string(seed.below(9000) + 1000) : ""},
                         {"grand_total", total},
                         {"settled_amount", status == "posted" ? (seed.below(2) ? total : total * 0.4) : 0.0},
                         {"currency", "ILS"}};
            store.add("sales-invoices", invoice);
            if (status == "posted" && seed.below(3) == 0) {
                Json lines = Json::array();
                // One or two lines share the total equally: 100 over two lines gives 50 and 50.
                // Each line draws its own method, so both may be the same.
                const int methods = 1 + seed.below(2);
                for (int m = 0; m < methods; ++m) {
                    lines.push_back(Json{{"method", kMethods[static_cast<std::size_t>(seed.below(5))]}, {"amount", total / methods}});
                }
                store.add("receipts", Json{{"number", "RV-" + std::to_string(5000 + ++receiptNumber)}, {"status", "posted"},
                                           {"document_date", date}, {"party_id", party}, {"party_name", jsonField(invoice, "customer_name")},
                                           {"total", total}, {"lines", lines}});
            }
        }
    }
    seedDemoCatalog(store);
    seedDemoPromotions(store);
    seedDemoOptions(store);
}

}  // namespace kelu
