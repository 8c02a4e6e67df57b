// AccountingTexts: the labels the accounting and document screens give the server's codes
// (payment methods, voucher purposes, ledger account types and subtypes, cash account types,
// the sides of a balance) and the texts of the document filter bars, list rows and amount
// fields. Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

#define KELU_ACCOUNTING_TEXT_KEYS(X) \
    X(accountingNone) X(methodCash) X(methodCard) X(methodCheque) X(methodTransfer) X(methodWallet) X(salesMethodCash) \
    X(purposeInvoiceSettlement) X(purposeAdvance) X(purposeExpense) X(purposeRefund) X(purposeCommission) X(purposeOther) \
    X(typeAsset) X(typeLiability) X(typeEquity) X(typeRevenue) X(typeExpense) \
    X(subCash) X(subBank) X(subCardClearing) X(subWallet) X(subReceivable) X(subPayable) X(subInventory) X(subGrni) \
    X(subVatInput) X(subVatOutput) X(subChequesReceivable) X(subChequesPayable) X(subSales) X(subSalesReturns) \
    X(subDiscounts) X(subCogs) X(subInventoryAdjustment) X(subFxGain) X(subFxLoss) X(subRounding) \
    X(subRetainedEarnings) X(subOpeningBalance) X(subCapital) X(subCashDifference) X(subBankFees) \
    X(subCommissionExpense) X(subOther) \
    X(cashbox) X(cashBank) X(cashCardClearing) X(cashWallet) \
    X(sideDebit) X(sideCredit) \
    X(searchDocuments) X(presetAll) X(presetToday) X(presetWeek) X(presetMonth) X(allPeriods) \
    X(accountingStatus) X(statusAll) X(accountingStatusDraft) X(accountingStatusPosted) X(docStatusCancelled) X(docStatusClosed) \
    X(accountingSalesman) X(allSalesmen) X(dateFrom) X(dateTo) \
    X(draftNumbered) X(draftTitle) X(accountingRemaining) \
    X(amountUnreadable) X(amountNotPositive)

class AccountingTexts {
public:
    AccountingTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

#define KELU_ACCOUNTING_TEXT_GETTER_DECL(name) static QString name();
    KELU_ACCOUNTING_TEXT_KEYS(KELU_ACCOUNTING_TEXT_GETTER_DECL)
#undef KELU_ACCOUNTING_TEXT_GETTER_DECL
};

}  // namespace kelu
