/*
 * Keeps the words of the promotions list and form in one list macro and expands it twice, first
 * into the rows of a text table and later into one getter per key. A getter asks table() for the
 * shared table and indexes it with its own key, so a key, its three translations and its getter
 * cannot drift apart. The declarations in the header are written by hand: a row without a
 * declaration does not compile, and a declaration without a row fails to link once it is used.
 */
#include "features/catalog/promotion_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_PROMOTION_TEXTS(X) \
    X(promoListTitle, "العروض", "Promotions", "מבצעים") \
    X(promoListLocked, "لا تملك صلاحية عرض العروض", "You may not view promotions", "אין לך הרשאה לצפות במבצעים") \
    X(promoSearchHint, "بحث باسم العرض", "Search by promotion name", "חיפוש לפי שם המבצע") \
    X(promoAllChip, "الكل", "All", "הכול") \
    X(promoNone, "لا توجد عروض", "No promotions", "אין מבצעים") \
    X(promoAdd, "إضافة عرض", "Add promotion", "הוספת מבצע") \
    X(promoFrom, "من ", "From ", "מ־") \
    X(promoTo, " إلى ", " to ", " עד ") \
    X(promoScopeAll, "كل الأصناف", "All items", "כל הפריטים") \
    X(promoScopeItems, "الأصناف: ", "Items: ", "פריטים: ") \
    X(promoPriorityPart, " · الأولوية ", " · priority ", " · עדיפות ") \
    X(promoCardOnlyChip, "بطاقة فقط", "Card only", "כרטיס בלבד") \
    X(promoExcludesChip, "يمنع غيره", "Excludes others", "מונע אחרים") \
    X(promoOnceChip, "مرة واحدة", "Once", "פעם אחת") \
    X(promoEditAction, "تعديل", "Edit", "עריכה") \
    X(promoStop, "إيقاف", "Stop", "הפסקה") \
    X(promoActivate, "تفعيل", "Activate", "הפעלה") \
    X(promoDelete, "حذف", "Delete", "מחיקה") \
    X(promoStopTitle, "إيقاف العرض", "Stop the promotion", "הפסקת המבצע") \
    X(promoStopAsk, "هل تريد إيقاف العرض \"{n}\"؟", "Do you want to stop the promotion \"{n}\"?", "להפסיק את המבצע \"{n}\"?") \
    X(promoActivateTitle, "تفعيل العرض", "Activate the promotion", "הפעלת המבצע") \
    X(promoActivateAsk, "هل تريد تفعيل العرض \"{n}\"؟", "Do you want to activate the promotion \"{n}\"?", "להפעיל את המבצע \"{n}\"?") \
    X(promoStatusUpdated, "تم تحديث الحالة", "Status updated", "הסטטוס עודכן") \
    X(promoStatusFailed, "تعذّر تحديث الحالة", "Updating the status failed", "עדכון הסטטוס נכשל") \
    X(promoDeleteTitle, "حذف العرض", "Delete the promotion", "מחיקת המבצע") \
    X(promoDeleteAsk, "هل تريد حذف العرض \"{n}\"؟ لا يمكن التراجع.", "Do you want to delete the promotion \"{n}\"? This cannot be undone.", "למחוק את המבצע \"{n}\"? לא ניתן לבטל.") \
    X(promoDeleted, "تم حذف العرض", "Promotion deleted", "המבצע נמחק") \
    X(promoDeleteFailed, "تعذّر حذف العرض", "Deleting the promotion failed", "מחיקת המבצע נכשלה") \
    X(promoTypeItems, "خصم على أصناف", "Discount on items", "הנחה על פריטים") \
    X(promoTypeInvoice, "خصم عند بلوغ قيمة الفاتورة", "Discount when the invoice value is reached", "הנחה בהגעה לסכום חשבונית") \
    X(promoTypeBundle, "باقة (كمية بسعر)", "Bundle (a quantity at a price)", "חבילה (כמות במחיר)") \
    X(promoTypeOther, "عرض", "Offer", "מבצע") \
    X(promoActive, "مفعّل", "Active", "פעיל") \
    X(promoStopped, "موقوف", "Stopped", "מופסק") \
    X(promoNewTitle, "عرض جديد", "New promotion", "מבצע חדש") \
    X(promoEditTitle, "تعديل العرض", "Edit promotion", "עריכת מבצע") \
    X(promoBasicSection, "البيانات الأساسية", "Basic data", "נתונים בסיסיים") \
    X(promoName, "اسم العرض", "Promotion name", "שם המבצע") \
    X(promoType, "نوع العرض", "Promotion type", "סוג המבצע") \
    X(promoPriority, "الأولوية", "Priority", "עדיפות") \
    X(promoPriorityHelper, "الأصغر يُطبَّق أولاً", "The smaller is applied first", "הקטן מוחל ראשון") \
    X(promoStatus, "الحالة", "Status", "סטטוס") \
    X(promoParamsSection, "معاملات العرض", "Promotion parameters", "פרמטרי המבצע") \
    X(promoDiscountPercent, "نسبة الخصم %", "Discount percent %", "אחוז הנחה %") \
    X(promoInvoiceMin, "الحد الأدنى للفاتورة", "Invoice minimum", "מינימום חשבונית") \
    X(promoInvoiceMax, "الحد الأعلى للفاتورة", "Invoice maximum", "מקסימום חשבונית") \
    X(promoQuantity, "الكمية", "Quantity", "כמות") \
    X(promoBundlePrice, "سعر الباقة", "Bundle price", "מחיר החבילה") \
    X(promoPeriodSection, "فترة العرض", "Promotion period", "תקופת המבצע") \
    X(promoStartDate, "تاريخ البداية", "Start date", "תאריך התחלה") \
    X(promoEndDate, "تاريخ النهاية", "End date", "תאריך סיום") \
    X(promoPeriodNote, "اترك التاريخين فارغين ليعمل العرض بلا حدّ زمني.", "Leave both dates empty for the promotion to run without a time limit.", "השאירו את שני התאריכים ריקים כדי שהמבצע יפעל ללא הגבלת זמן.") \
    X(promoRulesSection, "قواعد التطبيق", "Application rules", "כללי החלה") \
    X(promoCountPerInvoice, "عدد مرات التطبيق للفاتورة", "Times applied per invoice", "מספר החלות לחשבונית") \
    X(promoCountHelper, "0 = بدون حد", "0 = no limit", "0 = ללא הגבלה") \
    X(promoOncePerInvoice, "مرة واحدة في الفاتورة", "Once per invoice", "פעם אחת בחשבונית") \
    X(promoCardOnly, "الدفع بالبطاقة فقط", "Card payment only", "תשלום בכרטיס בלבד") \
    X(promoExcludeOther, "يمنع العروض الأخرى", "Blocks other promotions", "חוסם מבצעים אחרים") \
    X(promoExcludeOtherNote, "لا يُجمع مع أي عرض آخر على الفاتورة", "Not combined with any other promotion on the invoice", "לא משתלב עם מבצע אחר בחשבונית") \
    X(promoItemsSection, "أصناف العرض", "Promotion items", "פריטי המבצע") \
    X(promoAddItem, "إضافة صنف", "Add item", "הוספת פריט") \
    X(promoAllItems, "ينطبق على كل الأصناف", "Applies to all items", "חל על כל הפריטים") \
    X(promoBundleNote, "في الباقة تُقسَّم الأصناف إلى مجموعات؛ رقم المجموعة يحدد أي أصناف تُختار معاً.", "In a bundle the items are divided into groups; the group number decides which items are chosen together.", "בחבילה הפריטים מחולקים לקבוצות; מספר הקבוצה קובע אילו פריטים נבחרים יחד.") \
    X(promoItemNumber, "صنف #", "Item #", "פריט #") \
    X(promoSetWord, "مجموعة ", "Group ", "קבוצה ") \
    X(promoNoItems, "لم يُختر أي صنف", "No item chosen", "לא נבחר פריט") \
    X(promoRemoveItem, "إزالة الصنف", "Remove the item", "הסרת הפריט") \
    X(promoNotes, "ملاحظات", "Notes", "הערות") \
    X(promoSave, "حفظ", "Save", "שמירה") \
    X(promoPickTitle, "إضافة صنف للعرض", "Add an item to the promotion", "הוספת פריט למבצע") \
    X(promoItemAlready, "الصنف مضاف مسبقاً", "The item is already added", "הפריט כבר נוסף") \
    X(promoEnterName, "أدخل اسم العرض", "Enter the promotion name", "הזינו את שם המבצע") \
    X(promoNameTooLong, "الاسم طويل جداً (120 حرفاً كحد أقصى)", "The name is too long (120 characters at most)", "השם ארוך מדי (120 תווים לכל היותר)") \
    X(promoPriorityRange, "قيمة بين صفر و ٩٩٩٩", "A value between zero and 9999", "ערך בין אפס ל־9999") \
    X(promoInvalidValue, "قيمة غير صالحة", "Invalid value", "ערך לא תקין") \
    X(promoEnter, "أدخل ", "Enter ", "הזינו ") \
    X(promoZeroOrMore, "يجب أن تكون صفراً أو أكثر", "Must be zero or more", "חייב להיות אפס או יותר") \
    X(promoDateOrder, "تاريخ النهاية يجب أن يكون بعد تاريخ البداية", "The end date must be after the start date", "תאריך הסיום חייב להיות אחרי תאריך ההתחלה") \
    X(promoChooseItem, "اختر صنفاً واحداً على الأقل أو فعّل «كل الأصناف»", "Choose at least one item or turn on «all items»", "בחרו פריט אחד לפחות או הפעילו «כל הפריטים»") \
    X(promoSaved, "تم الحفظ", "Saved", "נשמר") \
    X(promoSaveFailed, "تعذّر حفظ العرض", "Saving the promotion failed", "שמירת המבצע נכשלה") \
    X(promoLoadFailed, "تعذّر تحميل العرض", "Loading the promotion failed", "טעינת המבצע נכשלה") \
    X(promoReadOnly, "نوع هذا العرض لا يُحرَّر من هنا؛ يظهر للاطلاع فقط ولا يُحفظ.", "This promotion's type is not edited here; it is shown for reading only and is not saved.", "סוג המבצע הזה אינו נערך כאן; הוא מוצג לקריאה בלבד ואינו נשמר.") \
    X(promoNoSaveRight, "لا تملك صلاحية حفظ العرض", "You may not save this promotion", "אין לך הרשאה לשמור את המבצע") \

// Supplies kRows and the k_ keys used below. The last row of the list ends in a backslash, so the
// blank line above must stay: without it this line would become part of the macro. When editing
// rows, keep the outer spaces of pieces such as promoTo (" to "), which are part of the text. The
// limits 120 and 9999 are written into the words of all three languages, so a changed limit means
// three edits; the Arabic priority text writes 9999 in Arabic digits, which a search for "9999"
// misses.
KELU_TEXT_ROWS(KELU_PROMOTION_TEXTS)

}  // namespace

// Hands out a reference to the one table, not a copy. The table lives until the program ends, so a
// caller may keep the reference, and being const it cannot change the texts for others.
const TextTable &PromotionTexts::table() {
    // Built on the first call and reused by later ones. The language guarantees a single
    // construction even when several threads make that first call together.
    static const TextTable rows(kRows);
    return rows;
}

// Makes one getter from one row. For promoSave it gives QString PromotionTexts::promoSave() {
// return table()[k_promoSave]; }. The three texts are not used here, but the parameters must be
// there because the list passes four arguments per row; a fourth language would need a further
// parameter here as well as in every row. The lookup happens at each call, so a QString taken
// earlier keeps the words it was given, while a new call asks the table again.
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString PromotionTexts::name() { return table()[k_##name]; }
// This stands outside the unnamed namespace because it defines members of a class declared in
// kelu. No semicolon follows, since each expansion is already a whole function. A compile error
// about a getter is reported around this line, though its cause is usually a row of the list or a
// missing declaration in the header.
KELU_PROMOTION_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
