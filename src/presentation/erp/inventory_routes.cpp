/*
 * Supplies the inventory rows as a static table that the route matcher reads from top to bottom.
 * Several screens serve more than one path: the forms for new and edit, and the purchase screens
 * for purchases and returns, told apart by the id and the return flag.
 */
#include "presentation/erp/inventory_routes.h"

namespace kelu {

namespace {

// Fields are positional, so a row that sets a late one must spell out those before it.
// "/erp/inventory/purchase-returns/new?supplier=4&invoice=x" opens PurchaseFormScreen with the
// return flag set and only supplier 4 in the query ids. Were the ":id" row first, it would fit
// "new", fail to read a number and end as not found.
const ErpRouteRow kInventoryRows[] = {
    {"/erp/inventory", "InventoryHomeScreen", "erpInventoryHome"},
    {"/erp/inventory/warehouses", "WarehousesScreen", "erpWarehouses"},
    {"/erp/inventory/stocks", "StocksScreen", "erpStockBalances", RouteArg::none, "", false, "warehouse"},
    {"/erp/inventory/movements", "StockMovementsScreen", "erpItemMovements", RouteArg::none, "", false, "item"},
    {"/erp/inventory/counts", "StockCountsScreen", "erpStockCounts"},
    {"/erp/inventory/counts/:id", "StockCountScreen", "erpStockCount", RouteArg::id},
    {"/erp/inventory/suppliers", "SuppliersScreen", "erpSuppliers"},
    {"/erp/inventory/suppliers/new", "SupplierFormScreen", "erpAddSupplier"},
    {"/erp/inventory/suppliers/:id", "SupplierDetailScreen", "erpSupplier", RouteArg::id},
    {"/erp/inventory/suppliers/:id/edit", "SupplierFormScreen", "erpEditSupplier", RouteArg::id},
    {"/erp/inventory/purchases", "PurchasesScreen", "erpPurchaseInvoices"},
    {"/erp/inventory/purchases/new", "PurchaseFormScreen", "erpNewPurchaseInvoice", RouteArg::none, "", false, "supplier"},
    {"/erp/inventory/purchases/:id", "PurchaseDetailScreen", "erpPurchaseInvoice", RouteArg::id},
    {"/erp/inventory/purchase-returns", "PurchasesScreen", "erpPurchaseReturns", RouteArg::none, "", true},
    {"/erp/inventory/purchase-returns/new", "PurchaseFormScreen", "erpNewPurchaseReturn", RouteArg::none, "", true,
     "supplier,invoice"},
    {"/erp/inventory/purchase-returns/:id", "PurchaseDetailScreen", "erpPurchaseReturn", RouteArg::id, "", true},
    {"/erp/inventory/transfers", "StockTransfersScreen", "erpStockTransfers"},
    {"/erp/inventory/transfers/new", "StockTransferFormScreen", "erpNewStockTransfer"},
    {"/erp/inventory/transfers/:id", "StockTransferDetailScreen", "erpStockTransfer", RouteArg::id},
    {"/erp/inventory/reports", "InventoryReportsScreen", "erpStockReports", RouteArg::none, "", false, "", "report"},
    {"/erp/inventory/settings", "InventorySettingsScreen", "erpStockSettings"},
};

}  // namespace

// The span takes its length from the array, and the static array keeps it valid for the whole run.
std::span<const ErpRouteRow> inventoryRoutes() { return kInventoryRows; }

}  // namespace kelu
