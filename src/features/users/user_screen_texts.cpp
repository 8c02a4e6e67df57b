#include "features/users/user_screen_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_USER_SCREEN_TEXTS(X) \
    X(erpUsers, "المستخدمون", "Users", "משתמשים") \
    X(erpNewUser, "مستخدم جديد", "New user", "משתמש חדש") \
    X(erpEditUser, "تعديل مستخدم", "Edit user", "עריכת משתמש") \
    X(usersTitle, "المستخدمون", "Users", "משתמשים") \
    X(noUsersRight, "لا تملك صلاحية عرض المستخدمين", "You have no permission to view users", "אין לך הרשאה לצפות במשתמשים") \
    X(userAdd, "إضافة", "Add", "הוספה") \
    X(searchUsers, "بحث بالاسم أو اسم المستخدم أو الجوال", "Search by name, user name or mobile", "חיפוש לפי שם, שם משתמש או נייד") \
    X(all, "الكل", "All", "הכול") \
    X(userActive, "مفعّل", "Active", "פעיל") \
    X(userInactive, "معطّل", "Inactive", "לא פעיל") \
    X(cashier, "كاشير", "Cashier", "קופאי") \
    X(role, "الدور", "Role", "תפקיד") \
    X(allRoles, "كل الأدوار", "All roles", "כל התפקידים") \
    X(roleCount, "{n} ({c})", "{n} ({c})", "{n} ({c})") \
    X(noUsers, "لا يوجد مستخدمون", "No users", "אין משתמשים") \
    X(generalManager, "مدير عام", "General manager", "מנהל כללי") \
    X(manager, "مدير", "Manager", "מנהל") \
    X(noContact, "لا توجد بيانات اتصال", "No contact details", "אין פרטי קשר") \
    X(lastLogin, "آخر دخول: {n}", "Last sign-in: {n}", "כניסה אחרונה: {n}") \
    X(userEdit, "تعديل", "Edit", "עריכה") \
    X(userDeactivate, "تعطيل", "Deactivate", "השבתה") \
    X(userActivate, "تفعيل", "Activate", "הפעלה") \
    X(deactivateTitle, "تعطيل المستخدم", "Deactivate user", "השבתת משתמש") \
    X(deactivateMessage, "هل تريد تعطيل المستخدم \"{n}\"؟ لن يستطيع الدخول.", "Do you want to deactivate the user \"{n}\"? They will not be able to sign in.", "להשבית את המשתמש \"{n}\"? הוא לא יוכל להיכנס.") \
    X(userActivateTitle, "تفعيل المستخدم", "Activate user", "הפעלת משתמש") \
    X(userActivateMessage, "هل تريد تفعيل المستخدم \"{n}\"؟", "Do you want to activate the user \"{n}\"?", "להפעיל את המשתמש \"{n}\"?") \
    X(userStatusUpdated, "تم تحديث الحالة", "Status updated", "המצב עודכן") \
    X(userStatusFailed, "تعذّر تحديث الحالة", "Could not update the status", "לא ניתן לעדכן את המצב") \
    X(editUser, "تعديل المستخدم", "Edit user", "עריכת משתמש") \
    X(newUser, "مستخدم جديد", "New user", "משתמש חדש") \
    X(userNoEditRight, "لا تملك صلاحية تعديل المستخدمين", "You have no permission to change users", "אין לך הרשאה לשנות משתמשים") \
    X(userSave, "حفظ", "Save", "שמירה") \
    X(userSaved, "تم الحفظ", "Saved", "נשמר") \
    X(userSaveFailed, "تعذّر حفظ المستخدم", "Could not save the user", "לא ניתן לשמור את המשתמש") \
    X(userBasicData, "البيانات الأساسية", "Basic data", "נתונים בסיסיים") \
    X(userName, "الاسم", "Name", "שם") \
    X(userEnterName, "أدخل الاسم", "Enter the name", "הזן את השם") \
    X(nameTooLong, "الاسم طويل جداً (60 حرفاً كحد أقصى)", "The name is too long (60 characters at most)", "השם ארוך מדי (60 תווים לכל היותר)") \
    X(username, "اسم المستخدم", "User name", "שם משתמש") \
    X(usernameTooLong, "اسم المستخدم طويل جداً", "The user name is too long", "שם המשתמש ארוך מדי") \
    X(userMobile, "الجوال", "Mobile", "נייד") \
    X(mobileTooLong, "رقم الجوال طويل جداً", "The mobile number is too long", "מספר הנייד ארוך מדי") \
    X(password, "كلمة المرور", "Password", "סיסמה") \
    X(passwordNew, "٦ أحرف على الأقل", "At least 6 characters", "6 תווים לפחות") \
    X(passwordEdit, "اتركها فارغة لعدم التغيير", "Leave it empty for no change", "השאר ריק ללא שינוי") \
    X(passwordShort, "كلمة المرور ٦ أحرف على الأقل", "The password must be at least 6 characters", "הסיסמה חייבת להיות באורך 6 תווים לפחות") \
    X(allowedIps, "عناوين IP المسموحة", "Allowed IP addresses", "כתובות IP מורשות") \
    X(allowedIpsNote, "اتركها فارغة للسماح من أي مكان", "Leave it empty to allow from anywhere", "השאר ריק כדי לאפשר מכל מקום") \
    X(roleAndStatus, "الدور والحالة", "Role and status", "תפקיד ומצב") \
    X(noRole, "بلا دور", "No role", "ללא תפקיד") \
    X(systemAdmin, "مدير النظام", "System administrator", "מנהל מערכת") \
    X(systemAdminNote, "يتجاوز الدور ويملك كل الصلاحيات", "Overrides the role and holds all permissions", "עוקף את התפקיד ומחזיק בכל ההרשאות") \
    X(userStatus, "الحالة", "Status", "מצב") \
    X(userScope, "نطاق المستخدم", "User scope", "היקף המשתמש") \
    X(scopeNote, "اترك القائمة فارغة ليعمل المستخدم بلا قيد. الاختيار يحصر ما يراه ويكتب عليه، والخادم يرفض ما خرج عن النطاق.", "Leave the list empty for the user to work without restriction. A selection limits what the user sees and writes to, and the server refuses what falls outside the scope.", "השאר את הרשימה ריקה כדי שהמשתמש יעבוד ללא הגבלה. בחירה מגבילה את מה שהוא רואה וכותב, והשרת דוחה את מה שמחוץ להיקף.") \
    X(branches, "الفروع", "Branches", "סניפים") \
    X(warehouses, "المستودعات", "Warehouses", "מחסנים") \
    X(cashBoxes, "الصناديق", "Cash boxes", "קופות") \
    X(selected, "{n} مختار", "{n} selected", "{n} נבחרו") \
    X(clearSelection, "إلغاء التحديد", "Clear selection", "ניקוי הבחירה") \
    X(amountLimit, "حد المبلغ للسند الواحد", "Amount limit per voucher", "תקרת סכום לשובר") \
    X(amountLimitNote, "فارغ = بلا حد؛ ما فوقه يحتاج موافقة", "Empty = no limit; above it needs approval", "ריק = ללא תקרה; מעליה נדרש אישור") \
    X(userInvalidValue, "قيمة غير صالحة", "Invalid value", "ערך לא תקין") \
    X(notNegative, "يجب أن يكون صفراً أو أكثر", "Must be zero or more", "חייב להיות אפס או יותר") \
    X(overrides, "تجاوزات الصلاحيات", "Permission overrides", "חריגות הרשאה") \
    X(clearCount, "مسح ({n})", "Clear ({n})", "ניקוי ({n})") \
    X(overridesNote, "كل مفتاح يرث الدور افتراضياً. اضغط عليه ليصير «سماح» ثم «منع» ثم يعود للوراثة. المفاتيح المعلَّمة بنقطة خضراء ممنوحة فعلياً الآن.", "Every key inherits from the role by default. Press it to make it «allow», then «deny», then it returns to inheriting. Keys marked with a green dot are granted right now.", "כל מפתח יורש מהתפקיד כברירת מחדל. לחץ עליו כדי להפוך אותו ל«התר», אחר כך ל«מנע», ואז הוא חוזר לירושה. מפתחות עם נקודה ירוקה מוענקים כעת.") \
    X(allowCount, "سماح {n}", "Allow {n}", "התר {n}") \
    X(denyCount, "منع {n}", "Deny {n}", "מנע {n}") \
    X(cashierSettings, "إعدادات الكاشير", "Cashier settings", "הגדרות קופאי") \
    X(enablePos, "تفعيل نقطة البيع", "Enable the point of sale", "הפעלת נקודת המכירה") \
    X(enablePosNote, "السماح لهذا المستخدم بالدخول على الكاشير", "Allow this user to sign in at the till", "לאפשר למשתמש זה להיכנס לקופה") \
    X(discountLimit, "حد الخصم %", "Discount limit %", "תקרת הנחה %") \
    X(discountLimitNote, "ما فوقه يحتاج موافقة", "Above it needs approval", "מעליה נדרש אישור") \
    X(percentRange, "النسبة بين صفر و ١٠٠", "The percentage is between zero and 100", "האחוז בין אפס ל-100") \
    X(posPriceList, "قائمة أسعار نقطة البيع", "Point-of-sale price list", "מחירון נקודת המכירה") \
    X(posPriceListNote, "فارغ = افتراضي الشركة. قائمة الزبون تغلبها", "Empty = the company default. The customer's list takes precedence", "ריק = ברירת המחדל של החברה. מחירון הלקוח גובר") \
    X(companyDefault, "افتراضي الشركة", "Company default", "ברירת המחדל של החברה") \
    X(posCashBox, "صندوق نقطة البيع", "Point-of-sale cash box", "קופת נקודת המכירה") \
    X(posCashBoxNote, "تُفتح وردية المستخدم عليه، ولا تُفتح على الصندوق ورديتان معاً", "The user's shift opens on it, and no two shifts are open on one cash box at once", "משמרת המשתמש נפתחת עליה, ולא נפתחות בה שתי משמרות בו-זמנית") \
    X(defaultCashBox, "الصندوق الافتراضي", "Default cash box", "קופת ברירת המחדל") \
    X(itemGroups, "مجموعات الأصناف التي يبيع منها (فارغ = الكل، وتشمل فروعها)", "Item groups the user sells from (empty = all, sub-groups included)", "קבוצות פריטים שהמשתמש מוכר מהן (ריק = הכול, כולל תת-קבוצות)") \
    X(posNote, "المرتجعات وسندات القبض وتعديل السعر وإلغاء الفواتير وتعريف الأصناف تُضبط من صلاحيات «الكاشير» في الدور، أو استثناءً لهذا المستخدم من «تجاوزات الصلاحيات».", "Returns, receipt vouchers, price changes, invoice cancellation and product definition are set by the «cashier» permissions of the role, or for this user as an exception in «permission overrides».", "החזרות, קבלות, שינויי מחיר, ביטול חשבוניות והגדרת פריטים נקבעים בהרשאות «קופאי» של התפקיד, או כחריגה למשתמש זה ב«חריגות הרשאה».") \
    X(pinTitle, "رمز الدخول للمطعم (PIN)", "Restaurant sign-in code (PIN)", "קוד כניסה למסעדה (PIN)") \
    X(pinSet, "مضبوط", "Set", "מוגדר") \
    X(pinNotSet, "غير مضبوط", "Not set", "לא מוגדר") \
    X(pinField, "رمز جديد من 4 إلى 6 أرقام", "New code of 4 to 6 digits", "קוד חדש של 4 עד 6 ספרות") \
    X(pinNote, "يدخل به الموظف على أجهزة المطعم. لا يُقبل رمز ضعيف كـ 1234 أو 1111", "The employee signs in with it on the restaurant devices. A weak code such as 1234 or 1111 is not accepted", "העובד נכנס איתו במכשירי המסעדה. קוד חלש כמו 1234 או 1111 לא יתקבל") \
    X(savePin, "حفظ الرمز", "Save code", "שמירת הקוד") \
    X(removePin, "إزالة الرمز", "Remove code", "הסרת הקוד") \
    X(pinRemoved, "أُزيل الرمز", "The code was removed", "הקוד הוסר") \
    X(pinSaved, "حُفظ الرمز", "The code was saved", "הקוד נשמר") \
    X(pinFailed, "تعذّر حفظ الرمز", "Could not save the code", "לא ניתן לשמור את הקוד") \
    X(removePinTitle, "إزالة رمز PIN", "Remove PIN code", "הסרת קוד PIN") \
    X(removePinMessage, "لن يستطيع الموظف الدخول على أجهزة المطعم حتى يُضبط رمز جديد.", "The employee will not be able to sign in on the restaurant devices until a new code is set.", "העובד לא יוכל להיכנס במכשירי המסעדה עד שיוגדר קוד חדש.") \
    X(userRemove, "إزالة", "Remove", "הסרה") \

KELU_TEXT_ROWS(KELU_USER_SCREEN_TEXTS)

}  // namespace

const TextTable &UserScreenTexts::table() {
    static const TextTable rows(kRows);
    return rows;
}

#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString UserScreenTexts::name() { return table()[k_##name]; }
KELU_USER_SCREEN_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
