/*
 * Lays out the search, the date range and the status chips, and turns each user action into a
 * change handed to the owner. Control runs in a circle: a control calls _pass, which gives the
 * owner a changed copy of _value, and the owner answers through setValue, which stores the state
 * and brings the controls in line. The bar never alters _value by itself on a user action.
 */
#include "presentation/kit/status_doc_filters.h"

#include "core/theme/app_tokens.h"
#include "presentation/kit/layout_emptying.h"

#include "core/l10n/accounting_texts.h"
#include "presentation/kit/calendar_day_qt.h"
#include "presentation/kit/doc_filter_bar.h"
#include "presentation/kit/date_field.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelu {

namespace {

// The date field works with date-times while the filter keeps bare days; no day stays no value.
std::optional<QDateTime> atMidnight(const std::optional<CalendarDay> &day) {
    if (!day) return std::nullopt;
    return QDateTime(toQDate(*day), QTime(0, 0));
}

}  // namespace

StatusDocFilters::StatusDocFilters(StatusDocFilterState value, std::function<void(StatusDocFilterState)> onChanged,
                             const QString &hint, QWidget *parent)
    : QWidget(parent), _value(std::move(value)), _onChanged(std::move(onChanged)) {
    setObjectName(QStringLiteral("invDocFilters"));
    _search = new DebouncedSearch(hint, QString::fromStdString(_value.search), [this](QString text) {
        _pass({.search = text.toStdString()});
    });
    _dates = new QWidget;
    auto *dates = new QHBoxLayout(_dates);
    dates->setContentsMargins(0, 0, 0, 0);
    dates->setSpacing(AppSpace::s);

    auto *chipsInner = new QWidget;
    auto *chips = new QHBoxLayout(chipsInner);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(AppSpace::xs);
    int number = 0;
    for (const auto &status : filterStatuses()) {
        auto *chip = new FilterChip(filterStatusLabel(status));
        chip->setObjectName(QStringLiteral("statusChip%1").arg(number++));
        // The status is captured by value, so the chip does not depend on the loop variable.
        connect(chip, &QPushButton::clicked, this, [this, status] {
            StatusDocFilterState::Change change;
            // The entry without a status is "all": it names no status to set, so it asks for the
            // removal through a flag of its own.
            if (status) change.status = *status;
            else change.clearStatus = true;
            _pass(change);
        });
        chips->addWidget(chip);
        // Kept in the order of filterStatuses(), because setValue matches chips to statuses by
        // index.
        _chips.push_back(chip);
    }
    chips->addStretch(1);
    auto *chipsRow = new QScrollArea;
    chipsRow->setFrameShape(QFrame::NoFrame);
    chipsRow->setWidgetResizable(true);
    chipsRow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipsRow->setWidget(chipsInner);
    chipsRow->setFixedHeight(40);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpace::s);
    layout->addWidget(_search);
    layout->addWidget(_dates);
    layout->addWidget(chipsRow);
    // Comes last, as it needs the search, the row of dates and the chips to exist; it also creates
    // the first date fields.
    setValue(_value);
}

void StatusDocFilters::_buildDates() {
    // The date fields show what they are given at creation; they are made again for each value.
    QLayout *row = _dates->layout();
    // The former fields leave the row here, so a pointer taken from fromField() or toField() must
    // not be kept across setValue.
    emptyLayout(row);
    // One field of the range: its day, and the change it passes (a day, or "clear").
    const auto field = [this](const QString &label, const std::optional<CalendarDay> &shown, bool isFrom) {
        DateFieldSetup setup;
        setup.label = label;
        setup.value = atMidnight(shown);
        setup.clearable = true;
        setup.onChanged = [this, isFrom](std::optional<QDateTime> day) {
            // A chosen day sets `from` and leaves clearFrom false; an emptied field leaves `from`
            // without a value and sets clearFrom, and likewise for `to`.
            StatusDocFilterState::Change change;
            const std::optional<CalendarDay> chosen = day ? std::optional(fromQDate(day->date())) : std::nullopt;
            (isFrom ? change.from : change.to) = chosen;
            (isFrom ? change.clearFrom : change.clearTo) = !chosen;
            _pass(change);
        };
        return new DateField(std::move(setup));
    };
    _from = field(AccountingTexts::dateFrom(), _value.from, true);
    _from->setObjectName(QStringLiteral("dateFrom"));
    _to = field(AccountingTexts::dateTo(), _value.to, false);
    _to->setObjectName(QStringLiteral("dateTo"));
    row->addWidget(_from);
    row->addWidget(_to);
}

void StatusDocFilters::setValue(StatusDocFilterState value) {
    _value = std::move(value);
    // Tells the search only whether its text is empty; the text itself is not written back.
    _search->setShowsClear(!_value.search.empty());
    _buildDates();
    const auto &statuses = filterStatuses();
    // Without a status in the value, the "all" chip is the one that matches.
    for (std::size_t i = 0; i < _chips.size(); ++i) _chips[i]->setSelected(statuses[i] == _value.status);
}

// Works from the stored value, so the owner must answer with setValue: otherwise a second change
// would start from the old state and lose the first.
void StatusDocFilters::_pass(const StatusDocFilterState::Change &change) {
    if (_onChanged) _onChanged(_value.copyWith(change));
}

}  // namespace kelu
