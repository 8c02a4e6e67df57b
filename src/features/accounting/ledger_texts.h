// LedgerTexts: the texts of the back office's ledger screens: the chart of accounts and its
// account form, the cash accounts, the statement of account, the balances (cash position and
// trial balance) and the accounting home. Each getter gives the text of the current language
// (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

#define KELU_LEDGER_TEXT_KEYS(X) \
    X(erpStatement) X(erpCashboxes) X(erpCashPosition) X(erpFinancialReports) X(erpChartOfAccounts) \
    X(erpAccountingHome) X(erpSubAccounts) X(erpEditAccount) X(erpCashboxesAndBanks) X(erpBalances) \
    X(chartTitle) X(chartLocked) X(chartNone) X(chartLoadFailed) X(newRoot) X(ledgerEdit) X(systemChip) X(stoppedChip) \
    X(childrenTitle) X(editParent) X(newSub) X(searchHint) X(noChildren) X(ledgerLoadFailed) X(statementEntry) \
    X(ledgerDeactivate) X(ledgerActivate) X(ledgerDeactivateTitle) X(ledgerActivateTitle) X(deactivateAsk) X(activateAsk) X(toggled) \
    X(toggleFailed) \
    X(formEditTitle) X(formLocked) X(systemNote) X(accountData) X(parentRow) X(ledgerCode) X(codeHelp) X(codeRequired) \
    X(ledgerName) X(nameRequired) X(ledgerNameEn) X(ledgerType) X(typeHelp) X(subtype) X(subtypeHelp) X(noSubtype) X(header) \
    X(headerHelp) X(sort) X(accountActive) X(accountSave) X(created) X(ledgerSaved) X(ledgerSaveFailed) X(accountMissing) \
    X(cashTitle) X(cashLocked) X(showInactive) X(hideInactive) X(newCash) X(noCash) X(defaultFor) X(editCash) \
    X(cashName) X(cashNameRequired) X(cashCode) X(cashType) X(cashCurrency) X(currencyThree) X(bankName) X(iban) \
    X(accountNumber) X(defaultForLabel) X(forPos) X(forReceipts) X(forPayments) X(forCard) X(forDeposits) \
    X(cashSaved) X(cashSaveFailed) \
    X(statementTitle) X(statementLocked) X(statementPdf) X(accountAndPeriod) X(modeAccount) X(modeCustomer) \
    X(modeSupplier) X(account) X(customer) X(supplier) X(chooseCustomer) X(chooseSupplier) X(partySearch) \
    X(showStatement) X(from) X(to) X(opening) X(closing) X(ledgerDebit) X(ledgerCredit) X(rowsCount) X(noRows) \
    X(ledgerCancel) X(choose) \
    X(balancesTitle) X(balancesLocked) X(cashPosition) X(trialBalance) X(ledgerRefresh) X(ledgerNoData) X(totals) \
    X(cashAndBanks) X(ledgerChequesInHand) X(chequesIssuedOpen) X(noCashAccounts) X(period) X(trialTotals) \
    X(ledgerBalanced) X(unbalanced) X(debitMoves) X(creditMoves) X(debitBalances) X(creditBalances) X(noTrialRows) \
    X(debitWord) X(creditWord) \
    X(homeTitle) X(homeLocked) X(boxes) X(chequesIssuedOpenHome) X(dueThisWeek) X(overdue) X(quickActions) \
    X(receiptVoucher) X(paymentVoucher) X(ledgerFieldReceipt) X(transfer) X(statementAction) X(balancesAction) X(menus) \
    X(menuCash) X(menuReceipts) X(menuPayments) X(menuTransfers) X(menuChequesDue) X(menuChart) X(menuOpening)

class LedgerTexts {
public:
    LedgerTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

#define KELU_LEDGER_TEXT_GETTER_DECL(name) static QString name();
    KELU_LEDGER_TEXT_KEYS(KELU_LEDGER_TEXT_GETTER_DECL)
#undef KELU_LEDGER_TEXT_GETTER_DECL
};

}  // namespace kelu
