// The inventory module's stock pages: the inventory home, the stock balances and an item's
// movements, the stock counts, the internal transfers with their form and detail, the
// inventory reports and the inventory settings.
#include "data/api/catalog/catalog_api.h"
#include "data/api/inventory/inventory_api.h"
#include "data/api/platform/platform_api.h"
#include "data/api/reports/reports_api.h"
#include "features/stock/inventory_home_screen.h"
#include "features/stock/inventory_reports_screen.h"
#include "features/stock/inventory_settings_screen.h"
#include "features/stock/stock_count_screen.h"
#include "features/stock/stock_counts_screen.h"
#include "features/stock/stock_movements_screen.h"
#include "features/stock/stock_texts.h"
#include "features/stock/stock_transfer_detail_screen.h"
#include "features/stock/stock_transfer_form_screen.h"
#include "features/stock/stock_transfers_screen.h"
#include "features/stock/stocks_screen.h"
#include "presentation/erp/erp_menu_entry.h"
#include "presentation/erp/erp_route_rows.h"
#include "presentation/navigation/page_registry.h"

namespace kelu::features::stock {

namespace {

// The routes of the folder's screens, in their match order.
const ErpRouteRow kStockRoutes[] = {
    {"/erp/inventory", "InventoryHomeScreen", "erpInventoryHome"},
    {"/erp/inventory/stocks", "StocksScreen", "erpStockBalances", RouteArg::none, "", false, "warehouse"},
    {"/erp/inventory/movements", "StockMovementsScreen", "erpItemMovements", RouteArg::none, "", false, "item"},
    {"/erp/inventory/counts", "StockCountsScreen", "erpStockCounts"},
    {"/erp/inventory/counts/:id", "StockCountScreen", "erpStockCount", RouteArg::id},
    {"/erp/inventory/transfers", "StockTransfersScreen", "erpStockTransfers"},
    {"/erp/inventory/transfers/new", "StockTransferFormScreen", "erpNewStockTransfer"},
    {"/erp/inventory/transfers/:id", "StockTransferDetailScreen", "erpStockTransfer", RouteArg::id},
    {"/erp/inventory/reports", "InventoryReportsScreen", "erpStockReports", RouteArg::none, "", false, "", "report"},
    {"/erp/inventory/settings", "InventorySettingsScreen", "erpStockSettings"},
};

// The menu entries of the folder's screens.
const ErpMenuEntry kStockMenu[] = {
    {.section = ErpSection::items, .order = 80, .icon = "warehouse", .label = "erpStockSummary",
     .route = "/erp/inventory", .terms = {MenuTerm::may("inventory.balances.view")}, .group = "erpGroupStock"},
    {.section = ErpSection::items, .order = 90, .icon = "layers", .label = "erpItemBalances",
     .route = "/erp/inventory/stocks", .terms = {MenuTerm::may("inventory.balances.view")}, .hub = true,
     .group = "erpGroupStock"},
    {.section = ErpSection::items, .order = 100, .icon = "timeline", .label = "erpItemMovement",
     .route = "/erp/inventory/movements", .terms = {MenuTerm::may("inventory.balances.view")},
     .group = "erpGroupStock"},
    {.section = ErpSection::items, .order = 120, .icon = "fact_check", .label = "erpStockCounts",
     .route = "/erp/inventory/counts", .terms = {MenuTerm::may("inventory.counts.view")}, .group = "erpGroupStock"},
    {.section = ErpSection::items, .order = 130, .icon = "swap", .label = "erpInternalTransfers",
     .route = "/erp/inventory/transfers", .terms = {MenuTerm::may("inventory.transfers.view")},
     .group = "erpGroupStock"},
    {.section = ErpSection::items, .order = 140, .icon = "bar_chart", .label = "erpStockReports",
     .route = "/erp/inventory/reports", .terms = {MenuTerm::may("inventory.reports.view")}, .group = "erpGroupStock"},
    {.section = ErpSection::items, .order = 150, .icon = "settings", .label = "erpStockSettings",
     .route = "/erp/inventory/settings", .terms = {MenuTerm::may("inventory.warehouses.update")},
     .group = "erpGroupStock"},
};

std::optional<std::int64_t> queryOf(const PageContext &context, const char *key) {
    const auto found = context.query.find(key);
    return found == context.query.end() ? std::nullopt : std::optional<std::int64_t>(found->second);
}

}  // namespace

void registerPages(PageRegistry &registry) {
    registry.addTexts("StockTexts", StockTexts::table());
    registry.addBackOfficeRoutes(kStockRoutes);
    registry.addMenuEntries(kStockMenu);
    registry.addBackOfficePage("StockTransfersScreen", [](const PageContext &context) -> QWidget * {
        return new StockTransfersScreen(std::make_shared<InventoryApi>(context.api), context.session, context.push);
    });
    registry.addBackOfficePage("StockTransferFormScreen", [](const PageContext &context) -> QWidget * {
        return new StockTransferFormScreen(std::make_shared<InventoryApi>(context.api), std::make_shared<CatalogApi>(context.api),
                                           context.session, context.id);
    });
    registry.addBackOfficePage("StockTransferDetailScreen", [](const PageContext &context) -> QWidget * {
        return new StockTransferDetailScreen(std::make_shared<InventoryApi>(context.api), std::make_shared<CatalogApi>(context.api),
                                             context.session, context.id.value_or(0), context.push);
    });
    registry.addBackOfficePage("StocksScreen", [](const PageContext &context) -> QWidget * {
        return new StocksScreen(std::make_shared<InventoryApi>(context.api), context.session, queryOf(context, "warehouse"),
                                context.push);
    });
    registry.addBackOfficePage("StockMovementsScreen", [](const PageContext &context) -> QWidget * {
        return new StockMovementsScreen(std::make_shared<InventoryApi>(context.api), std::make_shared<CatalogApi>(context.api),
                                        context.session, queryOf(context, "item"));
    });
    registry.addBackOfficePage("StockCountsScreen", [](const PageContext &context) -> QWidget * {
        return new StockCountsScreen(std::make_shared<InventoryApi>(context.api), context.session, context.push);
    });
    registry.addBackOfficePage("StockCountScreen", [](const PageContext &context) -> QWidget * {
        return new StockCountScreen(std::make_shared<InventoryApi>(context.api), std::make_shared<CatalogApi>(context.api),
                                    context.session, context.id.value_or(0));
    });
    registry.addBackOfficePage("InventoryReportsScreen", [](const PageContext &context) -> QWidget * {
        return new InventoryReportsScreen(std::make_shared<InventoryApi>(context.api), std::make_shared<ReportsApi>(context.api),
                                          context.session, context.text, context.push);
    });
    registry.addBackOfficePage("InventorySettingsScreen", [](const PageContext &context) -> QWidget * {
        return new InventorySettingsScreen(std::make_shared<PlatformApi>(context.api), std::make_shared<InventoryApi>(context.api),
                                           context.session);
    });
    registry.addBackOfficePage("InventoryHomeScreen", [](const PageContext &context) -> QWidget * {
        return new InventoryHomeScreen(std::make_shared<InventoryApi>(context.api), context.session, context.push);
    });
}

}  // namespace kelu::features::stock
