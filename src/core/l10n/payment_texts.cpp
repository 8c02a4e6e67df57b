/*
 * Keeps the payment texts in one list of rows and expands it twice, into the data behind table()
 * and into the bodies of the getters. A getter only looks up its row and fills nothing in. So
 * posPartialHint() comes back with "{n}" still in it, and the caller has to put the customer's
 * name there; outcomeText is no help, as it replaces "{e}" only.
 */
#include "core/l10n/payment_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew. "{site}" stands for the vendor's web site;
// %1 and %2 are the arguments of a formatted text, in the order of its parameters.
#define KELU_PAYMENT_TEXTS(X) \
    X(confirmPayment, "تأكيد الدفع", "Confirm payment", "אישור תשלום") \
    X(amountDue, "المبلغ المستحق", "Amount due", "סכום לתשלום") \
    X(piecesLabel, "القطع", "Pieces", "יחידות") \
    X(amountPaid, "المبلغ المدفوع", "Amount paid", "סכום ששולם") \
    X(changeLabel, "الباقي", "Change", "עודף") \
    X(payCash, "نقداً", "Cash", "מזומן") \
    X(payCard, "بطاقة", "Card", "כרטיס") \
    X(payWallet, "محفظة", "Wallet", "ארנק דיגיטלי") \
    X(payOther, "أخرى", "Other", "אחר") \
    X(cardAmountLabel, "مبلغ البطاقة", "Card amount", "סכום בכרטיס") \
    X(cashDueLabel, "المستحق نقداً", "Cash due", "מזומן לתשלום") \
    X(discountExceedsLimit, "الخصم يتجاوز الحد المسموح", "Discount exceeds the allowed limit", "ההנחה חורגת מהמגבלה המותרת") \
    X(customerNameOptional, "اسم الزبون (اختياري)", "Customer name (optional)", "שם הלקוח (לא חובה)") \
    X(customerMobileOptional, "الجوال (اختياري)", "Mobile (optional)", "נייד (לא חובה)") \
    X(notesOptional, "ملاحظة (اختياري)", "Note (optional)", "הערה (לא חובה)") \
    X(printReceipt, "طباعة الإيصال", "Print receipt", "הדפס קבלה") \
    X(posCollected, "مدفوع الآن", "Paid now", "שולם עכשיו") \
    X(posCollectedHint, "إيقاف = آجل، دون قبض أي مبلغ", "Off = on account, nothing collected", "כבוי = בהקפה, לא נגבה דבר") \
    X(posCreditNotAllowed, "لا يمكنك البيع بالآجل — اقبض المبلغ كاملاً", "You cannot sell on credit — collect the full amount", "אינך יכול למכור בהקפה — גבה את מלוא הסכום") \
    X(posSavePaid, "حفظ — مدفوعة", "Save — paid", "שמור — שולם") \
    X(posSavePartial, "حفظ — مدفوعة جزئياً", "Save — partly paid", "שמור — שולם חלקית") \
    X(posSaveCredit, "حفظ — آجل", "Save — on account", "שמור — בהקפה") \
    X(posCreditWarn, "هذه الفاتورة تتجاوز سقف ائتمان الزبون. هل تريد المتابعة؟", "This invoice exceeds the customer credit limit. Continue?", "חשבונית זו חורגת מתקרת האשראי של הלקוח. להמשיך?") \
    X(posCreditBlock, "تجاوز سقف ائتمان الزبون — اقبض المبلغ أو اطلب موافقة", "Customer credit limit exceeded — collect payment or request approval", "חריגה מתקרת האשראי — גבה תשלום או בקש אישור") \
    X(posPartialTitle, "دفع جزئي", "Partial payment", "תשלום חלקי") \
    X(posPartialTotal, "إجمالي الفاتورة", "Invoice total", "סה״כ החשבונית") \
    X(posPartialPaid, "المقبوض الآن", "Collected now", "נגבה עכשיו") \
    X(posPartialRemaining, "الباقي على الزبون", "Remaining on customer", "יתרה על הלקוח") \
    X(posPartialHint, "سيُسجَّل الباقي ذمّةً على «{n}». هل تريد المتابعة؟", "The remainder will be recorded on “{n}”’s account. Continue?", "היתרה תירשם כחוב על «{n}». להמשיך?") \
    X(posPartialConfirm, "المتابعة بدفع جزئي", "Continue with partial payment", "המשך בתשלום חלקי") \
    X(saleSaveFailed, "تعذّر حفظ الفاتورة — حاول مرة أخرى.", "Could not save the invoice — try again.", "לא ניתן לשמור את החשבונית — נסה שוב.") \
    X(reprint, "إعادة الطباعة", "Reprint", "הדפס שוב") \
    X(newSale, "فاتورة جديدة", "New invoice", "חשבונית חדשה") \
    X(awaitingSync, "بانتظار المزامنة", "Awaiting sync", "ממתין לסנכרון") \

// Gives kRows and the k_ constants used below, so it stands after the list and before table().
KELU_TEXT_ROWS(KELU_PAYMENT_TEXTS)

}  // namespace

const TextTable &PaymentTexts::table() {
    // Built at the first call and shared by the getters from then on; C++ builds a local static
    // once even if two threads arrive together.
    static const TextTable rows(kRows);
    return rows;
}

// The three texts are parameters only because each row hands over four parts. The row payCash
// becomes QString PaymentTexts::payCash() { return table()[k_payCash]; }.
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString PaymentTexts::name() { return table()[k_##name]; }
// A row whose key is not declared in the class fails to compile here.
KELU_PAYMENT_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
