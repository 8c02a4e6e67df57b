/*
 * Provides the wording of the sign-in form, the session dialogs and the account chip. The row list
 * yields the data, the indices and the getters, and a getter reads the shared table at its own
 * index in the language current at that moment.
 */
#include "core/l10n/sign_in_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew. "{site}" stands for the vendor's web site;
// %1 and %2 are the arguments of a formatted text, in the order of its parameters.
#define KELU_SIGN_IN_TEXTS(X) \
    X(loginTitle, "تسجيل الدخول", "Sign in", "התחברות") \
    X(usernameLabel, "اسم المستخدم", "Username", "שם משתמש") \
    X(passwordLabel, "كلمة المرور", "Password", "סיסמה") \
    X(rememberMe, "الاحتفاظ بتسجيل الدخول", "Keep me logged in", "השאר אותי מחובר") \
    X(loginAction, "تسجيل الدخول", "Sign in", "התחבר") \
    X(fpLink, "نسيت كلمة المرور؟", "Forgot password?", "שכחת סיסמה?") \
    X(usernameRequired, "يرجى إدخال اسم المستخدم", "Please enter the username", "אנא הזן שם משתמש") \
    X(passwordRequired, "يرجى إدخال كلمة المرور", "Please enter the password", "אנא הזן סיסמה") \
    X(sessionExpiredBody, "يرجى إعادة تسجيل الدخول حتى لا تفقد بياناتك.", "Please sign in again so you don't lose your data.", "אנא התחבר שוב כדי לא לאבד את הנתונים שלך.") \
    X(sessionConflictTitle, "جلسة أخرى نشطة", "Another session is active", "חיבור אחר פעיל") \
    X(sessionConflictBody, "هذا الحساب مسجَّل دخوله في جلسة أخرى. هل تريد إخراجه منها والمتابعة؟", "This account is signed in elsewhere. Sign it out there and continue?", "חשבון זה מחובר במקום אחר. לנתק ולהמשיך?") \
    X(accountChip, "الحساب", "Account", "חשבון") \
    X(changeAccount, "تغيير", "Change", "שינוי") \
    X(secretsNotKept, "لا يتوفّر على هذا الجهاز مخزن آمن لبيانات الدخول: لن تُحفظ، وسيُطلب تسجيل الدخول عند كل تشغيل.", "This computer has no secure credential store: sign-in details are not kept, and you will sign in again at each start.", "אין במחשב זה מאגר מאובטח לפרטי התחברות: הפרטים לא נשמרים, ותתבקש להתחבר בכל הפעלה.") \

// loginTitle and loginAction must stay separate rows: their Arabic and English are the same, but
// the Hebrew has a noun for the title and an imperative for the action.
KELU_TEXT_ROWS(KELU_SIGN_IN_TEXTS)

}  // namespace

const TextTable &SignInTexts::table() {
    static const TextTable rows(kRows);
    return rows;
}

#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString SignInTexts::name() { return table()[k_##name]; }
// Expands to one definition per row, 14 in all, from loginTitle (index 0) to secretsNotKept (index
// 13).
KELU_SIGN_IN_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
