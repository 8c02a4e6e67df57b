/*
 * Holds the wording of the live monitor in Arabic, English and Hebrew and hands out one shared,
 * read-only table per language. The rows sit in a single constant array, and each table is a view
 * of it for its own language, so a text and its translations are edited side by side. Callers come
 * in through one of the two lookups; the one taking a language code turns it into a language and
 * passes it to the other, which owns the tables. The Arabic table has to exist before the other
 * two, which keep it as their fallback.
 */
#include "features/rst_desk/rst_live_strings.h"

#include "core/l10n/text_row.h"

#include <iterator>

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
constexpr TextRow kRstLiveTexts[] = {
    {"title", "المتابعة الحية", "Live monitor", "מעקב חי"},
    {"tab_open", "حسابات مفتوحة", "Open bills", "חשבונות פתוחים"},
    {"tab_unposted", "لم تُرحَّل", "Unposted", "לא נרשמו"},
    {"tab_qr", "طلبات QR", "QR requests", "בקשות QR"},
    {"col_table", "الطاولة", "Table", "שולחן"},
    {"col_type", "نوع الطلب", "Order type", "סוג הזמנה"},
    {"col_guests", "الضيوف", "Guests", "סועדים"},
    {"col_total", "الإجمالي", "Total", "סה\"כ"},
    {"col_paid", "المدفوع", "Paid", "שולם"},
    {"col_remaining", "المتبقي", "Remaining", "יתרה"},
    {"col_opened_at", "فُتحت", "Opened", "נפתח"},
    {"col_status", "الحالة", "Status", "סטטוס"},
    {"col_kind", "النوع", "Kind", "סוג"},
    {"col_items", "الأصناف", "Items", "פריטים"},
    {"col_date", "الوقت", "Time", "שעה"},
    {"open_empty", "لا حسابات مفتوحة الآن", "No open bills right now", "אין חשבונות פתוחים כרגע"},
    {"unposted_empty", "كل الحسابات المدفوعة مرحَّلة", "All paid bills are posted", "כל החשבונות ששולמו נרשמו"},
    {"unposted_hint", "حسابات مدفوعة ومطبوعة رفض النظام ترحيلها (فترة مقفلة، صنف معطَّل…). لا تُفقد: عالج السبب ثم أعد المحاولة.", "Paid, printed bills the system refused to post (locked period, disabled item…). Nothing is lost: fix the cause, then retry.", "חשבונות ששולמו והודפסו אך המערכת סירבה לרשום (תקופה נעולה, פריט מושבת…). דבר לא אבד: תקנו את הסיבה ונסו שוב."},
    {"retry", "إعادة المحاولة", "Retry", "נסה שוב"},
    {"retried", "تم ترحيل الحساب", "Bill posted", "החשבון נרשם"},
    {"retry_failed", "تعذّر الترحيل", "Posting failed", "הרישום נכשל"},
    {"failed_at", "فشل في", "Failed at", "נכשל ב"},
    {"qr_empty", "لا طلبات QR", "No QR requests", "אין בקשות QR"},
    {"offline", "المتابعة الحية تحتاج اتصالاً بالإنترنت", "Live monitoring needs an internet connection", "המעקב החי דורש חיבור לאינטרנט"},
    {"no_account", "لا حساب مرتبط بهذا الجهاز", "No account is linked to this device", "אין חשבון מקושר למכשיר זה"},
    {"refresh", "تحديث", "Refresh", "רענון"},
    {"updated_at", "آخر تحديث", "Last update", "עדכון אחרון"},
    {"reject_reason", "سبب الرفض", "Reject reason", "סיבת הדחייה"},
    {"type.DINE_IN", "صالة", "Dine-in", "במקום"},
    {"type.TAKEAWAY", "سفري", "Takeaway", "טייק אוויי"},
    {"type.DELIVERY", "توصيل", "Delivery", "משלוח"},
    {"type.COUNTER", "كاونتر", "Counter", "דלפק"},
    {"bill.DRAFT", "مفتوح", "Open", "פתוח"},
    {"bill.UNPOSTED", "مدفوع بانتظار الترحيل", "Paid, awaiting posting", "שולם, ממתין לרישום"},
    {"bill.POSTING", "قيد الترحيل", "Posting", "בתהליך רישום"},
    {"bill.POSTED", "مرحَّل", "Posted", "נרשם"},
    {"qr_kind.ORDER", "طلب", "Order", "הזמנה"},
    {"qr_kind.CALL_WAITER", "نداء موظف", "Call employee", "קריאה למלצר"},
    {"qr_kind.REQUEST_BILL", "طلب الحساب", "Bill request", "בקשת חשבון"},
    {"qr_status.SUBMITTED", "بانتظار نقطة البيع", "Waiting for POS", "ממתין לקופה"},
    {"qr_status.DELIVERED_TO_POS", "وصل نقطة البيع", "Reached POS", "הגיע לקופה"},
    {"qr_status.ACCEPTED", "مقبول", "Accepted", "התקבל"},
    {"qr_status.REJECTED", "مرفوض", "Rejected", "נדחה"},
    {"qr_status.EXPIRED", "انتهت مهلته", "Expired", "פג תוקף"},
};

}  // namespace

// The row count comes from the array itself, so an added row needs no other edit here. A null
// fallback is passed only for the Arabic table, which is the end of the chain.
RstLiveStrings::RstLiveStrings(AppLanguage language, const RstLiveStrings *arabic)
    : KeyedTextTable(kRstLiveTexts, int(std::size(kRstLiveTexts)), language, arabic) {}

// The tables are built on the first call, whichever language it asks for, and then live until the
// program ends, so a caller may keep the reference as a member.
const RstLiveStrings &RstLiveStrings::of(AppLanguage language) {
    // Must stay the first of the three: the next two take its address, and statics are destroyed
    // in reverse order, so it also outlives them.
    static const RstLiveStrings arabic(AppLanguage::ar, nullptr);
    static const RstLiveStrings english(AppLanguage::en, &arabic);
    static const RstLiveStrings hebrew(AppLanguage::he, &arabic);
    // Arabic leaves the switch and shares the final return with any value that matches no case, so
    // a reference to a real table always comes back.
    switch (language) {
    case AppLanguage::en: return english;
    case AppLanguage::he: return hebrew;
    case AppLanguage::ar: break;
    }
    return arabic;
}

const RstLiveStrings &RstLiveStrings::of(const QString &code) { return of(languageOf(code)); }

// Reads the rows directly, so asking for the keys builds none of the tables.
QStringList RstLiveStrings::keys() { return keysOf(kRstLiveTexts, int(std::size(kRstLiveTexts))); }

}  // namespace kelu
