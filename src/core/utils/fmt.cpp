#include "core/utils/fmt.h"

#include <QLocale>

namespace kelu {

namespace {

const QString kNoDate = QStringLiteral("\u2014");

// The formats hold only numeric fields; the C locale writes them in Latin digits.
QString format(const QDateTime &value, const QString &pattern) {
    return QLocale::c().toString(value, pattern);
}

}  // namespace

namespace Fmt {

QString date(const std::optional<QDateTime> &value) {
    if (!value || !value->isValid()) return kNoDate;
    return format(*value, QStringLiteral("yyyy/MM/dd"));
}

QString dateTime(const std::optional<QDateTime> &value) {
    if (!value || !value->isValid()) return kNoDate;
    return format(*value, QStringLiteral("yyyy/MM/dd \u2014 HH:mm"));
}

QString apiDate(const QDateTime &value) { return format(value, QStringLiteral("yyyy-MM-dd")); }

}  // namespace Fmt

}  // namespace kelu
