/*
 * Supplies the texts of the home screen, the update prompt and common buttons in three languages.
 * Rows come in two lists: plain texts, whose getters are generated, and formatted texts, whose
 * getters are written by hand because they take arguments. Both lists go into one table, which is
 * built on the first read.
 */
#include "core/l10n/home_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew. "{site}" stands for the vendor's web site;
// %1 and %2 are the arguments of a formatted text, in the order of its parameters.
#define KELU_HOME_TEXTS(X) \
    X(appName, "قيلو", "Kelu", "קלואה") \
    X(welcome, "أهلاً بك", "Welcome", "ברוך הבא") \
    X(servicesTitle, "الرئيسية", "Home", "ראשי") \
    X(servicesSubtitle, "اختر الخدمة التي تريد العمل عليها", "Choose the service you want to work on", "בחר את השירות שברצונך לעבוד בו") \
    X(servicePos, "نقطة البيع", "Point of Sale", "נקודת מכירה") \
    X(serviceRestaurant, "المطعم", "Restaurant", "מסעדה") \
    X(settings, "الإعدادات", "Settings", "הגדרות") \
    X(noServices, "لا توجد وحدات متاحة لهذا الحساب. اطلب الصلاحيات من مديرك.", "No modules are available for this account. Ask your manager for permissions.", "אין מודולים זמינים לחשבון זה. בקש הרשאות מהמנהל שלך.") \
    X(posPreparing, "جارٍ تجهيز نقطة البيع…", "Preparing point of sale…", "מכין את נקודת המכירה…") \
    X(restaurantPreparing, "جارٍ تجهيز المطعم…", "Preparing restaurant…", "מכין את המסעדה…") \
    X(restaurantNoPermission, "لا تملك صلاحيات المطعم. يمنحها المسؤول من لوحة التحكم على الويب: المستخدمون ← الأدوار ← «المطعم» (الجلسات، الطلبات، المدفوعات).", "You don't have restaurant permissions. An admin grants them on the web panel: Users → Roles → “Restaurant” (sessions, orders, payments).", "אין לך הרשאות מסעדה. מנהל מעניק אותן בלוח הבקרה באינטרנט: משתמשים ← תפקידים ← «מסעדה» (ישיבות, הזמנות, תשלומים).") \
    X(retry, "إعادة المحاولة", "Retry", "נסה שוב") \
    X(backToHub, "الرئيسية", "Home", "ראשי") \
    X(confirm, "تأكيد", "Confirm", "אישור") \
    X(cancel, "إلغاء", "Cancel", "ביטול") \
    X(updTitle, "يتوفر إصدار أحدث", "A newer version is available", "גרסה חדשה יותר זמינה") \
    X(updRequired, "هذا التحديث مطلوب للمتابعة.", "This update is required to continue.", "עדכון זה נדרש כדי להמשיך.") \
    X(updOpenFailed, "تعذّر فتح رابط التنزيل. حمّل التحديث من موقعنا: {site}", "Could not open the download link. Get the update from our website: {site}", "לא ניתן לפתוח את קישור ההורדה. הורד את העדכון מהאתר שלנו: {site}") \
    X(yes, "نعم", "Yes", "כן") \
    X(no, "لا", "No", "לא") \

// Kept apart from the plain rows because the generated getters have no parameters. A new row here
// needs its own function below.
#define KELU_HOME_TEXTS_FORMATTED(X) \
    X(updBody, "يتوفر الإصدار %1 من التطبيق (المثبَّت لديك %2). هل تريد تثبيته الآن؟", "Version %1 of the app is available (you have %2). Install it now?", "גרסה %1 של האפליקציה זמינה (מותקנת אצלך %2). להתקין עכשיו?") \

// Joins both lists for the table; a list left out here would have no k_ indexes for its getters.
#define KELU_HOME_TEXTS_ROWS(X) KELU_HOME_TEXTS_FORMATTED(X) KELU_HOME_TEXTS(X)

KELU_TEXT_ROWS(KELU_HOME_TEXTS_ROWS)

}  // namespace

// Holds plain and formatted rows alike, built once on the first call.
const TextTable &HomeTexts::table() {
    static const TextTable rows(kRows);
    return rows;
}

// Passing both values in one arg() call replaces them in a single pass, so a "%2" inside newest
// would stay as it is. With 2.1 and 2.0 the English text begins "Version 2.1 of the app is
// available (you have 2.0)."
QString HomeTexts::updBody(const QString &newest, const QString &installed) { return table()[k_updBody].arg(newest, installed); }

#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString HomeTexts::name() { return table()[k_##name]; }
// Expands the plain list only, as updBody is already defined above.
KELU_HOME_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
