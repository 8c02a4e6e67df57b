/*
 * Builds the filter controls of a document list: a status box, and a scrolling row of date presets
 * with a button for a range of one's own. A press only reports a range through the callback given
 * to the row; chips and range text change when the owner answers with showRange, which also keeps
 * the range the picker opens with. The status box and showStatus both depend on the order of one
 * shared list, where a position is also the row in the box.
 */
#include "presentation/kit/doc_filter_bar.h"

#include "core/l10n/accounting_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/date_range_dialog.h"
#include "presentation/kit/task_launcher.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>

namespace kelu {

namespace {

QString presetLabel(DatePreset preset) {
    switch (preset) {
    case DatePreset::all: return AccountingTexts::presetAll();
    case DatePreset::today: return AccountingTexts::presetToday();
    case DatePreset::week: return AccountingTexts::presetWeek();
    case DatePreset::month: return AccountingTexts::presetMonth();
    }
    return {};
}

// An open end of a range has no day and shows the placeholder text instead.
QString dayText(const std::optional<CalendarDay> &day) {
    return day ? QString::fromStdString(displayDate(*day)) : AccountingTexts::accountingNone();
}

}  // namespace

FilterChip::FilterChip(const QString &label, QWidget *parent) : QPushButton(label, parent) {
    setMinimumHeight(34);
    setCursor(Qt::PointingHandCursor);
    setSelected(false);
}

// Changes the look and the flag only. The chip is not checkable, so a click does not select it by
// itself.
void FilterChip::setSelected(bool selected) {
    _selected = selected;
    // Chosen, the accent on the palette's background behind accent content, on which it reads.
    setProperty("role", QStringLiteral("filterChip"));
    AppStyle::mark(this, "selected", selected);
}

// The empty entry stands for no status filter.
const std::vector<std::optional<std::string>> &filterStatuses() {
    static const std::vector<std::optional<std::string>> statuses = {std::nullopt, "draft", "posted", "cancelled"};
    return statuses;
}

// Accepts more than the box offers: "closed" has a label though it is not among the choices, and
// an unknown status is shown as its raw text.
QString filterStatusLabel(const std::optional<std::string> &status) {
    if (!status) return AccountingTexts::statusAll();
    if (*status == "draft") return AccountingTexts::accountingStatusDraft();
    if (*status == "posted") return AccountingTexts::accountingStatusPosted();
    if (*status == "cancelled") return AccountingTexts::docStatusCancelled();
    if (*status == "closed") return AccountingTexts::docStatusClosed();
    return QString::fromStdString(*status);
}

QComboBox *statusChoice(QWidget *parent, StatusItems items) {
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("statusChoice"));
    box->setToolTip(AccountingTexts::accountingStatus());
    box->setAccessibleName(AccountingTexts::accountingStatus());
    const QString prefix = items == StatusItems::named ? AccountingTexts::accountingStatus() + QStringLiteral(": ") : QString();
    for (const auto &status : filterStatuses()) {
        // The item's data is the status itself, or an invalid QVariant for the entry without a
        // filter, so a reader need not depend on the translated text.
        box->addItem(prefix + filterStatusLabel(status), status ? QVariant(QString::fromStdString(*status)) : QVariant());
    }
    return box;
}

void showStatus(QComboBox *box, const std::optional<std::string> &status) {
    // Setting the index would otherwise emit the box's change signals, as if the person had
    // chosen. The blocker ends with the function.
    QSignalBlocker quiet(box);
    const auto &statuses = filterStatuses();
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        // The list index serves as the row, so "posted" selects row 2; the box must have been
        // filled by statusChoice. A status outside the list, such as "closed", matches nothing and
        // leaves the selection as it was.
        if (statuses[i] == status) box->setCurrentIndex(static_cast<int>(i));
    }
}

// `today` is called without a check and must be given, while `onRange` may be empty, and presses
// then do nothing.
PresetRow::PresetRow(std::vector<DatePreset> presets, std::function<CalendarDay()> today,
                     std::function<void(DayRange)> onRange, QWidget *parent)
    : QWidget(parent), _presets(std::move(presets)), _today(std::move(today)), _onRange(std::move(onRange)),
      _range(new QPushButton) {
    setObjectName(QStringLiteral("presetRow"));
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpace::xs);
    for (const DatePreset preset : _presets) {
        auto *chip = new FilterChip(presetLabel(preset));
        chip->setObjectName(QStringLiteral("preset%1").arg(static_cast<int>(preset)));
        connect(chip, &QPushButton::clicked, this, [this, preset] {
            // Taken at the moment of the tap, also on a chip already selected.
            if (_onRange) _onRange(presetRange(preset, _today()));
        });
        row->addWidget(chip);
        // One chip is kept per preset, so a preset should be listed once: showRange would update
        // only the last of two equal ones.
        _chips[preset] = chip;
    }
    _range->setObjectName(QStringLiteral("rangeChip"));
    _range->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    _range->setMinimumHeight(34);
    connect(_range, &QPushButton::clicked, this, &PresetRow::_openPicker);
    row->addWidget(_range);
    row->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(inner);
    // Measured after the buttons are in. Their minimum of 34 px makes the area at least 40 px
    // high.
    scroll->setFixedHeight(inner->sizeHint().height() + 6);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

// Does not call the range callback, so the owner can call it from there without a loop. The day is
// read once, so all the chips are compared with the same one.
void PresetRow::showRange(const DayRange &range) {
    _shown = range;
    const CalendarDay today = _today();
    for (const auto &[preset, chip] : _chips) chip->setSelected(presetSelected(preset, range, today));
    // The text for all periods needs both ends open and a chip for it in the row; otherwise both
    // ends are written out, with the placeholder for an open one.
    const bool hasAll = _chips.contains(DatePreset::all);
    _range->setText(hasAll && !range.from && !range.to ? AccountingTexts::allPeriods()
                                                       : dayText(range.from) + QStringLiteral(" — ") + dayText(range.to));
}

FilterChip *PresetRow::chip(DatePreset preset) const {
    const auto found = _chips.find(preset);
    return found == _chips.end() ? nullptr : found->second;
}

void PresetRow::chooseRange(CalendarDay first, CalendarDay last) {
    if (_onRange) _onRange(DayRange{first, last});
}

void PresetRow::_openPicker() {
    const CalendarDay today = _today();
    // An open end starts at today: a range from 1 March with no end opens as 1 March to today.
    auto *dialog = new DateRangeDialog(this, _shown.from.value_or(today), _shown.to.value_or(today), today);
    // Each press makes a new dialog, freed after it closes. Qt defers that deletion, so the
    // accepted handler can still read the chosen days.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<PresetRow> self = this;
    connect(dialog, &QDialog::accepted, this, [self, dialog] {
        if (!self) return;
        const auto [first, last] = dialog->chosen();
        self->chooseRange(first, last);
    });
    // Returns at once; the choice arrives through the accepted signal, and dismissing the dialog
    // reports nothing.
    dialog->open();
}

}  // namespace kelu
