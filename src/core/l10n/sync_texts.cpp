/*
 * Holds what the user reads about syncing: its controls and state, the list of documents not yet
 * uploaded, and the reasons for a failed catalog download. A getter goes through table(), which
 * converts the constant rows at the first call, and returns the row's text in the current
 * language. Some texts depend on each other: unsyncedHint quotes unsyncedWaiting and
 * unsyncedFailed word for word in all three languages, so changing one of those labels means
 * changing the quote too.
 */
#include "core/l10n/sync_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew. "{site}" stands for the vendor's web site;
// %1 and %2 are the arguments of a formatted text, in the order of its parameters.
#define KELU_SYNC_TEXTS(X) \
    X(autoSync, "المزامنة التلقائية", "Automatic sync", "סנכרון אוטומטי") \
    X(syncNow, "مزامنة الآن", "Sync now", "סנכרן עכשיו") \
    X(lastSync, "آخر مزامنة", "Last sync", "סנכרון אחרון") \
    X(neverSynced, "لم تتم بعد", "Not yet", "עדיין לא") \
    X(pendingInvoices, "فواتير بانتظار الإرسال", "Invoices pending upload", "חשבוניות הממתינות להעלאה") \
    X(storedPromotions, "العروض المخزّنة", "Stored promotions", "מבצעים שמורים") \
    X(storedTemplates, "قوالب الطباعة", "Print templates", "תבניות הדפסה") \
    X(syncFailed, "تعذّرت المزامنة — ستُعاد المحاولة تلقائياً.", "Sync failed — it will retry automatically.", "הסנכרון נכשל — ינוסה שוב אוטומטית.") \
    X(syncHint, "الفواتير غير المُرسلة تُزامَن تلقائياً عند توفّر الاتصال.", "Unsent invoices sync automatically when a connection is available.", "חשבוניות שלא נשלחו יסונכרנו אוטומטית כשיהיה חיבור.") \
    X(unsyncedDocsTitle, "مستندات غير مُزامَنة", "Unsynced documents", "מסמכים שלא סונכרנו") \
    X(unsyncedNone, "تمت مزامنة جميع المستندات", "All documents are synced", "כל המסמכים סונכרנו") \
    X(unsyncedWaiting, "بانتظار المزامنة", "Waiting to sync", "ממתין לסנכרון") \
    X(unsyncedFailed, "تعذّرت المزامنة", "Sync failed", "הסנכרון נכשל") \
    X(unsyncedHint, "المستندات «بانتظار المزامنة» تُعاد محاولة إرسالها تلقائياً عند توفر الاتصال. أما «تعذّرت المزامنة» فقد رفضها الخادم — راجع السبب المعروض.", "\"Waiting to sync\" documents are retried automatically when a connection is available. \"Sync failed\" ones were rejected by the server — check the shown reason.", "מסמכים במצב \"ממתין לסנכרון\" נשלחים שוב אוטומטית כשיש חיבור. מסמכים במצב \"הסנכרון נכשל\" נדחו על ידי השרת — בדוק את הסיבה המוצגת.") \
    X(docInvoice, "فاتورة", "Invoice", "חשבונית") \
    X(docReturn, "مرتجع", "Return", "החזרה") \
    X(docReceipt, "سند قبض", "Receipt", "קבלה") \
    X(syncAlreadyRunning, "المزامنة جارية بالفعل", "A sync is already running", "סנכרון כבר פועל") \
    X(syncTimedOut, "استغرق تنزيل الكتالوج وقتاً أطول من المسموح فأُوقف؛ بقي الكتالوج كما كان وستُعاد المحاولة لاحقاً.", "The catalog download took longer than allowed and was stopped; the catalog stays as it was and it will be tried again later.", "הורדת הקטלוג נמשכה יותר מהמותר ונעצרה; הקטלוג נשאר כפי שהיה וינוסה שוב מאוחר יותר.") \
    X(syncUnreadable, "تعذّرت قراءة ردّ الخادم على تنزيل الكتالوج فلم يُكتب منه شيء؛ بقي الكتالوج كما كان وستُعاد المحاولة لاحقاً.", "The server's reply to the catalog download could not be read, so nothing of it was written; the catalog stays as it was and it will be tried again later.", "לא ניתן היה לקרוא את תשובת השרת להורדת הקטלוג ולכן דבר ממנה לא נכתב; הקטלוג נשאר כפי שהיה וינוסה שוב מאוחר יותר.") \

// Expands to kRows, the indices 0 (autoSync) to 19 (syncUnreadable) and a compile-time check that
// the array has kRowCount = 20 entries. Commas inside the quoted texts do not split a row, as the
// preprocessor treats a string literal as one token.
KELU_TEXT_ROWS(KELU_SYNC_TEXTS)

}  // namespace

const TextTable &SyncTexts::table() {
    // Built on first use and not at program start, so an area whose texts are not asked for costs
    // no conversion.
    static const TextTable rows(kRows);
    return rows;
}

// Returning QString from the table's const reference shares the text data instead of copying the
// characters.
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString SyncTexts::name() { return table()[k_##name]; }
KELU_SYNC_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
