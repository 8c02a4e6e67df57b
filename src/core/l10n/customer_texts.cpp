/*
 * Provides the texts for choosing, adding and removing a customer at the till, in Arabic, English
 * and Hebrew. One row list generates the table's data and the getters, which read their rows from
 * a table built once.
 */
#include "core/l10n/customer_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew. "{site}" stands for the vendor's web site;
// %1 and %2 are the arguments of a formatted text, in the order of its parameters.
#define KELU_CUSTOMER_TEXTS(X) \
    X(posCashCustomer, "زبون نقدي", "Walk-in customer", "לקוח מזדמן") \
    X(posPickCustomer, "اختر الزبون", "Choose customer", "בחר לקוח") \
    X(posSearchCustomer, "ابحث بالاسم أو الجوال أو الرمز", "Search by name, mobile or code", "חפש לפי שם, נייד או קוד") \
    X(posNoCustomers, "لا يوجد زبائن مطابقون", "No matching customers", "אין לקוחות תואמים") \
    X(posNewCustomer, "زبون جديد", "New customer", "לקוח חדש") \
    X(posAddAsCustomer, "إضافة «{n}» كزبون جديد", "Add “{n}” as a new customer", "הוסף את «{n}» כלקוח חדש") \
    X(posRemoveCustomer, "إزالة الزبون", "Remove customer", "הסר לקוח") \
    X(posCustomerName, "اسم الزبون", "Customer name", "שם הלקוח") \
    X(posCustomerMobile, "الجوال (اختياري)", "Mobile (optional)", "נייד (לא חובה)") \
    X(posSaveAndSelect, "حفظ واختيار", "Save & select", "שמור ובחר") \
    X(posCustomerNeedsOnline, "إضافة زبون تتطلب اتصالاً بالإنترنت", "Adding a customer needs an internet connection", "הוספת לקוח דורשת חיבור לאינטרנט") \
    X(posCustomerForbidden, "لا تملك صلاحية إضافة الزبائن", "You are not allowed to add customers", "אין לך הרשאה להוסיף לקוחות") \
    X(posBalance, "الرصيد", "Balance", "יתרה") \
    X(posCreditLimit, "السقف", "Limit", "תקרה") \

// posAddAsCustomer keeps {n} in each language, and its getter takes no argument: with the search
// text Sami put in, the English text reads "Add “Sami” as a new customer".
KELU_TEXT_ROWS(KELU_CUSTOMER_TEXTS)

}  // namespace

const TextTable &CustomerTexts::table() {
    static const TextTable rows(kRows);
    return rows;
}

#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString CustomerTexts::name() { return table()[k_##name]; }
// Two rows with the same key would define the same getter twice and fail to compile, so keys are
// unique within the area.
KELU_CUSTOMER_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
