#include "presentation/erp/inventory_routes.h"

namespace kelu {

namespace {

const ErpRouteRow kInventoryRows[] = {
    {"/erp/inventory", "InventoryHomeScreen", "المخزون"},
    {"/erp/inventory/warehouses", "WarehousesScreen", "المستودعات"},
    {"/erp/inventory/stocks", "StocksScreen", "أرصدة المخزون", RouteArg::none, "", false, "warehouse"},
    {"/erp/inventory/movements", "StockMovementsScreen", "حركات الأصناف", RouteArg::none, "", false, "item"},
    {"/erp/inventory/counts", "StockCountsScreen", "الجرد"},
    {"/erp/inventory/counts/:id", "StockCountScreen", "جرد", RouteArg::id},
    {"/erp/inventory/suppliers", "SuppliersScreen", "الموردون"},
    {"/erp/inventory/suppliers/new", "SupplierFormScreen", "مورد جديد"},
    {"/erp/inventory/suppliers/:id", "SupplierDetailScreen", "مورد", RouteArg::id},
    {"/erp/inventory/suppliers/:id/edit", "SupplierFormScreen", "تعديل مورد", RouteArg::id},
    {"/erp/inventory/purchases", "PurchasesScreen", "فواتير المشتريات"},
    {"/erp/inventory/purchases/new", "PurchaseFormScreen", "فاتورة مشتريات جديدة", RouteArg::none, "", false, "supplier"},
    {"/erp/inventory/purchases/:id", "PurchaseDetailScreen", "فاتورة مشتريات", RouteArg::id},
    {"/erp/inventory/purchase-returns", "PurchasesScreen", "مرتجعات المشتريات", RouteArg::none, "", true},
    {"/erp/inventory/purchase-returns/new", "PurchaseFormScreen", "مرتجع مشتريات جديد", RouteArg::none, "", true,
     "supplier,invoice"},
    {"/erp/inventory/purchase-returns/:id", "PurchaseDetailScreen", "مرتجع مشتريات", RouteArg::id, "", true},
    {"/erp/inventory/transfers", "StockTransfersScreen", "التحويلات المخزنية"},
    {"/erp/inventory/transfers/new", "StockTransferFormScreen", "تحويل مخزني جديد"},
    {"/erp/inventory/transfers/:id", "StockTransferDetailScreen", "تحويل مخزني", RouteArg::id},
    {"/erp/inventory/reports", "InventoryReportsScreen", "تقارير المخزون", RouteArg::none, "", false, "", "report"},
    {"/erp/inventory/settings", "InventorySettingsScreen", "إعدادات المخزون"},
};

}  // namespace

std::span<const ErpRouteRow> inventoryRoutes() { return kInventoryRows; }

}  // namespace kelu
