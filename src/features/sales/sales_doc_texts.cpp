/*
 * Holds the wording of the sales documents in Arabic, English and Hebrew and gives each text its
 * getter. One macro list, KELU_SALES_DOC_TEXTS, is expanded twice: through KELU_TEXT_ROWS for the
 * data and through KELU_TEXT_GETTER for the member functions, so a row and its getter come from
 * the same key. A call such as qty() asks table() for the TextTable, which is built on first use,
 * and indexes it with k_qty. A new text needs a row here and a declaration in the header, nothing
 * else.
 */
#include "features/sales/sales_doc_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_SALES_DOC_TEXTS(X) \
    X(salesDocInvoiceWord, "فاتورة مبيعات", "Sales invoice", "חשבונית מכירה") \
    X(returnWord, "مرتجع مبيعات", "Sales return", "החזרת מכירה") \
    X(dataLoadFailed, "تعذّر تحميل البيانات", "The data could not be loaded", "לא ניתן לטעון את הנתונים") \
    X(originTitle, "مرتجع من الفاتورة {n}", "Return from invoice {n}", "החזרה מחשבונית {n}") \
    X(originNote, "الكميات المقترحة هي المتبقّي غير المرتجع من كل سطر.", "The suggested quantities are what remains unreturned of each line.", "הכמויות המוצעות הן היתרה שלא הוחזרה מכל שורה.") \
    X(salesDocCustomer, "الزبون", "Customer", "לקוח") \
    X(cashCustomerName, "اسم الزبون (نقدي بلا حساب)", "Customer name (cash, no account)", "שם הלקוח (מזומן, ללא חשבון)") \
    X(salesDocPriceList, "قائمة الأسعار", "Price list", "מחירון") \
    X(salesmanOptional, "المندوب (اختياري)", "Salesman (optional)", "סוכן (רשות)") \
    X(paymentTerms, "شروط الدفع (أيام)", "Payment terms (days)", "תנאי תשלום (ימים)") \
    X(paymentTermsHelp, "يُترك فارغاً ليُؤخذ من بطاقة الزبون", "Leave empty to take it from the customer's card", "השאר ריק כדי לקחת מכרטיס הלקוח") \
    X(returnSection, "بيانات المرتجع", "Return data", "נתוני ההחזרה") \
    X(returnReason, "سبب المرتجع", "Return reason", "סיבת ההחזרה") \
    X(reasonRequiredHelp, "إلزامي للمرتجع بلا فاتورة أصل", "Required for a return without an origin invoice", "חובה בהחזרה ללא חשבונית מקור") \
    X(optional, "اختياري", "Optional", "רשות") \
    X(restock, "إعادة البضاعة إلى المخزون", "Return the goods to stock", "החזרת הסחורה למלאי") \
    X(restockHelp, "أوقفه للبضاعة التالفة التي لا تعود للبيع", "Turn it off for damaged goods that will not be sold again", "כבה עבור סחורה פגומה שלא תימכר שוב") \
    X(refundMethod, "طريقة الردّ", "Refund method", "אופן ההחזר") \
    X(refundCredit, "رصيد للزبون", "Credit to the customer", "זיכוי ללקוח") \
    X(refundCash, "نقداً", "Cash", "מזומן") \
    X(cashRefundNote, "الردّ النقدي يحتاج صلاحية «sales.returns.cash_refund» عند الترحيل.", "A cash refund needs the right «sales.returns.cash_refund» when posting.", "החזר במזומן דורש את ההרשאה «sales.returns.cash_refund» ברישום.") \
    X(qty, "الكمية", "Quantity", "כמות") \
    X(unitPrice, "سعر الوحدة", "Unit price", "מחיר ליחידה") \
    X(automatic, "تلقائي", "Automatic", "אוטומטי") \
    X(salesDocLineDiscount, "خصم", "Discount", "הנחה") \
    X(addOneItem, "أضف صنفاً واحداً على الأقل", "Add at least one item", "הוסף לפחות פריט אחד") \
    X(reasonRequired, "سبب المرتجع مطلوب عند غياب فاتورة الأصل", "The return reason is required when there is no origin invoice", "סיבת ההחזרה נדרשת כשאין חשבונית מקור") \
    X(badQty, "كمية غير صحيحة للصنف {n}", "Invalid quantity for the item {n}", "כמות לא תקינה לפריט {n}") \
    X(badPrice, "سعر غير صحيح للصنف {n}", "Invalid price for the item {n}", "מחיר לא תקין לפריט {n}") \
    X(badDiscount, "خصم غير صحيح للصنف {n}", "Invalid discount for the item {n}", "הנחה לא תקינה לפריט {n}") \
    X(invoiceLabel, "فاتورة", "Invoice", "חשבונית") \
    X(returnLabel, "مرتجع", "Return", "החזרה") \
    X(noViewDocs, "لا تملك صلاحية عرض المستندات", "You may not view documents", "אין לך הרשאה לצפות במסמכים") \
    X(salesDocEdit, "تعديل", "Edit", "עריכה") \
    X(createReturn, "إنشاء مرتجع", "Create return", "יצירת החזרה") \
    X(createReturnFromInvoice, "إنشاء مرتجع من هذه الفاتورة", "Create a return from this invoice", "יצירת החזרה מחשבונית זו") \
    X(salesDocCancel, "إلغاء", "Cancel", "ביטול") \
    X(post, "ترحيل", "Post", "רישום") \
    X(docLoadFailed, "تعذّر تحميل المستند", "The document could not be loaded", "לא ניתן לטעון את המסמך") \
    X(docNotFound, "المستند غير موجود", "Document not found", "המסמך לא נמצא") \
    X(docData, "بيانات المستند", "Document data", "נתוני המסמך") \
    X(number, "الرقم", "Number", "מספר") \
    X(customerRow, "العميل", "Customer", "לקוח") \
    X(salesDocSalesman, "المندوب", "Salesman", "סוכן") \
    X(channel, "القناة", "Channel", "ערוץ") \
    X(salesDocCurrency, "العملة", "Currency", "מטבע") \
    X(deviceNumber, "رقم الجهاز", "Device number", "מספר מכשיר") \
    X(salesDocDue, "الاستحقاق", "Due", "פירעון") \
    X(cancelReason, "سبب الإلغاء", "Cancellation reason", "סיבת הביטול") \
    X(items, "الأصناف", "Items", "פריטים") \
    X(salesDocNoItems, "لا توجد أصناف", "No items", "אין פריטים") \
    X(totalSection, "الإجمالي", "Total", "סה״כ") \
    X(subtotal, "المجموع الفرعي", "Subtotal", "סכום ביניים") \
    X(tax, "الضريبة", "Tax", "מס") \
    X(rounding, "التقريب", "Rounding", "עיגול") \
    X(grandTotal, "الإجمالي", "Grand total", "סה״כ לתשלום") \
    X(settled, "المسدَّد", "Settled", "שולם") \
    X(salesDocRemaining, "المتبقّي", "Remaining", "יתרה") \
    X(profit, "الربح التقديري", "Estimated profit", "רווח משוער") \
    X(lineDiscountText, "خصم {a}", "Discount {a}", "הנחה {a}") \
    X(lineOffer, "عرض {a}", "Offer {a}", "מבצע {a}") \
    X(lineTax, "ضريبة {r}%", "Tax {r}%", "מס {r}%") \
    X(lineCost, "تكلفة {a}", "Cost {a}", "עלות {a}") \
    X(paid, "مسدَّدة", "Paid", "שולמה") \
    X(partlyPaid, "مسدَّدة جزئياً", "Partly paid", "שולמה חלקית") \
    X(unpaid, "غير مسدَّدة", "Unpaid", "לא שולמה") \
    X(channelPos, "نقطة البيع", "Point of sale", "קופה") \
    X(channelAdmin, "الإدارة", "Back office", "משרד") \
    X(channelStore, "المتجر الإلكتروني", "Online store", "חנות מקוונת") \
    X(channelApi, "واجهة برمجية", "API", "ממשק תכנות") \
    X(postDocTitle, "ترحيل المستند", "Post the document", "רישום המסמך") \
    X(postDocMessage, "سيُثبَّت المستند ويُنشأ قيده وحركته المخزنية، ولا يمكن تعديله بعدها.", "The document will be fixed, its journal entry and stock movement created, and it cannot be edited afterwards.", "המסמך יקובע, תיווצר פקודת היומן ותנועת המלאי שלו, ולא ניתן יהיה לערוך אותו אחר כך.") \
    X(postDocFailed, "تعذّر ترحيل المستند", "The document could not be posted", "לא ניתן לרשום את המסמך") \
    X(cancelDocTitle, "إلغاء المستند", "Cancel the document", "ביטול המסמך") \
    X(salesDocDocCancelled, "تم إلغاء المستند", "Document cancelled", "המסמך בוטל") \
    X(cancelDocFailed, "تعذّر إلغاء المستند", "The document could not be cancelled", "לא ניתן לבטל את המסמך") \
    X(invoicesTitle, "الفواتير", "Invoices", "חשבוניות") \
    X(salesDocReturnsTitle, "المرتجعات", "Returns", "החזרות") \
    X(receiptsTitle, "سندات القبض", "Receipt vouchers", "קבלות") \
    X(newInvoice, "فاتورة بيع", "Sales invoice", "חשבונית מכירה") \
    X(newReturn, "مرتجع بيع", "Sales return", "החזרת מכירה") \
    X(salesDocNoInvoices, "لا توجد فواتير", "No invoices", "אין חשבוניות") \
    X(noReturns, "لا توجد مرتجعات", "No returns", "אין החזרות") \
    X(noVouchers, "لا توجد سندات", "No vouchers", "אין קבלות") \
    X(noViewVouchers, "لا تملك صلاحية عرض السندات", "You may not view vouchers", "אין לך הרשאה לצפות בקבלות") \
    X(receiptTitle, "سند قبض", "Receipt voucher", "קבלה") \
    X(voucherData, "بيانات السند", "Voucher data", "נתוני הקבלה") \
    X(party, "الطرف", "Party", "צד") \
    X(purpose, "الغرض", "Purpose", "מטרה") \
    X(reference, "المرجع", "Reference", "אסמכתה") \
    X(paymentLines, "أسطر الدفع", "Payment lines", "שורות תשלום") \
    X(noPaymentLines, "لا توجد أسطر", "No lines", "אין שורות") \
    X(salesDocCashbox, "صندوق #{id}", "Cashbox #{id}", "קופה #{id}") \
    X(cheque, "شيك #{id}", "Cheque #{id}", "שיק #{id}") \
    X(fee, "عمولة {a}", "Fee {a}", "עמלה {a}") \
    X(amountSection, "المبلغ", "Amount", "סכום") \
    X(voucherTotal, "الإجمالي", "Total", "סה״כ") \
    X(allocated, "المخصَّص", "Allocated", "הוקצה") \
    X(unallocated, "غير المخصَّص", "Unallocated", "לא הוקצה") \
    X(allocationSection, "التخصيص على الفواتير", "Allocation to invoices", "הקצאה לחשבוניות") \
    X(purposeSettlement, "تسديد فواتير", "Invoice settlement", "פירעון חשבוניות") \
    X(salesDocPurposeAdvance, "دفعة مقدّمة", "Advance payment", "מקדמה") \
    X(salesDocPurposeExpense, "مصروف", "Expense", "הוצאה") \
    X(salesDocPurposeRefund, "ردّ مبلغ", "Refund", "החזר") \
    X(salesDocPurposeCommission, "عمولة", "Commission", "עמלה") \
    X(salesDocPurposeOther, "أخرى", "Other", "אחר") \
    X(targetSalesInvoice, "فاتورة مبيعات", "Sales invoice", "חשבונית מכירה") \
    X(targetSalesReturn, "مرتجع مبيعات", "Sales return", "החזרת מכירה") \
    X(targetPurchaseInvoice, "فاتورة مشتريات", "Purchase invoice", "חשבונית רכש") \
    X(targetPurchaseReturn, "مرتجع مشتريات", "Purchase return", "החזרת רכש") \
    X(voucherLoadFailed, "تعذّر تحميل السند", "The voucher could not be loaded", "לא ניתן לטעון את הקבלה") \
    X(voucherNotFound, "السند غير موجود", "Voucher not found", "הקבלה לא נמצאה") \
    X(postVoucherTitle, "ترحيل السند", "Post the voucher", "רישום הקבלה") \
    X(postVoucherMessage, "سيُرحَّل السند ويُخصَّص على الفواتير المفتوحة من الأقدم فالأقدم.", "The voucher will be posted and allocated to the open invoices, oldest first.", "הקבלה תירשם ותוקצה לחשבוניות הפתוחות, מהישנה לחדשה.") \
    X(voucherPosted, "تم ترحيل السند", "Voucher posted", "הקבלה נרשמה") \
    X(cancelVoucherTitle, "إلغاء السند", "Cancel the voucher", "ביטול הקבלה") \
    X(cancelReasonRequired, "سبب الإلغاء مطلوب", "The cancellation reason is required", "נדרשת סיבת ביטול") \
    X(voucherCancelled, "تم إلغاء السند", "Voucher cancelled", "הקבלה בוטלה") \
    X(actionFailed, "تعذّر إتمام العملية", "The operation could not be completed", "לא ניתן להשלים את הפעולה") \
    X(noReportsRight, "لا تملك صلاحية التقارير", "You may not view reports", "אין לך הרשאה לדוחות") \
    X(salesByPeriod, "المبيعات حسب الفترة", "Sales by period", "מכירות לפי תקופה") \
    X(salesByItem, "المبيعات حسب الصنف", "Sales by item", "מכירות לפי פריט") \
    X(salesByCashier, "المبيعات حسب الكاشير", "Sales by cashier", "מכירות לפי קופאי") \
    X(salesDocAllSalesmen, "كل المندوبين", "All salesmen", "כל הסוכנים") \
    X(itemNameFilter, "بحث باسم الصنف", "Search by item name", "חיפוש לפי שם פריט") \
    X(noSalesInPeriod, "لا توجد مبيعات في هذه الفترة", "No sales in this period", "אין מכירות בתקופה זו") \
    X(noItemMovement, "لا توجد حركة أصناف في هذه الفترة", "No item movement in this period", "אין תנועת פריטים בתקופה זו") \
    X(noDataInPeriod, "لا توجد بيانات في هذه الفترة", "No data in this period", "אין נתונים בתקופה זו") \
    X(reportLoadFailed, "تعذّر تحميل التقرير", "The report could not be loaded", "לא ניתן לטעון את הדוח") \
    X(reportTotals, "الإجمالي", "Totals", "סיכומים") \
    X(reportRows, "{n} سطراً", "{n} rows", "{n} שורות") \
    X(noSearchResults, "لا نتائج للبحث", "No search results", "אין תוצאות חיפוש") \
    X(leftToSettle, "متبقٍّ {a}", "Left {a}", "נותר {a}") \

// First expansion of the list, the source of the k_ names that the getters index with, so it must
// stay above them. The blank line before it ends the list: the last row, leftToSettle, also closes
// with a backslash, and without the blank line this line would be swallowed by the macro body.
// Commas do not split a text into two arguments, because they stand inside string literals, as in
// "Customer name (cash, no account)". A plain double quote would end the literal, which is why the
// Hebrew word for total is written with the sign ״ instead.
KELU_TEXT_ROWS(KELU_SALES_DOC_TEXTS)

}  // namespace

// Gives the one table behind every getter, so a check that goes through it reads the same rows as
// the screens do. The object belongs to this function: a caller may keep the reference, but can
// neither change a text through it nor has anything to release.
const TextTable &SalesDocTexts::table() {
    // A function-local static is constructed when table() is first called, not at program start,
    // so nothing is built until a text is asked for. C++ runs the construction once even when two
    // threads make the first call together; the second waits for the first to finish. As a plain
    // local, rows would be rebuilt for each getter call and the returned reference would dangle.
    static const TextTable rows(kRows);
    // The reference outlives the call because rows has static storage. It lasts until statics are
    // destroyed at normal program exit, so a destructor that runs after that must not ask for a
    // text.
    return rows;
}

// Writes one getter per row from the key alone. The three texts are still parameters because each
// row passes four arguments, but the body ignores them and reads the table. The ## glues the key
// to k_, so the row of paid becomes QString SalesDocTexts::paid() { return table()[k_paid]; }. The
// lookup runs again on each call; no getter keeps its text. As the key turns into a function name,
// it must be a valid identifier, not a C++ keyword, and not table, which the class already uses.
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString SalesDocTexts::name() { return table()[k_##name]; }
// Second expansion, which defines the getters. It stands outside the unnamed namespace because a
// member must be defined in a namespace that encloses its class, here kelu. A key that the header
// does not declare stops the compilation, and so does a key listed twice, since it would define
// the same function again. The opposite slip shows later: a declaration without a row compiles,
// and the link fails once something calls it. No semicolon follows, because the last expansion
// ends with the closing brace of a function body.
KELU_SALES_DOC_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
