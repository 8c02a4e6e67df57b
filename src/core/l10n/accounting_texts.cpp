/*
 * Provides the accounting labels, filter texts and amount errors in Arabic, English and Hebrew.
 * The row list is expanded into the table's data and then into one getter per key, and all getters
 * share the table that the first call builds. The header declares the getters from a key list of
 * its own, so the two lists have to name the same keys.
 */
#include "core/l10n/accounting_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_ACCOUNTING_TEXTS(X) \
    X(accountingNone, "—", "—", "—") \
    X(methodCash, "نقدًا", "Cash", "מזומן") \
    X(methodCard, "بطاقة", "Card", "כרטיס") \
    X(methodCheque, "شيك", "Cheque", "צ'ק") \
    X(methodTransfer, "حوالة", "Transfer", "העברה") \
    X(methodWallet, "محفظة", "Wallet", "ארנק") \
    X(salesMethodCash, "نقداً", "Cash", "מזומן") \
    X(purposeInvoiceSettlement, "تسديد فواتير", "Invoice settlement", "סילוק חשבוניות") \
    X(purposeAdvance, "دفعة مقدّمة", "Advance payment", "מקדמה") \
    X(purposeExpense, "مصروف", "Expense", "הוצאה") \
    X(purposeRefund, "ردّ مبلغ", "Refund", "החזר") \
    X(purposeCommission, "عمولة", "Commission", "עמלה") \
    X(purposeOther, "أخرى", "Other", "אחר") \
    X(typeAsset, "أصول", "Assets", "נכסים") \
    X(typeLiability, "التزامات", "Liabilities", "התחייבויות") \
    X(typeEquity, "حقوق ملكية", "Equity", "הון עצמי") \
    X(typeRevenue, "إيرادات", "Revenue", "הכנסות") \
    X(typeExpense, "مصروفات", "Expenses", "הוצאות") \
    X(subCash, "نقدية", "Cash", "מזומנים") \
    X(subBank, "بنك", "Bank", "בנק") \
    X(subCardClearing, "تسوية بطاقات", "Card clearing", "סליקת כרטיסים") \
    X(subWallet, "محفظة", "Wallet", "ארנק") \
    X(subReceivable, "ذمم مدينة", "Receivables", "חייבים") \
    X(subPayable, "ذمم دائنة", "Payables", "זכאים") \
    X(subInventory, "مخزون", "Inventory", "מלאי") \
    X(subGrni, "بضاعة مستلمة بلا فاتورة", "Goods received not invoiced", "סחורה שהתקבלה ללא חשבונית") \
    X(subVatInput, "ضريبة مشتريات", "Input VAT", "מע\"מ תשומות") \
    X(subVatOutput, "ضريبة مبيعات", "Output VAT", "מע\"מ עסקאות") \
    X(subChequesReceivable, "شيكات برسم التحصيل", "Cheques receivable", "צ'קים לגבייה") \
    X(subChequesPayable, "شيكات برسم الدفع", "Cheques payable", "צ'קים לפירעון") \
    X(subSales, "مبيعات", "Sales", "מכירות") \
    X(subSalesReturns, "مرتجع مبيعات", "Sales returns", "החזרות מכירה") \
    X(subDiscounts, "خصومات", "Discounts", "הנחות") \
    X(subCogs, "تكلفة المبيعات", "Cost of sales", "עלות המכירות") \
    X(subInventoryAdjustment, "تسوية مخزون", "Inventory adjustment", "התאמת מלאי") \
    X(subFxGain, "أرباح فروقات عملة", "Exchange gains", "רווחי שער") \
    X(subFxLoss, "خسائر فروقات عملة", "Exchange losses", "הפסדי שער") \
    X(subRounding, "تقريب", "Rounding", "עיגול") \
    X(subRetainedEarnings, "أرباح مبقاة", "Retained earnings", "עודפים") \
    X(subOpeningBalance, "رصيد افتتاحي", "Opening balance", "יתרת פתיחה") \
    X(subCapital, "رأس المال", "Capital", "הון") \
    X(subCashDifference, "فروقات صندوق", "Cash differences", "הפרשי קופה") \
    X(subBankFees, "عمولات بنكية", "Bank fees", "עמלות בנק") \
    X(subCommissionExpense, "مصروف عمولات", "Commission expense", "הוצאות עמלה") \
    X(subOther, "أخرى", "Other", "אחר") \
    X(cashbox, "صندوق", "Cash box", "קופה") \
    X(cashBank, "بنك", "Bank", "בנק") \
    X(cashCardClearing, "تسوية بطاقات", "Card clearing", "סליקת כרטיסים") \
    X(cashWallet, "محفظة", "Wallet", "ארנק") \
    X(sideDebit, "مدين", "Debit", "חובה") \
    X(sideCredit, "دائن", "Credit", "זכות") \
    X(searchDocuments, "بحث برقم المستند أو المرجع", "Search by document number or reference", "חיפוש לפי מספר מסמך או אסמכתא") \
    X(presetAll, "الكل", "All", "הכול") \
    X(presetToday, "اليوم", "Today", "היום") \
    X(presetWeek, "آخر ٧ أيام", "Last 7 days", "7 הימים האחרונים") \
    X(presetMonth, "هذا الشهر", "This month", "החודש") \
    X(allPeriods, "كل الفترات", "All periods", "כל התקופות") \
    X(accountingStatus, "الحالة", "Status", "סטטוס") \
    X(statusAll, "الكل", "All", "הכול") \
    X(accountingStatusDraft, "مسودة", "Draft", "טיוטה") \
    X(accountingStatusPosted, "مُرحّل", "Posted", "נרשם") \
    X(docStatusCancelled, "ملغى", "Cancelled", "בוטל") \
    X(docStatusClosed, "مغلق", "Closed", "סגור") \
    X(accountingSalesman, "المندوب", "Salesman", "סוכן") \
    X(allSalesmen, "كل المندوبين", "All salesmen", "כל הסוכנים") \
    X(dateFrom, "من", "From", "מ-") \
    X(dateTo, "إلى", "To", "עד") \
    X(draftNumbered, "مسودة #", "Draft #", "טיוטה #") \
    X(draftTitle, "مسودة", "Draft", "טיוטה") \
    X(accountingRemaining, "متبقٍّ ", "Remaining ", "יתרה ") \
    X(amountUnreadable, "أدخل مبلغاً صحيحاً", "Enter a valid amount", "יש להזין סכום תקין") \
    X(amountNotPositive, "المبلغ يجب أن يكون أكبر من صفر", "The amount must be greater than zero", "הסכום חייב להיות גדול מאפס") \

// Several keys share a wording but stay separate, so that one label can change alone: subBank and
// cashBank are equal in all three languages, while methodCash and salesMethodCash differ only in
// the Arabic spelling. Some texts are prefixes to be joined with a value: "Draft #" followed by 12
// reads "Draft #12", and accountingRemaining ends in a space in each language, which must survive
// editing.
KELU_TEXT_ROWS(KELU_ACCOUNTING_TEXTS)

}  // namespace

// A function-local static avoids depending on the initialisation order of other source files: the
// table exists as soon as someone asks for it, and later calls get the same object.
const TextTable &AccountingTexts::table() {
    static const TextTable rows(kRows);
    return rows;
}

// The macro takes all four columns because each row passes four arguments, but only the key is
// used; the language is not chosen here but when the table is read.
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString AccountingTexts::name() { return table()[k_##name]; }
// A row missing from the header's key list stops the build here, as its getter is defined but not
// declared. The reverse slips past this point: a key listed only in the header has no definition,
// and the linker reports it once something calls it. The order of the two lists does not matter,
// because each row is found by its k_ name.
KELU_ACCOUNTING_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
