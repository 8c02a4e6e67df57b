/*
 * Holds the restaurant screens' texts as rows of key, Arabic, English and Hebrew, and serves them
 * through three shared tables, one per language. A caller picks a table with of(), by language or
 * by code, and then looks up keys in it; error() adds a prefix and a general message for error
 * codes. The lookup itself, with its fallback to Arabic, comes from KeyedTextTable. The tables are
 * built together on the first call of of() and are not changed by the code here afterwards. Keys
 * are matched exactly, so they must stay equal to the strings the screens build.
 */
#include "core/l10n/lan_strings.h"

#include "core/l10n/text_row.h"

#include <iterator>

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew. The screens join "approve_body", "seconds",
// "support_ok" and the "call." texts with values; the texts themselves hold no placeholder.
constexpr TextRow kLanTexts[] = {
    // Restore of open tables from the cloud
    {"restore", "استعادة الطاولات المفتوحة من السحابة", "Restore open tables from the cloud", "שחזור שולחנות פתוחים מהענן"},
    {"restore_body", "استخدم هذا على جهاز بديل بعد تعطّل نقطة البيع الرئيسية. تعود الطاولات والطلبات والفواتير والمدفوعات كما كانت عند آخر مزامنة؛ وما لم تتم مزامنته قبل العطل يُفقد، فراجع الطاولات مع الموظفين. لا تُعِد تشغيل الجهاز القديم بعد ذلك.", "Use this on a replacement device after the main point of sale fails. Tables, orders, bills and payments come back as last synced; anything not synced before the failure is lost, so review tables with staff. Do not turn the old device back on afterwards.", "השתמש בזה במכשיר חלופי לאחר שהקופה הראשית נכשלה. שולחנות, הזמנות, חשבונות ותשלומים חוזרים כפי שסונכרנו לאחרונה; מה שלא סונכרן לפני התקלה אובד, לכן עבור על השולחנות עם הצוות. אל תפעיל שוב את המכשיר הישן לאחר מכן."},
    {"restore_go", "استعادة", "Restore", "שחזר"},
    {"restore_done", "تمت استعادة الطاولات المفتوحة", "Open tables restored", "השולחנות הפתוחים שוחזרו"},
    {"restore_busy", "يوجد على هذا الجهاز طاولات مفتوحة. الاستعادة تعمل على جهاز فارغ فقط", "This device already has open tables. Restore works on an empty device only", "במכשיר זה כבר יש שולחנות פתוחים. השחזור פועל רק במכשיר ריק"},
    {"restore_none", "لا توجد طاولات مفتوحة في السحابة", "No open tables in the cloud", "אין שולחנות פתוחים בענן"},
    {"restore_fail", "تعذّرت الاستعادة. تحقّق من اتصال الإنترنت", "Restore failed. Check the internet connection", "השחזור נכשל. בדוק את החיבור לאינטרנט"},

    // Hub health on the main point of sale
    {"firewall_missing", "جدار حماية Windows يمنع أجهزة النُدُل والمطبخ من الوصول إلى نقطة البيع هذه.", "Windows Firewall is blocking waiter and kitchen devices from reaching this point of sale.", "חומת האש של Windows חוסמת את מכשירי המלצרים והמטבח מלהגיע לקופה זו."},
    {"firewall_allow", "سماح", "Allow", "אפשר"},
    {"hub_off", "خادم الشبكة المحلية لا يعمل على هذا الجهاز", "The local network server is not running on this device", "שרת הרשת המקומית אינו פועל במכשיר זה"},
    {"hub_not_running", "خادم الربط لا يعمل على هذا الجهاز. أعد فتح صالة المطعم على نقطة البيع الرئيسية (أندرويد أو ويندوز؛ iPhone/iPad لا يكون جهازاً رئيسياً)", "The pairing server is not running on this device. Reopen the restaurant floor on the main point of sale (Android or Windows; an iPhone/iPad cannot be the main device)", "שרת הצימוד אינו פועל במכשיר זה. פתח מחדש את אולם המסעדה בקופה הראשית (אנדרואיד או Windows; iPhone/iPad אינו יכול להיות המכשיר הראשי)"},
    {"battery", "الاستثناء من تحسين البطارية", "Battery optimisation exemption", "פטור מאופטימיזציית סוללה"},
    {"battery_ok", "التطبيق مستثنى من تحسين البطارية", "The app is exempt from battery optimisation", "האפליקציה פטורה מאופטימיזציית סוללה"},
    {"battery_hint", "اسمح للتطبيق بالعمل في الخلفية من إعدادات البطارية لتبقى الأجهزة متصلة", "Allow the app to run in the background in battery settings so devices stay connected", "אפשר לאפליקציה לפעול ברקע בהגדרות הסוללה כדי שהמכשירים יישארו מחוברים"},

    // Report to support ("support_ok" is followed by the report number)
    {"support", "إرسال تقرير إلى الدعم", "Send a report to support", "שליחת דוח לתמיכה"},
    {"support_body", "يرسل سجل التطبيق وحالة المزامنة إلى الدعم. لا تُرسل كلمات المرور ولا الرموز ولا بيانات الزبائن.", "Sends the app log and sync status to support. No passwords, codes, or customer data are sent.", "שולח לתמיכה את יומן האפליקציה ואת מצב הסנכרון. סיסמאות, קודים ונתוני לקוחות אינם נשלחים."},
    {"support_note", "صِف المشكلة (اختياري)", "Describe the problem (optional)", "תאר את הבעיה (לא חובה)"},
    {"support_send", "إرسال", "Send", "שלח"},
    {"support_ok", "أُرسل التقرير. رقمه", "Report sent. Number", "הדוח נשלח. מספר"},
    {"support_fail", "تعذّر إرسال التقرير. تحقّق من اتصال الإنترنت", "Could not send the report. Check the internet connection", "לא ניתן לשלוח את הדוח. בדוק את החיבור לאינטרנט"},

    // Floor map editor
    {"map_editor", "تعديل مخطط الصالة", "Edit floor map", "עריכת מפת האולם"},
    {"map_load_failed", "تعذّر تحميل مخطط الصالة", "Could not load the floor map", "לא ניתן לטעון את מפת האולם"},
    {"map_hint", "اسحب الطاولة لنقلها. انقر على الطاولة لتعديل رقمها وعدد مقاعدها.", "Drag a table to move it. Tap a table to edit its number and seats.", "גרור שולחן כדי להזיז אותו. הקש על שולחן כדי לערוך את המספר והמושבים."},
    {"map_add", "طاولة جديدة", "New table", "שולחן חדש"},
    {"map_save", "حفظ المخطط", "Save map", "שמור מפה"},
    {"map_saved", "تم حفظ المخطط", "Map saved", "המפה נשמרה"},
    {"map_conflict", "عُدِّل المخطط من جهاز آخر. حُمِّلت أحدث نسخة؛ أعد تعديلك.", "The map was changed elsewhere. The latest version was loaded; redo your change.", "המפה שונתה במקום אחר. נטענה הגרסה העדכנית; בצע שוב את השינוי."},
    {"map_offline", "تعديل المخطط يتطلب اتصالاً بالإنترنت", "Editing the map needs an internet connection", "עריכת המפה דורשת חיבור לאינטרנט"},
    {"map_number", "رقم الطاولة", "Table number", "מספר שולחן"},
    {"map_capacity", "المقاعد", "Seats", "מושבים"},
    {"map_round", "دائرية", "Round", "עגול"},
    {"map_delete", "حذف الطاولة", "Delete table", "מחק שולחן"},
    {"map_busy", "على هذه الطاولة جلسة نشطة ولا يمكن حذفها", "This table has an active session and cannot be deleted", "לשולחן זה יש ישיבה פעילה ולא ניתן למחוק אותו"},
    {"map_dup", "رقم الطاولة مكرر", "Duplicate table number", "מספר שולחן כפול"},
    {"map_unsaved", "لديك تغييرات غير محفوظة. هل تريد المغادرة دون حفظ؟", "You have unsaved changes. Leave without saving?", "יש לך שינויים שלא נשמרו. לצאת בלי לשמור?"},
    {"discard", "المغادرة دون حفظ", "Leave without saving", "צא בלי לשמור"},

    // Restaurant reports ("rep." + report key)
    {"reports", "تقارير المطعم", "Restaurant reports", "דוחות המסעדה"},
    {"rep_offline", "التقارير تحتاج اتصالاً بالإنترنت", "Reports need an internet connection", "הדוחות דורשים חיבור לאינטרנט"},
    {"rep_empty", "لا بيانات في هذه الفترة", "No data for this period", "אין נתונים לתקופה זו"},
    {"rep.order-types", "المبيعات حسب نوع الطلب", "Sales by order type", "מכירות לפי סוג הזמנה"},
    {"rep.waiters", "حسب النادل", "By waiter", "לפי מלצר"},
    {"rep.tables", "حسب الطاولة", "By table", "לפי שולחן"},
    {"rep.stations", "حسب محطة المطبخ", "By kitchen station", "לפי עמדת מטבח"},
    {"rep.options", "خيارات الأصناف", "Item options", "תוספות לפריטים"},
    {"rep.tips", "الإكراميات", "Tips", "טיפים"},
    {"rep.discounts", "الخصومات", "Discounts", "הנחות"},
    {"rep.cancellations", "الإلغاءات", "Cancellations", "ביטולים"},
    {"rep.kitchen-performance", "أداء المطبخ (دقائق)", "Kitchen performance (minutes)", "ביצועי המטבח (בדקות)"},
    {"rep.open-bills", "فواتير مفتوحة (غير مُرحَّلة)", "Open bills (not posted)", "חשבונות פתוחים (לא נרשמו)"},

    // Manager approval
    {"approval_title", "موافقة المدير", "Manager approval", "אישור מנהל"},
    {"approval_body", "يتطلب هذا الإجراء مديراً. يُدخل المدير رمزه السري للمتابعة.", "This action needs a manager. The manager enters their PIN to continue.", "פעולה זו דורשת מנהל. המנהל מזין את הקוד האישי שלו כדי להמשיך."},
    {"approval_none", "لا يوجد موظف لديه رمز سري. عيّن رمزاً للمدير من لوحة التحكم (المستخدمون ← الرمز السري).", "No staff member has a PIN. Set one for the manager from the control panel (Users → PIN).", "לאף איש צוות אין קוד אישי. הגדר קוד למנהל מלוח הבקרה (משתמשים ← קוד אישי)."},

    // Reservations ("rsv." + reservation status)
    {"reservations", "الحجوزات", "Reservations", "הזמנות מקום"},
    {"rsv_empty", "لا حجوزات في هذا اليوم", "No reservations on this day", "אין הזמנות מקום ביום זה"},
    {"rsv_load_failed", "تعذّر تحميل الحجوزات", "Could not load the reservations", "לא ניתן לטעון את הזמנות המקום"},
    {"rsv_new", "حجز جديد", "New reservation", "הזמנת מקום חדשה"},
    {"rsv_name", "اسم الزبون", "Customer name", "שם הלקוח"},
    {"rsv_phone", "الهاتف", "Phone", "טלפון"},
    {"rsv_time", "الوقت", "Time", "שעה"},
    {"rsv_guests", "الضيوف", "Guests", "סועדים"},
    {"rsv_table", "الطاولة", "Table", "שולחן"},
    {"rsv_any_table", "تُحدَّد عند الحضور", "Decide on arrival", "ייקבע בהגעה"},
    {"rsv_note", "ملاحظة", "Note", "הערה"},
    {"rsv_seat", "إجلاس", "Seat", "הושב"},
    {"rsv_confirm", "تأكيد", "Confirm", "אשר"},
    {"rsv_no_show", "لم يحضر", "No-show", "לא הגיע"},
    {"rsv_cancel", "إلغاء الحجز", "Cancel reservation", "בטל הזמנת מקום"},
    {"rsv.PENDING", "بانتظار التأكيد", "Pending", "ממתינה"},
    {"rsv.CONFIRMED", "مؤكد", "Confirmed", "מאושרת"},
    {"rsv.SEATED", "جلس", "Seated", "הושבו"},
    {"rsv.NO_SHOW", "لم يحضر", "No-show", "לא הגיע"},
    {"rsv.CANCELLED", "ملغى", "Cancelled", "בוטלה"},
    {"rsv.COMPLETED", "اكتمل", "Completed", "הושלמה"},
    {"save", "حفظ", "Save", "שמור"},

    // Delivery ("dlv." + delivery status)
    {"deliveries", "التوصيل", "Delivery", "משלוחים"},
    {"dlv_empty", "لا طلبات توصيل مفتوحة", "No open delivery orders", "אין הזמנות משלוח פתוחות"},
    {"dlv_zone", "منطقة التوصيل", "Delivery zone", "אזור משלוח"},
    {"dlv_fee", "رسوم التوصيل", "Delivery fee", "דמי משלוח"},
    {"dlv_address", "عنوان التوصيل", "Delivery address", "כתובת למשלוח"},
    {"dlv_address_required", "أدخل عنوان التوصيل", "Enter the delivery address", "הזן כתובת למשלוח"},
    {"dlv_no_address", "بلا عنوان", "No address", "ללא כתובת"},
    {"dlv_driver", "إسناد سائق", "Assign driver", "שיבוץ שליח"},
    {"dlv_no_drivers", "لا سائقين متاحين (تحتاج القائمة اتصالاً بالإنترنت)", "No drivers available (the list needs an internet connection)", "אין שליחים זמינים (הרשימה דורשת חיבור לאינטרנט)"},
    {"dlv_load_failed", "تعذّر تحميل طلبات التوصيل", "Could not load delivery orders", "לא ניתן לטעון את הזמנות המשלוח"},
    {"dlv_retry", "إعادة المحاولة", "Retry", "נסה שוב"},
    {"dlv_next", "المرحلة التالية", "Next stage", "לשלב הבא"},
    {"dlv.NEW", "جديد", "New", "חדשה"},
    {"dlv.CONFIRMED", "مؤكد", "Confirmed", "מאושרת"},
    {"dlv.PREPARING", "قيد التحضير", "Preparing", "בהכנה"},
    {"dlv.READY_FOR_DELIVERY", "جاهز للتوصيل", "Ready for delivery", "מוכנה למשלוח"},
    {"dlv.ASSIGNED", "مُسند لسائق", "Driver assigned", "שובץ שליח"},
    {"dlv.OUT_FOR_DELIVERY", "في الطريق", "On the way", "בדרך"},
    {"dlv.DELIVERED", "تم التسليم", "Delivered", "נמסרה"},

    // Incoming customer orders and calls ("call." + call type, "reason." + rejection reason)
    {"incoming", "الطلبات الواردة", "Incoming orders", "הזמנות נכנסות"},
    {"incoming_empty", "لا طلبات واردة", "No incoming orders", "אין הזמנות נכנסות"},
    {"incoming_load_failed", "تعذّر تحميل الطلبات الواردة", "Could not load the incoming orders", "לא ניתן לטעון את ההזמנות הנכנסות"},
    {"alert_qr_order", "طلب جديد من زبون (QR)", "New customer order (QR)", "הזמנה חדשה מלקוח (QR)"},
    {"alert_waiter_called", "استدعاء النادل", "Waiter called", "קריאה למלצר"},
    {"alert_bill_requested", "الزبون يطلب الحساب", "Customer is asking for the bill", "הלקוח מבקש חשבון"},
    {"alert_qr_payment", "دفع إلكتروني من الزبون", "Online payment from customer", "תשלום מקוון מלקוח"},
    {"alert_view", "عرض", "View", "הצג"},
    {"accept", "قبول", "Accept", "קבל"},
    {"done", "تم", "Done", "בוצע"},
    {"call.CALL_WAITER", "يطلب النادل", "is calling the waiter", "קורא למלצר"},
    {"call.REQUEST_BILL", "يطلب الحساب", "is asking for the bill", "מבקש חשבון"},
    {"reject_why", "سبب الرفض", "Reason for rejecting", "סיבת הדחייה"},
    {"reason.UNAVAILABLE", "غير متوفر", "Unavailable", "לא זמין"},
    {"reason.KITCHEN_CLOSED", "المطبخ مغلق", "Kitchen closed", "המטבח סגור"},
    {"reason.WRONG_TABLE", "طاولة خاطئة", "Wrong table", "שולחן שגוי"},
    {"seconds", "ث", "s", "ש׳"},
    {"remove", "حذف الصنف", "Remove item", "הסר פריט"},

    // Pairing and linking a device to the point of sale
    {"pair_offline", "جهاز نادل أو مطبخ؟ اربطه بنقطة البيع بالرمز", "Waiter or kitchen device? Pair it with the point of sale by code", "מכשיר מלצר או מטבח? צמד אותו לקופה באמצעות קוד"},
    {"searching", "جارٍ البحث عن نقطة البيع…", "Looking for the point of sale…", "מחפש את הקופה…"},
    {"no_hub", "لا يوجد اتصال بنقطة البيع الرئيسية. تأكد من أنها تعمل وأن هذا الجهاز على شبكة المطعم", "No connection to the main point of sale. Make sure it is running and this device is on the restaurant network", "אין חיבור לקופה הראשית. ודא שהיא פועלת ושמכשיר זה מחובר לרשת המסעדה"},
    {"syncing", "جارٍ تحميل القائمة والإعدادات…", "Loading menu and settings…", "טוען תפריט והגדרות…"},
    {"enter_code", "أدخل رمز الربط الظاهر على شاشة الكاشير", "Enter the pairing code shown on the cashier screen", "הזן את קוד הצימוד המוצג במסך הקופאי"},
    {"ask_code", "اطلب رمز الربط من الكاشير", "Ask the cashier for a pairing code", "בקש מהקופאי קוד צימוד"},
    {"waiting_pos", "بانتظار أن يفتح الكاشير الربط: «أجهزة المطعم ← إضافة جهاز»", "Waiting for the cashier to open pairing: “Restaurant devices → Add device”", "ממתין שהקופאי יפתח צימוד: «מכשירי המסעדה ← הוספת מכשיר»"},
    {"waiting_approval", "بانتظار موافقة المدير…", "Waiting for manager approval…", "ממתין לאישור מנהל…"},
    {"pair", "ربط", "Pair", "צמד"},
    {"revoked", "تم إيقاف هذا الجهاز. تواصل مع مدير المطعم", "This device has been disabled. Contact the restaurant manager", "מכשיר זה הושבת. פנה למנהל המסעדה"},
    {"update_required", "التطبيق على هذا الجهاز يحتاج إلى تحديث", "The app on this device needs an update", "האפליקציה במכשיר זה דורשת עדכון"},
    {"reset_device", "إعادة إعداد الجهاز", "Set up device again", "הגדר את המכשיר מחדש"},
    {"manual_address", "أدخل عنوان نقطة البيع يدوياً", "Enter the point-of-sale address manually", "הזן את כתובת הקופה ידנית"},
    {"manual_hint", "اطلب من الكاشير فتح «أجهزة المطعم ← إضافة جهاز»: يظهر هناك الرمز وعنوان نقطة البيع على الشبكة", "Ask the cashier to open “Restaurant devices → Add device”: the code and the point-of-sale network address are shown there", "בקש מהקופאי לפתוח «מכשירי המסעדה ← הוספת מכשיר»: שם מוצגים הקוד וכתובת הרשת של הקופה"},
    {"manual_host", "عنوان نقطة البيع (IP)", "Point-of-sale address (IP)", "כתובת הקופה (IP)"},
    {"manual_port", "المنفذ", "Port", "פורט"},
    {"cancel_pairing", "رجوع وإلغاء ربط الجهاز", "Back and cancel device pairing", "חזרה וביטול צימוד המכשיר"},
    {"cancel_pairing_confirm", "يعود الجهاز إلى شاشة الدخول وتُمسح إعدادات الربط المحفوظة. يمكنك الربط مجدداً في أي وقت.", "The device returns to the login screen and the saved pairing setup is cleared. You can pair again any time.", "המכשיר יחזור למסך הכניסה והגדרות הצימוד השמורות יימחקו. אפשר לצמד שוב בכל עת."},
    {"offline_banner", "انقطع الاتصال بنقطة البيع — جارٍ إعادة الاتصال", "Connection to the point of sale lost — reconnecting", "החיבור לקופה אבד — מתחבר מחדש"},

    // Staff lock screen
    {"who", "من أنت؟", "Who are you?", "מי אתה?"},
    {"enter_pin", "أدخل رمزك السري", "Enter your PIN", "הזן את הקוד האישי שלך"},
    {"lock", "قفل", "Lock", "נעילה"},
    {"staff_load_failed", "تعذّر تحميل الموظفين", "Could not load the staff", "לא ניתן לטעון את אנשי הצוות"},
    {"no_staff", "لا يوجد موظفون لديهم رمز سري. عيّن الرموز من لوحة التحكم", "No staff with a PIN. Set PINs from the control panel", "אין אנשי צוות עם קוד אישי. הגדר קודים מלוח הבקרה"},

    // Kitchen display and queue display
    {"kitchen", "المطبخ", "Kitchen", "מטבח"},
    {"no_tickets", "لا توجد طلبات قيد التحضير", "No orders in preparation", "אין הזמנות בהכנה"},
    {"kds_load_failed", "تعذّر تحميل طلبات المطبخ", "Could not load the kitchen orders", "לא ניתן לטעון את הזמנות המטבח"},
    {"start", "ابدأ", "Start", "התחל"},
    {"ready", "جاهز", "Ready", "מוכן"},
    {"table", "طاولة", "Table", "שולחן"},
    {"order_no", "طلب", "Order", "הזמנה"},
    {"addition", "إضافة", "Addition", "תוספת"},
    {"seat", "مقعد", "Seat", "מושב"},
    {"queue_title", "الطلبات الجاهزة", "Ready orders", "הזמנות מוכנות"},
    {"queue_empty", "سيظهر رقم طلبك هنا عندما يجهز", "Your order number will appear here when ready", "מספר ההזמנה שלך יופיע כאן כשתהיה מוכנה"},
    {"queue_load_failed", "تعذّر تحميل الطلبات الجاهزة", "Could not load the ready orders", "לא ניתן לטעון את ההזמנות המוכנות"},

    // Device management on the main point of sale ("role." + device role)
    {"devices", "أجهزة المطعم", "Restaurant devices", "מכשירי המסעדה"},
    {"loading", "جارٍ التحميل…", "Loading…", "טוען…"},
    {"devices_load_failed", "تعذّر تحميل الأجهزة", "Could not load the devices", "לא ניתן לטעון את המכשירים"},
    {"no_devices", "لا توجد أجهزة مقترنة بعد", "No devices paired yet", "עדיין לא צומדו מכשירים"},
    {"shift_main_pos", "على نقطة البيع الرئيسية", "on the main POS", "בקופה הראשית"},
    {"add_device", "إضافة جهاز", "Add device", "הוספת מכשיר"},
    {"pos_address", "عنوان نقطة البيع على الشبكة (للإدخال اليدوي)", "Point-of-sale network address (for manual entry)", "כתובת הרשת של הקופה (להזנה ידנית)"},
    {"role", "الدور", "Role", "תפקיד"},
    {"station", "القسم", "Station", "עמדה"},
    {"all_stations", "كل الأقسام", "All stations", "כל העמדות"},
    {"role.pos", "نقطة بيع", "Point of sale", "קופה"},
    {"role.waiter", "نادل", "Waiter", "מלצר"},
    {"role.kds", "شاشة المطبخ", "Kitchen display", "מסך מטבח"},
    {"role.queue_display", "شاشة الطلبات الجاهزة", "Queue display", "מסך תור"},
    {"pair_code", "رمز الربط", "Pairing code", "קוד צימוד"},
    {"pair_code_hint", "صالح 5 دقائق ولجهاز واحد", "Valid for 5 minutes, one device", "בתוקף ל-5 דקות ולמכשיר אחד"},
    {"approve_title", "طلب انضمام", "Join request", "בקשת הצטרפות"},
    {"approve_body", "يطلب الانضمام بدور", "wants to join as", "מבקש להצטרף בתפקיד"},
    {"approve", "موافقة", "Approve", "אשר"},
    {"reject", "رفض", "Reject", "דחה"},
    {"revoke", "فصل الجهاز", "Disconnect device", "נתק מכשיר"},
    {"revoke_confirm", "سيتوقف الجهاز فوراً ويحتاج إلى ربط من جديد. هل تريد المتابعة؟", "The device stops immediately and needs pairing again. Continue?", "המכשיר ייעצר מיד ויידרש צימוד מחדש. להמשיך?"},
    {"connected", "متصل", "Connected", "מחובר"},
    {"disconnected", "غير متصل", "Offline", "לא מקוון"},
    {"revoked_state", "موقوف", "Disabled", "מושבת"},
    {"cancel", "إلغاء", "Cancel", "ביטול"},
    {"close", "إغلاق", "Close", "סגור"},
    {"sign_out_unconfirmed", "لم تؤكّد نقطة البيع تسجيل الخروج، وقد خرجت من هذا الجهاز", "The point of sale did not confirm the sign-out; you are signed out on this device", "הקופה לא אישרה את היציאה; יצאת מהמכשיר הזה"},

    // Errors, read through error(): "err." + error code
    {"err.TABLE_OCCUPIED", "الطاولة مشغولة", "The table is occupied", "השולחן תפוס"},
    {"err.INVALID_TRANSITION", "لا يمكن تنفيذ هذا الإجراء في الحالة الحالية", "This action is not possible in the current state", "לא ניתן לבצע פעולה זו במצב הנוכחי"},
    {"err.NOT_AUTHORIZED", "لا تملك صلاحية هذا الإجراء", "You are not allowed to do this", "אין לך הרשאה לפעולה זו"},
    {"err.VALIDATION_FAILED", "البيانات غير مكتملة", "Some details are missing", "חסרים פרטים"},
    {"err.PAIRING_CLOSED", "الربط غير متاح الآن", "Pairing is not available right now", "הצימוד אינו זמין כעת"},
    {"err.PAIRING_CODE_INVALID", "الرمز غير صحيح", "Incorrect code", "קוד שגוי"},
    {"err.PAIRING_REJECTED", "رُفض طلب الربط", "Pairing request was rejected", "בקשת הצימוד נדחתה"},
    {"err.PIN_INVALID", "الرمز غير صحيح", "Incorrect PIN", "קוד שגוי"},
    {"err.PIN_LOCKED", "تم قفل الحساب مؤقتاً. حاول بعد قليل", "Account temporarily locked. Try again shortly", "החשבון ננעל זמנית. נסה שוב בעוד רגע"},
    {"err.HUB_UNAVAILABLE", "تعذّر الاتصال بنقطة البيع", "Could not reach the point of sale", "לא ניתן להתחבר לקופה"},
    {"err.generic", "تعذّر إتمام العملية. حاول مجدداً", "Could not complete the operation. Try again", "לא ניתן להשלים את הפעולה. נסה שוב"},
};

}  // namespace

// Passes the whole row array to the base, which copies the column of the given language into its
// hash. The count comes from std::size, so a row added to kLanTexts is picked up with no number to
// update. Each table takes all the rows, so the three hold the same set of keys. Keys must be
// unique: the base inserts them in order into a QHash, where a second row with the same key would
// replace the first without any error. Keys are read as Latin-1 and texts as UTF-8, so letters
// outside Latin-1 belong only in the texts.
LanStrings::LanStrings(AppLanguage language, const LanStrings *arabic)
    : KeyedTextTable(kLanTexts, int(std::size(kLanTexts)), language, arabic) {}

// Returns a reference to a table that lives until the program ends, so a caller may keep it but
// must not delete it; the base class forbids copying. The reference is tied to the language asked
// for: after a change of language the caller has to call this again, because a kept reference goes
// on giving the old language. The first call builds all three tables, whichever language it asks
// for, and later calls only choose between them. C++ guards the construction of such local
// statics, so two threads making the first call together still get the same tables.
const LanStrings &LanStrings::of(AppLanguage language) {
    // Must come before the other two, which take its address. Local statics are destroyed in the
    // reverse order of their construction, so this table is also the last of the three to go, and
    // the pointers held by English and Hebrew stay valid for as long as those tables exist. It
    // gets nullptr because it is the end of the fallback: a key missing here makes find() return
    // nothing, and operator[] then gives back the key itself.
    static const LanStrings arabic(AppLanguage::ar, nullptr);
    // Looks in its own texts first and in the Arabic ones after that. For example, "rep.tips"
    // gives "Tips" from this table. A report key with no row, say "rep.foo", is found in neither
    // table, so operator[] returns "rep.foo" and the screen shows that raw key. A new wire value
    // therefore needs a row of its own before it can be shown as a proper text.
    static const LanStrings english(AppLanguage::en, &arabic);
    // Points straight at Arabic, not at English, so a Hebrew lookup never ends in an English text
    // by way of the fallback. The base follows only one fallback pointer, so a chain such as
    // Hebrew, English, Arabic could not be made by passing the English table here.
    static const LanStrings hebrew(AppLanguage::he, &arabic);
    // Has no default label, so that a compiler with switch warnings turned on can point here when
    // AppLanguage gains a value. A new language needs a table above, a case here, a code in
    // languageOf() and a text column in the rows; without a case it would be served the Arabic
    // table.
    switch (language) {
    case AppLanguage::en: return english;
    case AppLanguage::he: return hebrew;
    // Listed although it only leaves the switch, so that every language handled here has its own
    // case and Arabic shares the return below.
    case AppLanguage::ar: break;
    }
    // Reached for Arabic and for any value without a case, so the function returns a valid table
    // for whatever it is given.
    return arabic;
}

// Turns the code into a language and calls the overload above; languageOf() returns an
// AppLanguage, so this does not call itself. The comparison there is exact and case-sensitive:
// "en" gives the English table and "he" the Hebrew one, while "ar", "EN", "en-US" and an empty
// code all give the Arabic one. A caller that holds a full locale name has to cut it down to the
// two lower-case letters first, or its users will see Arabic with no sign that the code was not
// recognised.
const LanStrings &LanStrings::of(const QString &code) { return of(languageOf(code)); }

// Takes the bare error code and adds the "err." prefix itself. In the English table "PIN_LOCKED"
// becomes "err.PIN_LOCKED" and gives "Account temporarily locked. Try again shortly". A code
// passed with the prefix already on it would be looked up as "err.err.PIN_LOCKED", miss, and give
// the general message. The same happens to an empty code, to one in other letter case and to one
// that has no row. The result does not show which code was unknown, so a caller that needs the
// code for a log must keep it.
QString LanStrings::error(const QString &code) const {
    // Uses find() for the code because operator[] never reports a miss: it would return "err.FOO"
    // for an unknown FOO, and that key would reach the user. The general text can go through
    // operator[] since its row is in the table; if "err.generic" were renamed or removed, unknown
    // codes would show the words "err.generic" instead. The argument of value_or is evaluated
    // before the call, so this second lookup runs even when the code has its own text; it has no
    // side effect and costs one more hash lookup.
    return find(QStringLiteral("err.") + code).value_or((*this)[QStringLiteral("err.generic")]);
}

// Lists the keys in the order of the rows, starting with "restore" and ending with "err.generic".
// It reads kLanTexts directly, so it needs no table and does not cause the three to be built. This
// also means that a key written twice appears twice here, although a table keeps only one text for
// it, so comparing the list with its set of distinct keys reveals a duplicate. The list is made
// anew on each call and belongs to the caller; one that needs it often should keep it.
QStringList LanStrings::keys() { return keysOf(kLanTexts, int(std::size(kLanTexts))); }

}  // namespace kelu
