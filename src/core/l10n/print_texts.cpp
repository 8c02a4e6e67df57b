/*
 * Holds the printer and printing texts as one macro list, which is expanded into the row data of
 * table() and into the getter bodies. A getter looks up its row at each call and puts nothing into
 * it. Texts with "{e}" are therefore half done until outcomeText fills in the outcome's first
 * argument: with "70000", the text of printNetworkBadPort() ends in "port 70000 is not valid". The
 * mark is the same in all three languages, so the filling needs no case per language.
 */
#include "core/l10n/print_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew. "{site}" stands for the vendor's web site;
// %1 and %2 are the arguments of a formatted text, in the order of its parameters.
#define KELU_PRINT_TEXTS(X) \
    X(printerStatus, "حالة الطابعة", "Printer status", "מצב המדפסת") \
    X(printerConnected, "متصلة", "Connected", "מחוברת") \
    X(printerDisconnected, "غير متصلة", "Disconnected", "מנותקת") \
    X(choosePrinter, "اختيار طابعة", "Choose printer", "בחר מדפסת") \
    X(testPrint, "اختبار", "Test", "בדיקה") \
    X(testPrintSuccess, "تمت الطباعة التجريبية", "Test printed", "דף הבדיקה הודפס") \
    X(paperSize, "حجم الورق", "Paper size", "גודל נייר") \
    X(printMargins, "هوامش الطباعة (مم)", "Print margins (mm)", "שולי הדפסה (מ״מ)") \
    X(printMarginsHint, "زِد الهامش إذا انقطعت حافة الإيصال على الورق", "Increase the margin if the receipt edge gets cut off on paper", "הגדל את השוליים אם קצה הקבלה נחתך בנייר") \
    X(marginRight, "يمين", "Right", "ימין") \
    X(marginLeft, "يسار", "Left", "שמאל") \
    X(contentScale, "تصغير المحتوى ليلائم العرض", "Scale content to fit width", "התאמת התוכן לרוחב") \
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
    X(noUsbDevices, "لا توجد طابعة USB متصلة — تأكّد من التوصيل", "No USB printer connected — check the cable", "אין מדפסת USB מחוברת — בדוק את הכבל") \
    X(printerBluetooth, "بلوتوث", "Bluetooth", "Bluetooth") \
    X(printerUsb, "USB", "USB", "USB") \
    X(printerNetwork, "شبكة", "Network", "רשת") \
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
    X(printNoPrinter, "لم تُحدَّد طابعة", "No printer is chosen", "לא נבחרה מדפסת") \
    X(printNoTemplate, "لا يوجد قالب طباعة مُزامَن — يرجى المزامنة أولاً", "No print template has been synced — please sync first", "אין תבנית הדפסה מסונכרנת — נא לסנכרן תחילה") \
    X(printHtmlFailed, "تعذّر تصيير القالب على ويندوز: {e}", "Could not render the template on Windows: {e}", "לא ניתן לעבד את התבנית ב-Windows: {e}") \
    X(printHtmlTooLarge, "تعذّر تصيير القالب على ويندوز: القالب بعد تعبئته أكبر من الحد المسموح", "Could not render the template on Windows: the filled template is larger than allowed", "לא ניתן לעבד את התבנית ב-Windows: התבנית לאחר המילוי גדולה מהמותר") \
    X(printRasterFailed, "تعذّر تصيير الإيصال: {e}", "Could not render the receipt: {e}", "לא ניתן לעבד את הקבלה: {e}") \
    X(printPrepareFailed, "تعذّر تجهيز الإيصال: {e}", "Could not prepare the receipt: {e}", "לא ניתן להכין את הקבלה: {e}") \
    X(printTooLong, "تعذّر تجهيز الإيصال: طوله يتجاوز {e} سطراً من النقاط، وهو أطول ما يُطبع عليه إيصال", "Could not prepare the receipt: it is longer than the {e} rows of dots a receipt may have", "לא ניתן להכין את הקבלה: היא ארוכה מ־{e} שורות הנקודות שמותרות לקבלה") \
    X(printPreviewDeclined, "أُلغيت الطباعة من المعاينة", "Printing was cancelled from the preview", "ההדפסה בוטלה מהתצוגה המקדימה") \
    X(printSystemFailed, "تعذّرت الطباعة عبر طابعة النظام", "Printing through the system printer failed", "ההדפסה דרך מדפסת המערכת נכשלה") \
    X(printBadUsbAddress, "معرّف طابعة USB غير صالح", "Invalid USB printer ID", "מזהה מדפסת USB לא תקין") \
    X(printNetworkNoAddress, "لم يُحدَّد عنوان الطابعة", "No printer address is set", "לא הוגדרה כתובת מדפסת") \
    X(printNetworkBadPort, "تعذّر الاتصال بالطابعة الشبكية: رقم المنفذ {e} غير صالح", "Could not connect to the network printer: port {e} is not valid", "לא ניתן להתחבר למדפסת הרשת: הפורט {e} אינו תקין") \
    X(printNetworkRefused, "تعذّر الاتصال بالطابعة الشبكية: رفضت الطابعة الاتصال", "Could not connect to the network printer: the printer refused the connection", "לא ניתן להתחבר למדפסת הרשת: המדפסת דחתה את החיבור") \
    X(printNetworkNotFound, "تعذّر الاتصال بالطابعة الشبكية: لم يُعثر على عنوان الطابعة", "Could not connect to the network printer: the printer's address was not found", "לא ניתן להתחבר למדפסת הרשת: כתובת המדפסת לא נמצאה") \
    X(printNetworkNoAnswer, "تعذّر الاتصال بالطابعة الشبكية: لم تُجب الطابعة", "Could not connect to the network printer: the printer did not answer", "לא ניתן להתחבר למדפסת הרשת: המדפסת לא ענתה") \
    X(printNetworkUnreachable, "تعذّر الاتصال بالطابعة الشبكية: لا يمكن الوصول إلى الطابعة", "Could not connect to the network printer: the printer cannot be reached", "לא ניתן להתחבר למדפסת הרשת: אין גישה למדפסת") \
    X(printNetworkDropped, "قطعت الطابعة الشبكية الاتصال أثناء الطباعة، وقد لا تكون طبعت المستند كاملاً", "The network printer dropped the connection during the job and may not have printed all of it", "מדפסת הרשת ניתקה את החיבור במהלך ההדפסה וייתכן שלא הדפיסה את כולו") \
    X(printNetworkStalled, "توقفت الطابعة الشبكية عن استقبال البيانات أثناء الطباعة", "The network printer stopped taking data during the job", "מדפסת הרשת הפסיקה לקבל נתונים במהלך ההדפסה") \
    X(printNetworkUnconfirmed, "أُرسلت بيانات الطباعة كلها إلى الطابعة الشبكية واستلمتها، لكنها لم تؤكد انتهاء الطباعة؛ تحقّق من الورق قبل إعادة الطباعة", "Every byte of the job was sent to the network printer and taken, but the printer did not confirm the end of the job; check the paper before printing again", "כל נתוני ההדפסה נשלחו למדפסת הרשת והתקבלו, אך המדפסת לא אישרה את סיום ההדפסה; בדוק את הנייר לפני הדפסה חוזרת") \
    X(printNetworkFailed, "خطأ في الطباعة الشبكية: {e}", "Network printing error: {e}", "שגיאה בהדפסה ברשת: {e}") \
    X(printUsbNoAccess, "لم يُمنح إذن USB — اقبل النافذة المنبثقة ثم أعد المحاولة", "USB access was not granted — accept the pop-up and try again", "הרשאת USB לא ניתנה — אשר את החלון הקופץ ונסה שוב") \
    X(printUsbFailed, "خطأ في طباعة USB: {e}", "USB printing error: {e}", "שגיאה בהדפסת USB: {e}") \
    X(printBtNoPrinter, "لم تُحدَّد طابعة بعد", "No printer has been chosen yet", "עדיין לא נבחרה מדפסת") \
    X(printBtNoPermission, "أذونات البلوتوث غير ممنوحة", "Bluetooth permissions are not granted", "הרשאות Bluetooth לא ניתנו") \
    X(printBtOff, "البلوتوث مطفأ — فعّله ثم أعد المحاولة", "Bluetooth is off — turn it on and try again", "Bluetooth כבוי — הפעל אותו ונסה שוב") \
    X(printBtConnectFailed, "تعذّر الاتصال بالطابعة", "Could not connect to the printer", "לא ניתן להתחבר למדפסת") \
    X(printBtWriteFailed, "فشل إرسال البيانات للطابعة", "Sending the data to the printer failed", "שליחת הנתונים למדפסת נכשלה") \
    X(printBtFailed, "خطأ في الطباعة: {e}", "Printing error: {e}", "שגיאה בהדפסה: {e}") \

// Makes the data from the list: kRows for table() and the k_ constants for the getters come from
// this line, so it has to stand after the list and before both. The last row ends in a backslash,
// and the blank line above takes up that continuation; without it, this line would be swallowed by
// the list and kRows would not exist. The unnamed namespace keeps these names to this file, as the
// other text files use a kRows of their own.
KELU_TEXT_ROWS(KELU_PRINT_TEXTS)

}  // namespace

// The one way to the rows, for the getters below as well as for outside callers. It is a function
// and not a global, so the table is there whenever a getter is called, even while the globals of
// another file are still being initialised.
const TextTable &PrintTexts::table() {
    // Built at the first call and then shared until exit; if two threads come first at once, C++
    // lets one build it and the other wait. The returned reference stays valid for that time, so a
    // caller has no need to copy the table.
    static const TextTable rows(kRows);
    return rows;
}

// Makes one function from one row and uses the key alone: the row port becomes QString
// PrintTexts::port() { return table()[k_port]; }. The three texts have to be named all the same,
// because each row hands over four parts. The key is pasted into names, so it must be a valid C++
// identifier.
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString PrintTexts::name() { return table()[k_##name]; }
// Has to agree with the class in print_texts.h. A row without a declaration there stops the
// compiler here, while a declaration without a row is noticed only when a call to it is linked.
// The macro is undefined right after, as the other text files use its name again with another
// class in the body.
KELU_PRINT_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
