// AccDocFilters: the filter bar of the accounting document lists: the debounced search, the
// presets "all", "today", "last 7 days", "this month" with the range chip, and the status
// drop-down. Each change passes one new AccDocFilterState to the list, built from the value the
// list last handed in; the search timer builds it from the value held when it fires.
#pragma once

#include "domain/filters/doc_filter_state.h"

#include <QWidget>

#include <functional>

class QComboBox;

namespace kelu {

class DebouncedSearch;
class PresetRow;

class AccDocFilters : public QWidget {
    Q_OBJECT
public:
    AccDocFilters(AccDocFilterState value, std::function<void(AccDocFilterState)> onChanged,
                  std::function<CalendarDay()> today = &localToday, QWidget *parent = nullptr);

    // The value the list holds now; the bar draws it (the search text stays the person's).
    void setValue(AccDocFilterState value);
    const AccDocFilterState &value() const { return _value; }

    DebouncedSearch *search() const { return _search; }
    PresetRow *presets() const { return _presets; }
    QComboBox *status() const { return _status; }

private:
    void _pass(const AccDocFilterState::Change &change);

    AccDocFilterState _value;
    std::function<void(AccDocFilterState)> _onChanged;
    DebouncedSearch *_search;
    PresetRow *_presets;
    QComboBox *_status;
};

}  // namespace kelu
