// ReceiptTexts: the texts of standalone receipts.
// Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

class ReceiptTexts {
public:
    ReceiptTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString receipt();
    static QString newReceipt();
    static QString advanceHint();
    static QString saveReceipt();
    static QString receiptSaved();
};

}  // namespace kelu
