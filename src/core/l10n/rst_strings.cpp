/*
 * Serves the restaurant screens' texts by string keys, from one constant array shared by an
 * Arabic, an English and a Hebrew table. of() and current() pick one of these tables, which are
 * built at the first request and then kept. withCount() and error() work on top of the plain
 * lookup by key: both can put a number in place of "{n}", and error() also turns a refusal's code
 * into a key and decides when the general message is the better answer. Texts with "{amount}" or
 * "{name}" are left for the caller to fill.
 */
#include "core/l10n/rst_strings.h"

#include "core/l10n/text_row.h"
#include "core/l10n/text_table.h"

#include <iterator>

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_RST_STRING_ROWS(X)                                                                                   \
    X("tables", "الطاولات", "Tables", "שולחנות")                                                                   \
    X("counter", "كاونتر", "Counter", "דלפק")                                                                      \
    X("takeaway", "سفري", "Takeaway", "טייק אוויי")                                                                \
    X("delivery", "توصيل", "Delivery", "משלוח")                                                                    \
    X("new_order", "طلب جديد", "New order", "הזמנה חדשה")                                                          \
    X("open_orders", "الطلبات المفتوحة", "Open orders", "הזמנות פתוחות")                                           \
    X("guests", "ضيوف", "guests", "סועדים")                                                                        \
    X("rsv_table_title", "طاولة محجوزة", "Reserved table", "שולחן שמור")                                          \
    X("rsv_confirm_arrival", "تأكيد وصول الحجز", "Confirm the guests' arrival", "אישור הגעת המוזמנים")            \
    X("rsv_open_without", "فتح دون الحجز", "Open without the reservation", "פתיחה ללא ההזמנה")                    \
    X("guest_count", "عدد الضيوف", "Number of guests", "מספר סועדים")                                             \
    X("open_table", "فتح الطاولة", "Open table", "פתיחת שולחן")                                                    \
    X("table", "طاولة", "Table", "שולחן")                                                                          \
    X("order", "طلب", "Order", "הזמנה")                                                                            \
    X("orders", "الطلبات", "Orders", "הזמנות")                                                                     \
    X("add_order", "إضافة طلب", "Add order", "הוספת הזמנה")                                                        \
    X("send_to_kitchen", "إرسال للمطبخ", "Send to kitchen", "שליחה למטבח")                                        \
    X("send", "إرسال", "Send", "שליחה")                                                                            \
    X("cart_empty", "اختر الأصناف", "Pick items", "בחרו פריטים")                            \
    X("search", "بحث عن صنف", "Search items", "חיפוש פריטים")                                                                          \
    X("all", "الكل", "All", "הכול")                                                                                \
    X("qty", "الكمية", "Qty", "כמות")                                                                              \
    X("note", "ملاحظة", "Note", "הערה")                                                                            \
    X("no_shift_warning", "لا توجد وردية مفتوحة. سيُسجَّل القبض على وردية تُفتح تلقائياً برصيد افتتاحي صفر.",      \
      "No open shift. This payment will go to a shift opened automatically with a zero opening float.",           \
      "אין משמרת פתוחה. התשלום יירשם במשמרת שתיפתח אוטומטית עם קופה פותחת אפס.")                                 \
    X("shift_on_main", "الوردية تُفتح وتُغلق من نقطة البيع الرئيسية؛ فواتير هذا الجهاز تُقبض عليها.",             \
      "The shift is opened and closed on the main POS; this device’s bills are taken on it.",                     \
      "המשמרת נפתחת ונסגרת בקופה הראשית; החשבונות של מכשיר זה נגבים בה.")                                         \
    X("show_keyboard", "إظهار لوحة المفاتيح", "Show keyboard", "הצגת מקלדת")                                      \
    X("hide_keyboard", "إخفاء لوحة المفاتيح", "Hide keyboard", "הסתרת מקלדת")                                     \
    X("seat", "مقعد", "Seat", "מושב")                                                                              \
    X("no_seat", "بلا مقعد", "No seat", "ללא מושב")                                                               \
    X("add", "إضافة", "Add", "הוספה")                                                                              \
    X("required", "إلزامي", "Required", "חובה")                                                                    \
    X("choose_up_to", "حتى", "up to", "עד")                                            \
    X("choose_at_least", "اختر {n} على الأقل", "Choose at least {n}", "בחר לפחות {n}")                             \
    X("open_bill", "الحساب المفتوح", "Open bill", "חשבון פתוח")                                                    \
    X("unposted", "غير مرحّل", "Not posted", "לא נרשם")                                                            \
    X("posted", "مرحّل", "Posted", "נרשם")                                                                         \
    X("subtotal", "المجموع الفرعي", "Subtotal", "סכום ביניים")                                                     \
    X("discount", "الخصم", "Discount", "הנחה")                                                                     \
    X("service_charge", "رسوم الخدمة", "Service charge", "דמי שירות")                                              \
    X("tax", "الضريبة", "Tax", "מס")                                                                               \
    X("total", "الإجمالي", "Total", "סה״כ")                                                                        \
    X("paid", "المدفوع", "Paid", "שולם")                                                                           \
    X("remaining", "المتبقي", "Remaining", "נותר")                                                                 \
    X("tip", "إكرامية", "Tip", "טיפ")                                                                              \
    X("change", "الباقي", "Change", "עודף")                                                                        \
    X("request_bill", "طلب الحساب", "Request bill", "בקשת חשבון")                                                 \
    X("print_bill", "طباعة الحساب", "Print bill", "הדפסת חשבון")                                                  \
    X("print_receipt", "طباعة الإيصال", "Print receipt", "הדפסת קבלה")                                           \
    X("print_payment_receipt", "إيصال الدفعة", "Payment receipt", "קבלת תשלום")               \
    X("receipt_sent", "أُرسل الإيصال إلى الطابعة", "Receipt sent to the printer", "הקבלה נשלחה למדפסת")          \
    X("receipt_failed", "لم يُطبع الإيصال", "The receipt was not printed", "הקבלה לא הודפסה")     \
    X("checkout", "الدفع", "Checkout", "תשלום")                                                                    \
    X("pay", "تسجيل الدفعة", "Record payment", "רישום תשלום")                                                                                  \
    X("pay_and_close", "دفع وإغلاق", "PAY & CLOSE", "שלם וסגור")                                                 \
    X("customer", "الزبون", "Customer", "לקוח")                                                                    \
    X("cash_customer", "زبون نقدي", "Walk-in customer", "לקוח מזדמן")                                                 \
    X("pick_customer", "اختيار زبون", "Choose customer", "בחירת לקוח")                                            \
    X("change_customer", "تغيير", "Change", "החלפה")                                         \
    X("close_on_credit", "إغلاق على الذمة", "Close on account", "סגירה בהקפה")                                    \
    X("credit_confirm", "سيُسجَّل المتبقي {amount} على ذمة {name}.",                                              \
      "The remaining {amount} will be charged to {name}'s account.", "היתרה {amount} תירשם בחשבון של {name}.")  \
    X("credit_over_limit", "يتجاوز سقف ذمة الزبون؛ لا يمكن الإغلاق على الذمة.", "This exceeds the customer's credit limit; it cannot be closed on account.", "זה חורג ממסגרת האשראי של הלקוח; לא ניתן לסגור בהקפה.")                                                                           \
    X("credit_warn", "يتجاوز سقف ذمة الزبون. متابعة على أي حال؟", "This exceeds the customer's credit limit. Continue anyway?", "זה חורג ממסגרת האשראי של הלקוח. להמשיך בכל זאת?")                                                                          \
    X("close_table", "إغلاق الطاولة", "Close table", "סגירת שולחן")                                               \
    X("back_to_ordering", "العودة إلى الطلبات", "Back to ordering", "חזרה להזמנות")                               \
    X("split_none", "الحساب كاملاً", "Whole bill", "כל החשבון")                                                          \
    X("split_items", "حسب الأصناف", "By items", "לפי פריטים")                                                     \
    X("split_seat", "حسب المقعد", "By seat", "לפי מושב")                                                           \
    X("split_amount", "مبلغ محدد", "By amount", "לפי סכום")                                                       \
    X("amount", "المبلغ", "Amount", "סכום")                                                                        \
    X("received", "المستلم", "Received", "התקבל")                                                                  \
    X("reference", "رقم العملية", "Reference no.", "מספר אסמכתא")                                                               \
    X("payments", "الدفعات", "Payments", "תשלומים")                                                                \
    X("void", "إبطال", "Void", "ביטול")                                                               \
    X("reason", "السبب", "Reason", "סיבה")                                                                         \
    X("cancel_item", "إلغاء الصنف", "Cancel item", "ביטול פריט")                                                  \
    X("cancel", "إلغاء", "Cancel", "ביטול")                                                                        \
    X("retry", "إعادة المحاولة", "Retry", "נסה שוב")                                                               \
    X("conn.lost_title", "انقطع الاتصال بنقطة البيع", "Connection to the POS lost", "החיבור לקופה אבד")           \
    X("conn.lost_body",                                                                                           \
      "لم يصل رد نقطة البيع، فنتيجة العملية غير معروفة. إعادة المحاولة آمنة: لن تُنفَّذ العملية مرتين. تحقق من "    \
      "شبكة Wi‑Fi؛ ما أدخلته لم يضع.",                                                                            \
      "The answer from the POS did not arrive, so the result is unknown. Retrying is safe: the operation is "     \
      "never applied twice. Check the Wi‑Fi; what you entered is kept.",                                          \
      "התשובה מהקופה לא הגיעה, ולכן התוצאה אינה ידועה. ניסיון חוזר בטוח: הפעולה לא תבוצע פעמיים. בדוק את "        \
      "ה‑Wi‑Fi; מה שהזנת נשמר.")                                                                                   \
    X("confirm", "تأكيد", "Confirm", "אישור")                                                                      \
    X("ok", "حسناً", "OK", "אישור")                                                                                \
    X("apply", "تطبيق", "Apply", "החל")                                                                            \
    X("received_short", "المبلغ المستلم أقل من المطلوب", "Received amount is less than the amount due", "הסכום שהתקבל נמוך מהסכום לתשלום")                                                                 \
    X("percent", "نسبة %", "Percent %", "אחוז %")                                                                  \
    X("fixed", "مبلغ ثابت", "Fixed amount", "סכום קבוע")                                                           \
    X("remove_service_charge", "إزالة رسوم الخدمة", "Remove service charge", "הסרת דמי שירות")                    \
    X("restore_service_charge", "إعادة رسوم الخدمة", "Restore service charge", "החזרת דמי שירות")              \
    X("transfer", "نقل الطاولة", "Move table", "העברת שולחן")                                                     \
    X("merge", "دمج الطاولات", "Merge tables", "איחוד שולחנות")                                                    \
    X("split_tables", "فصل الطاولات", "Split tables", "פיצול שולחנות")                                            \
    X("choose_table", "اختر الطاولة", "Choose a table", "בחר שולחן")                                               \
    X("mark_clean", "تم التنظيف", "Mark as clean", "סמן כנקי")                                                     \
    X("cancel_session", "إلغاء الطاولة", "Cancel table", "ביטול שולחן")                                           \
    X("mark_ready", "جاهز", "Mark ready", "סמן כמוכן")                                                             \
    X("deliver", "تسليم", "Deliver", "מסירה")                                                                      \
    X("pay_to_send", "ادفع لإرسال الطلب", "Pay to send the order", "שלם כדי לשלוח את ההזמנה")                     \
    X("unavailable", "غير متوفر", "Unavailable", "לא זמין")                                                       \
    X("mark_unavailable", "تعيين كغير متوفر", "Mark unavailable", "סמן כלא זמין")                                \
    X("mark_available", "تعيين كمتوفر", "Mark available", "סמן כזמין")                                            \
    X("sync_pending", "بانتظار المزامنة", "waiting to sync", "ממתינים לסנכרון")                                   \
    X("synced", "تمت المزامنة", "Synced", "מסונכרן")                                                               \
    X("printer_failed", "طابعة المطبخ لا تستجيب", "Kitchen printer is not responding", "מדפסת המטבח אינה מגיבה") \
    X("reprint", "إعادة طباعة", "Reprint", "הדפסה חוזרת")                                                          \
    X("q_sync_title", "مستندات المزامنة", "Sync documents", "מסמכי סנכרון")                                        \
    X("q_sync_now", "مزامنة الآن", "Sync now", "סנכרן עכשיו")                                                      \
    X("q_retry", "إعادة المحاولة", "Retry", "נסה שוב")                                                             \
    X("q_retry_all", "إعادة الكل", "Retry all", "נסה שוב הכול")                                                    \
    X("q_cancel", "إلغاء", "Cancel", "ביטול")                                                                      \
    X("q_cancel_all", "إلغاء الكل", "Cancel all", "ביטול הכול")                                                    \
    X("q_all_good", "لا مستندات متعثّرة. كل شيء أُرسل أو بانتظار دوره.",                                          \
      "No stuck documents. Everything was sent or is waiting its turn.",                                          \
      "אין מסמכים תקועים. הכול נשלח או ממתין לתורו.")                                                             \
    X("q_pending", "{n} بانتظار الإرسال", "{n} waiting to send", "{n} ממתינים לשליחה")                           \
    X("q_rejected", "رفضه الخادم", "Rejected by the server", "נדחה על ידי השרת")                                  \
    X("q_failed", "فشلت", "Failed", "נכשל")                                                                        \
    X("q_will_retry", "سيُعاد تلقائياً", "Will retry automatically", "יישלח שוב אוטומטית")                        \
    X("q_attempts", "المحاولات: {n}", "Attempts: {n}", "ניסיונות: {n}")                                            \
    X("q_print_title", "تذاكر لم تُطبع", "Tickets not printed", "כרטיסים שלא הודפסו")                             \
    X("q_no_print_failures", "لا تذاكر فاشلة.", "No failed tickets.", "אין כרטיסים שנכשלו.")                      \
    X("q_print_load_failed", "تعذّر تحميل التذاكر التي لم تُطبع", "Could not load the tickets not printed",          \
      "לא ניתן לטעון את הכרטיסים שלא הודפסו")                                                                     \
    X("q_sync_load_failed", "تعذّر تحميل مستندات المزامنة", "Could not load the sync documents",                   \
      "לא ניתן לטעון את מסמכי הסנכרון")                                                                            \
    X("q_cancel_all_confirm",                                                                                     \
      "إلغاء كل التذاكر الفاشلة؟ لن تُطبع، ويمكن طباعتها لاحقاً من «إعادة طباعة» في الطلب.",                      \
      "Cancel all failed tickets? They will not print; you can print them later with Reprint on the order.",      \
      "לבטל את כל הכרטיסים שנכשלו? הם לא יודפסו; אפשר להדפיס אותם מאוחר יותר בעזרת הדפסה חוזרת בהזמנה.")         \
    X("q_cancel_one_confirm", "إلغاء طباعة هذه التذكرة؟ يمكن طباعتها لاحقاً من «إعادة طباعة» في الطلب.",         \
      "Cancel printing this ticket? You can print it later with Reprint on the order.",                           \
      "לבטל את הדפסת הכרטיס? אפשר להדפיס אותו מאוחר יותר בעזרת הדפסה חוזרת בהזמנה.")                              \
    X("q_doc_invoice", "فاتورة", "Invoice", "חשבונית")                                                             \
    X("q_doc_bill", "حساب", "Bill", "חשבון")                                                                       \
    X("q_doc_session", "جلسة طاولة", "Table session", "ישיבת שולחן")                                              \
    X("q_doc_order", "طلب", "Order", "הזמנה")                                                                      \
    X("q_doc_reservation", "حجز", "Reservation", "הזמנת מקום")                                                     \
    X("q_doc_event", "سجل عمليات", "Activity log", "יומן פעולות")                                                  \
    X("q_doc_receipt", "سند قبض", "Receipt", "קבלה")                                                               \
    X("q_doc_qr", "طلب QR", "QR request", "בקשת QR")                                                               \
    X("q_doc_availability", "توفّر صنف", "Item availability", "זמינות פריט")                                       \
    X("q_ticket", "تذكرة #{n}", "Ticket #{n}", "כרטיס #{n}")                                                       \
    X("q_ticket_cancel", "إلغاء", "Cancellation", "ביטול")                                                         \
    X("q_table", "طاولة {n}", "Table {n}", "שולחן {n}")                                                            \
    X("q_order_no", "طلب #{n}", "Order #{n}", "הזמנה #{n}")                                                        \
    X("q_items", "{n} صنف", "{n} items", "{n} פריטים")                                                             \
    X("no_tables", "لا توجد طاولات في هذه الصالة", "No tables in this area", "אין שולחנות באזור זה")             \
    X("loading", "جارٍ التحميل…", "Loading…", "טוען…")                                                            \
    X("floor_load_failed", "تعذّر تحميل الطاولات", "Could not load the tables", "לא ניתן לטעון את השולחנות")       \
    X("session_load_failed", "تعذّر تحميل الجلسة", "Could not load the session", "לא ניתן לטעון את הישיבה")       \
    X("session_not_found", "لم يُعثر على هذه الجلسة", "This session was not found", "הישיבה לא נמצאה")        \
    X("checkout_load_failed", "تعذّر تحميل الحساب", "Could not load the bill", "לא ניתן לטעון את החשבון")         \
    X("bill_not_found", "لم يُعثر على هذا الحساب", "This bill was not found", "החשבון לא נמצא")                  \
    X("menu_load_failed", "تعذّر تحميل القائمة", "Could not load the menu", "לא ניתן לטעון את התפריט")             \
    X("logout", "تسجيل الخروج", "Log out", "התנתקות")                                                              \
    X("retail_screen", "شاشة البيع", "Sale screen", "מסך המכירה")                                                  \
    X("live_monitor", "المراقبة المباشرة", "Live monitor", "ניטור חי")                                             \
    X("rst_settings", "إعدادات المطعم", "Restaurant settings", "הגדרות המסעדה")                                    \
    X("prelim_tooltip", "كشف حساب", "كشف حساب", "كشف حساب")                                                    \
    X("invoice_no", "فاتورة رقم", "Invoice no.", "חשבונית מס׳")                                                    \
    X("done", "تم", "Done", "סיום")                                                                                \
    X("customer_name", "اسم الزبون", "Customer name", "שם הלקוח")                                                  \
    X("customer_mobile", "جوال الزبون", "Customer mobile", "נייד הלקוח")                                           \
    X("addition", "إضافة", "Addition", "תוספת")                                                                    \
    X("paid_mark", "مدفوع", "Paid", "שולם")                                                                        \
    X("waiter", "النادل", "Waiter", "מלצר")                                                                        \
    X("since", "منذ", "since", "מאז")                                                                              \
    X("min", "د", "min", "דק׳")                                                                                    \
    X("table.AVAILABLE", "متاحة", "Available", "פנוי")                                                             \
    X("table.RESERVED", "محجوزة", "Reserved", "שמור")                                                              \
    X("table.OCCUPIED", "مشغولة", "Occupied", "תפוס")                                                              \
    X("table.ORDERING", "طلبات", "Ordering", "בהזמנה")                                                             \
    X("table.WAITING_PAYMENT", "بانتظار الدفع", "Waiting payment", "ממתין לתשלום")                                 \
    X("table.CHECKOUT", "قيد الدفع", "Checkout", "בתשלום")                                                         \
    X("table.CLEANING", "تنظيف", "Cleaning", "בניקוי")                                                             \
    X("table.OUT_OF_SERVICE", "خارج الخدمة", "Out of service", "לא בשירות")                                        \
    X("type.DINE_IN", "صالة", "Dine-in", "ישיבה במקום")                                                            \
    X("type.TAKEAWAY", "سفري", "Takeaway", "טייק אוויי")                                                           \
    X("type.DELIVERY", "توصيل", "Delivery", "משלוח")                                                               \
    X("type.COUNTER", "كاونتر", "Counter", "דלפק")                                                                 \
    X("type.DINE_IN_TAKEAWAY", "سفري من الطاولة", "Takeaway from table", "טייק אוויי מהשולחן")                     \
    X("takeaway_line_hint", "يُغلَّف لا يُقدَّم، بسعر السفري وبلا رسوم خدمة", "Packed, not served: takeaway price, no service charge", "נארז ולא מוגש: מחיר טייק אוויי, ללא דמי שירות")   \
    X("order.NEW", "جديد", "New", "חדשה")                                                                          \
    X("order.CONFIRMED", "مؤكد", "Confirmed", "אושרה")                                                             \
    X("order.SENT_TO_KITCHEN", "في المطبخ", "In kitchen", "במטבח")                                                 \
    X("order.PREPARING", "قيد التحضير", "Preparing", "בהכנה")                                                      \
    X("order.PARTIALLY_READY", "جاهز جزئياً", "Partially ready", "מוכנה חלקית")                                    \
    X("order.READY", "جاهز", "Ready", "מוכנה")                                                                     \
    X("order.COMPLETED", "مكتمل", "Completed", "הושלמה")                                                           \
    X("order.CANCELLED", "ملغى", "Cancelled", "בוטלה")                                                             \
    X("kitchen.PENDING", "لم يُرسل", "Not sent", "לא נשלח")                                                        \
    X("kitchen.NONE", "—", "—", "—")                                                                               \
    X("kitchen.NEW", "جديد", "New", "חדש")                                                                         \
    X("kitchen.PREPARING", "قيد التحضير", "Preparing", "בהכנה")                                                    \
    X("kitchen.READY", "جاهز", "Ready", "מוכן")                                                                    \
    X("kitchen.CANCELLED", "ملغى", "Cancelled", "בוטל")                                                            \
    X("method.cash", "نقد", "Cash", "מזומן")                                                                       \
    X("method.card", "بطاقة", "Card", "כרטיס")                                                                     \
    X("method.wallet", "محفظة", "Wallet", "ארנק")                                                                  \
    X("method.other", "أخرى", "Other", "אחר")                                                                      \
    X("err.generic", "تعذّر إتمام العملية. لم يتغير شيء، يرجى المحاولة مرة أخرى.",                                 \
      "Unable to complete the operation. Nothing was changed. Please try again.",                                 \
      "לא ניתן להשלים את הפעולה. דבר לא השתנה, נסה שוב.")                                                         \
    X("err.NOT_AUTHORIZED", "ليست لديك صلاحية لهذه العملية.", "You are not allowed to do this.",                  \
      "אין לך הרשאה לפעולה זו.")                                                                                  \
    X("err.VALIDATION_FAILED", "البيانات غير مكتملة. راجعها ثم أعد المحاولة.",                                    \
      "Some details are missing. Please review and try again.", "חסרים פרטים. בדוק ונסה שוב.")                   \
    X("err.NOT_FOUND", "العنصر غير موجود. حدّث الشاشة ثم أعد المحاولة.", "Item not found. Refresh and try again.", \
      "הפריט לא נמצא. רענן ונסה שוב.")                                                                            \
    X("err.VERSION_CONFLICT", "عدّل زميل هذا العنصر قبلك. حُدّثت الشاشة، أعد المحاولة.",                          \
      "A colleague changed this first. The screen was refreshed, please try again.",                              \
      "עמית שינה זאת קודם. המסך רוענן, נסה שוב.")                                                                 \
    X("err.INVALID_TRANSITION", "هذه العملية غير متاحة في الحالة الحالية.", "This action is not available right now.", \
      "פעולה זו אינה זמינה כעת.")                                                                                 \
    X("err.SESSION_IN_CHECKOUT", "الحساب قيد الدفع. ألغِ الدفع أولاً لإضافة أصناف.",                               \
      "The bill is being paid. Cancel the payment first to add items.",                                           \
      "החשבון בתשלום. בטל קודם את התשלום כדי להוסיף פריטים.")                                                    \
    X("err.CUSTOMER_REQUIRED", "اختر زبوناً أولاً للإغلاق على الذمة.", "Choose a customer first to close on account.", \
      "בחר קודם לקוח כדי לסגור בהקפה.")                                                                           \
    X("err.SESSION_HAS_PAYMENTS", "على الطاولة دفعات مسجّلة. ألغِ الدفعات أولاً ثم ألغِ الطاولة.",               \
      "The table has recorded payments. Void them first, then cancel the table.",                                 \
      "בשולחן נרשמו תשלומים. בטל אותם קודם, ואז בטל את השולחן.")                                                  \
    X("err.TABLE_OCCUPIED", "الطاولة مشغولة.", "The table is occupied.", "השולחן תפוס.")                           \
    X("err.ITEM_LOCKED_PAID", "هذا الصنف مدفوع ولا يمكن تعديله.", "This item is paid and cannot be changed.",     \
      "פריט זה שולם ולא ניתן לשנותו.")                                                                            \
    X("err.ITEM_NOT_EDITABLE", "أُرسل الصنف للمطبخ. ألغِه ثم أضفه من جديد.",                                     \
      "The item was sent to the kitchen. Cancel it and add it again.", "הפריט נשלח למטבח. בטל אותו והוסף מחדש.") \
    X("err.PRODUCT_UNAVAILABLE", "الصنف غير متوفر حالياً.", "This item is currently unavailable.",                \
      "פריט זה אינו זמין כעת.")                                                                                   \
    X("err.OPTIONS_INVALID", "خيارات الصنف غير مكتملة.", "Item options are incomplete.", "אפשרויות הפריט חסרות.") \
    X("err.DISCOUNT_LIMIT_EXCEEDED", "الخصم يتجاوز الحد المسموح لك.", "The discount exceeds your limit.",         \
      "ההנחה חורגת מהמגבלה שלך.")                                                                                 \
    X("err.BILL_NOT_FULLY_PAID", "الحساب لم يُدفع بالكامل بعد.", "The bill is not fully paid yet.",              \
      "החשבון עדיין לא שולם במלואו.")                                                                             \
    X("err.OVERPAYMENT", "المبلغ أكبر من المتبقي.", "The amount is more than what remains.",                      \
      "הסכום גבוה מהיתרה.")                                                                                       \
    X("err.HUB_UNAVAILABLE", "نقطة البيع الرئيسية غير متصلة. تأكد أنها تعمل وعلى الشبكة نفسها.",                  \
      "The main POS is not reachable. Make sure it is running on the same network.",                              \
      "הקופה הראשית אינה זמינה. ודא שהיא פועלת באותה רשת.")                                                       \
    X("err.DEVICE_REVOKED", "أُوقف هذا الجهاز. راجع المدير.", "This device was disabled. See the manager.",       \
      "מכשיר זה הושבת. פנה למנהל.")                                                                               \
    X("err.USER_LOCKED", "أدخل رمزك للمتابعة.", "Enter your PIN to continue.", "הזן את הקוד שלך כדי להמשיך.")   \
    X("err.PIN_INVALID", "رمز المدير غير صحيح. المحاولات المتبقية: {n}", "Wrong manager PIN. Tries left: {n}",   \
      "קוד המנהל שגוי. ניסיונות שנותרו: {n}")                                                                     \
    X("err.PIN_LOCKED", "أُقفل رمز هذا الموظف بعد محاولات خاطئة. حاول بعد قليل.",                                  \
      "This staff member's PIN is locked after wrong tries. Try again shortly.",                                  \
      "הקוד של איש צוות זה ננעל לאחר ניסיונות שגויים. נסה שוב בעוד רגע.")

// Turns one row into one array element; the comma at the end separates the elements, and C++
// accepts one after the last element too. The order key, Arabic, English, Hebrew has to hold in
// each row: all four parts are string literals, so two swapped languages still compile and show up
// only on the screen. A row with three or five parts does not compile. The row "tip" becomes a
// TextRow of "tip" and its three texts, with "Tip" in the third place.
#define KELU_RST_STRING_ROW_(key, ar, en, he) TextRow{key, ar, en, he},
// Keys here are strings, not identifiers as in the text files with getters, because some hold dots
// and are put together at run time, as error() does with "err." and a code. The price is that the
// compiler notices neither a misspelt key nor two rows with the same one. Being constexpr, the
// array is ready before any code runs, so a table can be built even while other globals are being
// initialised. A new text needs only a row in the list, as std::size picks up the new length.
constexpr TextRow kRstTexts[] = {KELU_RST_STRING_ROWS(KELU_RST_STRING_ROW_)};

}  // namespace

// The base gets the rows with a separate count, which std::size works out at compile time; the
// cast turns its unsigned result into an int. The three tables get the same rows and differ in
// their language and in the arabic pointer. That pointer is the table to fall back on, so it is
// null for the Arabic table itself; in the other cases it has to point to a table that lives at
// least as long as this one.
RstStrings::RstStrings(AppLanguage language, const RstStrings *arabic)
    : KeyedTextTable(kRstTexts, int(std::size(kRstTexts)), language, arabic) {}

// Gives one of three shared tables and never a fresh one: two calls with the same language return
// the same object, and the reference can be kept until static objects are destroyed at exit. All
// three are built at the first call, whichever language it asks for, so later calls only go
// through the switch. C++ builds local statics once, even when several threads get here at the
// same time.
const RstStrings &RstStrings::of(AppLanguage language) {
    // Comes first because the two tables below take its address. Static objects are destroyed in
    // the reverse order of their construction, so at exit the Hebrew and English tables go before
    // the one they point to. It gets nullptr, as there is no further table behind it.
    static const RstStrings arabic(AppLanguage::ar, nullptr);
    static const RstStrings english(AppLanguage::en, &arabic);
    static const RstStrings hebrew(AppLanguage::he, &arabic);
    // There is no default label, so compilers that check a switch over an enum can warn here when
    // AppLanguage gains a language. Such a language needs a static table above and a case of its
    // own; until then it is given the Arabic texts.
    switch (language) {
    case AppLanguage::en: return english;
    case AppLanguage::he: return hebrew;
    // Arabic leaves the switch and does not return from it, so that the one return at the end
    // serves both this case and a value that matches no case. Without that return the function
    // would have a path that ends with no result.
    case AppLanguage::ar: break;
    }
    return arabic;
}

// Only translates the code and hands over to the overload above, so a code and the matching
// AppLanguage value lead to the same object. The rule for codes that name no known language sits
// in languageOf, and a change there reaches the callers of this overload without an edit here.
const RstStrings &RstStrings::of(const QString &code) { return of(languageOf(code)); }

// Asks for the language anew at each call and keeps nothing, so after a change of language the
// next call gives the other table. A reference taken before the change still points to the table
// of the old language: a screen that stores the result has to fetch it again to follow.
// TextTable::current() is also what the getters of the other text classes go by, so both kinds of
// text change together.
const RstStrings &RstStrings::current() { return of(TextTable::current()); }

// Builds the message for a refused operation: it looks up the text of the code, fills in the
// number from details if there is one, and turns to the general text if the code has no text or a
// needed number is lacking. In the English table PIN_INVALID with {"remaining": 2} gives "Wrong
// manager PIN. Tries left: 2". The same code with empty details gives the text of err.generic, and
// so does a code that has no row. TABLE_OCCUPIED gives "The table is occupied." with or without
// details.
QString RstStrings::error(const QString &code, const nlohmann::ordered_json &details) const {
    // Uses find() and not operator[], because an empty optional tells that there is no text, while
    // operator[] gives a plain QString that would be shown as if it were a message. The code is
    // joined as it came: an empty one makes the key "err.", which has no row and so ends at the
    // general text, and the code "generic" leads to err.generic directly. As the prefix is put in
    // front each time, keys of other groups, such as conn.lost_title, cannot be reached from here.
    const std::optional<QString> text = find(QStringLiteral("err.") + code);
    // The general text tells the user that nothing was changed. A code that can also come back
    // when the operation may have been carried out therefore needs a row of its own, or the
    // message would claim too much; conn.lost_body is worded for such an unknown result. The row
    // err.generic has to stay in the list and free of "{n}", as both fallbacks of this method
    // return it as it stands.
    if (!text) return (*this)[QStringLiteral("err.generic")];
    // Details of another kind, such as null, an array or a string, are not treated as an error.
    // They skip this block and go on to the check for a leftover "{n}", just as an object without
    // "remaining" does. So SESSION_IN_CHECKOUT with null details still gives its own text.
    if (details.is_object()) {
        // Looks the field up with find(), since its absence is a normal case here: on a const JSON
        // object operator[] with an absent key is undefined behaviour, and at() would throw.
        // "remaining" is the one field that is read, so a number under another name does not reach
        // the text.
        auto remaining = details.find("remaining");
        // The order of the two tests matters, as an iterator equal to end() must not be
        // dereferenced. The second test lets signed and unsigned integers through, also 0, which
        // gives "Tries left: 0"; 2.5, 2.0, "2" and null are turned away, and the text then counts
        // as lacking its number. It also keeps get() from throwing on a string. The replacing is
        // done on a copy, because text is const. In a text without "{n}" there is nothing to
        // replace, so an extra "remaining" changes nothing.
        if (remaining != details.end() && remaining->is_number_integer())
            return QString(*text).replace(QStringLiteral("{n}"), QString::number(remaining->get<long long>()));
    }
    // A text that needs a number the refusal did not carry is not shown half filled.
    if (text->contains(QStringLiteral("{n}"))) return (*this)[QStringLiteral("err.generic")];
    // Reached only with a text that is complete as it stands: a code without a text has left at
    // the top, and a text with an open "{n}" just before. The optional is therefore sure to hold a
    // value here, and this method does not return a bare "{n}" on any path.
    return *text;
}

// For texts with a place for a number: in English, "q_pending" with 3 gives "3 waiting to send"
// and "q_ticket" with 12 gives "Ticket #12". Unlike error(), it has no general text to turn to: n
// is put in whatever its value, a negative one with its sign, and a text without "{n}" comes back
// unchanged. The words around the number stay the same for each n. As n is an integer, "q_table"
// can be filled here only for a table that goes by a number.
QString RstStrings::withCount(const QString &key, long long n) const {
    // operator[] hands back a QString that belongs to this call, so replace() edits that one and
    // the shared table keeps its "{n}" for the next caller. Each occurrence in the text is
    // replaced, not just the first. QString::number does not follow the locale and does not group
    // digits, so 12000 is written as 12000 in the Arabic and Hebrew texts too.
    return (*this)[key].replace(QStringLiteral("{n}"), QString::number(n));
}

// Needs neither a table nor a language: it reads the row array itself, so it can be called before
// of() and gives the same list whatever language is current. The array and count are the same pair
// that the constructor passes on, which keeps this list and the tables in step when rows are added
// or removed.
QStringList RstStrings::keys() { return keysOf(kRstTexts, int(std::size(kRstTexts))); }

}  // namespace kelu
