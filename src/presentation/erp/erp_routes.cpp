#include "presentation/erp/erp_routes.h"

#include "core/l10n/erp_texts.h"

#include "presentation/erp/accounting_routes.h"
#include "presentation/erp/customers_routes.h"
#include "presentation/erp/erp_route_rows.h"
#include "presentation/erp/inventory_routes.h"

#include <charconv>

namespace kelu {

namespace {

const ErpRouteRow kErpRows[] = {
    {"/erp", "", "/erp/dashboard"},
    {"/erp/dashboard", "DashboardScreen", "erpDashboard"},
    {"/erp/users", "UsersListScreen", "erpUsers"},
    {"/erp/users/new", "UserFormScreen", "erpNewUser"},
    {"/erp/users/:id/edit", "UserFormScreen", "erpEditUser", RouteArg::lenientId},
    {"/erp/products", "ProductsListScreen", "erpItemsList"},
    {"/erp/products/new", "ProductFormScreen", "erpNewItem"},
    {"/erp/products/:id/edit", "ProductFormScreen", "erpEditItem", RouteArg::lenientId},
    {"/erp/groups", "GroupsScreen", "erpItemGroups"},
    {"/erp/brands", "BrandsScreen", "erpBrands"},
    {"/erp/units", "UnitsScreen", "erpUnits"},
    {"/erp/variant-attributes", "VariantAttributesScreen", "erpVariantAttributes"},
    {"/erp/areas", "AreasScreen", "erpAreas"},
    {"/erp/party-groups", "PartyGroupsScreen", "erpPartyGroups"},
    {"/erp/salesmen", "SalesmenScreen", "erpSalesmen"},
    {"/erp/price-types", "", "/erp/price-lists"},
    {"/erp/price-lists", "PriceListsScreen", "erpPriceLists"},
    {"/erp/option-templates", "OptionTemplatesScreen", "erpOptionTemplates"},
    {"/erp/quick-products", "QuickProductsScreen", "erpQuickProducts"},
    {"/erp/promotions", "PromotionsListScreen", "erpPromotions"},
    {"/erp/promotions/new", "PromotionFormScreen", "erpNewPromotion"},
    {"/erp/promotions/:id/edit", "PromotionFormScreen", "erpEditPromotion", RouteArg::lenientId},
    {"/erp/invoices", "InvoicesListScreen", "erpInvoices"},
    {"/erp/invoices/new", "SalesDocFormScreen", "erpNewInvoice"},
    {"/erp/invoices/:id", "InvoiceDetailScreen", "erpInvoice", RouteArg::id},
    {"/erp/invoices/:id/edit", "SalesDocFormScreen", "erpEditInvoice", RouteArg::id},
    {"/erp/returns", "ReturnsListScreen", "erpReturns"},
    {"/erp/returns/new", "SalesDocFormScreen", "erpNewReturn", RouteArg::lenientQuery, "invoice", true, "invoice"},
    {"/erp/returns/:id", "ReturnDetailScreen", "erpSalesReturn", RouteArg::id},
    {"/erp/returns/:id/edit", "SalesDocFormScreen", "erpEditReturn", RouteArg::id, "", true},
    {"/erp/receipts", "ReceiptsListScreen", "erpCashierReceipts"},
    {"/erp/receipts/:id", "ReceiptDetailScreen", "erpReceiptVoucher", RouteArg::id},
    {"/erp/reports/by-cashier", "CashierReportScreen", "erpReportByUser"},
    {"/erp/reports/sales-by-period", "SalesReportScreen", "erpSalesByPeriod"},
    {"/erp/reports/product-quantities", "ProductQtyReportScreen", "erpSalesByItem"},
    {"/erp/shifts", "ShiftsListScreen", "erpShifts"},
    {"/erp/shifts/:id", "ShiftDetailScreen", "erpShift", RouteArg::id},
    {"/erp/settings/store", "StoreSettingsScreen", "erpStoreSettings"},
    {"/erp/settings/pos", "PosSettingsScreen", "erpPosSettings"},
    {"/erp/settings/app", "AppSettingsScreen", "erpAppSettingsPage"},
    {"/erp/approvals", "ApprovalsScreen", "erpApprovals"},
    {"/erp/treasury/cheques-due", "ChequesDueScreen", "erpChequesDue"},
    {"/erp/treasury/field-receipt", "FieldReceiptScreen", "erpFieldReceipt", RouteArg::lenientQuery, "party"},
};

// The module prefix whose routes its module has not declared yet.
struct Module {
    const char *prefix;
    const char *screen;
    const char *title;  // the title's text key
};
const Module kModules[] = {
    {"/erp/customers", "CustomersModule", "erpAccountsList"},
};

}  // namespace

std::span<const ErpRouteRow> shellRoutes() { return kErpRows; }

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
            route.title = ErpTexts::text(module.title).toStdString();
            return route;
        }
    }
    return route;
}

}  // namespace kelu
