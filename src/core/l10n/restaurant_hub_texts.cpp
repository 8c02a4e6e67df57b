/*
 * Turns one list of rows into both the table of the page's texts and the getters that read it. A
 * getter such as lanPort() fetches its row by k_lanPort from table(), which builds the table at
 * the first call. Adding a text takes a row here and a declaration in the class.
 */
#include "core/l10n/restaurant_hub_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_RESTAURANT_HUB_TEXTS(X) \
    X(title, "المطعم — نقطة البيع الرئيسية", "Restaurant — main POS", "מסעדה — קופה ראשית") \
    X(floorComing, "المطعم يعمل على هذا الجهاز. شاشة الصالة قادمة في إصدار لاحق.", "The restaurant runs on this till. The floor screen comes in a later version.", "המסעדה פועלת בקופה זו. מסך האולם יגיע בגרסה מאוחרת יותר.") \
    X(lanPort, "منفذ الشبكة المحلية", "LAN port", "פורט רשת מקומית") \
    X(lanNotServing, "لا يعمل", "not serving", "לא פעיל") \
    X(pairedDevices, "الأجهزة المقترنة", "Paired devices", "מכשירים מצומדים") \
    X(connectedDevices, "الأجهزة المتصلة الآن", "Devices connected now", "מכשירים מחוברים כעת") \
    X(outboxPending, "بانتظار الإرسال إلى السحابة", "Waiting to be sent to the cloud", "ממתינים לשליחה לענן") \
    X(outboxErrors, "مرفوضة من السحابة", "Rejected by the cloud", "נדחו על ידי הענן") \
    X(terminalTitle, "جهاز شبكة محلية للمطعم", "Restaurant LAN device", "מכשיר רשת מקומית של המסעדה") \
    X(terminalBody, "هذا الجهاز يتبع نقطة البيع الرئيسية ويتصل بها عبر الشبكة المحلية.", "This device follows the main POS and connects to it over the local network.", "מכשיר זה עוקב אחר הקופה הראשית ומתחבר אליה ברשת המקומית.") \

// The blank line above has to stay: it closes the list, whose last row ends in a backslash.
KELU_TEXT_ROWS(KELU_RESTAURANT_HUB_TEXTS)

}  // namespace

const TextTable &RestaurantHubTexts::table() {
    static const TextTable rows(kRows);
    return rows;
}

#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString RestaurantHubTexts::name() { return table()[k_##name]; }
KELU_RESTAURANT_HUB_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
