// The Arabic texts a user sees when the connection to the tenant fails, exactly as shown.
#pragma once

#include <QString>

namespace kelu {

inline const QString kNetworkErrorSetup = QStringLiteral("تعذّر الوصول — تحقّق من المعرّف أو الاتصال.");
inline const QString kAccountUnavailable = QStringLiteral("معرّف الحساب غير صحيح أو الخدمة غير متاحة.");
inline const QString kConnectionInsecure = QStringLiteral(
    "تعذّر تأمين الاتصال بالخادم. تأكد من ضبط تاريخ ووقت الجهاز تلقائياً ثم أعد المحاولة.");
inline const QString kServerBusy = QStringLiteral("الخدمة مشغولة مؤقتاً. حاول مرة أخرى بعد قليل.");

}  // namespace kelu
