#include "support/demo_tenant.h"

#include "support/demo_tenant_restaurant.h"
#include "support/demo_tenant_rst_devices.h"
#include "support/generated_catalog.h"
#include "support/tenant_api_root.h"
#include "support/json_amount.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <set>

namespace kelu {

namespace {

double cents(double value) { return std::round(value * 100) / 100; }

// Every right of the till; the second cashier gets none of them.
Json fullCashier() {
    return Json{{"id", 7},           {"name", "Salma"},          {"username", "cashier1"},
                {"type", 1},         {"is_admin", true},         {"can_return", true},
                {"can_receipt", true}, {"can_edit_price", true}, {"can_cancel", true},
                {"can_define_product", true}, {"discount_limit", 20}, {"can_sell_credit", true},
                {"can_create_customer", true}, {"cash_account_id", 12}};
}

Json plainCashier() {
    return Json{{"id", 8},           {"name", "Omar"},           {"username", "cashier2"},
                {"type", 1},         {"can_return", false},      {"can_receipt", false},
                {"can_edit_price", false}, {"can_cancel", false}, {"can_define_product", false},
                {"discount_limit", nullptr}, {"cash_account_id", 12}};
}

// A receipt of 80 mm: the store, the document, the lines with their discounts, the totals
// with the discounts and the tax, the payment and a QR code of the document.
Json receiptDefinition() {
    return Json::parse(R"({"paper": {"size": "80mm", "print_width_dots": 576},
        "font": "IBM Plex Sans Arabic", "blocks": [
        {"type": "store_header", "align": "center", "bold": true, "size": "tall", "lines": ["{{store.name}}"]},
        {"type": "store_header", "align": "center", "lines": ["{{store.address}}", "{{store.vat_number}}"]},
        {"type": "divider", "style": "dashed"},
        {"type": "doc_title", "align": "center", "bold": true, "text": "{{doc.title}} {{doc.number}}"},
        {"type": "store_header", "align": "center", "lines": ["{{doc.date}} {{doc.time}} · {{cashier.name}}"]},
        {"type": "divider", "style": "dashed"},
        {"type": "items_table", "columns": [
            {"key": "name", "header": "الصنف"},
            {"key": "qty", "header": "الكمية", "width": 6},
            {"key": "price", "header": "السعر", "width": 8},
            {"key": "discount", "header": "الخصم", "width": 7},
            {"key": "total", "header": "المجموع", "width": 9}]},
        {"type": "divider", "style": "dashed"},
        {"type": "totals", "rows": ["subtotal", "discount_total", "tax_amount", "rounding", "grand_total", "paid", "change"]},
        {"type": "divider", "style": "dashed"},
        {"type": "footer_note", "align": "center", "text": "{{footer}}"},
        {"type": "qr", "content": "{{doc.number}}"},
        {"type": "spacer", "lines": 1},
        {"type": "cut"}]})");
}

// The session's figures after one tender taken: the receipts of its method, cash also the drawer.
void countTender(Json &session, const std::string &method, double amount) {
    const char *field = method == "cash" ? "cash_receipts" : method == "card" ? "card_receipts" : "other_receipts";
    session[field] = cents(amountOf(jsonField(session, field)) + amount);
    if (method == "cash") session["expected_cash"] = cents(amountOf(session["expected_cash"]) + amount);
}

// The session's figures after one uploaded document: a sale adds to the invoices, the sales and
// the receipts of its tenders (cash also to the drawer); a return adds to the returns and takes
// its refund from the drawer.
void countDocument(Json &session, const Json &document, bool isReturn, std::int64_t id, const QString &number) {
    const double total = amountOf(jsonField(document, "grand_total"));
    Json &lists = session;
    for (const char *list : {"invoices", "returns", "receipts"}) {
        if (!jsonHas(lists, list)) lists[list] = Json::array();
    }
    if (!jsonHas(session, "counts")) session["counts"] = {{"invoices", 0}, {"returns", 0}};
    Json row = {{"id", id}, {"doc_number", number.toStdString()}, {"grand_total", total}, {"status", 1},
                {"customer_name", jsonField(document, "customer_name")}};
    if (isReturn) {
        session["returns_total"] = cents(amountOf(session["returns_total"]) + total);
        session["expected_cash"] = cents(amountOf(session["expected_cash"]) - total);
        session["counts"]["returns"] = asInt(session["counts"]["returns"]) + 1;
        lists["returns"].push_back(std::move(row));
        return;
    }
    session["invoices_count"] = asInt(jsonField(session, "invoices_count")) + 1;
    session["sales_total"] = cents(amountOf(jsonField(session, "sales_total")) + total);
    session["counts"]["invoices"] = asInt(session["counts"]["invoices"]) + 1;
    lists["invoices"].push_back(std::move(row));
    int receipt = 0;
    for (const Json &payment : jsonField(document, "payments")) {
        const std::string method = asString(jsonField(payment, "method"));
        const double amount = amountOf(jsonField(payment, "amount"));
        countTender(session, method, amount);
        lists["receipts"].push_back({{"id", id * 10 + (++receipt)},
                                     {"doc_number", "R-" + std::to_string(id) + "-" + std::to_string(receipt)},
                                     {"grand_total", amount},
                                     {"status", 1},
                                     {"invoice_id", id},
                                     {"payment_method", method}});
    }
}

// The session's figures after one standalone receipt: each of its tenders counts, and it is
// listed among the shift's receipts without an invoice.
void countReceipt(Json &session, const Json &receipt) {
    if (!jsonHas(session, "receipts")) session["receipts"] = Json::array();
    for (const Json &line : jsonField(receipt, "lines")) {
        const std::string method = asString(jsonField(line, "method"));
        const double amount = amountOf(jsonField(line, "amount"));
        countTender(session, method, amount);
        session["receipts"].push_back({{"id", jsonField(receipt, "id")},
                                       {"doc_number", jsonField(receipt, "number")},
                                       {"grand_total", amount},
                                       {"status", 1},
                                       {"invoice_id", nullptr},
                                       {"payment_method", method}});
    }
}

Json *openSessionOf(DeviceTenant &device) {
    for (auto it = device.sessions.rbegin(); it != device.sessions.rend(); ++it) {
        if ((*it)["status"] == "open") return &*it;
    }
    return nullptr;
}

// The till's open shift, opened with a zero opening float when none is, as the server does on a
// shift's first operation.
Json &shiftOpenedOnFirstUse(DeviceTenant &device, const Json &cashAccounts) {
    if (Json *open = openSessionOf(device)) return *open;
    const Json &drawer = cashAccounts.is_array() && !cashAccounts.empty() ? cashAccounts.front() : Json();
    return device.openShift(0, nullptr, jsonField(drawer, "id"), jsonField(drawer, "name"));
}

// A restaurant bill as the document the shift counts: its total, guest and payments that stand.
Json billAsDocument(const Json &bill) {
    Json payments = Json::array();
    for (const Json &payment : jsonField(bill, "payments")) {
        if (asString(jsonField(payment, "status")) != "VOIDED") payments.push_back(payment);
    }
    return Json{{"grand_total", jsonField(bill, "grand_total")},
                {"customer_name", jsonField(bill, "customer_name")},
                {"payments", std::move(payments)}};
}

}  // namespace

Json demoCatalog() {
    Json catalog = GeneratedCatalog{}.reply();
    // The demo fetches nothing from other hosts: its products and groups come without pictures.
    for (const char *list : {"items", "groups"}) {
        for (Json &entry : catalog[list]) entry["image_url"] = nullptr;
    }
    // The store's tax is the rate its products are sold at.
    catalog["settings"]["default_tax_rate"] = jsonField(catalog["items"][0], "tax_rate");
    catalog["company"] = {{"name", "Corner Shop"},
                          {"tax_number", "123456789"},
                          {"vat_number", "123456789"},
                          {"currency_symbol", "₪"},
                          {"address", "1 Market Street"}};
    Json templates = Json::array();
    int id = 1;
    for (const char *lang : {"ar", "en", "he"}) {
        for (const char *kind : {"invoice", "return"}) {
            templates.push_back({{"id", id++}, {"name", std::string("Receipt ") + lang}, {"doc_type", kind},
                                 {"paper_size", "80mm"}, {"lang", lang}, {"is_default", true},
                                 {"definition", receiptDefinition()}, {"html", nullptr}});
        }
    }
    catalog["print_templates"] = std::move(templates);
    return catalog;
}

DemoTenant installDemoTenant(TenantStandIn &api) {
    DemoTenant demo;
    demo.device = std::make_shared<DeviceTenant>();
    demo.device->cashier = fullCashier();
    demo.device->otherUsers.push_back({QStringLiteral("cashier2"), QStringLiteral("s3cret pass"), QStringLiteral("Omar"), plainCashier()});
    demo.device->otherUsers.push_back(demoRestaurantUser());
    demo.device->services = Json::array({"pos", "sales"});
    demo.device->permissions = Json::array(
        {"pos.sell", "sales.sessions.view", "sales.sessions.update", "settings.company.view"});
    // The accounting module's screens.
    demo.device->services.push_back("accounting");
    for (const char *right : {"accounting.chart.view", "accounting.chart.create", "accounting.chart.update",
                              "accounting.ledger_statements.view", "treasury.reports.view", "reports.financial.view",
                              "treasury.cash_accounts.view", "treasury.cash_accounts.create", "treasury.cash_accounts.update"}) {
        demo.device->permissions.push_back(right);
    }
    demo.vendor = std::make_shared<VendorWeb>();
    demo.sales = std::make_shared<SyncTenant>();
    demo.sales->bootstrap = demoCatalog();
    // The number on a till's slip is the one its shift lists and the back office shows.
    demo.sales->keepsLocalNumbers = true;
    demo.backOffice = std::make_shared<SessionsTenant>();
    demo.backOffice->cashAccounts = Json::array({{{"id", 12}, {"name", "الصندوق الرئيسي"}, {"type", "cashbox"}, {"default_for", Json::array({"pos"})}}});
    demo.device->cashAccounts = demo.backOffice->cashAccounts;
    demo.settings = std::make_shared<SettingsTenant>();

    // Sign-in, device settings, the till's shifts, quick products, the vendor's web service, the
    // catalog and the upload of sales; the back office's sessions and the company settings.
    installDeviceRoutes(api, demo.device);
    installVendorWebRoutes(api, demo.vendor);
    const StandInHandler shiftActions = api.handler("POST", kApi + QStringLiteral("/pos/sync"));
    installSyncRoutes(api, demo.sales);
    const StandInHandler documents = api.handler("POST", kApi + QStringLiteral("/pos/sync"));
    installSessionRoutes(api, demo.backOffice);
    installSettingsRoutes(api, demo.settings);

    // Each document the server takes for the first time counts in the shift open at the time.
    std::shared_ptr<DeviceTenant> device = demo.device;
    std::shared_ptr<SyncTenant> sales = demo.sales;
    const StandInHandler counted = [documents, device, sales](const StandInRequest &request) {
        const Json body = request.json();
        std::map<QString, int> before = sales->createdByClientId;
        StandInReply reply = documents(request);
        Json *open = openSessionOf(*device);
        if (!open) return reply;
        for (const char *list : {"invoices", "returns"}) {
            for (const Json &document : jsonField(body, list)) {
                const QString uuid = QString::fromStdString(asString(jsonField(document, "client_uuid")));
                if (sales->createdByClientId[uuid] <= before[uuid]) continue;
                const SyncTenant::Document &held = sales->documents.at(uuid);
                countDocument(*open, document, std::string(list) == "returns", held.id, held.number);
            }
        }
        return reply;
    };
    installTillSyncRoute(api, counted, shiftActions);

    // A standalone receipt the server takes for the first time counts in the shift open then.
    const StandInHandler receipts = api.handler("POST", kApi + QStringLiteral("/receipts"));
    api.route("POST", kApi + QStringLiteral("/receipts"), [receipts, device, sales](const StandInRequest &request) {
        const QString uuid = QString::fromStdString(asString(jsonField(request.json(), "client_uuid")));
        const bool known = sales->receipts.count(uuid) > 0;
        StandInReply reply = receipts(request);
        Json *open = openSessionOf(*device);
        const auto held = sales->receipts.find(uuid);
        if (!known && held != sales->receipts.end() && open) countReceipt(*open, held->second);
        return reply;
    });

    // The restaurant user downloads the menu in place of the shop's catalog.
    const StandInHandler catalog = api.handler("GET", kApi + QStringLiteral("/pos/bootstrap"));
    const Json menu = demoRestaurantCatalog();
    api.route("GET", kApi + QStringLiteral("/pos/bootstrap"), [catalog, device, sales, menu](const StandInRequest &request) {
        const QByteArray bearer = request.header("Authorization").value_or(QByteArray()).mid(7);
        if (device->tokenUsers.value(QString::fromUtf8(bearer)) != QLatin1String(DemoRestaurant::kUser))
            return catalog(request);
        Json shop = std::move(sales->bootstrap);
        sales->bootstrap = menu;
        StandInReply reply = catalog(request);
        sales->bootstrap = std::move(shop);
        return reply;
    });
    demo.restaurant = std::make_shared<RestaurantTenant>();
    demo.restaurant->bootstrap = demoRestaurantConfig();
    addDemoRestaurantDevices(*demo.restaurant);
    demo.restaurant->reports = demoRestaurantReports();
    demo.restaurant->deviceUuidOf = [device](const StandInRequest &request) {
        return device->deviceUuids.value(QString::fromUtf8(request.header("X-Device-Token").value_or(QByteArray())));
    };
    installRestaurantRoutes(api, demo.restaurant);

    // A bill the server posts for the first time counts in the hub till's shift, which opens on
    // that first operation when none is open (the checkout says so).
    std::shared_ptr<RestaurantTenant> restaurant = demo.restaurant;
    std::shared_ptr<SessionsTenant> accounts = demo.backOffice;
    const StandInHandler hubSync = api.handler("POST", kApi + QStringLiteral("/hub/sync"));
    api.route("POST", kApi + QStringLiteral("/hub/sync"), [hubSync, device, restaurant, accounts](const StandInRequest &request) {
        const std::map<QString, int> before = restaurant->invoicesMade;
        StandInReply reply = hubSync(request);
        if (reply.status != 200) return reply;
        const Json body = request.json();
        for (const Json &bill : jsonField(body, "bills")) {
            const QString uuid = QString::fromStdString(asString(jsonField(bill, "uuid")));
            const auto made = restaurant->invoicesMade.find(uuid);
            const auto was = before.find(uuid);
            if (made == restaurant->invoicesMade.end() || (was != before.end() && made->second <= was->second)) continue;
            const RestaurantTenant::Invoice &invoice = restaurant->invoices.at(uuid);
            countDocument(shiftOpenedOnFirstUse(*device, accounts->cashAccounts), billAsDocument(bill), false, invoice.id,
                          invoice.number);
        }
        return reply;
    });

    // The back office lists the till's shifts and the sessions it opened itself, newest first.
    std::shared_ptr<SessionsTenant> backOffice = demo.backOffice;
    auto openedHere = std::make_shared<std::set<std::int64_t>>();
    const StandInHandler open = api.handler("POST", kApi + QStringLiteral("/pos-sessions"));
    api.route("POST", kApi + QStringLiteral("/pos-sessions"), [open, openedHere](const StandInRequest &request) {
        StandInReply reply = open(request);
        if (reply.status == 201) {
            const Json envelope = Json::parse(reply.body.toStdString(), nullptr, false);
            openedHere->insert(asInt(jsonField(jsonField(envelope, "data"), "id")));
        }
        return reply;
    });
    const StandInHandler list = api.handler("GET", kApi + QStringLiteral("/pos-sessions"));
    api.route("GET", kApi + QStringLiteral("/pos-sessions"), [list, device, backOffice, openedHere](const StandInRequest &request) {
        Json rows = Json::array();
        for (const Json &kept : backOffice->sessions) {
            if (openedHere->count(asInt(jsonField(kept, "id")))) rows.push_back(kept);
        }
        for (auto it = device->sessions.rbegin(); it != device->sessions.rend(); ++it) {
            Json row = *it;
            row["cashier_id"] = 7;
            row["invoices_count"] = asInt(jsonField(row, "invoices_count"));
            row["sales_total"] = amountOf(jsonField(row, "sales_total"));
            rows.push_back(std::move(row));
        }
        std::stable_sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) {
            return asString(jsonField(a, "opened_at")) > asString(jsonField(b, "opened_at"));
        });
        backOffice->sessions = std::move(rows);
        return list(request);
    });
    return demo;
}

}  // namespace kelu
