#include "presentation/erp/erp_routes.h"

#include <charconv>
#include <vector>

namespace kelu {

namespace {

enum class Arg { none, id, lenientId, lenientQuery };

struct Row {
    const char *pattern;
    const char *screen;  // empty: a redirect
    const char *title;   // or the redirect's target
    Arg arg = Arg::none;
    const char *query = "";
    bool returnFlag = false;
};

const Row kRows[] = {
    {"/erp", "", "/erp/dashboard"},
    {"/erp/dashboard", "DashboardScreen", "لوحة المعلومات"},
    {"/erp/users", "UsersListScreen", "المستخدمون"},
    {"/erp/users/new", "UserFormScreen", "مستخدم جديد"},
    {"/erp/users/:id/edit", "UserFormScreen", "تعديل مستخدم", Arg::lenientId},
    {"/erp/products", "ProductsListScreen", "الأصناف"},
    {"/erp/products/new", "ProductFormScreen", "صنف جديد"},
    {"/erp/products/:id/edit", "ProductFormScreen", "تعديل صنف", Arg::lenientId},
    {"/erp/groups", "GroupsScreen", "مجموعات الأصناف"},
    {"/erp/brands", "BrandsScreen", "الشركات المصنّعة"},
    {"/erp/units", "UnitsScreen", "الوحدات"},
    {"/erp/variant-attributes", "VariantAttributesScreen", "خصائص المتغيّرات"},
    {"/erp/areas", "AreasScreen", "المناطق"},
    {"/erp/party-groups", "PartyGroupsScreen", "مجموعات الحسابات"},
    {"/erp/salesmen", "SalesmenScreen", "المندوبون"},
    {"/erp/price-types", "", "/erp/price-lists"},
    {"/erp/price-lists", "PriceListsScreen", "قوائم الأسعار"},
    {"/erp/option-templates", "OptionTemplatesScreen", "مكتبة الخيارات"},
    {"/erp/quick-products", "QuickProductsScreen", "المنتجات السريعة"},
    {"/erp/promotions", "PromotionsListScreen", "العروض"},
    {"/erp/promotions/new", "PromotionFormScreen", "عرض جديد"},
    {"/erp/promotions/:id/edit", "PromotionFormScreen", "تعديل عرض", Arg::lenientId},
    {"/erp/invoices", "InvoicesListScreen", "الفواتير"},
    {"/erp/invoices/new", "SalesDocFormScreen", "فاتورة جديدة"},
    {"/erp/invoices/:id", "InvoiceDetailScreen", "فاتورة", Arg::id},
    {"/erp/invoices/:id/edit", "SalesDocFormScreen", "تعديل فاتورة", Arg::id},
    {"/erp/returns", "ReturnsListScreen", "المرتجعات"},
    {"/erp/returns/new", "SalesDocFormScreen", "مرتجع جديد", Arg::lenientQuery, "invoice", true},
    {"/erp/returns/:id", "ReturnDetailScreen", "مرتجع", Arg::id},
    {"/erp/returns/:id/edit", "SalesDocFormScreen", "تعديل مرتجع", Arg::id, "", true},
    {"/erp/receipts", "ReceiptsListScreen", "سندات قبض الكاشير"},
    {"/erp/receipts/:id", "ReceiptDetailScreen", "سند قبض", Arg::id},
    {"/erp/reports/by-cashier", "CashierReportScreen", "تقرير حسب المستخدم"},
    {"/erp/reports/sales-by-period", "SalesReportScreen", "المبيعات حسب الفترة"},
    {"/erp/reports/product-quantities", "ProductQtyReportScreen", "المبيعات حسب الصنف"},
    {"/erp/shifts", "ShiftsListScreen", "الورديات"},
    {"/erp/shifts/:id", "ShiftDetailScreen", "وردية", Arg::id},
    {"/erp/settings/store", "StoreSettingsScreen", "إعدادات المتجر"},
    {"/erp/settings/pos", "PosSettingsScreen", "إعدادات نقاط البيع"},
    {"/erp/settings/app", "AppSettingsScreen", "إعدادات التطبيق"},
    {"/erp/approvals", "ApprovalsScreen", "الموافقات"},
    {"/erp/treasury/cheques-due", "ChequesDueScreen", "الشيكات المستحقة"},
    {"/erp/treasury/field-receipt", "FieldReceiptScreen", "سند قبض ميداني", Arg::lenientQuery, "party"},
};

// The module prefixes whose routes their modules declare.
struct Module {
    const char *prefix;
    const char *screen;
    const char *title;
};
const Module kModules[] = {
    {"/erp/customers", "CustomersModule", "الحسابات"},
    {"/erp/accounting", "AccountingModule", "المحاسبة"},
    {"/erp/inventory", "InventoryModule", "المخزون"},
};

std::vector<std::string_view> segments(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 1;
    while (start <= path.size()) {
        const std::size_t end = path.find('/', start);
        const std::size_t stop = end == std::string_view::npos ? path.size() : end;
        parts.push_back(path.substr(start, stop - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

// Whether the path fits the pattern; `param` receives the text of ":id".
bool fits(std::string_view pattern, std::string_view path, std::string_view &param) {
    const auto want = segments(pattern);
    const auto have = segments(path);
    if (want.size() != have.size()) return false;
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (!want[i].empty() && want[i].front() == ':') {
            if (have[i].empty()) return false;
            param = have[i];
        } else if (want[i] != have[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::int64_t> parseId(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<std::string> queryValue(std::string_view location, std::string_view key) {
    const std::size_t mark = location.find('?');
    if (mark == std::string_view::npos) return std::nullopt;
    std::string_view query = location.substr(mark + 1);
    if (const std::size_t hash = query.find('#'); hash != std::string_view::npos) {
        query = query.substr(0, hash);
    }
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const std::size_t eq = pair.find('=');
        if (pair.substr(0, eq) == key) {
            return std::string(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
        }
        if (amp == std::string_view::npos) break;
        query = query.substr(amp + 1);
    }
    return std::nullopt;
}

ErpRoute matchErpRoute(std::string_view location) {
    std::string_view path = location.substr(0, location.find_first_of("?#"));
    if (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    ErpRoute route;
    for (const Row &row : kRows) {
        std::string_view param;
        if (!fits(row.pattern, path, param)) continue;
        route.pattern = row.pattern;
        if (std::string_view(row.screen).empty()) {
            route.kind = ErpRoute::Kind::redirect;
            route.redirect = row.title;
            return route;
        }
        route.kind = ErpRoute::Kind::screen;
        route.screen = row.screen;
        route.title = row.title;
        route.returnFlag = row.returnFlag;
        switch (row.arg) {
        case Arg::none: break;
        case Arg::id:
            route.id = parseId(param);
            // A record address whose id is no number names no record.
            if (!route.id) {
                route = ErpRoute{};
                route.pattern = row.pattern;
            }
            break;
        case Arg::lenientId: route.id = parseId(param); break;
        case Arg::lenientQuery:
            if (const auto value = queryValue(location, row.query)) route.id = parseId(*value);
            break;
        }
        return route;
    }
    for (const Module &module : kModules) {
        const std::string_view prefix = module.prefix;
        if (path == prefix || (path.size() > prefix.size() && path.substr(0, prefix.size()) == prefix &&
                               path[prefix.size()] == '/')) {
            route.kind = ErpRoute::Kind::screen;
            route.pattern = module.prefix;
            route.screen = module.screen;
            route.title = module.title;
            return route;
        }
    }
    return route;
}

}  // namespace kelu
