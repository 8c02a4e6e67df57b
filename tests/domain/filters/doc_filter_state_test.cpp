// The document filter values: copyWith telling "not given" from "given as none", the lists'
// starting values, and the date presets counted in calendar days (also across a change to or
// from daylight-saving time).
#include "domain/filters/doc_filter_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace kelu {

namespace {

CalendarDay day(int y, unsigned m, unsigned d) { return calendarDay(y, m, d); }

TEST(DocFilterState, CopyWithKeepsAbsentAndClearsGivenNone) {
    DocFilterState start = DocFilterState::today(day(2026, 3, 15));
    start.status = "draft";
    start.salesmanId = 7;
    start.search = "INV";

    struct Case {
        const char *what;
        DocFilterState::Change change;
        DocFilterState expected;
    };
    DocFilterState cleared = start;
    cleared.status.reset();
    DocFilterState noSalesman = start;
    noSalesman.salesmanId.reset();
    DocFilterState moved = start;
    moved.from = day(2026, 3, 1);
    DocFilterState posted = start;
    posted.status = "posted";
    const Case cases[] = {
        {"nothing given keeps everything", {}, start},
        {"status given as none clears it", {.status = FilterArg<std::string>::none()}, cleared},
        {"salesman given as none clears it", {.salesmanId = FilterArg<std::int64_t>::none()}, noSalesman},
        {"from given as none keeps it", {.from = FilterArg<CalendarDay>::none()}, start},
        {"search given as none keeps it", {.search = FilterArg<std::string>::none()}, start},
        {"a given from replaces it", {.from = FilterArg<CalendarDay>::of(day(2026, 3, 1))}, moved},
        {"a given status replaces it", {.status = FilterArg<std::string>::of("posted")}, posted},
    };
    for (const Case &c : cases) EXPECT_EQ(start.copyWith(c.change), c.expected) << c.what;
}

TEST(DocFilterState, AccountingAndInventoryValuesOpenOnThisMonthAndClearTheirFields) {
    const AccDocFilterState acc = AccDocFilterState::thisMonth(day(2026, 3, 15));
    EXPECT_EQ(acc.from, day(2026, 3, 1));
    EXPECT_EQ(acc.to, day(2026, 3, 15));
    EXPECT_FALSE(acc.status);
    EXPECT_EQ(acc.search, "");
    const AccDocFilterState drafts = acc.copyWith({.status = FilterArg<std::string>::of("draft")});
    EXPECT_EQ(drafts.status, "draft");
    EXPECT_EQ(drafts.copyWith({}).status, "draft");
    EXPECT_FALSE(drafts.copyWith({.status = FilterArg<std::string>::none()}).status);
    // A range given as none is "no bound", unlike the sales lists' range.
    const AccDocFilterState open = drafts.copyWith({.from = FilterArg<CalendarDay>::none(), .to = FilterArg<CalendarDay>::none()});
    EXPECT_FALSE(open.from);
    EXPECT_FALSE(open.to);
    EXPECT_EQ(open.status, "draft");
    EXPECT_EQ(open.copyWith({.search = FilterArg<std::string>::none()}).search, "");

    const StatusDocFilterState inv = StatusDocFilterState::thisMonth(day(2026, 3, 15));
    StatusDocFilterState::Change clearTo;
    clearTo.clearTo = true;
    const StatusDocFilterState noEnd = inv.copyWith({.status = "draft"}).copyWith(clearTo);
    EXPECT_EQ(noEnd.from, day(2026, 3, 1));
    EXPECT_FALSE(noEnd.to);
    EXPECT_EQ(noEnd.status, "draft");
    StatusDocFilterState::Change all;
    all.clearStatus = true;
    EXPECT_FALSE(noEnd.copyWith(all).status);
    // An empty search is a search of "", never an absent one.
    EXPECT_EQ(inv.copyWith({.search = "abc"}).copyWith({.search = ""}).search, "");
}

TEST(DatePreset, RangesAndSelectionByCalendarDay) {
    struct Case {
        CalendarDay today;
        DatePreset preset;
        DayRange expected;
    };
    const Case cases[] = {
        {day(2026, 3, 10), DatePreset::week, {day(2026, 3, 4), day(2026, 3, 10)}},
        {day(2026, 3, 3), DatePreset::week, {day(2026, 2, 25), day(2026, 3, 3)}},
        {day(2024, 3, 2), DatePreset::week, {day(2024, 2, 25), day(2024, 3, 2)}},  // leap year
        {day(2026, 1, 4), DatePreset::week, {day(2025, 12, 29), day(2026, 1, 4)}},
        {day(2026, 3, 15), DatePreset::month, {day(2026, 3, 1), day(2026, 3, 15)}},
        {day(2026, 3, 15), DatePreset::today, {day(2026, 3, 15), day(2026, 3, 15)}},
        {day(2026, 3, 15), DatePreset::all, {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(presetRange(c.preset, c.today), c.expected) << apiDate(c.today);
        EXPECT_TRUE(presetSelected(c.preset, c.expected, c.today)) << apiDate(c.today);
    }
    // On the first of a month "today" and "this month" are one range: both are selected.
    const DayRange first{day(2026, 3, 1), day(2026, 3, 1)};
    EXPECT_TRUE(presetSelected(DatePreset::today, first, day(2026, 3, 1)));
    EXPECT_TRUE(presetSelected(DatePreset::month, first, day(2026, 3, 1)));
    EXPECT_FALSE(presetSelected(DatePreset::week, first, day(2026, 3, 1)));
    // An open end matches no dated preset; only "all" matches no bounds at all.
    EXPECT_FALSE(presetSelected(DatePreset::today, {day(2026, 3, 1), std::nullopt}, day(2026, 3, 1)));
    EXPECT_FALSE(presetSelected(DatePreset::all, {std::nullopt, day(2026, 3, 1)}, day(2026, 3, 1)));
}

// A week that holds a change of the clocks: the local midnights of its ends are not 6 × 24 hours
// apart, and the preset still starts six calendar days back.
TEST(DatePreset, TheLastSevenDaysAcrossAClockChange) {
    const char *kept = std::getenv("TZ");
    const std::string old = kept ? kept : "";
    setenv("TZ", "Asia/Jerusalem", 1);
    tzset();
    // The clocks go forward on 27 March 2026 and back on 25 October 2026 there.
    struct Case {
        CalendarDay today;
        bool secondsMissTheDay;  // a day of 23 hours inside the week
    };
    for (const auto &[today, secondsMissTheDay] : {Case{day(2026, 3, 29), true}, Case{day(2026, 3, 31), true},
                                                   Case{day(2026, 10, 27), false}}) {
        std::tm midnight{};
        midnight.tm_year = static_cast<int>(today.year()) - 1900;
        midnight.tm_mon = static_cast<int>(static_cast<unsigned>(today.month())) - 1;
        midnight.tm_mday = static_cast<int>(static_cast<unsigned>(today.day()));
        midnight.tm_isdst = -1;
        const std::time_t start = std::mktime(&midnight);
        // Counting seconds lands on the wrong day on one side of the change.
        const CalendarDay bySeconds = localDayOf(start - 518400);
        const DayRange week = presetRange(DatePreset::week, today);
        EXPECT_EQ(week.from, addDays(today, -6)) << apiDate(today);
        EXPECT_EQ(bySeconds != *week.from, secondsMissTheDay) << apiDate(today) << " " << apiDate(bySeconds);
        EXPECT_TRUE(presetSelected(DatePreset::week, week, today));
    }
    if (kept) setenv("TZ", old.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST(CalendarDay, Texts) {
    EXPECT_EQ(apiDate(day(2026, 3, 5)), "2026-03-05");
    EXPECT_EQ(displayDate(day(2026, 12, 25)), "2026/12/25");
}

}  // namespace

}  // namespace kelu
