#include "presentation/erp/erp_menu.h"

#include <array>
#include <functional>

namespace kelu {

namespace {

// One condition term: a permission to hold, a feature to have or an advanced part to show.
struct Term {
    enum Kind { can, feature, advanced } kind;
    const char *key;
};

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

constexpr const char *kMain = "الرئيسية";
constexpr const char *kItems = "الأصناف";
constexpr const char *kAccounts = "الحسابات";
constexpr const char *kSales = "المبيعات";
constexpr const char *kPurchases = "المشتريات";
constexpr const char *kDocuments = "المستندات";
constexpr const char *kPos = "نقطة البيع";
constexpr const char *kReports = "التقارير";
constexpr const char *kAdvanced = "المحاسبة المتقدمة";
constexpr const char *kSettings = "الإعدادات";
constexpr const char *kStock = "المخزون";

constexpr bool H = true;

const MenuRow kMenuRows[] = {
    one(kMain, "dashboard", "لوحة المعلومات", "/erp/dashboard", can("reports.dashboard.view"), H),
    one(kMain, "verified", "الموافقات", "/erp/approvals", can("platform.approvals.view")),
    one(kItems, "inventory", "الأصناف", "/erp/products", can("catalog.items.view"), H),
    one(kItems, "category", "مجموعات الأصناف", "/erp/groups", can("catalog.groups.view")),
    one(kItems, "factory", "الشركات المصنّعة", "/erp/brands", can("catalog.items.view")),
    one(kItems, "ruler", "الوحدات", "/erp/units", can("catalog.items.view")),
    one(kItems, "tune", "خصائص المتغيّرات", "/erp/variant-attributes", can("catalog.items.view")),
    two(kItems, "sell", "قوائم الأسعار", "/erp/price-lists", can("catalog.price_lists.view"),
        advanced("price_lists")),
    two(kItems, "checklist", "مكتبة الخيارات", "/erp/option-templates", can("catalog.items.view"),
        feature("restaurant")),
    one(kItems, "warehouse", "ملخص المخزون", "/erp/inventory", can("inventory.balances.view"), false, kStock),
    one(kItems, "layers", "أرصدة الأصناف", "/erp/inventory/stocks", can("inventory.balances.view"), H, kStock),
    one(kItems, "timeline", "كشف حركة صنف", "/erp/inventory/movements", can("inventory.balances.view"), false, kStock),
    one(kItems, "building", "المستودعات", "/erp/inventory/warehouses", can("inventory.warehouses.view"), false, kStock),
    one(kItems, "fact_check", "الجرد", "/erp/inventory/counts", can("inventory.counts.view"), false, kStock),
    one(kItems, "swap", "النقل الداخلي", "/erp/inventory/transfers", can("inventory.transfers.view"), false, kStock),
    one(kItems, "bar_chart", "تقارير المخزون", "/erp/inventory/reports", can("inventory.reports.view"), false, kStock),
    one(kItems, "settings", "إعدادات المخزون", "/erp/inventory/settings", can("inventory.warehouses.update"), false, kStock),
    one(kAccounts, "people", "الحسابات", "/erp/customers", can("parties.parties.view"), H),
    one(kAccounts, "person_add", "حساب جديد", "/erp/customers/new", can("parties.parties.view")),
    one(kAccounts, "receipt_long", "كشف حساب", "/erp/accounting/statement", can("accounting.ledger_statements.view"), H),
    one(kAccounts, "payments", "الصناديق", "/erp/accounting/cashboxes", can("treasury.cash_accounts.view")),
    one(kAccounts, "map", "المناطق", "/erp/areas", can("parties.parties.view")),
    one(kAccounts, "groups", "مجموعات الحسابات", "/erp/party-groups", can("parties.parties.view")),
    two(kAccounts, "badge", "المندوبون", "/erp/salesmen", can("parties.parties.view"), advanced("salesmen")),
    one(kSales, "receipt_long", "الفواتير", "/erp/invoices", can("sales.documents.view"), H),
    one(kSales, "assignment_return", "المرتجعات", "/erp/returns", can("sales.documents.view"), H),
    one(kPurchases, "truck", "الموردون", "/erp/inventory/suppliers", can("purchasing.documents.view")),
    one(kPurchases, "cart", "فواتير المشتريات", "/erp/inventory/purchases", can("purchasing.documents.view"), H),
    one(kPurchases, "assignment_return", "مرتجعات المشتريات", "/erp/inventory/purchase-returns", can("purchasing.documents.view")),
    one(kDocuments, "request_quote", "سندات قبض الكاشير", "/erp/receipts", can("treasury.vouchers.view")),
    one(kDocuments, "call_received", "سندات القبض", "/erp/accounting/receipts", can("treasury.vouchers.view"), H),
    one(kDocuments, "call_made", "سندات الصرف", "/erp/accounting/payments", can("treasury.vouchers.view"), H),
    two(kDocuments, "badge", "سند قبض ميداني", "/erp/treasury/field-receipt", can("treasury.vouchers.create"),
        can("treasury.vouchers.post")),
    one(kDocuments, "sync_alt", "التحويلات", "/erp/accounting/transfers", can("treasury.transfers.view")),
    one(kDocuments, "event_busy", "الشيكات المستحقة", "/erp/treasury/cheques-due", can("treasury.reports.view")),
    one(kDocuments, "wallet", "موقف النقدية", "/erp/accounting/balances", can("treasury.reports.view"), H),
    one(kPos, "schedule", "الورديات", "/erp/shifts", can("sales.sessions.view"), H),
    one(kPos, "local_offer", "العروض", "/erp/promotions", can("catalog.promotions.view")),
    one(kPos, "grid", "المنتجات السريعة", "/erp/quick-products", can("catalog.quick_products.view")),
    two(kPos, "app_settings", "إعدادات نقاط البيع", "/erp/settings/pos", can("settings.company.view"), feature("pos")),
    one(kReports, "bar_chart", "تقرير حسب المستخدم", "/erp/reports/by-cashier", can("reports.builder.view")),
    one(kReports, "insights", "المبيعات حسب الفترة", "/erp/reports/sales-by-period", can("reports.builder.view"), H),
    one(kReports, "inventory", "المبيعات حسب الصنف", "/erp/reports/product-quantities", can("reports.builder.view")),
    one(kReports, "bank", "التقارير المالية", "/erp/accounting", can("reports.financial.view")),
    two(kAdvanced, "account_tree", "دليل الحسابات", "/erp/accounting/accounts", advanced("advanced_accounting"),
        can("accounting.chart.view")),
    two(kAdvanced, "checklist", "الأرصدة الافتتاحية", "/erp/accounting/opening-balances",
        advanced("advanced_accounting"), can("accounting.journal.view")),
    one(kSettings, "storefront", "إعدادات المتجر", "/erp/settings/store", can("settings.company.view")),
    one(kSettings, "people", "المستخدمون", "/erp/users", can("users.users.view"), H),
};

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
    for (const MenuRow &row : kMenuRows) {
        if (sections.empty() || sections.back().title != row.section) {
            if (!sections.empty() && sections.back().items.empty()) sections.pop_back();
            sections.push_back({row.section, {}});
        }
        if (std::string_view(row.section) == kAdvanced && !advancedAccounting) continue;
        bool visible = true;
        for (int i = 0; i < row.termCount && visible; ++i) visible = holds(session, row.terms[i]);
        if (visible) sections.back().items.push_back({row.icon, row.label, row.route, row.hub, row.group});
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
