#include "features/till/receipt_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew. "{site}" stands for the vendor's web site;
// %1 and %2 are the arguments of a formatted text, in the order of its parameters.
#define KELU_RECEIPT_TEXTS(X) \
    X(receipt, "سند قبض", "Receipt", "קבלה") \
    X(newReceipt, "سند قبض جديد", "New receipt", "קבלה חדשה") \
    X(advanceHint, "دفعة على الحساب / عربون دون فاتورة", "On-account payment / advance without invoice", "תשלום על חשבון / מקדמה ללא חשבונית") \
    X(saveReceipt, "حفظ السند", "Save receipt", "שמור קבלה") \
    X(receiptSaved, "تم حفظ السند", "Receipt saved", "הקבלה נשמרה") \

KELU_TEXT_ROWS(KELU_RECEIPT_TEXTS)

}  // namespace

const TextTable &ReceiptTexts::table() {
    static const TextTable rows(kRows);
    return rows;
}

#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString ReceiptTexts::name() { return table()[k_##name]; }
KELU_RECEIPT_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
