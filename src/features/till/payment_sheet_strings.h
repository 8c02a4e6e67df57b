// PaymentSheetStrings: the texts of the tender sheets (the extra tender sheet and the tender
// parts of the payment sheet), and the labels of the payment-method codes, for one language
// code: "en" English, "he" Hebrew, every other code Arabic.
#pragma once

#include "core/i18n/app_language.h"
#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

class PaymentSheetStrings {
public:
    explicit PaymentSheetStrings(const QString &languageCode);
    // The strings of the current interface language.
    static PaymentSheetStrings current();

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    AppLanguage language() const { return _language; }

    QString title() const;
    QString addPayment() const { return title(); }
    QString add() const;
    QString cancel() const;
    QString amount() const;
    QString account() const;
    QString chequeNumber() const;
    QString bankName() const;
    QString dueDate() const;
    QString pickDate() const;
    QString reference() const;
    QString fee() const;
    QString chequeRequired() const;
    QString amountRequired() const;
    QString otherPayments() const;
    QString remove() const;
    QString rounding() const;
    // An amount above what is left to pay ("{a}": that amount).
    QString amountAboveDue(const QString &left) const;
    // An amount finer than the currency's smallest unit ("{d}": its decimals).
    QString tooManyDecimals(int decimals) const;
    // Tenders that add up to more than the amount due.
    QString tendersExceedTotal() const;

    // The label of a payment-method code: the known five in this language, any other code
    // as it is.
    QString methodLabel(const QString &code) const;

private:
    QString _text(int index) const;
    AppLanguage _language;
};

}  // namespace kelu
