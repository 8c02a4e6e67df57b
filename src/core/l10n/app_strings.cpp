#include "core/l10n/app_strings.h"

#include "core/l10n/text_row.h"
#include "core/services/api_config.h"

#include <QAtomicInt>
#include <QUrl>

#include <array>
#include <iterator>

namespace {

// One row per key: key, Arabic, English, Hebrew. "{site}" stands for the vendor's web site.
#define KELU_APP_TEXTS(X) \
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
    X(loginTitle, "تسجيل الدخول", "Sign in", "התחברות") \
    X(usernameLabel, "اسم المستخدم", "Username", "שם משתמש") \
    X(passwordLabel, "كلمة المرور", "Password", "סיסמה") \
    X(rememberMe, "إبقائي مسجَّلاً", "Keep me logged in", "השאר אותי מחובר") \
    X(loginAction, "دخول", "Sign in", "התחבר") \
    X(fpLink, "نسيت كلمة المرور؟", "Forgot password?", "שכחת סיסמה?") \
    X(usernameRequired, "يرجى إدخال اسم المستخدم", "Please enter the username", "אנא הזן שם משתמש") \
    X(passwordRequired, "يرجى إدخال كلمة المرور", "Please enter the password", "אנא הזן סיסמה") \
    X(sessionExpiredBody, "يرجى إعادة تسجيل الدخول حتى لا تفقد بياناتك.", "Please sign in again so you don't lose your data.", "אנא התחבר שוב כדי לא לאבד את הנתונים שלך.") \
    X(sessionConflictTitle, "توجد جلسة أخرى نشطة", "Another session is active", "חיבור אחר פעיל") \
    X(sessionConflictBody, "هذا الحساب مسجَّل دخوله في جلسة أخرى. هل تريد إخراجه منها والمتابعة؟", "This account is signed in elsewhere. Sign it out there and continue?", "חשבון זה מחובר במקום אחר. לנתק ולהמשיך?") \
    X(accountChip, "الحساب", "Account", "חשבון") \
    X(changeAccount, "تغيير", "Change", "שינוי") \
    X(landingBadge, "نظام نقاط بيع سحابي", "Cloud point-of-sale system", "מערכת קופה בענן") \
    X(heroTitle1, "نقطة بيع لمتجرك،", "A point of sale for your shop,", "קופה לחנות שלך,") \
    X(heroTitle2, "بسيطة من أول عملية بيع.", "simple from the very first sale.", "פשוטה מהמכירה הראשונה.") \
    X(heroSubtitle, "قيلو مصمَّم لأصحاب المتاجر لا لخبراء التقنية. افتح الصندوق، سجّل البيع، اطبع الإيصال — بكل سهولة.", "Kelu is built for shop owners, not tech experts. Open the register, ring up the sale, print the receipt — keep it easy.", "קלואה נבנתה לבעלי חנויות, לא למומחי טכנולוגיה. פתח את הקופה, רשום את המכירה, הדפס קבלה — פשוט וקל.") \
    X(heroCheck1, "لا يحتاج إلى تدريب", "No training needed", "ללא צורך בהדרכה") \
    X(heroCheck2, "معرَّب بالكامل", "Fully localized", "בעברית מלאה") \
    X(heroCheck3, "يعمل دون إنترنت", "Works offline", "עובד ללא אינטרנט") \
    X(feature1Title, "سهل من اليوم الأول", "Easy from day one", "קל מהיום הראשון") \
    X(feature1Body, "افتحه وابدأ البيع خلال دقائق. إن احتجت إلى دليل استخدام فقد أخطأنا في تصميمه.", "Open it and start selling in minutes. If you need a manual, we designed it wrong.", "פתח והתחל למכור תוך דקות. אם צריך חוברת הדרכה, תכננו לא נכון.") \
    X(feature2Title, "يعمل حتى دون إنترنت", "Works even offline", "עובד גם בלי אינטרנט") \
    X(feature2Body, "انقطع الإنترنت؟ تابع البيع كالمعتاد — تتم مزامنة كل شيء عند عودته.", "Internet down? Keep selling as usual — everything syncs when it returns.", "האינטרנט נפל? המשך למכור כרגיל — הכול יסונכרן כשיחזור.") \
    X(feature3Title, "مبيعاتك بنظرة واحدة", "Your sales at a glance", "המכירות שלך במבט אחד") \
    X(feature3Body, "كم بعت اليوم؟ ما الأكثر مبيعاً؟ شاشة واحدة واضحة — بلا جداول.", "How much did you sell today? What sells best? One clear screen — no spreadsheets.", "כמה מכרת היום? מה נמכר הכי טוב? מסך אחד ברור — בלי גיליונות.") \
    X(switchToDark, "داكن 🌙", "Dark 🌙", "כהה 🌙") \
    X(switchToLight, "فاتح ☀", "Light ☀", "בהיר ☀") \
    X(accountSetupTitle, "اسم الحساب", "Account name", "שם החשבון") \
    X(accountSetupSubtitle, "أدخل معرّف حساب متجرك — مرة واحدة فقط", "Enter your store account ID — one time only", "הזן את מזהה החשבון של החנות — פעם אחת בלבד") \
    X(accountIdLabel, "معرّف الحساب", "Account ID", "מזהה חשבון") \
    X(accountDomainHint, "اكتب اسم حسابك كما يظهر في رابط متجرك", "Type your account name as it appears in your store link", "הקלד את שם החשבון כפי שהוא מופיע בקישור החנות שלך") \
    X(accountSetupFooter, "سيُحفظ المعرّف ويظهر شعار متجرك واسمه تلقائياً في المرة القادمة.", "The ID will be saved and your store logo and name shown automatically next time.", "המזהה יישמר, והלוגו ושם החנות יוצגו אוטומטית בפעם הבאה.") \
    X(startNow, "ابدأ الآن", "Get started", "בוא נתחיל") \
    X(suNoAccount, "ليس لديك حساب؟", "Don't have an account?", "אין לך חשבון?") \
    X(subdomainRequired, "يرجى إدخال معرّف الحساب", "Please enter the account ID", "אנא הזן את מזהה החשבון") \
    X(subdomainInvalid, "استخدم أحرفاً لاتينية صغيرة وأرقاماً وشرطات فقط (مثل: my-store-1)", "Use lowercase Latin letters, digits and hyphens only (e.g. my-store-1)", "השתמש באותיות לטיניות קטנות, ספרות ומקפים בלבד (לדוגמה: my-store-1)") \
    X(suVisitSite, "لإنشاء حساب جديد، تفضّل بزيارة موقعنا: {site}", "To create a new account, visit our website: {site}", "כדי ליצור חשבון חדש, בקר באתר שלנו: {site}") \
    X(suOpenFailed, "تعذّر فتح المتصفح. تفضّل بزيارة {site} لإنشاء حسابك.", "Could not open the browser. Visit {site} to create your account.", "לא ניתן לפתוח את הדפדפן. בקר ב-{site} כדי ליצור את החשבון.") \
    X(suAfterWeb, "بعد إنشاء حسابك في المتصفح، عُد إلى هنا وأدخل معرّف حسابك", "After creating your account in the browser, come back and enter your account ID", "לאחר יצירת החשבון בדפדפן, חזור לכאן והזן את מזהה החשבון") \
    X(fpTitle, "إعادة تعيين كلمة المرور", "Reset your password", "איפוס סיסמה") \
    X(fpOwner, "مالك الحساب: أدخل بريدك الإلكتروني المسجَّل وسنرسل إليك رابطاً لتعيين كلمة مرور جديدة.", "Account owner: enter your registered email and we'll send you a link to set a new password.", "בעל החשבון: הזן את כתובת האימייל הרשומה ונשלח לך קישור להגדרת סיסמה חדשה.") \
    X(fpOther, "مستخدم آخر؟ اطلب من مسؤول شركتك إعادة تعيين كلمة مرورك من شاشة المستخدمين.", "Another user? Ask your company admin to reset your password from the Users screen.", "משתמש אחר? בקש ממנהל החברה לאפס את הסיסמה שלך ממסך המשתמשים.") \
    X(suEmail, "البريد الإلكتروني", "Email", "אימייל") \
    X(fpSend, "إرسال الرابط", "Send link", "שלח קישור") \
    X(fpSent, "إن كان البريد مسجَّلاً فقد أرسلنا رابط إعادة التعيين. تحقّق من صندوق الوارد ومجلد الرسائل غير المرغوب فيها.", "If the email is registered, we've sent the reset link. Check your inbox and spam folder.", "אם האימייל רשום, שלחנו קישור לאיפוס. בדוק את תיבת הדואר הנכנס ואת תיקיית הספאם.") \
    X(suStepDetails, "بيانات متجرك", "Your store details", "פרטי החנות שלך") \
    X(suStepVerify, "تأكيد بريدك الإلكتروني", "Verify your email", "אימות האימייל שלך") \
    X(suStoreName, "اسم المتجر", "Store name", "שם החנות") \
    X(suSubdomain, "معرّف الحساب (بأحرف إنجليزية)", "Account ID (English letters)", "מזהה חשבון (באותיות אנגליות)") \
    X(suSubdomainHint, "ستستخدمه لتسجيل الدخول", "You will use it to sign in", "תשתמש בו כדי להתחבר") \
    X(suSubdomainFree, "متاح", "Available", "זמין") \
    X(suSubdomainTaken, "غير متاح", "Not available", "לא זמין") \
    X(suYourName, "اسمك", "Your name", "השם שלך") \
    X(suPhone, "رقم الجوال", "Mobile number", "מספר נייד") \
    X(suPassword, "كلمة المرور (8 أحرف على الأقل)", "Password (min 8 characters)", "סיסמה (לפחות 8 תווים)") \
    X(suCountry, "الدولة", "Country", "מדינה") \
    X(suCurrency, "العملة الأساسية", "Base currency", "מטבע בסיס") \
    X(suTerms, "أوافق على شروط الخدمة وسياسة الخصوصية", "I agree to the terms of service and privacy policy", "אני מסכים לתנאי השירות ולמדיניות הפרטיות") \
    X(suCreate, "إنشاء الحساب", "Create account", "צור חשבון") \
    X(suRequired, "هذا الحقل مطلوب", "This field is required", "שדה חובה") \
    X(suEmailInvalid, "البريد الإلكتروني غير صالح", "Invalid email", "אימייל לא תקין") \
    X(suPasswordShort, "8 أحرف على الأقل", "At least 8 characters", "לפחות 8 תווים") \
    X(suAcceptTerms, "يجب الموافقة على الشروط", "You must accept the terms", "יש לאשר את התנאים") \
    X(suCodeSent, "أرسلنا رمزاً من 6 أرقام إلى {e}", "We sent a 6-digit code to {e}", "שלחנו קוד בן 6 ספרות אל {e}") \
    X(suCode, "رمز التحقق", "Verification code", "קוד אימות") \
    X(suVerify, "تحقّق", "Verify", "אמת") \
    X(suResend, "إعادة إرسال الرمز", "Resend code", "שלח קוד שוב") \
    X(suResent, "أُرسل رمز جديد", "A new code was sent", "נשלח קוד חדש") \
    X(suSpam, "لم يصلك؟ تحقّق من مجلد الرسائل غير المرغوب فيها", "Didn't get it? Check your spam folder", "לא הגיע? בדוק בתיקיית הספאם") \
    X(suProvisioning, "جارٍ تجهيز حسابك…", "Setting up your account…", "מגדיר את החשבון שלך…") \
    X(suProvisioningHint, "يستغرق هذا عادةً أقل من دقيقة", "This usually takes under a minute", "זה נמשך בדרך כלל פחות מדקה") \
    X(suReady, "حسابك جاهز!", "Your account is ready!", "החשבון שלך מוכן!") \
    X(suReadyHint, "سجّل الدخول باسم المستخدم admin وكلمة المرور التي اخترتها", "Sign in with the username admin and the password you chose", "התחבר עם שם המשתמש admin והסיסמה שבחרת") \
    X(suGoLogin, "الذهاب إلى تسجيل الدخول", "Go to sign in", "עבור להתחברות") \
    X(suFailed, "تعذّر تجهيز الحساب. أُبلغ فريقنا وسيتواصل معك.", "Account setup failed. Our team was notified and will contact you.", "הגדרת החשבון נכשלה. הצוות שלנו קיבל הודעה וייצור איתך קשר.") \
    X(logout, "تسجيل الخروج", "Sign out", "התנתקות") \
    X(delAccount, "حذف الحساب", "Delete account", "מחיקת חשבון") \
    X(delTitle, "حذف حساب الشركة نهائياً", "Permanently delete the company account", "מחיקת חשבון החברה לצמיתות") \
    X(delWarn, "سيُغلق الدخول فوراً على جميع المستخدمين والأجهزة، وتُحذف كل بيانات الشركة (الأصناف والفواتير والحسابات والمستخدمون) نهائياً بعد {n} يوماً. يمكنك التراجع خلال هذه المدة بالتواصل مع الدعم فقط.", "Access is closed immediately for all users and devices, and all company data (items, invoices, accounts, users) is permanently deleted after {n} days. You can undo within that period only by contacting support.", "הגישה תיסגר מיד לכל המשתמשים והמכשירים, וכל נתוני החברה יימחקו לצמיתות לאחר {n} ימים. ניתן לבטל בתקופה זו רק בפנייה לתמיכה.") \
    X(delPassword, "كلمة المرور", "Password", "סיסמה") \
    X(delConfirmLabel, "اكتب معرّف الحساب «{a}» للتأكيد", "Type the account ID “{a}” to confirm", "הקלד את מזהה החשבון «{a}» לאישור") \
    X(delConfirmBtn, "حذف الحساب نهائياً", "Delete account permanently", "מחק את החשבון לצמיתות") \
    X(delOwnerOnly, "لا يحذف حساب الشركة إلا مالكه. لإزالة مستخدمك اطلب ذلك من مسؤول شركتك.", "Only the account owner can delete the company account. To remove your user, ask your company admin.", "רק בעל החשבון יכול למחוק את חשבון החברה. כדי להסיר את המשתמש שלך, פנה למנהל החברה.") \
    X(delDone, "تم إغلاق الحساب. تُحذف بياناته نهائياً بتاريخ {d}.", "The account is closed. Its data will be permanently deleted on {d}.", "החשבון נסגר. הנתונים יימחקו לצמיתות בתאריך {d}.") \
    X(back, "رجوع", "Back", "חזרה") \
    X(networkErrorSetup, "تعذّر الوصول — تحقّق من المعرّف أو الاتصال.", "Could not connect — check the ID or your connection.", "לא ניתן להתחבר — בדוק את המזהה או החיבור.") \
    X(accountUnavailable, "معرّف الحساب غير صحيح أو الخدمة غير متاحة.", "The account ID is incorrect or the service is unavailable.", "מזהה החשבון שגוי או שהשירות אינו זמין.") \
    X(connectionInsecure, "تعذّر تأمين الاتصال بالخادم. تأكد من ضبط تاريخ ووقت الجهاز تلقائياً ثم أعد المحاولة.", "Could not establish a secure connection. Make sure the device date & time are set automatically, then try again.", "לא ניתן ליצור חיבור מאובטח. ודא שהתאריך והשעה של המכשיר מוגדרים אוטומטית ונסה שוב.") \
    X(serverBusy, "الخدمة مشغولة مؤقتاً. حاول مرة أخرى بعد قليل.", "The service is temporarily busy. Please try again shortly.", "השירות עמוס זמנית. נסה שוב בעוד רגע.") \
    X(genericError, "حدث خطأ غير متوقع. حاول مرة أخرى.", "An unexpected error occurred. Please try again.", "אירעה שגיאה בלתי צפויה. נסה שוב.") \
    X(readOnlyHint, "يُضبط من لوحة الإدارة — للقراءة فقط", "Set from the admin panel — read-only", "מוגדר מלוח הניהול — לקריאה בלבד") \
    X(sectionStore, "بيانات المتجر", "Store info", "פרטי החנות") \
    X(sectionPrinter, "الطابعة والإيصال", "Printer & receipt", "מדפסת וקבלה") \
    X(sectionSync, "المزامنة والبيانات", "Sync & data", "סנכרון ונתונים") \
    X(sectionAppearance, "المظهر واللغة", "Appearance & language", "מראה ושפה") \
    X(sectionSession, "بيانات الجلسة", "Session info", "פרטי החיבור") \
    X(storeName, "الاسم التجاري", "Trade name", "שם מסחרי") \
    X(vatNumber, "الرقم الضريبي", "VAT number", "מספר עוסק מורשה") \
    X(vatRate, "نسبة الضريبة", "VAT rate", "שיעור מע״מ") \
    X(currency, "العملة", "Currency", "מטבע") \
    X(appearance, "المظهر", "Appearance", "מראה") \
    X(themeLight, "فاتح", "Light", "בהיר") \
    X(themeDark, "داكن", "Dark", "כהה") \
    X(language, "اللغة", "Language", "שפה") \
    X(scanSound, "صوت عند المسح", "Sound on scan", "צליל בסריקה") \
    X(openDrawer, "فتح درج النقود تلقائياً", "Open cash drawer automatically", "פתיחת מגירת הכסף אוטומטית") \
    X(currentCashier, "الكاشير الحالي", "Current cashier", "הקופאי הנוכחי") \
    X(deviceId, "معرّف الجهاز", "Device ID", "מזהה מכשיר") \
    X(settingsUpdateFailed, "تعذّر التحديث — يُعرض آخر نسخة محفوظة.", "Update failed — showing the last saved version.", "העדכון נכשל — מוצגת הגרסה השמורה האחרונה.") \
    X(catalogSyncing, "جارٍ مزامنة الأصناف…", "Syncing items…", "מסנכרן פריטים…") \
    X(syncCatalogFailed, "تعذّرت المزامنة — يُعرض آخر كتالوج محفوظ.", "Sync failed — showing the last saved catalog.", "הסנכרון נכשל — מוצג הקטלוג השמור האחרון.") \
    X(printerStatus, "حالة الطابعة", "Printer status", "מצב המדפסת") \
    X(printerConnected, "متصلة", "Connected", "מחוברת") \
    X(printerDisconnected, "غير متصلة", "Disconnected", "מנותקת") \
    X(choosePrinter, "اختر الطابعة", "Choose printer", "בחר מדפסת") \
    X(testPrint, "تجربة", "Test", "בדיקה") \
    X(testPrintSuccess, "تمت طباعة التجربة", "Test printed", "דף הבדיקה הודפס") \
    X(paperSize, "مقاس الورق", "Paper size", "גודל נייר") \
    X(printMargins, "هوامش الطباعة (مم)", "Print margins (mm)", "שולי הדפסה (מ״מ)") \
    X(printMarginsHint, "زِد الهامش إذا انقطعت حافة الإيصال على الورق", "Increase the margin if the receipt edge gets cut off on paper", "הגדל את השוליים אם קצה הקבלה נחתך בנייר") \
    X(marginRight, "يمين", "Right", "ימין") \
    X(marginLeft, "يسار", "Left", "שמאל") \
    X(contentScale, "تصغير المحتوى ليناسب العرض", "Scale content to fit width", "התאמת התוכן לרוחב") \
    X(contentScaleHint, "100% = دون تصغير — خفّضها إذا كان رأس الطباعة أضيق من الورق", "100% = no scaling — lower it if the print head is narrower than the paper", "100% = ללא שינוי גודל — הקטן אם ראש ההדפסה צר מהנייר") \
    X(printDarkness, "قتامة الطباعة", "Print darkness", "כהות ההדפסה") \
    X(printDarknessHint, "اختر «داكن» إذا ظهر النص باهتاً أو متقطعاً، و«فاتح» إذا تلاصقت الحروف", "Choose “Dark” if text looks faint or broken, “Light” if letters run together", "בחר «כהה» אם הטקסט חיוור או מקוטע, «בהיר» אם האותיות מתמזגות") \
    X(darknessLight, "فاتح", "Light", "בהיר") \
    X(darknessNormal, "عادي", "Normal", "רגיל") \
    X(darknessDark, "داكن", "Dark", "כהה") \
    X(devOptions, "خيارات المطوّر", "Developer options", "אפשרויות מפתח") \
    X(printPreviewToggle, "معاينة قبل الطباعة", "Preview before printing", "תצוגה מקדימה לפני הדפסה") \
    X(printPreviewTitle, "معاينة الطباعة", "Print preview", "תצוגה מקדימה להדפסה") \
    X(printAction, "طباعة", "Print", "הדפס") \
    X(noPairedDevices, "لا توجد أجهزة مقترنة — اقرن الطابعة من إعدادات النظام", "No paired devices — pair the printer in system settings", "אין מכשירים מוצמדים — הצמד את המדפסת בהגדרות המערכת") \
    X(noUsbDevices, "لا توجد طابعة USB متصلة — تحقّق من الكابل", "No USB printer connected — check the cable", "אין מדפסת USB מחוברת — בדוק את הכבל") \
    X(printerBluetooth, "بلوتوث", "Bluetooth", "Bluetooth") \
    X(printerUsb, "USB", "USB", "USB") \
    X(printerNetwork, "الشبكة", "Network", "רשת") \
    X(printerSystem, "طابعة النظام", "System printer", "מדפסת מערכת") \
    X(ipAddress, "عنوان IP", "IP address", "כתובת IP") \
    X(port, "المنفذ", "Port", "פורט") \
    X(savePrinter, "حفظ", "Save", "שמור") \
    X(printLanguage, "لغة الطباعة", "Print language", "שפת ההדפסה") \
    X(choosePrintLanguage, "اختر لغة الطباعة", "Choose print language", "בחר שפת הדפסה") \
    X(printInvoice, "طباعة", "Print", "הדפס") \
    X(printing, "جارٍ الطباعة…", "Printing…", "מדפיס…") \
    X(printFailed, "تعذّرت الطباعة", "Printing failed", "ההדפסה נכשלה") \
    X(autoPrint, "طباعة الإيصال تلقائياً", "Print receipt automatically", "הדפסת קבלה אוטומטית") \
    X(autoSync, "مزامنة تلقائية", "Automatic sync", "סנכרון אוטומטי") \
    X(syncNow, "زامن الآن", "Sync now", "סנכרן עכשיו") \
    X(lastSync, "آخر مزامنة", "Last sync", "סנכרון אחרון") \
    X(neverSynced, "لم تتم بعد", "Not yet", "עדיין לא") \
    X(pendingInvoices, "فواتير بانتظار الرفع", "Invoices pending upload", "חשבוניות הממתינות להעלאה") \
    X(storedPromotions, "العروض المحفوظة", "Stored promotions", "מבצעים שמורים") \
    X(storedTemplates, "قوالب الطباعة", "Print templates", "תבניות הדפסה") \
    X(syncFailed, "تعذّرت المزامنة — ستُعاد المحاولة تلقائياً.", "Sync failed — it will retry automatically.", "הסנכרון נכשל — ינוסה שוב אוטומטית.") \
    X(syncHint, "تُزامَن الفواتير غير المرسلة تلقائياً عند توفر الاتصال.", "Unsent invoices sync automatically when a connection is available.", "חשבוניות שלא נשלחו יסונכרנו אוטומטית כשיהיה חיבור.") \
    X(unsyncedDocsTitle, "مستندات غير مُزامَنة", "Unsynced documents", "מסמכים שלא סונכרנו") \
    X(unsyncedNone, "تمت مزامنة جميع المستندات", "All documents are synced", "כל המסמכים סונכרנו") \
    X(unsyncedWaiting, "بانتظار المزامنة", "Waiting to sync", "ממתין לסנכרון") \
    X(unsyncedFailed, "تعذّرت المزامنة", "Sync failed", "הסנכרון נכשל") \
    X(unsyncedHint, "المستندات «بانتظار المزامنة» تُعاد محاولة إرسالها تلقائياً عند توفر الاتصال. أما «تعذّرت المزامنة» فقد رفضها الخادم — راجع السبب المعروض.", "\"Waiting to sync\" documents are retried automatically when a connection is available. \"Sync failed\" ones were rejected by the server — check the shown reason.", "מסמכים במצב \"ממתין לסנכרון\" נשלחים שוב אוטומטית כשיש חיבור. מסמכים במצב \"הסנכרון נכשל\" נדחו על ידי השרת — בדוק את הסיבה המוצגת.") \
    X(docInvoice, "فاتورة", "Invoice", "חשבונית") \
    X(docReturn, "مرتجع", "Return", "החזרה") \
    X(docReceipt, "سند قبض", "Receipt", "קבלה") \
    X(saleSearchHint, "امسح الباركود أو ابحث بالاسم", "Scan barcode or search by name", "סרוק ברקוד או חפש לפי שם") \
    X(qtyCommandsHint, "لآخر صنف: 6+ زيادة · 2- إنقاص · 4× ضرب", "Last item: +6 add · -2 subtract · *4 multiply", "לפריט אחרון: 6+ הוספה · 2- חיסור · 4× כפל") \
    X(toggleKeyboard, "إظهار/إخفاء لوحة المفاتيح", "Show/hide keyboard", "הצג/הסתר מקלדת") \
    X(tabItems, "الأصناف", "Items", "פריטים") \
    X(tabOrder, "الفاتورة", "Invoice", "חשבונית") \
    X(allItems, "الكل", "All", "הכול") \
    X(noMatchItem, "لا يوجد صنف مطابق", "No matching item", "אין פריט תואם") \
    X(orderEmpty, "الفاتورة فارغة — امسح صنفاً أو ابحث بالاسم", "Invoice is empty — scan an item or search by name", "החשבונית ריקה — סרוק פריט או חפש לפי שם") \
    X(stockLabel, "الرصيد", "Stock", "מלאי") \
    X(stockOutWarning, "رصيد هذا الصنف صفر أو سالب", "This item is out of stock", "הפריט אזל מהמלאי") \
    X(subtotalLabel, "المجموع الفرعي", "Subtotal", "סכום ביניים") \
    X(discountLabel, "الخصم", "Discount", "הנחה") \
    X(promoDiscountLabel, "العروض", "Promotions", "מבצעים") \
    X(taxLabel, "الضريبة", "Tax", "מס") \
    X(totalLabel, "الإجمالي", "Total", "סה״כ") \
    X(payAndSave, "دفع وحفظ", "Pay & save", "תשלום ושמירה") \
    X(holdOrder, "تعليق", "Hold", "השהה") \
    X(heldOrders, "المعلّقة", "On hold", "בהמתנה") \
    X(cancelOrderConfirm, "إلغاء الفاتورة الحالية؟", "Cancel the current invoice?", "לבטל את החשבונית הנוכחית?") \
    X(editPrice, "تعديل السعر", "Edit price", "עריכת מחיר") \
    X(amountLabel, "المبلغ", "Amount", "סכום") \
    X(amountRequired, "أدخل مبلغاً صحيحاً", "Enter a valid amount", "הזן סכום תקין") \
    X(priceBelowMin, "السعر أقل من الحد الأدنى المسموح", "Price is below the allowed minimum", "המחיר נמוך מהמינימום המותר") \
    X(editQty, "تعديل الكمية", "Edit quantity", "עריכת כמות") \
    X(qtyLabel, "الكمية", "Quantity", "כמות") \
    X(qtyRequired, "أدخل كمية صحيحة", "Enter a valid quantity", "הזן כמות תקינה") \
    X(lineDiscount, "خصم السطر", "Line discount", "הנחת שורה") \
    X(discountPercentMode, "نسبة %", "Percent %", "אחוז %") \
    X(discountValueMode, "قيمة", "Value", "סכום") \
    X(clearDiscount, "بلا خصم", "No discount", "ללא הנחה") \
    X(lineDiscountOverLimit, "الخصم يتجاوز حدّك المسموح", "Discount exceeds your limit", "ההנחה חורגת מהמגבלה שלך") \
    X(returnsTitle, "مرتجع مبيعات", "Sales return", "החזרת מכירה") \
    X(saveReturn, "حفظ المرتجع", "Save return", "שמור החזרה") \
    X(returnSaved, "تم حفظ المرتجع", "Return saved", "ההחזרה נשמרה") \
    X(posCashCustomer, "زبون نقدي", "Walk-in customer", "לקוח מזדמן") \
    X(posPickCustomer, "اختر الزبون", "Choose customer", "בחר לקוח") \
    X(posSearchCustomer, "ابحث بالاسم أو الجوال أو الرمز", "Search by name, mobile or code", "חפש לפי שם, נייד או קוד") \
    X(posNoCustomers, "لا يوجد زبائن مطابقون", "No matching customers", "אין לקוחות תואמים") \
    X(posNewCustomer, "زبون جديد", "New customer", "לקוח חדש") \
    X(posAddAsCustomer, "إضافة «{n}» كزبون جديد", "Add “{n}” as a new customer", "הוסף את «{n}» כלקוח חדש") \
    X(posRemoveCustomer, "إزالة الزبون", "Remove customer", "הסר לקוח") \
    X(posCustomerName, "اسم الزبون", "Customer name", "שם הלקוח") \
    X(posCustomerMobile, "الجوال (اختياري)", "Mobile (optional)", "נייד (לא חובה)") \
    X(posSaveAndSelect, "حفظ واختيار", "Save & select", "שמור ובחר") \
    X(posCustomerNeedsOnline, "إضافة زبون تتطلب اتصالاً بالإنترنت", "Adding a customer needs an internet connection", "הוספת לקוח דורשת חיבור לאינטרנט") \
    X(posCustomerForbidden, "لا تملك صلاحية إضافة الزبائن", "You are not allowed to add customers", "אין לך הרשאה להוסיף לקוחות") \
    X(posBalance, "الرصيد", "Balance", "יתרה") \
    X(posCreditLimit, "السقف", "Limit", "תקרה") \
    X(defineProduct, "تعريف صنف", "Define product", "הגדרת פריט") \
    X(productName, "اسم الصنف", "Product name", "שם הפריט") \
    X(productNumber, "رقم الصنف", "Product number", "מספר פריט") \
    X(productBarcode, "الباركود", "Barcode", "ברקוד") \
    X(productSalePrice, "سعر البيع", "Sale price", "מחיר מכירה") \
    X(productGroup, "المجموعة", "Group", "קבוצה") \
    X(save, "حفظ التغييرات", "Save changes", "שמור שינויים") \
    X(productNameRequired, "اسم الصنف مطلوب", "Product name is required", "שם הפריט הוא חובה") \
    X(productAdded, "تمت إضافة الصنف", "Product added", "הפריט נוסף") \
    X(barcodeInUse, "الباركود مستخدم لصنف آخر", "Barcode already used by another product", "הברקוד כבר בשימוש בפריט אחר") \
    X(noPermissionDefine, "لا تملك صلاحية تعريف الأصناف", "You do not have permission to define products", "אין לך הרשאה להגדיר פריטים") \
    X(defineNeedsConnection, "تعريف الصنف يتطلب اتصالاً بالإنترنت", "Defining a product requires an internet connection", "הגדרת פריט דורשת חיבור לאינטרנט") \
    X(confirmPayment, "تأكيد الدفع", "Confirm payment", "אישור תשלום") \
    X(amountDue, "المبلغ المستحق", "Amount due", "סכום לתשלום") \
    X(piecesLabel, "القطع", "Pieces", "יחידות") \
    X(amountPaid, "المبلغ المدفوع", "Amount paid", "סכום ששולם") \
    X(changeLabel, "الباقي", "Change", "עודף") \
    X(payCash, "نقداً", "Cash", "מזומן") \
    X(payCard, "بطاقة", "Card", "כרטיס") \
    X(payWallet, "محفظة", "Wallet", "ארנק דיגיטלי") \
    X(payOther, "أخرى", "Other", "אחר") \
    X(cardAmountLabel, "مبلغ البطاقة", "Card amount", "סכום בכרטיס") \
    X(cashDueLabel, "المستحق نقداً", "Cash due", "מזומן לתשלום") \
    X(discountExceedsLimit, "الخصم يتجاوز الحد المسموح", "Discount exceeds the allowed limit", "ההנחה חורגת מהמגבלה המותרת") \
    X(customerNameOptional, "اسم الزبون (اختياري)", "Customer name (optional)", "שם הלקוח (לא חובה)") \
    X(customerMobileOptional, "الجوال (اختياري)", "Mobile (optional)", "נייד (לא חובה)") \
    X(notesOptional, "ملاحظة (اختياري)", "Note (optional)", "הערה (לא חובה)") \
    X(printReceipt, "طباعة الإيصال", "Print receipt", "הדפס קבלה") \
    X(posCollected, "مدفوع الآن", "Paid now", "שולם עכשיו") \
    X(posCollectedHint, "إيقاف = آجل، دون قبض أي مبلغ", "Off = on account, nothing collected", "כבוי = בהקפה, לא נגבה דבר") \
    X(posCreditNotAllowed, "لا يمكنك البيع بالآجل — اقبض المبلغ كاملاً", "You cannot sell on credit — collect the full amount", "אינך יכול למכור בהקפה — גבה את מלוא הסכום") \
    X(posSavePaid, "حفظ — مدفوعة", "Save — paid", "שמור — שולם") \
    X(posSavePartial, "حفظ — مدفوعة جزئياً", "Save — partly paid", "שמור — שולם חלקית") \
    X(posSaveCredit, "حفظ — آجل", "Save — on account", "שמור — בהקפה") \
    X(posCreditWarn, "هذه الفاتورة تتجاوز سقف ائتمان الزبون. هل تريد المتابعة؟", "This invoice exceeds the customer credit limit. Continue?", "חשבונית זו חורגת מתקרת האשראי של הלקוח. להמשיך?") \
    X(posCreditBlock, "تجاوز سقف ائتمان الزبون — اقبض المبلغ أو اطلب موافقة", "Customer credit limit exceeded — collect payment or request approval", "חריגה מתקרת האשראי — גבה תשלום או בקש אישור") \
    X(posPartialTitle, "دفع جزئي", "Partial payment", "תשלום חלקי") \
    X(posPartialTotal, "إجمالي الفاتورة", "Invoice total", "סה״כ החשבונית") \
    X(posPartialPaid, "المقبوض الآن", "Collected now", "נגבה עכשיו") \
    X(posPartialRemaining, "الباقي على الزبون", "Remaining on customer", "יתרה על הלקוח") \
    X(posPartialHint, "سيُسجَّل الباقي ذمّةً على «{n}». هل تريد المتابعة؟", "The remainder will be recorded on “{n}”’s account. Continue?", "היתרה תירשם כחוב על «{n}». להמשיך?") \
    X(posPartialConfirm, "المتابعة بدفع جزئي", "Continue with partial payment", "המשך בתשלום חלקי") \
    X(saleSaveFailed, "تعذّر حفظ الفاتورة — حاول مرة أخرى.", "Could not save the invoice — try again.", "לא ניתן לשמור את החשבונית — נסה שוב.") \
    X(reprint, "إعادة الطباعة", "Reprint", "הדפס שוב") \
    X(newSale, "فاتورة جديدة", "New invoice", "חשבונית חדשה") \
    X(awaitingSync, "بانتظار المزامنة", "Awaiting sync", "ממתין לסנכרון") \
    X(receipt, "سند قبض", "Receipt", "קבלה") \
    X(newReceipt, "سند قبض جديد", "New receipt", "קבלה חדשה") \
    X(advanceHint, "دفعة على الحساب / عربون دون فاتورة", "On-account payment / advance without invoice", "תשלום על חשבון / מקדמה ללא חשבונית") \
    X(saveReceipt, "حفظ السند", "Save receipt", "שמור קבלה") \
    X(receiptSaved, "تم حفظ السند", "Receipt saved", "הקבלה נשמרה") \
    X(currentShift, "الوردية الحالية", "Current shift", "המשמרת הנוכחית") \
    X(shiftOpenStatus, "مفتوحة", "Open", "פתוחה") \
    X(shiftClosedStatus, "مغلقة", "Closed", "סגורה") \
    X(noOpenShift, "لا توجد وردية مفتوحة — ستُفتح تلقائياً عند أول عملية", "No open shift — opens automatically on first operation", "אין משמרת פתוחה — תיפתח אוטומטית בפעולה הראשונה") \
    X(shiftDetails, "تفاصيل الوردية", "Shift details", "פרטי המשמרת") \
    X(openShiftAction, "فتح وردية برصيد افتتاحي", "Open shift with opening float", "פתח משמרת עם קופה פותחת") \
    X(openingFloatLabel, "الرصيد الافتتاحي", "Opening float", "קופה פותחת") \
    X(closeShiftAction, "إغلاق الوردية", "Close shift", "סגור משמרת") \
    X(countedCashLabel, "النقد المعدود", "Counted cash", "מזומן שנספר") \
    X(expectedCashLabel, "النقد المتوقع", "Expected cash", "מזומן צפוי") \
    X(overShortLabel, "زيادة / عجز", "Over / short", "עודף / חוסר") \
    X(shortageLabel, "عجز", "Short", "חוסר") \
    X(surplusLabel, "زيادة", "Over", "עודף") \
    X(matchedLabel, "مطابق", "Matched", "תואם") \
    X(reconciliationTitle, "مطابقة النقد", "Cash reconciliation", "התאמת מזומנים") \
    X(cashReceiptsLabel, "المقبوضات النقدية", "Cash receipts", "תקבולי מזומן") \
    X(cardReceiptsLabel, "مقبوضات البطاقات", "Card receipts", "תקבולי כרטיס") \
    X(cardNotInDrawer, "ليست في الدرج", "Not in drawer", "לא במגירה") \
    X(returnsTotalLabel, "المرتجعات", "Returns", "החזרות") \
    X(shiftClosedMsg, "تم إغلاق الوردية", "Shift closed", "המשמרת נסגרה") \
    X(shiftCloseFailed, "تعذّر إغلاق الوردية", "Could not close the shift", "לא ניתן לסגור את המשמרת") \
    X(printShiftSummary, "طباعة ملخص الوردية", "Print shift summary", "הדפס סיכום משמרת") \
    X(printShiftSummaryAsk, "تم إغلاق الوردية. هل تريد طباعة ملخصها الآن؟", "Shift closed. Print the shift summary now?", "המשמרת נסגרה. להדפיס את סיכום המשמרת עכשיו?") \
    X(shiftSummaryPrinted, "تمت طباعة ملخص الوردية", "Shift summary printed", "סיכום המשמרת הודפס") \
    X(tabReceipts, "السندات", "Receipts", "קבלות") \
    X(invoiceWord, "فاتورة", "Invoice", "חשבונית") \
    X(receiptWord, "سند", "Receipt", "קבלה") \
    X(tipWord, "إكرامية", "Tip", "טיפ") \
    X(tableWord, "طاولة", "Table", "שולחן") \
    X(takeawayWord, "سفري", "Takeaway", "טייק אוויי") \
    X(deliveryWord, "توصيل", "Delivery", "משלוח") \
    X(statusPending, "غير مُزامَنة", "Not synced", "לא סונכרן") \
    X(statusSent, "مُزامَنة", "Synced", "סונכרן") \
    X(statusError, "خطأ", "Error", "שגיאה") \
    X(statusCancelled, "ملغاة", "Cancelled", "בוטל") \
    X(cancelInvoice, "إلغاء الفاتورة", "Cancel invoice", "ביטול חשבונית") \
    X(cancelInvoiceConfirm, "إلغاء هذه الفاتورة؟", "Cancel this invoice?", "לבטל חשבונית זו?") \
    X(invoiceCancelled, "تم إلغاء الفاتورة", "Invoice cancelled", "החשבונית בוטלה") \
    X(invoiceNotLocal, "الفاتورة غير متاحة على هذا الجهاز للطباعة", "Invoice is not available on this device for printing", "החשבונית אינה זמינה במכשיר זה להדפסה") \

#define KELU_TEXT_ROW(name, ar, en, he) {#name, ar, en, he},
constexpr TextRow kTexts[] = {KELU_APP_TEXTS(KELU_TEXT_ROW)};
#undef KELU_TEXT_ROW

#define KELU_TEXT_INDEX(name, ar, en, he) k_##name,
enum Index : int { KELU_APP_TEXTS(KELU_TEXT_INDEX) kTextCount };
#undef KELU_TEXT_INDEX

static_assert(std::size(kTexts) == kTextCount);

// The formatted texts: %1 and %2 are their arguments, in the order of the operation's parameters.
enum Formatted : int { kInvoiceSavedNumber, kUnknownBarcode, kUpdBody, kFormattedCount };
constexpr TextRow kFormatted[] = {
    {"invoiceSavedNumber", "تم حفظ الفاتورة %1", "Invoice %1 saved", "חשבונית %1 נשמרה"},
    {"unknownBarcode", "باركود غير معرّف: %1", "Unknown barcode: %1", "ברקוד לא מזוהה: %1"},
    {"updBody", "يتوفر الإصدار %1 من التطبيق (المثبَّت لديك %2). هل تريد تثبيته الآن؟",
     "Version %1 of the app is available (you have %2). Install it now?",
     "גרסה %1 של האפליקציה זמינה (מותקנת אצלך %2). להתקין עכשיו?"},
};
static_assert(std::size(kFormatted) == kFormattedCount);

struct Table {
    std::array<QString, kTextCount> texts;
    std::array<QString, kFormattedCount> formatted;
};

// The three tables, built together on first use and never changed afterwards.
const std::array<Table, 3> &allTables() {
    static const std::array<Table, 3> tables = [] {
        std::array<Table, 3> out;
        const QString site = AppStrings::vendorSite();
        for (AppLanguage language : {AppLanguage::ar, AppLanguage::en, AppLanguage::he}) {
            Table &table = out[language];
            for (int i = 0; i < kTextCount; ++i) {
                table.texts[i] = QString::fromUtf8(kTexts[i].in(language));
                table.texts[i].replace(QLatin1String("{site}"), site);
            }
            for (int i = 0; i < kFormattedCount; ++i) {
                table.formatted[i] = QString::fromUtf8(kFormatted[i].in(language));
            }
        }
        return out;
    }();
    return tables;
}

QAtomicInt currentLanguage{AppLanguage::ar};

const Table &currentTable() {
    return allTables()[static_cast<AppLanguage::Value>(currentLanguage.loadRelaxed())];
}

QString pick(Index index) { return currentTable().texts[index]; }

}  // namespace

void AppStrings::use(AppLanguage language) {
    currentLanguage.storeRelaxed(static_cast<AppLanguage::Value>(language));
}

AppLanguage AppStrings::current() {
    return static_cast<AppLanguage::Value>(currentLanguage.loadRelaxed());
}

int AppStrings::keyCount() { return kTextCount; }

QString AppStrings::keyAt(int index) {
    if (index < 0 || index >= kTextCount) return {};
    return QString::fromLatin1(kTexts[index].key);
}

QString AppStrings::textAt(AppLanguage language, int index) {
    if (index < 0 || index >= kTextCount) return {};
    return allTables()[language].texts[index];
}

// The host of the vendor's root web origin, as the texts name it.
QString AppStrings::vendorSite() { return QUrl(ApiConfig::webOrigin()).host(); }

QString AppStrings::invoiceSavedNumber(const QString &number) {
    return currentTable().formatted[kInvoiceSavedNumber].arg(number);
}

QString AppStrings::unknownBarcode(const QString &code) {
    return currentTable().formatted[kUnknownBarcode].arg(code);
}

QString AppStrings::updBody(const QString &newest, const QString &installed) {
    return currentTable().formatted[kUpdBody].arg(newest, installed);
}

#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString AppStrings::name() { return pick(k_##name); }
KELU_APP_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER
