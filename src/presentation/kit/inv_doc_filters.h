// InvDocFilters: the filter bar of the purchase and stock transfer lists: the debounced search
// with the list's hint, the "from" and "to" date fields (each clearable), and a row of status
// chips ("all", "draft", "posted", "cancelled"). Each change passes one new InvDocFilterState to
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
class InvDateField;

class InvDocFilters : public QWidget {
    Q_OBJECT
public:
    InvDocFilters(InvDocFilterState value, std::function<void(InvDocFilterState)> onChanged, const QString &hint,
                  QWidget *parent = nullptr);

    void setValue(InvDocFilterState value);
    const InvDocFilterState &value() const { return _value; }

    DebouncedSearch *search() const { return _search; }
    InvDateField *fromField() const { return _from; }
    InvDateField *toField() const { return _to; }
    // The status chips in their order (all, draft, posted, cancelled).
    const std::vector<FilterChip *> &statusChips() const { return _chips; }

private:
    void _pass(const InvDocFilterState::Change &change);
    void _buildDates();

    InvDocFilterState _value;
    std::function<void(InvDocFilterState)> _onChanged;
    DebouncedSearch *_search;
    QWidget *_dates;
    InvDateField *_from = nullptr;
    InvDateField *_to = nullptr;
    std::vector<FilterChip *> _chips;
};

}  // namespace kelu
