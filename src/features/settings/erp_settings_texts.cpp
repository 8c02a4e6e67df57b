/*
 * Holds the wording of the settings screens as one list of rows and expands that list twice: once
 * into the data behind table(), once into the getters, so a getter and its row cannot drift apart.
 * A call such as ErpSettingsTexts::optionNone() fetches the shared table and indexes it with the
 * constant k_optionNone. The key list in the header is written separately and must hold the same
 * names. The table is built on first use and then serves every getter.
 */
#include "features/settings/erp_settings_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_ERP_SETTINGS_TEXTS(X) \
    X(erpPosSettings, "إعدادات نقاط البيع", "POS settings", "הגדרות נקודות המכירה") \
    X(erpStoreSettings, "إعدادات المتجر", "Store settings", "הגדרות החנות") \
    X(erpAppSettingsPage, "إعدادات التطبيق", "App settings", "הגדרות היישום") \
    X(roleSuperAdmin, "مدير عام", "Super admin", "מנהל־על") \
    X(roleAdmin, "مدير", "Admin", "מנהל") \
    X(roleUser, "مستخدم", "User", "משתמש") \
    X(userNameLabel, "الاسم", "Name", "שם") \
    X(userLoginLabel, "اسم المستخدم", "Username", "שם משתמש") \
    X(erpSettingsAccountTitle, "الحساب", "Account", "חשבון") \
    X(userRoleLabel, "الدور", "Role", "תפקיד") \
    X(aboutAppName, "التطبيق", "App", "יישום") \
    X(aboutVersion, "الإصدار", "Version", "גרסה") \
    X(aboutTitle, "حول التطبيق", "About the app", "אודות היישום") \
    X(branchEditTitle, "تعديل الفرع", "Edit branch", "עריכת סניף") \
    X(branchNewTitle, "فرع جديد", "New branch", "סניף חדש") \
    X(branchCode, "الرمز", "Code", "קוד") \
    X(branchName, "الاسم", "Name", "שם") \
    X(branchAddress, "العنوان", "Address", "כתובת") \
    X(branchPhone, "الهاتف", "Phone", "טלפון") \
    X(branchTaxNumber, "الرقم الضريبي", "Tax number", "מספר עוסק") \
    X(branchCodeNameRequired, "الرمز والاسم مطلوبان", "Code and name are required", "קוד ושם הם שדות חובה") \
    X(hintCashRounding, "تقريب المبلغ النقدي النهائي (0 = بلا تقريب)", "Rounding of the final cash amount (0 = none)", "עיגול סכום המזומן הסופי (0 = ללא עיגול)") \
    X(hintDefaultPriceList, "القائمة التي يبدأ بها الكاشير", "The list the cashier starts with", "המחירון שהקופאי מתחיל בו") \
    X(hintDefaultWarehouse, "المستودع الذي تُصرف منه فواتير الكاشير", "The warehouse the cashier's invoices draw from", "המחסן שממנו יוצאות חשבוניות הקופאי") \
    X(hintNegativeStock, "بيع صنف رصيده صفر دون منع", "Sell an item with zero stock without blocking", "מכירת פריט שיתרתו אפס ללא חסימה") \
    X(hintPricesIncludeTax, "أسعار الأصناف تشمل الضريبة", "Item prices include tax", "מחירי הפריטים כוללים מס") \
    X(posSettingsTitle, "إعدادات نقاط البيع", "POS settings", "הגדרות נקודות המכירה") \
    X(posNoRight, "لا تملك صلاحية عرض إعدادات نقاط البيع", "You have no right to view the POS settings", "אין לך הרשאה לצפות בהגדרות נקודות המכירה") \
    X(posNoKeys, "الخادم لا يعرّف أي مفتاح من مفاتيح نقطة البيع", "The server defines none of the POS keys", "השרת אינו מגדיר אף אחד ממפתחות נקודת המכירה") \
    X(posLocked, "يوجد ترحيل محاسبي — الإعدادات المصيرية مقفلة.", "There are accounting postings — the critical settings are locked.", "קיימים רישומים חשבונאיים — ההגדרות הקריטיות נעולות.") \
    X(posSection, "إعدادات نقطة البيع", "Point of sale settings", "הגדרות נקודת המכירה") \
    X(erpSettingsPosNote, "بقية الإعدادات (العملة، الضريبة، بيانات الشركة) في «إعدادات المتجر».", "The other settings (currency, tax, company details) are in “Store settings”.", "שאר ההגדרות (מטבע, מס, פרטי החברה) נמצאות ב„הגדרות החנות”.") \
    X(optionNone, "بدون", "None", "ללא") \
    X(nothingToSave, "لا توجد تغييرات للحفظ", "There are no changes to save", "אין שינויים לשמירה") \
    X(settingsSaveFailed, "تعذّر حفظ الإعدادات", "The settings could not be saved", "לא ניתן לשמור את ההגדרות") \
    X(settingsSaved, "تم حفظ {n} إعداداً", "{n} settings saved", "נשמרו {n} הגדרות") \
    X(settingsSaving, "جارٍ الحفظ…", "Saving…", "שומר…") \
    X(settingsLoadFailed, "تعذّر تحميل الإعدادات", "The settings could not be loaded", "לא ניתן לטעון את ההגדרות") \
    X(noSettings, "لا توجد إعدادات", "No settings", "אין הגדרות") \
    X(costAverage, "المتوسط المرجّح", "Weighted average", "ממוצע משוקלל") \
    X(costFifo, "الوارد أولاً صادر أولاً", "First in, first out", "נכנס ראשון, יוצא ראשון") \
    X(storeSettingsTitle, "إعدادات المتجر", "Store settings", "הגדרות החנות") \
    X(storeNoRight, "لا تملك صلاحية عرض إعدادات الشركة", "You have no right to view the company settings", "אין לך הרשאה לצפות בהגדרות החברה") \
    X(branchSaveFailed, "تعذّر حفظ الفرع", "The branch could not be saved", "לא ניתן לשמור את הסניף") \
    X(branchSaved, "تم حفظ الفرع", "Branch saved", "הסניף נשמר") \
    X(makeDefaultConfirm, "تعيين", "Set", "הגדרה") \
    X(makeDefaultQuestion, "جعل «{name}» الفرع الافتراضي للمستندات الجديدة؟", "Make “{name}” the default branch for new documents?", "להפוך את „{name}” לסניף ברירת המחדל למסמכים חדשים?") \
    X(defaultBranchTitle, "الفرع الافتراضي", "Default branch", "סניף ברירת מחדל") \
    X(makeDefaultFailed, "تعذّر تعيين الفرع", "The branch could not be set", "לא ניתן להגדיר את הסניף") \
    X(defaultBranchSet, "تم تعيين الفرع الافتراضي", "Default branch set", "סניף ברירת המחדל הוגדר") \
    X(storeLocked, "يوجد ترحيل محاسبي — الإعدادات المصيرية (مثل عملة الأساس) مقفلة.", "There are accounting postings — the critical settings (such as the base currency) are locked.", "קיימים רישומים חשבונאיים — ההגדרות הקריטיות (כמו מטבע הבסיס) נעולות.") \
    X(lockedAfterPosting, "مقفل بعد الترحيل", "Locked after posting", "נעול לאחר רישום") \
    X(noBranches, "لا توجد فروع", "No branches", "אין סניפים") \
    X(branchDefault, "افتراضي", "Default", "ברירת מחדל") \
    X(makeDefault, "تعيين افتراضي", "Make default", "הגדרה כברירת מחדל") \
    X(branchesTitle, "الفروع", "Branches", "סניפים") \

// The last row of the list also ends in a backslash, so the blank line above still belongs to that
// macro; without it this call would be swallowed into the list. The expansion has to come before
// table() and the getters, which use kRows and the k_ constants.
KELU_TEXT_ROWS(KELU_ERP_SETTINGS_TEXTS)

}  // namespace

// Gives the same object on every call, so callers can hold the reference and need no copy of the
// rows.
const TextTable &ErpSettingsTexts::table() {
    // A function-local static is built on the first call, and the language guarantees that this
    // happens once even if several threads arrive together.
    static const TextTable rows(kRows);
    return rows;
}

// Takes four columns because each row passes four, but uses only the name: optionNone becomes a
// getter returning table()[k_optionNone]. The text is looked up at each call, so a label that was
// already filled keeps its old wording until its screen asks again. Placeholders such as {n} come
// back unreplaced.
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString ErpSettingsTexts::name() { return table()[k_##name]; }
// Defines one getter per row. A row whose name is missing from the header's list fails to compile
// here, because its getter was never declared. A name in the header without a row compiles, and
// fails at link time once something calls it. Add or rename a text in both lists.
KELU_ERP_SETTINGS_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
