#include "presentation/erp/erp_routes.h"

#include "presentation/erp/accounting_routes.h"
#include "presentation/erp/customers_routes.h"
#include "presentation/erp/erp_route_rows.h"
#include "presentation/erp/inventory_routes.h"

#include <charconv>

namespace kelu {

namespace {

const ErpRouteRow kErpRows[] = {
    {"/erp", "", "/erp/dashboard"},
    {"/erp/dashboard", "DashboardScreen", "لوحة المعلومات"},
    {"/erp/users", "UsersListScreen", "المستخدمون"},
    {"/erp/users/new", "UserFormScreen", "مستخدم جديد"},
    {"/erp/users/:id/edit", "UserFormScreen", "تعديل مستخدم", RouteArg::lenientId},
    {"/erp/products", "ProductsListScreen", "الأصناف"},
    {"/erp/products/new", "ProductFormScreen", "صنف جديد"},
    {"/erp/products/:id/edit", "ProductFormScreen", "تعديل صنف", RouteArg::lenientId},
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
    {"/erp/promotions/:id/edit", "PromotionFormScreen", "تعديل عرض", RouteArg::lenientId},
    {"/erp/invoices", "InvoicesListScreen", "الفواتير"},
    {"/erp/invoices/new", "SalesDocFormScreen", "فاتورة جديدة"},
    {"/erp/invoices/:id", "InvoiceDetailScreen", "فاتورة", RouteArg::id},
    {"/erp/invoices/:id/edit", "SalesDocFormScreen", "تعديل فاتورة", RouteArg::id},
    {"/erp/returns", "ReturnsListScreen", "المرتجعات"},
    {"/erp/returns/new", "SalesDocFormScreen", "مرتجع جديد", RouteArg::lenientQuery, "invoice", true},
    {"/erp/returns/:id", "ReturnDetailScreen", "مرتجع", RouteArg::id},
    {"/erp/returns/:id/edit", "SalesDocFormScreen", "تعديل مرتجع", RouteArg::id, "", true},
    {"/erp/receipts", "ReceiptsListScreen", "سندات قبض الكاشير"},
    {"/erp/receipts/:id", "ReceiptDetailScreen", "سند قبض", RouteArg::id},
    {"/erp/reports/by-cashier", "CashierReportScreen", "تقرير حسب المستخدم"},
    {"/erp/reports/sales-by-period", "SalesReportScreen", "المبيعات حسب الفترة"},
    {"/erp/reports/product-quantities", "ProductQtyReportScreen", "المبيعات حسب الصنف"},
    {"/erp/shifts", "ShiftsListScreen", "الورديات"},
    {"/erp/shifts/:id", "ShiftDetailScreen", "وردية", RouteArg::id},
    {"/erp/settings/store", "StoreSettingsScreen", "إعدادات المتجر"},
    {"/erp/settings/pos", "PosSettingsScreen", "إعدادات نقاط البيع"},
    {"/erp/settings/app", "AppSettingsScreen", "إعدادات التطبيق"},
    {"/erp/approvals", "ApprovalsScreen", "الموافقات"},
    {"/erp/treasury/cheques-due", "ChequesDueScreen", "الشيكات المستحقة"},
    {"/erp/treasury/field-receipt", "FieldReceiptScreen", "سند قبض ميداني", RouteArg::lenientQuery, "party"},
};

// The module prefix whose routes its module has not declared yet.
struct Module {
    const char *prefix;
    const char *screen;
    const char *title;
};
const Module kModules[] = {
    {"/erp/customers", "CustomersModule", "الحسابات"},
};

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
    if (matchRouteRows(kErpRows, location, path, route)) return route;
    if (matchRouteRows(accountingRoutes(), location, path, route)) return route;
    if (matchRouteRows(inventoryRoutes(), location, path, route)) return route;
    if (matchRouteRows(customersRoutes(), location, path, route)) return route;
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
