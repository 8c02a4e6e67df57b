/*
 * Holds the lookup screens' texts as a single macro list, expanded once for the table and once for
 * the getters. Adding a row without declaring its getter in the class doesn't compile.
 */
#include "features/parties/party_lookup_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_PARTY_LOOKUP_TEXTS(X) \
    X(areaName, "الاسم", "Name", "שם") \
    X(areaActive, "فعّالة", "Active", "פעיל") \
    X(lookupGroupsTitle, "مجموعات الحسابات", "Account groups", "קבוצות חשבונות") \
    X(salesmenTitle, "المندوبون", "Salesmen", "אנשי מכירות") \
    X(salesmenNote, "العمولة وبقية بيانات المندوب تُعدَّل من قسم «المندوب» في شاشة حسابه.", "The commission and the rest of the salesman's data are edited in the «Salesman» section of his account screen.", "העמלה ושאר נתוני איש המכירות נערכים בקטע «איש מכירות» במסך החשבון שלו.") \
    X(salesmanName, "الاسم", "Name", "שם") \
    X(salesmanMobile, "الجوال", "Mobile", "נייד") \
    X(salesmanActive, "فعّال", "Active", "פעיל") \
    X(commission, "عمولة ", "Commission ", "עמלה ") \
    X(salesmanGone, "لم يعد المندوب موجوداً على الخادم؛ لم يُحفظ شيء", "The salesman is no longer on the server; nothing was saved", "איש המכירות כבר לא קיים בשרת; דבר לא נשמר") \

// The commission texts end in a space on purpose: salesmanSubtitle puts the rate straight after
// them.
KELU_TEXT_ROWS(KELU_PARTY_LOOKUP_TEXTS)

}  // namespace

// A static local, so the rows are set up once, at first use, and the returned reference stays
// valid afterwards.
const TextTable &PartyLookupTexts::table() {
    static const TextTable rows(kRows);
    return rows;
}

// Looks the text up on each call instead of storing it, and the language columns are unused here.
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString PartyLookupTexts::name() { return table()[k_##name]; }
KELU_PARTY_LOOKUP_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
