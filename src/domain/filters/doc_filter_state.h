// The filter values of the back office's document lists, each immutable (a change makes a new
// one with copyWith). Qt-free.
//
// DocFilterState (sales invoices, returns, receipts): a range that is always there (a list
// opens on today), a status and a salesman that a given none clears, and the search text.
// AccDocFilterState (accounting documents) and StatusDocFilterState (inventory documents): an
// optional range (absent: no bound) and status, opening on this month. Every search text is
// kept trimmed by the bars; the value never holds an absent search.
#pragma once

#include "base/time/calendar_day.h"
#include "domain/filters/date_preset.h"
#include "domain/filters/filter_arg.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

struct DocFilterState {
    CalendarDay from;
    CalendarDay to;
    std::optional<std::string> status;  // "draft", "posted", "cancelled"; none: every status
    std::optional<std::int64_t> salesmanId;
    std::string search;

    // Both ends on today, no status, no salesman, no search.
    static DocFilterState today(CalendarDay today);

    // From, to and search: not given or given as none keeps the field. Status and salesman:
    // not given keeps, given as none clears.
    struct Change {
        FilterArg<CalendarDay> from = {};
        FilterArg<CalendarDay> to = {};
        FilterArg<std::string> status = {};
        FilterArg<std::int64_t> salesmanId = {};
        FilterArg<std::string> search = {};
    };
    DocFilterState copyWith(const Change &change) const;
    DayRange range() const { return {from, to}; }
    bool operator==(const DocFilterState &) const = default;
};

struct AccDocFilterState {
    std::optional<CalendarDay> from;
    std::optional<CalendarDay> to;
    std::optional<std::string> status;
    std::string search;

    // The 1st of the month to today, every status, no search.
    static AccDocFilterState thisMonth(CalendarDay today);

    // From, to and status: given (none included) replaces, not given keeps. Search: a given
    // text replaces, otherwise the old text stays.
    struct Change {
        FilterArg<CalendarDay> from = {};
        FilterArg<CalendarDay> to = {};
        FilterArg<std::string> status = {};
        FilterArg<std::string> search = {};
    };
    AccDocFilterState copyWith(const Change &change) const;
    DayRange range() const { return {from, to}; }
    bool operator==(const AccDocFilterState &) const = default;
};

struct StatusDocFilterState {
    std::optional<CalendarDay> from;
    std::optional<CalendarDay> to;
    std::optional<std::string> status;
    std::string search;

    static StatusDocFilterState thisMonth(CalendarDay today);

    // A clear flag makes its field absent; otherwise a given value replaces and none keeps.
    struct Change {
        std::optional<CalendarDay> from = {};
        std::optional<CalendarDay> to = {};
        std::optional<std::string> status = {};
        std::optional<std::string> search = {};
        bool clearFrom = false;
        bool clearTo = false;
        bool clearStatus = false;
    };
    StatusDocFilterState copyWith(const Change &change) const;
    DayRange range() const { return {from, to}; }
    bool operator==(const StatusDocFilterState &) const = default;
};

}  // namespace kelu
