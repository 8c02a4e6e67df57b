// ISO-8601 reading, the date reader and the display and API date formats.
#include "core/utils/fmt.h"
#include "core/utils/iso_date_time.h"
#include "core/utils/json_date.h"
#include "support/local_zone.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

// A text that names a zone is converted and comes back in UTC. One without a zone keeps its clock
// time and is marked as local time, so its instant depends on the machine's zone.
TEST(IsoDateTime, ZonesGiveUtcAndPlainTextsLocal) {
    const auto utc = parseIsoDateTime(u"2024-01-05T09:07:30Z");
    ASSERT_TRUE(utc);
    EXPECT_EQ(utc->timeSpec(), Qt::UTC);
    EXPECT_EQ(utc->time(), QTime(9, 7, 30));

    // At +02:30 the clock runs ahead of UTC, so the offset is taken off: 09:07 less 2:30 is 06:37.
    const auto offset = parseIsoDateTime(u"2024-01-05T09:07:00+02:30");
    ASSERT_TRUE(offset);
    EXPECT_EQ(offset->timeSpec(), Qt::UTC);
    EXPECT_EQ(offset->time(), QTime(6, 37));

    // A blank may stand in place of the "T", and six fraction digits come down to the milliseconds
    // QTime can hold, so .123456 gives 123.
    const auto local = parseIsoDateTime(u"2024-01-05 09:07:00.123456");
    ASSERT_TRUE(local);
    EXPECT_EQ(local->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(local->time(), QTime(9, 7, 0, 123));

    const auto dateOnly = parseIsoDateTime(u"2024-01-05");
    ASSERT_TRUE(dateOnly);
    EXPECT_EQ(dateOnly->date(), QDate(2024, 1, 5));
    EXPECT_EQ(dateOnly->time(), QTime(0, 0));

    EXPECT_TRUE(parseIsoDateTime(u"20240105T090700Z"));
}

TEST(IsoDateTime, RejectsWhatIsNoTime) {
    // Correct shape is not enough: month 13, 30 February, hour 25 and an offset of 25 hours are
    // each refused, not carried over into the next unit.
    for (const char16_t *text : {u"", u"yesterday", u"2024-13-01", u"2024-02-30",
                                 u"2024-01-05T25:00", u"2024-01-05T09:07+25:00", u"05/01/2024"}) {
        EXPECT_FALSE(parseIsoDateTime(text)) << QString::fromUtf16(text).toStdString();
    }
}

TEST(IsoDateTime, ALocalTimeTheClocksSkipIsReadAsThatFarPastTheGap) {
    // Berlin puts its clocks from 02:00 to 03:00 on 31 March 2024 and back from 03:00 to 02:00
    // on 27 October 2024.
    LocalZone zone("Europe/Berlin");
    struct Case {
        const char16_t *text;
        QTime shown;
        int offsetHours;
    };
    // 02:30 is read with the offset before the gap, +1, which is 01:30 UTC; shown at +2 that is
    // 03:30. An offsetHours of 0 marks the case whose offset is not checked.
    for (const Case &c : {Case{u"2024-03-31T02:30:00", QTime(3, 30), 2}, Case{u"2024-03-31T02:00:00", QTime(3, 0), 2},
                          Case{u"2024-03-31T01:59:59", QTime(1, 59, 59), 1}, Case{u"2024-03-31T03:00:00", QTime(3, 0), 2},
                          Case{u"2024-10-27T02:30:00", QTime(2, 30), 0}}) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        const auto read = parseIsoDateTime(c.text);
        ASSERT_TRUE(read);
        ASSERT_TRUE(read->isValid());
        EXPECT_EQ(read->timeSpec(), Qt::LocalTime);
        EXPECT_EQ(read->date(), QDate::fromString(QString::fromUtf16(c.text).left(10), Qt::ISODate));
        EXPECT_EQ(read->time(), c.shown);
        // In the overlap of October either reading is a real time.
        if (c.offsetHours) {
            EXPECT_EQ(read->offsetFromUtc(), c.offsetHours * 3600);
        }
    }
    // The reader for JSON values follows the same gap rule: 02:15 at +1 is 01:15 UTC.
    const auto viaJson = asDate(Json("2024-03-31 02:15"));
    ASSERT_TRUE(viaJson && viaJson->isValid());
    EXPECT_EQ(viaJson->toUTC(), QDateTime(QDate(2024, 3, 31), QTime(1, 15), Qt::UTC));
}

// An integer is read by its decimal digits as year, month and day, so 20240105 is 5 January 2024.
// Null, a boolean, a fraction and unreadable text give no date and do not throw.
TEST(AsDate, ReadsTextsAndIntegerForms) {
    EXPECT_EQ(asDate(Json("2024-01-05"))->date(), QDate(2024, 1, 5));
    EXPECT_EQ(asDate(Json(20240105))->date(), QDate(2024, 1, 5));
    EXPECT_FALSE(asDate(Json()));
    EXPECT_FALSE(asDate(Json(true)));
    EXPECT_FALSE(asDate(Json(2024.5)));
    EXPECT_FALSE(asDate(Json("not a date")));
}

TEST(Fmt, FormatsWithLatinDigits) {
    const QDateTime at(QDate(2024, 1, 5), QTime(9, 7), Qt::LocalTime);
    EXPECT_EQ(Fmt::date(at), QStringLiteral("2024/01/05"));
    EXPECT_EQ(Fmt::dateTime(at), QStringLiteral("2024/01/05 \u2014 09:07"));
    EXPECT_EQ(Fmt::apiDate(at), QStringLiteral("2024-01-05"));
    EXPECT_EQ(Fmt::date(std::nullopt), QStringLiteral("\u2014"));
    EXPECT_EQ(Fmt::dateTime(std::nullopt), QStringLiteral("\u2014"));
    // The process locale does not change the digits.
    const QLocale before;
    // The default locale belongs to the whole process, so the saved one is put back for the tests
    // that follow.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    EXPECT_EQ(Fmt::dateTime(at), QStringLiteral("2024/01/05 \u2014 09:07"));
    QLocale::setDefault(before);
}

}  // namespace

}  // namespace kelu
