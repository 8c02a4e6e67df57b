// PaymentTexts: the texts of payment ({n} in posPartialHint: the customer's name).
// Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

class PaymentTexts {
public:
    PaymentTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString confirmPayment();
    static QString amountDue();
    static QString piecesLabel();
    static QString amountPaid();
    static QString changeLabel();
    static QString payCash();
    static QString payCard();
    static QString payWallet();
    static QString payOther();
    static QString cardAmountLabel();
    static QString cashDueLabel();
    static QString discountExceedsLimit();
    static QString customerNameOptional();
    static QString customerMobileOptional();
    static QString notesOptional();
    static QString printReceipt();
    static QString posCollected();
    static QString posCollectedHint();
    static QString posCreditNotAllowed();
    static QString posSavePaid();
    static QString posSavePartial();
    static QString posSaveCredit();
    static QString posCreditWarn();
    static QString posCreditBlock();
    static QString posPartialTitle();
    static QString posPartialTotal();
    static QString posPartialPaid();
    static QString posPartialRemaining();
    static QString posPartialHint();
    static QString posPartialConfirm();
    static QString saleSaveFailed();
    static QString reprint();
    static QString newSale();
    static QString awaitingSync();
};

}  // namespace kelu
