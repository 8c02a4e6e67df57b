/*
 * Keeps the words of password reset and sign-up in one macro list and expands that list twice:
 * into the rows of a table and into one getter for each key. A getter looks its key up in the
 * table, which is built at the first use and then shared. Some texts state rules that
 * signup_controller.cpp enforces, such as at least 8 characters for the password and 6 digits for
 * the code, so the two must change together. The "{e}" of suCodeSent is replaced by the sign-up
 * page with the typed e-mail, so it has to stay in all three languages.
 */
#include "features/sign_in/sign_up_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew. "{site}" stands for the vendor's web site;
// %1 and %2 are the arguments of a formatted text, in the order of its parameters.
#define KELU_SIGN_UP_TEXTS(X) \
    X(fpTitle, "استعادة كلمة المرور", "Reset your password", "איפוס סיסמה") \
    X(fpOwner, "مالك الحساب: أدخل بريدك الإلكتروني المسجَّل وسنرسل إليك رابطاً لتعيين كلمة مرور جديدة.", "Account owner: enter your registered email and we'll send you a link to set a new password.", "בעל החשבון: הזן את כתובת האימייל הרשומה ונשלח לך קישור להגדרת סיסמה חדשה.") \
    X(fpOther, "مستخدم آخر؟ اطلب من مدير شركتك إعادة تعيين كلمة مرورك من شاشة «المستخدمون».", "Another user? Ask your company admin to reset your password from the Users screen.", "משתמש אחר? בקש ממנהל החברה לאפס את הסיסמה שלך ממסך המשתמשים.") \
    X(suEmail, "البريد الإلكتروني", "Email", "אימייל") \
    X(fpSend, "إرسال الرابط", "Send link", "שלח קישור") \
    X(fpSent, "إن كان البريد مسجَّلاً لدينا فقد أرسلنا إليه رابط الاستعادة. تحقق من بريدك ومن مجلد الرسائل غير المرغوبة.", "If the email is registered, we've sent the reset link. Check your inbox and spam folder.", "אם האימייל רשום, שלחנו קישור לאיפוס. בדוק את תיבת הדואר הנכנס ואת תיקיית הספאם.") \
    X(suStepDetails, "بيانات متجرك", "Your store details", "פרטי החנות שלך") \
    X(suStepVerify, "تحقق من بريدك", "Verify your email", "אימות האימייל שלך") \
    X(suStoreName, "اسم المتجر", "Store name", "שם החנות") \
    X(suSubdomain, "معرّف الحساب (بالإنجليزية)", "Account ID (English letters)", "מזהה חשבון (באותיות אנגליות)") \
    X(suSubdomainHint, "ستدخل به إلى التطبيق ولوحة الإدارة", "You will use it to sign in", "תשתמש בו כדי להתחבר") \
    X(suSubdomainFree, "متاح", "Available", "זמין") \
    X(suSubdomainTaken, "غير متاح", "Not available", "לא זמין") \
    X(suYourName, "اسمك", "Your name", "השם שלך") \
    X(suPhone, "رقم الجوال", "Mobile number", "מספר נייד") \
    X(suPassword, "كلمة المرور (8 أحرف على الأقل)", "Password (min 8 characters)", "סיסמה (לפחות 8 תווים)") \
    X(suCountry, "الدولة", "Country", "מדינה") \
    X(suCurrency, "العملة الأساسية", "Base currency", "מטבע בסיס") \
    X(suTerms, "أوافق على شروط الخدمة وسياسة الخصوصية", "I agree to the terms of service and privacy policy", "אני מסכים לתנאי השירות ולמדיניות הפרטיות") \
    X(suCreate, "إنشاء الحساب", "Create account", "צור חשבון") \
    X(suRequired, "هذا الحقل مطلوب", "This field is required", "שדה חובה") \
    X(suEmailInvalid, "بريد إلكتروني غير صالح", "Invalid email", "אימייל לא תקין") \
    X(suPasswordShort, "8 أحرف على الأقل", "At least 8 characters", "לפחות 8 תווים") \
    X(suAcceptTerms, "يجب الموافقة على الشروط", "You must accept the terms", "יש לאשר את התנאים") \
    X(suCodeSent, "أرسلنا رمزاً من 6 أرقام إلى {e}", "We sent a 6-digit code to {e}", "שלחנו קוד בן 6 ספרות אל {e}") \
    X(suCode, "رمز التحقق", "Verification code", "קוד אימות") \
    X(suVerify, "تأكيد", "Verify", "אמת") \
    X(suResend, "إعادة إرسال الرمز", "Resend code", "שלח קוד שוב") \
    X(suResent, "أُرسل رمز جديد", "A new code was sent", "נשלח קוד חדש") \
    X(suSpam, "لم يصلك؟ تحقق من مجلد الرسائل غير المرغوبة", "Didn't get it? Check your spam folder", "לא הגיע? בדוק בתיקיית הספאם") \
    X(suProvisioning, "جارٍ تجهيز حسابك…", "Setting up your account…", "מגדיר את החשבון שלך…") \
    X(suProvisioningHint, "يستغرق ذلك عادةً أقل من دقيقة", "This usually takes under a minute", "זה נמשך בדרך כלל פחות מדקה") \
    X(suReady, "حسابك جاهز!", "Your account is ready!", "החשבון שלך מוכן!") \
    X(suReadyHint, "سجّل الدخول باسم المستخدم admin وكلمة المرور التي اخترتها", "Sign in with the username admin and the password you chose", "התחבר עם שם המשתמש admin והסיסמה שבחרת") \
    X(suGoLogin, "الدخول إلى حسابي", "Go to sign in", "עבור להתחברות") \
    X(suFailed, "تعذّر تجهيز الحساب. فريقنا أُبلغ وسيتواصل معك.", "Account setup failed. Our team was notified and will contact you.", "הגדרת החשבון נכשלה. הצוות שלנו קיבל הודעה וייצור איתך קשר.") \
    X(suTitle, "إنشاء حساب جديد", "Create a new account", "יצירת חשבון חדש") \
    X(suTimedOut, "يستغرق تجهيز حسابك وقتاً أطول من المعتاد. أدخل معرّف حسابك بعد بضع دقائق.", "Setting up your account is taking longer than usual. Enter your account ID in a few minutes.", "הגדרת החשבון לוקחת יותר זמן מהרגיל. הזן את מזהה החשבון בעוד כמה דקות.") \

// The code below needs two things to be in scope after this line: kRows, and a name k_<key> for
// each key of the list. Since both expansions read the same list, a row can be added or moved
// without keeping a second list of indexes in step here.
KELU_TEXT_ROWS(KELU_SIGN_UP_TEXTS)

}  // namespace

// The table is a local static: it is built at the first call, whichever caller comes first, and
// the returned reference stays valid until the program ends.
const TextTable &SignUpTexts::table() {
    static const TextTable rows(kRows);
    return rows;
}

// Makes the getter from the key alone and ignores the three texts. For example the fpTitle row
// becomes `QString SignUpTexts::fpTitle() { return table()[k_fpTitle]; }`. The lookup happens at
// each call, so a caller that stores the returned QString keeps the words it got then.
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString SignUpTexts::name() { return table()[k_##name]; }
// A key in the list that the class does not declare stops the build here; a getter that is
// declared but has no row fails at link time, once something calls it.
KELU_SIGN_UP_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
