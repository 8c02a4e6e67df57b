// The inventory module's stock pages: the inventory home, the stock balances and an item's
// movements, the stock counts, the internal transfers with their form and detail, the
// inventory reports and the inventory settings.
#include "data/api/catalog/catalog_api.h"
#include "data/api/inventory/inventory_api.h"
#include "data/api/platform/platform_api.h"
#include "data/api/reports/reports_api.h"
#include "features/stock/inventory_home_page.h"
#include "features/stock/inventory_reports_page.h"
#include "features/stock/inventory_settings_page.h"
#include "features/stock/stock_count_page.h"
#include "features/stock/stock_counts_page.h"
#include "features/stock/stock_movements_page.h"
#include "features/stock/stock_texts.h"
#include "features/stock/stock_transfer_detail_page.h"
#include "features/stock/stock_transfer_form_page.h"
#include "features/stock/stock_transfers_page.h"
#include "features/stock/stocks_page.h"
#include "presentation/erp/erp_menu_entry.h"
#include "presentation/erp/erp_route_rows.h"
#include "presentation/navigation/page_registry.h"

namespace kelu::features::stock {

namespace {

// The routes of the folder's screens, in their match order.
const ErpRouteRow kStockRoutes[] = {
    {"/erp/inventory", "InventoryHomePage", "erpInventoryHome"},
    {"/erp/inventory/stocks", "StocksPage", "erpStockBalances", RouteArg::none, "", false, "warehouse"},
    {"/erp/inventory/movements", "StockMovementsPage", "erpItemMovements", RouteArg::none, "", false, "item"},
    {"/erp/inventory/counts", "StockCountsPage", "erpStockCounts"},
    {"/erp/inventory/counts/:id", "StockCountPage", "erpStockCount", RouteArg::id},
    {"/erp/inventory/transfers", "StockTransfersPage", "erpStockTransfers"},
    {"/erp/inventory/transfers/new", "StockTransferFormPage", "erpNewStockTransfer"},
    {"/erp/inventory/transfers/:id", "StockTransferDetailPage", "erpStockTransfer", RouteArg::id},
    {"/erp/inventory/reports", "InventoryReportsPage", "erpStockReports", RouteArg::none, "", false, "", "report"},
    {"/erp/inventory/settings", "InventorySettingsPage", "erpStockSettings"},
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

// Reads one numeric parameter of the page's query. A missing key gives nullopt and not 0, so a
// page can tell that no warehouse or item was named. With item=7 in the query, the key "item"
// gives 7 and the key "warehouse" gives nullopt.
std::optional<std::int64_t> queryOf(const PageContext &context, const char *key) {
    const auto found = context.query.find(key);
    // The nullopt branch needs the explicit optional on the other side, as the two arms of the
    // conditional must come to one type.
    return found == context.query.end() ? std::nullopt : std::optional<std::int64_t>(found->second);
}

}  // namespace

// Hands the folder's texts, routes, menu entries and page factories to the registry. Each
// factory's name must equal the page name in a row of kStockRoutes; the two are plain strings, so
// a misspelt one still compiles. The factories capture nothing and take what they need from the
// PageContext they are called with, so one factory can build any number of pages.
void registerPages(PageRegistry &registry) {
    // The labels in the route and menu tables are keys written as strings, such as
    // "erpStockCounts", and the rows for the erp keys of this folder's screens are in this table.
    registry.addTexts("StockTexts", StockTexts::table());
    // The order of the rows matters here: /erp/inventory/transfers/new stands before
    // /erp/inventory/transfers/:id, so that "new" is matched as the form and not taken for an id.
    registry.addBackOfficeRoutes(kStockRoutes);
    // A menu entry's route has to be a path that kStockRoutes also holds. The single count, the
    // transfer form and the transfer detail have routes but no entry, as they are reached from
    // other screens.
    registry.addMenuEntries(kStockMenu);
    registry.addBackOfficePage("StockTransfersPage", [](const PageContext &context) -> QWidget * {
        // The page is made without a parent, so whoever calls the factory has to take it over.
        // Each page gets its own InventoryApi, built on the context's api.
        return new StockTransfersPage(std::make_shared<InventoryApi>(context.api), context.session, context.push);
    });
    registry.addBackOfficePage("StockTransferFormPage", [](const PageContext &context) -> QWidget * {
        // The id stays optional on its way to the form, because the route of a new transfer
        // carries none; turning it into 0 here would hide the difference between no id and an id.
        return new StockTransferFormPage(std::make_shared<InventoryApi>(context.api), std::make_shared<CatalogApi>(context.api),
                                           context.session, context.id);
    });
    registry.addBackOfficePage("StockTransferDetailPage", [](const PageContext &context) -> QWidget * {
        // The detail page takes a plain number, so a context without an id comes through as 0. Its
        // route row asks for the id with RouteArg::id.
        return new StockTransferDetailPage(std::make_shared<InventoryApi>(context.api), std::make_shared<CatalogApi>(context.api),
                                             context.session, context.id.value_or(0), context.push);
    });
    registry.addBackOfficePage("StocksPage", [](const PageContext &context) -> QWidget * {
        // The key must stay the same as the "warehouse" in this page's route row. Without it the
        // page gets nullopt, that is, no warehouse chosen beforehand.
        return new StocksPage(std::make_shared<InventoryApi>(context.api), context.session, queryOf(context, "warehouse"),
                                context.push);
    });
    registry.addBackOfficePage("StockMovementsPage", [](const PageContext &context) -> QWidget * {
        // The catalog is passed besides the inventory because this page works on one chosen item;
        // the "item" key may name it at opening and matches the route row.
        return new StockMovementsPage(std::make_shared<InventoryApi>(context.api), std::make_shared<CatalogApi>(context.api),
                                        context.session, queryOf(context, "item"));
    });
    registry.addBackOfficePage("StockCountsPage", [](const PageContext &context) -> QWidget * {
        return new StockCountsPage(std::make_shared<InventoryApi>(context.api), context.session, context.push);
    });
    registry.addBackOfficePage("StockCountPage", [](const PageContext &context) -> QWidget * {
        // As with the transfer detail, a missing id becomes 0, while an id from the route is
        // passed on unchanged.
        return new StockCountPage(std::make_shared<InventoryApi>(context.api), std::make_shared<CatalogApi>(context.api),
                                    context.session, context.id.value_or(0));
    });
    registry.addBackOfficePage("InventoryReportsPage", [](const PageContext &context) -> QWidget * {
        // This is the one factory here that passes context.text, and its route row is the one that
        // fills the last column, with "report".
        return new InventoryReportsPage(std::make_shared<InventoryApi>(context.api), std::make_shared<ReportsApi>(context.api),
                                          context.session, context.text, context.push);
    });
    registry.addBackOfficePage("InventorySettingsPage", [](const PageContext &context) -> QWidget * {
        return new InventorySettingsPage(std::make_shared<PlatformApi>(context.api), std::make_shared<InventoryApi>(context.api),
                                           context.session);
    });
    registry.addBackOfficePage("InventoryHomePage", [](const PageContext &context) -> QWidget * {
        return new InventoryHomePage(std::make_shared<InventoryApi>(context.api), context.session, context.push);
    });
}

}  // namespace kelu::features::stock
