// Reading ISO-8601 dates and date-times ("2024-01-05", "2024-01-05T09:07:00Z",
// "2024-01-05 09:07:00.123+02:00", "20240105T090700").
#pragma once

#include <QDateTime>
#include <QStringView>

#include <optional>

namespace kelu {

// A text with a zone designator ("Z" or an offset) gives a UTC date-time, one without gives a
// local date-time; none when the text is no ISO-8601 date or names a day or time that does not
// exist. A local time the clocks skip (a daylight-saving gap) reads as the time that far past
// the gap. The year has four digits or more, with a sign when outside 1 to 9999 (Qt's year
// numbers: -1 is the year before 1).
std::optional<QDateTime> parseIsoDateTime(QStringView text);

}  // namespace kelu
