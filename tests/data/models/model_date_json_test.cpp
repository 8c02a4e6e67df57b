// The models' date writers write what the date reader reads back, in every year a date holds.
#include "core/utils/json_date.h"
#include "data/models/model_json.h"

#include <gtest/gtest.h>

namespace kelu {

// Takes a late February day in each listed year, writes date-times on it with the models' writers
// and reads the texts back with asDate. dateJson must keep the exact instant, while dayJson need
// only keep the calendar day. The fixed spellings at the end pin padding and sign, which a round
// trip alone would not notice.
TEST(ModelDateJson, EveryYearReadsBackAsWritten) {
    for (const int year : {-20000, -1, 1, 999, 2024, 9999, 10000, 275759}) {
        SCOPED_TRACE(year);
        // The subtraction gives the last day of February: 29 for 2024, 28 for 999.
        const QDate day(year, 2, 29 - (QDate::isLeapYear(year) ? 0 : 1));
        ASSERT_TRUE(day.isValid());
        const QDateTime values[] = {
            QDateTime(day, QTime(0, 0), Qt::LocalTime),           // a date: written as a day
            QDateTime(day, QTime(9, 7, 30), Qt::LocalTime),
            QDateTime(day, QTime(9, 7, 30, 250), Qt::UTC),
            QDateTime(day, QTime(23, 59, 59), Qt::OffsetFromUTC, -(5 * 3600 + 30 * 60)),
        };
        for (const QDateTime &value : values) {
            const Json written = rest::dateJson(value);
            SCOPED_TRACE(written.dump());
            ASSERT_TRUE(written.is_string());
            const std::optional<QDateTime> read = asDate(written);
            ASSERT_TRUE(read);
            EXPECT_EQ(read->toMSecsSinceEpoch(), value.toMSecsSinceEpoch());
            // Only local against not local is compared, so the -05:30 value may come back in UTC
            // as long as its instant is unchanged.
            EXPECT_EQ(read->timeSpec() == Qt::LocalTime, value.timeSpec() == Qt::LocalTime);
        }
        const Json dayText = rest::dayJson(values[1]);
        ASSERT_TRUE(dayText.is_string());
        const std::optional<QDateTime> read = asDate(dayText);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->date(), day);
    }
    // The usual years keep their usual spelling.
    EXPECT_EQ(rest::dayJson(QDateTime(QDate(2024, 1, 5), QTime(9, 7))), Json("2024-01-05"));
    EXPECT_EQ(rest::dateJson(QDateTime(QDate(2024, 1, 5), QTime(9, 7), Qt::UTC)), Json("2024-01-05T09:07:00Z"));
    // A fifth digit brings a plus sign, while a negative year is padded to four digits after its
    // minus.
    EXPECT_EQ(rest::dayJson(QDateTime(QDate(10000, 1, 5), QTime(9, 7))), Json("+10000-01-05"));
    EXPECT_EQ(rest::dayJson(QDateTime(QDate(-1, 1, 5), QTime(9, 7))), Json("-0001-01-05"));
}

}  // namespace kelu
