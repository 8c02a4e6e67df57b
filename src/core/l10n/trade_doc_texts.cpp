/*
 * Carries the texts for editing sales documents and, under keys starting with pur, those for
 * purchases. Getters read their row from a table made at the first call, in the language current
 * at the time. Several texts are templates with {w}, {n}, {p}, {id} or {e}; the table fills in
 * only {site}, so these reach the caller unreplaced. Many sales and purchase rows have the same
 * wording but stay separate keys, so a change to one side does not reach the other.
 */
#include "core/l10n/trade_doc_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_TRADE_DOC_TEXTS(X) \
    X(salesDocNoEditRight, "لا تملك صلاحية تحرير مستندات المبيعات", "You may not edit sales documents", "אין לך הרשאה לערוך מסמכי מכירה") \
    X(salesDocEditTitle, "تعديل {w}", "Edit {w}", "עריכת {w}") \
    X(salesDocNewTitle, "{w} جديد", "New {w}", "{w} חדש/ה") \
    X(saveAndPost, "حفظ وترحيل", "Save and post", "שמירה ורישום") \
    X(saveDraft, "حفظ مسودة", "Save draft", "שמירת טיוטה") \
    X(linesCaption, "البنود ({n})", "Lines ({n})", "שורות ({n})") \
    X(salesDocAddItem, "إضافة صنف", "Add item", "הוספת פריט") \
    X(headerSection, "رأس المستند", "Document header", "כותרת המסמך") \
    X(salesDocWarehouse, "المستودع", "Warehouse", "מחסן") \
    X(date, "التاريخ", "Date", "תאריך") \
    X(dueDateOptional, "تاريخ الاستحقاق (اختياري)", "Due date (optional)", "תאריך פירעון (רשות)") \
    X(referenceOptional, "مرجع (اختياري)", "Reference (optional)", "אסמכתה (רשות)") \
    X(salesDocUnit, "الوحدة", "Unit", "יחידה") \
    X(salesDocBaseUnit, "الوحدة الأساسية", "Base unit", "יחידת בסיס") \
    X(originalLineDiscount, "خصم السطر الأصلي {p}%", "Original line discount {p}%", "הנחת השורה המקורית {p}%") \
    X(salesDocRemoveLine, "حذف السطر", "Remove the line", "מחיקת השורה") \
    X(discountTaxSection, "الخصم والضريبة", "Discount and tax", "הנחה ומס") \
    X(discountPercent, "خصم %", "Discount %", "הנחה %") \
    X(discountAmount, "خصم قيمة", "Discount amount", "סכום הנחה") \
    X(pricesIncludeTax, "الأسعار شاملة الضريبة", "Prices include tax", "המחירים כוללים מס") \
    X(salesDocNotes, "ملاحظات", "Notes", "הערות") \
    X(estimateSection, "تقدير محلي", "Local estimate", "הערכה מקומית") \
    X(estimateTotal, "المجموع", "Total", "סה״כ") \
    X(estimateDiscount, "الخصم", "Discount", "הנחה") \
    X(netBeforeTax, "الصافي قبل الضريبة", "Net before tax", "נטו לפני מס") \
    X(estimateNote, "الضريبة والإجمالي النهائي يحسبهما الخادم من مجموعة ضريبة كل صنف. السطر بلا سعر يُسعَّر على الخادم من قائمة الأسعار.", "Tax and the final total are computed by the server from each item's tax group. A line without a price is priced by the server from the price list.", "המס והסכום הסופי מחושבים בשרת לפי קבוצת המס של כל פריט. שורה ללא מחיר מתומחרת בשרת לפי המחירון.") \
    X(salesDocSaveFailed, "تعذّر حفظ المستند", "The document could not be saved", "לא ניתן לשמור את המסמך") \
    X(salesDocDocPosted, "تم ترحيل المستند", "Document posted", "המסמך נרשם") \
    X(draftSaved, "تم حفظ المسودة", "Draft saved", "הטיוטה נשמרה") \
    X(creditTitle, "تجاوز حد الائتمان", "Credit limit exceeded", "חריגה ממסגרת האשראי") \
    X(creditQuestion, "هل تريد ترحيل الفاتورة متجاوزاً الحد؟", "Post the invoice over the limit?", "לרשום את החשבונית מעבר למסגרת?") \
    X(creditConfirm, "تجاوز الحد", "Exceed the limit", "חריגה מהמסגרת") \
    X(postRefused, "حُفظت المسودة #{id} لكن تعذّر ترحيلها: {e}", "Draft #{id} was saved, but posting it failed: {e}", "טיוטה #{id} נשמרה, אך רישומה נכשל: {e}") \
    X(purEditTitle, "تعديل {w}", "Edit {w}", "עריכת {w}") \
    X(purNewTitle, "{w} جديد", "New {w}", "{w} חדש/ה") \
    X(purNoEditRight, "لا تملك صلاحية تحرير المشتريات", "You may not edit purchases", "אין לך הרשאה לערוך רכש") \
    X(purHeaderSection, "رأس المستند", "Document header", "כותרת המסמך") \
    X(purWarehouse, "المستودع", "Warehouse", "מחסן") \
    X(purDate, "التاريخ", "Date", "תאריך") \
    X(purDueDate, "تاريخ الاستحقاق (اختياري)", "Due date (optional)", "תאריך פירעון (רשות)") \
    X(supplierReferenceField, "رقم فاتورة المورد (مرجع)", "Supplier invoice number (reference)", "מספר חשבונית הספק (אסמכתה)") \
    X(purLines, "البنود ({n})", "Lines ({n})", "שורות ({n})") \
    X(purAddItem, "إضافة صنف", "Add item", "הוספת פריט") \
    X(purRemoveLine, "حذف السطر", "Remove the line", "הסרת השורה") \
    X(purUnit, "الوحدة", "Unit", "יחידה") \
    X(purBaseUnit, "وحدة الأساس", "Base unit", "יחידת בסיס") \
    X(purDiscountSection, "الخصم والضريبة", "Discount and tax", "הנחה ומס") \
    X(purDiscountPercent, "خصم %", "Discount %", "הנחה %") \
    X(purDiscountAmount, "خصم قيمة", "Discount amount", "סכום הנחה") \
    X(purPricesIncludeTax, "الأسعار شاملة الضريبة", "Prices include tax", "המחירים כוללים מס") \
    X(purNotes, "ملاحظات", "Notes", "הערות") \
    X(purEstimateSection, "تقدير محلي", "Local estimate", "הערכה מקומית") \
    X(purSubtotal, "المجموع", "Subtotal", "סכום ביניים") \
    X(purDiscount, "الخصم", "Discount", "הנחה") \
    X(purNet, "الصافي قبل الضريبة", "Net before tax", "נטו לפני מס") \
    X(purEstimateNote, "الضريبة والإجمالي النهائي يحسبهما الخادم من مجموعة ضريبة كل صنف.", "The server works out the tax and the final total from each item's tax group.", "השרת מחשב את המס ואת הסכום הסופי מקבוצת המס של כל פריט.") \
    X(purSaveDraft, "حفظ مسودة", "Save draft", "שמירת טיוטה") \
    X(purSaveAndPost, "حفظ وترحيل", "Save and post", "שמירה ורישום") \
    X(purSaveFailed, "تعذّر حفظ المستند", "The document could not be saved", "לא ניתן לשמור את המסמך") \
    X(purPostFailed, "تعذّر الترحيل", "The document could not be posted", "לא ניתן לרשום את המסמך") \
    X(purPosted, "تم ترحيل المستند", "The document was posted", "המסמך נרשם") \
    X(purDraftSaved, "تم حفظ المسودة", "The draft was saved", "הטיוטה נשמרה") \
    X(purSavedNotPosted, "حُفظ المستند مسودة (#{id}) لكن الترحيل فشل: {e}", "The document was saved as draft (#{id}) but posting failed: {e}", "המסמך נשמר כטיוטה (#{id}) אך הרישום נכשל: {e}") \

// Gives 63 rows, with salesDocNoEditRight at 0, purEditTitle at 33 and purSavedNotPosted at 62.
// Rows that look like duplicates are not always so: salesDocBaseUnit and purBaseUnit differ in
// Arabic, and salesDocRemoveLine and purRemoveLine differ in Hebrew, so merging two keys means
// comparing all three languages first. kRows and TextIndex have the same names in each area's
// .cpp, so two such files cannot be compiled as one translation unit.
KELU_TEXT_ROWS(KELU_TRADE_DOC_TEXTS)

}  // namespace

// The getters below and any check over all texts share this one table; it is returned as const, so
// callers cannot alter a text for others.
const TextTable &TradeDocTexts::table() {
    // Lives until the program ends, which keeps the returned reference valid. kRows holds plain
    // UTF-8 pointers; the conversion to QString for all three languages takes place here, once, so
    // a later language switch needs no new conversion.
    static const TextTable rows(kRows);
    return rows;
}

// A template comes back as written: linesCaption() gives "Lines ({n})" in English, and replacing
// {n} with 3 makes it "Lines (3)". In postRefused and purSavedNotPosted, which hold both {id} and
// {e}, replacing {e} last keeps an error text that itself contains "{id}" unchanged.
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString TradeDocTexts::name() { return table()[k_##name]; }
// The keys become member functions, so they must be valid identifiers, unique within the area and
// different from table. That is why the sales and purchase sides need distinct names, such as
// saveDraft and purSaveDraft, for the same text.
KELU_TRADE_DOC_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
