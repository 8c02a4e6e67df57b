// The back office's outcome as the central tables gave it, in English: each location and what
// it opens, and each session's menu and hub shortcuts (back_office_outcome_test.cpp).
#pragma once

#include <string_view>

namespace kelu {

// Each line gives a location, what it opens, the title, the matched pattern in brackets and the
// parameters read. A number that cannot be read is dropped from a query: "?parent=abc" opens the
// form without a parent. In a path it depends on the route: /erp/accounting/accounts/x is not
// found, while /erp/products/x/edit opens without an id. With "invoice=3&invoice=4#top" the first
// value counts and the fragment is ignored. /erp/customers/x/y opens the module's own page rather
// than "not found". The raw string keeps line breaks and spaces as written, and starts with a line
// break.
inline constexpr std::string_view kBackOfficeRoutesOutcome = R"(
/erp -> redirect /erp/dashboard [/erp]
/erp/ -> redirect /erp/dashboard [/erp]
/erp// -> not found
/erp/accounting -> AccountingHomeScreen "Accounting" [/erp/accounting]
/erp/accounting/ -> AccountingHomeScreen "Accounting" [/erp/accounting]
/erp/accounting/accounts -> AccountsScreen "Chart of accounts" [/erp/accounting/accounts]
/erp/accounting/accounts/ -> AccountsScreen "Chart of accounts" [/erp/accounting/accounts]
/erp/accounting/accounts/7 -> AccountChildrenScreen "Sub-accounts" [/erp/accounting/accounts/:id] id=7
/erp/accounting/accounts/7/ -> AccountChildrenScreen "Sub-accounts" [/erp/accounting/accounts/:id] id=7
/erp/accounting/accounts/7/edit -> AccountFormScreen "Edit account" [/erp/accounting/accounts/:id/edit] id=7
/erp/accounting/accounts/7/edit/ -> AccountFormScreen "Edit account" [/erp/accounting/accounts/:id/edit] id=7
/erp/accounting/accounts/new -> AccountFormScreen "New account" [/erp/accounting/accounts/new]
/erp/accounting/accounts/new/ -> AccountFormScreen "New account" [/erp/accounting/accounts/new]
/erp/accounting/accounts/new?parent=12 -> AccountFormScreen "New account" [/erp/accounting/accounts/new] parent=12
/erp/accounting/accounts/new?parent=abc -> AccountFormScreen "New account" [/erp/accounting/accounts/new]
/erp/accounting/accounts/x -> not found
/erp/accounting/accounts/x/ -> not found
/erp/accounting/accounts/x/edit -> not found
/erp/accounting/accounts/x/edit/ -> not found
/erp/accounting/balances -> BalancesScreen "Balances and trial balance" [/erp/accounting/balances]
/erp/accounting/balances/ -> BalancesScreen "Balances and trial balance" [/erp/accounting/balances]
/erp/accounting/cashboxes -> CashboxesScreen "Cash boxes and banks" [/erp/accounting/cashboxes]
/erp/accounting/cashboxes/ -> CashboxesScreen "Cash boxes and banks" [/erp/accounting/cashboxes]
/erp/accounting/nothing -> not found
/erp/accounting/opening-balances -> OpeningBalancesScreen "Opening balances" [/erp/accounting/opening-balances]
/erp/accounting/opening-balances/ -> OpeningBalancesScreen "Opening balances" [/erp/accounting/opening-balances]
/erp/accounting/opening-balances/7 -> OpeningBalanceDetailScreen "Opening balance" [/erp/accounting/opening-balances/:id] id=7
/erp/accounting/opening-balances/7/ -> OpeningBalanceDetailScreen "Opening balance" [/erp/accounting/opening-balances/:id] id=7
/erp/accounting/opening-balances/new -> OpeningBalanceFormScreen "New opening balance" [/erp/accounting/opening-balances/new]
/erp/accounting/opening-balances/new/ -> OpeningBalanceFormScreen "New opening balance" [/erp/accounting/opening-balances/new]
/erp/accounting/opening-balances/x -> not found
/erp/accounting/opening-balances/x/ -> not found
/erp/accounting/payments -> PaymentVouchersScreen "Payment vouchers" [/erp/accounting/payments]
/erp/accounting/payments/ -> PaymentVouchersScreen "Payment vouchers" [/erp/accounting/payments]
/erp/accounting/payments/7 -> PaymentVoucherDetailScreen "Payment voucher" [/erp/accounting/payments/:id] id=7
/erp/accounting/payments/7/ -> PaymentVoucherDetailScreen "Payment voucher" [/erp/accounting/payments/:id] id=7
/erp/accounting/payments/new -> PaymentVoucherFormScreen "New payment voucher" [/erp/accounting/payments/new]
/erp/accounting/payments/new/ -> PaymentVoucherFormScreen "New payment voucher" [/erp/accounting/payments/new]
/erp/accounting/payments/new?party=12 -> PaymentVoucherFormScreen "New payment voucher" [/erp/accounting/payments/new] party=12
/erp/accounting/payments/new?party=abc -> PaymentVoucherFormScreen "New payment voucher" [/erp/accounting/payments/new]
/erp/accounting/payments/x -> not found
/erp/accounting/payments/x/ -> not found
/erp/accounting/receipts -> ReceiptVouchersScreen "Receipt vouchers" [/erp/accounting/receipts]
/erp/accounting/receipts/ -> ReceiptVouchersScreen "Receipt vouchers" [/erp/accounting/receipts]
/erp/accounting/receipts/7 -> ReceiptVoucherDetailScreen "Receipt voucher" [/erp/accounting/receipts/:id] id=7
/erp/accounting/receipts/7/ -> ReceiptVoucherDetailScreen "Receipt voucher" [/erp/accounting/receipts/:id] id=7
/erp/accounting/receipts/new -> ReceiptVoucherFormScreen "New receipt voucher" [/erp/accounting/receipts/new]
/erp/accounting/receipts/new/ -> ReceiptVoucherFormScreen "New receipt voucher" [/erp/accounting/receipts/new]
/erp/accounting/receipts/new?party=12 -> ReceiptVoucherFormScreen "New receipt voucher" [/erp/accounting/receipts/new] party=12
/erp/accounting/receipts/new?party=abc -> ReceiptVoucherFormScreen "New receipt voucher" [/erp/accounting/receipts/new]
/erp/accounting/receipts/x -> not found
/erp/accounting/receipts/x/ -> not found
/erp/accounting/statement -> StatementScreen "Account statement" [/erp/accounting/statement]
/erp/accounting/statement/ -> StatementScreen "Account statement" [/erp/accounting/statement]
/erp/accounting/statement?account=12 -> StatementScreen "Account statement" [/erp/accounting/statement] account=12
/erp/accounting/statement?account=abc -> StatementScreen "Account statement" [/erp/accounting/statement]
/erp/accounting/transfers -> TransfersScreen "Money transfers" [/erp/accounting/transfers]
/erp/accounting/transfers/ -> TransfersScreen "Money transfers" [/erp/accounting/transfers]
/erp/accounting/transfers/7 -> TransferDetailScreen "Transfer" [/erp/accounting/transfers/:id] id=7
/erp/accounting/transfers/7/ -> TransferDetailScreen "Transfer" [/erp/accounting/transfers/:id] id=7
/erp/accounting/transfers/new -> TransferFormScreen "New transfer" [/erp/accounting/transfers/new]
/erp/accounting/transfers/new/ -> TransferFormScreen "New transfer" [/erp/accounting/transfers/new]
/erp/accounting/transfers/x -> not found
/erp/accounting/transfers/x/ -> not found
/erp/approvals -> ApprovalsScreen "Approvals" [/erp/approvals]
/erp/approvals/ -> ApprovalsScreen "Approvals" [/erp/approvals]
/erp/areas -> AreasScreen "Areas" [/erp/areas]
/erp/areas/ -> AreasScreen "Areas" [/erp/areas]
/erp/brands -> BrandsScreen "Brands" [/erp/brands]
/erp/brands/ -> BrandsScreen "Brands" [/erp/brands]
/erp/customers -> CustomersListScreen "Customers" [/erp/customers]
/erp/customers/ -> CustomersListScreen "Customers" [/erp/customers]
/erp/customers/3/statement -> CustomersModule "Accounts" [/erp/customers]
/erp/customers/7 -> CustomerDetailScreen "Customer details" [/erp/customers/:id] id=7
/erp/customers/7/ -> CustomerDetailScreen "Customer details" [/erp/customers/:id] id=7
/erp/customers/7/edit -> CustomerFormScreen "Edit account" [/erp/customers/:id/edit] id=7
/erp/customers/7/edit/ -> CustomerFormScreen "Edit account" [/erp/customers/:id/edit] id=7
/erp/customers/new -> CustomerFormScreen "New account" [/erp/customers/new]
/erp/customers/new/ -> CustomerFormScreen "New account" [/erp/customers/new]
/erp/customers/x -> not found
/erp/customers/x/ -> not found
/erp/customers/x/edit -> not found
/erp/customers/x/edit/ -> not found
/erp/customers/x/y -> CustomersModule "Accounts" [/erp/customers]
/erp/dashboard -> DashboardScreen "Dashboard" [/erp/dashboard]
/erp/dashboard/ -> DashboardScreen "Dashboard" [/erp/dashboard]
/erp/groups -> GroupsPage "Item groups" [/erp/groups]
/erp/groups/ -> GroupsPage "Item groups" [/erp/groups]
/erp/inventory -> InventoryHomePage "Inventory" [/erp/inventory]
/erp/inventory/ -> InventoryHomePage "Inventory" [/erp/inventory]
/erp/inventory/counts -> StockCountsPage "Stock counts" [/erp/inventory/counts]
/erp/inventory/counts/ -> StockCountsPage "Stock counts" [/erp/inventory/counts]
/erp/inventory/counts/7 -> StockCountPage "Stock count" [/erp/inventory/counts/:id] id=7
/erp/inventory/counts/7/ -> StockCountPage "Stock count" [/erp/inventory/counts/:id] id=7
/erp/inventory/counts/x -> not found
/erp/inventory/counts/x/ -> not found
/erp/inventory/movements -> StockMovementsPage "Item movements" [/erp/inventory/movements]
/erp/inventory/movements/ -> StockMovementsPage "Item movements" [/erp/inventory/movements]
/erp/inventory/movements?item=12 -> StockMovementsPage "Item movements" [/erp/inventory/movements] item=12
/erp/inventory/movements?item=abc -> StockMovementsPage "Item movements" [/erp/inventory/movements]
/erp/inventory/purchase-returns -> PurchasesScreen "Purchase returns" [/erp/inventory/purchase-returns] return
/erp/inventory/purchase-returns/ -> PurchasesScreen "Purchase returns" [/erp/inventory/purchase-returns] return
/erp/inventory/purchase-returns/7 -> PurchaseDetailPage "Purchase return" [/erp/inventory/purchase-returns/:id] id=7 return
/erp/inventory/purchase-returns/7/ -> PurchaseDetailPage "Purchase return" [/erp/inventory/purchase-returns/:id] id=7 return
/erp/inventory/purchase-returns/new -> PurchaseFormPage "New purchase return" [/erp/inventory/purchase-returns/new] return
/erp/inventory/purchase-returns/new/ -> PurchaseFormPage "New purchase return" [/erp/inventory/purchase-returns/new] return
/erp/inventory/purchase-returns/new?invoice=12 -> PurchaseFormPage "New purchase return" [/erp/inventory/purchase-returns/new] return invoice=12
/erp/inventory/purchase-returns/new?invoice=abc -> PurchaseFormPage "New purchase return" [/erp/inventory/purchase-returns/new] return
/erp/inventory/purchase-returns/new?supplier=12 -> PurchaseFormPage "New purchase return" [/erp/inventory/purchase-returns/new] return supplier=12
/erp/inventory/purchase-returns/new?supplier=3&invoice=4#top -> PurchaseFormPage "New purchase return" [/erp/inventory/purchase-returns/new] return invoice=4 supplier=3
/erp/inventory/purchase-returns/new?supplier=abc -> PurchaseFormPage "New purchase return" [/erp/inventory/purchase-returns/new] return
/erp/inventory/purchase-returns/x -> not found
/erp/inventory/purchase-returns/x/ -> not found
/erp/inventory/purchases -> PurchasesScreen "Purchase invoices" [/erp/inventory/purchases]
/erp/inventory/purchases/ -> PurchasesScreen "Purchase invoices" [/erp/inventory/purchases]
/erp/inventory/purchases/7 -> PurchaseDetailPage "Purchase invoice" [/erp/inventory/purchases/:id] id=7
/erp/inventory/purchases/7/ -> PurchaseDetailPage "Purchase invoice" [/erp/inventory/purchases/:id] id=7
/erp/inventory/purchases/new -> PurchaseFormPage "New purchase invoice" [/erp/inventory/purchases/new]
/erp/inventory/purchases/new/ -> PurchaseFormPage "New purchase invoice" [/erp/inventory/purchases/new]
/erp/inventory/purchases/new?supplier=12 -> PurchaseFormPage "New purchase invoice" [/erp/inventory/purchases/new] supplier=12
/erp/inventory/purchases/new?supplier=abc -> PurchaseFormPage "New purchase invoice" [/erp/inventory/purchases/new]
/erp/inventory/purchases/x -> not found
/erp/inventory/purchases/x/ -> not found
/erp/inventory/reports -> InventoryReportsPage "Inventory reports" [/erp/inventory/reports]
/erp/inventory/reports/ -> InventoryReportsPage "Inventory reports" [/erp/inventory/reports]
/erp/inventory/reports?report=12 -> InventoryReportsPage "Inventory reports" [/erp/inventory/reports] text=12
/erp/inventory/reports?report=abc -> InventoryReportsPage "Inventory reports" [/erp/inventory/reports] text=abc
/erp/inventory/settings -> InventorySettingsPage "Inventory settings" [/erp/inventory/settings]
/erp/inventory/settings/ -> InventorySettingsPage "Inventory settings" [/erp/inventory/settings]
/erp/inventory/stocks -> StocksPage "Stock balances" [/erp/inventory/stocks]
/erp/inventory/stocks/ -> StocksPage "Stock balances" [/erp/inventory/stocks]
/erp/inventory/stocks?warehouse=12 -> StocksPage "Stock balances" [/erp/inventory/stocks] warehouse=12
/erp/inventory/stocks?warehouse=abc -> StocksPage "Stock balances" [/erp/inventory/stocks]
/erp/inventory/suppliers -> SuppliersScreen "Suppliers" [/erp/inventory/suppliers]
/erp/inventory/suppliers/ -> SuppliersScreen "Suppliers" [/erp/inventory/suppliers]
/erp/inventory/suppliers/7 -> SupplierDetailScreen "Supplier" [/erp/inventory/suppliers/:id] id=7
/erp/inventory/suppliers/7/ -> SupplierDetailScreen "Supplier" [/erp/inventory/suppliers/:id] id=7
/erp/inventory/suppliers/7/edit -> SupplierFormPage "Edit supplier" [/erp/inventory/suppliers/:id/edit] id=7
/erp/inventory/suppliers/7/edit/ -> SupplierFormPage "Edit supplier" [/erp/inventory/suppliers/:id/edit] id=7
/erp/inventory/suppliers/new -> SupplierFormPage "New supplier" [/erp/inventory/suppliers/new]
/erp/inventory/suppliers/new/ -> SupplierFormPage "New supplier" [/erp/inventory/suppliers/new]
/erp/inventory/suppliers/x -> not found
/erp/inventory/suppliers/x/ -> not found
/erp/inventory/suppliers/x/edit -> not found
/erp/inventory/suppliers/x/edit/ -> not found
/erp/inventory/transfers -> StockTransfersPage "Stock transfers" [/erp/inventory/transfers]
/erp/inventory/transfers/ -> StockTransfersPage "Stock transfers" [/erp/inventory/transfers]
/erp/inventory/transfers/7 -> StockTransferDetailPage "Stock transfer" [/erp/inventory/transfers/:id] id=7
/erp/inventory/transfers/7/ -> StockTransferDetailPage "Stock transfer" [/erp/inventory/transfers/:id] id=7
/erp/inventory/transfers/new -> StockTransferFormPage "New stock transfer" [/erp/inventory/transfers/new]
/erp/inventory/transfers/new/ -> StockTransferFormPage "New stock transfer" [/erp/inventory/transfers/new]
/erp/inventory/transfers/x -> not found
/erp/inventory/transfers/x/ -> not found
/erp/inventory/warehouses -> WarehousesScreen "Warehouses" [/erp/inventory/warehouses]
/erp/inventory/warehouses/ -> WarehousesScreen "Warehouses" [/erp/inventory/warehouses]
/erp/inventoryx -> not found
/erp/invoices -> InvoicesListScreen "Invoices" [/erp/invoices]
/erp/invoices/ -> InvoicesListScreen "Invoices" [/erp/invoices]
/erp/invoices/7 -> InvoiceDetailScreen "Invoice" [/erp/invoices/:id] id=7
/erp/invoices/7/ -> InvoiceDetailScreen "Invoice" [/erp/invoices/:id] id=7
/erp/invoices/7/edit -> SalesDocFormPage "Edit invoice" [/erp/invoices/:id/edit] id=7
/erp/invoices/7/edit/ -> SalesDocFormPage "Edit invoice" [/erp/invoices/:id/edit] id=7
/erp/invoices/new -> SalesDocFormPage "New invoice" [/erp/invoices/new]
/erp/invoices/new/ -> SalesDocFormPage "New invoice" [/erp/invoices/new]
/erp/invoices/x -> not found
/erp/invoices/x/ -> not found
/erp/invoices/x/edit -> not found
/erp/invoices/x/edit/ -> not found
/erp/no-such -> not found
/erp/option-templates -> OptionTemplatesPage "Option library" [/erp/option-templates]
/erp/option-templates/ -> OptionTemplatesPage "Option library" [/erp/option-templates]
/erp/party-groups -> PartyGroupsScreen "Account groups" [/erp/party-groups]
/erp/party-groups/ -> PartyGroupsScreen "Account groups" [/erp/party-groups]
/erp/price-lists -> PriceListsPage "Price lists" [/erp/price-lists]
/erp/price-lists/ -> PriceListsPage "Price lists" [/erp/price-lists]
/erp/price-types -> redirect /erp/price-lists [/erp/price-types]
/erp/price-types/ -> redirect /erp/price-lists [/erp/price-types]
/erp/products -> ProductsListPage "Items" [/erp/products]
/erp/products/ -> ProductsListPage "Items" [/erp/products]
/erp/products/7/edit -> ProductFormPage "Edit item" [/erp/products/:id/edit] id=7
/erp/products/7/edit/ -> ProductFormPage "Edit item" [/erp/products/:id/edit] id=7
/erp/products/new -> ProductFormPage "New item" [/erp/products/new]
/erp/products/new/ -> ProductFormPage "New item" [/erp/products/new]
/erp/products/x/edit -> ProductFormPage "Edit item" [/erp/products/:id/edit]
/erp/products/x/edit/ -> ProductFormPage "Edit item" [/erp/products/:id/edit]
/erp/promotions -> PromotionsListPage "Promotions" [/erp/promotions]
/erp/promotions/ -> PromotionsListPage "Promotions" [/erp/promotions]
/erp/promotions/7/edit -> PromotionFormPage "Edit promotion" [/erp/promotions/:id/edit] id=7
/erp/promotions/7/edit/ -> PromotionFormPage "Edit promotion" [/erp/promotions/:id/edit] id=7
/erp/promotions/new -> PromotionFormPage "New promotion" [/erp/promotions/new]
/erp/promotions/new/ -> PromotionFormPage "New promotion" [/erp/promotions/new]
/erp/promotions/x/edit -> PromotionFormPage "Edit promotion" [/erp/promotions/:id/edit]
/erp/promotions/x/edit/ -> PromotionFormPage "Edit promotion" [/erp/promotions/:id/edit]
/erp/quick-products -> QuickProductsPage "Quick products" [/erp/quick-products]
/erp/quick-products/ -> QuickProductsPage "Quick products" [/erp/quick-products]
/erp/receipts -> ReceiptsListScreen "Cashier receipts" [/erp/receipts]
/erp/receipts/ -> ReceiptsListScreen "Cashier receipts" [/erp/receipts]
/erp/receipts/7 -> ReceiptDetailPage "Receipt voucher" [/erp/receipts/:id] id=7
/erp/receipts/7/ -> ReceiptDetailPage "Receipt voucher" [/erp/receipts/:id] id=7
/erp/receipts/x -> not found
/erp/receipts/x/ -> not found
/erp/reports/by-cashier -> CashierReportScreen "Report by user" [/erp/reports/by-cashier]
/erp/reports/by-cashier/ -> CashierReportScreen "Report by user" [/erp/reports/by-cashier]
/erp/reports/product-quantities -> ProductQtyReportScreen "Sales by item" [/erp/reports/product-quantities]
/erp/reports/product-quantities/ -> ProductQtyReportScreen "Sales by item" [/erp/reports/product-quantities]
/erp/reports/sales-by-period -> SalesReportPage "Sales by period" [/erp/reports/sales-by-period]
/erp/reports/sales-by-period/ -> SalesReportPage "Sales by period" [/erp/reports/sales-by-period]
/erp/returns -> ReturnsListScreen "Returns" [/erp/returns]
/erp/returns/ -> ReturnsListScreen "Returns" [/erp/returns]
/erp/returns/7 -> ReturnDetailScreen "Return" [/erp/returns/:id] id=7
/erp/returns/7/ -> ReturnDetailScreen "Return" [/erp/returns/:id] id=7
/erp/returns/7/edit -> SalesDocFormPage "Edit return" [/erp/returns/:id/edit] id=7 return
/erp/returns/7/edit/ -> SalesDocFormPage "Edit return" [/erp/returns/:id/edit] id=7 return
/erp/returns/new -> SalesDocFormPage "New return" [/erp/returns/new] return
/erp/returns/new/ -> SalesDocFormPage "New return" [/erp/returns/new] return
/erp/returns/new?invoice=12 -> SalesDocFormPage "New return" [/erp/returns/new] id=12 return invoice=12
/erp/returns/new?invoice=3&invoice=4#top -> SalesDocFormPage "New return" [/erp/returns/new] id=3 return invoice=3
/erp/returns/new?invoice=abc -> SalesDocFormPage "New return" [/erp/returns/new] return
/erp/returns/x -> not found
/erp/returns/x/ -> not found
/erp/returns/x/edit -> not found
/erp/returns/x/edit/ -> not found
/erp/salesmen -> SalesmenScreen "Sales reps" [/erp/salesmen]
/erp/salesmen/ -> SalesmenScreen "Sales reps" [/erp/salesmen]
/erp/settings/app -> AppSettingsPage "App settings" [/erp/settings/app]
/erp/settings/app/ -> AppSettingsPage "App settings" [/erp/settings/app]
/erp/settings/pos -> PosSettingsPage "POS settings" [/erp/settings/pos]
/erp/settings/pos/ -> PosSettingsPage "POS settings" [/erp/settings/pos]
/erp/settings/store -> StoreSettingsPage "Store settings" [/erp/settings/store]
/erp/settings/store/ -> StoreSettingsPage "Store settings" [/erp/settings/store]
/erp/shifts -> ShiftsListPage "Shifts" [/erp/shifts]
/erp/shifts/ -> ShiftsListPage "Shifts" [/erp/shifts]
/erp/shifts/7 -> ShiftDetailPage "Shift" [/erp/shifts/:id] id=7
/erp/shifts/7/ -> ShiftDetailPage "Shift" [/erp/shifts/:id] id=7
/erp/shifts/x -> not found
/erp/shifts/x/ -> not found
/erp/treasury/cheques-due -> ChequesDueScreen "Cheques due" [/erp/treasury/cheques-due]
/erp/treasury/cheques-due/ -> ChequesDueScreen "Cheques due" [/erp/treasury/cheques-due]
/erp/treasury/field-receipt -> FieldReceiptScreen "Field receipt" [/erp/treasury/field-receipt]
/erp/treasury/field-receipt/ -> FieldReceiptScreen "Field receipt" [/erp/treasury/field-receipt]
/erp/treasury/field-receipt?party=12 -> FieldReceiptScreen "Field receipt" [/erp/treasury/field-receipt] id=12
/erp/treasury/field-receipt?party=abc -> FieldReceiptScreen "Field receipt" [/erp/treasury/field-receipt]
/erp/units -> UnitsScreen "Units" [/erp/units]
/erp/units/ -> UnitsScreen "Units" [/erp/units]
/erp/users -> UsersListScreen "Users" [/erp/users]
/erp/users/ -> UsersListScreen "Users" [/erp/users]
/erp/users/7/edit -> UserFormScreen "Edit user" [/erp/users/:id/edit] id=7
/erp/users/7/edit/ -> UserFormScreen "Edit user" [/erp/users/:id/edit] id=7
/erp/users/new -> UserFormScreen "New user" [/erp/users/new]
/erp/users/new/ -> UserFormScreen "New user" [/erp/users/new]
/erp/users/x/edit -> UserFormScreen "Edit user" [/erp/users/:id/edit]
/erp/users/x/edit/ -> UserFormScreen "Edit user" [/erp/users/:id/edit]
/erp/variant-attributes -> VariantAttributesScreen "Variant attributes" [/erp/variant-attributes]
/erp/variant-attributes/ -> VariantAttributesScreen "Variant attributes" [/erp/variant-attributes]
/erpx -> not found
)";

// Sections are indented by two spaces and entries by four: label, location, icon, then "hub" and a
// group where they apply. Shortcuts are the hub entries in menu order; a menu without hub entries
// lists its entries instead, as settings.company.view does with both of its own. Simple mode
// leaves out Price lists, Sales reps and Advanced accounting unless every part is shown. Without
// features, Option library and POS settings go. Field receipt appears under no single right, only
// in the menus of every right, and treasury.vouchers.create or post alone gives an empty menu.
inline constexpr std::string_view kBackOfficeMenuOutcome = R"(
menu of no session
  shortcuts:
menu of every right
  Home
    Dashboard /erp/dashboard (dashboard) hub
    Approvals /erp/approvals (verified)
  Items
    Items /erp/products (inventory) hub
    Item groups /erp/groups (category)
    Brands /erp/brands (factory)
    Units /erp/units (ruler)
    Variant attributes /erp/variant-attributes (tune)
    Price lists /erp/price-lists (sell)
    Option library /erp/option-templates (checklist)
    Inventory summary /erp/inventory (warehouse) in Inventory
    Item balances /erp/inventory/stocks (layers) hub in Inventory
    Item movement /erp/inventory/movements (timeline) in Inventory
    Warehouses /erp/inventory/warehouses (building) in Inventory
    Stock counts /erp/inventory/counts (fact_check) in Inventory
    Internal transfers /erp/inventory/transfers (swap) in Inventory
    Inventory reports /erp/inventory/reports (bar_chart) in Inventory
    Inventory settings /erp/inventory/settings (settings) in Inventory
  Accounts
    Accounts /erp/customers (people) hub
    New account /erp/customers/new (person_add)
    Account statement /erp/accounting/statement (receipt_long) hub
    Cash boxes /erp/accounting/cashboxes (payments)
    Areas /erp/areas (map)
    Account groups /erp/party-groups (groups)
    Sales reps /erp/salesmen (badge)
  Sales
    Invoices /erp/invoices (receipt_long) hub
    Returns /erp/returns (assignment_return) hub
  Purchases
    Suppliers /erp/inventory/suppliers (truck)
    Purchase invoices /erp/inventory/purchases (cart) hub
    Purchase returns /erp/inventory/purchase-returns (assignment_return)
  Documents
    Cashier receipts /erp/receipts (request_quote)
    Receipt vouchers /erp/accounting/receipts (call_received) hub
    Payment vouchers /erp/accounting/payments (call_made) hub
    Field receipt /erp/treasury/field-receipt (badge)
    Transfers /erp/accounting/transfers (sync_alt)
    Cheques due /erp/treasury/cheques-due (event_busy)
    Cash position /erp/accounting/balances (wallet) hub
  Point of sale
    Shifts /erp/shifts (schedule) hub
    Promotions /erp/promotions (local_offer)
    Quick products /erp/quick-products (grid)
    POS settings /erp/settings/pos (app_settings)
  Reports
    Report by user /erp/reports/by-cashier (bar_chart)
    Sales by period /erp/reports/sales-by-period (insights) hub
    Sales by item /erp/reports/product-quantities (inventory)
    Financial reports /erp/accounting (bank)
  Advanced accounting
    Chart of accounts /erp/accounting/accounts (account_tree)
    Opening balances /erp/accounting/opening-balances (checklist)
  Settings
    Store settings /erp/settings/store (storefront)
    Users /erp/users (people) hub
  shortcuts: /erp/dashboard /erp/products /erp/inventory/stocks /erp/customers /erp/accounting/statement /erp/invoices /erp/returns /erp/inventory/purchases /erp/accounting/receipts /erp/accounting/payments /erp/accounting/balances /erp/shifts /erp/reports/sales-by-period /erp/users
menu of every right, simple mode
  Home
    Dashboard /erp/dashboard (dashboard) hub
    Approvals /erp/approvals (verified)
  Items
    Items /erp/products (inventory) hub
    Item groups /erp/groups (category)
    Brands /erp/brands (factory)
    Units /erp/units (ruler)
    Variant attributes /erp/variant-attributes (tune)
    Option library /erp/option-templates (checklist)
    Inventory summary /erp/inventory (warehouse) in Inventory
    Item balances /erp/inventory/stocks (layers) hub in Inventory
    Item movement /erp/inventory/movements (timeline) in Inventory
    Warehouses /erp/inventory/warehouses (building) in Inventory
    Stock counts /erp/inventory/counts (fact_check) in Inventory
    Internal transfers /erp/inventory/transfers (swap) in Inventory
    Inventory reports /erp/inventory/reports (bar_chart) in Inventory
    Inventory settings /erp/inventory/settings (settings) in Inventory
  Accounts
    Accounts /erp/customers (people) hub
    New account /erp/customers/new (person_add)
    Account statement /erp/accounting/statement (receipt_long) hub
    Cash boxes /erp/accounting/cashboxes (payments)
    Areas /erp/areas (map)
    Account groups /erp/party-groups (groups)
  Sales
    Invoices /erp/invoices (receipt_long) hub
    Returns /erp/returns (assignment_return) hub
  Purchases
    Suppliers /erp/inventory/suppliers (truck)
    Purchase invoices /erp/inventory/purchases (cart) hub
    Purchase returns /erp/inventory/purchase-returns (assignment_return)
  Documents
    Cashier receipts /erp/receipts (request_quote)
    Receipt vouchers /erp/accounting/receipts (call_received) hub
    Payment vouchers /erp/accounting/payments (call_made) hub
    Field receipt /erp/treasury/field-receipt (badge)
    Transfers /erp/accounting/transfers (sync_alt)
    Cheques due /erp/treasury/cheques-due (event_busy)
    Cash position /erp/accounting/balances (wallet) hub
  Point of sale
    Shifts /erp/shifts (schedule) hub
    Promotions /erp/promotions (local_offer)
    Quick products /erp/quick-products (grid)
    POS settings /erp/settings/pos (app_settings)
  Reports
    Report by user /erp/reports/by-cashier (bar_chart)
    Sales by period /erp/reports/sales-by-period (insights) hub
    Sales by item /erp/reports/product-quantities (inventory)
    Financial reports /erp/accounting (bank)
  Settings
    Store settings /erp/settings/store (storefront)
    Users /erp/users (people) hub
  shortcuts: /erp/dashboard /erp/products /erp/inventory/stocks /erp/customers /erp/accounting/statement /erp/invoices /erp/returns /erp/inventory/purchases /erp/accounting/receipts /erp/accounting/payments /erp/accounting/balances /erp/shifts /erp/reports/sales-by-period /erp/users
menu of every right, simple mode showing every part
  Home
    Dashboard /erp/dashboard (dashboard) hub
    Approvals /erp/approvals (verified)
  Items
    Items /erp/products (inventory) hub
    Item groups /erp/groups (category)
    Brands /erp/brands (factory)
    Units /erp/units (ruler)
    Variant attributes /erp/variant-attributes (tune)
    Price lists /erp/price-lists (sell)
    Option library /erp/option-templates (checklist)
    Inventory summary /erp/inventory (warehouse) in Inventory
    Item balances /erp/inventory/stocks (layers) hub in Inventory
    Item movement /erp/inventory/movements (timeline) in Inventory
    Warehouses /erp/inventory/warehouses (building) in Inventory
    Stock counts /erp/inventory/counts (fact_check) in Inventory
    Internal transfers /erp/inventory/transfers (swap) in Inventory
    Inventory reports /erp/inventory/reports (bar_chart) in Inventory
    Inventory settings /erp/inventory/settings (settings) in Inventory
  Accounts
    Accounts /erp/customers (people) hub
    New account /erp/customers/new (person_add)
    Account statement /erp/accounting/statement (receipt_long) hub
    Cash boxes /erp/accounting/cashboxes (payments)
    Areas /erp/areas (map)
    Account groups /erp/party-groups (groups)
    Sales reps /erp/salesmen (badge)
  Sales
    Invoices /erp/invoices (receipt_long) hub
    Returns /erp/returns (assignment_return) hub
  Purchases
    Suppliers /erp/inventory/suppliers (truck)
    Purchase invoices /erp/inventory/purchases (cart) hub
    Purchase returns /erp/inventory/purchase-returns (assignment_return)
  Documents
    Cashier receipts /erp/receipts (request_quote)
    Receipt vouchers /erp/accounting/receipts (call_received) hub
    Payment vouchers /erp/accounting/payments (call_made) hub
    Field receipt /erp/treasury/field-receipt (badge)
    Transfers /erp/accounting/transfers (sync_alt)
    Cheques due /erp/treasury/cheques-due (event_busy)
    Cash position /erp/accounting/balances (wallet) hub
  Point of sale
    Shifts /erp/shifts (schedule) hub
    Promotions /erp/promotions (local_offer)
    Quick products /erp/quick-products (grid)
    POS settings /erp/settings/pos (app_settings)
  Reports
    Report by user /erp/reports/by-cashier (bar_chart)
    Sales by period /erp/reports/sales-by-period (insights) hub
    Sales by item /erp/reports/product-quantities (inventory)
    Financial reports /erp/accounting (bank)
  Advanced accounting
    Chart of accounts /erp/accounting/accounts (account_tree)
    Opening balances /erp/accounting/opening-balances (checklist)
  Settings
    Store settings /erp/settings/store (storefront)
    Users /erp/users (people) hub
  shortcuts: /erp/dashboard /erp/products /erp/inventory/stocks /erp/customers /erp/accounting/statement /erp/invoices /erp/returns /erp/inventory/purchases /erp/accounting/receipts /erp/accounting/payments /erp/accounting/balances /erp/shifts /erp/reports/sales-by-period /erp/users
menu of every right, no features
  Home
    Dashboard /erp/dashboard (dashboard) hub
    Approvals /erp/approvals (verified)
  Items
    Items /erp/products (inventory) hub
    Item groups /erp/groups (category)
    Brands /erp/brands (factory)
    Units /erp/units (ruler)
    Variant attributes /erp/variant-attributes (tune)
    Price lists /erp/price-lists (sell)
    Inventory summary /erp/inventory (warehouse) in Inventory
    Item balances /erp/inventory/stocks (layers) hub in Inventory
    Item movement /erp/inventory/movements (timeline) in Inventory
    Warehouses /erp/inventory/warehouses (building) in Inventory
    Stock counts /erp/inventory/counts (fact_check) in Inventory
    Internal transfers /erp/inventory/transfers (swap) in Inventory
    Inventory reports /erp/inventory/reports (bar_chart) in Inventory
    Inventory settings /erp/inventory/settings (settings) in Inventory
  Accounts
    Accounts /erp/customers (people) hub
    New account /erp/customers/new (person_add)
    Account statement /erp/accounting/statement (receipt_long) hub
    Cash boxes /erp/accounting/cashboxes (payments)
    Areas /erp/areas (map)
    Account groups /erp/party-groups (groups)
    Sales reps /erp/salesmen (badge)
  Sales
    Invoices /erp/invoices (receipt_long) hub
    Returns /erp/returns (assignment_return) hub
  Purchases
    Suppliers /erp/inventory/suppliers (truck)
    Purchase invoices /erp/inventory/purchases (cart) hub
    Purchase returns /erp/inventory/purchase-returns (assignment_return)
  Documents
    Cashier receipts /erp/receipts (request_quote)
    Receipt vouchers /erp/accounting/receipts (call_received) hub
    Payment vouchers /erp/accounting/payments (call_made) hub
    Field receipt /erp/treasury/field-receipt (badge)
    Transfers /erp/accounting/transfers (sync_alt)
    Cheques due /erp/treasury/cheques-due (event_busy)
    Cash position /erp/accounting/balances (wallet) hub
  Point of sale
    Shifts /erp/shifts (schedule) hub
    Promotions /erp/promotions (local_offer)
    Quick products /erp/quick-products (grid)
  Reports
    Report by user /erp/reports/by-cashier (bar_chart)
    Sales by period /erp/reports/sales-by-period (insights) hub
    Sales by item /erp/reports/product-quantities (inventory)
    Financial reports /erp/accounting (bank)
  Advanced accounting
    Chart of accounts /erp/accounting/accounts (account_tree)
    Opening balances /erp/accounting/opening-balances (checklist)
  Settings
    Store settings /erp/settings/store (storefront)
    Users /erp/users (people) hub
  shortcuts: /erp/dashboard /erp/products /erp/inventory/stocks /erp/customers /erp/accounting/statement /erp/invoices /erp/returns /erp/inventory/purchases /erp/accounting/receipts /erp/accounting/payments /erp/accounting/balances /erp/shifts /erp/reports/sales-by-period /erp/users
menu of reports.dashboard.view
  Home
    Dashboard /erp/dashboard (dashboard) hub
  shortcuts: /erp/dashboard
menu of platform.approvals.view
  Home
    Approvals /erp/approvals (verified)
  shortcuts: /erp/approvals
menu of catalog.items.view
  Items
    Items /erp/products (inventory) hub
    Brands /erp/brands (factory)
    Units /erp/units (ruler)
    Variant attributes /erp/variant-attributes (tune)
    Option library /erp/option-templates (checklist)
  shortcuts: /erp/products
menu of catalog.groups.view
  Items
    Item groups /erp/groups (category)
  shortcuts: /erp/groups
menu of catalog.price_lists.view
  Items
    Price lists /erp/price-lists (sell)
  shortcuts: /erp/price-lists
menu of inventory.balances.view
  Items
    Inventory summary /erp/inventory (warehouse) in Inventory
    Item balances /erp/inventory/stocks (layers) hub in Inventory
    Item movement /erp/inventory/movements (timeline) in Inventory
  shortcuts: /erp/inventory/stocks
menu of inventory.warehouses.view
  Items
    Warehouses /erp/inventory/warehouses (building) in Inventory
  shortcuts: /erp/inventory/warehouses
menu of inventory.counts.view
  Items
    Stock counts /erp/inventory/counts (fact_check) in Inventory
  shortcuts: /erp/inventory/counts
menu of inventory.transfers.view
  Items
    Internal transfers /erp/inventory/transfers (swap) in Inventory
  shortcuts: /erp/inventory/transfers
menu of inventory.reports.view
  Items
    Inventory reports /erp/inventory/reports (bar_chart) in Inventory
  shortcuts: /erp/inventory/reports
menu of inventory.warehouses.update
  Items
    Inventory settings /erp/inventory/settings (settings) in Inventory
  shortcuts: /erp/inventory/settings
menu of parties.parties.view
  Accounts
    Accounts /erp/customers (people) hub
    New account /erp/customers/new (person_add)
    Areas /erp/areas (map)
    Account groups /erp/party-groups (groups)
    Sales reps /erp/salesmen (badge)
  shortcuts: /erp/customers
menu of accounting.ledger_statements.view
  Accounts
    Account statement /erp/accounting/statement (receipt_long) hub
  shortcuts: /erp/accounting/statement
menu of treasury.cash_accounts.view
  Accounts
    Cash boxes /erp/accounting/cashboxes (payments)
  shortcuts: /erp/accounting/cashboxes
menu of sales.documents.view
  Sales
    Invoices /erp/invoices (receipt_long) hub
    Returns /erp/returns (assignment_return) hub
  shortcuts: /erp/invoices /erp/returns
menu of purchasing.documents.view
  Purchases
    Suppliers /erp/inventory/suppliers (truck)
    Purchase invoices /erp/inventory/purchases (cart) hub
    Purchase returns /erp/inventory/purchase-returns (assignment_return)
  shortcuts: /erp/inventory/purchases
menu of treasury.vouchers.view
  Documents
    Cashier receipts /erp/receipts (request_quote)
    Receipt vouchers /erp/accounting/receipts (call_received) hub
    Payment vouchers /erp/accounting/payments (call_made) hub
  shortcuts: /erp/accounting/receipts /erp/accounting/payments
menu of treasury.vouchers.create
  shortcuts:
menu of treasury.vouchers.post
  shortcuts:
menu of treasury.transfers.view
  Documents
    Transfers /erp/accounting/transfers (sync_alt)
  shortcuts: /erp/accounting/transfers
menu of treasury.reports.view
  Documents
    Cheques due /erp/treasury/cheques-due (event_busy)
    Cash position /erp/accounting/balances (wallet) hub
  shortcuts: /erp/accounting/balances
menu of sales.sessions.view
  Point of sale
    Shifts /erp/shifts (schedule) hub
  shortcuts: /erp/shifts
menu of catalog.promotions.view
  Point of sale
    Promotions /erp/promotions (local_offer)
  shortcuts: /erp/promotions
menu of catalog.quick_products.view
  Point of sale
    Quick products /erp/quick-products (grid)
  shortcuts: /erp/quick-products
menu of settings.company.view
  Point of sale
    POS settings /erp/settings/pos (app_settings)
  Settings
    Store settings /erp/settings/store (storefront)
  shortcuts: /erp/settings/pos /erp/settings/store
menu of reports.builder.view
  Reports
    Report by user /erp/reports/by-cashier (bar_chart)
    Sales by period /erp/reports/sales-by-period (insights) hub
    Sales by item /erp/reports/product-quantities (inventory)
  shortcuts: /erp/reports/sales-by-period
menu of reports.financial.view
  Reports
    Financial reports /erp/accounting (bank)
  shortcuts: /erp/accounting
menu of accounting.chart.view
  Advanced accounting
    Chart of accounts /erp/accounting/accounts (account_tree)
  shortcuts: /erp/accounting/accounts
menu of accounting.journal.view
  Advanced accounting
    Opening balances /erp/accounting/opening-balances (checklist)
  shortcuts: /erp/accounting/opening-balances
menu of users.users.view
  Settings
    Users /erp/users (people) hub
  shortcuts: /erp/users
)";

}  // namespace kelu
