/*
 * Turns one list of rows, each a key with its Arabic, English and Hebrew text, into the text table
 * and the getters of the product form. The list is a macro that takes another macro, X, and is
 * expanded once for the table and once for the getter bodies, so a key and its texts stand in a
 * single place. A call such as sku() goes through table(), which builds the TextTable on first
 * use, and picks its row by the name k_sku. A new text needs a row here and a declaration of the
 * same name in the class.
 */
#include "features/catalog/product_form_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_PRODUCT_FORM_TEXTS(X) \
    X(newTitle, "صنف جديد", "New item", "פריט חדש") \
    X(editTitle, "تعديل الصنف", "Edit item", "עריכת פריט") \
    X(productFormSave, "حفظ", "Save", "שמירה") \
    X(productFormSaved, "تم الحفظ", "Saved", "נשמר") \
    X(noSaveRight, "لا تملك صلاحية حفظ الأصناف", "You have no permission to save items", "אין לך הרשאה לשמור פריטים") \
    X(saveFailed, "تعذّر حفظ الصنف", "The item could not be saved", "לא ניתן לשמור את הפריט") \
    X(pictureFailed, "حُفظ الصنف، وتعذّر حفظ الصورة: ", "The item was saved, but the picture could not be saved: ", "הפריט נשמר, אך לא ניתן לשמור את התמונה: ") \
    X(pictureUnreadable, "تعذّرت قراءة ملف الصورة", "The picture file could not be read", "לא ניתן לקרוא את קובץ התמונה") \
    X(basicTitle, "البيانات الأساسية", "Basic data", "נתונים בסיסיים") \
    X(productFormName, "الاسم", "Name", "שם") \
    X(productFormNameEn, "الاسم (إنجليزي)", "Name (English)", "שם (אנגלית)") \
    X(productFormEnterName, "أدخل الاسم", "Enter the name", "הזן את השם") \
    X(sku, "رمز الصنف", "Item code", "קוד פריט") \
    X(skuHelper, "اتركه فارغاً ليولّده الخادم", "Leave it empty for the server to generate it", "השאר ריק כדי שהשרת ייצור אותו") \
    X(description, "الوصف", "Description", "תיאור") \
    X(salePrice, "سعر البيع", "Sale price", "מחיר מכירה") \
    X(salePriceHelper, "يحتاج قائمة أسعار بيع افتراضية", "Needs a default sales price list", "דרושה רשימת מחירי מכירה ברירת מחדל") \
    X(priceOf, "السعر — ", "Price — ", "מחיר — ") \
    X(defaultList, " (الافتراضية)", " (default)", " (ברירת מחדל)") \
    X(enterPrice, "أدخل سعراً صحيحاً", "Enter a valid price", "הזן מחיר תקין") \
    X(productFormInvalidValue, "قيمة غير صالحة", "Invalid value", "ערך לא תקין") \
    X(zeroOrMore, "يجب أن يكون صفراً أو أكثر", "Must be zero or more", "חייב להיות אפס או יותר") \
    X(imageTitle, "الصورة", "Picture", "תמונה") \
    X(productFormChangeImage, "تغيير الصورة", "Change the picture", "החלפת תמונה") \
    X(chooseImage, "اختيار صورة", "Choose a picture", "בחירת תמונה") \
    X(removeImage, "إزالة", "Remove", "הסרה") \
    X(classificationTitle, "التصنيف والضريبة", "Classification and tax", "סיווג ומס") \
    X(itemType, "نوع الصنف", "Item type", "סוג פריט") \
    X(typeStock, "مخزني", "Stock item", "פריט מלאי") \
    X(typeService, "خدمة", "Service", "שירות") \
    X(typeBundle, "حزمة", "Bundle", "חבילה") \
    X(itemGroup, "مجموعة الصنف", "Item group", "קבוצת פריט") \
    X(brand, "الشركة المصنّعة", "Manufacturer", "יצרן") \
    X(taxGroup, "مجموعة الضريبة", "Tax group", "קבוצת מס") \
    X(productFormNone, "بدون", "None", "ללא") \
    X(sellable, "السماح بالبيع", "Allow selling", "מותר למכירה") \
    X(purchasable, "السماح بالشراء", "Allow buying", "מותר לרכישה") \
    X(productFormActive, "فعّال", "Active", "פעיל") \
    X(productFormUnitsTitle, "الوحدات", "Units", "יחידות") \
    X(addUnit, "إضافة وحدة", "Add unit", "הוספת יחידה") \
    X(baseUnit, "الوحدة الأساسية", "Base unit", "יחידת בסיס") \
    X(baseUnitHelper, "كل الكميات تُخزَّن بها؛ لا تتغيّر بعد وجود وحدات تحويل", "All quantities are stored in it; it does not change once conversion units exist", "כל הכמויות נשמרות בה; היא לא משתנה לאחר שקיימות יחידות המרה") \
    X(noUnits, "لا وحدات تحويل", "No conversion units", "אין יחידות המרה") \
    X(noUnitsSellIn, "لا وحدات تحويل — البيع والشراء بـ«", "No conversion units — selling and buying in «", "אין יחידות המרה — מכירה וקנייה ב«") \
    X(unit, "الوحدة", "Unit", "יחידה") \
    X(factor, "المعامل", "Factor", "מקדם") \
    X(positive, "موجب", "Positive", "חיובי") \
    X(productFormRemove, "حذف", "Delete", "מחיקה") \
    X(defaultSales, "افتراضي للبيع", "Default for sale", "ברירת מחדל למכירה") \
    X(defaultPurchase, "افتراضي للشراء", "Default for purchase", "ברירת מחדל לרכישה") \
    X(barcodesTitle, "بدائل الباركود", "Barcode alternatives", "ברקודים חלופיים") \
    X(addBarcode, "إضافة باركود", "Add barcode", "הוספת ברקוד") \
    X(barcode, "الباركود", "Barcode", "ברקוד") \
    X(scan, "مسح بالكاميرا", "Scan with the camera", "סריקה במצלמה") \
    X(baseOne, "الأساسية", "The base one", "הבסיסית") \
    X(primary, "رئيسي", "Primary", "ראשי") \
    X(stockTitle, "المخزون", "Stock", "מלאי") \
    X(trackStock, "متابعة المخزون", "Track stock", "מעקב מלאי") \
    X(notTracked, "الخدمات والحزم لا تُتابَع مخزنياً", "Services and bundles are not tracked in stock", "שירותים וחבילות אינם במעקב מלאי") \
    X(negative, "السماح بالرصيد السالب", "Allow a negative balance", "לאפשר יתרה שלילית") \
    X(negativeHelper, "«حسب الإعداد العام» يتبع إعداد المخزون في الشركة", "«Per the general setting» follows the company's inventory setting", "«לפי ההגדרה הכללית» עוקב אחר הגדרת המלאי של החברה") \
    X(perSetting, "حسب الإعداد العام", "Per the general setting", "לפי ההגדרה הכללית") \
    X(productFormYes, "نعم", "Yes", "כן") \
    X(productFormNo, "لا", "No", "לא") \
    X(costMethod, "طريقة التكلفة", "Cost method", "שיטת עלות") \
    X(average, "المتوسط المرجّح", "Weighted average", "ממוצע משוקלל") \
    X(fifo, "الوارد أولاً صادر أولاً", "First in, first out", "נכנס ראשון יוצא ראשון") \
    X(minStock, "الحد الأدنى", "Minimum", "מינימום") \
    X(maxStock, "الحد الأعلى", "Maximum", "מקסימום") \
    X(reorderQty, "كمية إعادة الطلب", "Reorder quantity", "כמות להזמנה חוזרת") \
    X(lastCost, "آخر تكلفة شراء", "Last purchase cost", "עלות רכישה אחרונה") \
    X(lastCostNote, "تُحدَّد من فواتير المشتريات والجرد", "Set by purchase invoices and stock counts", "נקבעת מחשבוניות רכש וספירות מלאי") \
    X(movements, "كشف حركة الصنف", "Item movement statement", "דוח תנועות פריט") \

// The list is handed over by its bare name, so it is expanded only where KELU_TEXT_ROWS applies it
// to a row macro. The last row of the list ends in a backslash like the others, and the empty line
// after it is what closes the macro. Without that empty line, this call would become part of the
// list instead of being compiled.
KELU_TEXT_ROWS(KELU_PRODUCT_FORM_TEXTS)

}  // namespace

// Every getter reads through this function, so none of them depends on the order in which static
// objects of different source files are set up.
const TextTable &ProductFormTexts::table() {
    // Built on the first call and kept until the program ends. The language guarantees that a
    // local static is initialised once, even when two threads make the first call together, and
    // the returned reference stays valid for later calls.
    static const TextTable rows(kRows);
    return rows;
}

// Makes one getter from one row: for sku it writes QString ProductFormTexts::sku() { return
// table()[k_sku]; }. The three texts are taken as parameters only because X receives whole rows;
// the body reads them from the table. A row must have exactly four arguments or it does not
// compile, while a comma inside quotes, as in "First in, first out", does not split one. The text
// is looked up on each call and returned by value, so a widget keeps the string it was given until
// it is set again.
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString ProductFormTexts::name() { return table()[k_##name]; }
// Defines all the getters. A row whose key is not declared in the class fails to compile here,
// whereas a declaration without a row shows up only as a link error, once something calls it.
KELU_PRODUCT_FORM_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
