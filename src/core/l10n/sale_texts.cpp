/*
 * Gives the sale screen its texts in Arabic, English or Hebrew. The row lists expand into the
 * constant kRows and the k_ indices, and the plain list once more into getter definitions. A
 * getter fetches the table, which is built from kRows on the first call and then kept, and picks
 * its row by index. The language is looked up at each call, so a string already handed out stays
 * as it is after TextTable::use().
 */
#include "core/l10n/sale_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew. "{site}" stands for the vendor's web site;
// %1 and %2 are the arguments of a formatted text, in the order of its parameters.
#define KELU_SALE_TEXTS(X) \
    X(saleSearchHint, "امسح الباركود أو ابحث بالاسم", "Scan barcode or search by name", "סרוק ברקוד או חפש לפי שם") \
    X(qtyCommandsHint, "لآخر صنف: 6+ زيادة · 2- إنقاص · 4× ضرب", "Last item: +6 add · -2 subtract · *4 multiply", "לפריט אחרון: 6+ הוספה · 2- חיסור · 4× כפל") \
    X(toggleKeyboard, "إظهار/إخفاء لوحة المفاتيح", "Show/hide keyboard", "הצג/הסתר מקלדת") \
    X(tabItems, "الأصناف", "Items", "פריטים") \
    X(tabOrder, "الفاتورة", "Invoice", "חשבונית") \
    X(allItems, "الكل", "All", "הכול") \
    X(noMatchItem, "لا يوجد صنف مطابق", "No matching item", "אין פריט תואם") \
    X(orderEmpty, "الفاتورة فارغة — امسح صنفاً أو ابحث بالاسم", "Invoice is empty — scan an item or search by name", "החשבונית ריקה — סרוק פריט או חפש לפי שם") \
    X(stockLabel, "الرصيد", "Stock", "מלאי") \
    X(stockOutWarning, "رصيد هذا الصنف صفر أو سالب", "This item is out of stock", "הפריט אזל מהמלאי") \
    X(subtotalLabel, "المجموع الفرعي", "Subtotal", "סכום ביניים") \
    X(discountLabel, "الخصم", "Discount", "הנחה") \
    X(promoDiscountLabel, "خصم العروض", "Promotions", "מבצעים") \
    X(taxLabel, "الضريبة", "Tax", "מס") \
    X(totalLabel, "الإجمالي", "Total", "סה״כ") \
    X(payAndSave, "دفع وحفظ", "Pay & save", "תשלום ושמירה") \
    X(holdOrder, "حفظ مؤقت", "Hold", "השהה") \
    X(heldOrders, "محفوظة مؤقتاً", "On hold", "בהמתנה") \
    X(cancelOrderConfirm, "إلغاء الفاتورة الحالية؟", "Cancel the current invoice?", "לבטל את החשבונית הנוכחית?") \
    X(leaveCartTitle, "مغادرة البيع؟", "Leave the sale?", "לעזוב את המכירה?") \
    X(leaveCartMessage, "في السلة أصناف لم تُدفع. المغادرة تلغي الفاتورة الحالية.", "The cart holds items that are not paid. Leaving cancels the current invoice.", "בעגלה פריטים שלא שולמו. היציאה מבטלת את החשבונית הנוכחית.") \
    X(leaveCartConfirm, "مغادرة وإلغاء", "Leave and cancel", "לצאת ולבטל") \
    X(cashierMenu, "قائمة الكاشير", "Cashier menu", "תפריט הקופאי") \
    X(removeLine, "حذف السطر", "Remove line", "הסר שורה") \
    X(editPrice, "تعديل السعر", "Edit price", "עריכת מחיר") \
    X(amountLabel, "المبلغ", "Amount", "סכום") \
    X(amountRequired, "أدخل مبلغاً صحيحاً", "Enter a valid amount", "הזן סכום תקין") \
    X(priceBelowMin, "السعر أقل من الحدّ الأدنى المسموح", "Price is below the allowed minimum", "המחיר נמוך מהמינימום המותר") \
    X(editQty, "تعديل الكمية", "Edit quantity", "עריכת כמות") \
    X(qtyLabel, "الكمية", "Quantity", "כמות") \
    X(qtyRequired, "أدخل كمية صحيحة", "Enter a valid quantity", "הזן כמות תקינה") \
    X(lineDiscount, "خصم السطر", "Line discount", "הנחת שורה") \
    X(discountPercentMode, "نسبة %", "Percent %", "אחוז %") \
    X(discountValueMode, "قيمة", "Value", "סכום") \
    X(clearDiscount, "بلا خصم", "No discount", "ללא הנחה") \
    X(lineDiscountOverLimit, "الخصم يتجاوز حدّك المسموح", "Discount exceeds your limit", "ההנחה חורגת מהמגבלה שלך") \
    X(returnsTitle, "مردود مبيعات", "Sales return", "החזרת מכירה") \
    X(backToTill, "رجوع إلى نقطة البيع", "Back to the till", "חזרה לקופה") \
    X(saveReturn, "حفظ المرتجع", "Save return", "שמור החזרה") \
    X(returnSaved, "تم حفظ المرتجع", "Return saved", "ההחזרה נשמרה") \

// Kept apart from the plain rows because the generated getters take no parameters; the getters of
// these rows are written by hand below. The empty line above ends the previous list: its last row
// still closes with a backslash, so a line directly beneath it would join that macro.
#define KELU_SALE_TEXTS_FORMATTED(X) \
    X(invoiceSavedNumber, "تم حفظ الفاتورة %1", "Invoice %1 saved", "חשבונית %1 נשמרה") \
    X(unknownBarcode, "باركود غير معرّف: %1", "Unknown barcode: %1", "ברקוד לא מזוהה: %1") \
    X(heldOrderFailed, "تعذّر تحديث الطلبات المعلّقة، لم يتغيّر شيء: %1", "Held orders could not be updated, nothing was changed: %1", "לא ניתן לעדכן הזמנות מושהות, דבר לא השתנה: %1") \

// Sets the index order: the formatted rows take 0 to 2, saleSearchHint is 3 and returnSaved is 42,
// so kRowCount is 43.
#define KELU_SALE_TEXTS_ROWS(X) KELU_SALE_TEXTS_FORMATTED(X) KELU_SALE_TEXTS(X)

KELU_TEXT_ROWS(KELU_SALE_TEXTS_ROWS)

}  // namespace

const TextTable &SaleTexts::table() {
    static const TextTable rows(kRows);
    return rows;
}

// arg() returns a new string, so the row keeps its %1 for the next call: "17" gives "Invoice 17
// saved" in English.
QString SaleTexts::invoiceSavedNumber(const QString &number) { return table()[k_invoiceSavedNumber].arg(number); }
QString SaleTexts::unknownBarcode(const QString &code) { return table()[k_unknownBarcode].arg(code); }
// The argument goes in after the table has replaced {site}, so an error text that holds "{site}"
// or "%1" comes out as it is.
QString SaleTexts::heldOrderFailed(const QString &error) { return table()[k_heldOrderFailed].arg(error); }

#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString SaleTexts::name() { return table()[k_##name]; }
// Takes the plain list only: the joined one would also define parameterless getters for the
// formatted rows, which the class does not declare.
KELU_SALE_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
