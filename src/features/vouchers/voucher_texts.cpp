/*
 * Holds the wording of the voucher screens in Arabic, English and Hebrew and gives each text its
 * own getter. The list macro is the single source and is expanded twice: KELU_TEXT_ROWS turns it
 * into table rows, and KELU_TEXT_GETTER turns it into the member functions of VoucherTexts. A call
 * to a getter goes through table(), which wraps the rows on first use, and picks the row by the k_
 * name of its key. Since rows and getters come from the same list, neither can exist without the
 * other.
 */
#include "features/vouchers/voucher_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_VOUCHER_TEXTS(X) \
    X(erpReceiptVouchers, "سندات القبض", "Receipt vouchers", "שוברי קבלה") \
    X(erpPaymentVouchers, "سندات الصرف", "Payment vouchers", "שוברי תשלום") \
    X(erpFieldReceipt, "سند قبض ميداني", "Field receipt", "קבלה בשטח") \
    X(erpNewReceiptVoucher, "سند قبض جديد", "New receipt voucher", "שובר קבלה חדש") \
    X(erpNewPaymentVoucher, "سند صرف جديد", "New payment voucher", "שובר תשלום חדש") \
    X(erpPaymentVoucher, "سند صرف", "Payment voucher", "שובר תשלום") \
    X(vchNoCreateRight, "لا تملك صلاحية إنشاء السندات", "You may not create vouchers", "אין לך הרשאה ליצור שוברים") \
    X(vchNewReceiptTitle, "سند قبض جديد", "New receipt voucher", "שובר קבלה חדש") \
    X(vchNewPaymentTitle, "سند صرف جديد", "New payment voucher", "שובר תשלום חדש") \
    X(vchHeaderSection, "رأس السند", "Voucher header", "כותרת השובר") \
    X(vchChooseCustomer, "اختر الزبون", "Choose the customer", "בחירת לקוח") \
    X(vchChooseSupplier, "اختر المورد", "Choose the supplier", "בחירת ספק") \
    X(vchPurpose, "الغرض", "Purpose", "מטרה") \
    X(vchContraRequired, "الحساب المقابل (مطلوب)", "Contra account (required)", "חשבון נגדי (חובה)") \
    X(vchContra, "الحساب المقابل", "Contra account", "חשבון נגדי") \
    X(vchContraRequiredHelp, "حساب المصروف/الإيراد الذي يُقيَّد عليه السند", "The expense or revenue account the voucher is booked to", "חשבון ההוצאה או ההכנסה שאליו נרשם השובר") \
    X(vchContraHelp, "اتركه فارغاً ليختاره الخادم من قواعد الترحيل", "Leave it empty and the server takes it from the posting rules", "השאירו ריק והשרת יבחר לפי כללי הרישום") \
    X(vchDate, "التاريخ", "Date", "תאריך") \
    X(vchReference, "المرجع", "Reference", "אסמכתא") \
    X(vchNotes, "البيان", "Description", "תיאור") \
    X(vchLineTitle, "طريقة الدفع {n}", "Payment method {n}", "אמצעי תשלום {n}") \
    X(vchMethod, "الطريقة", "Method", "אמצעי") \
    X(vchAmount, "المبلغ", "Amount", "סכום") \
    X(vchCardAccount, "حساب تسوية البطاقات", "Card clearing account", "חשבון סליקת כרטיסים") \
    X(vchCashAccount, "الصندوق / البنك", "Cash box / bank", "קופה / בנק") \
    X(vchChequeNumber, "رقم الشيك", "Cheque number", "מספר צ'ק") \
    X(vchBank, "البنك", "Bank", "בנק") \
    X(vchDrawerOptional, "الساحب (اختياري)", "Drawer (optional)", "מושך (רשות)") \
    X(vchDueDate, "تاريخ الاستحقاق", "Due date", "תאריך פירעון") \
    X(vchLineReference, "مرجع السطر", "Line reference", "אסמכתת שורה") \
    X(vchRemoveLine, "حذف طريقة الدفع", "Remove the payment method", "הסרת אמצעי התשלום") \
    X(vchAddLine, "إضافة طريقة دفع", "Add a payment method", "הוספת אמצעי תשלום") \
    X(vchOpenDocuments, "المستندات المفتوحة", "Open documents", "מסמכים פתוחים") \
    X(vchSelectAll, "تحديد الكل", "Select all", "בחירת הכול") \
    X(vchNoOpenDocuments, "لا مستندات مفتوحة — يُسجَّل السند دفعة على الحساب.", "No open documents — the voucher is booked as a payment on account.", "אין מסמכים פתוחים — השובר יירשם כתשלום על החשבון.") \
    X(vchRemaining, "المتبقّي {a}", "Remaining {a}", "יתרה {a}") \
    X(vchDueOn, " · استحقاق {d}", " · due {d}", " · לפירעון {d}") \
    X(vchAllocated, "المخصَّص", "Allocated", "מוקצה") \
    X(vchVoucherTotal, "إجمالي السند", "Voucher total", "סך השובר") \
    X(vchSaveDraft, "حفظ كمسودة", "Save as draft", "שמירה כטיוטה") \
    X(vchSaveAndPost, "حفظ وترحيل", "Save and post", "שמירה ורישום") \
    X(vchSaving, "جارٍ الحفظ...", "Saving...", "שומר...") \
    X(vchTotalNotPositive, "أدخل مبلغاً أكبر من صفر", "Enter an amount above zero", "יש להזין סכום גדול מאפס") \
    X(vchLineNotPositive, "كل طريقة دفع تحتاج مبلغاً أكبر من صفر", "Every payment method needs an amount above zero", "כל אמצעי תשלום צריך סכום גדול מאפס") \
    X(vchChequeNumberMissing, "أدخل رقم الشيك", "Enter the cheque number", "יש להזין את מספר הצ'ק") \
    X(vchCardNeedsClearing, "دفعات البطاقة تحتاج حساب تسوية بطاقات — أضفه من الصناديق", "Card payments need a card clearing account — add one under cash accounts", "תשלומי כרטיס צריכים חשבון סליקה — הוסיפו אותו בקופות") \
    X(vchOverAllocated, "المخصَّص أكبر من مبلغ السند", "More is allocated than the voucher's amount", "ההקצאה גדולה מסכום השובר") \
    X(vchSettlementNeedsParty, "تسديد الفواتير يحتاج طرفاً", "Settling invoices needs a party", "סילוק חשבוניות דורש צד") \
    X(vchPurposeNeedsParty, "{p} يحتاج طرفاً", "{p} needs a party", "{p} דורש צד") \
    X(vchPurposeNeedsContra, "غرض «{p}» يحتاج حساباً مقابلاً", "The purpose «{p}» needs a contra account", "המטרה «{p}» דורשת חשבון נגדי") \
    X(vchSaveFailed, "تعذّر حفظ السند", "Could not save the voucher", "לא ניתן לשמור את השובר") \
    X(vchPostFailedShort, "تعذّر الترحيل", "Could not post", "לא ניתן לרשום") \
    X(vchPostedNumber, "تم ترحيل السند {n}", "Voucher {n} posted", "השובר {n} נרשם") \
    X(vchDraftSaved, "تم حفظ المسودة", "The draft was saved", "הטיוטה נשמרה") \
    X(vchPostFailedDraft, "حُفظ السند مسودة (#{id}) لكن الترحيل فشل: {e}", "The voucher was saved as draft (#{id}) but posting failed: {e}", "השובר נשמר כטיוטה (#{id}) אך הרישום נכשל: {e}") \
    X(vchOpenDocsFailed, "تعذّر جلب المستندات المفتوحة", "Could not fetch the open documents", "לא ניתן להביא את המסמכים הפתוחים") \
    X(vchNoViewRight, "لا تملك صلاحية السندات", "You may not view vouchers", "אין לך הרשאה לשוברים") \
    X(vchReceiptsTitle, "سندات القبض", "Receipt vouchers", "שוברי קבלה") \
    X(vchPaymentsTitle, "سندات الصرف", "Payment vouchers", "שוברי תשלום") \
    X(vchNewReceipt, "سند قبض", "Receipt voucher", "שובר קבלה") \
    X(vchNewPayment, "سند صرف", "Payment voucher", "שובר תשלום") \
    X(vchEmptyList, "لا توجد مستندات في هذه الفترة", "No documents in this period", "אין מסמכים בתקופה זו") \
    X(vchReceipt, "سند قبض", "Receipt voucher", "שובר קבלה") \
    X(vchPayment, "سند صرف", "Payment voucher", "שובר תשלום") \
    X(vchDataSection, "بيانات السند", "Voucher details", "פרטי השובר") \
    X(vchBase, "بالأساس", "In base currency", "במטבע הבסיס") \
    X(vchPayer, "الدافع", "Payer", "משלם") \
    X(vchPayee, "المستفيد", "Payee", "מוטב") \
    X(vchUnallocated, "غير مخصَّص", "Unallocated", "לא מוקצה") \
    X(vchCancelReason, "سبب الإلغاء", "Cancellation reason", "סיבת הביטול") \
    X(vchLinesSection, "أسطر الدفع ({n})", "Payment lines ({n})", "שורות תשלום ({n})") \
    X(vchAllocationsSection, "التخصيصات ({n})", "Allocations ({n})", "הקצאות ({n})") \
    X(vchChequeRef, "شيك #{id}", "Cheque #{id}", "צ'ק #{id}") \
    X(vchPostVoucher, "ترحيل السند", "Post the voucher", "רישום השובר") \
    X(vchCancelVoucher, "إلغاء السند", "Cancel the voucher", "ביטול השובר") \
    X(vchCancelDraft, "إلغاء المسودة", "Cancel the draft", "ביטול הטיוטה") \
    X(vchPostAsk, "سيُرحَّل السند ويُخصَّص على المستندات المفتوحة. متابعة؟", "The voucher will be posted and allocated to the open documents. Continue?", "השובר יירשם ויוקצה למסמכים הפתוחים. להמשיך?") \
    X(vchPostConfirm, "ترحيل", "Post", "רישום") \
    X(vchPosted, "تم ترحيل السند", "The voucher was posted", "השובר נרשם") \
    X(vchCancelled, "تم إلغاء السند", "The voucher was cancelled", "השובר בוטל") \
    X(vchPostVoucherFailed, "تعذّر ترحيل السند", "Could not post the voucher", "לא ניתן לרשום את השובר") \
    X(vchCancelVoucherFailed, "تعذّر إلغاء السند", "Could not cancel the voucher", "לא ניתן לבטל את השובר") \
    X(vchLoadFailed, "تعذّر تحميل البيانات", "Could not load the data", "לא ניתן לטעון את הנתונים") \
    X(vchFieldLocked, "سند القبض الميداني يحتاج صلاحيتَي إنشاء السندات وترحيلها", "The field receipt needs the rights to create and to post vouchers", "קבלה בשטח דורשת הרשאות ליצירת שוברים ולרישומם") \
    X(vchFieldTitle, "سند قبض ميداني", "Field receipt", "קבלה בשטח") \
    X(vchCustomer, "الزبون", "Customer", "לקוח") \
    X(vchAmountSection, "المبلغ وطريقة الدفع", "Amount and payment method", "סכום ואמצעי תשלום") \
    X(vchBadNumber, "رقم غير صحيح", "Not a valid number", "מספר לא תקין") \
    X(vchCash, "نقد", "Cash", "מזומן") \
    X(vchCheque, "شيك", "Cheque", "צ'ק") \
    X(vchTransfer, "حوالة", "Transfer", "העברה") \
    X(vchReferenceOptional, "مرجع (اختياري)", "Reference (optional)", "אסמכתא (רשות)") \
    X(vchOpenInvoices, "الفواتير المفتوحة", "Open invoices", "חשבוניות פתוחות") \
    X(vchPayAll, "تسديد الكل", "Pay all", "תשלום הכול") \
    X(vchNoInvoices, "لا فواتير مفتوحة — سيُسجَّل السند دفعة على الحساب.", "No open invoices — the voucher will be booked as a payment on account.", "אין חשבוניות פתוחות — השובר יירשם כתשלום על החשבון.") \
    X(vchOldestFirst, "بلا تحديد: يخصّص الخادم على الأقدم فالأقدم", "None ticked: the server settles the oldest first", "ללא בחירה: השרת מקצה מהישן לחדש") \
    X(vchReceiveAmount, "قبض {a}", "Receive {a}", "גביית {a}") \
    X(vchReceiveAndPost, "قبض وترحيل", "Receive and post", "גבייה ורישום") \
    X(vchCustomerSearch, "اسم الزبون أو الهاتف أو الكود", "Customer name, phone or code", "שם לקוח, טלפון או קוד") \
    X(vchNoResults, "لا نتائج", "No results", "אין תוצאות") \
    X(vchChooseCustomerFirst, "اختر الزبون أولاً", "Choose the customer first", "יש לבחור לקוח תחילה") \
    X(vchAmountUnreadable, "المبلغ ليس رقماً صحيحاً", "The amount is not a valid number", "הסכום אינו מספר תקין") \
    X(vchOverReceived, "المخصَّص أكبر من المبلغ المقبوض", "More is allocated than the amount received", "ההקצאה גדולה מהסכום שהתקבל") \
    X(vchConfirmTitle, "ترحيل سند القبض", "Post the receipt", "רישום הקבלה") \
    X(vchConfirmMessage, "قبض {a} من {name} — سيُرحَّل السند فوراً.", "Receive {a} from {name} — the voucher is posted at once.", "גביית {a} מ-{name} — השובר יירשם מיד.") \
    X(vchOpenInvoicesFailed, "تعذّر جلب الفواتير المفتوحة", "Could not fetch the open invoices", "לא ניתן להביא את החשבוניות הפתוחות") \

// kRows and the k_ names used below come from this expansion. The empty line above it matters: the
// last row of the list ends in a backslash, and without that gap this line would become part of
// the macro. For the same reason a new row needs its own trailing backslash, and a // comment
// between rows would swallow the rows after it. Words in braces, such as {id} and {e} in
// vchPostFailedDraft, are plain text here and must be spelled alike in all three languages,
// because the caller fills them in whichever wording it receives.
KELU_TEXT_ROWS(KELU_VOUCHER_TEXTS)

}  // namespace

// The one way from the getters to the rows. It stands outside the unnamed namespace because it is
// a member of VoucherTexts, while kRows stays private to this file; other code reaches the wording
// through the class and cannot depend on how the rows are laid out.
const TextTable &VoucherTexts::table() {
    // A static inside the function is built at the first call, not at program start, so a text
    // asked for while other static objects are being set up still finds a constructed table. The
    // language also guarantees that it is built once, even when two threads make the first call
    // together. Later calls skip the construction and go straight to the return.
    static const TextTable rows(kRows);
    // Returning a reference is sound because the static lives until the program ends.
    return rows;
}

// Turns one row into one function: vchAmount becomes QString VoucherTexts::vchAmount() { return
// table()[k_vchAmount]; }. The macro must accept four arguments because the list passes four per
// row, though only the name is used; the wording itself is read from the table at each call. The
// getter takes no values, so a text like "Payment method {n}" comes back with {n} still in it and
// the caller has to replace it before showing it.
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString VoucherTexts::name() { return table()[k_##name]; }
// Each key needs a matching declaration in the VoucherTexts class, or its definition here does not
// compile; a key listed twice fails too, as the same function would be defined twice. Adding a
// text therefore means one row in the list and one declaration in the header. Equal wording under
// different keys is allowed: erpReceiptVouchers and vchReceiptsTitle read the same in all three
// languages but are separate rows, so changing one leaves the other as it was. No semicolon
// follows, because the expansion consists of complete function definitions.
KELU_VOUCHER_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
