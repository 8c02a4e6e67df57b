/*
 * Supplies the device settings with their labels, hints and failure messages in the current
 * language. One list of rows is the source of the constant array, of the row indices and of the
 * getter definitions, so the three cannot drift apart. The getters return a text as the table
 * holds it: the messages on reading Bluetooth, USB and system printers still contain {e}, which
 * the caller has to replace before showing them.
 */
#include "core/l10n/settings_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew. "{site}" stands for the vendor's web site;
// %1 and %2 are the arguments of a formatted text, in the order of its parameters.
#define KELU_SETTINGS_TEXTS(X) \
    X(readOnlyHint, "يُضبط من لوحة الإدارة — للقراءة فقط", "Set from the admin panel — read-only", "מוגדר מלוח הניהול — לקריאה בלבד") \
    X(sectionStore, "معلومات المتجر", "Store info", "פרטי החנות") \
    X(sectionPrinter, "الطابعة والإيصال", "Printer & receipt", "מדפסת וקבלה") \
    X(sectionSync, "المزامنة والبيانات", "Sync & data", "סנכרון ונתונים") \
    X(sectionAppearance, "المظهر واللغة", "Appearance & language", "מראה ושפה") \
    X(sectionSession, "معلومات الجلسة", "Session info", "פרטי החיבור") \
    X(storeName, "الاسم التجاري", "Trade name", "שם מסחרי") \
    X(vatNumber, "الرقم الضريبي", "VAT number", "מספר עוסק מורשה") \
    X(vatRate, "نسبة الضريبة", "VAT rate", "שיעור מע״מ") \
    X(currency, "العملة", "Currency", "מטבע") \
    X(appearance, "المظهر", "Appearance", "מראה") \
    X(themeLight, "فاتح", "Light", "בהיר") \
    X(themeDark, "داكن", "Dark", "כהה") \
    X(language, "اللغة", "Language", "שפה") \
    X(scanSound, "صوت عند المسح", "Sound on scan", "צליל בסריקה") \
    X(openDrawer, "فتح الدرج النقدي تلقائياً", "Open cash drawer automatically", "פתיחת מגירת הכסף אוטומטית") \
    X(currentCashier, "الكاشير الحالي", "Current cashier", "הקופאי הנוכחי") \
    X(deviceId, "رقم الجهاز", "Device ID", "מזהה מכשיר") \
    X(settingsUpdateFailed, "تعذّر التحديث — يُعرض آخر نسخة محفوظة.", "Update failed — showing the last saved version.", "העדכון נכשל — מוצגת הגרסה השמורה האחרונה.") \
    X(catalogSyncing, "جاري مزامنة الأصناف…", "Syncing items…", "מסנכרן פריטים…") \
    X(syncCatalogFailed, "تعذّرت المزامنة — يُعرض آخر كتالوج محفوظ.", "Sync failed — showing the last saved catalog.", "הסנכרון נכשל — מוצג הקטלוג השמור האחרון.") \
    X(btNoPermission, "لم تُمنح أذونات البلوتوث", "Bluetooth permission was not granted", "לא ניתנו הרשאות Bluetooth") \
    X(btOff, "البلوتوث مطفأ — فعّله ثم أعد المحاولة", "Bluetooth is off — turn it on and try again", "ה־Bluetooth כבוי — הפעל אותו ונסה שוב") \
    X(btNonePaired, "لا توجد أجهزة مقترنة — اقرن الطابعة من إعدادات النظام", "No paired devices — pair the printer in the system settings", "אין מכשירים מצומדים — צמד את המדפסת בהגדרות המערכת") \
    X(btReadFailed, "تعذّر قراءة الأجهزة: {e}", "The devices could not be read: {e}", "לא ניתן לקרוא את המכשירים: {e}") \
    X(usbNone, "لا توجد طابعة USB متصلة — تأكّد من التوصيل", "No USB printer is connected — check the cable", "אין מדפסת USB מחוברת — בדוק את החיבור") \
    X(usbReadFailed, "تعذّر قراءة أجهزة USB: {e}", "The USB devices could not be read: {e}", "לא ניתן לקרוא את התקני ה־USB: {e}") \
    X(systemPrintersNone, "لا توجد طابعات نظام مثبّتة", "No system printers are installed", "אין מדפסות מערכת מותקנות") \
    X(systemPrintersReadFailed, "تعذّر قراءة طابعات النظام: {e}", "The system printers could not be read: {e}", "לא ניתן לקרוא את מדפסות המערכת: {e}") \
    X(testPrintFailed, "فشلت الطباعة", "Printing failed", "ההדפסה נכשלה") \

// Gives indices from k_readOnlyHint = 0 to k_testPrintFailed = 29, and kRowCount = 30. A key used
// twice does not compile, because both rows would define the same enumerator.
KELU_TEXT_ROWS(KELU_SETTINGS_TEXTS)

}  // namespace

const TextTable &SettingsTexts::table() {
    // The constructor deduces the number of rows from the array type, so adding a row needs no
    // count to be changed.
    static const TextTable rows(kRows);
    return rows;
}

#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString SettingsTexts::name() { return table()[k_##name]; }
// Each row defines a member of SettingsTexts, so a new row needs its declaration in the header or
// this does not compile. The reverse, a declaration without a row, shows up only at link time,
// when something calls it.
KELU_SETTINGS_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
