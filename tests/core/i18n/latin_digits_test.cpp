/*
 * Checks that dates and numbers come out in Latin digits even where the language is Arabic. The
 * fixture installs the switch once, and the tests then follow its effect through single date
 * formats, the cached toolkit localizations and Qt's own date widgets. The switch works per locale
 * at the moment a format is built, so installation has to come before the formats. The widget test
 * also changes the process-wide locale and layout direction, and puts both back at its end.
 */
#include "core/i18n/app_language.h"
#include "core/i18n/date_format.h"
#include "core/i18n/latin_digits.h"
#include "core/i18n/toolkit_localizations.h"
#include "core/i18n/ui_language.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QGuiApplication>
#include <QTableView>
#include <gtest/gtest.h>

namespace kelu {

namespace {

// Arabic-Indic (U+0660..0669) and Extended Arabic-Indic (U+06F0..06F9) digits.
bool hasNativeArabicDigits(const QString &text) {
    // Both digit ranges lie below U+10000, so looking at one UTF-16 unit at a time misses none of
    // them.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x0660 && u <= 0x0669) || (u >= 0x06F0 && u <= 0x06F9)) return true;
    }
    return false;
}

// Day and month have one digit each, which lets the tests tell "5" from "05" and 3/5 from 5/3.
const QDate kDate(2024, 3, 5);

class LatinDigitsTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so each format built in a test already meets
    // the installed switch.
    static void SetUpTestSuite() { LatinDigits::install(); }
};

}  // namespace

TEST_F(LatinDigitsTest, DatesOfTheInstalledLocalesUseLatinDigitsInEverySkeleton) {
    // The list mixes numeric and spelled-out months, weekdays and a time. "MMMEd" and "MMMd" carry
    // no year, which is why the year is looked for only in skeletons with a "y".
    const QStringList skeletons = {"y",     "yMd",   "yMMMd", "MMMEd", "yMMMMEEEEd",
                                   "yMMMM", "MMMd",  "yMdHm"};
    for (const QString &locale : LatinDigits::installedLocales()) {
        for (const QString &skeleton : skeletons) {
            const DateFormat format(skeleton, locale);
            EXPECT_FALSE(format.usesNativeDigits()) << locale.toStdString();
            // The value is in UTC and is written in its own offset, so the machine's zone cannot
            // move it to another day.
            const QString text = format.format(QDateTime(kDate, QTime(14, 7), Qt::UTC));
            EXPECT_FALSE(hasNativeArabicDigits(text))
                << locale.toStdString() << " " << skeleton.toStdString() << ": "
                << text.toStdString();
            if (skeleton.contains('y')) {
                // Gregorian always, even where the locale prefers another calendar (ar_SA).
                EXPECT_TRUE(text.contains("2024"))
                    << locale.toStdString() << " " << skeleton.toStdString() << ": "
                    << text.toStdString();
            }
        }
    }
}

TEST_F(LatinDigitsTest, OnlyTheSwitchDecidesTheDigits) {
    // A locale the switch was not turned off for keeps its native digits...
    const DateFormat iraq("yMd", "ar_IQ");
    EXPECT_TRUE(iraq.usesNativeDigits());
    EXPECT_TRUE(hasNativeArabicDigits(iraq.format(kDate)));
    // ...and a format of an installed locale can still be switched back on by hand.
    DateFormat arabic("yMMMd", "ar");
    EXPECT_EQ(arabic.format(kDate), QStringLiteral("5 مارس 2024"));
    // The setter acts on this one format after it was built; the month name stays the same and
    // only the digits change.
    arabic.setUseNativeDigits(true);
    EXPECT_EQ(arabic.format(kDate), QStringLiteral("٥ مارس ٢٠٢٤"));
}

TEST_F(LatinDigitsTest, ADateTimeIsWrittenInItsOwnOffset) {
    // 01:30 on the 6th at UTC+3 is still the 5th in UTC: the text keeps the value's own day.
    const QDateTime early(QDate(2024, 3, 6), QTime(1, 30), Qt::OffsetFromUTC, 3 * 3600);
    EXPECT_EQ(DateFormat("yMd", "en").format(early), "3/6/2024");
    EXPECT_EQ(DateFormat("Hm", "en").format(early), "01:30");
    // The same instant in UTC is 01:30 less three hours, so 22:30 on the day before.
    EXPECT_EQ(DateFormat("Hm", "en").format(early.toUTC()), "22:30");
    // An invalid date or time gives an empty text, so callers get no placeholder from here.
    EXPECT_TRUE(DateFormat("yMd", "en").format(QDateTime()).isEmpty());
    EXPECT_TRUE(DateFormat("yMd", "en").format(QDate()).isEmpty());
}

TEST_F(LatinDigitsTest, ToolkitLocalizationsAreCachedPerCanonicalLocale) {
    // The pointers are compared, not the contents: a second load must hand out the very same
    // object.
    const auto first = LatinDigitsLocalizations::load(QStringLiteral("ar"));
    const auto second = LatinDigitsLocalizations::load(QStringLiteral("ar"));
    EXPECT_EQ(first.get(), second.get());
    // The name is brought to its canonical form before the cache is searched, so "ar-SA" and
    // "ar_SA" share one entry.
    EXPECT_EQ(LatinDigitsLocalizations::load(QStringLiteral("ar-SA")).get(),
              LatinDigitsLocalizations::load(QStringLiteral("ar_SA")).get());
    EXPECT_NE(first.get(), LatinDigitsLocalizations::load(QStringLiteral("en")).get());
    EXPECT_FALSE(LatinDigitsLocalizations::shouldReload());
}

TEST_F(LatinDigitsTest, ToolkitLocalizationsWriteLatinDatesAndEnglishNumbers) {
    const auto arabic = LatinDigitsLocalizations::load(QStringLiteral("ar"));
    EXPECT_EQ(arabic->key(), "ar");
    EXPECT_EQ(arabic->dateLocale(), "ar");
    EXPECT_EQ(arabic->widgetLocale().language(), QLocale::Arabic);
    // The widget locale is still Arabic, with Qt's Arabic month names; what differs is the zero
    // digit, from which Qt derives the other digits.
    EXPECT_EQ(arabic->widgetLocale().zeroDigit(), "0");
    EXPECT_EQ(arabic->widgetLocale().monthName(3), QLocale(QLocale::Arabic).monthName(3));
    for (auto style : {ToolkitLocalizations::Year, ToolkitLocalizations::CompactDate,
                       ToolkitLocalizations::ShortDate, ToolkitLocalizations::MediumDate,
                       ToolkitLocalizations::FullDate, ToolkitLocalizations::YearMonth,
                       ToolkitLocalizations::ShortMonthDay}) {
        EXPECT_FALSE(hasNativeArabicDigits(arabic->date(style).format(kDate))) << style;
    }
    EXPECT_EQ(arabic->date(ToolkitLocalizations::FullDate).skeleton(), "yMMMMEEEEd");
    // Numbers follow English grouping as well: a comma between the thousands and a point before
    // the fraction, even under Arabic.
    EXPECT_EQ(arabic->formatDecimal(1234.5), "1,234.5");
    EXPECT_EQ(arabic->formatTwoDigits(7), "07");

    // A country the date data does not know falls back to its language; an unknown language
    // to the date data's default locale.
    EXPECT_EQ(LatinDigitsLocalizations::load(QStringLiteral("ar_ZZ"))->dateLocale(), "ar");
    EXPECT_EQ(LatinDigitsLocalizations::load(QStringLiteral("qq"))->dateLocale(), "");
    EXPECT_FALSE(LatinDigitsLocalizations::isSupported(QStringLiteral("qq")));
    EXPECT_TRUE(LatinDigitsLocalizations::isSupported(QStringLiteral("ar_SA")));
}

// A hyphen becomes an underscore, and the encoding suffix and the script part are dropped, so
// "zh_Hant_TW" gives "zh_TW". A numeric region such as 419 counts as a country and stays.
TEST_F(LatinDigitsTest, CanonicalNamesAreLanguageAndCountry) {
    EXPECT_EQ(LatinDigitsLocalizations::canonicalName("ar"), "ar");
    EXPECT_EQ(LatinDigitsLocalizations::canonicalName("ar-SA"), "ar_SA");
    EXPECT_EQ(LatinDigitsLocalizations::canonicalName("en_US.UTF-8"), "en_US");
    EXPECT_EQ(LatinDigitsLocalizations::canonicalName("zh_Hant_TW"), "zh_TW");
    EXPECT_EQ(LatinDigitsLocalizations::canonicalName("es_419"), "es_419");
    EXPECT_EQ(LatinDigitsLocalizations::canonicalName(""), "");
}

TEST_F(LatinDigitsTest, TheToolkitsDatePickerWritesLatinDigitsInArabic) {
    const QLocale savedLocale;
    const Qt::LayoutDirection savedDirection = QGuiApplication::layoutDirection();
    // The language is applied before the widgets are built, because a new widget starts with the
    // default locale and direction of that moment.
    applyUiLanguage(AppLanguage::ar);
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QDateEdit edit(kDate);
    EXPECT_FALSE(hasNativeArabicDigits(edit.text())) << edit.text().toStdString();
    EXPECT_TRUE(edit.text().contains("2024")) << edit.text().toStdString();

    QCalendarWidget calendar;
    calendar.setSelectedDate(kDate);
    calendar.show();
    auto *view = calendar.findChild<QTableView *>();
    ASSERT_NE(view, nullptr);
    bool sawFifth = false;
    // The grid is read through the view's model, which also covers the weekday headings and the
    // days of the neighbouring months.
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QString text = view->model()->index(row, column).data().toString();
            EXPECT_FALSE(hasNativeArabicDigits(text)) << text.toStdString();
            sawFifth = sawFifth || text == "5";
        }
    }
    // Cells without text would pass the digit check too. Finding a "5" proves that day numbers
    // were really written, and in Latin digits.
    EXPECT_TRUE(sawFifth);

    applyUiLanguage(AppLanguage::en);
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(QLocale().language(), QLocale::English);
    // Both settings belong to the process and the fixture does not restore them, so the test does
    // it here.
    QLocale::setDefault(savedLocale);
    QGuiApplication::setLayoutDirection(savedDirection);
}

}  // namespace kelu
