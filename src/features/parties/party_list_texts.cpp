/*
 * Keeps the texts in one macro list that is expanded twice, first into table rows and then into
 * getters, so the two can't drift apart. A new text needs a row here and its declaration in the
 * header.
 */
#include "features/parties/party_list_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_PARTY_LIST_TEXTS(X) \
    X(erpCustomers, "الزبائن", "Customers", "לקוחות") \
    X(erpNewCustomer, "حساب جديد", "New account", "חשבון חדש") \
    X(erpCustomerDetail, "تفاصيل الزبون", "Customer details", "פרטי לקוח") \
    X(erpEditCustomer, "تعديل الحساب", "Edit account", "עריכת חשבון") \
    X(erpAreas, "المناطق", "Areas", "אזורים") \
    X(erpPartyGroups, "مجموعات الحسابات", "Account groups", "קבוצות חשבונות") \
    X(erpSalesmen, "المندوبون", "Sales reps", "סוכנים") \
    X(areasTitle, "المناطق", "Areas", "אזורים") \

KELU_TEXT_ROWS(KELU_PARTY_LIST_TEXTS)

}  // namespace

// The table is built on the first call and shared by all later ones.
const TextTable &PartyListTexts::table() {
    static const TextTable rows(kRows);
    return rows;
}

// The row erpAreas, for example, becomes a getter returning table()[k_erpAreas].
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString PartyListTexts::name() { return table()[k_##name]; }
KELU_PARTY_LIST_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
