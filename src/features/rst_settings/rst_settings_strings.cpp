/*
 * Gives the settings screen its wording by key in three languages, all taken from one constant
 * array. A row holds the key and then its Arabic, English and Hebrew text, so a key is added to
 * every language in one place. Three tables are built over that array on first use and shared by
 * all callers, with the Arabic one standing behind the other two. `of` and `current` pick a table,
 * and `fmt` looks a text up in it and fills its placeholders.
 */
#include "features/rst_settings/rst_settings_strings.h"

#include "core/l10n/text_table.h"

#include <iterator>

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
constexpr TextRow kRstSettingsTexts[] = {
    // The frame and what the tabs share
    {"title", "إعدادات المطعم", "Restaurant settings", "הגדרות המסעדה"},
    {"tab_general", "عام", "General", "כללי"},
    {"tab_areas", "المناطق والطاولات", "Areas & tables", "אזורים ושולחנות"},
    {"tab_stations", "محطات المطبخ", "Kitchen stations", "תחנות מטבח"},
    {"tab_devices", "الأجهزة", "Devices", "מכשירים"},
    {"tab_qr", "QR", "QR", "QR"},
    {"offline", "تحتاج الإعدادات اتصالاً بالإنترنت", "Settings need an internet connection", "ההגדרות דורשות חיבור לאינטרנט"},
    {"load_failed", "تعذّر تحميل الإعدادات", "Could not load settings", "טעינת ההגדרות נכשלה"},
    {"retry", "إعادة المحاولة", "Retry", "נסה שוב"},
    {"save", "حفظ", "Save", "שמור"},
    {"saved", "تم الحفظ", "Saved", "נשמר"},
    {"cancel", "إلغاء", "Cancel", "ביטול"},
    {"delete", "حذف", "Delete", "מחק"},
    {"edit", "تعديل", "Edit", "עריכה"},
    {"err_generic", "حدث خطأ. حاول مجدداً", "Something went wrong. Try again", "אירעה שגיאה. נסה שוב"},
    {"required", "مطلوب", "Required", "שדה חובה"},

    // General
    {"business_type", "نوع النشاط", "Business type", "סוג העסק"},
    {"business_type_hint", "يحدد وضع الكاشير وقوائم المطعم على الأجهزة", "Sets the cashier mode and restaurant menus on devices", "קובע את מצב הקופה ותפריטי המסעדה במכשירים"},
    {"business.retail", "تجزئة", "Retail", "קמעונאות"},
    {"business.restaurant", "مطعم", "Restaurant", "מסעדה"},
    {"business.cafe", "مقهى", "Café", "בית קפה"},
    {"business.fast_food", "وجبات سريعة", "Fast food", "מזון מהיר"},
    {"order_types", "أنواع الطلبات المفعّلة", "Enabled order types", "סוגי הזמנה פעילים"},
    {"type.DINE_IN", "صالة", "Dine-in", "בישיבה"},
    {"type.TAKEAWAY", "سفري", "Takeaway", "לקחת"},
    {"type.DELIVERY", "توصيل", "Delivery", "משלוח"},
    {"type.COUNTER", "كاونتر", "Counter", "דלפק"},
    {"order_type_price_lists", "قائمة أسعار لكل نوع طلب", "Price list per order type", "מחירון לכל סוג הזמנה"},
    {"order_type_price_lists_hint", "النوع الذي لا قائمة له يُسعَّر بقائمة الكاشير", "A type without a list is priced with the cashier's list", "סוג ללא מחירון מתומחר לפי מחירון הקופה"},
    {"price_lists_load_failed", "تعذّر تحميل قوائم الأسعار", "Could not load the price lists", "טעינת המחירונים נכשלה"},
    {"cashier_list", "قائمة الكاشير", "Cashier's list", "מחירון הקופה"},
    {"service_charge", "رسوم الخدمة", "Service charge", "דמי שירות"},
    {"service_charge_hint", "تُضاف تلقائياً إلى حساب أنواع الطلبات المحددة", "Added automatically to bills of the selected order types", "מתווסף אוטומטית לחשבון של סוגי ההזמנה שנבחרו"},
    {"percent", "نسبة %", "Percent %", "אחוז %"},
    {"fixed", "مبلغ ثابت", "Fixed amount", "סכום קבוע"},
    {"value", "القيمة", "Value", "ערך"},
    {"applies_to", "تُطبّق على", "Applies to", "חל על"},
    {"counter_timing", "الدفع في طلبات الكاونتر", "Counter order payment", "תשלום בהזמנות דלפק"},
    {"pay_before", "قبل التحضير", "Before preparing", "לפני ההכנה"},
    {"pay_after", "بعد التحضير", "After preparing", "אחרי ההכנה"},
    {"after_close", "حالة الطاولة بعد إغلاق الحساب", "Table status after closing the bill", "מצב השולחן אחרי סגירת החשבון"},
    {"available", "متاحة", "Available", "פנוי"},
    {"cleaning", "تنظيف", "Cleaning", "ניקיון"},
    {"day_start", "بداية يوم العمل", "Business day start", "תחילת יום העסקים"},
    {"day_start_hint", "التقارير اليومية تبدأ من هذه الساعة", "Daily reports start at this hour", "הדוחות היומיים מתחילים בשעה זו"},
    {"auto_lock", "قفل الشاشة تلقائياً (ثوانٍ)", "Auto-lock screen (seconds)", "נעילת מסך אוטומטית (שניות)"},
    {"auto_lock_hint", "0 = بلا قفل، حتى 3600", "0 = never, up to 3600", "0 = ללא נעילה, עד 3600"},
    {"default_station", "المحطة الافتراضية", "Default station", "תחנת ברירת מחדל"},
    {"default_station_hint", "للأصناف غير الموجّهة إلى أي محطة", "For items routed to no station", "לפריטים שאינם מנותבים לאף תחנה"},
    {"no_station", "بلا محطة", "None", "ללא"},
    {"record_cash_tips", "تسجيل الإكراميات النقدية", "Record cash tips", "רישום טיפים במזומן"},
    {"record_cash_tips_hint", "يسأل الكاشير عن الإكرامية عند الدفع نقداً", "Asks the cashier for the tip on cash payments", "שואל את הקופאי על הטיפ בתשלום במזומן"},

    // Areas
    {"no_areas", "لا مناطق بعد. أضف منطقة ثم ارسم خريطة طاولاتها", "No areas yet. Add one, then draw its table map", "אין אזורים עדיין. הוסף אזור וצייר את מפת השולחנות"},
    {"add_area", "منطقة جديدة", "New area", "אזור חדש"},
    {"area_name", "اسم المنطقة", "Area name", "שם האזור"},
    {"area_sort", "الترتيب", "Sort order", "סדר"},
    {"area_active", "فعّالة", "Active", "פעיל"},
    {"area_inactive", "معطّلة", "Inactive", "לא פעיל"},
    {"tables", "طاولات", "tables", "שולחנות"},
    {"edit_map", "تحرير الخريطة", "Edit map", "עריכת מפה"},
    {"delete_area_confirm", "حذف المنطقة «{name}» وكل طاولاتها؟", "Delete area \"{name}\" and all its tables?", "למחוק את האזור \"{name}\" וכל שולחנותיו?"},

    // Kitchen stations
    {"no_stations", "لا محطات بعد", "No stations yet", "אין תחנות עדיין"},
    {"add_station", "محطة جديدة", "New station", "תחנה חדשה"},
    {"station", "المحطة", "Station", "תחנה"},
    {"station_name", "اسم المحطة", "Station name", "שם התחנה"},
    {"station_code", "الرمز", "Code", "קוד"},
    {"station_code_hint", "حروف لاتينية وأرقام: GRILL، BAR…", "Latin letters and digits: GRILL, BAR…", "אותיות לטיניות וספרות: GRILL, BAR…"},
    {"output", "المخرج", "Output", "פלט"},
    {"output.KDS", "شاشة مطبخ", "Kitchen display", "מסך מטבח"},
    {"output.PRINTER", "طابعة", "Printer", "מדפסת"},
    {"output.BOTH", "شاشة وطابعة", "Display & printer", "מסך ומדפסת"},
    {"track_ready", "تتبّع الجاهزية", "Ready tracking", "מעקב מוכנות"},
    {"tracking.NONE", "بلا تتبّع", "None", "ללא"},
    {"tracking.MANUAL", "يدوي", "Manual", "ידני"},
    {"tracking.KDS", "من شاشة المطبخ", "From kitchen display", "ממסך המטבח"},
    {"printer", "الطابعة", "Printer", "מדפסת"},
    {"printer_host", "عنوان الطابعة (IP)", "Printer address (IP)", "כתובת המדפסת (IP)"},
    {"printer_port", "المنفذ", "Port", "פורט"},
    {"paper", "الورق", "Paper", "נייר"},
    {"copies", "النسخ", "Copies", "עותקים"},
    {"print_mode", "طريقة الطباعة", "Print mode", "אופן ההדפסה"},
    {"print_mode_hint", "صورة تعمل على كل الطابعات؛ نص أسرع ويحتاج صفحة ترميز عربية", "Raster works on every printer; text is faster but needs an Arabic codepage", "רסטר עובד בכל מדפסת; טקסט מהיר יותר ודורש דף קוד ערבי"},
    {"mode.raster", "صورة", "Raster", "רסטר"},
    {"mode.text", "نص", "Text", "טקסט"},
    {"codepage", "صفحة الترميز", "Codepage", "דף קוד"},
    {"codepage_hint", "22 = CP864 عربي على أغلب الطابعات", "22 = CP864 Arabic on most printers", "22 = CP864 ערבית ברוב המדפסות"},
    {"fallback", "محطة بديلة", "Fallback station", "תחנה חלופית"},
    {"fallback_hint", "تستلم التذاكر عند تعطّل هذه المحطة", "Receives tickets when this station is down", "מקבלת כרטיסים כשתחנה זו מושבתת"},
    {"routes", "المجموعات الموجّهة", "Routed groups", "קבוצות מנותבות"},
    {"routes_hint", "أصناف هذه المجموعات تُطبع أو تُعرض على هذه المحطة", "Items of these groups are printed or shown on this station", "פריטי קבוצות אלה מודפסים או מוצגים בתחנה זו"},
    {"groups_load_failed", "تعذّر تحميل مجموعات الأصناف", "Could not load the item groups", "טעינת קבוצות הפריטים נכשלה"},
    {"items_routed", "صنف موجّه مباشرة من اللوحة", "items routed directly from the panel", "פריטים מנותבים ישירות מהפאנל"},
    {"delete_station_confirm", "حذف المحطة «{name}»؟", "Delete station \"{name}\"?", "למחוק את התחנה \"{name}\"?"},

    // Devices
    {"devices_hint", "الأجهزة المربوطة بنقطة البيع الرئيسية: الموظفون والمطبخ وشاشة الدور. الفصل يمنع الجهاز من الاتصال مجدداً حتى يُربط من جديد", "Devices paired with the main POS: waiters, kitchen and queue display. Revoking blocks the device until it is paired again", "מכשירים המחוברים לקופה הראשית: מלצרים, מטבח ומסך תור. ניתוק חוסם את המכשיר עד לצימוד מחדש"},
    {"device_role", "الدور", "Role", "תפקיד"},
    {"role.pos", "نقطة البيع الرئيسية", "Main POS", "קופה ראשית"},
    {"role.waiter", "جهاز موظف", "Waiter device", "מכשיר מלצר"},
    {"role.kds", "شاشة مطبخ", "Kitchen display", "מסך מטבח"},
    {"role.queue_display", "شاشة الدور", "Queue display", "מסך תור"},
    {"paired_via", "طريقة الربط", "Paired via", "אופן החיבור"},
    {"paired_code", "برمز", "By code", "בקוד"},
    {"paired_cloud", "من السحابة", "From the cloud", "מהענן"},
    {"last_seen", "آخر ظهور", "Last seen", "נראה לאחרונה"},
    {"active_device", "فعّال", "Active", "פעיל"},
    {"revoked", "مفصول", "Revoked", "מנותק"},
    {"revoke_device", "فصل الجهاز", "Revoke device", "ניתוק המכשיר"},
    {"revoke_device_confirm", "يُسحب سرّ الجهاز ولا يتصل مجدداً إلا بربط جديد. متابعة؟", "The device secret is revoked; it can only reconnect after pairing again. Continue?", "סוד המכשיר יבוטל והוא יתחבר רק אחרי צימוד מחדש. להמשיך?"},
    {"delete_device", "حذف السجل", "Delete record", "מחיקת הרשומה"},
    {"delete_device_confirm", "حذف سجل الجهاز المفصول حتى يُربط من جديد بأي دور؟", "Delete the revoked device record so it can be paired again with any role?", "למחוק את רשומת המכשיר המנותק כדי שניתן יהיה לצמד אותו שוב בכל תפקיד?"},
    {"no_devices", "لا أجهزة مربوطة", "No paired devices", "אין מכשירים מחוברים"},
    {"devices_load_failed", "تعذّر تحميل الأجهزة المربوطة", "Could not load the paired devices", "טעינת המכשירים המחוברים נכשלה"},

    // QR ordering
    {"qr_enabled", "تفعيل الطلب عبر QR", "Enable QR ordering", "הפעלת הזמנה ב-QR"},
    {"hub_online", "نقطة البيع متصلة", "POS online", "הקופה מחוברת"},
    {"hub_offline", "نقطة البيع غير متصلة", "POS offline", "הקופה לא מחוברת"},
    {"accept_mode", "قبول الطلبات", "Order acceptance", "קבלת הזמנות"},
    {"accept.MANUAL", "يدوي (موافقة الكاشير)", "Manual (cashier approves)", "ידני (אישור הקופאי)"},
    {"accept.AUTO_OPEN_TABLES", "تلقائي للطاولات المفتوحة", "Automatic for open tables", "אוטומטי לשולחנות פתוחים"},
    {"accept.AUTO_ALWAYS", "تلقائي دائماً", "Always automatic", "תמיד אוטומטי"},
    {"max_order", "الحد الأقصى للطلب", "Max order total", "סכום הזמנה מרבי"},
    {"max_order_hint", "فارغ = بلا حد", "Empty = no limit", "ריק = ללא הגבלה"},
    {"qr_hint", "لكل طاولة رابط ثابت يُطبع ملصقاً على الطاولة. تدوير الرمز يُبطل الملصق القديم", "Each table has a fixed link to print as a sticker. Rotating the code invalidates the old sticker", "לכל שולחן קישור קבוע להדפסה כמדבקה על השולחן. סיבוב הקוד מבטל את המדבקה הישנה"},
    {"qr_tables", "روابط الطاولات", "Table links", "קישורי שולחנות"},
    {"links_load_failed", "تعذّر تحميل روابط الطاولات", "Could not load the table links", "טעינת קישורי השולחנות נכשלה"},
    {"copy_link", "نسخ الرابط", "Copy link", "העתק קישור"},
    {"copied", "نُسخ الرابط", "Link copied", "הקישור הועתק"},
    {"pause", "إيقاف", "Pause", "השהה"},
    {"resume", "استئناف", "Resume", "המשך"},
    {"paused", "موقوف", "Paused", "מושהה"},
    {"rotate", "تدوير الرمز", "Rotate code", "סיבוב קוד"},
    {"rotate_confirm", "يُبطل الملصق المطبوع الحالي ويُنشئ رابطاً جديداً. متابعة؟", "This invalidates the printed sticker and creates a new link. Continue?", "המדבקה המודפסת תבוטל וייווצר קישור חדש. להמשיך?"},
    {"no_tables", "لا طاولات فعّالة", "No active tables", "אין שולחנות פעילים"},
};

}  // namespace

// The row count is taken from the array itself, so rows can be added or removed without a number
// to keep in step. `arabic` is the table to fall back to and is null for the Arabic table, which
// has none behind it. Some keys are put together at run time from a prefix and a wire value, for
// example "output." and "KDS" giving "output.KDS". A new wire value therefore needs a row spelled
// exactly that way, or the screen shows the bare key.
RstSettingsStrings::RstSettingsStrings(AppLanguage language, const RstSettingsStrings *arabic)
    : KeyedTextTable(kRstSettingsTexts, int(std::size(kRstSettingsTexts)), language, arabic) {}

// Hands out a reference to one of three shared tables, so calls copy no texts and the reference
// can be kept for as long as the program runs. The constructor is private, which leaves it to this
// class to make the tables. The first call builds all three, whichever language it asks for, and
// C++ guarantees that this happens once even when threads call at the same time.
const RstSettingsStrings &RstSettingsStrings::of(AppLanguage language) {
    // Has to come before the other two, which are given its address. Statics are also destroyed in
    // the reverse order of their construction, so the Arabic table outlives the tables that point
    // to it.
    static const RstSettingsStrings arabic(AppLanguage::ar, nullptr);
    static const RstSettingsStrings english(AppLanguage::en, &arabic);
    static const RstSettingsStrings hebrew(AppLanguage::he, &arabic);
    // There is no default label, so a compiler that checks switches over enums can point here when
    // a language is added. A new language also needs its own static table above and its own column
    // in the rows.
    switch (language) {
    case AppLanguage::en: return english;
    case AppLanguage::he: return hebrew;
    case AppLanguage::ar: break;
    }
    // Reached for Arabic, and for a value outside the listed languages, so the function has a
    // table to return in every case.
    return arabic;
}

// Turns the code into a language and goes through the overload above, so both ways of asking share
// the same objects: of("he") returns the very table that of(AppLanguage::he) does.
const RstSettingsStrings &RstSettingsStrings::of(const QString &code) { return of(languageOf(code)); }

// Asks for the language at each call and remembers nothing. A caller that keeps the reference
// stays with the table chosen at that moment, so after a change of language it has to call again
// to get the other texts.
const RstSettingsStrings &RstSettingsStrings::current() { return of(TextTable::current()); }

// Looks the text up and then replaces one placeholder after another. With "name" set to "Terrace",
// the English "delete_area_confirm" becomes: Delete area "Terrace" and all its tables? A
// placeholder for which no value is given stays in the text as it is, braces included, and a value
// whose placeholder does not occur changes nothing. The placeholder has to be spelled alike in all
// three languages of a row, since the same values are used for each.
QString RstSettingsStrings::fmt(const QString &key, const QVariantMap &values) const {
    // A copy, so the replacements below leave the shared table untouched. The lookup already
    // includes the fallback; for an unknown key the text is the key itself, and the caller sees
    // that rather than an empty question.
    QString text = (*this)[key];
    // The map is walked in the order of its keys, and each round works on the result of the one
    // before. Every occurrence of a placeholder is replaced, not just the first. Text put in by a
    // round is not searched again in that same round, so a record that is itself named "{name}"
    // appears under that name and does not send the loop round again. Values are turned into text
    // by QVariant, so a number can be passed as well as a string.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        text.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value().toString());
    return text;
}

// Reads the keys from the same array the tables are built on, so the list cannot drift from them.
// It needs no table and does not depend on the language.
QStringList RstSettingsStrings::keys() { return keysOf(kRstSettingsTexts, int(std::size(kRstSettingsTexts))); }

}  // namespace kelu
