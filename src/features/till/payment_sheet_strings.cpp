/*
 * Turns one table of Arabic, English and Hebrew rows into accessors that return a text in the
 * language chosen when the object was built. An accessor passes its row's index to _text, which
 * looks it up in the shared table with the stored language. Two texts carry a placeholder that is
 * filled in after the lookup, and methodLabel first picks the row from a payment code. The
 * language is the only state an object holds, so a new language needs a new object.
 */
#include "features/till/payment_sheet_strings.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_PAYMENT_SHEET_TEXTS(X) \
    X(tenderTitle, "إضافة دفعة", "Add payment", "הוספת תשלום") \
    X(tenderAdd, "إضافة", "Add", "הוסף") \
    X(tenderCancel, "إلغاء", "Cancel", "ביטול") \
    X(tenderAmount, "المبلغ", "Amount", "סכום") \
    X(tenderAccount, "الصندوق", "Cash account", "קופה") \
    X(tenderChequeNumber, "رقم الشيك", "Cheque number", "מספר צ'ק") \
    X(tenderBankName, "اسم البنك", "Bank name", "שם הבנק") \
    X(tenderDueDate, "تاريخ الاستحقاق", "Due date", "תאריך פירעון") \
    X(tenderPickDate, "اختر التاريخ", "Pick a date", "בחר תאריך") \
    X(tenderReference, "المرجع (اختياري)", "Reference (optional)", "אסמכתא (רשות)") \
    X(tenderFee, "العمولة (اختياري)", "Fee (optional)", "עמלה (רשות)") \
    X(tenderChequeRequired, "رقم الشيك وتاريخ استحقاقه مطلوبان", "Cheque number and due date are required", "מספר הצ'ק ותאריך הפירעון נדרשים") \
    X(tenderAmountRequired, "أدخل مبلغاً أكبر من صفر", "Enter an amount greater than zero", "הזן סכום גדול מאפס") \
    X(tenderOtherPayments, "دفعات أخرى", "Other payments", "תשלומים נוספים") \
    X(tenderRemove, "حذف", "Remove", "מחיקה") \
    X(tenderRounding, "تقريب", "Rounding", "עיגול") \
    X(tenderAmountAboveDue, "المبلغ يتجاوز المتبقي ({a})", "The amount is more than what is left to pay ({a})", "הסכום גבוה מהיתרה לתשלום ({a})") \
    X(tenderTooManyDecimals, "المبلغ يقبل {d} منازل عشرية على الأكثر", "The amount takes at most {d} decimals", "הסכום מקבל לכל היותר {d} ספרות אחרי הנקודה") \
    X(tenderTendersExceedTotal, "مجموع الدفعات يتجاوز المبلغ المستحق", "The payments add up to more than the amount due", "סכום התשלומים גבוה מהסכום לתשלום") \
    X(tenderMethodCash, "نقداً", "Cash", "מזומן") \
    X(tenderMethodCard, "بطاقة", "Card", "כרטיס") \
    X(tenderMethodCheque, "شيك", "Cheque", "צ'ק") \
    X(tenderMethodTransfer, "حوالة", "Transfer", "העברה") \
    X(tenderMethodWallet, "محفظة", "Wallet", "ארנק") \

// The k_tender indices used by the accessors come from this expansion, so a renamed key must be
// renamed in its accessor too. The blank line above ends the row list, because the last row also
// closes with a backslash; anything written there would become part of the macro.
KELU_TEXT_ROWS(KELU_PAYMENT_SHEET_TEXTS)

AppLanguage languageOf(const QString &code) {
    // The match is exact and case-sensitive: "EN", "en-US" and an empty code all fall through to
    // Arabic.
    if (code == QLatin1String("en")) return AppLanguage::en;
    if (code == QLatin1String("he")) return AppLanguage::he;
    return AppLanguage::ar;
}

}  // namespace

PaymentSheetStrings::PaymentSheetStrings(const QString &languageCode) : _language(languageOf(languageCode)) {}

// Reads the interface language at the moment of the call. An object kept across a language change
// goes on answering in the old language.
PaymentSheetStrings PaymentSheetStrings::current() { return PaymentSheetStrings(TextTable::current().code()); }

const TextTable &PaymentSheetStrings::table() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and all objects share one table.
    static const TextTable rows(kRows);
    return rows;
}

QString PaymentSheetStrings::_text(int index) const { return table().textAt(_language, index); }

QString PaymentSheetStrings::title() const { return _text(k_tenderTitle); }
QString PaymentSheetStrings::add() const { return _text(k_tenderAdd); }
QString PaymentSheetStrings::cancel() const { return _text(k_tenderCancel); }
QString PaymentSheetStrings::amount() const { return _text(k_tenderAmount); }
QString PaymentSheetStrings::account() const { return _text(k_tenderAccount); }
QString PaymentSheetStrings::chequeNumber() const { return _text(k_tenderChequeNumber); }
QString PaymentSheetStrings::bankName() const { return _text(k_tenderBankName); }
QString PaymentSheetStrings::dueDate() const { return _text(k_tenderDueDate); }
QString PaymentSheetStrings::pickDate() const { return _text(k_tenderPickDate); }
QString PaymentSheetStrings::reference() const { return _text(k_tenderReference); }
QString PaymentSheetStrings::fee() const { return _text(k_tenderFee); }
QString PaymentSheetStrings::chequeRequired() const { return _text(k_tenderChequeRequired); }
QString PaymentSheetStrings::amountRequired() const { return _text(k_tenderAmountRequired); }
QString PaymentSheetStrings::otherPayments() const { return _text(k_tenderOtherPayments); }
QString PaymentSheetStrings::remove() const { return _text(k_tenderRemove); }
QString PaymentSheetStrings::rounding() const { return _text(k_tenderRounding); }
QString PaymentSheetStrings::tendersExceedTotal() const { return _text(k_tenderTendersExceedTotal); }

QString PaymentSheetStrings::amountAboveDue(const QString &left) const {
    // _text returns its string by value, so the replacement edits that copy and not the table. The
    // caller formats the amount: with left "12.50" the English text ends in "left to pay (12.50)".
    return _text(k_tenderAmountAboveDue).replace(QStringLiteral("{a}"), left);
}

QString PaymentSheetStrings::tooManyDecimals(int decimals) const {
    // QString::number ignores the locale, so the digits are 0 to 9 in Arabic too. With decimals 2
    // the English text reads "The amount takes at most 2 decimals".
    return _text(k_tenderTooManyDecimals).replace(QStringLiteral("{d}"), QString::number(decimals));
}

// Codes are compared exactly, so "cash" gives the translated label while "Cash" comes back
// unchanged and an empty code gives an empty label. A new method needs both a row in the table and
// a line here.
QString PaymentSheetStrings::methodLabel(const QString &code) const {
    if (code == QLatin1String("cash")) return _text(k_tenderMethodCash);
    if (code == QLatin1String("card")) return _text(k_tenderMethodCard);
    if (code == QLatin1String("cheque")) return _text(k_tenderMethodCheque);
    if (code == QLatin1String("transfer")) return _text(k_tenderMethodTransfer);
    if (code == QLatin1String("wallet")) return _text(k_tenderMethodWallet);
    return code;
}

}  // namespace kelu
