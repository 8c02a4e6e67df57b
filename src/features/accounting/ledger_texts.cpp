/*
 * Builds the ledger texts from a single list, KELU_LEDGER_TEXTS, which is expanded twice: once
 * into the rows and their k_ keys, and once into the bodies of the LedgerTexts getters. A getter
 * looks its key up in the table that table() builds on first use, so a text and its getter cannot
 * drift apart. The getters are declared from a second list of names, in the header, and the two
 * lists must hold the same names, though their order may differ. A new text therefore needs a row
 * here and a name there.
 */
#include "features/accounting/ledger_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_LEDGER_TEXTS(X) \
    X(erpStatement, "كشف حساب", "Account statement", "כרטסת חשבון") \
    X(erpCashboxes, "الصناديق", "Cash boxes", "קופות") \
    X(erpCashPosition, "موقف النقدية", "Cash position", "מצב המזומנים") \
    X(erpFinancialReports, "التقارير المالية", "Financial reports", "דוחות כספיים") \
    X(erpChartOfAccounts, "دليل الحسابات", "Chart of accounts", "מפתח חשבונות") \
    X(erpAccountingHome, "المحاسبة", "Accounting", "הנהלת חשבונות") \
    X(erpSubAccounts, "الحسابات الفرعية", "Sub-accounts", "חשבונות משנה") \
    X(erpEditAccount, "تعديل حساب", "Edit account", "עריכת חשבון") \
    X(erpCashboxesAndBanks, "الصناديق والبنوك", "Cash boxes and banks", "קופות ובנקים") \
    X(erpBalances, "الأرصدة وميزان المراجعة", "Balances and trial balance", "יתרות ומאזן בוחן") \
    X(chartTitle, "دليل الحسابات", "Chart of accounts", "לוח חשבונות") \
    X(chartLocked, "لا تملك صلاحية دليل الحسابات", "You may not view the chart of accounts", "אין לך הרשאה ללוח החשבונות") \
    X(chartNone, "لا توجد حسابات", "No accounts", "אין חשבונות") \
    X(chartLoadFailed, "تعذّر تحميل الحسابات", "Could not load the accounts", "לא ניתן לטעון את החשבונות") \
    X(newRoot, "حساب رئيسي جديد", "New main account", "חשבון ראשי חדש") \
    X(ledgerEdit, "تعديل", "Edit", "עריכה") \
    X(systemChip, "نظامي", "System", "מערכת") \
    X(stoppedChip, "موقوف", "Inactive", "מושבת") \
    X(childrenTitle, "الحسابات الفرعية", "Sub-accounts", "תת-חשבונות") \
    X(editParent, "تعديل الحساب الأب", "Edit the parent account", "עריכת חשבון האב") \
    X(newSub, "حساب فرعي جديد", "New sub-account", "תת-חשבון חדש") \
    X(searchHint, "بحث بالاسم أو الرقم", "Search by name or number", "חיפוש לפי שם או מספר") \
    X(noChildren, "لا توجد حسابات فرعية", "No sub-accounts", "אין תת-חשבונות") \
    X(ledgerLoadFailed, "تعذّر تحميل البيانات", "Could not load the data", "לא ניתן לטעון את הנתונים") \
    X(statementEntry, "كشف حساب", "Statement", "דף חשבון") \
    X(ledgerDeactivate, "تعطيل", "Deactivate", "השבתה") \
    X(ledgerActivate, "تفعيل", "Activate", "הפעלה") \
    X(ledgerDeactivateTitle, "تعطيل الحساب", "Deactivate the account", "השבתת החשבון") \
    X(ledgerActivateTitle, "تفعيل الحساب", "Activate the account", "הפעלת החשבון") \
    X(deactivateAsk, "هل تريد تعطيل «{name}»؟", "Deactivate «{name}»?", "להשבית את «{name}»?") \
    X(activateAsk, "هل تريد تفعيل «{name}»؟", "Activate «{name}»?", "להפעיל את «{name}»?") \
    X(toggled, "تم تحديث حالة الحساب", "The account's state was updated", "מצב החשבון עודכן") \
    X(toggleFailed, "تعذّر تحديث الحالة", "Could not update the state", "לא ניתן לעדכן את המצב") \
    X(formEditTitle, "تعديل حساب", "Edit account", "עריכת חשבון") \
    X(formLocked, "لا تملك صلاحية تعديل دليل الحسابات", "You may not change the chart of accounts", "אין לך הרשאה לשנות את לוח החשבונות") \
    X(systemNote, "حساب نظامي — الاسم والترتيب فقط قابلان للتعديل", "System account — only the name and the order can be changed", "חשבון מערכת — ניתן לשנות רק את השם והסדר") \
    X(accountData, "بيانات الحساب", "Account details", "פרטי החשבון") \
    X(parentRow, "الحساب الأب", "Parent account", "חשבון אב") \
    X(ledgerCode, "رقم الحساب", "Account number", "מספר חשבון") \
    X(codeHelp, "إلزامي، ويُفضَّل أن يبدأ برقم الأب", "Required; best started with the parent's number", "חובה; עדיף שיתחיל במספר האב") \
    X(codeRequired, "رقم الحساب مطلوب", "The account number is required", "מספר החשבון נדרש") \
    X(ledgerName, "اسم الحساب", "Account name", "שם החשבון") \
    X(nameRequired, "اسم الحساب مطلوب", "The account name is required", "שם החשבון נדרש") \
    X(ledgerNameEn, "الاسم بالإنجليزية (اختياري)", "English name (optional)", "שם באנגלית (רשות)") \
    X(ledgerType, "نوع الحساب", "Account type", "סוג החשבון") \
    X(typeHelp, "يتبع الحساب الأب", "Follows the parent account", "לפי חשבון האב") \
    X(subtype, "التصنيف الفرعي", "Subtype", "סיווג משנה") \
    X(subtypeHelp, "يربط الحساب بدوره في محرّك الترحيل", "Ties the account to its role in posting", "מקשר את החשבון לתפקידו ברישום") \
    X(noSubtype, "بلا تصنيف", "No subtype", "ללא סיווג") \
    X(header, "حساب رئيسي (لا يقبل ترحيلاً)", "Header account (takes no postings)", "חשבון מקבץ (ללא רישומים)") \
    X(headerHelp, "يجمع أرصدة فروعه فقط", "Only gathers its sub-accounts' balances", "מקבץ רק את יתרות תת-החשבונות") \
    X(sort, "الترتيب", "Order", "סדר") \
    X(accountActive, "فعّال", "Active", "פעיל") \
    X(accountSave, "حفظ", "Save", "שמירה") \
    X(created, "تم إنشاء الحساب ", "Account created ", "החשבון נוצר ") \
    X(ledgerSaved, "تم حفظ الحساب", "The account was saved", "החשבון נשמר") \
    X(ledgerSaveFailed, "تعذّر حفظ الحساب", "Could not save the account", "לא ניתן לשמור את החשבון") \
    X(accountMissing, "الحساب غير موجود", "The account does not exist", "החשבון לא קיים") \
    X(cashTitle, "الصناديق والبنوك", "Cash boxes and banks", "קופות ובנקים") \
    X(cashLocked, "لا تملك صلاحية الصناديق", "You may not view the cash accounts", "אין לך הרשאה לקופות") \
    X(showInactive, "إظهار الموقوفة", "Show inactive", "הצגת מושבתים") \
    X(hideInactive, "إخفاء الموقوفة", "Hide inactive", "הסתרת מושבתים") \
    X(newCash, "صندوق جديد", "New cash account", "קופה חדשה") \
    X(noCash, "لا توجد صناديق بعد", "No cash accounts yet", "אין עדיין קופות") \
    X(defaultFor, "افتراضي لـ: ", "Default for: ", "ברירת מחדל עבור: ") \
    X(editCash, "تعديل صندوق", "Edit cash account", "עריכת קופה") \
    X(cashName, "الاسم", "Name", "שם") \
    X(cashNameRequired, "الاسم مطلوب", "The name is required", "השם נדרש") \
    X(cashCode, "الرمز (اختياري)", "Code (optional)", "קוד (רשות)") \
    X(cashType, "النوع", "Type", "סוג") \
    X(cashCurrency, "العملة", "Currency", "מטבע") \
    X(currencyThree, "رمز العملة ثلاثة أحرف", "The currency code has three letters", "קוד המטבע בן שלוש אותיות") \
    X(bankName, "اسم البنك", "Bank name", "שם הבנק") \
    X(iban, "IBAN", "IBAN", "IBAN") \
    X(accountNumber, "رقم الحساب", "Account number", "מספר חשבון") \
    X(defaultForLabel, "افتراضي لـ", "Default for", "ברירת מחדל עבור") \
    X(forPos, "نقطة البيع", "Point of sale", "נקודת מכירה") \
    X(forReceipts, "سندات القبض", "Receipt vouchers", "קבלות") \
    X(forPayments, "سندات الصرف", "Payment vouchers", "שוברי תשלום") \
    X(forCard, "البطاقات", "Cards", "כרטיסים") \
    X(forDeposits, "الإيداعات", "Deposits", "הפקדות") \
    X(cashSaved, "تم حفظ الصندوق", "The cash account was saved", "הקופה נשמרה") \
    X(cashSaveFailed, "تعذّر حفظ الصندوق", "Could not save the cash account", "לא ניתן לשמור את הקופה") \
    X(statementTitle, "كشف حساب", "Statement of account", "דף חשבון") \
    X(statementLocked, "لا تملك صلاحية كشوف الحسابات", "You may not view statements", "אין לך הרשאה לדפי חשבון") \
    X(statementPdf, "طباعة PDF", "Print PDF", "הדפסת PDF") \
    X(accountAndPeriod, "الحساب والفترة", "Account and period", "חשבון ותקופה") \
    X(modeAccount, "حساب", "Account", "חשבון") \
    X(modeCustomer, "زبون", "Customer", "לקוח") \
    X(modeSupplier, "مورد", "Supplier", "ספק") \
    X(account, "الحساب", "Account", "החשבון") \
    X(customer, "الزبون", "Customer", "הלקוח") \
    X(supplier, "المورد", "Supplier", "הספק") \
    X(chooseCustomer, "اختر الزبون", "Choose the customer", "בחירת לקוח") \
    X(chooseSupplier, "اختر المورد", "Choose the supplier", "בחירת ספק") \
    X(partySearch, "بحث بالاسم أو الرمز", "Search by name or code", "חיפוש לפי שם או קוד") \
    X(showStatement, "عرض الكشف", "Show the statement", "הצגת הדף") \
    X(from, "من", "From", "מ-") \
    X(to, "إلى", "To", "עד") \
    X(opening, "الرصيد الافتتاحي", "Opening balance", "יתרת פתיחה") \
    X(closing, "الرصيد الختامي", "Closing balance", "יתרת סגירה") \
    X(ledgerDebit, "مدين", "Debit", "חובה") \
    X(ledgerCredit, "دائن", "Credit", "זכות") \
    X(rowsCount, "عدد الحركات", "Entries", "מספר תנועות") \
    X(noRows, "لا توجد حركات في هذه الفترة", "No entries in this period", "אין תנועות בתקופה זו") \
    X(ledgerCancel, "إلغاء", "Cancel", "ביטול") \
    X(choose, "اختيار", "Choose", "בחירה") \
    X(balancesTitle, "الأرصدة", "Balances", "יתרות") \
    X(balancesLocked, "لا تملك صلاحية عرض الأرصدة", "You may not view the balances", "אין לך הרשאה לצפות ביתרות") \
    X(cashPosition, "موقف النقدية", "Cash position", "מצב המזומנים") \
    X(trialBalance, "ميزان المراجعة", "Trial balance", "מאזן בוחן") \
    X(ledgerRefresh, "تحديث", "Refresh", "רענון") \
    X(ledgerNoData, "لا بيانات", "No data", "אין נתונים") \
    X(totals, "الإجمالي", "Total", "סך הכול") \
    X(cashAndBanks, "نقدية وبنوك", "Cash and banks", "מזומנים ובנקים") \
    X(ledgerChequesInHand, "شيكات بحوزتنا", "Cheques in hand", "צ'קים בידינו") \
    X(chequesIssuedOpen, "شيكات صادرة لم تُصرف", "Issued cheques not yet cleared", "צ'קים שהונפקו וטרם נפרעו") \
    X(noCashAccounts, "لا توجد صناديق", "No cash accounts", "אין קופות") \
    X(period, "الفترة", "Period", "תקופה") \
    X(trialTotals, "الإجماليات", "Totals", "סיכומים") \
    X(ledgerBalanced, "متوازن", "Balanced", "מאוזן") \
    X(unbalanced, "غير متوازن", "Not balanced", "לא מאוזן") \
    X(debitMoves, "حركة مدينة", "Debit movement", "תנועת חובה") \
    X(creditMoves, "حركة دائنة", "Credit movement", "תנועת זכות") \
    X(debitBalances, "أرصدة مدينة", "Debit balances", "יתרות חובה") \
    X(creditBalances, "أرصدة دائنة", "Credit balances", "יתרות זכות") \
    X(noTrialRows, "لا حركات في هذه الفترة", "No movements in this period", "אין תנועות בתקופה זו") \
    X(debitWord, "مدين ", "Debit ", "חובה ") \
    X(creditWord, " · دائن ", " · Credit ", " · זכות ") \
    X(homeTitle, "الخزينة والمحاسبة", "Treasury and accounting", "גזברות והנהלת חשבונות") \
    X(homeLocked, "لا تملك صلاحيات في وحدة الخزينة", "You have no rights in the treasury", "אין לך הרשאות בגזברות") \
    X(boxes, " صندوق", " accounts", " קופות") \
    X(chequesIssuedOpenHome, "شيكات صادرة مفتوحة", "Open issued cheques", "צ'קים פתוחים שהונפקו") \
    X(dueThisWeek, "مستحقة خلال أسبوع", "Due within a week", "לפירעון תוך שבוע") \
    X(overdue, " متأخّرة", " overdue", " באיחור") \
    X(quickActions, "إجراءات سريعة", "Quick actions", "פעולות מהירות") \
    X(receiptVoucher, "سند قبض", "Receipt", "קבלה") \
    X(paymentVoucher, "سند صرف", "Payment", "תשלום") \
    X(ledgerFieldReceipt, "قبض ميداني", "Field receipt", "גבייה בשטח") \
    X(transfer, "تحويل", "Transfer", "העברה") \
    X(statementAction, "كشف حساب", "Statement", "דף חשבון") \
    X(balancesAction, "الأرصدة", "Balances", "יתרות") \
    X(menus, "القوائم", "Lists", "רשימות") \
    X(menuCash, "الصناديق والبنوك", "Cash boxes and banks", "קופות ובנקים") \
    X(menuReceipts, "سندات القبض", "Receipt vouchers", "קבלות") \
    X(menuPayments, "سندات الصرف", "Payment vouchers", "שוברי תשלום") \
    X(menuTransfers, "التحويلات بين الصناديق", "Transfers between cash accounts", "העברות בין קופות") \
    X(menuChequesDue, "الشيكات المستحقة", "Cheques due", "צ'קים לפירעון") \
    X(menuChart, "دليل الحسابات", "Chart of accounts", "לוח חשבונות") \
    X(menuOpening, "الأرصدة الافتتاحية", "Opening balances", "יתרות פתיחה") \

// First expansion of the list: it supplies kRows, which table() reads, and the k_ keys that the
// getters use. The last row of the list ends in a backslash, so the blank line before this one is
// what ends the macro; without it this line would be joined to the list and no rows would be made.
// Rows with equal Arabic and English are not always duplicates: erpChartOfAccounts and chartTitle
// agree in both but differ in Hebrew, so merging them would change what one of them shows.
KELU_TEXT_ROWS(KELU_LEDGER_TEXTS)

}  // namespace

// The one way to the rows, for the getters below as well as for callers who want the whole table.
// It has to be a function and not a global object, because a getter may run while other globals
// are still being set up, and a global table in this file might not exist yet at that point.
// Calling it from anywhere, at any time after the program starts, gives the same object.
const TextTable &LedgerTexts::table() {
    // Built from kRows on the first call and kept until the program ends; later calls skip the
    // construction. The language guarantees that two threads making the first call together still
    // build it once, with the second waiting for the first. The table is const, so the texts do
    // not change after this. The choice of language is therefore not made here but at each lookup,
    // which is why a getter can answer differently after the language changes while the rows stay
    // the same.
    static const TextTable rows(kRows);
    // A reference to the static object, so no rows are copied and the caller may keep it for as
    // long as the program runs normally. Code that runs during the destruction of other static
    // objects should not count on it.
    return rows;
}

// Turns one row into one getter. The three texts are taken as parameters only because the list
// passes them; the body uses the name alone, pasted to k_ to form the key. The row erpStatement,
// for example, becomes QString LedgerTexts::erpStatement() { return table()[k_erpStatement]; }.
// The text comes back as it is stored: deactivateAsk and activateAsk still hold {name}, which the
// caller has to replace, and boxes, overdue, debitWord and creditWord keep the blanks at their
// ends, which matter when they are joined to a number.
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString LedgerTexts::name() { return table()[k_##name]; }
// Second expansion of the list, which defines a getter for each row. A row whose name is absent
// from KELU_LEDGER_TEXT_KEYS stops the compile here, since it would define a member the class does
// not declare. The reverse shows up later: a name in the header without a row compiles, and fails
// at link time once something calls it. A name used twice in the list is a compile error too. A
// getter returns a string, not a live link to the table, so a widget that was given a text keeps
// it until someone sets it again.
KELU_LEDGER_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
