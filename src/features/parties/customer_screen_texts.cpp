/*
 * Keeps the texts of the customer screens in one macro list and expands it twice, first into the
 * rows and their keys, then into the getters. A getter looks its key up in table(), which is built
 * from the rows on first use, and the table picks the language. Placeholders such as {n} stay in
 * the text that comes back, and the caller replaces them. A new text therefore needs one row here
 * and one declaration of the same name in the header, and nothing else in this file.
 */
#include "features/parties/customer_screen_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_CUSTOMER_SCREEN_TEXTS(X) \
    X(customersTitle, "الزبائن", "Customers", "לקוחות") \
    X(noPartiesRight, "لا تملك صلاحية عرض الأطراف", "You have no permission to view parties", "אין לך הרשאה לצפות בצדדים") \
    X(newCustomer, "زبون جديد", "New customer", "לקוח חדש") \
    X(searchCustomers, "بحث بالاسم أو الجوال أو الكود", "Search by name, mobile or code", "חיפוש לפי שם, נייד או קוד") \
    X(filterAll, "الكل", "All", "הכול") \
    X(filterActive, "نشط", "Active", "פעיל") \
    X(filterSuspended, "موقوف", "Suspended", "מושעה") \
    X(area, "المنطقة", "Area", "אזור") \
    X(group, "المجموعة", "Group", "קבוצה") \
    X(salesman, "المندوب", "Salesman", "סוכן") \
    X(allOf, "كل {n}", "All {n}", "כל {n}") \
    X(noCustomers, "لا يوجد زبائن", "No customers", "אין לקוחות") \
    X(codeLine, "الكود: {c}", "Code: {c}", "קוד: {c}") \
    X(alsoSupplier, "مورد أيضاً", "Also a supplier", "גם ספק") \
    X(customerEdit, "تعديل", "Edit", "עריכה") \
    X(suspend, "إيقاف", "Suspend", "השעיה") \
    X(customerActivate, "تفعيل", "Activate", "הפעלה") \
    X(suspendTitle, "إيقاف الزبون", "Suspend customer", "השעיית לקוח") \
    X(suspendMessage, "هل تريد إيقاف \"{n}\"؟ لن يظهر في نقاط البيع ولا في المستندات الجديدة.", "Do you want to suspend \"{n}\"? It will no longer appear at the points of sale nor in new documents.", "להשעות את \"{n}\"? הוא לא יופיע עוד בקופות ולא במסמכים חדשים.") \
    X(activateTitle, "تفعيل الزبون", "Activate customer", "הפעלת לקוח") \
    X(activateMessage, "هل تريد تفعيل \"{n}\"؟", "Do you want to activate \"{n}\"?", "להפעיל את \"{n}\"?") \
    X(suspended, "تم إيقاف الزبون", "Customer suspended", "הלקוח הושעה") \
    X(activated, "تم تفعيل الزبون", "Customer activated", "הלקוח הופעל") \
    X(customerStatusFailed, "تعذّر تحديث الحالة", "Could not update the status", "לא ניתן לעדכן את המצב") \
    X(loadFailed, "تعذّر تحميل البيانات", "Could not load the data", "לא ניתן לטעון את הנתונים") \
    X(detailTitle, "تفاصيل الزبون", "Customer details", "פרטי לקוח") \
    X(currentBalance, "الرصيد الحالي", "Current balance", "יתרה נוכחית") \
    X(balanced, "متوازن", "Balanced", "מאוזן") \
    X(debit, "مدين — عليه", "Debit — the customer owes", "חובה — הלקוח חייב") \
    X(credit, "دائن — له", "Credit — owed to the customer", "זכות — חוב ללקוח") \
    X(creditLimitLine, "سقف الائتمان {a} · {n}", "Credit limit {a} · {n}", "מסגרת אשראי {a} · {n}") \
    X(policyWarn, "ينبّه عند التجاوز", "Warns when exceeded", "מזהיר בחריגה") \
    X(policyBlock, "يمنع عند التجاوز", "Blocks when exceeded", "חוסם בחריגה") \
    X(policyAllow, "يسمح بالتجاوز", "Allows exceeding", "מאפשר חריגה") \
    X(overLimit, "تجاوز السقف", "Over the limit", "חריגה מהמסגרת") \
    X(customerData, "بيانات الزبون", "Customer data", "נתוני הלקוח") \
    X(customerName, "الاسم", "Name", "שם") \
    X(customerCode, "الكود", "Code", "קוד") \
    X(mobile, "الجوال", "Mobile", "נייד") \
    X(phone, "الهاتف", "Phone", "טלפון") \
    X(email, "البريد", "E-mail", "דוא\"ל") \
    X(roles, "الأدوار", "Roles", "תפקידים") \
    X(paymentTerm, "مهلة السداد", "Payment term", "תנאי תשלום") \
    X(days, "{n} يوماً", "{n} days", "{n} ימים") \
    X(notes, "ملاحظات", "Notes", "הערות") \
    X(dateAdded, "تاريخ الإضافة", "Date added", "תאריך הוספה") \
    X(roleCustomer, "زبون", "Customer", "לקוח") \
    X(roleSupplier, "مورد", "Supplier", "ספק") \
    X(roleSalesman, "مندوب", "Salesman", "סוכן") \
    X(roleEmployee, "موظف", "Employee", "עובד") \
    X(actions, "الإجراءات", "Actions", "פעולות") \
    X(statement, "كشف حساب", "Account statement", "כרטסת") \
    X(fieldReceipt, "سند قبض ميداني", "Field receipt", "קבלה בשטח") \
    X(openInvoices, "الفواتير المفتوحة", "Open invoices", "חשבוניות פתוחות") \
    X(noOpenInvoices, "لا فواتير مفتوحة", "No open invoices", "אין חשבוניות פתוחות") \
    X(due, "استحقاق {n}", "Due {n}", "לתשלום {n}") \
    X(latestInvoices, "آخر الفواتير", "Latest invoices", "חשבוניות אחרונות") \
    X(noInvoices, "لا فواتير", "No invoices", "אין חשבוניות") \
    X(draftNumber, "مسودة #{n}", "Draft #{n}", "טיוטה #{n}") \
    X(statusDraft, "مسودة", "Draft", "טיוטה") \
    X(statusPosted, "مُرحّل", "Posted", "נרשם") \
    X(customerStatusCancelled, "ملغى", "Cancelled", "בוטל") \
    X(statusClosed, "مغلق", "Closed", "סגור") \
    X(remaining, "متبقٍّ {a}", "Remaining {a}", "יתרה {a}") \
    X(latestVouchers, "آخر السندات", "Latest vouchers", "שוברים אחרונים") \
    X(noReceipts, "لا سندات قبض", "No receipt vouchers", "אין קבלות") \
    X(accountTitle, "حساب", "Account", "חשבון") \
    X(editAccount, "تعديل الحساب", "Edit account", "עריכת חשבון") \
    X(newAccount, "حساب جديد", "New account", "חשבון חדש") \
    X(noEditRight, "لا تملك صلاحية تعديل الأطراف", "You have no permission to edit parties", "אין לך הרשאה לערוך צדדים") \
    X(customerSave, "حفظ", "Save", "שמירה") \
    X(addedWithCode, "تم إضافة الزبون بالكود {c}", "Customer added with code {c}", "הלקוח נוסף עם הקוד {c}") \
    X(customerAdded, "تم إضافة الزبون", "Customer added", "הלקוח נוסף") \
    X(changesSaved, "تم حفظ التعديلات", "Changes saved", "השינויים נשמרו") \
    X(customerSaveFailed, "تعذّر حفظ الزبون", "Could not save the customer", "לא ניתן לשמור את הלקוח") \
    X(basicData, "بيانات أساسية", "Basic data", "נתונים בסיסיים") \
    X(codeNote, "اتركه فارغاً ليُولَّد تلقائياً", "Leave empty to have it generated automatically", "השאר ריק ליצירה אוטומטית") \
    X(customerNameEn, "الاسم بالإنجليزية", "Name in English", "שם באנגלית") \
    X(kindPerson, "فرد", "Individual", "יחיד") \
    X(kindCompany, "شركة", "Company", "חברה") \
    X(taxNumber, "الرقم الضريبي", "Tax number", "מספר עוסק") \
    X(idNumber, "رقم الهوية", "ID number", "מספר זהות") \
    X(customerStatus, "الحالة", "Status", "מצב") \
    X(roleCustomerNote, "تُقيَّد عليه فواتير البيع", "Sales invoices are posted to it", "חשבוניות מכירה נרשמות עליו") \
    X(roleSupplierNote, "تُقيَّد عليه فواتير الشراء", "Purchase invoices are posted to it", "חשבוניות רכש נרשמות עליו") \
    X(roleSalesmanNote, "يظهر في قوائم اختيار المندوب وتُحسب عمولته", "Listed in the salesman pick lists, and its commission is computed", "מופיע ברשימות בחירת הסוכן ועמלתו מחושבת") \
    X(customerEnterName, "أدخل الاسم", "Enter the name", "הזן את השם") \
    X(pricing, "التسعير والتصنيف", "Pricing and classification", "תמחור וסיווג") \
    X(partyGroup, "مجموعة الأطراف", "Party group", "קבוצת צדדים") \
    X(priceList, "قائمة الأسعار", "Price list", "מחירון") \
    X(noSalesmenNote, "لا مندوبون معرَّفون بعد: أضفهم من الإدارة ← المندوبون، أو تأكد من صلاحية عرض المندوبين", "No salesmen defined yet: add them under Administration ← Salesmen, or make sure you have the right to view salesmen", "אין עדיין סוכנים: הוסף אותם בניהול ← סוכנים, או ודא שיש לך הרשאה לצפות בסוכנים") \
    X(noPriceListsNote, "سيُستخدم السعر الافتراضي", "The default price will be used", "ייעשה שימוש במחיר ברירת המחדל") \
    X(customerNone, "—", "—", "—") \
    X(contact, "الاتصال", "Contact", "יצירת קשר") \
    X(emailLong, "البريد الإلكتروني", "E-mail", "דואר אלקטרוני") \
    X(finance, "الشروط المالية", "Financial terms", "תנאים כספיים") \
    X(customerCurrency, "العملة", "Currency", "מטבע") \
    X(currencyCheck, "رمز العملة ثلاثة أحرف", "The currency code is three letters", "קוד המטבע הוא שלוש אותיות") \
    X(paymentTermDays, "مهلة السداد (أيام)", "Payment term (days)", "תנאי תשלום (ימים)") \
    X(paymentTermCheck, "من 0 إلى 365 يوماً", "From 0 to 365 days", "מ-0 עד 365 ימים") \
    X(creditLimit, "سقف الائتمان", "Credit limit", "מסגרת אשראי") \
    X(creditLimitNote, "فارغ = بلا سقف", "Empty = no limit", "ריק = ללא מסגרת") \
    X(creditLimitZeroNote, "0 = بلا ائتمان", "0 = no credit", "0 = ללא אשראי") \
    X(amountCheck, "أدخل مبلغاً صحيحاً", "Enter a valid amount", "הזן סכום תקין") \
    X(creditPolicy, "سياسة تجاوز السقف", "Over-limit policy", "מדיניות חריגה") \
    X(allowPolicy, "يسمح", "Allows", "מאפשר") \
    X(warnPolicy, "ينبّه", "Warns", "מזהיר") \
    X(blockPolicy, "يمنع (يحتاج موافقة)", "Blocks (needs approval)", "חוסם (דורש אישור)") \
    X(salesmanCard, "المندوب", "Salesman", "סוכן") \
    X(activeSalesman, "مندوب فعّال", "Active salesman", "סוכן פעיל") \
    X(commissionBasis, "أساس العمولة", "Commission basis", "בסיס עמלה") \
    X(ofSales, "نسبة من المبيعات", "Percentage of sales", "אחוז מהמכירות") \
    X(ofCollection, "نسبة من التحصيل", "Percentage of collections", "אחוז מהגבייה") \
    X(commissionRate, "نسبة العمولة %", "Commission rate %", "שיעור עמלה %") \
    X(commissionNote, "فارغ = بلا عمولة", "Empty = no commission", "ריק = ללא עמלה") \
    X(rateCheck, "من 0 إلى 100", "From 0 to 100", "מ-0 עד 100") \
    X(contacts, "جهات الاتصال", "Contacts", "אנשי קשר") \
    X(addContact, "إضافة جهة اتصال", "Add contact", "הוספת איש קשר") \
    X(noContacts, "لا جهات اتصال", "No contacts", "אין אנשי קשר") \
    X(addresses, "العناوين", "Addresses", "כתובות") \
    X(addAddress, "إضافة عنوان", "Add address", "הוספת כתובת") \
    X(noAddresses, "لا عناوين", "No addresses", "אין כתובות") \
    X(shipping, "شحن", "Shipping", "משלוח") \
    X(billing, "فوترة", "Billing", "חיוב") \
    X(newContact, "جهة اتصال جديدة", "New contact", "איש קשר חדש") \
    X(editContact, "تعديل جهة الاتصال", "Edit contact", "עריכת איש קשר") \
    X(position, "الصفة", "Position", "תפקיד") \
    X(primaryContact, "جهة الاتصال الرئيسية", "Primary contact", "איש קשר ראשי") \
    X(newAddress, "عنوان جديد", "New address", "כתובת חדשה") \
    X(editAddress, "تعديل العنوان", "Edit address", "עריכת כתובת") \
    X(address, "العنوان", "Address", "כתובת") \
    X(city, "المدينة", "City", "עיר") \
    X(addressType, "النوع", "Type", "סוג") \
    X(defaultAddress, "العنوان الافتراضي", "Default address", "כתובת ברירת מחדל") \
    X(customerRemove, "حذف", "Remove", "מחיקה") \

// First use of the list, inside the unnamed namespace, so the row names stay private to this file.
// The order of the columns carries the language: Arabic, English, Hebrew. Swapping two texts in a
// row compiles and shows the wrong language, while a row with a column too few does not compile,
// because the getter macro below takes exactly four arguments. The last row of the list also ends
// in a backslash, so the blank line after it closes the macro; without that blank line this
// expansion would be swallowed by the definition.
KELU_TEXT_ROWS(KELU_CUSTOMER_SCREEN_TEXTS)

}  // namespace

// Every getter comes through here, so they all read the same table. It is handed out as a const
// reference: a caller can look at the rows but cannot change a text for the others.
const TextTable &CustomerScreenTexts::table() {
    // Built on the first call and not at program start, so a getter used while another file's
    // static objects are being built still finds its rows. The language guarantees that this
    // happens once even when two threads arrive together. The rows must be expanded above this
    // point, since kRows has to be known here.
    static const TextTable rows(kRows);
    // The table lives until the program ends, so the reference may be kept; a text taken from it
    // earlier is another matter, as the getters below explain.
    return rows;
}

// Builds a getter from a row's name and leaves the three language columns unused, as the table
// already has them. The row noCustomers becomes noCustomers() returning table()[k_noCustomers].
// The QString comes back by value, which lets callers write codeLine().replace("{c}", code) on the
// result: with code "C7" the English text turns into "Code: C7" while the row keeps its {c} for
// the next call. A QString kept by a caller, such as a page title, stays in the language it was
// fetched in; only a new call follows a change of language.
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString CustomerScreenTexts::name() { return table()[k_##name]; }
// Second use of the list: it defines the getters the header declares. A row without a declaration
// stops the build here, while a declaration without a row compiles and fails only when something
// that calls it is linked. A name may stand in the list once, or its getter would be defined
// twice. Two names may carry the same words, as salesman and salesmanCard do, and are then changed
// one by one; a name used in several places, as filterSuspended is, changes in all of them
// together.
KELU_CUSTOMER_SCREEN_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
