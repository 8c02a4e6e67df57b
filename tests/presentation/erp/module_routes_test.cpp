// The accounting and inventory route tables: every path to its screen and the arguments it
// passes, "new" paths matched before the ":id" paths beside them, query ids that are no number
// left out, and each table's order (the match order) as declared.
#include "presentation/erp/accounting_routes.h"
#include "presentation/erp/erp_routes.h"
#include "presentation/erp/inventory_routes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kelu {

namespace {

using K = ErpRoute::Kind;

struct Case {
    const char *location;
    K kind;
    const char *screen;
    std::optional<std::int64_t> id;
    std::map<std::string, std::int64_t> query = {};
    bool returnFlag = false;
    std::optional<std::string> text = std::nullopt;
};

TEST(ModuleRoutes, PathsOpenTheirScreensWithTheirArguments) {
    const Case cases[] = {
        {"/erp/accounting", K::screen, "AccountingHomeScreen", std::nullopt},
        {"/erp/accounting/accounts/new", K::screen, "AccountFormScreen", std::nullopt},
        {"/erp/accounting/accounts/new?parent=12", K::screen, "AccountFormScreen", std::nullopt, {{"parent", 12}}},
        {"/erp/accounting/accounts/new?parent=", K::screen, "AccountFormScreen", std::nullopt},
        {"/erp/accounting/accounts/7", K::screen, "AccountChildrenScreen", 7},
        {"/erp/accounting/accounts/7/edit", K::screen, "AccountFormScreen", 7},
        {"/erp/accounting/accounts/x", K::notFound, "", std::nullopt},
        {"/erp/accounting/receipts/new?party=5", K::screen, "ReceiptVoucherFormScreen", std::nullopt, {{"party", 5}}},
        {"/erp/accounting/receipts/new?party=abc", K::screen, "ReceiptVoucherFormScreen", std::nullopt},
        {"/erp/accounting/receipts/31", K::screen, "ReceiptVoucherDetailScreen", 31},
        {"/erp/accounting/payments/new", K::screen, "PaymentVoucherFormScreen", std::nullopt},
        {"/erp/accounting/transfers/new", K::screen, "TransferFormScreen", std::nullopt},
        {"/erp/accounting/opening-balances/new", K::screen, "OpeningBalanceFormScreen", std::nullopt},
        {"/erp/accounting/opening-balances/3", K::screen, "OpeningBalanceDetailScreen", 3},
        {"/erp/accounting/statement?account=44", K::screen, "StatementScreen", std::nullopt, {{"account", 44}}},
        {"/erp/accounting/balances", K::screen, "BalancesScreen", std::nullopt},
        {"/erp/accounting/nothing", K::notFound, "", std::nullopt},
        {"/erp/inventory", K::screen, "InventoryHomeScreen", std::nullopt},
        {"/erp/inventory/stocks?warehouse=2", K::screen, "StocksScreen", std::nullopt, {{"warehouse", 2}}},
        {"/erp/inventory/movements?item=900", K::screen, "StockMovementsScreen", std::nullopt, {{"item", 900}}},
        {"/erp/inventory/counts/8", K::screen, "StockCountScreen", 8},
        {"/erp/inventory/suppliers/new", K::screen, "SupplierFormScreen", std::nullopt},
        {"/erp/inventory/suppliers/9", K::screen, "SupplierDetailScreen", 9},
        {"/erp/inventory/suppliers/9/edit", K::screen, "SupplierFormScreen", 9},
        {"/erp/inventory/purchases", K::screen, "PurchasesScreen", std::nullopt},
        {"/erp/inventory/purchases/new", K::screen, "PurchaseFormScreen", std::nullopt},
        {"/erp/inventory/purchases/new?supplier=4", K::screen, "PurchaseFormScreen", std::nullopt, {{"supplier", 4}}},
        {"/erp/inventory/purchases/15", K::screen, "PurchaseDetailScreen", 15},
        {"/erp/inventory/purchase-returns", K::screen, "PurchasesScreen", std::nullopt, {}, true},
        {"/erp/inventory/purchase-returns/new?invoice=x&supplier=4", K::screen, "PurchaseFormScreen", std::nullopt,
         {{"supplier", 4}}, true},
        {"/erp/inventory/purchase-returns/new?supplier=4&invoice=15", K::screen, "PurchaseFormScreen", std::nullopt,
         {{"supplier", 4}, {"invoice", 15}}, true},
        {"/erp/inventory/purchase-returns/15", K::screen, "PurchaseDetailScreen", 15, {}, true},
        {"/erp/inventory/transfers/new", K::screen, "StockTransferFormScreen", std::nullopt},
        {"/erp/inventory/transfers/6", K::screen, "StockTransferDetailScreen", 6},
        {"/erp/inventory/reports", K::screen, "InventoryReportsScreen", std::nullopt},
        {"/erp/inventory/reports?report=valuation", K::screen, "InventoryReportsScreen", std::nullopt, {}, false,
         "valuation"},
        {"/erp/inventory/settings", K::screen, "InventorySettingsScreen", std::nullopt},
    };
    for (const Case &c : cases) {
        const ErpRoute route = matchErpRoute(c.location);
        EXPECT_EQ(route.kind, c.kind) << c.location;
        EXPECT_EQ(route.screen, c.screen) << c.location;
        EXPECT_EQ(route.id, c.id) << c.location;
        EXPECT_EQ(route.query, c.query) << c.location;
        EXPECT_EQ(route.returnFlag, c.returnFlag) << c.location;
        EXPECT_EQ(route.text, c.text) << c.location;
    }
}

std::vector<std::string> patterns(std::span<const ErpRouteRow> rows) {
    std::vector<std::string> out;
    for (const ErpRouteRow &row : rows) out.emplace_back(row.pattern);
    return out;
}

TEST(ModuleRoutes, TablesKeepTheirMatchOrder) {
    const std::vector<std::string> accounting = {
        "/erp/accounting", "/erp/accounting/accounts", "/erp/accounting/accounts/new",
        "/erp/accounting/accounts/:id", "/erp/accounting/accounts/:id/edit", "/erp/accounting/cashboxes",
        "/erp/accounting/receipts", "/erp/accounting/receipts/new", "/erp/accounting/receipts/:id",
        "/erp/accounting/payments", "/erp/accounting/payments/new", "/erp/accounting/payments/:id",
        "/erp/accounting/transfers", "/erp/accounting/transfers/new", "/erp/accounting/transfers/:id",
        "/erp/accounting/opening-balances", "/erp/accounting/opening-balances/new",
        "/erp/accounting/opening-balances/:id", "/erp/accounting/statement", "/erp/accounting/balances",
    };
    const std::vector<std::string> inventory = {
        "/erp/inventory", "/erp/inventory/warehouses", "/erp/inventory/stocks", "/erp/inventory/movements",
        "/erp/inventory/counts", "/erp/inventory/counts/:id", "/erp/inventory/suppliers",
        "/erp/inventory/suppliers/new", "/erp/inventory/suppliers/:id", "/erp/inventory/suppliers/:id/edit",
        "/erp/inventory/purchases", "/erp/inventory/purchases/new", "/erp/inventory/purchases/:id",
        "/erp/inventory/purchase-returns", "/erp/inventory/purchase-returns/new",
        "/erp/inventory/purchase-returns/:id", "/erp/inventory/transfers", "/erp/inventory/transfers/new",
        "/erp/inventory/transfers/:id", "/erp/inventory/reports", "/erp/inventory/settings",
    };
    EXPECT_EQ(patterns(accountingRoutes()), accounting);
    EXPECT_EQ(patterns(inventoryRoutes()), inventory);
    // Each "new" path is matched by its own row, which stands before the ":id" row beside it.
    for (const auto &table : {accountingRoutes(), inventoryRoutes()}) {
        for (const ErpRouteRow &row : table) {
            const std::string pattern = row.pattern;
            if (!pattern.ends_with("/new")) continue;
            EXPECT_EQ(matchErpRoute(pattern).pattern, pattern);
        }
    }
}

}  // namespace

}  // namespace kelu
