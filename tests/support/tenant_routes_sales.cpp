/*
 * Acts as the sales back office over a shared ErpStore: invoices, returns, receipts, lookups,
 * print and reports all read and change the same records. A document body goes through
 * fillDocument, which reads its lines and computes the totals, and is kept as a draft. Posting
 * then gives it a number and passes its effects on: a return raises the returned quantities on its
 * invoice, and a receipt settles open invoices. seedSalesDocuments reshapes records that are
 * already in the store, so items, parties, invoices and receipts have to be there before it runs.
 * The lookups are added only where no handler exists yet, so modules whose answers should win must
 * be installed first.
 */
#include "support/tenant_routes_sales.h"

#include "support/erp_route_support.h"
#include "support/tenant_api_root.h"
#include "support/tenant_routes_erp.h"

#include "base/text/trimmed.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

namespace kelu {

namespace {

// A percentage, divided by 100 wherever it is applied.
constexpr double kTaxRate = 16.0;
// The list used when a document names none, and the one that price lookups answer from.
constexpr std::int64_t kRetailList = 1;

StandInReply salesNotFound() {
    return StandInReply::error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("السجل غير موجود"));
}

std::int64_t salesIdOf(const StandInRequest &request) { return request.param(QStringLiteral("id")).toLongLong(); }

// Rounds to two decimals, halves away from zero: 10.126 becomes 10.13.
double salesCents(double value) { return std::round(value * 100.0) / 100.0; }

// Null when the item has no such unit; callers then count in the base unit with factor 1. The
// pointer leads into the item.
const Json *unitOf(const Json &item, std::int64_t unitId) {
    for (const Json &unit : jsonField(item, "units")) {
        if (asInt(jsonField(unit, "id")) == unitId) return &unit;
    }
    return nullptr;
}

// The first price on the list wins. An empty result means the item is not priced there, which
// callers can tell apart from a price of 0.
std::optional<double> listPrice(const Json &item, std::int64_t listId) {
    for (const Json &price : jsonField(item, "prices")) {
        if (asInt(jsonField(price, "price_list_id")) == listId) return asDouble(jsonField(price, "price"));
    }
    return std::nullopt;
}

// The document's money: each line's net, tax and gross, then the header's totals.
void computeTotals(Json &doc) {
    // Example: 2 pieces at 50 with 10 % and then 5 off make net 85, tax 13.60 and gross 98.60. A
    // header discount of 10 % takes off 8.50 and leaves 90 % of the tax, 12.24, so the grand total
    // is 76.50 + 12.24 = 88.74.
    double subtotal = 0;
    double tax = 0;
    for (Json &line : doc["lines"]) {
        const double qty = asDouble(jsonField(line, "qty"));
        const double price = asDouble(jsonField(line, "unit_price"));
        // The percentage comes off first, then the fixed amount, and the line stops at zero when
        // the discounts exceed its value.
        const double net = std::max(0.0, qty * price * (1 - asDouble(jsonField(line, "discount_percent")) / 100.0) -
                                             asDouble(jsonField(line, "discount_amount")));
        line["net_amount"] = salesCents(net);
        line["tax_rate"] = kTaxRate;
        line["gross_amount"] = salesCents(net * (1 + kTaxRate / 100.0));
        // The sums take the unrounded values; rounding them per line would let cents drift in
        // documents with many lines.
        subtotal += net;
        tax += net * kTaxRate / 100.0;
    }
    const double amount = asDouble(jsonField(doc, "discount_amount"));
    // A fixed amount takes precedence over the percentage; the two are not added together.
    const double discount = amount > 0 ? amount : subtotal * asDouble(jsonField(doc, "discount_percent")) / 100.0;
    // The part of the subtotal left after the header discount, by which the tax shrinks too. The
    // test avoids dividing by zero when the lines come to nothing.
    const double share = subtotal > 0 ? std::max(0.0, subtotal - discount) / subtotal : 0.0;
    doc["subtotal"] = salesCents(subtotal);
    doc["discount_total"] = salesCents(discount);
    doc["tax_total"] = salesCents(tax * share);
    doc["rounding"] = 0.0;
    doc["grand_total"] = salesCents((subtotal - discount) + tax * share);
}

// A line as the server keeps it, or the field error that refuses it.
std::optional<StandInReply> readLine(ErpStore &store, const Json &input, std::int64_t priceList, std::size_t index, Json &line) {
    // Errors are keyed by the line's position, counted from 0, as in "lines.0.qty", so that the
    // form can mark the right row.
    const std::string at = "lines." + std::to_string(index) + ".";
    const Json *item = store.find("items", asInt(jsonField(input, "item_id")));
    if (!item) return erpRefused((at + "item_id").c_str(), "الصنف غير موجود");
    const double qty = asDouble(jsonField(input, "qty"));
    if (qty <= 0) return erpRefused((at + "qty").c_str(), "الكمية يجب أن تكون أكبر من صفر");
    const Json &unitId = jsonField(input, "item_unit_id");
    // A unit the item does not have is treated like no unit: factor 1 and a null unit id on the
    // line.
    const Json *unit = unitId.is_number() ? unitOf(*item, asInt(unitId)) : nullptr;
    const double factor = unit ? asDouble(jsonField(*unit, "factor")) : 1.0;
    const Json &typed = jsonField(input, "unit_price");
    // A typed price is taken as the price of the chosen unit. Otherwise the list's piece price is
    // multiplied by the factor: at 5 a piece, 2 boxes of 12 cost 60 each and give a base quantity
    // of 24. An item missing from the list costs 0.
    const double price = typed.is_number() ? typed.get<double>() : listPrice(*item, priceList).value_or(0.0) * factor;
    // The line is built afresh with a new id, so editing a draft renumbers its lines. The returned
    // quantity starts at zero and grows when returns are posted.
    line = Json{{"id", ++store.nextId}, {"item_id", jsonField(*item, "id")}, {"item_name", jsonField(*item, "name")},
                {"item_unit_id", unit ? Json(asInt(unitId)) : Json()}, {"qty", qty}, {"qty_base", qty * factor},
                {"unit_price", price}, {"price_includes_tax", false},
                {"discount_percent", asDouble(jsonField(input, "discount_percent"))},
                {"discount_amount", asDouble(jsonField(input, "discount_amount"))},
                {"unit_cost", salesCents(price * 0.7)}, {"promotion_discount", 0.0}, {"returned_qty_base", 0.0},
                {"origin_line_id", jsonField(input, "origin_line_id")}};
    return std::nullopt;
}

// Fills a document from a request body; a refusal when the body cannot be kept.
std::optional<StandInReply> fillDocument(ErpStore &store, const Json &body, Json &doc) {
    // Writes into `doc` step by step and may stop with a refusal halfway. Callers therefore pass a
    // new document or a copy, never the stored one.
    const Json &lines = jsonField(body, "lines");
    if (!lines.is_array() || lines.empty()) return erpRefused("lines", "أضف صنفاً واحداً على الأقل");
    // Each of these fields is overwritten, including those the body leaves out. Status, number and
    // settlement are not in the list, so a request cannot set them.
    for (const char *key : {"document_date", "party_id", "customer_name", "salesman_id", "warehouse_id", "price_list_id",
                            "due_date", "payment_terms_days", "discount_percent", "discount_amount", "prices_include_tax",
                            "reference", "notes", "reason_id", "restock", "refund_method", "origin_type", "origin_id"}) {
        doc[key] = jsonField(body, key);
    }
    // With a known customer the name comes from the record and replaces the typed one; without a
    // party id the typed name stays.
    if (const Json &party = jsonField(body, "party_id"); party.is_number()) {
        const Json *customer = store.find("parties", asInt(party));
        if (!customer) return erpRefused("party_id", "الزبون غير موجود");
        doc["customer_name"] = jsonField(*customer, "name");
    }
    // The price list comes from the request alone; the customer's own list is not looked up here.
    const std::int64_t priceList = jsonField(body, "price_list_id").is_number() ? asInt(jsonField(body, "price_list_id")) : kRetailList;
    Json kept = Json::array();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Json line;
        // The first bad line ends the reading, so a reply names one faulty line at most.
        if (auto refusal = readLine(store, lines[i], priceList, i, line)) return refusal;
        kept.push_back(line);
    }
    doc["lines"] = kept;
    // Has to follow the assignment of the lines, since it writes the money into them as well as
    // into the header.
    computeTotals(doc);
    return std::nullopt;
}

// What a customer owes on posted invoices (less their returns and receipts are not counted).
double openBalance(ErpStore &store, std::int64_t party) {
    double open = 0;
    for (const Json &invoice : store.collection("sales-invoices")) {
        // The draft being posted is not part of the sum, which is why the credit check adds its
        // total separately.
        if (asInt(jsonField(invoice, "party_id")) == party && asString(jsonField(invoice, "status")) == "posted") {
            open += asDouble(jsonField(invoice, "grand_total")) - asDouble(jsonField(invoice, "settled_amount"));
        }
    }
    return open;
}

// Continues from the highest number in use, not from the number of documents, so gaps are not
// filled. With INV-10007 as the highest the next is INV-10008; an empty store starts at INV-10001,
// RET-5001 or RV-5001.
std::string nextNumber(ErpStore &store, const std::string &collection) {
    const std::string prefix = collection == "sales-invoices" ? "INV-" : collection == "sales-returns" ? "RET-" : "RV-";
    int highest = collection == "sales-invoices" ? 10000 : 5000;
    for (const Json &doc : store.collection(collection)) {
        const std::string number = asString(jsonField(doc, "number"));
        // Drafts have an empty number and fail the prefix test, so they do not take part.
        if (number.rfind(prefix, 0) == 0) highest = std::max(highest, std::atoi(number.c_str() + prefix.size()));
    }
    return prefix + std::to_string(highest + 1);
}

// Installs the same routes for invoices and returns. A document begins as a draft, the only state
// that can be edited, posted or cancelled. The closures share ownership of the store and so keep
// it alive with the routes.
void installDocuments(TenantStandIn &api, const std::shared_ptr<ErpStore> &store, const std::string &collection) {
    const QString path = kApi + QLatin1Char('/') + QString::fromStdString(collection);
    const bool isReturn = collection == "sales-returns";
    api.route("GET", path + QStringLiteral("/{id}"), [store, collection](const StandInRequest &request) {
        const Json *doc = store->find(collection, salesIdOf(request));
        return doc ? StandInReply::ok(*doc) : salesNotFound();
    });
    api.route("POST", path, [store, collection](const StandInRequest &request) {
        return erpOnce(*store, request, [&] {
            // The number stays empty until posting, so abandoned drafts use up no numbers.
            Json doc{{"number", ""}, {"status", "draft"}, {"channel", "admin"}, {"currency", "ILS"}, {"exchange_rate", 1.0},
                     {"settled_amount", 0.0}, {"settlement_status", "unpaid"}};
            // A refused body returns before add(), so nothing is stored.
            if (auto refusal = fillDocument(*store, request.json(), doc)) return *refusal;
            return StandInReply::ok(store->add(collection, doc), 201);
        });
    });
    api.route("PUT", path + QStringLiteral("/{id}"), [store, collection](const StandInRequest &request) {
        return erpOnce(*store, request, [&] {
            Json *doc = store->find(collection, salesIdOf(request));
            if (!doc) return salesNotFound();
            if (asString(jsonField(*doc, "status")) != "draft") {
                return StandInReply::error(422, QStringLiteral("ERR_NOT_DRAFT"), QStringLiteral("لا يمكن تعديل مستند غير مسودة"));
            }
            // Works on a copy because fillDocument may refuse after changing some fields; the
            // stored draft is replaced only when everything was accepted.
            Json changed = *doc;
            if (auto refusal = fillDocument(*store, request.json(), changed)) return *refusal;
            *doc = changed;
            return StandInReply::ok(*doc);
        });
    });
    api.route("POST", path + QStringLiteral("/{id}/post"), [store, collection, isReturn](const StandInRequest &request) {
        return erpOnce(*store, request, [&]() -> StandInReply {
            Json *doc = store->find(collection, salesIdOf(request));
            if (!doc) return salesNotFound();
            if (asString(jsonField(*doc, "status")) != "draft") {
                return StandInReply::error(422, QStringLiteral("ERR_NOT_DRAFT"), QStringLiteral("المستند مرحّل من قبل"));
            }
            const Json body = request.json();
            // The credit check is for invoices with a party id and is skipped when the request
            // asks for an override. Returns do not pass through it.
            if (!isReturn && jsonField(*doc, "party_id").is_number() && !asBool(jsonField(body, "credit_override"), false)) {
                const Json *party = store->find("parties", asInt(jsonField(*doc, "party_id")));
                const double limit = party ? asDouble(jsonField(*party, "credit_limit")) : 0;
                // A limit of 0 means no check, and reaching the limit exactly is allowed. With a
                // limit of 1000 and 900 open, an invoice of 100 posts and one of 101 is refused.
                if (limit > 0 && openBalance(*store, asInt(jsonField(*doc, "party_id"))) + asDouble(jsonField(*doc, "grand_total")) > limit) {
                    return StandInReply::error(422, QStringLiteral("ERR_CREDIT_LIMIT"), QStringLiteral("تجاوز الزبون حد الائتمان المسموح"));
                }
            }
            (*doc)["status"] = "posted";
            (*doc)["number"] = nextNumber(*store, collection);
            // A return made from an invoice is noted on that invoice's lines when posted, not
            // while it is a draft. A return with another origin, or whose invoice is not found, is
            // posted without this step.
            if (isReturn && asString(jsonField(*doc, "origin_type")) == "sales_invoice") {
                if (Json *invoice = store->find("sales-invoices", asInt(jsonField(*doc, "origin_id")))) {
                    for (const Json &line : jsonField(*doc, "lines")) {
                        for (Json &origin : (*invoice)["lines"]) {
                            // Lines are matched through the invoice line id the return line
                            // carries. The sum is in base units, so one returned box of 12 adds
                            // 12, and earlier returns are kept in it.
                            if (asInt(jsonField(origin, "id")) == asInt(jsonField(line, "origin_line_id"))) {
                                origin["returned_qty_base"] = asDouble(jsonField(origin, "returned_qty_base")) + asDouble(jsonField(line, "qty_base"));
                            }
                        }
                    }
                }
            }
            return StandInReply::ok(*doc);
        });
    });
    api.route("POST", path + QStringLiteral("/{id}/cancel"), [store, collection](const StandInRequest &request) {
        return erpOnce(*store, request, [&]() -> StandInReply {
            Json *doc = store->find(collection, salesIdOf(request));
            if (!doc) return salesNotFound();
            // Trimmed so that a reason made of blanks is refused like an empty one. The reason is
            // checked before the state, so a posted document without a reason gets the reason
            // error first.
            const std::string reason = trimmed(asString(jsonField(request.json(), "reason")));
            if (reason.empty()) return erpRefused("reason", "سبب الإلغاء مطلوب");
            if (asString(jsonField(*doc, "status")) != "draft") {
                return StandInReply::error(422, QStringLiteral("ERR_NOT_DRAFT"), QStringLiteral("لا يُلغى إلا المسودة"));
            }
            (*doc)["status"] = "cancelled";
            (*doc)["cancel_reason"] = reason;
            return StandInReply::ok(Json{{"status", "cancelled"}});
        });
    });
}

// Posts a receipt: it is allocated to the party's open posted invoices, oldest first.
void allocate(ErpStore &store, Json &voucher) {
    // Example: a receipt of 250 meets invoices owing 180 and 100. The first is paid in full, the
    // second gets 70 and becomes partial, and nothing stays unallocated. If only the first were
    // open, 70 would remain unallocated.
    double left = asDouble(jsonField(voucher, "total"));
    Json settlements = Json::array();
    // Pointers into the store's invoices, so that settling changes the stored records. Nothing in
    // this function adds or removes invoices while they are held.
    std::vector<Json *> open;
    for (Json &invoice : store.collection("sales-invoices")) {
        // The invoice's customer name must equal the voucher's party name, and something must
        // still be owed.
        if (asString(jsonField(invoice, "status")) == "posted" && asString(jsonField(invoice, "customer_name")) == asString(jsonField(voucher, "party_name")) &&
            asDouble(jsonField(invoice, "grand_total")) > asDouble(jsonField(invoice, "settled_amount"))) {
            open.push_back(&invoice);
        }
    }
    // Dates are compared as text. The stable sort keeps invoices of the same date in stored order,
    // so the allocation is repeatable.
    std::stable_sort(open.begin(), open.end(), [](const Json *a, const Json *b) {
        return asString(jsonField(*a, "document_date")) < asString(jsonField(*b, "document_date"));
    });
    for (Json *invoice : open) {
        if (left <= 0) break;
        const double due = asDouble(jsonField(*invoice, "grand_total")) - asDouble(jsonField(*invoice, "settled_amount"));
        // Never more than the invoice owes nor more than is left, so one receipt cannot overpay an
        // invoice.
        const double paid = std::min(due, left);
        (*invoice)["settled_amount"] = salesCents(asDouble(jsonField(*invoice, "settled_amount")) + paid);
        (*invoice)["settlement_status"] = paid >= due ? "paid" : "partial";
        settlements.push_back(Json{{"id", ++store.nextId}, {"target_type", "sales_invoice"}, {"target_id", jsonField(*invoice, "id")}, {"amount", salesCents(paid)}});
        left -= paid;
    }
    voucher["settlements"] = settlements;
    // Overwrites the figures the draft carried; the allocated and the unallocated part together
    // make up the total.
    voucher["allocated_base"] = salesCents(asDouble(jsonField(voucher, "total")) - std::max(0.0, left));
    voucher["unallocated_base"] = salesCents(std::max(0.0, left));
}

void installReceipts(TenantStandIn &api, const std::shared_ptr<ErpStore> &store) {
    const QString path = kApi + QStringLiteral("/receipts/{id}");
    api.route("GET", path, [store](const StandInRequest &request) {
        const Json *voucher = store->find("receipts", salesIdOf(request));
        return voucher ? StandInReply::ok(*voucher) : salesNotFound();
    });
    api.route("POST", path + QStringLiteral("/post"), [store](const StandInRequest &request) {
        return erpOnce(*store, request, [&]() -> StandInReply {
            Json *voucher = store->find("receipts", salesIdOf(request));
            if (!voucher) return salesNotFound();
            // This check also keeps the money right: without it, posting a receipt twice would
            // allocate its total twice.
            if (asString(jsonField(*voucher, "status")) != "draft") {
                return StandInReply::error(422, QStringLiteral("ERR_NOT_DRAFT"), QStringLiteral("السند مرحّل من قبل"));
            }
            (*voucher)["status"] = "posted";
            (*voucher)["number"] = nextNumber(*store, "receipts");
            allocate(*store, *voucher);
            return StandInReply::ok(*voucher);
        });
    });
    api.route("POST", path + QStringLiteral("/cancel"), [store](const StandInRequest &request) {
        return erpOnce(*store, request, [&]() -> StandInReply {
            Json *voucher = store->find("receipts", salesIdOf(request));
            if (!voucher) return salesNotFound();
            const std::string reason = trimmed(asString(jsonField(request.json(), "reason")));
            if (reason.empty()) return erpRefused("reason", "سبب الإلغاء مطلوب");
            // Money is allocated at posting, so a draft has settled nothing and cancelling it
            // needs no reversal.
            if (asString(jsonField(*voucher, "status")) != "draft") {
                return StandInReply::error(422, QStringLiteral("ERR_NOT_DRAFT"), QStringLiteral("لا يُلغى إلا السند المسودة"));
            }
            (*voucher)["status"] = "cancelled";
            (*voucher)["cancel_reason"] = reason;
            return StandInReply::ok(Json{{"status", "cancelled"}});
        });
    });
}

// The sales reports: the posted invoices of the range, by day, by item or by the user who
// made them.
Json salesReport(ErpStore &store, const StandInRequest &request, const std::string &key) {
    // Both dates are inclusive and an empty one leaves that side open. They are compared as text
    // with the document date.
    const std::string from = erpQueryText(request, "from");
    const std::string to = erpQueryText(request, "to");
    const std::string salesman = erpQueryText(request, "filters[salesman_id]");
    // Sums by group and then by measure. The map keeps its groups sorted, which gives days in
    // ascending order until they are reversed at the end.
    std::map<std::string, std::map<std::string, double>> groups;
    std::map<std::string, std::set<std::int64_t>> docs;
    for (const Json &invoice : store.collection("sales-invoices")) {
        const std::string date = asString(jsonField(invoice, "document_date"));
        if (asString(jsonField(invoice, "status")) != "posted" || (!from.empty() && date < from) || (!to.empty() && date > to)) continue;
        // Compared as text, so the filter has to be the plain decimal id.
        if (!salesman.empty() && std::to_string(asInt(jsonField(invoice, "salesman_id"))) != salesman) continue;
        // The item report adds up lines, so one invoice can feed several groups. It skips the
        // header sums below, which belong to whole documents.
        if (key == "sales_by_item") {
            for (const Json &line : jsonField(invoice, "lines")) {
                auto &row = groups[asString(jsonField(line, "item_name"))];
                row["qty"] += asDouble(jsonField(line, "qty_base"));
                row["net"] += asDouble(jsonField(line, "net_amount"));
                row["cost"] += asDouble(jsonField(line, "unit_cost")) * asDouble(jsonField(line, "qty_base"));
            }
            continue;
        }
        // For the user report the group is worked out from the invoice id, so results are
        // repeatable: ids divisible by 3, such as 9, fall to the first user, and others, such as
        // 10, to the second.
        const std::string group = key == "sales_by_day" ? date : (asInt(jsonField(invoice, "id")) % 3 == 0 ? "سامي الكاشير" : "مريم المشرفة");
        auto &row = groups[group];
        docs[group].insert(asInt(jsonField(invoice, "id")));
        // The net after the header discount, which is not spread over the lines.
        row["net"] += asDouble(jsonField(invoice, "subtotal")) - asDouble(jsonField(invoice, "discount_total"));
        row["tax"] += asDouble(jsonField(invoice, "tax_total"));
        row["gross"] += asDouble(jsonField(invoice, "grand_total"));
    }
    Json columns = Json::array();
    std::vector<std::string> measures;
    if (key == "sales_by_day") {
        columns.push_back({{"key", "day"}, {"label", "اليوم"}, {"type", "date"}});
        measures = {"docs", "net", "tax", "gross"};
    } else if (key == "sales_by_item") {
        columns.push_back({{"key", "item"}, {"label", "الصنف"}, {"type", "text"}});
        measures = {"qty", "net", "cost"};
    } else {
        columns.push_back({{"key", "user"}, {"label", "المستخدم"}, {"type", "text"}});
        measures = {"docs", "gross"};
    }
    // Measures named in the request are the only ones answered.
    std::vector<std::string> asked;
    // Read as measures[0], measures[1] and so on; the first missing or empty index ends the list.
    // The columns then follow the order asked for.
    for (int i = 0; !erpQueryText(request, ("measures[" + std::to_string(i) + "]").c_str()).empty(); ++i) {
        asked.push_back(erpQueryText(request, ("measures[" + std::to_string(i) + "]").c_str()));
    }
    if (!asked.empty()) measures = asked;
    const std::map<std::string, std::pair<const char *, const char *>> labels = {
        {"docs", {"عدد الفواتير", "int"}}, {"net", {"الصافي", "money"}}, {"tax", {"الضريبة", "money"}},
        {"gross", {"الإجمالي", "money"}}, {"qty", {"الكمية", "number"}}, {"cost", {"التكلفة", "money"}}};
    for (const std::string &measure : measures) {
        const auto label = labels.find(measure);
        // A measure without a label gets no column.
        if (label != labels.end()) columns.push_back({{"key", measure}, {"label", label->second.first}, {"type", label->second.second}});
    }
    // The first column is always the grouping one, so its key names the group's field in each row.
    const std::string groupKey = asString(jsonField(columns[0], "key"));
    Json rows = Json::array();
    Json totals = Json::object();
    for (const auto &[group, values] : groups) {
        Json row{{groupKey, group}};
        for (const std::string &measure : measures) {
            // Documents are counted from the set of invoice ids, other measures from the sums. A
            // measure the group never received counts as 0.
            const double value = measure == "docs" ? double(docs[group].size()) : salesCents(values.count(measure) ? values.at(measure) : 0.0);
            row[measure] = value;
            // The totals add the rounded values shown in the rows, so a reader adding up a column
            // gets the same figure.
            totals[measure] = salesCents(asDouble(jsonField(totals, measure.c_str())) + value);
        }
        rows.push_back(row);
    }
    // The newest day comes first.
    if (key == "sales_by_day") std::reverse(rows.begin(), rows.end());
    return Json{{"columns", columns}, {"rows", rows}, {"totals", rows.empty() ? Json::object() : totals}};
}

// Serves the records the sales screens look up, together with the print and report routes. These
// go through `add`, so what gets installed depends on which paths already have a handler.
void installLookups(TenantStandIn &api, const std::shared_ptr<ErpStore> &store) {
    const auto add = [&api](const QByteArray &method, const QString &path, StandInHandler handler) {
        // Another module's endpoint stays as it was installed.
        if (!api.handler(method, path)) api.route(method, path, std::move(handler));
    };
    for (const char *name : {"price-lists", "return-reasons"}) {
        // The closure keeps its own copy of the name, because it runs long after the loop has
        // moved on.
        const std::string collection = name;
        add("GET", kApi + QLatin1Char('/') + QString::fromLatin1(name), [store, collection](const StandInRequest &) {
            return StandInReply::ok(Json(store->collection(collection)));
        });
    }
    for (const char *name : {"items", "parties"}) {
        const std::string collection = name;
        add("GET", kApi + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral("/{id}"), [store, collection](const StandInRequest &request) {
            const Json *record = store->find(collection, salesIdOf(request));
            return record ? StandInReply::ok(*record) : salesNotFound();
        });
    }
    add("GET", kApi + QStringLiteral("/items/lookup"), [store](const StandInRequest &request) {
        const std::string q = erpQueryText(request, "q");
        Json out = Json::array();
        for (const Json &item : store->collection("items")) {
            // An item without the flag counts as active.
            if (!asBool(jsonField(item, "is_active"), true)) continue;
            // An empty query matches every active item. Otherwise the text may appear anywhere in
            // the name or the SKU, with case taken into account.
            if (q.empty() || asString(jsonField(item, "name")).find(q) != std::string::npos || asString(jsonField(item, "sku")).find(q) != std::string::npos) {
                out.push_back(item);
            }
            // Stops at 20 results, in stored order.
            if (out.size() >= 20) break;
        }
        return StandInReply::ok(out);
    });
    // Prices from the retail list times the unit's factor: 5 a piece gives 60 for a box of 12. A
    // missing or unknown unit means the piece price, and an item without a retail price answers 0.
    add("GET", kApi + QStringLiteral("/prices/resolve"), [store](const StandInRequest &request) {
        const Json *item = store->find("items", std::atoll(erpQueryText(request, "item_id").c_str()));
        if (!item) return salesNotFound();
        const std::string unitText = erpQueryText(request, "item_unit_id");
        const Json *unit = unitText.empty() ? nullptr : unitOf(*item, std::atoll(unitText.c_str()));
        const double factor = unit ? asDouble(jsonField(*unit, "factor")) : 1.0;
        return StandInReply::ok(Json{{"price", salesCents(listPrice(*item, kRetailList).value_or(0.0) * factor)}, {"currency", "ILS"}});
    });
    // A document's PDF: one page naming it, for the documents the store holds.
    add("GET", kApi + QStringLiteral("/print/{kind}/{id}"), [store](const StandInRequest &request) {
        const std::string kind = request.param(QStringLiteral("kind")).toStdString();
        // The kind is also used as the collection name, so it is checked against the three
        // printable ones before the store is searched.
        const bool known = kind == "sales-invoices" || kind == "sales-returns" || kind == "receipts";
        if (!known || !store->find(kind, salesIdOf(request))) return salesNotFound();
        // Keeps a record of what was printed, as in "sales-invoices/12"; requests for unknown
        // documents leave no entry.
        store->printed.push_back(kind + "/" + std::to_string(salesIdOf(request)));
        return erp_routes::onePagePdf(QByteArray::fromStdString(kind + " " + std::to_string(salesIdOf(request))));
    });
    add("GET", kApi + QStringLiteral("/reports/catalog/{key}"), [store](const StandInRequest &request) {
        const std::string key = request.param(QStringLiteral("key")).toStdString();
        if (key != "sales_by_day" && key != "sales_by_item" && key != "sales_by_cashier") return salesNotFound();
        return StandInReply::ok(salesReport(*store, request, key));
    });
}

}  // namespace

// The steps build on each other: price lists first, then item prices and units, customers, invoice
// lines, returns drawn from those invoices, and finally receipts. Nothing in it is random, so the
// same store contents give the same figures.
void seedSalesDocuments(ErpStore &store, CalendarDay today) {
    // The sales documents price from two lists of their own (1 and 2); the catalog's retail and
    // wholesale lists, where its seed made them, become those two and their prices follow.
    std::map<std::int64_t, std::int64_t> listOf;
    for (const Json &list : store.collection("price-lists")) {
        if (asString(jsonField(list, "type")) != "sales") continue;
        const std::int64_t id = asInt(jsonField(list, "id"));
        // The default sales list becomes 1 and the first other sales list becomes 2; further ones
        // stay unmapped. For example, with lists 7 (default), 9 and 11, list 7 maps to 1, 9 to 2,
        // and 11 has no entry.
        if (asBool(jsonField(list, "is_default"), false)) listOf[id] = kRetailList;
        else if (!listOf.count(id) && std::none_of(listOf.begin(), listOf.end(), [](const auto &e) { return e.second == 2; })) listOf[id] = 2;
    }
    for (Json &item : store.collection("items")) {
        Json prices = Json::array();
        // Iterates over copies, so changing the list id leaves the original alone. Only retail
        // prices are kept, because the wholesale price is derived from them further down.
        for (Json price : jsonField(item, "prices")) {
            const auto mapped = listOf.find(asInt(jsonField(price, "price_list_id")));
            if (mapped == listOf.end() || mapped->second != kRetailList) continue;
            price["price_list_id"] = kRetailList;
            prices.push_back(price);
        }
        // An item without a retail price keeps the prices it had.
        if (!prices.empty()) item["prices"] = prices;
    }
    for (Json &group : store.collection("party-groups")) {
        const auto mapped = listOf.find(asInt(jsonField(group, "price_list_id")));
        // A group whose list was not mapped ends up with none, so it does not point at a list that
        // no longer exists.
        group["price_list_id"] = mapped == listOf.end() ? Json() : Json(mapped->second);
    }
    // Replaced only now, since the mapping above needed the old lists' ids and types.
    store.records["price-lists"] = {};
    store.records["price-lists"].push_back(Json{{"id", kRetailList}, {"name", "أسعار التجزئة"}, {"currency", "ILS"}, {"tax_inclusive", false},
                                                {"type", "sales"}, {"is_default", true}, {"is_active", true}});
    store.records["price-lists"].push_back(Json{{"id", 2}, {"name", "أسعار الجملة"}, {"currency", "ILS"}, {"tax_inclusive", false},
                                                {"type", "sales"}, {"is_default", false}, {"is_active", true}});
    for (const char *reason : {"تالف", "خطأ في الطلب", "انتهاء الصلاحية"}) store.add("return-reasons", Json{{"name", reason}, {"is_active", true}});
    // Every item is sold by the piece; the first hundred also by the box of 12, at the wholesale
    // price of 90 % of the retail one.
    std::vector<std::int64_t> items;
    int index = 0;
    for (Json &item : store.collection("items")) {
        items.push_back(asInt(jsonField(item, "id")));
        item["base_unit"] = Json{{"id", 1}, {"code", "PCS"}, {"name", "قطعة"}};
        item["base_unit_id"] = 1;
        item["tax_rate"] = kTaxRate;
        // Items without a retail price count as costing 10, which gives them a wholesale price of
        // 9.
        const double retail = listPrice(item, kRetailList).value_or(10.0);
        item["prices"].push_back(Json{{"price_list_id", 2}, {"price", salesCents(retail * 0.9)}});
        // The index is raised before the id is built, so the box units get the ids 900001 to
        // 900100.
        if (index++ < 100) {
            item["units"] = Json::array({Json{{"id", 900000 + index}, {"unit_id", 4}, {"code", "BOX"}, {"name", "كرتونة"}, {"factor", 12.0},
                                              {"is_default_sales", false}, {"is_default_purchase", true}}});
        }
    }
    // A few customers with a credit limit, one of them on the wholesale list.
    std::vector<Json *> customers;
    // Collects pointers into the stored parties, so the edits below change the records. They stay
    // usable to the end because this function adds no parties.
    for (Json &party : store.collection("parties")) {
        const Json &roles = jsonField(party, "roles");
        if (roles.is_array() && std::find(roles.begin(), roles.end(), Json("customer")) != roles.end()) customers.push_back(&party);
    }
    for (std::size_t i = 0; i < customers.size(); ++i) {
        (*customers[i])["credit_limit"] = i < 10 ? 1000.0 : 0.0;
        (*customers[i])["credit_policy"] = i < 10 ? "block" : "allow";
        (*customers[i])["currency"] = "ILS";
        // The second customer is the wholesale one, and also among the first ten, who have a limit
        // of 1000. The others get 0, which the posting route reads as no limit.
        if (i == 1) (*customers[i])["price_list_id"] = 2;
    }
    // The documents get lines whose totals make their own.
    int at = 0;
    // 0 stands in when the store has no warehouse.
    const std::int64_t warehouse = store.collection("warehouses").empty() ? 0 : asInt(jsonField(store.collection("warehouses")[0], "id"));
    const std::array<const char *, 4> channels = {"admin", "pos", "pos", "store"};
    for (Json &invoice : store.collection("sales-invoices")) {
        ++at;
        Json lines = Json::array();
        // One to three lines, depending on the position: the first invoice gets 2, the second 3,
        // the third 1.
        const int count = 1 + at % 3;
        for (int n = 0; n < count; ++n) {
            // Spreads the invoices over the items by arithmetic: the first invoice takes index 7
            // and then 20, wrapping round at the item count. At least one item must exist for the
            // remainder to be defined.
            const Json *item = store.find("items", items[std::size_t((at * 7 + n * 13) % int(items.size()))]);
            // Only the first line is sold by the box, and only when its item has a box unit. With
            // quantity 2 the base quantity is then 24 and the price 12 times the piece price.
            const bool boxed = !jsonField(*item, "units").empty() && n == 0;
            const double factor = boxed ? 12.0 : 1.0;
            const double qty = 1 + (at + n) % 4;
            const double price = salesCents(listPrice(*item, kRetailList).value_or(10.0) * factor);
            lines.push_back(Json{{"id", ++store.nextId}, {"item_id", jsonField(*item, "id")}, {"item_name", jsonField(*item, "name")},
                                 {"item_unit_id", boxed ? jsonField(jsonField(*item, "units")[0], "id") : Json()},
                                 {"qty", qty}, {"qty_base", qty * factor}, {"unit_price", price}, {"price_includes_tax", false},
                                 {"discount_percent", 0.0}, {"discount_amount", n == 1 ? 1.0 : 0.0},
                                 {"unit_cost", at % 4 == 0 ? Json() : Json(salesCents(price * 0.7))}, {"promotion_discount", 0.0},
                                 {"returned_qty_base", 0.0}});
        }
        // Taken before the totals are recomputed, because the settled amount has to follow the new
        // total. An invoice with 50 of 200 settled keeps its quarter: if the lines now make 300,
        // 75 counts as settled.
        const double settledShare = asDouble(jsonField(invoice, "grand_total")) > 0
                                        ? asDouble(jsonField(invoice, "settled_amount")) / asDouble(jsonField(invoice, "grand_total"))
                                        : 0.0;
        invoice["lines"] = lines;
        invoice["warehouse_id"] = warehouse;
        invoice["channel"] = channels[std::size_t(at % 4)];
        invoice["exchange_rate"] = 1.0;
        invoice["discount_percent"] = 0.0;
        // Any earlier header discount is cleared, so the totals come from the lines alone.
        invoice["discount_amount"] = 0.0;
        computeTotals(invoice);
        invoice["settled_amount"] = salesCents(asDouble(jsonField(invoice, "grand_total")) * settledShare);
        // The small margin absorbs rounding, so a share of 0.9995 still counts as paid.
        invoice["settlement_status"] = settledShare >= 0.999 ? "paid" : settledShare > 0 ? "partial" : "unpaid";
        if (asString(jsonField(invoice, "status")) == "cancelled") invoice["cancel_reason"] = "طلب الزبون";
    }
    // Returns of some posted invoices: half of the first line back.
    std::vector<Json> returns;
    int returned = 0;
    for (Json &invoice : store.collection("sales-invoices")) {
        // The counter sits behind the status test and so counts posted invoices only; the 9th, the
        // 18th and so on get a return.
        if (asString(jsonField(invoice, "status")) != "posted" || ++returned % 9 != 0) continue;
        Json &line = invoice["lines"][0];
        const double back = asDouble(jsonField(line, "qty_base")) / 2;
        // Does for seeded returns what the posting route does for new ones, since these go into
        // the store already posted.
        line["returned_qty_base"] = back;
        // Turns base units back into the sold unit. For 2 boxes of 12, half is 12 pieces, and the
        // ratio 2/24 makes that 1 box.
        const double ratio = asDouble(jsonField(line, "qty")) / asDouble(jsonField(line, "qty_base"));
        Json copy = line;
        copy["id"] = ++store.nextId;
        // Keeps the link to the invoice line, while the copy itself has just received an id of its
        // own.
        copy["origin_line_id"] = jsonField(line, "id");
        copy["qty"] = back * ratio;
        copy["qty_base"] = back;
        Json doc{{"number", ""}, {"status", "posted"}, {"document_date", jsonField(invoice, "document_date")},
                 {"party_id", jsonField(invoice, "party_id")}, {"customer_name", jsonField(invoice, "customer_name")},
                 {"warehouse_id", warehouse}, {"channel", "admin"}, {"currency", "ILS"}, {"exchange_rate", 1.0},
                 {"origin_type", "sales_invoice"}, {"origin_id", jsonField(invoice, "id")}, {"restock", true},
                 {"reason_id", jsonField(store.collection("return-reasons")[0], "id")}, {"lines", Json::array({copy})},
                 {"discount_percent", 0.0}, {"discount_amount", 0.0}, {"reference", ""}};
        computeTotals(doc);
        doc["settled_amount"] = 0.0;
        returns.push_back(doc);
    }
    for (Json &doc : returns) {
        // Each number is drawn right before its document is added, because nextNumber looks at
        // what the store already holds; drawing them all beforehand would repeat the same number.
        doc["number"] = nextNumber(store, "sales-returns");
        store.add("sales-returns", doc);
    }
    // The receipts' lines get their cash box, cheque and fees; one draft waits for today.
    int voucher = 0;
    for (Json &receipt : store.collection("receipts")) {
        ++voucher;
        receipt["purpose"] = "invoice_settlement";
        receipt["currency"] = "ILS";
        receipt["exchange_rate"] = 1.0;
        receipt["reference"] = voucher % 3 == 0 ? "REF-" + std::to_string(300 + voucher) : "";
        for (Json &line : receipt["lines"]) {
            const std::string method = asString(jsonField(line, "method"));
            line["id"] = ++store.nextId;
            line["cash_account_id"] = method == "cash" ? Json(11) : method == "card" ? Json(12) : Json();
            line["cheque_id"] = method == "cheque" ? Json(700 + voucher) : Json();
            // Card lines bear a fee of 2 %, so 50 costs 1.00; other methods cost nothing.
            line["fee_amount"] = method == "card" ? salesCents(asDouble(jsonField(line, "amount")) * 0.02) : 0.0;
            line["amount"] = salesCents(asDouble(jsonField(line, "amount")));
        }
        receipt["total"] = salesCents(asDouble(jsonField(receipt, "total")));
        receipt["total_base"] = jsonField(receipt, "total");
        // Seeded receipts count as fully allocated, although their settlement list is left empty.
        receipt["allocated_base"] = jsonField(receipt, "total");
        receipt["unallocated_base"] = 0.0;
        receipt["settlements"] = Json::array();
    }
    if (!customers.empty()) {
        const Json &party = *customers[2];
        // 200 in cash and 50 by card make the total of 250. It stays wholly unallocated until the
        // post route spreads it over this party's open invoices.
        store.add("receipts", Json{{"number", ""}, {"status", "draft"}, {"document_date", apiDate(today)}, {"party_name", jsonField(party, "name")},
                                   {"purpose", "invoice_settlement"}, {"currency", "ILS"}, {"exchange_rate", 1.0}, {"total", 250.0},
                                   {"total_base", 250.0}, {"allocated_base", 0.0}, {"unallocated_base", 250.0}, {"reference", "نقداً في المكتب"},
                                   {"lines", Json::array({Json{{"id", ++store.nextId}, {"method", "cash"}, {"cash_account_id", 11}, {"amount", 200.0}, {"fee_amount", 0.0}},
                                                          Json{{"id", ++store.nextId}, {"method", "card"}, {"cash_account_id", 12}, {"amount", 50.0}, {"fee_amount", 1.0}}})},
                                   {"settlements", Json::array()}});
    }
}

// Every group of routes gets the same store, which is how a posted return or receipt shows up on
// the invoice when it is read next.
void installSalesRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store) {
    installDocuments(api, store, "sales-invoices");
    installDocuments(api, store, "sales-returns");
    installReceipts(api, store);
    installLookups(api, store);
}

}  // namespace kelu
