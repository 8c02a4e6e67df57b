/*
 * Holds the account setup texts in Arabic, English and Hebrew and serves them through one static
 * getter per key. A single row list is expanded twice, once for the row data and once for the
 * getter bodies, so a key and its getter come from the same row. Each getter reads the shared
 * table by the key's k_ index, and the first read builds that table.
 */
#include "core/l10n/account_setup_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew. "{site}" stands for the vendor's web site;
// %1 and %2 are the arguments of a formatted text, in the order of its parameters.
#define KELU_ACCOUNT_SETUP_TEXTS(X) \
    X(accountSetupTitle, "اسم الحساب", "Account name", "שם החשבון") \
    X(accountSetupSubtitle, "أدخل معرّف الحساب الخاص بمتجرك — لمرة واحدة فقط", "Enter your store account ID — one time only", "הזן את מזהה החשבון של החנות — פעם אחת בלבד") \
    X(accountIdLabel, "معرّف الحساب", "Account ID", "מזהה חשבון") \
    X(accountDomainHint, "اكتب اسم حسابك كما هو في رابط متجرك", "Type your account name as it appears in your store link", "הקלד את שם החשבון כפי שהוא מופיע בקישור החנות שלך") \
    X(accountSetupFooter, "سيتم حفظ المعرّف وعرض شعار واسم متجرك تلقائياً في المرات القادمة.", "The ID will be saved and your store logo and name shown automatically next time.", "המזהה יישמר, והלוגו ושם החנות יוצגו אוטומטית בפעם הבאה.") \
    X(startNow, "ابدأ الآن", "Get started", "בוא נתחיל") \
    X(suNoAccount, "ليس لديك حساب؟", "Don't have an account?", "אין לך חשבון?") \
    X(suCreateAccount, "أنشئ حساباً جديداً", "Create a new account", "צור חשבון חדש") \
    X(subdomainRequired, "يرجى إدخال معرّف الحساب", "Please enter the account ID", "אנא הזן את מזהה החשבון") \
    X(subdomainInvalid, "استخدم أحرفاً لاتينية صغيرة وأرقاماً وشرطات فقط (مثل: my-store-1)", "Use lowercase Latin letters, digits and hyphens only (e.g. my-store-1)", "השתמש באותיות לטיניות קטנות, ספרות ומקפים בלבד (לדוגמה: my-store-1)") \
    X(suVisitSite, "لإنشاء حساب جديد، تفضّل بزيارة موقعنا: {site}", "To create a new account, visit our website: {site}", "כדי ליצור חשבון חדש, בקר באתר שלנו: {site}") \
    X(suOpenFailed, "تعذّر فتح المتصفح. تفضّل بزيارة {site} لإنشاء حسابك.", "Could not open the browser. Visit {site} to create your account.", "לא ניתן לפתוח את הדפדפן. בקר ב-{site} כדי ליצור את החשבון.") \
    X(suAfterWeb, "بعد إنشاء حسابك في المتصفح، عد إلى هنا وأدخل معرّف حسابك", "After creating your account in the browser, come back and enter your account ID", "לאחר יצירת החשבון בדפדפן, חזור לכאן והזן את מזהה החשבון") \

// The last row of the list ends in a backslash, so the blank line after it closes the macro.
// Without that line this expansion would be swallowed into the list.
KELU_TEXT_ROWS(KELU_ACCOUNT_SETUP_TEXTS)

}  // namespace

// The static is built on the first call and the same object is returned from then on, so callers
// may keep the reference.
const TextTable &AccountSetupTexts::table() {
    static const TextTable rows(kRows);
    return rows;
}

#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString AccountSetupTexts::name() { return table()[k_##name]; }
// The row of startNow, for example, becomes a startNow() that returns table()[k_startNow]. A new
// row also needs its declaration in the header, or this line does not compile.
KELU_ACCOUNT_SETUP_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
