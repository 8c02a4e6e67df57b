// ISO-8601 reading, the date reader and the display and API date formats.
#include "core/utils/fmt.h"
#include "core/utils/iso_date_time.h"
#include "core/utils/json_date.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

TEST(IsoDateTime, ZonesGiveUtcAndPlainTextsLocal) {
    const auto utc = parseIsoDateTime(u"2024-01-05T09:07:30Z");
    ASSERT_TRUE(utc);
    EXPECT_EQ(utc->timeSpec(), Qt::UTC);
    EXPECT_EQ(utc->time(), QTime(9, 7, 30));

    const auto offset = parseIsoDateTime(u"2024-01-05T09:07:00+02:30");
    ASSERT_TRUE(offset);
    EXPECT_EQ(offset->timeSpec(), Qt::UTC);
    EXPECT_EQ(offset->time(), QTime(6, 37));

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
    for (const char16_t *text : {u"", u"yesterday", u"2024-13-01", u"2024-02-30",
                                 u"2024-01-05T25:00", u"2024-01-05T09:07+25:00", u"05/01/2024"}) {
        EXPECT_FALSE(parseIsoDateTime(text)) << QString::fromUtf16(text).toStdString();
    }
}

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
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    EXPECT_EQ(Fmt::dateTime(at), QStringLiteral("2024/01/05 \u2014 09:07"));
    QLocale::setDefault(before);
}

}  // namespace

}  // namespace kelu
