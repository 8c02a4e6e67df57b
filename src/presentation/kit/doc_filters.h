// DocFilters: the filter bar of the sales invoice, return and receipt lists: the debounced
// search, the presets "today", "last 7 days", "this month" with the range chip, and, side by
// side, the salesman choice (when shown) and the status choice. The salesmen are read once when
// the choice is shown (only active ones are offered; a failure leaves "all salesmen" alone,
// silently). Each change passes one new DocFilterState to the list, built from the value the
// list last handed in; the search timer builds it from the value held when it fires.
#pragma once

#include "data/models/parties/party_lookups.h"
#include "domain/filters/doc_filter_state.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;

namespace kelu {

class BusySpinner;
class DebouncedSearch;
class PresetRow;
class TaskLauncher;

class DocFilters : public QWidget {
    Q_OBJECT
public:
    using SalesmenLoader = std::function<QCoro::Task<std::vector<rest::Salesman>>()>;

    // salesmen: none hides the salesman choice.
    DocFilters(DocFilterState value, std::function<void(DocFilterState)> onChanged, SalesmenLoader salesmen,
               std::function<CalendarDay()> today = &localToday, QWidget *parent = nullptr);

    void setValue(DocFilterState value);
    const DocFilterState &value() const { return _value; }
    bool loadingSalesmen() const { return _loading; }

    DebouncedSearch *search() const { return _search; }
    PresetRow *presets() const { return _presets; }
    QComboBox *status() const { return _status; }
    QComboBox *salesman() const { return _salesman; }  // null when not shown

private:
    void _pass(const DocFilterState::Change &change);
    void _showSalesman();

    DocFilterState _value;
    std::function<void(DocFilterState)> _onChanged;
    TaskLauncher *_tasks;
    DebouncedSearch *_search;
    PresetRow *_presets;
    QComboBox *_status;
    QComboBox *_salesman = nullptr;
    BusySpinner *_spinner = nullptr;
    bool _loading = false;
};

}  // namespace kelu
