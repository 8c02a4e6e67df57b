/*
 * Serves the texts on shifts, cash reconciliation and a shift's documents in the language that is
 * current at the call. The rows become kRows and matching k_ indices at compile time; the first
 * getter call turns them into a TextTable, and later calls only index into it. Texts carry no
 * arguments here, so each getter is generated from its row.
 */
#include "core/l10n/shift_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew. "{site}" stands for the vendor's web site;
// %1 and %2 are the arguments of a formatted text, in the order of its parameters.
#define KELU_SHIFT_TEXTS(X) \
    X(currentShift, "الوردية الحالية", "Current shift", "המשמרת הנוכחית") \
    X(shiftOpenStatus, "مفتوحة", "Open", "פתוחה") \
    X(shiftClosedStatus, "مغلقة", "Closed", "סגורה") \
    X(noOpenShift, "لا توجد وردية مفتوحة — ستُفتح تلقائياً عند أول عملية", "No open shift — opens automatically on first operation", "אין משמרת פתוחה — תיפתח אוטומטית בפעולה הראשונה") \
    X(shiftDetails, "تفاصيل الوردية", "Shift details", "פרטי המשמרת") \
    X(openShiftAction, "فتح وردية برصيد افتتاحي", "Open shift with opening float", "פתח משמרת עם קופה פותחת") \
    X(openingFloatLabel, "الرصيد الافتتاحي", "Opening float", "קופה פותחת") \
    X(closeShiftAction, "إغلاق الوردية", "Close shift", "סגור משמרת") \
    X(countedCashLabel, "النقد المعدود", "Counted cash", "מזומן שנספר") \
    X(expectedCashLabel, "النقد المتوقع", "Expected cash", "מזומן צפוי") \
    X(overShortLabel, "زيادة / عجز", "Over / short", "עודף / חוסר") \
    X(shortageLabel, "عجز", "Short", "חוסר") \
    X(surplusLabel, "زيادة", "Over", "עודף") \
    X(matchedLabel, "مطابق", "Matched", "תואם") \
    X(reconciliationTitle, "مطابقة النقد", "Cash reconciliation", "התאמת מזומנים") \
    X(cashReceiptsLabel, "المقبوضات النقدية", "Cash receipts", "תקבולי מזומן") \
    X(cardReceiptsLabel, "مقبوضات البطاقات", "Card receipts", "תקבולי כרטיס") \
    X(cardNotInDrawer, "ليست في الدرج", "Not in drawer", "לא במגירה") \
    X(returnsTotalLabel, "المرتجعات", "Returns", "החזרות") \
    X(shiftClosedMsg, "تم إغلاق الوردية", "Shift closed", "המשמרת נסגרה") \
    X(shiftCloseFailed, "تعذّر إغلاق الوردية", "Could not close the shift", "לא ניתן לסגור את המשמרת") \
    X(printShiftSummary, "طباعة ملخص الوردية", "Print shift summary", "הדפס סיכום משמרת") \
    X(printShiftSummaryAsk, "تم إغلاق الوردية. هل تريد طباعة ملخصها الآن؟", "Shift closed. Print the shift summary now?", "המשמרת נסגרה. להדפיס את סיכום המשמרת עכשיו?") \
    X(shiftSummaryPrinted, "تمت طباعة ملخص الوردية", "Shift summary printed", "סיכום המשמרת הודפס") \
    X(tabReceipts, "السندات", "Receipts", "קבלות") \
    X(invoiceWord, "فاتورة", "Invoice", "חשבונית") \
    X(receiptWord, "سند", "Receipt", "קבלה") \
    X(tipWord, "إكرامية", "Tip", "טיפ") \
    X(tableWord, "طاولة", "Table", "שולחן") \
    X(takeawayWord, "سفري", "Takeaway", "טייק אוויי") \
    X(deliveryWord, "توصيل", "Delivery", "משלוח") \
    X(statusPending, "غير مُزامَنة", "Not synced", "לא סונכרן") \
    X(statusSent, "مُزامَنة", "Synced", "סונכרן") \
    X(statusError, "خطأ", "Error", "שגיאה") \
    X(statusCancelled, "ملغاة", "Cancelled", "בוטל") \
    X(cancelInvoice, "إلغاء الفاتورة", "Cancel invoice", "ביטול חשבונית") \
    X(cancelInvoiceConfirm, "إلغاء هذه الفاتورة؟", "Cancel this invoice?", "לבטל חשבונית זו?") \
    X(invoiceCancelled, "تم إلغاء الفاتورة", "Invoice cancelled", "החשבונית בוטלה") \
    X(invoiceNotLocal, "الفاتورة غير متاحة على هذا الجهاز للطباعة", "Invoice is not available on this device for printing", "החשבונית אינה זמינה במכשיר זה להדפסה") \

// The enumerators count up in row order, as the array does, so k_currentShift = 0 and
// k_invoiceNotLocal = 38 point at their own rows. Rows can be moved freely as long as callers go
// through the names and not through stored numbers.
KELU_TEXT_ROWS(KELU_SHIFT_TEXTS)

}  // namespace

const TextTable &ShiftTexts::table() {
    // A function-local static is initialised once, even when several threads make the first call
    // together; afterwards the table is only read.
    static const TextTable rows(kRows);
    return rows;
}

// Pastes the key onto k_ to reach the enumerator: tipWord becomes k_tipWord, which is 27. The
// macro is undefined right after use, since the other areas define one of the same name for their
// own class.
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString ShiftTexts::name() { return table()[k_##name]; }
KELU_SHIFT_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
