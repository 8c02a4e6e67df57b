// ShiftTexts: the texts of shifts and the shift's documents.
// Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

// The getters are declared by hand, while their definitions come from the row list in the .cpp, so
// a key has to be spelled the same in both places. They return by value: a caller's string stays
// in the language it was read in.
class ShiftTexts {
public:
    ShiftTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString currentShift();
    static QString shiftOpenStatus();
    static QString shiftClosedStatus();
    static QString noOpenShift();
    static QString shiftDetails();
    static QString openShiftAction();
    static QString openingFloatLabel();
    static QString closeShiftAction();
    static QString countedCashLabel();
    static QString expectedCashLabel();
    // The combined caption; the next three name a single outcome each.
    static QString overShortLabel();
    static QString shortageLabel();
    static QString surplusLabel();
    static QString matchedLabel();
    static QString reconciliationTitle();
    static QString cashReceiptsLabel();
    static QString cardReceiptsLabel();
    static QString cardNotInDrawer();
    static QString returnsTotalLabel();
    static QString shiftClosedMsg();
    static QString shiftCloseFailed();
    static QString printShiftSummary();
    static QString printShiftSummaryAsk();
    static QString shiftSummaryPrinted();
    static QString tabReceipts();
    static QString invoiceWord();
    static QString receiptWord();
    static QString tipWord();
    // The key could not be plain `table`: it would clash with table() above, which differs only in
    // its return type.
    static QString tableWord();
    static QString takeawayWord();
    static QString deliveryWord();
    // The key says pending, but the text reads "Not synced"; statusSent likewise reads "Synced".
    static QString statusPending();
    static QString statusSent();
    static QString statusError();
    static QString statusCancelled();
    static QString cancelInvoice();
    static QString cancelInvoiceConfirm();
    static QString invoiceCancelled();
    static QString invoiceNotLocal();
};

}  // namespace kelu
