/*
 * Keeps the wording of the stock screens in one macro list and puts it to use twice: once for the
 * rows of a text table, once for a getter per key. A page calls a getter such as
 * StockTexts::newTransfer(), which looks its row up through table(); the routes and menu entries
 * name their keys as strings instead, and registerPages hands the same table to the registry for
 * them. A new text therefore needs a row here and a declaration of its getter in the StockTexts
 * class. The table is built at the first use of table() and stays the same object from then on.
 */
#include "features/stock/stock_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_STOCK_TEXTS(X) \
    X(erpStockSummary, "ملخص المخزون", "Inventory summary", "סיכום מלאי") \
    X(erpItemBalances, "أرصدة الأصناف", "Item balances", "יתרות פריטים") \
    X(erpItemMovement, "كشف حركة صنف", "Item movement", "תנועת פריט") \
    X(erpStockCounts, "الجرد", "Stock counts", "ספירות מלאי") \
    X(erpInternalTransfers, "النقل الداخلي", "Internal transfers", "העברות פנימיות") \
    X(erpStockReports, "تقارير المخزون", "Inventory reports", "דוחות מלאי") \
    X(erpStockSettings, "إعدادات المخزون", "Inventory settings", "הגדרות מלאי") \
    X(erpInventoryHome, "المخزون", "Inventory", "מלאי") \
    X(erpStockBalances, "أرصدة المخزون", "Stock balances", "יתרות מלאי") \
    X(erpItemMovements, "حركات الأصناف", "Item movements", "תנועות פריטים") \
    X(erpStockCount, "جرد", "Stock count", "ספירת מלאי") \
    X(erpStockTransfers, "التحويلات المخزنية", "Stock transfers", "העברות מלאי") \
    X(erpNewStockTransfer, "تحويل مخزني جديد", "New stock transfer", "העברת מלאי חדשה") \
    X(erpStockTransfer, "تحويل مخزني", "Stock transfer", "העברת מלאי") \
    X(stockLoadFailed, "تعذّر تحميل البيانات", "Could not load the data", "לא ניתן לטעון את הנתונים") \
    X(stockActionFailed, "تعذّر إتمام العملية", "Could not complete the operation", "לא ניתן להשלים את הפעולה") \
    X(stockDraftHash, "مسودة #", "Draft #", "טיוטה #") \
    X(stockItemHash, "صنف #", "Item #", "פריט #") \
    X(stockInTransit, "في الطريق", "In transit", "בדרך") \
    X(stockAll, "الكل", "All", "הכול") \
    X(stockFrom, "من", "From", "מ־") \
    X(stockTo, "إلى", "To", "עד") \
    X(stockWarehouseAll, "المستودع (الكل)", "Warehouse (all)", "מחסן (הכול)") \
    X(stockSave, "حفظ", "Save", "שמירה") \
    X(stockCancel, "إلغاء", "Cancel", "ביטול") \
    X(transfersTitle, "النقل الداخلي", "Internal transfers", "העברות פנימיות") \
    X(transfersNoRight, "لا تملك صلاحية النقل الداخلي", "You may not view internal transfers", "אין לך הרשאה להעברות פנימיות") \
    X(newTransfer, "نقل جديد", "New transfer", "העברה חדשה") \
    X(docNumberHint, "رقم المستند", "Document number", "מספר מסמך") \
    X(noTransfers, "لا توجد مستندات نقل", "No transfer documents", "אין מסמכי העברה") \
    X(transferLinesSuffix, " صنف", " items", " פריטים") \
    X(transferFormNoRight, "لا تملك صلاحية تحرير مستندات النقل", "You may not edit transfer documents", "אין לך הרשאה לערוך מסמכי העברה") \
    X(editTransferTitle, "تعديل مستند نقل", "Edit transfer document", "עריכת מסמך העברה") \
    X(newTransferTitle, "نقل داخلي جديد", "New internal transfer", "העברה פנימית חדשה") \
    X(docHeader, "رأس المستند", "Document header", "כותרת המסמך") \
    X(fromWarehouse, "من مستودع", "From warehouse", "ממחסן") \
    X(toWarehouse, "إلى مستودع", "To warehouse", "למחסן") \
    X(dateLabel, "التاريخ", "Date", "תאריך") \
    X(notesLabel, "ملاحظات", "Notes", "הערות") \
    X(linesHeading, "البنود ({n})", "Lines ({n})", "שורות ({n})") \
    X(stockAddItem, "إضافة صنف", "Add item", "הוספת פריט") \
    X(itemInDoc, "الصنف موجود في المستند", "The item is already in the document", "הפריט כבר במסמך") \
    X(stockQtyLabel, "الكمية", "Quantity", "כמות") \
    X(stockSaveDraft, "حفظ المسودة", "Save draft", "שמירת טיוטה") \
    X(draftHint, "يُحفظ المستند مسودة، ثم يُرحَّل ويُستلم من شاشة تفاصيله.", "The document is saved as a draft, then posted and received from its detail screen.", "המסמך נשמר כטיוטה, ולאחר מכן נרשם ומתקבל ממסך הפרטים שלו.") \
    X(chooseWarehouses, "اختر المستودعين", "Choose both warehouses", "בחר את שני המחסנים") \
    X(sameWarehouse, "مستودع المصدر يجب أن يختلف عن الوجهة", "The source warehouse must differ from the destination", "מחסן המקור חייב להיות שונה מהיעד") \
    X(stockAddOneItem, "أضف صنفاً واحداً على الأقل", "Add at least one item", "הוסף לפחות פריט אחד") \
    X(badQtyFor, "كمية غير صحيحة للصنف ", "Invalid quantity for the item ", "כמות שגויה לפריט ") \
    X(transferSaved, "تم حفظ مستند النقل", "Transfer document saved", "מסמך ההעברה נשמר") \
    X(saveDocFailed, "تعذّر حفظ المستند", "Could not save the document", "לא ניתן לשמור את המסמך") \
    X(transferTitle, "نقل داخلي", "Internal transfer", "העברה פנימית") \
    X(stockDocData, "بيانات المستند", "Document details", "פרטי המסמך") \
    X(postedAt, "تاريخ الترحيل", "Posted at", "תאריך רישום") \
    X(receivedAt, "تاريخ الاستلام", "Received at", "תאריך קבלה") \
    X(stockCancelReason, "سبب الإلغاء", "Cancellation reason", "סיבת הביטול") \
    X(receivedOf, "مستلم {a} من {b}", "Received {a} of {b}", "התקבלו {a} מתוך {b}") \
    X(editDraft, "تعديل المسودة", "Edit draft", "עריכת טיוטה") \
    X(postAction, "ترحيل", "Post", "רישום") \
    X(receiveAction, "استلام", "Receive", "קבלה") \
    X(cancelDoc, "إلغاء المستند", "Cancel document", "ביטול המסמך") \
    X(postTransferTitle, "ترحيل النقل", "Post transfer", "רישום ההעברה") \
    X(postTransferMessage, "ستخرج الكميات من مستودع المصدر إلى «بضاعة في الطريق». متابعة؟", "The quantities will leave the source warehouse into “goods in transit”. Continue?", "הכמויות ייצאו ממחסן המקור אל „סחורה בדרך”. להמשיך?") \
    X(transferPosted, "تم ترحيل المستند", "Document posted", "המסמך נרשם") \
    X(transferReceived, "تم استلام المستند", "Document received", "המסמך התקבל") \
    X(stockDocCancelled, "تم إلغاء المستند", "Document cancelled", "המסמך בוטל") \
    X(receiveTitle, "استلام النقل", "Receive transfer", "קבלת העברה") \
    X(receiveNote, "عدّل الكميات إن كان الاستلام جزئياً.", "Change the quantities if the receipt is partial.", "שנה את הכמויות אם הקבלה חלקית.") \
    X(balancesNoRight, "لا تملك صلاحية عرض الأرصدة", "You may not view stock balances", "אין לך הרשאה לצפות ביתרות") \
    X(stockBalancesTitle, "أرصدة الأصناف", "Stock balances", "יתרות פריטים") \
    X(nameOrSkuHint, "الاسم / الرقم", "Name / SKU", "שם / מק״ט") \
    X(hideZeros, "إخفاء الأصفار", "Hide zeros", "הסתרת אפסים") \
    X(allWarehouses, "كل المستودعات", "All warehouses", "כל המחסנים") \
    X(noBalances, "لا توجد أرصدة مطابقة", "No matching balances", "אין יתרות תואמות") \
    X(costPrefix, "تكلفة ", "Cost ", "עלות ") \
    X(movesNoRight, "لا تملك صلاحية عرض الحركات", "You may not view stock movements", "אין לך הרשאה לצפות בתנועות") \
    X(movesTitle, "كشف حركة صنف", "Item movements", "תנועות פריט") \
    X(itemLabel, "الصنف", "Item", "פריט") \
    X(moveKind, "نوع الحركة", "Movement kind", "סוג תנועה") \
    X(currentStock, "الرصيد الحالي", "Current stock", "יתרה נוכחית") \
    X(pickItemFirst, "اختر صنفاً لعرض حركاته", "Choose an item to see its movements", "בחר פריט כדי לראות את תנועותיו") \
    X(noMoves, "لا توجد حركات في هذه الفترة", "No movements in this period", "אין תנועות בתקופה זו") \
    X(moveIn, "وارد", "In", "נכנס") \
    X(moveOut, "صادر", "Out", "יוצא") \
    X(unitCostLabel, "التكلفة", "Cost", "עלות") \
    X(balanceAfter, "الرصيد بعدها", "Balance after", "יתרה אחריה") \
    X(countsNoRight, "لا تملك صلاحية الجرد", "You may not view stock counts", "אין לך הרשאה לספירות מלאי") \
    X(countsTitle, "الجرد", "Stock counts", "ספירות מלאי") \
    X(countDraft, "مسودة", "Draft", "טיוטה") \
    X(countPostedStatus, "مُرحّل", "Posted", "נרשם") \
    X(countFrozenChip, "مجمّد", "Frozen", "מוקפא") \
    X(noCounts, "لا توجد مستندات جرد", "No stock count documents", "אין מסמכי ספירה") \
    X(countLinesSuffix, " صنفاً", " items", " פריטים") \
    X(newCount, "جرد جديد", "New count", "ספירה חדשה") \
    X(noWarehouseForYou, "لا يوجد مستودع متاح لك", "No warehouse is available to you", "אין מחסן זמין עבורך") \
    X(countWarehouse, "مستودع الجرد", "Count warehouse", "מחסן הספירה") \
    X(createCountFailed, "تعذّر إنشاء مستند الجرد", "Could not create the count document", "לא ניתן ליצור את מסמך הספירה") \
    X(countTitle, "جرد", "Count", "ספירה") \
    X(countHash, "جرد #", "Count #", "ספירה #") \
    X(countLoadFailed, "تعذّر تحميل المستند", "Could not load the document", "לא ניתן לטעון את המסמך") \
    X(countMissing, "المستند غير موجود", "The document does not exist", "המסמך אינו קיים") \
    X(datePrefix, "تاريخ ", "Date ", "תאריך ") \
    X(frozenCounting, "مجمّد — جارٍ العدّ", "Frozen — counting", "מוקפא — בספירה") \
    X(statItems, "الأصناف", "Items", "פריטים") \
    X(statCounted, "مَعدود", "Counted", "נספרו") \
    X(statDiffs, "فروقات", "Differences", "הפרשים") \
    X(freezeButton, "تجميد الجرد وبدء العدّ", "Freeze the count and start counting", "הקפאת הספירה והתחלת הספירה") \
    X(searchItem, "ابحث عن صنف", "Search for an item", "חיפוש פריט") \
    X(stockNoMatchingItems, "لا أصناف مطابقة", "No matching items", "אין פריטים תואמים") \
    X(systemPrefix, "النظام ", "System ", "מערכת ") \
    X(diffPart, " · فرق ", " · difference ", " · הפרש ") \
    X(costWord, "تكلفة", "Cost", "עלות") \
    X(countedHint, "المعدود", "Counted", "נספר") \
    X(costDialogTitle, "تكلفة الوحدة — ", "Unit cost — ", "עלות יחידה — ") \
    X(costHint, "تلزم لصنف بلا تكلفة سابقة", "Needed for an item without an earlier cost", "נדרשת לפריט ללא עלות קודמת") \
    X(badCost, "أدخل تكلفة صحيحة", "Enter a valid cost", "הזן עלות תקינה") \
    X(countFirst, "أدخل الكمية المعدودة أولاً", "Enter the counted quantity first", "הזן קודם את הכמות שנספרה") \
    X(scanTip, "مسح باركود", "Scan barcode", "סריקת ברקוד") \
    X(outOfCount, "الصنف {name} خارج نطاق هذا الجرد", "The item {name} is outside this count", "הפריט {name} מחוץ לספירה זו") \
    X(stockUnknownBarcode, "باركود غير معروف", "Unknown barcode", "ברקוד לא מוכר") \
    X(saveCounted, "حفظ المعدود", "Save counted", "שמירת הנספר") \
    X(savePending, "حفظ ({n})", "Save ({n})", "שמירה ({n})") \
    X(freezeTitle, "تجميد الجرد", "Freeze count", "הקפאת ספירה") \
    X(freezeMessage, "سيلتقط النظام كميات المستودع الآن، ولا يمكن تغيير نطاق الجرد بعدها.", "The system will capture the warehouse's quantities now; the count's scope cannot change afterwards.", "המערכת תקלוט כעת את כמויות המחסן, ולא ניתן יהיה לשנות את היקף הספירה לאחר מכן.") \
    X(freezeConfirm, "تجميد", "Freeze", "הקפאה") \
    X(countFrozen, "تم تجميد الجرد", "Count frozen", "הספירה הוקפאה") \
    X(nothingNew, "لا توجد كميات جديدة للحفظ", "No new quantities to save", "אין כמויות חדשות לשמירה") \
    X(savedCounts, "حُفظ {n} صنفاً", "{n} items saved", "נשמרו {n} פריטים") \
    X(saveBeforePost, "احفظ الكميات المُدخلة قبل الترحيل", "Save the entered quantities before posting", "שמור את הכמויות שהוזנו לפני הרישום") \
    X(postCountTitle, "ترحيل الجرد", "Post count", "רישום הספירה") \
    X(postCountMessage, "سيولّد الترحيل تسويات بفروقات الجرد ولا يمكن التراجع عنه.", "Posting creates adjustments for the count's differences and cannot be undone.", "הרישום ייצור התאמות להפרשי הספירה ולא ניתן לבטלו.") \
    X(countPosted, "تم ترحيل الجرد", "Count posted", "הספירה נרשמה") \
    X(reportsNoRight, "لا تملك صلاحية تقارير المخزون", "You may not view inventory reports", "אין לך הרשאה לדוחות מלאי") \
    X(reportsTitle, "تقارير المخزون", "Inventory reports", "דוחות מלאי") \
    X(reportBelowMin, "تحت الحد", "Below minimum", "מתחת למינימום") \
    X(reportValue, "قيمة المخزون", "Stock value", "שווי המלאי") \
    X(reportMargin, "هامش الربح", "Gross margin", "רווח גולמי") \
    X(ledgerValue, "رصيد حسابات المخزون", "Inventory accounts balance", "יתרת חשבונות המלאי") \
    X(valueDifference, "الفرق", "Difference", "הפרש") \
    X(noStockRows, "لا توجد أرصدة", "No balances", "אין יתרות") \
    X(noPeriodData, "لا بيانات في الفترة", "No data in the period", "אין נתונים בתקופה") \
    X(summary, "الملخص", "Summary", "סיכום") \
    X(noBelowMin, "لا توجد أصناف تحت الحد", "No items below minimum", "אין פריטים מתחת למינימום") \
    X(minPart, " · الحد ", " · minimum ", " · מינימום ") \
    X(balancePart, " · الرصيد ", " · balance ", " · יתרה ") \
    X(shortage, "نقص ", "Short ", "חסר ") \
    X(settingsNoRight, "لا تملك صلاحية عرض الإعدادات", "You may not view the settings", "אין לך הרשאה לצפות בהגדרות") \
    X(settingsTitle, "إعدادات المخزون", "Inventory settings", "הגדרות מלאי") \
    X(noInvSettings, "لا توجد إعدادات مخزون على هذا الحساب", "This account has no inventory settings", "אין הגדרות מלאי בחשבון זה") \
    X(stockSettingsSection, "الإعدادات", "Settings", "הגדרות") \
    X(lockedNote, "مقفل بعد أول ترحيل محاسبي", "Locked after the first accounting posting", "נעול לאחר הרישום החשבונאי הראשון") \
    X(labelCostMethod, "طريقة التكلفة", "Cost method", "שיטת תמחיר") \
    X(labelNegativeStock, "السماح بالمخزون السالب", "Allow negative stock", "התרת מלאי שלילי") \
    X(labelDefaultWarehouse, "المستودع الافتراضي", "Default warehouse", "מחסן ברירת מחדל") \
    X(labelReorderDays, "أيام إعادة الطلب", "Reorder days", "ימים להזמנה חוזרת") \
    X(optionAverage, "المتوسط المرجّح", "Weighted average", "ממוצע משוקלל") \
    X(optionFifo, "الوارد أولاً صادر أولاً", "First in, first out", "נכנס ראשון יוצא ראשון") \
    X(stockSettingsSaved, "تم حفظ الإعدادات", "Settings saved", "ההגדרות נשמרו") \
    X(stockSettingsSaveFailed, "تعذّر الحفظ", "Could not save", "לא ניתן לשמור") \
    X(settingNotNumber, "أدخل رقماً صحيحاً", "Enter a valid number", "הזן מספר תקין") \
    X(stockHomeTitle, "المخزون", "Inventory", "מלאי") \
    X(activeWarehouses, "المستودعات النشطة", "Active warehouses", "מחסנים פעילים") \
    X(belowMinItems, "أصناف تحت الحد", "Items below minimum", "פריטים מתחת למינימום") \
    X(stockQuickActions, "إجراءات سريعة", "Quick actions", "פעולות מהירות") \
    X(linkPurchaseInvoice, "فاتورة مشتريات", "Purchase invoice", "חשבונית רכש") \
    X(linkPurchaseReturn, "مرتجع مشتريات", "Purchase return", "החזרת רכש") \
    X(linkSuppliers, "الموردون", "Suppliers", "ספקים") \
    X(linkReports, "التقارير", "Reports", "דוחות") \
    X(warehousesSection, "المستودعات", "Warehouses", "מחסנים") \
    X(stockDefaultChip, "افتراضي", "Default", "ברירת מחדל") \

// Expands the list for the first time. It has to stand before table() and the getters, which use
// kRows and the k_ names, and inside the unnamed namespace, so that other text tables can use the
// same names without a clash at link time. The blank line above is needed: the last row of the
// list also ends in a backslash, and without the blank line this call would become part of the
// macro's body. For the same reason a // comment between the rows would swallow all the rows after
// it, because lines are joined before comments are removed.
KELU_TEXT_ROWS(KELU_STOCK_TEXTS)

}  // namespace

// Gives the one table that the getters and registerPages share. Callers get a const reference, so
// they neither own the table nor can change its rows through it. The texts in it are templates
// where they hold a name in braces: receivedOf is "Received {a} of {b}" in English, and with 3 and
// 5 put in it reads "Received 3 of 5". Nothing in this file fills these in, so all three languages
// of a row must carry the same names in braces. Spaces at the ends of prefixes and suffixes, as in
// "Cost ", belong to the text and keep it apart from what is joined to it.
const TextTable &StockTexts::table() {
    // A static local is built when control first reaches it, so the order in which source files
    // set up their globals does not matter: if a getter runs before registerPages, it builds the
    // table, and registerPages then passes on that same object. The language also makes this first
    // construction happen once when several threads arrive together. A namespace-level table would
    // lose the first of these, as a text asked for during the setup of another file's globals
    // could find it not yet built.
    static const TextTable rows(kRows);
    // The reference may be kept after the call, as a static local lives until the program ends. At
    // exit such objects are destroyed in the reverse order of their construction, so the
    // destructor of a global that was finished before the table should not ask for a text.
    return rows;
}

// Turns one row into one member function. The list calls its X with four arguments, so the three
// texts must be accepted here although only the key is used. Pasting makes the row's constant from
// the key: noMoves becomes QString StockTexts::noMoves() { return table()[k_noMoves]; }. The
// getter addresses its row by that name and not by a written number, so it needs no change when
// rows are moved. It also stores nothing: each call looks the text up again and returns a QString
// by value, which the caller may alter without touching the table.
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString StockTexts::name() { return table()[k_##name]; }
// Expands the list for the second time, now outside the unnamed namespace, because members of
// StockTexts must be defined in a namespace that encloses the class. The compiler checks the keys
// here: a row whose getter the class does not declare fails to compile, and so does a key that
// appears twice. Equal texts under different keys are fine, as with erpStockCounts and
// countsTitle. A declared getter without a row shows up only at link time, once something calls
// it. Renaming an erp key is not caught for the route and menu tables, where it is a string, so
// those must be changed by hand.
KELU_STOCK_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
