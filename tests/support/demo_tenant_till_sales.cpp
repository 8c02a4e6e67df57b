/*
 * Wraps the till's upload route and the receipts route so that what the till sends also lands in
 * the back office's store. After an upload, each document not yet recorded is converted, with its
 * lines matched to store items, and pushed into the invoices or returns. The till's tenant and the
 * store each count ids, and the wrappers level the two counters before and after the wrapped
 * handler runs. The routes must be registered before they can be wrapped.
 */
#include "support/demo_tenant_till_sales.h"

#include "support/json_amount.h"
#include "support/tenant_api_root.h"

#include "base/time/calendar_day.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace kelu {

namespace {

// Rounds to two decimals, halves away from zero. Amounts are summed unrounded and rounded only
// when written, so line roundings don't add up in the totals.
double tillCents(double value) { return std::round(value * 100.0) / 100.0; }

// Null when the catalog lacks the product; the item lookup then goes by id and the unit factor is
// 1.
const Json *tillProduct(const Json &shop, std::int64_t tillId) {
    for (const Json &product : jsonField(shop, "items")) {
        if (asInt(jsonField(product, "id")) == tillId) return &product;
    }
    return nullptr;
}

// The back office's item of a till product: the one with one of its barcodes, else (a product
// the till took from the back office under its own id) the item of that id.
Json *erpItemOfTill(const Json *product, std::int64_t tillId, ErpStore &store) {
    // The product's barcodes are tried in their order, and the first one that any store item
    // carries decides.
    if (product) {
        for (const Json &code : jsonField(*product, "barcodes")) {
            const std::string barcode = asString(jsonField(code, "barcode"));
            for (Json &item : store.collection("items")) {
                for (const Json &own : jsonField(item, "barcodes")) {
                    if (asString(jsonField(own, "barcode")) == barcode) return &item;
                }
            }
        }
    }
    // Reached without a product or a matching barcode. The result can be null, and the caller then
    // skips the line.
    return store.find("items", tillId);
}

// How many base units one of the till's unit holds (1 for the base unit or none).
double tillUnitFactor(const Json *product, const Json &unitId) {
    if (!product || !unitId.is_number()) return 1.0;
    for (const Json &unit : jsonField(*product, "units")) {
        // The floor keeps the factor above zero, because the unit price is divided by it.
        if (asInt(jsonField(unit, "id")) == asInt(unitId)) return std::max(asDouble(jsonField(unit, "factor"), 1.0), 1e-9);
    }
    return 1.0;
}

// The rate is a percentage, 17 for 17%. An item without a tax group, or whose group isn't found,
// counts as 0.
double erpItemTaxRate(ErpStore &store, const Json &item) {
    const Json &group = jsonField(item, "tax_group_id");
    const Json *tax = group.is_number() ? store.find("tax-groups", asInt(group)) : nullptr;
    return tax ? asDouble(jsonField(*tax, "total_rate")) : 0.0;
}

}  // namespace

// Returns the document without adding it to the store, but draws the line ids from the store's
// counter, which must therefore already be past the till's ids.
Json backOfficeDocumentOfTill(const SyncTenant::Document &document, const Json &shop, ErpStore &store) {
    const Json &body = document.body;
    const bool taxIncluded = asBool(jsonField(body, "prices_include_tax"), true);
    Json lines = Json::array();
    double net = 0;
    double tax = 0;
    for (const Json &input : jsonField(body, "lines")) {
        const std::int64_t tillId = asInt(jsonField(input, "item_id"));
        const Json *product = tillProduct(shop, tillId);
        const Json *item = erpItemOfTill(product, tillId, store);
        // A line without a store item is left out of both the lines and the sums.
        if (!item) continue;
        const double factor = tillUnitFactor(product, jsonField(input, "item_unit_id"));
        const double qty = amountOf(jsonField(input, "qty"));
        const double price = amountOf(jsonField(input, "unit_price"));
        const double percent = amountOf(jsonField(input, "discount_percent"));
        const double off = amountOf(jsonField(input, "discount_amount"));
        const double promotion = amountOf(jsonField(input, "promotion_discount"));
        // The percentage comes off first, then the two amounts, which apply to the whole line and
        // not to each unit: 2 at 10 with 10% and 1 off is 20, 18, then 17. A line never goes below
        // zero.
        const double charged = std::max(0.0, qty * price * (1 - percent / 100.0) - off - promotion);
        const double rate = erpItemTaxRate(store, *item);
        // With tax in the price, 117 at 17% splits into 100 net and 17 tax.
        const double lineNet = taxIncluded ? charged / (1 + rate / 100.0) : charged;
        net += lineNet;
        tax += charged - lineNet;
        // Quantity and price are both turned to the base unit, so their product stays the same: 2
        // boxes of 12 at 60 become 24 at 5. The unit id is null for that reason.
        lines.push_back(Json{{"id", ++store.nextId}, {"item_id", jsonField(*item, "id")}, {"item_name", jsonField(*item, "name")},
                             {"item_unit_id", nullptr}, {"qty", qty * factor}, {"qty_base", qty * factor},
                             {"unit_price", price / factor}, {"price_includes_tax", taxIncluded},
                             {"discount_percent", percent}, {"discount_amount", off}, {"promotion_discount", promotion},
                             {"net_amount", tillCents(lineNet)}, {"tax_rate", rate},
                             {"gross_amount", tillCents(taxIncluded ? charged : charged * (1 + rate / 100.0))},
                             {"unit_cost", nullptr}, {"returned_qty_base", 0.0}});
    }
    const double total = amountOf(jsonField(body, "grand_total"));
    double paid = 0;
    for (const Json &payment : jsonField(body, "payments")) paid += amountOf(jsonField(payment, "amount"));
    const bool isReturn = document.kind == QLatin1String("return");
    // A return counts as settled in full whatever its payments. For an invoice, money above the
    // total is not counted: 100 paid on 90 settles 90.
    const double settled = isReturn ? total : std::min(paid, total);
    // The invoice's discount is what the lines' net leaves above the till's total before tax.
    const double share = net + tax > 0 ? total / (net + tax) : 1.0;
    // Lines of 100 net and 17 tax with a till total of 105.30 give a share of 0.9, so the discount
    // is 10 and the tax 15.30, and the parts still add up to the total.
    const double discount = std::max(0.0, net - net * share);
    const std::string date = asString(jsonField(body, "document_date"));
    // The settlement allows half a cent for floating-point error, so a document with a zero total
    // is paid too.
    return Json{{"number", document.number.toStdString()},
                {"status", "posted"},
                {"document_date", date.empty() ? apiDate(localToday()) : date},
                {"party_id", jsonField(body, "party_id")},
                {"customer_name", jsonField(body, "customer_name")},
                {"salesman_id", nullptr},
                {"reference", ""},
                {"local_number", jsonField(body, "local_number")},
                {"channel", "pos"},
                {"currency", "ILS"},
                {"exchange_rate", 1.0},
                {"prices_include_tax", taxIncluded},
                {"lines", std::move(lines)},
                {"subtotal", tillCents(net)},
                {"discount_total", tillCents(discount)},
                {"tax_total", tillCents(total - (net - discount))},
                {"rounding", 0.0},
                {"grand_total", tillCents(total)},
                {"settled_amount", tillCents(settled)},
                {"settlement_status", settled >= total - 0.005 ? "paid" : settled > 0 ? "partial" : "unpaid"}};
}

// The total is summed from the lines, and all of it stays unallocated because the voucher starts
// without settlements.
Json backOfficeReceiptOfTill(const Json &receipt) {
    double total = 0;
    for (const Json &line : jsonField(receipt, "lines")) total += amountOf(jsonField(line, "amount"));
    return Json{{"id", jsonField(receipt, "id")},
                {"number", jsonField(receipt, "number")},
                {"status", "posted"},
                {"document_date", apiDate(localToday())},
                {"party_id", nullptr},
                {"party_name", nullptr},
                {"purpose", jsonField(receipt, "purpose")},
                {"reference", jsonField(receipt, "reference")},
                {"currency", "ILS"},
                {"exchange_rate", 1.0},
                {"total", tillCents(total)},
                {"lines", jsonField(receipt, "lines")},
                {"settlements", Json::array()},
                {"allocated_base", 0.0},
                {"unallocated_base", tillCents(total)}};
}

// Call it once per api: a second call would wrap the wrapper, with its own set of recorded
// documents, and post each document twice.
void recordTillSales(TenantStandIn &api, const DemoTenant &demo, std::shared_ptr<ErpStore> store, StandInHandler tillReceipts) {
    const QString path = kApi + QStringLiteral("/pos/sync");
    // Without an upload route nothing is wrapped, the receipts included.
    const StandInHandler upload = api.handler("POST", path);
    if (!upload) return;
    const std::shared_ptr<SyncTenant> sales = demo.sales;
    // Shared with the handler, so the set outlives this call and lasts from one upload to the
    // next.
    auto recorded = std::make_shared<std::set<QString>>();
    api.route("POST", path, [upload, sales, store, recorded](const StandInRequest &request) {
        // The till's documents take ids of the back office's series, so a document read, listed
        // or cancelled under its id is the same one in both.
        sales->nextId = std::max(sales->nextId, store->nextId);
        StandInReply reply = upload(request);
        // The store must catch up before the conversion below draws line ids, or a line could take
        // an id just given to a document.
        store->nextId = std::max(store->nextId, sales->nextId);
        for (const auto &[uuid, document] : sales->documents) {
            // The loop goes over all of the tenant's documents, so this check keeps earlier or
            // repeated uploads from being posted again.
            if (!recorded->insert(uuid).second) continue;
            // Any kind other than an invoice is filed with the returns.
            const char *collection = document.kind == QLatin1String("invoice") ? "sales-invoices" : "sales-returns";
            Json kept = backOfficeDocumentOfTill(document, sales->bootstrap, *store);
            // The till's own id is kept, so both sides find the document under the same one.
            kept["id"] = document.id;
            store->collection(collection).push_back(std::move(kept));
        }
        return reply;
    });

    // The till's standalone receipts (the only ones that carry a client id) go to the till's
    // route, which counts them in the shift, and are the back office's posted receipt vouchers;
    // the back office's own vouchers keep its route.
    const QString receipts = kApi + QStringLiteral("/receipts");
    // Taken now, so the back office's voucher route must already be installed; otherwise the path
    // stays as it was.
    const StandInHandler vouchers = api.handler("POST", receipts);
    if (!tillReceipts || !vouchers) return;
    api.route("POST", receipts, [tillReceipts, vouchers, sales, store](const StandInRequest &request) {
        const QString uuid = QString::fromStdString(asString(jsonField(request.json(), "client_uuid")));
        if (uuid.isEmpty()) return vouchers(request);
        // Must be read before the till's route runs, since that route may add the receipt; a
        // repeated one is then not posted twice.
        const bool known = sales->receipts.count(uuid) > 0;
        sales->nextId = std::max(sales->nextId, store->nextId);
        StandInReply reply = tillReceipts(request);
        store->nextId = std::max(store->nextId, sales->nextId);
        const auto held = sales->receipts.find(uuid);
        // A receipt the till's route did not keep gives no voucher.
        if (!known && held != sales->receipts.end()) store->collection("receipts").push_back(backOfficeReceiptOfTill(held->second));
        return reply;
    });
}

}  // namespace kelu
