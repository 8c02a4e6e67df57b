// StatusDocFilters: the filter bar of the purchase and stock transfer lists: the debounced search
// with the list's hint, the "from" and "to" date fields (each clearable), and a row of status
// chips ("all", "draft", "posted", "cancelled"). Each change passes one new StatusDocFilterState to
// the list, built from the value the list last handed in; the search timer builds it from the
// value held when it fires, so a date or status chosen while it ran is kept.
#pragma once

#include "domain/filters/doc_filter_state.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace kelu {

class DebouncedSearch;
class FilterChip;
class DateField;

class StatusDocFilters : public QWidget {
    Q_OBJECT
public:
    StatusDocFilters(StatusDocFilterState value, std::function<void(StatusDocFilterState)> onChanged, const QString &hint,
                  QWidget *parent = nullptr);

    void setValue(StatusDocFilterState value);
    const StatusDocFilterState &value() const { return _value; }

    DebouncedSearch *search() const { return _search; }
    DateField *fromField() const { return _from; }
    DateField *toField() const { return _to; }
    // The status chips in their order (all, draft, posted, cancelled).
    const std::vector<FilterChip *> &statusChips() const { return _chips; }

private:
    void _pass(const StatusDocFilterState::Change &change);
    void _buildDates();

    StatusDocFilterState _value;
    std::function<void(StatusDocFilterState)> _onChanged;
    DebouncedSearch *_search;
    QWidget *_dates;
    DateField *_from = nullptr;
    DateField *_to = nullptr;
    std::vector<FilterChip *> _chips;
};

}  // namespace kelu
