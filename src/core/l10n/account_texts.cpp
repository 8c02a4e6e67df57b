/*
 * Supplies the sign-out and account deletion texts in three languages. The row list produces both
 * the table's data and the getters, and each getter looks its row up in the table built on first
 * use. Some texts carry named placeholders, which the getters have no parameters for.
 */
#include "core/l10n/account_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew. "{site}" stands for the vendor's web site;
// %1 and %2 are the arguments of a formatted text, in the order of its parameters.
#define KELU_ACCOUNT_TEXTS(X) \
    X(logout, "تسجيل الخروج", "Sign out", "התנתקות") \
    X(delAccount, "حذف الحساب", "Delete account", "מחיקת חשבון") \
    X(delTitle, "حذف حساب الشركة نهائياً", "Permanently delete the company account", "מחיקת חשבון החברה לצמיתות") \
    X(delWarn, "سيُغلق الدخول فوراً على جميع المستخدمين والأجهزة، وتُحذف كل بيانات الشركة (الأصناف والفواتير والحسابات والمستخدمون) نهائياً بعد {n} يوماً. يمكنك التراجع خلال هذه المدة بالتواصل مع الدعم فقط.", "Access is closed immediately for all users and devices, and all company data (items, invoices, accounts, users) is permanently deleted after {n} days. You can undo within that period only by contacting support.", "הגישה תיסגר מיד לכל המשתמשים והמכשירים, וכל נתוני החברה יימחקו לצמיתות לאחר {n} ימים. ניתן לבטל בתקופה זו רק בפנייה לתמיכה.") \
    X(delPassword, "كلمة المرور", "Password", "סיסמה") \
    X(delConfirmLabel, "اكتب معرّف الحساب «{a}» للتأكيد", "Type the account ID “{a}” to confirm", "הקלד את מזהה החשבון «{a}» לאישור") \
    X(delConfirmBtn, "حذف الحساب نهائياً", "Delete account permanently", "מחק את החשבון לצמיתות") \
    X(delOwnerOnly, "مالك الحساب (المدير العام) وحده يستطيع حذف حساب الشركة. لحذف مستخدمك اطلب ذلك من مدير الشركة.", "Only the account owner can delete the company account. To remove your user, ask your company admin.", "רק בעל החשבון יכול למחוק את חשבון החברה. כדי להסיר את המשתמש שלך, פנה למנהל החברה.") \
    X(delDone, "تم إغلاق الحساب. تُحذف بياناته نهائياً بتاريخ {d}.", "The account is closed. Its data will be permanently deleted on {d}.", "החשבון נסגר. הנתונים יימחקו לצמיתות בתאריך {d}.") \
    X(back, "رجوع", "Back", "חזרה") \

// {n}, {a} and {d} must appear in all three languages of a row, since a translation without one
// would drop the retention days, the account ID or the deletion date.
KELU_TEXT_ROWS(KELU_ACCOUNT_TEXTS)

}  // namespace

// Initialised once, on the first call, from the rows of this area.
const TextTable &AccountTexts::table() {
    static const TextTable rows(kRows);
    return rows;
}

#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString AccountTexts::name() { return table()[k_##name]; }
// AppStrings inherits these getters along with those of other areas, so a key that also exists in
// another of its bases would make AppStrings::key ambiguous.
KELU_ACCOUNT_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
