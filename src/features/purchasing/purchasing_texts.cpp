/*
 * Keeps the wording of the purchasing, supplier and warehouse screens in Arabic, English and
 * Hebrew, and gives the program one getter for each text. A single macro list is the source: it is
 * expanded once into the rows of the text table and once into the getters, so a key, its wording
 * and its getter cannot drift apart. A getter goes through table(), which builds the table on
 * first use, and registerPages hands that same table to the page registry. To add a text, add a
 * row to the list and see that the class declares a getter of that name.
 */
#include "features/purchasing/purchasing_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_PURCHASING_TEXTS(X) \
    X(purchaseOrder, "طلبية شراء", "Purchase order", "הזמנת רכש") \
    X(purchaseOrders, "طلبيات الشراء", "Purchase orders", "הזמנות רכש") \
    X(goodsReceipt, "إشعار استلام", "Goods receipt", "תעודת קבלה") \
    X(goodsReceipts, "إشعارات الاستلام", "Goods receipts", "תעודות קבלה") \
    X(purchaseInvoice, "فاتورة مشتريات", "Purchase invoice", "חשבונית רכש") \
    X(purchaseInvoices, "فواتير المشتريات", "Purchase invoices", "חשבוניות רכש") \
    X(purchaseReturn, "مرتجع مشتريات", "Purchase return", "החזרת רכש") \
    X(purchaseReturns, "مرتجعات المشتريات", "Purchase returns", "החזרות רכש") \
    X(purNoViewRight, "لا تملك صلاحية عرض المشتريات", "You may not view purchases", "אין לך הרשאה לצפות ברכש") \
    X(purLoadFailed, "تعذّر تحميل البيانات", "The data could not be loaded", "לא ניתן לטעון את הנתונים") \
    X(purSupplier, "المورد", "Supplier", "ספק") \
    X(purQty, "الكمية", "Quantity", "כמות") \
    X(purUnitCost, "سعر الوحدة", "Unit cost", "עלות ליחידה") \
    X(purLineDiscount, "خصم", "Discount", "הנחה") \
    X(purBadNumber, "رقم غير صحيح", "Not a valid number", "מספר לא תקין") \
    X(purChooseSupplier, "اختر المورد", "Choose the supplier", "בחר את הספק") \
    X(purAddOneItem, "أضف صنفاً واحداً على الأقل", "Add at least one item", "הוסף לפחות פריט אחד") \
    X(purWarehouseBeforePost, "حدّد المستودع قبل الترحيل", "Choose the warehouse before posting", "בחר מחסן לפני הרישום") \
    X(purPercentRange, "نسبة الخصم بين 0 و100", "The discount percent is between 0 and 100", "אחוז ההנחה בין 0 ל-100") \
    X(purBadQty, "كمية غير صحيحة للصنف {n}", "Invalid quantity for the item {n}", "כמות לא תקינה לפריט {n}") \
    X(purBadCost, "تكلفة غير صحيحة للصنف {n}", "Invalid cost for the item {n}", "עלות לא תקינה לפריט {n}") \
    X(purBadDiscount, "خصم السطر يتجاوز قيمته ({n})", "The line discount exceeds its value ({n})", "הנחת השורה עולה על ערכה ({n})") \
    X(purSearchHint, "رقم المستند / مرجع المورد", "Document number / supplier reference", "מספר מסמך / אסמכתת ספק") \
    X(purNoDocs, "لا توجد مستندات في هذه الفترة", "No documents in this period", "אין מסמכים בתקופה זו") \
    X(purClearSupplier, "إزالة المورد", "Clear the supplier", "ניקוי הספק") \
    X(purDraftNumber, "مسودة #{id}", "Draft #{id}", "טיוטה #{id}") \
    X(purReferencePart, "مرجع {r}", "Ref. {r}", "אסמכתה {r}") \
    X(purLeftPart, "متبقٍّ {a}", "Left {a}", "נותר {a}") \
    X(purPaidLabel, "مسدَّد", "Paid", "שולם") \
    X(purPartialLabel, "مسدَّد جزئياً", "Partly paid", "שולם חלקית") \
    X(purUnpaidLabel, "غير مسدَّد", "Unpaid", "לא שולם") \
    X(purDocDataSection, "بيانات المستند", "Document data", "נתוני המסמך") \
    X(supplierInvoiceDate, "تاريخ فاتورة المورد", "Supplier invoice date", "תאריך חשבונית הספק") \
    X(supplierRefRow, "مرجع المورد", "Supplier reference", "אסמכתת הספק") \
    X(purDueDateRow, "تاريخ الاستحقاق", "Due date", "תאריך פירעון") \
    X(purCurrencyRow, "العملة", "Currency", "מטבע") \
    X(purOriginRow, "مستند الأصل", "Origin document", "מסמך מקור") \
    X(purPostedAtRow, "تاريخ الترحيل", "Posted at", "נרשם בתאריך") \
    X(purCancelReasonRow, "سبب الإلغاء", "Cancel reason", "סיבת הביטול") \
    X(purItemNumber, "صنف #{id}", "Item #{id}", "פריט #{id}") \
    X(purDiscountPart, "خصم {a}", "Discount {a}", "הנחה {a}") \
    X(purTaxPart, "ضريبة {a}", "Tax {a}", "מס {a}") \
    X(purLandedPart, "مصاريف {a}", "Costs {a}", "הוצאות {a}") \
    X(purBatchPart, "دفعة {b}", "Batch {b}", "אצווה {b}") \
    X(purTotalsSection, "الإجماليات", "Totals", "סיכומים") \
    X(purTaxRow, "الضريبة", "Tax", "מס") \
    X(purLandedRow, "مصاريف الاستيراد", "Import costs", "הוצאות יבוא") \
    X(purGrandTotalRow, "الإجمالي", "Grand total", "סך הכול") \
    X(purSettledRow, "المسدَّد", "Settled", "שולם") \
    X(purRemainingRow, "المتبقّي", "Remaining", "יתרה") \
    X(purEditDraft, "تعديل المسودة", "Edit draft", "עריכת הטיוטה") \
    X(purPostAction, "ترحيل", "Post", "רישום") \
    X(purReturnFromInvoice, "مرتجع من هذه الفاتورة", "Return from this invoice", "החזרה מחשבונית זו") \
    X(purCancelDocument, "إلغاء المستند", "Cancel the document", "ביטול המסמך") \
    X(purPostTitle, "ترحيل المستند", "Post the document", "רישום המסמך") \
    X(purPostQuestion, "سيُرحَّل المستند إلى المخزون والحسابات ولا يمكن تعديله بعدها. متابعة؟", "The document will be posted to stock and the accounts and cannot be changed afterwards. Go on?", "המסמך יירשם במלאי ובחשבונות ולא ניתן יהיה לשנותו אחר כך. להמשיך?") \
    X(purCancelReasonHint, "سبب الإلغاء", "Cancel reason", "סיבת הביטול") \
    X(purDocCancelled, "تم إلغاء المستند", "The document was cancelled", "המסמך בוטל") \
    X(purActionFailed, "تعذّر إتمام العملية", "The action could not be completed", "לא ניתן להשלים את הפעולה") \
    X(suppliersTitle, "الموردون", "Suppliers", "ספקים") \
    X(purNoPartiesViewRight, "لا تملك صلاحية عرض الأطراف", "You may not view parties", "אין לך הרשאה לצפות בצדדים") \
    X(purNoPartiesEditRight, "لا تملك صلاحية تحرير الأطراف", "You may not edit parties", "אין לך הרשאה לערוך צדדים") \
    X(purNewSupplierButton, "مورد جديد", "New supplier", "ספק חדש") \
    X(supplierSearchHint, "الاسم / الجوال / الكود", "Name / mobile / code", "שם / נייד / קוד") \
    X(purNoSuppliersYet, "لا يوجد موردون", "No suppliers", "אין ספקים") \
    X(purAlsoCustomerChip, "زبون أيضاً", "Also a customer", "גם לקוח") \
    X(purStoppedChip, "موقوف", "Stopped", "מושבת") \
    X(supplierCodePart, "كود {c}", "Code {c}", "קוד {c}") \
    X(purStopSupplierTitle, "إيقاف المورد", "Stop the supplier", "השבתת הספק") \
    X(purStopSupplierQuestion, "هل تريد إيقاف «{n}»؟", "Stop «{n}»?", "להשבית את «{n}»?") \
    X(purStopAction, "إيقاف", "Stop", "השבתה") \
    X(purActivateSupplierTitle, "تفعيل المورد", "Activate the supplier", "הפעלת הספק") \
    X(purActivateSupplierQuestion, "هل تريد تفعيل «{n}»؟", "Activate «{n}»?", "להפעיל את «{n}»?") \
    X(purActivateAction, "تفعيل", "Activate", "הפעלה") \
    X(purStateUpdated, "تم تحديث الحالة", "The state was updated", "המצב עודכן") \
    X(purStateUpdateFailed, "تعذّر تحديث الحالة", "The state could not be updated", "לא ניתן לעדכן את המצב") \
    X(supplierWord, "مورد", "Supplier", "ספק") \
    X(supplierBalance, "رصيد المورد", "Supplier balance", "יתרת הספק") \
    X(supBalanced, "متوازن", "Balanced", "מאוזן") \
    X(purOwedToSupplier, "له", "Owed to him", "לזכותו") \
    X(purOwedBySupplier, "عليه", "Owed by him", "לחובתו") \
    X(supplierData, "بيانات المورد", "Supplier data", "נתוני הספק") \
    X(purNameRow, "الاسم", "Name", "שם") \
    X(purCodeRow, "الكود", "Code", "קוד") \
    X(purMobileRow, "الجوال", "Mobile", "נייד") \
    X(purPhoneRow, "الهاتف", "Phone", "טלפון") \
    X(purTaxNumberRow, "الرقم الضريبي", "Tax number", "מספר עוסק") \
    X(purPaymentTermsRow, "مهلة السداد", "Payment terms", "תנאי תשלום") \
    X(purDaysValue, "{n} يوم", "{n} days", "{n} ימים") \
    X(purStateRow, "الحالة", "State", "מצב") \
    X(purActiveValue, "نشط", "Active", "פעיל") \
    X(purNoteRow, "ملاحظة", "Note", "הערה") \
    X(purBothRolesNote, "هذا الطرف زبون ومورد معاً برصيدين منفصلين", "This party is a customer and a supplier at once, with two separate balances", "צד זה הוא לקוח וספק גם יחד, עם שתי יתרות נפרדות") \
    X(supOpenInvoices, "فواتير مفتوحة ({n})", "Open invoices ({n})", "חשבוניות פתוחות ({n})") \
    X(purOpenTotalPart, "إجمالي {a}", "Total {a}", "סך הכול {a}") \
    X(purOpenDuePart, " · استحقاق {d}", " · due {d}", " · פירעון {d}") \
    X(purEditAction, "تعديل", "Edit", "עריכה") \
    X(supStatementAction, "كشف حساب", "Statement", "כרטסת") \
    X(purPaymentVoucherAction, "سند صرف", "Payment voucher", "שובר תשלום") \
    X(purEditSupplierTitle, "تعديل مورد", "Edit supplier", "עריכת ספק") \
    X(supplierNameField, "اسم المورد", "Supplier name", "שם הספק") \
    X(supCodeHelp, "فارغ = يُعطى تلقائياً", "Empty = given automatically", "ריק = יינתן אוטומטית") \
    X(purPaymentTermsField, "مهلة السداد (يوم)", "Payment terms (days)", "תנאי תשלום (ימים)") \
    X(purAlsoCustomerSwitch, "زبون أيضاً", "Also a customer", "גם לקוח") \
    X(purAlsoCustomerHelp, "يفتح له حساب مدين إلى جانب حساب المورد", "Opens a receivable account beside the supplier's account", "פותח לו חשבון חייבים לצד חשבון הספק") \
    X(purActiveSwitch, "نشط", "Active", "פעיל") \
    X(purSaveLabel, "حفظ", "Save", "שמירה") \
    X(purNameRequired, "الاسم مطلوب", "The name is required", "השם נדרש") \
    X(supplierAdded, "تم إضافة المورد", "The supplier was added", "הספק נוסף") \
    X(supplierSaved, "تم حفظ المورد", "The supplier was saved", "הספק נשמר") \
    X(supplierSaveFailed, "تعذّر حفظ المورد", "The supplier could not be saved", "לא ניתן לשמור את הספק") \
    X(purWarehousesTitle, "المستودعات", "Warehouses", "מחסנים") \
    X(purNoWarehousesRight, "لا تملك صلاحية عرض المستودعات", "You may not view warehouses", "אין לך הרשאה לצפות במחסנים") \
    X(purNewWarehouse, "مستودع جديد", "New warehouse", "מחסן חדש") \
    X(purEditWarehouse, "تعديل مستودع", "Edit warehouse", "עריכת מחסן") \
    X(purNoWarehouses, "لا توجد مستودعات", "No warehouses", "אין מחסנים") \
    X(whDefaultChip, "افتراضي", "Default", "ברירת מחדל") \
    X(purTypeMain, "مستودع رئيسي", "Main warehouse", "מחסן ראשי") \
    X(purTypeShop, "معرض / نقطة بيع", "Showroom / point of sale", "אולם תצוגה / נקודת מכירה") \
    X(purTypeDamaged, "تالف", "Damaged", "פגום") \
    X(purTypeTransit, "بضاعة في الطريق", "Goods in transit", "סחורה בדרך") \
    X(purSetDefaultAction, "تعيين كافتراضي", "Make default", "קביעה כברירת מחדל") \
    X(purDefaultTitle, "المستودع الافتراضي", "Default warehouse", "מחסן ברירת מחדל") \
    X(purDefaultQuestion, "تعيين «{n}» مستودعاً افتراضياً؟", "Make «{n}» the default warehouse?", "לקבוע את «{n}» כמחסן ברירת המחדל?") \
    X(purSetAction, "تعيين", "Set", "קביעה") \
    X(purDefaultSet, "تم تعيين المستودع الافتراضي", "The default warehouse was set", "מחסן ברירת המחדל נקבע") \
    X(purQuickSaveFailed, "تعذّر الحفظ", "The change could not be saved", "לא ניתן לשמור את השינוי") \
    X(purCodeField, "الرمز", "Code", "קוד") \
    X(whCodeRequired, "الرمز مطلوب", "The code is required", "הקוד נדרש") \
    X(purWarehouseNameField, "اسم المستودع", "Warehouse name", "שם המחסן") \
    X(purTypeField, "النوع", "Type", "סוג") \
    X(purDefaultSwitch, "افتراضي", "Default", "ברירת מחדל") \
    X(purWarehouseSaved, "تم حفظ المستودع", "The warehouse was saved", "המחסן נשמר") \
    X(purWarehouseSaveFailed, "تعذّر حفظ المستودع", "The warehouse could not be saved", "לא ניתן לשמור את המחסן") \

// First expansion of the list, which supplies the kRows and k_ names used below. The last row of
// the list ends in a backslash, so the blank line after it closes the macro; without that line
// this call would be swallowed by the definition. A row needs exactly four arguments in the order
// key, Arabic, English, Hebrew, because swapped languages would still compile. Commas inside the
// quotes do not split arguments. The key must be a valid identifier and appear once, but two keys
// may share a wording, as purAlsoCustomerChip and purAlsoCustomerSwitch do.
KELU_TEXT_ROWS(KELU_PURCHASING_TEXTS)

}  // namespace

// The one way to the table, used by the getters here and by registerPages. It returns a reference
// to the same object on every call, so callers need not copy it, and it stays valid until the
// program's statics are destroyed. The table is const, so callers cannot change a wording through
// it.
const TextTable &PurchasingTexts::table() {
    // Being local to the function, the table is built from kRows at the first call rather than at
    // program start. Code that runs during the start-up of other globals can therefore ask for a
    // text without depending on the order in which files are initialised. The language runs this
    // initialisation once, even if two threads make the first call together.
    static const TextTable rows(kRows);
    return rows;
}

// Turns a row into a getter by pasting the key: the row purSupplier becomes
// PurchasingTexts::purSupplier(), which returns table()[k_purSupplier]. The three wordings are
// accepted because the list passes four arguments, but they are not used, so the choice of
// language is left to the table. The text comes back with its placeholders, and the caller fills
// them: "Ref. {r}" with the reference A-17 becomes "Ref. A-17". A placeholder must be spelled the
// same in all three languages, since a replace that finds nothing changes nothing and the value
// would silently be missing.
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString PurchasingTexts::name() { return table()[k_##name]; }
// Second expansion, defining the getters. It stands outside the unnamed namespace because member
// functions must be defined in a namespace that encloses their class. No semicolon follows, as
// each row expands to a complete function. A key without a declaration in the class stops the
// compilation here, so a renamed row needs its declaration and callers renamed with it. Some
// wordings carry their own separator, such as purOpenDuePart with its leading dot, while
// purReferencePart and purLeftPart have none because purchaseRowData joins them with one.
KELU_PURCHASING_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
