#include "presentation/erp/erp_menu.h"

#include "core/l10n/erp_texts.h"

#include <array>
#include <functional>

namespace kelu {

namespace {

// One condition term: a permission to hold, a feature to have or an advanced part to show.
struct Term {
    enum Kind { can, feature, advanced } kind;
    const char *key;
};

// The section, label and group are keys of the back office's text table.
struct MenuRow {
    const char *section;
    const char *icon;
    const char *label;
    const char *route;
    std::array<Term, 2> terms;
    int termCount;
    bool hub;
    const char *group;
};

constexpr Term can(const char *key) { return {Term::can, key}; }
constexpr Term feature(const char *key) { return {Term::feature, key}; }
constexpr Term advanced(const char *key) { return {Term::advanced, key}; }

constexpr MenuRow one(const char *section, const char *icon, const char *label, const char *route,
                  Term term, bool hub = false, const char *group = "") {
    return {section, icon, label, route, {term, term}, 1, hub, group};
}
constexpr MenuRow two(const char *section, const char *icon, const char *label, const char *route,
                  Term first, Term second) {
    return {section, icon, label, route, {first, second}, 2, false, ""};
}

constexpr const char *kMain = "erpSectionMain";
constexpr const char *kItems = "erpSectionItems";
constexpr const char *kAccounts = "erpSectionAccounts";
constexpr const char *kSales = "erpSectionSales";
constexpr const char *kPurchases = "erpSectionPurchases";
constexpr const char *kDocuments = "erpSectionDocuments";
constexpr const char *kPos = "erpSectionPos";
constexpr const char *kReports = "erpSectionReports";
constexpr const char *kAdvanced = "erpSectionAdvanced";
constexpr const char *kSettings = "erpSectionSettings";
constexpr const char *kStock = "erpGroupStock";

constexpr bool H = true;

const MenuRow kMenuRows[] = {
    one(kMain, "dashboard", "erpDashboard", "/erp/dashboard", can("reports.dashboard.view"), H),
    one(kMain, "verified", "erpApprovals", "/erp/approvals", can("platform.approvals.view")),
    one(kItems, "inventory", "erpItemsList", "/erp/products", can("catalog.items.view"), H),
    one(kItems, "category", "erpItemGroups", "/erp/groups", can("catalog.groups.view")),
    one(kItems, "factory", "erpBrands", "/erp/brands", can("catalog.items.view")),
    one(kItems, "ruler", "erpUnits", "/erp/units", can("catalog.items.view")),
    one(kItems, "tune", "erpVariantAttributes", "/erp/variant-attributes", can("catalog.items.view")),
    two(kItems, "sell", "erpPriceLists", "/erp/price-lists", can("catalog.price_lists.view"),
        advanced("price_lists")),
    two(kItems, "checklist", "erpOptionTemplates", "/erp/option-templates", can("catalog.items.view"),
        feature("restaurant")),
    one(kItems, "warehouse", "erpStockSummary", "/erp/inventory", can("inventory.balances.view"), false, kStock),
    one(kItems, "layers", "erpItemBalances", "/erp/inventory/stocks", can("inventory.balances.view"), H, kStock),
    one(kItems, "timeline", "erpItemMovement", "/erp/inventory/movements", can("inventory.balances.view"), false, kStock),
    one(kItems, "building", "erpWarehouses", "/erp/inventory/warehouses", can("inventory.warehouses.view"), false, kStock),
    one(kItems, "fact_check", "erpStockCounts", "/erp/inventory/counts", can("inventory.counts.view"), false, kStock),
    one(kItems, "swap", "erpInternalTransfers", "/erp/inventory/transfers", can("inventory.transfers.view"), false, kStock),
    one(kItems, "bar_chart", "erpStockReports", "/erp/inventory/reports", can("inventory.reports.view"), false, kStock),
    one(kItems, "settings", "erpStockSettings", "/erp/inventory/settings", can("inventory.warehouses.update"), false, kStock),
    one(kAccounts, "people", "erpAccountsList", "/erp/customers", can("parties.parties.view"), H),
    one(kAccounts, "person_add", "erpNewAccount", "/erp/customers/new", can("parties.parties.view")),
    one(kAccounts, "receipt_long", "erpStatement", "/erp/accounting/statement", can("accounting.ledger_statements.view"), H),
    one(kAccounts, "payments", "erpCashboxes", "/erp/accounting/cashboxes", can("treasury.cash_accounts.view")),
    one(kAccounts, "map", "erpAreas", "/erp/areas", can("parties.parties.view")),
    one(kAccounts, "groups", "erpPartyGroups", "/erp/party-groups", can("parties.parties.view")),
    two(kAccounts, "badge", "erpSalesmen", "/erp/salesmen", can("parties.parties.view"), advanced("salesmen")),
    one(kSales, "receipt_long", "erpInvoices", "/erp/invoices", can("sales.documents.view"), H),
    one(kSales, "assignment_return", "erpReturns", "/erp/returns", can("sales.documents.view"), H),
    one(kPurchases, "truck", "erpSuppliers", "/erp/inventory/suppliers", can("purchasing.documents.view")),
    one(kPurchases, "cart", "erpPurchaseInvoices", "/erp/inventory/purchases", can("purchasing.documents.view"), H),
    one(kPurchases, "assignment_return", "erpPurchaseReturns", "/erp/inventory/purchase-returns", can("purchasing.documents.view")),
    one(kDocuments, "request_quote", "erpCashierReceipts", "/erp/receipts", can("treasury.vouchers.view")),
    one(kDocuments, "call_received", "erpReceiptVouchers", "/erp/accounting/receipts", can("treasury.vouchers.view"), H),
    one(kDocuments, "call_made", "erpPaymentVouchers", "/erp/accounting/payments", can("treasury.vouchers.view"), H),
    two(kDocuments, "badge", "erpFieldReceipt", "/erp/treasury/field-receipt", can("treasury.vouchers.create"),
        can("treasury.vouchers.post")),
    one(kDocuments, "sync_alt", "erpTransfers", "/erp/accounting/transfers", can("treasury.transfers.view")),
    one(kDocuments, "event_busy", "erpChequesDue", "/erp/treasury/cheques-due", can("treasury.reports.view")),
    one(kDocuments, "wallet", "erpCashPosition", "/erp/accounting/balances", can("treasury.reports.view"), H),
    one(kPos, "schedule", "erpShifts", "/erp/shifts", can("sales.sessions.view"), H),
    one(kPos, "local_offer", "erpPromotions", "/erp/promotions", can("catalog.promotions.view")),
    one(kPos, "grid", "erpQuickProducts", "/erp/quick-products", can("catalog.quick_products.view")),
    two(kPos, "app_settings", "erpPosSettings", "/erp/settings/pos", can("settings.company.view"), feature("pos")),
    one(kReports, "bar_chart", "erpReportByUser", "/erp/reports/by-cashier", can("reports.builder.view")),
    one(kReports, "insights", "erpSalesByPeriod", "/erp/reports/sales-by-period", can("reports.builder.view"), H),
    one(kReports, "inventory", "erpSalesByItem", "/erp/reports/product-quantities", can("reports.builder.view")),
    one(kReports, "bank", "erpFinancialReports", "/erp/accounting", can("reports.financial.view")),
    two(kAdvanced, "account_tree", "erpChartOfAccounts", "/erp/accounting/accounts", advanced("advanced_accounting"),
        can("accounting.chart.view")),
    two(kAdvanced, "checklist", "erpOpeningBalances", "/erp/accounting/opening-balances",
        advanced("advanced_accounting"), can("accounting.journal.view")),
    one(kSettings, "storefront", "erpStoreSettings", "/erp/settings/store", can("settings.company.view")),
    one(kSettings, "people", "erpUsers", "/erp/users", can("users.users.view"), H),
};

std::string menuText(const char *key) { return ErpTexts::text(key).toStdString(); }

bool holds(const AppSession *session, const Term &term) {
    switch (term.kind) {
    case Term::can: return session && session->can(term.key);
    case Term::feature: return session && session->hasFeature(term.key);
    case Term::advanced: return !session || session->showsAdvanced(term.key);
    }
    return false;
}

}  // namespace

std::vector<ErpMenuSection> erpMenuSections(const AppSession *session) {
    std::vector<ErpMenuSection> sections;
    const bool advancedAccounting = !session || session->showsAdvanced("advanced_accounting");
    std::string_view sectionKey;
    for (const MenuRow &row : kMenuRows) {
        if (sections.empty() || sectionKey != row.section) {
            if (!sections.empty() && sections.back().items.empty()) sections.pop_back();
            sections.push_back({menuText(row.section), {}});
            sectionKey = row.section;
        }
        if (std::string_view(row.section) == kAdvanced && !advancedAccounting) continue;
        bool visible = true;
        for (int i = 0; i < row.termCount && visible; ++i) visible = holds(session, row.terms[i]);
        if (visible) {
            const std::string group = std::string_view(row.group).empty() ? std::string() : menuText(row.group);
            sections.back().items.push_back({row.icon, menuText(row.label), row.route, row.hub, group});
        }
    }
    if (!sections.empty() && sections.back().items.empty()) sections.pop_back();
    return sections;
}

std::vector<ErpMenuItem> erpHubShortcuts(const AppSession *session) {
    const std::vector<ErpMenuSection> sections = erpMenuSections(session);
    std::vector<ErpMenuItem> shortcuts;
    for (const ErpMenuSection &section : sections) {
        for (const ErpMenuItem &item : section.items) {
            if (item.hub) shortcuts.push_back(item);
        }
    }
    if (shortcuts.empty()) {
        for (const ErpMenuSection &section : sections) shortcuts.push_back(section.items.front());
    }
    return shortcuts;
}

bool erpMenuOpens(const AppSession *session, std::string_view path) {
    for (const ErpMenuSection &section : erpMenuSections(session)) {
        for (const ErpMenuItem &item : section.items) {
            if (path == item.route) return true;
            if (path.size() > item.route.size() && path.substr(0, item.route.size()) == item.route &&
                path[item.route.size()] == '/') {
                return true;
            }
        }
    }
    return false;
}

std::size_t erpMenuItemCount(const std::vector<ErpMenuSection> &sections) {
    std::size_t count = 0;
    for (const ErpMenuSection &section : sections) count += section.items.size();
    return count;
}

}  // namespace kelu
