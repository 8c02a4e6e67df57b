/*
 * Joins three filter controls into one bar whose state belongs to the list. A control builds a
 * Change, and _pass merges it with _value into the state the callback gets; _value itself moves
 * only when setValue is called, which also redraws the controls.
 */
#include "presentation/kit/acc_doc_filters.h"

#include "core/l10n/accounting_texts.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/doc_filter_bar.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace kelu {

AccDocFilters::AccDocFilters(AccDocFilterState value, std::function<void(AccDocFilterState)> onChanged,
                             std::function<CalendarDay()> today, QWidget *parent)
    : QWidget(parent), _value(std::move(value)), _onChanged(std::move(onChanged)) {
    setObjectName(QStringLiteral("accDocFilters"));
    _search = new DebouncedSearch(AccountingTexts::searchDocuments(), QString::fromStdString(_value.search), [this](QString text) {
        _pass({.search = FilterArg<std::string>::of(text.toStdString())});
    });
    _presets = new PresetRow({DatePreset::all, DatePreset::today, DatePreset::week, DatePreset::month}, std::move(today),
                             [this](DayRange range) {
                                 _pass({.from = FilterArg<CalendarDay>::given(range.from),
                                        .to = FilterArg<CalendarDay>::given(range.to)});
                             });
    _status = statusChoice(this, StatusItems::plain);
    // activated fires for a person's choice only, so showStatus in setValue does not loop back
    // here. The index goes straight into filterStatuses(), so the drop-down has to keep that order
    // with no extra row before it.
    connect(_status, &QComboBox::activated, this, [this](int index) {
        _pass({.status = FilterArg<std::string>::given(filterStatuses()[static_cast<std::size_t>(index)])});
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpace::s);
    layout->addWidget(_search);
    layout->addWidget(_presets);
    auto *caption = new QLabel(AccountingTexts::accountingStatus());
    caption->setObjectName(QStringLiteral("statusCaption"));
    caption->setBuddy(_status);
    layout->addWidget(caption);
    layout->addWidget(_status);
    setValue(_value);
}

void AccDocFilters::setValue(AccDocFilterState value) {
    _value = std::move(value);
    _search->setShowsClear(!_value.search.empty());
    _presets->showRange(_value.range());
    showStatus(_status, _value.status);
}

// _value is left as it was: if the list did not answer with setValue, the next change would be
// built on the old filters and lose this one.
void AccDocFilters::_pass(const AccDocFilterState::Change &change) {
    if (_onChanged) _onChanged(_value.copyWith(change));
}

}  // namespace kelu
