// Display and API date formats. Digits are Latin in every interface language.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace kelu {

namespace Fmt {

// "yyyy/MM/dd"; no date gives "—".
QString date(const std::optional<QDateTime> &value);
// "yyyy/MM/dd — HH:mm" on the 24-hour clock; no date gives "—".
QString dateTime(const std::optional<QDateTime> &value);
// "yyyy-MM-dd", the date form of API query parameters and bodies.
QString apiDate(const QDateTime &value);

}  // namespace Fmt

}  // namespace kelu
