// The restaurant maps' time stamps are written without Qt's formatter but must read exactly as
// Qt::ISODateWithMs writes the UTC moment, whatever the moment's time spec.
#include "restaurant/hub/rst_iso_time.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace kelu {

// Two paths are held together here: rstIsoText must match Qt's own text, and rstIsoTextOfMs, given
// the bare milliseconds, must match rstIsoText.
TEST(RstIsoTime, WritesWhatQtWritesForTheUtcMoment) {
    const QTimeZone berlin("Europe/Berlin");
    // The list sits on the edges of the arithmetic. -1 must borrow from the day before and read
    // 1969-12-31T23:59:59.999Z, 45 ms must be padded to .045, and the last three moments carry a
    // local, a zone and a -05:30 spec that must not shift the UTC text.
    const std::vector<QDateTime> moments = {
        QDateTime::fromMSecsSinceEpoch(0, Qt::UTC),
        QDateTime::fromMSecsSinceEpoch(1741201620000, Qt::UTC),        // 2025-03-05 19:07:00
        QDateTime::fromMSecsSinceEpoch(1709164799999, Qt::UTC),        // a leap day's last millisecond
        QDateTime::fromMSecsSinceEpoch(-1, Qt::UTC),                   // before the epoch
        QDateTime::fromMSecsSinceEpoch(-62135596800000, Qt::UTC),      // 0001-01-01
        QDateTime::fromMSecsSinceEpoch(253402300799999, Qt::UTC),      // 9999-12-31 23:59:59.999
        QDateTime::fromMSecsSinceEpoch(1741201620123, Qt::LocalTime),
        QDateTime::fromMSecsSinceEpoch(1741201620045, berlin),
        QDateTime::fromMSecsSinceEpoch(1741201620045, Qt::OffsetFromUTC, -5 * 3600 - 1800),
    };
    for (const QDateTime &at : moments) {
        EXPECT_EQ(rstIsoText(at), at.toUTC().toString(Qt::ISODateWithMs).toStdString()) << at.toMSecsSinceEpoch();
        EXPECT_EQ(rstIsoTextOfMs(at.toMSecsSinceEpoch()), rstIsoText(at)) << at.toMSecsSinceEpoch();
    }
}

TEST(RstIsoTime, OutsideFourDigitYearsAndInvalidMoments) {
    // One millisecond past the last four-digit year; the expected text is taken from Qt, not
    // spelled out.
    const QDateTime late = QDateTime::fromMSecsSinceEpoch(253402300800000, Qt::UTC); // 10000-01-01
    EXPECT_EQ(rstIsoText(late), late.toUTC().toString(Qt::ISODateWithMs).toStdString());
    EXPECT_EQ(rstIsoTextOfMs(253402300800000), rstIsoText(late));
    // An invalid moment and an absent one both become JSON null, not an empty string.
    EXPECT_TRUE(rstIso(QDateTime()).is_null());
    EXPECT_TRUE(rstIso(std::optional<QDateTime>()).is_null());
    EXPECT_EQ(rstIso(QDateTime::fromMSecsSinceEpoch(1741201620000, Qt::UTC)), "2025-03-05T19:07:00.000Z");
}

}  // namespace kelu
