// TreasuryTexts: the texts of the back office's treasury screens: the fund transfers, the
// opening balances, the cheques due and the approvals inbox. Each getter gives the text of the
// current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

// A list macro: it applies the macro passed as X to each name, so one list can produce
// declarations here and any other code made per name. Every line but the last has to end in a
// backslash, or the list stops there. A name may appear only once, because two equal getter
// declarations in one class do not compile.
#define KELU_TREASURY_TEXT_KEYS(X) \
    X(erpApprovals) X(erpTransfers) X(erpChequesDue) X(erpOpeningBalances) X(erpMoneyTransfers) \
    X(erpNewTransfer) X(erpTransfer) X(erpNewOpeningBalance) X(erpOpeningBalance) \
    X(trfLocked) X(trfListTitle) X(trfNew) X(trfNone) X(trfFormTitle) X(trfData) X(trfFrom) X(trfTo) X(trfAmount) \
    X(trfReceived) X(trfFee) X(trfDate) X(trfNotes) X(trfSaveDraft) X(trfSavePost) X(trfAccountsFailed) \
    X(trfChooseBoth) X(trfSameAccount) X(trfReceivedMissing) X(trfPosted) X(trfDraftSaved) X(trfSaveFailed) \
    X(trfDetailTitle) X(trfLoadFailed) X(trfRowFrom) X(trfRowTo) X(trfRowReceived) X(trfRowFee) X(trfPost) \
    X(trfCancel) X(trfCancelHint) X(trfCancelConfirm) X(trfCancelled) X(trfActionFailed) X(obTitle) \
    X(obLocked) X(obNew) X(obNone) X(obLineCount) X(obReversalChip) X(obFormTitle) X(obFormLocked) X(obEntryData) \
    X(obDate) X(obDateHelp) X(obDebit) X(obCredit) X(obDifferenceNote) X(obRows) X(obNewRow) X(obRow) X(obRemoveRow) \
    X(obAccount) X(obAmount) X(obParty) X(obPartyHelp) X(obSubmit) X(obNoRows) X(obPosted) X(obPostFailed) \
    X(obLoadFailed) X(obReversedChip) X(obRowDate) X(obRowTotal) X(obRowDescription) X(obRowPostedAt) \
    X(obRowReversalOf) X(obRowReversedBy) X(obNoLines) X(obReverse) X(obReverseHint) X(obReverseConfirm) X(obReversed) \
    X(obReverseFailed) X(kindOpening) X(kindManual) X(kindSales) X(kindPurchase) X(kindTreasury) X(kindInventory) \
    X(kindNone) X(chqTitle) X(chqLocked) X(chqRefresh) X(chqDays) X(chqAll) X(chqReceived) X(chqIssued) X(chqCount) \
    X(chqOverdue) X(chqTotal) X(chqLoadFailed) X(chqNone) X(chqNumber) X(chqIn) X(chqOut) X(chqDue) X(chqLate) \
    X(chqDeposit) X(chqCollect) X(chqPresent) X(chqClear) X(chqReturn) X(chqPickBank) X(chqPickBankOptional) \
    X(chqNoBank) X(chqConfirm) X(chqUpdated) X(chqActionFailed) X(aprTitle) X(aprLocked) X(aprPending) X(aprApproved) \
    X(aprRejected) X(aprNonePending) X(aprNone) X(aprSalesInvoice) X(aprPayment) X(aprReceipt) X(aprStatusPending) \
    X(aprStatusApproved) X(aprStatusRejected) X(aprCreditLimit) X(aprDiscountLimit) X(aprAmountLimit) \
    X(aprNegativeStock) X(aprPriceBelowCost) X(aprManualOverride) X(aprStockAdjustment) X(aprRequestedBy) X(aprApprove) X(aprReject) X(aprApproveTitle) \
    X(aprRejectTitle) X(aprNoteHint) X(aprApprovedDone) X(aprRejectedDone) X(aprFailed)

// Holds static functions only, so it has no state and is called as TreasuryTexts::trfNew().
class TreasuryTexts {
public:
    // Deleted because an object would carry nothing; code that tries to create one fails to
    // compile.
    TreasuryTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

// Turns one name into one declaration: trfNew becomes "static QString trfNew();". The semicolon
// belongs to the macro because the list puts nothing between its entries.
#define KELU_TREASURY_TEXT_GETTER_DECL(name) static QString name();
    // Only declares the getters. A name added to the list compiles at once, but a call to it links
    // only when a definition exists too. The helper macro is dropped after use, while the key list
    // stays defined for whoever includes this header.
    KELU_TREASURY_TEXT_KEYS(KELU_TREASURY_TEXT_GETTER_DECL)
#undef KELU_TREASURY_TEXT_GETTER_DECL
};

}  // namespace kelu
