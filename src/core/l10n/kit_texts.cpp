/*
 * Keeps the kit's texts in one macro list and expands that list twice: once into the row data with
 * a k_ name per key, and once into the getter bodies. A getter call goes to table(), which builds
 * the shared TextTable on first use, and indexes it with its own k_ name. Because both expansions
 * read the same list, a getter and its row cannot drift apart. A new text needs a row here and a
 * declaration in the class.
 */
#include "core/l10n/kit_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_KIT_TEXTS(X) \
    X(promptSave, "حفظ", "Save", "שמירה") \
    X(retryAction, "إعادة المحاولة", "Try again", "נסה שוב") \
    X(kitLoadFailed, "تعذّر تحميل البيانات", "The data could not be loaded", "לא ניתן לטעון את הנתונים") \
    X(noMoreResults, "لا مزيد من النتائج", "No more results", "אין תוצאות נוספות") \
    X(kitActive, "مفعّل", "Active", "פעיל") \
    X(kitInactive, "معطّل", "Inactive", "מושבת") \
    X(fullMenu, "القائمة الكاملة", "Full menu", "התפריט המלא") \
    X(mostUsed, "الأكثر استخداماً", "Most used", "הנפוצים ביותר") \
    X(appSettings, "إعدادات التطبيق", "App settings", "הגדרות היישום") \
    X(menuTooltip, "القائمة", "Menu", "תפריט") \
    X(backTooltip, "رجوع", "Back", "חזרה") \
    X(logoutQuestion, "هل تريد تسجيل الخروج من التطبيق؟", "Do you want to sign out of the app?", "האם להתנתק מהיישום?") \
    X(logoutConfirm, "خروج", "Sign out", "התנתקות") \
    X(settingsSection, "الإعدادات", "Settings", "הגדרות") \
    X(notFoundBody, "العنوان لا يشير إلى سجل صالح.", "The address does not point to a valid record.", "הכתובת אינה מצביעה על רשומה תקינה.") \
    X(pdfTooltip, "طباعة PDF (Ctrl+P)", "Print PDF (Ctrl+P)", "הדפסת PDF (Ctrl+P)") \
    X(pdfFailed, "تعذّر فتح ملف PDF", "The PDF file could not be opened", "לא ניתן לפתוח את קובץ ה-PDF") \
    X(imageViewerClose, "إغلاق", "Close", "סגירה") \
    X(scanTitle, "مسح الباركود", "Scan barcode", "סריקת ברקוד") \
    X(scanFlash, "الفلاش", "Flash", "פלאש") \
    X(scanSwitchCamera, "تبديل الكاميرا", "Switch camera", "החלפת מצלמה") \
    X(cameraDenied, "لم يُمنح إذن الكاميرا. فعّله من إعدادات الجهاز لاستخدام المسح.", "Camera permission was not granted. Turn it on in the device settings to use scanning.", "לא ניתנה הרשאה למצלמה. הפעל אותה בהגדרות המכשיר כדי לסרוק.") \
    X(cameraFailed, "تعذّر تشغيل الكاميرا", "The camera could not be started", "לא ניתן להפעיל את המצלמה") \
    X(noCamera, "لا توجد كاميرا متصلة بهذا الجهاز.", "No camera is connected to this device.", "אין מצלמה מחוברת למכשיר זה.") \
    X(accountSearchHint, "ابحث بالاسم أو الرقم", "Search by name or number", "חיפוש לפי שם או מספר") \
    X(accountsLoadFailed, "تعذّر تحميل الحسابات", "The accounts could not be loaded", "לא ניתן לטעון את החשבונות") \
    X(noMatchingAccounts, "لا توجد حسابات مطابقة", "No matching accounts", "אין חשבונות תואמים") \
    X(pickItemTitle, "اختيار صنف", "Choose an item", "בחירת פריט") \
    X(itemSearchHint, "الاسم / الرقم / الباركود", "Name / number / barcode", "שם / מספר / ברקוד") \
    X(partySearchHint, "الاسم / الجوال / الكود", "Name / mobile / code", "שם / נייד / קוד") \
    X(itemsLoadFailed, "تعذّر تحميل الأصناف", "The items could not be loaded", "לא ניתן לטעון את הפריטים") \
    X(suppliersLoadFailed, "تعذّر تحميل الموردين", "The suppliers could not be loaded", "לא ניתן לטעון את הספקים") \
    X(customersLoadFailed, "تعذّر تحميل الزبائن", "The customers could not be loaded", "לא ניתן לטעון את הלקוחות") \
    X(noMatchingItems, "لا توجد أصناف مطابقة", "No matching items", "אין פריטים תואמים") \
    X(noSuppliers, "لا يوجد موردون", "No suppliers", "אין ספקים") \
    X(kitNoCustomers, "لا يوجد زبائن", "No customers", "אין לקוחות") \
    X(partyPickerHint, "الاسم أو الهاتف أو الكود", "Name, phone or code", "שם, טלפון או קוד") \
    X(noResults, "لا نتائج", "No results", "אין תוצאות") \
    X(scanBarcodeTooltip, "مسح باركود", "Scan a barcode", "סריקת ברקוד") \
    X(pickSupplierTitle, "اختيار مورد", "Choose a supplier", "בחירת ספק") \
    X(newSupplier, "مورد جديد", "New supplier", "ספק חדש") \
    X(pickCustomerTitle, "اختيار زبون", "Choose a customer", "בחירת לקוח") \
    X(kitNewCustomer, "زبون جديد", "New customer", "לקוח חדש") \
    X(customerLabel, "الزبون", "Customer", "לקוח") \
    X(supplierLabel, "المورد", "Supplier", "ספק") \
    X(saving, "جارٍ الحفظ...", "Saving...", "שומר...") \
    X(moveSale, "مبيعات", "Sales", "מכירות") \
    X(moveSaleReturn, "مرتجع مبيعات", "Sales return", "החזרת מכירה") \
    X(movePurchase, "مشتريات", "Purchases", "רכש") \
    X(movePurchaseReturn, "مرتجع مشتريات", "Purchase return", "החזרת רכש") \
    X(moveTransferIn, "نقل وارد", "Transfer in", "העברה נכנסת") \
    X(moveTransferOut, "نقل صادر", "Transfer out", "העברה יוצאת") \
    X(moveAdjustment, "تسوية", "Adjustment", "התאמה") \
    X(moveCount, "جرد", "Stock count", "ספירת מלאי") \
    X(moveOpening, "رصيد افتتاحي", "Opening balance", "יתרת פתיחה") \
    X(docDraft, "مسودة", "Draft", "טיוטה") \
    X(docPosted, "مُرحّل", "Posted", "נרשם") \
    X(docCancelled, "ملغى", "Cancelled", "בוטל") \
    X(docClosed, "مغلق", "Closed", "סגור") \
    X(dateOk, "موافق", "OK", "אישור") \
    X(dash, "—", "—", "—") \

// Expands the list into kRows and the k_ names used below. The blank line above is needed: the
// last row also ends in a backslash, so without that line this call would be joined to the macro's
// definition and no rows would be defined.
KELU_TEXT_ROWS(KELU_KIT_TEXTS)

}  // namespace

// Gives the one table that all the getters read, so a check run over it sees the same rows the
// screens show.
const TextTable &KitTexts::table() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. C++ makes this first construction happen once, even when two threads call together.
    static const TextTable rows(kRows);
    return rows;
}

// Turns a row into a getter by pasting its key into two names: the row promptSave becomes
// KitTexts::promptSave(), which returns table()[k_promptSave]. The three texts are ignored here,
// since the language is chosen by the table on each call. A text is therefore looked up anew every
// time, and a string kept by a caller does not follow a later change of language.
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString KitTexts::name() { return table()[k_##name]; }
// Defines a getter for each row. A row whose key is not declared in KitTexts stops the build here,
// while a declared getter without a row fails only at link time, once something calls it.
KELU_KIT_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
