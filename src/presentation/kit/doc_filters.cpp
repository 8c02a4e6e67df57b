/*
 * Builds the bar and keeps its controls in step with one filter value. An action goes out through
 * _pass, which copies _value with one change applied; after construction _value itself changes
 * only in setValue, which redraws the controls. The salesman rows arrive later than the rest, so
 * their selection is worked out again once the names are in.
 */
#include "presentation/kit/doc_filters.h"

#include "core/l10n/accounting_texts.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/doc_filter_bar.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/navigation/busy_spinner.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelu {

DocFilters::DocFilters(DocFilterState value, std::function<void(DocFilterState)> onChanged, SalesmenLoader salesmen,
                       std::function<CalendarDay()> today, QWidget *parent)
    : QWidget(parent), _value(std::move(value)), _onChanged(std::move(onChanged)),
      _tasks(new TaskLauncher(this, QStringLiteral("docFilters"))) {
    setObjectName(QStringLiteral("docFilters"));
    _search = new DebouncedSearch(AccountingTexts::searchDocuments(), QString::fromStdString(_value.search), [this](QString text) {
        _pass({.search = FilterArg<std::string>::of(text.toStdString())});
    });
    _presets = new PresetRow({DatePreset::today, DatePreset::week, DatePreset::month}, std::move(today), [this](DayRange range) {
        // Both ends travel in one change, so the list never filters on a new start with the old
        // end.
        _pass({.from = FilterArg<CalendarDay>::given(range.from), .to = FilterArg<CalendarDay>::given(range.to)});
    });
    _status = statusChoice(this);
    connect(_status, &QComboBox::activated, this, [this](int index) {
        // The row of the box is the index into filterStatuses(), so the two must keep the same
        // order; row 0 is the empty choice.
        _pass({.status = FilterArg<std::string>::given(filterStatuses()[static_cast<std::size_t>(index)])});
    });
    auto *choices = new QHBoxLayout;
    choices->setSpacing(AppSpace::s);
    if (salesmen) {
        _salesman = new QComboBox;
        _salesman->setObjectName(QStringLiteral("salesmanChoice"));
        _salesman->setToolTip(AccountingTexts::accountingSalesman());
        // This row holds an invalid QVariant, which the handler below turns into "no salesman".
        _salesman->addItem(AccountingTexts::accountingSalesman() + QStringLiteral(": ") + AccountingTexts::allSalesmen(), QVariant());
        connect(_salesman, &QComboBox::activated, this, [this](int index) {
            const QVariant id = _salesman->itemData(index);
            _pass({.salesmanId = id.isValid() ? FilterArg<std::int64_t>::of(id.toLongLong()) : FilterArg<std::int64_t>::none()});
        });
        _spinner = new BusySpinner(14, this);
        auto *box = new QHBoxLayout;
        box->setSpacing(AppSpace::xxs);
        box->addWidget(_salesman, 1);
        box->addWidget(_spinner);
        choices->addLayout(box, 1);
        _loading = true;
        _tasks->start(
            salesmen(),
            [this](std::vector<rest::Salesman> found) {
                _loading = false;
                _spinner->hide();
                for (const rest::Salesman &one : found) {
                    if (one.isActive) _salesman->addItem(QString::fromStdString(one.name), QVariant::fromValue<qlonglong>(one.id));
                }
                // The value may name a salesman who had no row until now.
                _showSalesman();
            },
            [this](std::exception_ptr) {
                // Silent: only "all salesmen" is offered.
                _loading = false;
                _spinner->hide();
            });
    }
    choices->addWidget(_status, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpace::s);
    layout->addWidget(_search);
    layout->addWidget(_presets);
    layout->addLayout(choices);
    // Comes last because setValue uses the search, the chips and the status box made above.
    setValue(_value);
}

void DocFilters::setValue(DocFilterState value) {
    _value = std::move(value);
    // Only the clear mark follows the value here; the text being typed is left alone.
    _search->setShowsClear(!_value.search.empty());
    _presets->showRange(_value.range());
    showStatus(_status, _value.status);
    _showSalesman();
}

void DocFilters::_showSalesman() {
    if (!_salesman) return;
    QSignalBlocker quiet(_salesman);
    // Row 0 stays selected when no salesman is set or his id has no row: still loading, failed to
    // load, or inactive. The filter keeps the id all the same.
    int shown = 0;
    for (int i = 1; i < _salesman->count(); ++i) {
        if (_value.salesmanId && _salesman->itemData(i).toLongLong() == *_value.salesmanId) shown = i;
    }
    _salesman->setCurrentIndex(shown);
}

void DocFilters::_pass(const DocFilterState::Change &change) {
    if (_onChanged) _onChanged(_value.copyWith(change));
}

}  // namespace kelu
