#include "core/utils/iso_date_time.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <limits>

namespace kelu {

namespace {

// A local date and time. One the clocks skip when they are put forward (inside the gap) is read
// as the time as far past the gap as it lies inside it, as a clock left unchanged would show it:
// 02:30 in a gap from 02:00 to 03:00 is 03:30.
QDateTime localDateTime(const QDate &date, const QTime &time) {
    QDateTime local(date, time, Qt::LocalTime);
    if (local.isValid()) return local;
    const QDateTime asUtc(date, time, Qt::UTC);
    // The offset before the gap: the one in force a day earlier.
    const int before = QDateTime(date.addDays(-1), time, Qt::LocalTime).offsetFromUtc();
    return asUtc.addSecs(-before).toLocalTime();
}

}  // namespace

std::optional<QDateTime> parseIsoDateTime(QStringView text) {
    static const QRegularExpression kIso(QStringLiteral(
        R"(^([+-]?\d{4,10})-?(\d\d)-?(\d\d))"
        R"((?:[ Tt](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch m = kIso.match(text.trimmed().toString());
    if (!m.hasMatch()) return std::nullopt;

    bool yearRead = false;
    const qlonglong year = m.capturedView(1).toLongLong(&yearRead);
    if (!yearRead || year < std::numeric_limits<int>::min() || year > std::numeric_limits<int>::max())
        return std::nullopt;
    const QDate date(int(year), m.capturedView(2).toInt(), m.capturedView(3).toInt());
    if (!date.isValid()) return std::nullopt;

    int hour = 0, minute = 0, second = 0, msec = 0;
    if (m.hasCaptured(4)) hour = m.capturedView(4).toInt();
    if (m.hasCaptured(5)) minute = m.capturedView(5).toInt();
    if (m.hasCaptured(6)) second = m.capturedView(6).toInt();
    if (m.hasCaptured(7)) {
        const QString fraction = (m.captured(7) + QStringLiteral("00")).left(3);
        msec = fraction.toInt();
    }
    const QTime time(hour, minute, second, msec);
    if (!time.isValid()) return std::nullopt;

    if (!m.hasCaptured(8)) return localDateTime(date, time);

    QDateTime utc(date, time, Qt::UTC);
    if (m.hasCaptured(9)) {
        const int offsetHours = m.capturedView(10).toInt();
        const int offsetMinutes = m.hasCaptured(11) ? m.capturedView(11).toInt() : 0;
        if (offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
        const int offset = (offsetHours * 60 + offsetMinutes) * 60;
        utc = utc.addSecs(m.capturedView(9) == u"-" ? offset : -offset);
    }
    return utc;
}

}  // namespace kelu
