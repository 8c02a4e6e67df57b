// Reading ISO-8601 dates and date-times ("2024-01-05", "2024-01-05T09:07:00Z",
// "2024-01-05 09:07:00.123+02:00", "20240105T090700").
#pragma once

#include <QDateTime>
#include <QStringView>

#include <optional>

namespace kelu {

// A text with a zone designator ("Z" or an offset) gives a UTC date-time, one without gives a
// local date-time; none when the text is no ISO-8601 date or names a day or time that does not
// exist.
std::optional<QDateTime> parseIsoDateTime(QStringView text);

}  // namespace kelu
