// StockTexts: the texts of the inventory screens: the stock transfers, the balances and the item
// movements, the stock counts, the inventory reports, the inventory settings and the inventory
// home. Each getter gives the text of the current language (TextTable::current); "{n}", "{a}",
// "{b}" and "{name}" are replaced by the screen.
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

// One list feeds every expansion: a macro passed as X is applied to each name in turn, so a new
// text starts with one more X(...) entry here. A name has to be a valid C++ identifier and may
// stand only once, because it becomes a function name. Each line but the last ends in a backslash
// that carries the macro on; a line comment put inside the list would swallow the entries after
// it.
#define KELU_STOCK_TEXT_KEYS(X) \
    X(erpStockSummary) X(erpItemBalances) X(erpItemMovement) X(erpStockCounts) X(erpInternalTransfers) \
    X(erpStockReports) X(erpStockSettings) X(erpInventoryHome) X(erpStockBalances) X(erpItemMovements) \
    X(erpStockCount) X(erpStockTransfers) X(erpNewStockTransfer) X(erpStockTransfer) \
    X(stockLoadFailed) X(stockActionFailed) X(stockDraftHash) X(stockItemHash) \
    X(stockInTransit) X(stockAll) X(stockFrom) X(stockTo) X(stockWarehouseAll) X(stockSave) \
    X(stockCancel) X(transfersTitle) X(transfersNoRight) X(newTransfer) X(docNumberHint) X(noTransfers) \
    X(transferLinesSuffix) X(transferFormNoRight) X(editTransferTitle) X(newTransferTitle) X(docHeader) \
    X(fromWarehouse) X(toWarehouse) X(dateLabel) X(notesLabel) X(linesHeading) X(stockAddItem) X(itemInDoc) \
    X(stockQtyLabel) X(stockSaveDraft) X(draftHint) X(chooseWarehouses) X(sameWarehouse) X(stockAddOneItem) \
    X(badQtyFor) X(transferSaved) X(saveDocFailed) X(transferTitle) X(stockDocData) X(postedAt) X(receivedAt) \
    X(stockCancelReason) X(receivedOf) X(editDraft) X(postAction) X(receiveAction) X(cancelDoc) \
    X(postTransferTitle) X(postTransferMessage) X(transferPosted) X(transferReceived) X(stockDocCancelled) \
    X(receiveTitle) X(receiveNote) X(balancesNoRight) X(stockBalancesTitle) X(nameOrSkuHint) X(hideZeros) \
    X(allWarehouses) X(noBalances) X(costPrefix) X(movesNoRight) X(movesTitle) X(itemLabel) X(moveKind) \
    X(currentStock) X(pickItemFirst) X(noMoves) X(moveIn) X(moveOut) X(unitCostLabel) X(balanceAfter) \
    X(countsNoRight) X(countsTitle) X(countDraft) X(countPostedStatus) X(countFrozenChip) X(noCounts) \
    X(countLinesSuffix) X(newCount) X(noWarehouseForYou) X(countWarehouse) X(createCountFailed) \
    X(countTitle) X(countHash) X(countLoadFailed) X(countMissing) X(datePrefix) X(frozenCounting) \
    X(statItems) X(statCounted) X(statDiffs) X(freezeButton) X(searchItem) X(stockNoMatchingItems) \
    X(systemPrefix) X(diffPart) X(costWord) X(countedHint) X(costDialogTitle) X(costHint) X(badCost) \
    X(countFirst) X(scanTip) X(outOfCount) X(stockUnknownBarcode) X(saveCounted) X(savePending) \
    X(freezeTitle) X(freezeMessage) X(freezeConfirm) X(countFrozen) X(nothingNew) X(savedCounts) \
    X(saveBeforePost) X(postCountTitle) X(postCountMessage) X(countPosted) X(reportsNoRight) \
    X(reportsTitle) X(reportBelowMin) X(reportValue) X(reportMargin) X(ledgerValue) X(valueDifference) \
    X(noStockRows) X(noPeriodData) X(summary) X(noBelowMin) X(minPart) X(balancePart) X(shortage) \
    X(settingsNoRight) X(settingsTitle) X(noInvSettings) X(stockSettingsSection) X(lockedNote) \
    X(labelCostMethod) X(labelNegativeStock) X(labelDefaultWarehouse) X(labelReorderDays) X(optionAverage) X(optionFifo) \
    X(stockSettingsSaved) X(stockSettingsSaveFailed) X(settingNotNumber) X(stockHomeTitle) X(activeWarehouses) \
    X(belowMinItems) X(stockQuickActions) X(linkPurchaseInvoice) X(linkPurchaseReturn) X(linkSuppliers) \
    X(linkReports) X(warehousesSection) X(stockDefaultChip)

// The getters come out of the key list above, so a search for one by its full declaration finds
// nothing; look for its X(...) entry instead.
class StockTexts {
public:
    // All members are static, so an object of this class would carry nothing.
    StockTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

// Turns one key into one declaration: X(moveIn) becomes "static QString moveIn();". The text comes
// back by value, so a caller may call replace() right on the result, as is done with "{n}" in
// linesHeading(), without touching the stored text.
#define KELU_STOCK_TEXT_GETTER_DECL(name) static QString name();
    // Declares a getter for each key. The helper macro is undefined right after, so it does not
    // leak into the files that include this header, while the key list stays defined and can be
    // expanded again with another macro.
    KELU_STOCK_TEXT_KEYS(KELU_STOCK_TEXT_GETTER_DECL)
#undef KELU_STOCK_TEXT_GETTER_DECL
};

}  // namespace kelu
