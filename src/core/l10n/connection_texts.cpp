/*
 * Turns connection failures into messages for the user in the current language. The row list
 * yields the table and one getter per message, and a separate function picks the getter that fits
 * a RequestFailure.
 */
#include "core/l10n/connection_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew. "{site}" stands for the vendor's web site;
// %1 and %2 are the arguments of a formatted text, in the order of its parameters.
#define KELU_CONNECTION_TEXTS(X) \
    X(networkErrorSetup, "تعذّر الوصول — تحقّق من المعرّف أو الاتصال.", "Could not connect — check the ID or your connection.", "לא ניתן להתחבר — בדוק את המזהה או החיבור.") \
    X(accountUnavailable, "معرّف الحساب غير صحيح أو الخدمة غير متاحة.", "The account ID is incorrect or the service is unavailable.", "מזהה החשבון שגוי או שהשירות אינו זמין.") \
    X(connectionInsecure, "تعذّر تأمين الاتصال بالخادم. تأكد من ضبط تاريخ ووقت الجهاز تلقائياً ثم أعد المحاولة.", "Could not establish a secure connection. Make sure the device date & time are set automatically, then try again.", "לא ניתן ליצור חיבור מאובטח. ודא שהתאריך והשעה של המכשיר מוגדרים אוטומטית ונסה שוב.") \
    X(serverBusy, "الخدمة مشغولة مؤقتاً. حاول مرة أخرى بعد قليل.", "The service is temporarily busy. Please try again shortly.", "השירות עמוס זמנית. נסה שוב בעוד רגע.") \
    X(genericError, "حدث خطأ غير متوقع. حاول مرة أخرى.", "An unexpected error occurred. Please try again.", "אירעה שגיאה בלתי צפויה. נסה שוב.") \

// The rows must stay in this unnamed namespace: other areas use the same names, such as kRows, in
// their own source files.
KELU_TEXT_ROWS(KELU_CONNECTION_TEXTS)

}  // namespace

const TextTable &ConnectionTexts::table() {
    static const TextTable rows(kRows);
    return rows;
}

#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString ConnectionTexts::name() { return table()[k_##name]; }
KELU_CONNECTION_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

QString ConnectionTexts::of(RequestFailure failure) {
    // There is no default label, so a compiler that checks switches can warn when RequestFailure
    // gains a value that is not handled here.
    switch (failure) {
    case RequestFailure::timedOut: return networkErrorSetup();
    case RequestFailure::insecure: return connectionInsecure();
    case RequestFailure::busy: return serverBusy();
    case RequestFailure::unreachable: return accountUnavailable();
    case RequestFailure::ok:
    case RequestFailure::answered:
    case RequestFailure::unexpected: break;
    }
    // Even ok ends up here, so a caller has to rule out success first. With English current, busy
    // gives "The service is temporarily busy. Please try again shortly.", while answered gives "An
    // unexpected error occurred. Please try again."
    return genericError();
}

}  // namespace kelu
