/*
 * Keeps the treasury's wording in three languages in one macro list and generates the code around
 * it from that list. The list is handed to KELU_TEXT_ROWS for the rows, and is expanded again with
 * KELU_TEXT_GETTER to define one getter for each key. A call such as TreasuryTexts::trfPost() goes
 * through table(), which builds the shared table on first use, and picks its row by k_trfPost. The
 * same table goes to the page registry, whose route and menu rows name the erp keys as strings. A
 * wording is therefore changed in one place, its row in the list.
 */
#include "features/treasury/treasury_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_TREASURY_TEXTS(X) \
    X(erpApprovals, "الموافقات", "Approvals", "אישורים") \
    X(erpTransfers, "التحويلات", "Transfers", "העברות") \
    X(erpChequesDue, "الشيكات المستحقة", "Cheques due", "צ'קים לפירעון") \
    X(erpOpeningBalances, "الأرصدة الافتتاحية", "Opening balances", "יתרות פתיחה") \
    X(erpMoneyTransfers, "التحويلات المالية", "Money transfers", "העברות כספים") \
    X(erpNewTransfer, "تحويل جديد", "New transfer", "העברה חדשה") \
    X(erpTransfer, "تحويل", "Transfer", "העברה") \
    X(erpNewOpeningBalance, "رصيد افتتاحي جديد", "New opening balance", "יתרת פתיחה חדשה") \
    X(erpOpeningBalance, "رصيد افتتاحي", "Opening balance", "יתרת פתיחה") \
    X(trfLocked, "لا تملك صلاحية التحويلات", "You may not use the transfers", "אין לך הרשאה להעברות") \
    X(trfListTitle, "التحويلات بين الصناديق", "Transfers between cash accounts", "העברות בין קופות") \
    X(trfNew, "تحويل جديد", "New transfer", "העברה חדשה") \
    X(trfNone, "لا توجد تحويلات", "No transfers", "אין העברות") \
    X(trfFormTitle, "تحويل بين صندوقين", "Transfer between two cash accounts", "העברה בין שתי קופות") \
    X(trfData, "بيانات التحويل", "Transfer details", "פרטי ההעברה") \
    X(trfFrom, "من صندوق", "From cash account", "מקופה") \
    X(trfTo, "إلى صندوق", "To cash account", "לקופה") \
    X(trfAmount, "المبلغ", "Amount", "סכום") \
    X(trfReceived, "المبلغ المستلَم ({c})", "Amount received ({c})", "הסכום שהתקבל ({c})") \
    X(trfFee, "عمولة (اختياري)", "Fee (optional)", "עמלה (רשות)") \
    X(trfDate, "التاريخ", "Date", "תאריך") \
    X(trfNotes, "البيان", "Description", "תיאור") \
    X(trfSaveDraft, "حفظ كمسودة", "Save as draft", "שמירה כטיוטה") \
    X(trfSavePost, "حفظ وترحيل", "Save and post", "שמירה ורישום") \
    X(trfAccountsFailed, "تعذّر تحميل الصناديق", "Could not load the cash accounts", "לא ניתן לטעון את הקופות") \
    X(trfChooseBoth, "اختر الصندوقين", "Choose both cash accounts", "בחר את שתי הקופות") \
    X(trfSameAccount, "لا يمكن التحويل إلى الصندوق نفسه", "You cannot transfer to the same cash account", "לא ניתן להעביר לאותה קופה") \
    X(trfReceivedMissing, "أدخل المبلغ المستلَم بعملة الصندوق الهدف", "Enter the amount received in the target account's currency", "הזן את הסכום שהתקבל במטבע קופת היעד") \
    X(trfPosted, "تم ترحيل التحويل", "The transfer was posted", "ההעברה נרשמה") \
    X(trfDraftSaved, "تم حفظ المسودة", "The draft was saved", "הטיוטה נשמרה") \
    X(trfSaveFailed, "تعذّر حفظ التحويل", "Could not save the transfer", "לא ניתן לשמור את ההעברה") \
    X(trfDetailTitle, "تحويل", "Transfer", "העברה") \
    X(trfLoadFailed, "تعذّر تحميل التحويل", "Could not load the transfer", "לא ניתן לטעון את ההעברה") \
    X(trfRowFrom, "من", "From", "מ-") \
    X(trfRowTo, "إلى", "To", "אל") \
    X(trfRowReceived, "المستلَم", "Received", "התקבל") \
    X(trfRowFee, "العمولة", "Fee", "עמלה") \
    X(trfPost, "ترحيل", "Post", "רישום") \
    X(trfCancel, "إلغاء التحويل", "Cancel the transfer", "ביטול ההעברה") \
    X(trfCancelHint, "سبب الإلغاء", "Reason for cancelling", "סיבת הביטול") \
    X(trfCancelConfirm, "إلغاء", "Cancel", "ביטול") \
    X(trfCancelled, "تم إلغاء التحويل", "The transfer was cancelled", "ההעברה בוטלה") \
    X(trfActionFailed, "تعذّر إتمام العملية", "Could not complete the action", "לא ניתן להשלים את הפעולה") \
    X(obTitle, "الأرصدة الافتتاحية", "Opening balances", "יתרות פתיחה") \
    X(obLocked, "لا تملك صلاحية عرض القيود", "You may not view the journal entries", "אין לך הרשאה לצפות בפקודות היומן") \
    X(obNew, "أرصدة جديدة", "New balances", "יתרות חדשות") \
    X(obNone, "لا توجد أرصدة افتتاحية", "No opening balances", "אין יתרות פתיחה") \
    X(obLineCount, "{n} سطراً", "{n} lines", "{n} שורות") \
    X(obReversalChip, "قيد عكسي", "Reversal", "פקודה הפוכה") \
    X(obFormTitle, "رصيد افتتاحي", "Opening balance", "יתרת פתיחה") \
    X(obFormLocked, "لا تملك صلاحية ترحيل الأرصدة الافتتاحية", "You may not post opening balances", "אין לך הרשאה לרשום יתרות פתיחה") \
    X(obEntryData, "بيانات القيد", "Entry details", "פרטי הפקודה") \
    X(obDate, "تاريخ الأرصدة", "Balances date", "תאריך היתרות") \
    X(obDateHelp, "عادةً أول يوم في السنة المالية", "Usually the first day of the financial year", "בדרך כלל היום הראשון של שנת הכספים") \
    X(obDebit, "مدين", "Debit", "חובה") \
    X(obCredit, "دائن", "Credit", "זכות") \
    X(obDifferenceNote, "الفرق بين الجانبين يُرحَّل تلقائياً إلى حساب الرصيد الافتتاحي.", "The difference between the sides is posted to the opening balance account by itself.", "ההפרש בין הצדדים נרשם מעצמו לחשבון יתרת הפתיחה.") \
    X(obRows, "الأسطر", "Lines", "שורות") \
    X(obNewRow, "سطر جديد", "New line", "שורה חדשה") \
    X(obRow, "سطر {n}", "Line {n}", "שורה {n}") \
    X(obRemoveRow, "حذف السطر", "Remove the line", "הסרת השורה") \
    X(obAccount, "الحساب", "Account", "חשבון") \
    X(obAmount, "المبلغ (موجب مدين · سالب دائن)", "Amount (positive debit · negative credit)", "סכום (חיובי חובה · שלילי זכות)") \
    X(obParty, "الطرف", "Party", "צד") \
    X(obPartyHelp, "مطلوب لحسابات الذمم حتى يُبنى كشف الحساب", "Needed for receivable and payable accounts so that the statement can be built", "נדרש לחשבונות חובות וזכאים כדי שדף החשבון ייבנה") \
    X(obSubmit, "ترحيل الأرصدة", "Post the balances", "רישום היתרות") \
    X(obNoRows, "أضف سطراً واحداً على الأقل بحساب ومبلغ", "Add at least one line with an account and an amount", "הוסף לפחות שורה אחת עם חשבון וסכום") \
    X(obPosted, "تم ترحيل {n} قيداً افتتاحياً", "{n} opening entries were posted", "נרשמו {n} פקודות פתיחה") \
    X(obPostFailed, "تعذّر ترحيل الأرصدة الافتتاحية", "Could not post the opening balances", "לא ניתן לרשום את יתרות הפתיחה") \
    X(obLoadFailed, "تعذّر تحميل القيد", "Could not load the entry", "לא ניתן לטעון את הפקודה") \
    X(obReversedChip, "معكوس", "Reversed", "בוטל בהיפוך") \
    X(obRowDate, "التاريخ", "Date", "תאריך") \
    X(obRowTotal, "الإجمالي", "Total", "סה\"כ") \
    X(obRowDescription, "البيان", "Description", "תיאור") \
    X(obRowPostedAt, "رُحّل في", "Posted at", "נרשם ב") \
    X(obRowReversalOf, "عكسٌ للقيد", "Reverses entry", "הופכת את פקודה") \
    X(obRowReversedBy, "عُكس بالقيد", "Reversed by entry", "הופכה בפקודה") \
    X(obNoLines, "لا توجد أسطر", "No lines", "אין שורות") \
    X(obReverse, "عكس القيد", "Reverse the entry", "היפוך הפקודה") \
    X(obReverseHint, "سبب العكس", "Reason for reversing", "סיבת ההיפוך") \
    X(obReverseConfirm, "عكس", "Reverse", "היפוך") \
    X(obReversed, "تم عكس القيد", "The entry was reversed", "הפקודה הופכה") \
    X(obReverseFailed, "تعذّر عكس القيد", "Could not reverse the entry", "לא ניתן להפוך את הפקודה") \
    X(kindOpening, "رصيد افتتاحي", "Opening balance", "יתרת פתיחה") \
    X(kindManual, "قيد يدوي", "Manual entry", "פקודה ידנית") \
    X(kindSales, "مبيعات", "Sales", "מכירות") \
    X(kindPurchase, "مشتريات", "Purchases", "רכש") \
    X(kindTreasury, "خزينة", "Treasury", "גזברות") \
    X(kindInventory, "مخزون", "Inventory", "מלאי") \
    X(kindNone, "قيد", "Entry", "פקודה") \
    X(chqTitle, "الشيكات المستحقة", "Cheques due", "צ'קים לפירעון") \
    X(chqLocked, "لا تملك صلاحية تقارير الخزينة", "You may not view the treasury reports", "אין לך הרשאה לדוחות הגזברות") \
    X(chqRefresh, "تحديث", "Refresh", "רענון") \
    X(chqDays, "{n} يوم", "{n} days", "{n} ימים") \
    X(chqAll, "الكل", "All", "הכול") \
    X(chqReceived, "واردة", "Received", "נכנסים") \
    X(chqIssued, "صادرة", "Issued", "יוצאים") \
    X(chqCount, "عدد الشيكات", "Cheques", "מספר צ'קים") \
    X(chqOverdue, "متأخرة", "Overdue", "באיחור") \
    X(chqTotal, "الإجمالي", "Total", "סה\"כ") \
    X(chqLoadFailed, "تعذّر تحميل الشيكات", "Could not load the cheques", "לא ניתן לטעון את הצ'קים") \
    X(chqNone, "لا شيكات مستحقة في هذه الفترة", "No cheques fall due in this period", "אין צ'קים לפירעון בתקופה זו") \
    X(chqNumber, "شيك {n}", "Cheque {n}", "צ'ק {n}") \
    X(chqIn, "وارد", "Received", "נכנס") \
    X(chqOut, "صادر", "Issued", "יוצא") \
    X(chqDue, "الاستحقاق {d}", "Due {d}", "פירעון {d}") \
    X(chqLate, " · متأخر {n} يوم", " · {n} days overdue", " · באיחור {n} ימים") \
    X(chqDeposit, "إيداع", "Deposit", "הפקדה") \
    X(chqCollect, "تحصيل", "Collect", "גבייה") \
    X(chqPresent, "تقديم", "Present", "הצגה") \
    X(chqClear, "صرف", "Clear", "פירעון") \
    X(chqReturn, "إرجاع", "Return", "החזרה") \
    X(chqPickBank, "اختر البنك", "Choose the bank", "בחר את הבנק") \
    X(chqPickBankOptional, "اختر البنك (اختياري)", "Choose the bank (optional)", "בחר את הבנק (רשות)") \
    X(chqNoBank, "بلا بنك", "No bank", "ללא בנק") \
    X(chqConfirm, "شيك {n} بمبلغ {a} — تأكيد العملية؟", "Cheque {n} of {a} — confirm?", "צ'ק {n} בסך {a} — לאשר?") \
    X(chqUpdated, "تم تحديث حالة الشيك", "The cheque's state was updated", "מצב הצ'ק עודכן") \
    X(chqActionFailed, "تعذّر تنفيذ العملية", "Could not carry out the action", "לא ניתן לבצע את הפעולה") \
    X(aprTitle, "الموافقات", "Approvals", "אישורים") \
    X(aprLocked, "لا تملك صلاحية عرض الموافقات", "You may not view the approvals", "אין לך הרשאה לצפות באישורים") \
    X(aprPending, "معلّقة", "Pending", "ממתינים") \
    X(aprApproved, "معتمدة", "Approved", "אושרו") \
    X(aprRejected, "مرفوضة", "Rejected", "נדחו") \
    X(aprNonePending, "لا توجد طلبات معلّقة", "No pending requests", "אין בקשות ממתינות") \
    X(aprNone, "لا توجد طلبات", "No requests", "אין בקשות") \
    X(aprSalesInvoice, "فاتورة مبيعات", "Sales invoice", "חשבונית מכירה") \
    X(aprPayment, "سند صرف", "Payment voucher", "שובר תשלום") \
    X(aprReceipt, "سند قبض", "Receipt voucher", "קבלה") \
    X(aprStatusPending, "بانتظار القرار", "Awaiting decision", "ממתין להחלטה") \
    X(aprStatusApproved, "معتمد", "Approved", "אושר") \
    X(aprStatusRejected, "مرفوض", "Rejected", "נדחה") \
    X(aprCreditLimit, "تجاوز حد الائتمان", "Over the credit limit", "חריגה ממסגרת האשראי") \
    X(aprDiscountLimit, "خصم فوق الحد", "Discount over the limit", "הנחה מעל המותר") \
    X(aprAmountLimit, "مبلغ فوق حد المستخدم", "Amount over the user's limit", "סכום מעל מגבלת המשתמש") \
    X(aprNegativeStock, "مخزون بالسالب", "Negative stock", "מלאי שלילי") \
    X(aprPriceBelowCost, "سعر دون التكلفة", "Price below cost", "מחיר מתחת לעלות") \
    X(aprManualOverride, "تجاوز يدوي", "Manual override", "עקיפה ידנית") \
    X(aprStockAdjustment, "تسوية مخزون", "Stock adjustment", "התאמת מלאי") \
    X(aprRequestedBy, "طلبه {n} · {t}", "Requested by {n} · {t}", "ביקש {n} · {t}") \
    X(aprApprove, "اعتماد", "Approve", "אישור") \
    X(aprReject, "رفض", "Reject", "דחייה") \
    X(aprApproveTitle, "اعتماد الطلب", "Approve the request", "אישור הבקשה") \
    X(aprRejectTitle, "رفض الطلب", "Reject the request", "דחיית הבקשה") \
    X(aprNoteHint, "ملاحظة (اختيارية)", "Note (optional)", "הערה (רשות)") \
    X(aprApprovedDone, "تم اعتماد الطلب", "The request was approved", "הבקשה אושרה") \
    X(aprRejectedDone, "تم رفض الطلب", "The request was rejected", "הבקשה נדחתה") \
    X(aprFailed, "تعذّر تنفيذ القرار", "Could not carry out the decision", "לא ניתן לבצע את ההחלטה") \

// The list is passed by its bare name, without arguments, so that KELU_TEXT_ROWS can apply it to a
// macro of its own. The empty line above matters: the last row of the list also ends in a
// backslash, and without that line this one would be swallowed into the macro. Each row must keep
// its four parts in the order key, Arabic, English, Hebrew, since swapped languages would still
// compile. A comma inside the quotes does not split a part, but a double quote inside a text has
// to be escaped, as in the Hebrew of obRowTotal.
KELU_TEXT_ROWS(KELU_TREASURY_TEXTS)

}  // namespace

// The one way to the rows, used by the getters below and by registerPages, so both read the same
// wording. The reference stays valid until the program's static objects are destroyed, so a caller
// may keep it while running and need not copy the table. It is const, which leaves the list above
// as the place where a text is changed.
const TextTable &TreasuryTexts::table() {
    // Being local to the function, the table is built on the first call and not at program start,
    // so a getter does not depend on the order in which the files' static objects are set up.
    // Later calls return the same object. The language also guarantees that two threads making the
    // first call together build it just once.
    static const TextTable rows(kRows);
    return rows;
}

// Turns one row into one getter. For trfPost it yields QString TreasuryTexts::trfPost() { return
// table()[k_trfPost]; }, where ## joins the prefix to the key. The three texts are accepted
// because X passes four parts, but they are not used here; the wording comes from the table. The
// getter takes no arguments, so placeholders are not filled here: trfReceived still needs its {c}
// replaced, and chqConfirm its {n} and {a}. In the list each placeholder stands in all three
// languages of its row, and a new translation has to keep them too.
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString TreasuryTexts::name() { return table()[k_##name]; }
// Defines the getters for the whole list. A new row also needs a static getter of the same name
// declared in TreasuryTexts, or its definition here does not compile; a key entered twice fails as
// well, because the same function would be defined twice. Keys with equal wording, such as
// erpTransfer and trfDetailTitle, are separate rows, so changing one leaves the other as it is.
// Renaming a key breaks the calls to its getter at compile time, but not the erp keys written as
// strings in the route and menu rows, which have to be searched for by hand.
KELU_TREASURY_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
