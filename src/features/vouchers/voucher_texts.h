// VoucherTexts: the texts of the back office's receipt and payment vouchers: the voucher form,
// the voucher lists and the voucher detail, and the field receipt. Each getter gives the text of
// the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

// Each X(name) is one text. The list holds the bare names, and whoever expands it passes a macro
// as X that decides what a name becomes, so a text added here gets its getter without touching the
// class. Every line but the last needs its closing backslash, or the list ends there. The route
// and menu rows in vouchers_pages.cpp spell some of these names as plain strings, which the
// compiler does not tie to this list.
#define KELU_VOUCHER_TEXT_KEYS(X) \
    X(erpReceiptVouchers) X(erpPaymentVouchers) X(erpFieldReceipt) X(erpNewReceiptVoucher) \
    X(erpNewPaymentVoucher) X(erpPaymentVoucher) \
    X(vchNoCreateRight) X(vchNewReceiptTitle) X(vchNewPaymentTitle) X(vchHeaderSection) X(vchChooseCustomer) \
    X(vchChooseSupplier) X(vchPurpose) X(vchContraRequired) X(vchContra) X(vchContraRequiredHelp) X(vchContraHelp) \
    X(vchDate) X(vchReference) X(vchNotes) X(vchLineTitle) X(vchMethod) X(vchAmount) X(vchCardAccount) X(vchCashAccount) \
    X(vchChequeNumber) X(vchBank) X(vchDrawerOptional) X(vchDueDate) X(vchLineReference) X(vchRemoveLine) X(vchAddLine) \
    X(vchOpenDocuments) X(vchSelectAll) X(vchNoOpenDocuments) X(vchRemaining) X(vchDueOn) X(vchAllocated) \
    X(vchVoucherTotal) X(vchSaveDraft) X(vchSaveAndPost) X(vchSaving) \
    X(vchTotalNotPositive) X(vchLineNotPositive) X(vchChequeNumberMissing) X(vchCardNeedsClearing) X(vchOverAllocated) \
    X(vchSettlementNeedsParty) X(vchPurposeNeedsParty) X(vchPurposeNeedsContra) \
    X(vchSaveFailed) X(vchPostFailedShort) X(vchPostedNumber) X(vchDraftSaved) X(vchPostFailedDraft) X(vchOpenDocsFailed) \
    X(vchNoViewRight) X(vchReceiptsTitle) X(vchPaymentsTitle) X(vchNewReceipt) X(vchNewPayment) X(vchEmptyList) \
    X(vchReceipt) X(vchPayment) X(vchDataSection) X(vchBase) X(vchPayer) X(vchPayee) X(vchUnallocated) X(vchCancelReason) \
    X(vchLinesSection) X(vchAllocationsSection) X(vchChequeRef) X(vchPostVoucher) X(vchCancelVoucher) X(vchCancelDraft) \
    X(vchPostAsk) X(vchPostConfirm) X(vchPosted) X(vchCancelled) X(vchPostVoucherFailed) X(vchCancelVoucherFailed) \
    X(vchLoadFailed) \
    X(vchFieldLocked) X(vchFieldTitle) X(vchCustomer) X(vchAmountSection) X(vchBadNumber) X(vchCash) X(vchCheque) \
    X(vchTransfer) X(vchReferenceOptional) X(vchOpenInvoices) X(vchPayAll) X(vchNoInvoices) X(vchOldestFirst) \
    X(vchReceiveAmount) X(vchReceiveAndPost) X(vchCustomerSearch) X(vchNoResults) X(vchChooseCustomerFirst) \
    X(vchAmountUnreadable) X(vchOverReceived) X(vchConfirmTitle) X(vchConfirmMessage) X(vchOpenInvoicesFailed)

// A getter returns its QString by value, so a caller may fill a placeholder directly on the
// result, as openDocumentRow does with "{a}" in vchRemaining(), and the next call still gives the
// unfilled text.
class VoucherTexts {
public:
    // All members are static, so an object would have nothing to hold.
    VoucherTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

#define KELU_VOUCHER_TEXT_GETTER_DECL(name) static QString name();
    // Expands to one declaration per name: X(vchDate) becomes static QString vchDate(); and so on
    // down the list. The helper macro is undefined right after, while the list itself stays
    // defined for files that include this header.
    KELU_VOUCHER_TEXT_KEYS(KELU_VOUCHER_TEXT_GETTER_DECL)
#undef KELU_VOUCHER_TEXT_GETTER_DECL
};

}  // namespace kelu
