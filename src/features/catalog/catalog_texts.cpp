/*
 * Keeps the catalog's interface texts in one macro list and expands that list twice, first into
 * the rows of a table and then into one getter per key. A getter passes only its key to the table,
 * so the choice among the three languages is made there and not by the caller. The route rows and
 * menu entries name some of the same keys as plain strings, such as "erpBrands", so renaming a key
 * means changing those too. Several texts are fragments whose outer spaces count: " items" starts
 * with one and "Tax " ends with one.
 */
#include "features/catalog/catalog_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_CATALOG_TEXTS(X) \
    X(erpItemsList, "الأصناف", "Items", "פריטים") \
    X(erpItemGroups, "مجموعات الأصناف", "Item groups", "קבוצות פריטים") \
    X(erpBrands, "الشركات المصنّعة", "Brands", "יצרנים") \
    X(erpUnits, "الوحدات", "Units", "יחידות") \
    X(erpVariantAttributes, "خصائص المتغيّرات", "Variant attributes", "מאפייני וריאציות") \
    X(erpPriceLists, "قوائم الأسعار", "Price lists", "מחירונים") \
    X(erpOptionTemplates, "مكتبة الخيارات", "Option library", "ספריית אפשרויות") \
    X(erpPromotions, "العروض", "Promotions", "מבצעים") \
    X(erpQuickProducts, "المنتجات السريعة", "Quick products", "מוצרים מהירים") \
    X(erpNewItem, "صنف جديد", "New item", "פריט חדש") \
    X(erpEditItem, "تعديل صنف", "Edit item", "עריכת פריט") \
    X(erpNewPromotion, "عرض جديد", "New promotion", "מבצע חדש") \
    X(erpEditPromotion, "تعديل عرض", "Edit promotion", "עריכת מבצע") \
    X(brandsTitle, "الشركات المصنّعة", "Manufacturers", "יצרנים") \
    X(brandName, "الاسم", "Name", "שם") \
    X(brandActive, "فعّال", "Active", "פעיל") \
    X(unitsTitle, "الوحدات", "Units", "יחידות") \
    X(unitCode, "الرمز", "Code", "קוד") \
    X(unitCodeHint, "مثل PCS أو KG", "e.g. PCS or KG", "למשל PCS או KG") \
    X(unitName, "الاسم", "Name", "שם") \
    X(unitDecimals, "الخانات العشرية للكمية", "Decimal places of the quantity", "ספרות עשרוניות בכמות") \
    X(unitsRestore, "استعادة الافتراضية", "Restore defaults", "שחזור ברירות מחדל") \
    X(attributesTitle, "خصائص المتغيّرات", "Variant attributes", "מאפייני וריאנטים") \
    X(attributesNote, "مثل «اللون» بقيمه أحمر/أزرق. تعريف المتغيّرات نفسها على الصنف يتم من لوحة الويب.", "For example «colour» with its values red/blue. The variants themselves are defined on the item from the web dashboard.", "למשל «צבע» עם הערכים אדום/כחול. הווריאנטים עצמם מוגדרים על הפריט מלוח הבקרה באינטרנט.") \
    X(attributeName, "اسم الخاصية", "Attribute name", "שם המאפיין") \
    X(attributeValues, "القيم", "Values", "ערכים") \
    X(attributeValuesHint, "قيمة في كل سطر. حذف سطر يحذف القيمة ما لم تكن مستعملة.", "One value per line. Deleting a line deletes the value unless it is in use.", "ערך בכל שורה. מחיקת שורה מוחקת את הערך אלא אם הוא בשימוש.") \
    X(valuesSeparator, "، ", ", ", ", ") \
    X(itemsTitle, "الأصناف", "Items", "פריטים") \
    X(noItems, "لا توجد أصناف", "No items", "אין פריטים") \
    X(itemsSearchHint, "بحث بالاسم أو الرمز أو الباركود", "Search by name, code or barcode", "חיפוש לפי שם, קוד או ברקוד") \
    X(groupFilter, "المجموعة", "Group", "קבוצה") \
    X(allGroups, "كل المجموعات", "All groups", "כל הקבוצות") \
    X(add, "إضافة", "Add", "הוספה") \
    X(noCode, "بلا رمز", "No code", "ללא קוד") \
    X(taxLine, "ضريبة ", "Tax ", "מס ") \
    X(deactivate, "تعطيل", "Deactivate", "השבתה") \
    X(activate, "تفعيل", "Activate", "הפעלה") \
    X(deactivateItemTitle, "تعطيل الصنف", "Deactivate item", "השבתת פריט") \
    X(activateItemTitle, "تفعيل الصنف", "Activate item", "הפעלת פריט") \
    X(deactivateItemAsk, "هل تريد تعطيل الصنف ", "Do you want to deactivate the item ", "להשבית את הפריט ") \
    X(activateItemAsk, "هل تريد تفعيل الصنف ", "Do you want to activate the item ", "להפעיל את הפריט ") \
    X(statusUpdated, "تم تحديث الحالة", "Status updated", "הסטטוס עודכן") \
    X(statusFailed, "تعذّر تحديث الحالة", "Unable to update the status", "לא ניתן לעדכן את הסטטוס") \
    X(groupsTitle, "المجموعات", "Groups", "קבוצות") \
    X(noGroups, "لا توجد مجموعات", "No groups", "אין קבוצות") \
    X(name, "الاسم", "Name", "שם") \
    X(nameEn, "الاسم (إنجليزي)", "Name (English)", "שם (אנגלית)") \
    X(code, "الرمز", "Code", "קוד") \
    X(enterName, "أدخل الاسم", "Enter the name", "הזן את השם") \
    X(none, "بدون", "None", "ללא") \
    X(catalogSave, "حفظ", "Save", "שמירה") \
    X(saved, "تم الحفظ", "Saved", "נשמר") \
    X(edit, "تعديل", "Edit", "עריכה") \
    X(remove, "حذف", "Delete", "מחיקה") \
    X(active, "مفعّل", "Active", "פעיל") \
    X(inactive, "معطّل", "Inactive", "מושבת") \
    X(status, "الحالة", "Status", "סטטוס") \
    X(itemsCount, " صنفاً", " items", " פריטים") \
    X(subgroupsCount, " مجموعة فرعية", " subgroups", " תתי־קבוצות") \
    X(addImage, "إضافة صورة", "Add image", "הוספת תמונה") \
    X(changeImage, "تغيير الصورة", "Change image", "החלפת תמונה") \
    X(deleteImage, "حذف الصورة", "Delete image", "מחיקת תמונה") \
    X(editGroup, "تعديل المجموعة", "Edit group", "עריכת קבוצה") \
    X(newGroup, "مجموعة جديدة", "New group", "קבוצה חדשה") \
    X(parentGroup, "المجموعة الأب", "Parent group", "קבוצת אב") \
    X(mainGroup, "مجموعة رئيسية", "Main group", "קבוצה ראשית") \
    X(defaultTax, "مجموعة الضريبة الافتراضية", "Default tax group", "קבוצת מס ברירת מחדל") \
    X(defaultTaxHelper, "تُطبَّق على الأصناف الجديدة داخل المجموعة", "Applies to new items in the group", "חלה על פריטים חדשים בקבוצה") \
    X(order, "الترتيب", "Order", "סדר") \
    X(deleteGroupTitle, "حذف المجموعة", "Delete group", "מחיקת קבוצה") \
    X(deleteGroupAsk, "هل تريد حذف المجموعة ", "Do you want to delete the group ", "למחוק את הקבוצה ") \
    X(cannotUndo, "؟ لا يمكن التراجع.", "? This cannot be undone.", "? לא ניתן לבטל.") \
    X(groupDeleted, "تم حذف المجموعة", "Group deleted", "הקבוצה נמחקה") \
    X(groupDeleteFailed, "تعذّر حذف المجموعة", "Deleting the group failed", "מחיקת הקבוצה נכשלה") \
    X(deactivateGroupTitle, "تعطيل المجموعة", "Deactivate group", "השבתת קבוצה") \
    X(activateGroupTitle, "تفعيل المجموعة", "Activate group", "הפעלת קבוצה") \
    X(deactivateGroupAsk, "هل تريد تعطيل المجموعة ", "Do you want to deactivate the group ", "להשבית את הקבוצה ") \
    X(activateGroupAsk, "هل تريد تفعيل المجموعة ", "Do you want to activate the group ", "להפעיל את הקבוצה ") \
    X(askEnd, "؟", "?", "?") \
    X(groupImageSaved, "تم حفظ صورة المجموعة", "Group image saved", "תמונת הקבוצה נשמרה") \
    X(imageDeleted, "تم حذف الصورة", "Image deleted", "התמונה נמחקה") \
    X(imageSaveFailed, "تعذّر حفظ صورة المجموعة", "Saving the group image failed", "שמירת תמונת הקבוצה נכשלה") \
    X(imageDeleteFailed, "تعذّر حذف الصورة", "Deleting the image failed", "מחיקת התמונה נכשלה") \
    X(groupSaveFailed, "تعذّر حفظ المجموعة", "Saving the group failed", "שמירת הקבוצה נכשלה") \
    X(groupGone, "لم تعد المجموعة موجودة", "The group no longer exists", "הקבוצה כבר לא קיימת") \
    X(priceListsTitle, "قوائم الأسعار", "Price lists", "מחירונים") \
    X(noPriceLists, "لا توجد قوائم أسعار", "No price lists", "אין מחירונים") \
    X(defaultChip, "افتراضية", "Default", "ברירת מחדל") \
    X(sale, "بيع", "Sale", "מכירה") \
    X(purchase, "شراء", "Purchase", "רכישה") \
    X(taxInclusive, "شامل الضريبة", "Tax inclusive", "כולל מס") \
    X(pricesCount, " سعراً", " prices", " מחירים") \
    X(inheritsPart, "يرث من ", "Inherits from ", "יורש מ") \
    X(itemPrices, "أسعار الأصناف", "Item prices", "מחירי פריטים") \
    X(fillMissing, "تعبئة الناقص", "Fill missing", "מילוי חסרים") \
    X(noFillSource, "لا توجد قائمة أخرى لتُنسخ منها الأسعار", "There is no other list to copy the prices from", "אין מחירון אחר להעתיק ממנו מחירים") \
    X(fillFromTitle, "تعبئة الناقص من قائمة", "Fill the missing from a list", "מילוי החסרים ממחירון") \
    X(defaultSuffix, " (الافتراضية)", " (the default)", " (ברירת המחדל)") \
    X(filled, "عُبِّئ ", "Filled ", "מולאו ") \
    X(pricesWord, " سعراً", " prices", " מחירים") \
    X(nothingToFill, "لا أصناف ناقصة السعر", "No items lack a price", "אין פריטים ללא מחיר") \
    X(fillFailed, "تعذّرت تعبئة الأسعار", "Filling the prices failed", "מילוי המחירים נכשל") \
    X(editPriceList, "تعديل قائمة الأسعار", "Edit price list", "עריכת מחירון") \
    X(newPriceList, "قائمة أسعار جديدة", "New price list", "מחירון חדש") \
    X(catalogCurrency, "العملة", "Currency", "מטבע") \
    X(type, "النوع", "Type", "סוג") \
    X(inheritsFrom, "ترث من", "Inherits from", "יורש מ") \
    X(independent, "مستقلة", "Independent", "עצמאי") \
    X(inheritsHelper, "تُشتقّ الأسعار من القائمة الأب بنسبة تعديل", "Prices are derived from the parent list by an adjustment percentage", "המחירים נגזרים ממחירון האב באחוז התאמה") \
    X(adjustment, "نسبة التعديل عن الأب %", "Adjustment from the parent %", "התאמה מהאב %") \
    X(maxDiscount, "أقصى خصم مسموح %", "Maximum allowed discount %", "הנחה מרבית מותרת %") \
    X(invalidValue, "قيمة غير صالحة", "Invalid value", "ערך לא תקין") \
    X(taxInclusivePrices, "الأسعار شاملة الضريبة", "Prices include tax", "המחירים כוללים מס") \
    X(defaultListSwitch, "القائمة الافتراضية", "Default list", "מחירון ברירת מחדל") \
    X(activeList, "مفعّلة", "Active", "פעיל") \
    X(inactiveList, "معطّلة", "Inactive", "מושבת") \
    X(listSaveFailed, "تعذّر حفظ القائمة", "Saving the list failed", "שמירת המחירון נכשלה") \
    X(noPriceRows, "لا أصناف", "No items", "אין פריטים") \
    X(priceRowsSearchHint, "بحث باسم الصنف أو رمزه", "Search by item name or code", "חיפוש לפי שם פריט או קוד") \
    X(unpricedOnly, "بلا سعر فقط", "Without a price only", "ללא מחיר בלבד") \
    X(itemNumber, "صنف #", "Item #", "פריט #") \
    X(parentOfVariants, "أب — يرثه متغيّراته", "Parent — its variants inherit it", "אב — הווריאנטים שלו יורשים אותו") \
    X(variant, "متغيّر", "Variant", "וריאנט") \
    X(fromQty, "من ", "From ", "מ־") \
    X(inherited, "موروث ", "Inherited ", "בירושה ") \
    X(noPrice, "بلا سعر", "No price", "ללא מחיר") \
    X(itemPrice, "سعر الصنف", "Item price", "מחיר פריט") \
    X(priceIn, "السعر بـ", "Price in ", "מחיר ב") \
    X(enterValidPrice, "أدخل سعراً صالحاً", "Enter a valid price", "הזן מחיר תקין") \
    X(priceSaveFailed, "تعذّر حفظ السعر", "Saving the price failed", "שמירת המחיר נכשלה") \
    X(quickTitle, "المنتجات السريعة", "Quick products", "מוצרים מהירים") \
    X(noQuickItems, "لا توجد منتجات سريعة", "No quick products", "אין מוצרים מהירים") \
    X(cashierBoard, "قائمة الكاشير", "Cashier's list", "רשימת הקופאי") \
    X(cashierBoardHelper, "لكل كاشير لوحته الخاصة", "Each cashier has their own board", "לכל קופאי לוח משלו") \
    X(myList, "قائمتي", "My list", "הרשימה שלי") \
    X(addItem, "إضافة صنف", "Add item", "הוספת פריט") \
    X(addQuickItemTitle, "إضافة صنف سريع", "Add a quick item", "הוספת פריט מהיר") \
    X(alreadyAdded, "الصنف مضاف مسبقاً", "The item is already added", "הפריט כבר נוסף") \
    X(added, "تمت الإضافة", "Added", "נוסף") \
    X(removeQuickTitle, "حذف من السريعة", "Remove from the quick list", "הסרה מהרשימה המהירה") \
    X(removeQuickAsk, "هل تريد إزالة ", "Do you want to remove ", "להסיר את ") \
    X(removeQuickEnd, " من المنتجات السريعة؟", " from the quick products?", " מהמוצרים המהירים?") \
    X(deleted, "تم الحذف", "Deleted", "נמחק") \
    X(orderSaved, "تم حفظ الترتيب", "Order saved", "הסדר נשמר") \

// First expansion of the list, giving the rows that table() wraps. The blank line above is needed:
// the last row ends in a backslash, so the macro runs on into the next line, and without the blank
// one this line would become part of the definition. A new row needs its own backslash and exactly
// four arguments. Commas inside quotes do not split them, so valuesSeparator with its ", " still
// counts as four. The compiler cannot tell the languages apart, so two texts swapped within a row
// would go unnoticed.
KELU_TEXT_ROWS(KELU_CATALOG_TEXTS)

}  // namespace

// The table is built on the first call and once only, even when several threads ask at the same
// time; later calls return the same object. It lives until the program ends, so the reference
// stays valid for the registry, which receives it in registerPages, and for the getters, which
// each come through here. Building it on demand also means that nothing is constructed for these
// texts before someone asks for one.
const TextTable &CatalogTexts::table() {
    static const TextTable rows(kRows);
    return rows;
}

// Second use of the list: turns a row into a getter. The row of brandName becomes "QString
// CatalogTexts::brandName() { return table()[k_brandName]; }", where ## glues the key to the k_
// prefix. The three language arguments are not used here, but they must be accepted because each
// row passes four. The row whose key is itself "name" works as well, since the parameter is
// replaced by the same word and gives CatalogTexts::name() with k_name.
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString CatalogTexts::name() { return table()[k_##name]; }
// Has to stand outside the unnamed namespace, because members of kelu::CatalogTexts can only be
// defined in a namespace that encloses the class. Each key also needs its declaration in the
// class: a row without one does not compile, and neither does a key listed twice, as its getter
// would be defined twice. Different keys may carry the same words: erpItemsList and itemsTitle are
// both "Items" in English, yet changing one leaves the other alone. They may also differ on
// purpose of use, as erpBrands reads "Brands" and brandsTitle "Manufacturers".
KELU_CATALOG_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
