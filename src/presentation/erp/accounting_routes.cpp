/*
 * Declares the accounting pages as a constant table that pairs a path pattern with a screen name
 * and a title key, and hands it out as a span. The rows are plain data and hold no matching logic.
 * The array has static storage, so the span stays valid for the whole run, and its length is
 * deduced, so an added row is included without further change.
 */
#include "presentation/erp/accounting_routes.h"

namespace kelu {

namespace {

// Rows that stop early take the defaults of ErpRouteRow for the rest; the three values before
// "parent", "party" or "account" are spelled out just to reach that last position. A form screen
// may serve two rows: AccountFormScreen opens for "accounts/new" without an id and for
// "accounts/:id/edit" with one.
const ErpRouteRow kAccountingRows[] = {
    {"/erp/accounting", "AccountingHomeScreen", "erpAccountingHome"},
    {"/erp/accounting/accounts", "AccountsScreen", "erpChartOfAccounts"},
    {"/erp/accounting/accounts/new", "AccountFormScreen", "erpNewAccount", RouteArg::none, "", false, "parent"},
    {"/erp/accounting/accounts/:id", "AccountChildrenScreen", "erpSubAccounts", RouteArg::id},
    {"/erp/accounting/accounts/:id/edit", "AccountFormScreen", "erpEditAccount", RouteArg::id},
    {"/erp/accounting/cashboxes", "CashboxesScreen", "erpCashboxesAndBanks"},
    {"/erp/accounting/receipts", "ReceiptVouchersScreen", "erpReceiptVouchers"},
    {"/erp/accounting/receipts/new", "ReceiptVoucherFormScreen", "erpNewReceiptVoucher", RouteArg::none, "", false, "party"},
    {"/erp/accounting/receipts/:id", "ReceiptVoucherDetailScreen", "erpReceiptVoucher", RouteArg::id},
    {"/erp/accounting/payments", "PaymentVouchersScreen", "erpPaymentVouchers"},
    {"/erp/accounting/payments/new", "PaymentVoucherFormScreen", "erpNewPaymentVoucher", RouteArg::none, "", false, "party"},
    {"/erp/accounting/payments/:id", "PaymentVoucherDetailScreen", "erpPaymentVoucher", RouteArg::id},
    {"/erp/accounting/transfers", "TransfersScreen", "erpMoneyTransfers"},
    {"/erp/accounting/transfers/new", "TransferFormScreen", "erpNewTransfer"},
    {"/erp/accounting/transfers/:id", "TransferDetailScreen", "erpTransfer", RouteArg::id},
    {"/erp/accounting/opening-balances", "OpeningBalancesScreen", "erpOpeningBalances"},
    {"/erp/accounting/opening-balances/new", "OpeningBalanceFormScreen", "erpNewOpeningBalance"},
    {"/erp/accounting/opening-balances/:id", "OpeningBalanceDetailScreen", "erpOpeningBalance", RouteArg::id},
    {"/erp/accounting/statement", "StatementScreen", "erpStatement", RouteArg::none, "", false, "account"},
    {"/erp/accounting/balances", "BalancesScreen", "erpBalances"},
};

}  // namespace

std::span<const ErpRouteRow> accountingRoutes() { return kAccountingRows; }

}  // namespace kelu
