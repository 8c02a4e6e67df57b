#include "presentation/erp/accounting_routes.h"

namespace kelu {

namespace {

const ErpRouteRow kAccountingRows[] = {
    {"/erp/accounting", "AccountingHomeScreen", "المحاسبة"},
    {"/erp/accounting/accounts", "AccountsScreen", "دليل الحسابات"},
    {"/erp/accounting/accounts/new", "AccountFormScreen", "حساب جديد", RouteArg::none, "", false, "parent"},
    {"/erp/accounting/accounts/:id", "AccountChildrenScreen", "الحسابات الفرعية", RouteArg::id},
    {"/erp/accounting/accounts/:id/edit", "AccountFormScreen", "تعديل حساب", RouteArg::id},
    {"/erp/accounting/cashboxes", "CashboxesScreen", "الصناديق والبنوك"},
    {"/erp/accounting/receipts", "ReceiptVouchersScreen", "سندات القبض"},
    {"/erp/accounting/receipts/new", "ReceiptVoucherFormScreen", "سند قبض جديد", RouteArg::none, "", false, "party"},
    {"/erp/accounting/receipts/:id", "ReceiptVoucherDetailScreen", "سند قبض", RouteArg::id},
    {"/erp/accounting/payments", "PaymentVouchersScreen", "سندات الصرف"},
    {"/erp/accounting/payments/new", "PaymentVoucherFormScreen", "سند صرف جديد", RouteArg::none, "", false, "party"},
    {"/erp/accounting/payments/:id", "PaymentVoucherDetailScreen", "سند صرف", RouteArg::id},
    {"/erp/accounting/transfers", "TransfersScreen", "التحويلات المالية"},
    {"/erp/accounting/transfers/new", "TransferFormScreen", "تحويل جديد"},
    {"/erp/accounting/transfers/:id", "TransferDetailScreen", "تحويل", RouteArg::id},
    {"/erp/accounting/opening-balances", "OpeningBalancesScreen", "الأرصدة الافتتاحية"},
    {"/erp/accounting/opening-balances/new", "OpeningBalanceFormScreen", "رصيد افتتاحي جديد"},
    {"/erp/accounting/opening-balances/:id", "OpeningBalanceDetailScreen", "رصيد افتتاحي", RouteArg::id},
    {"/erp/accounting/statement", "StatementScreen", "كشف حساب", RouteArg::none, "", false, "account"},
    {"/erp/accounting/balances", "BalancesScreen", "الأرصدة وميزان المراجعة"},
};

}  // namespace

std::span<const ErpRouteRow> accountingRoutes() { return kAccountingRows; }

}  // namespace kelu
