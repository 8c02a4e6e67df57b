#include "core/l10n/product_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew. "{site}" stands for the vendor's web site;
// %1 and %2 are the arguments of a formatted text, in the order of its parameters.
#define KELU_PRODUCT_TEXTS(X) \
    X(defineProduct, "تعريف صنف", "Define product", "הגדרת פריט") \
    X(productName, "اسم الصنف", "Product name", "שם הפריט") \
    X(productNumber, "رقم الصنف", "Product number", "מספר פריט") \
    X(productBarcode, "الباركود", "Barcode", "ברקוד") \
    X(productSalePrice, "سعر البيع", "Sale price", "מחיר מכירה") \
    X(productGroup, "المجموعة", "Group", "קבוצה") \
    X(save, "حفظ التغييرات", "Save changes", "שמור שינויים") \
    X(productNameRequired, "اسم الصنف مطلوب", "Product name is required", "שם הפריט הוא חובה") \
    X(productAdded, "تمت إضافة الصنف", "Product added", "הפריט נוסף") \
    X(barcodeInUse, "الباركود مستخدم لصنف آخر", "Barcode already used by another product", "הברקוד כבר בשימוש בפריט אחר") \
    X(noPermissionDefine, "لا تملك صلاحية تعريف الأصناف", "You do not have permission to define products", "אין לך הרשאה להגדיר פריטים") \
    X(defineNeedsConnection, "تعريف الصنف يتطلب اتصالاً بالإنترنت", "Defining a product requires an internet connection", "הגדרת פריט דורשת חיבור לאינטרנט") \

KELU_TEXT_ROWS(KELU_PRODUCT_TEXTS)

}  // namespace

const TextTable &ProductTexts::table() {
    static const TextTable rows(kRows);
    return rows;
}

#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString ProductTexts::name() { return table()[k_##name]; }
KELU_PRODUCT_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
