/*
 * Holds the wording of the shift screens in Arabic, English and Hebrew and generates a getter for
 * each text from a single list. The list is a macro expanded twice: KELU_TEXT_ROWS turns it into
 * the rows and their indices, KELU_TEXT_GETTER into the functions that read them through table().
 * As both come from the same list, a getter cannot point at another text's row. A new text needs a
 * row here and a declaration of the same name in the class.
 */
#include "features/shifts/session_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_SESSION_TEXTS(X) \
    X(erpShifts, "الورديات", "Shifts", "משמרות") \
    X(erpShift, "وردية", "Shift", "משמרת") \
    X(sessionsTitle, "الورديات", "Sessions", "משמרות") \
    X(sessionsLocked, "لا تملك صلاحية الورديات", "You have no access to the sessions", "אין לך הרשאה למשמרות") \
    X(sessionsNone, "لا توجد ورديات", "No sessions", "אין משמרות") \
    X(sessionFilterAll, "الكل", "All", "הכול") \
    X(statusOpen, "مفتوحة", "Open", "פתוחה") \
    X(sessionStatusClosed, "مغلقة", "Closed", "סגורה") \
    X(sessionWord, "وردية", "Session", "משמרת") \
    X(sessionNumber, "وردية #{n}", "Session #{n}", "משמרת #{n}") \
    X(sessionCashier, " · كاشير {n}", " · cashier {n}", " · קופאי {n}") \
    X(openedAt, "فُتحت: {d}", "Opened: {d}", "נפתחה: {d}") \
    X(closedAt, "أُغلقت: {d}", "Closed: {d}", "נסגרה: {d}") \
    X(invoicesAndSales, "{n} فاتورة · {a}", "{n} invoices · {a}", "{n} חשבוניות · {a}") \
    X(expectedInDrawer, "المتوقّع في الدرج", "Expected in the drawer", "צפוי במגירה") \
    X(countedWord, "المعدود", "Counted", "נספר") \
    X(surplusWord, "زيادة", "Over", "עודף") \
    X(shortageWord, "عجز", "Short", "חוסר") \
    X(openSession, "فتح وردية", "Open a session", "פתיחת משמרת") \
    X(openAction, "فتح", "Open", "פתח") \
    X(openingFloat, "الرصيد الافتتاحي", "Opening float", "קופה פותחת") \
    X(defaultChoice, "الافتراضي", "Default", "ברירת מחדל") \
    X(cashBox, "الصندوق", "Cash box", "קופה") \
    X(warehouse, "المستودع", "Warehouse", "מחסן") \
    X(openingFloatInvalid, "أدخل رصيداً افتتاحياً صالحاً", "Enter a valid opening float", "הזן קופה פותחת תקינה") \
    X(sessionOpened, "تم فتح الوردية", "Session opened", "המשמרת נפתחה") \
    X(sessionOpenFailed, "تعذّر فتح الوردية", "The session could not be opened", "לא ניתן לפתוח את המשמרת") \
    X(sessionLoadFailed, "تعذّر تحميل الوردية", "The session could not be loaded", "לא ניתן לטעון את המשמרת") \
    X(sessionScreenCashier, "الكاشير", "Cashier", "קופאי") \
    X(device, "الجهاز", "Device", "מכשיר") \
    X(openedLabel, "فُتحت", "Opened", "נפתחה") \
    X(closedLabel, "أُغلقت", "Closed", "נסגרה") \
    X(sessionSales, "المبيعات", "Sales", "מכירות") \
    X(sessionData, "بيانات الوردية", "Session details", "פרטי המשמרת") \
    X(expectedCashNow, "النقد المتوقّع الآن", "Expected cash now", "מזומן צפוי כעת") \
    X(expectedCash, "النقد المتوقّع", "Expected cash", "מזומן צפוי") \
    X(countedCash, "النقد المعدود", "Counted cash", "מזומן שנספר") \
    X(overShort, "العجز/الزيادة", "Short/over", "חוסר/עודף") \
    X(cashReconciliation, "تسوية النقد (الدرج)", "Cash reconciliation (drawer)", "התאמת מזומנים (מגירה)") \
    X(closeSession, "إغلاق الوردية", "Close the session", "סגירת המשמרת") \
    X(sessionNoInvoices, "لا توجد فواتير", "No invoices", "אין חשבוניות") \
    X(cancelledWord, "ملغى", "Cancelled", "בוטל") \
    X(sessionInvoices, "فواتير الوردية", "Session invoices", "חשבוניות המשמרת") \
    X(countedRequired, "أدخل النقد المعدود قبل الإغلاق", "Enter the counted cash before closing", "הזן את המזומן שנספר לפני הסגירה") \
    X(closeAction, "إغلاق", "Close", "סגור") \
    X(closeWarning, "سيُثبَّت النقد المتوقّع والعجز/الزيادة وتُقفل الوردية نهائياً.", "The expected cash and the short/over are fixed and the session is closed for good.", "המזומן הצפוי והחוסר/עודף יקובעו והמשמרת תיסגר סופית.") \
    X(sessionClosed, "تم إغلاق الوردية", "Session closed", "המשמרת נסגרה") \
    X(sessionCloseFailed, "تعذّر إغلاق الوردية", "The session could not be closed", "לא ניתן לסגור את המשמרת") \

// The blank line above ends the list: its last row also closes with a backslash, so without that
// line this expansion would be swallowed by the macro's own definition.
KELU_TEXT_ROWS(KELU_SESSION_TEXTS)

}  // namespace

const TextTable &SessionTexts::table() {
    // Built on the first call and then shared by the getters; C++ makes the setup of a local
    // static happen once, even when threads race for it.
    static const TextTable rows(kRows);
    return rows;
}

// For openAction this writes QString SessionTexts::openAction() with table()[k_openAction] as its
// result; the three wordings are ignored here. The text comes back by value, so a caller can
// replace {n}, {a} or {d} in it and leave the table as it was.
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString SessionTexts::name() { return table()[k_##name]; }
KELU_SESSION_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
