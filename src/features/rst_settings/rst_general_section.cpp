/*
 * Edits the general restaurant settings in one working copy, `_edits`, which the constructor takes
 * from the host's settings. Handlers write user input into `_edits`, and those whose change shows
 * elsewhere then call `_syncControls`, which redraws the controls from it. The price lists arrive
 * later through `_priceRead`, whose answer refills one box per enabled order type. Saving sends
 * `_edits.body()` through `putSettings`, with the button disabled until that answers. When the
 * host reports a replaced setup, `_edits` is read anew and the controls are drawn again.
 */
#include "features/rst_settings/rst_general_section.h"

#include "base/json/json_utils.h"

#include "features/rst_settings/rst_section_read.h"
#include "features/rst_settings/rst_settings_parts.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_tokens.h"
#include "restaurant/domain/rst_format.h"
#include "presentation/kit/task_launcher.h"
#include "restaurant/domain/rst_json_readers.h"
#include "rst_kit/rst_big_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <set>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

using J = RstJsonReaders;

QString qs(const std::string &text) { return QString::fromStdString(text); }

// A drop-down of value and label entries showing `current` (no selection when it is none of them).
QComboBox *generalChoice(const std::vector<std::pair<QString, QString>> &entries, const QString &current) {
    auto *box = new QComboBox;
    for (const auto &[value, label] : entries) box->addItem(label, value);
    box->setCurrentIndex(box->findData(current));
    return box;
}

// Selects the entry whose data equals `value`, and falls back to `orElse` when no entry has it.
// With entries 0 and 4, asking for 7 with 0 as `orElse` selects the entry 0; without a valid
// `orElse` the box is left with no selection. Signals are blocked because this only shows a value
// and must not look like a choice by the user.
void showChoice(QComboBox *box, const QVariant &value, const QVariant &orElse = {}) {
    const QSignalBlocker block(box);
    int index = box->findData(value);
    if (index < 0 && orElse.isValid()) index = box->findData(orElse);
    box->setCurrentIndex(index);
}

}  // namespace

// The order matters: `_build` reads `_edits` for the first selections, `_syncControls` touches
// controls that `_build` creates, and the price list read starts last, when its answer has a grid
// and boxes to refill.
RstGeneralSection::RstGeneralSection(RstSettingsHost host, QWidget *parent) : RstSettingsSection(std::move(host), parent) {
    setObjectName(QStringLiteral("rstGeneralSection"));
    // The parameter `host` has been moved into the base and hides the accessor of the same name,
    // so the settings are reached through `this->host()`.
    _edits = RstGeneralSettings::fromSettings(this->host().settings());
    _build();
    _syncControls();
    _priceRead->start();
}

// Creates each control once and connects it; only the price list boxes and the station entries are
// made again later. The combo boxes listen to `activated` and the text fields to `textEdited`,
// which Qt emits for user input only, so filling them from code doesn't write back into `_edits`.
void RstGeneralSection::_build() {
    const auto t = [this](const QString &key) { return this->host().t()[key]; };
    QVBoxLayout *col = column();

    // Business type, order types and their price lists.
    auto *first = new RstSettingsCard({}, {}, columnWidget());
    _business = generalChoice({{QStringLiteral("retail"), t(QStringLiteral("business.retail"))},
                               {QStringLiteral("restaurant"), t(QStringLiteral("business.restaurant"))},
                               {QStringLiteral("cafe"), t(QStringLiteral("business.cafe"))},
                               {QStringLiteral("fast_food"), t(QStringLiteral("business.fast_food"))}},
                              qs(_edits.businessType));
    _business->setObjectName(QStringLiteral("rstBusinessType"));
    connect(_business, &QComboBox::activated, this, [this](int index) {
        const QString value = _business->itemData(index).toString();
        // An entry without data would give an empty string, so a fixed default goes into `_edits`
        // instead; the timing and after-close boxes do likewise with theirs.
        _edits.businessType = value.isEmpty() ? "restaurant" : value.toStdString();
    });
    first->add(rstSettingsField(text("business_type"), _business, text("business_type_hint")));
    first->add(rstSettingsHeading(text("order_types")));
    std::vector<QPushButton *> typeChips;
    for (const std::string &type : RstOrderTypes::canonical()) {
        QPushButton *chip = rstSettingsChip(t(QStringLiteral("type.") + qs(type)), false, first);
        chip->setObjectName(QStringLiteral("rstOrderType_") + qs(type));
        // `type` is captured by value because the handler outlives the loop. The sync afterwards
        // sets the chip to what `_edits` holds after the call, not to what the click left, and
        // refills the price list boxes when the set of types has changed.
        connect(chip, &QPushButton::clicked, this, [this, type](bool on) {
            _edits.setOrderType(type, on);
            _syncControls();
        });
        _typeChips[qs(type)] = chip;
        typeChips.push_back(chip);
    }
    first->add(rstSettingsChipRow(typeChips));
    first->add(rstSettingsHeading(text("order_type_price_lists")));
    first->add(rstSettingsHint(text("order_type_price_lists_hint")));
    // Must exist before `_priceRead`, which is handed this grid. It stays empty until the first
    // `_syncControls` fills it.
    _listGrid = new RstFieldGrid(280);
    // The sales price lists in use, read from the tenant; a failed read says so in their place.
    _priceRead = new RstSectionRead(
        tasks(), _listGrid, text("price_lists_load_failed"), text("retry"), QStringLiteral("rstPriceLists"),
        [this] { return this->host().api->get(QStringLiteral("/price-lists")); },
        [this](const RstApiResult &result) {
            // Emptied before the result is looked at, so a read that fails leaves no lists from an
            // earlier one; the boxes then offer just the cashier's own entry.
            _priceLists.clear();
            if (result.ok())
                for (RstPriceList &list : RstPriceList::listOf(result.list()))
                    if (list.sales && list.active) _priceLists.push_back(std::move(list));
            _fillPriceLists();
        });
    first->add(_priceRead);
    col->addWidget(first);

    // The service charge.
    auto *charge = new RstSettingsCard(text("service_charge"), text("service_charge_hint"), columnWidget());
    auto *grid = new RstFieldGrid(280);
    auto *segments = new QWidget;
    auto *segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    _percent = rstSettingsChip(text("percent"), false, segments);
    _percent->setObjectName(QStringLiteral("rstChargePercent"));
    _fixed = rstSettingsChip(text("fixed"), false, segments);
    _fixed->setObjectName(QStringLiteral("rstChargeFixed"));
    for (QPushButton *segment : {_percent, _fixed}) {
        segmentRow->addWidget(segment, 1);
        // Pressing the segment that is already chosen stores the same mode again, and the sync
        // puts its check back, so one of the two always stays chosen.
        connect(segment, &QPushButton::clicked, this, [this, segment] {
            _edits.scMode = segment == _fixed ? "FIXED" : "PERCENT";
            _syncControls();
        });
    }
    grid->add(rstSettingsField(QString(), segments));
    auto *valueRow = new QWidget;
    auto *valueLayout = new QHBoxLayout(valueRow);
    valueLayout->setContentsMargins(0, 0, 0, 0);
    _scValue = new QLineEdit;
    _scValue->setObjectName(QStringLiteral("rstChargeValue"));
    _scValue->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), _scValue));
    _scValue->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Keeps digits and the decimal point in left-to-right order when the interface language
    // mirrors the layout; the day start and auto lock controls do the same.
    _scValue->setLayoutDirection(Qt::LeftToRight);
    connect(_scValue, &QLineEdit::textEdited, this, [this](const QString &value) { _edits.scValue = value.toStdString(); });
    valueLayout->addWidget(_scValue, 1);
    _percentMark = new QLabel(QStringLiteral("%"));
    valueLayout->addWidget(_percentMark);
    grid->add(rstSettingsField(text("value"), valueRow));
    charge->add(grid);
    charge->add(rstSettingsHeading(text("applies_to")));
    std::vector<QPushButton *> chargeChips;
    for (const std::string &type : RstOrderTypes::canonical()) {
        QPushButton *chip = rstSettingsChip(t(QStringLiteral("type.") + qs(type)), false, charge);
        chip->setObjectName(QStringLiteral("rstChargeType_") + qs(type));
        // Works like the order type chips but changes the types the service charge applies to;
        // these chips are built for every canonical type, whether or not that order type is
        // switched on.
        connect(chip, &QPushButton::clicked, this, [this, type](bool on) {
            _edits.setServiceChargeType(type, on);
            _syncControls();
        });
        _chargeChips[qs(type)] = chip;
        chargeChips.push_back(chip);
    }
    charge->add(rstSettingsChipRow(chargeChips));
    col->addWidget(charge);

    // Timing, the table after close, the day, the lock, the default station and tips.
    auto *rest = new RstSettingsCard({}, {}, columnWidget());
    auto *more = new RstFieldGrid(280);
    _timing = generalChoice({{QStringLiteral("BEFORE"), text("pay_before")}, {QStringLiteral("AFTER"), text("pay_after")}},
                            qs(_edits.counterTiming));
    _timing->setObjectName(QStringLiteral("rstCounterTiming"));
    connect(_timing, &QComboBox::activated, this, [this](int index) {
        const QString value = _timing->itemData(index).toString();
        _edits.counterTiming = value.isEmpty() ? "BEFORE" : value.toStdString();
    });
    more->add(rstSettingsField(text("counter_timing"), _timing));
    _afterClose = generalChoice({{QStringLiteral("AVAILABLE"), text("available")}, {QStringLiteral("CLEANING"), text("cleaning")}},
                                qs(_edits.afterClose));
    _afterClose->setObjectName(QStringLiteral("rstAfterClose"));
    connect(_afterClose, &QComboBox::activated, this, [this](int index) {
        const QString value = _afterClose->itemData(index).toString();
        _edits.afterClose = value.isEmpty() ? "AVAILABLE" : value.toStdString();
    });
    more->add(rstSettingsField(text("after_close"), _afterClose));
    _dayStart = new QPushButton;
    _dayStart->setObjectName(QStringLiteral("rstDayStart"));
    _dayStart->setLayoutDirection(Qt::LeftToRight);
    _dayStart->setIcon(rstIcon(RstIcon::schedule, AppColors::paletteOf(this).accent, 20));
    connect(_dayStart, &QPushButton::clicked, this, [this] {
        // The stored text is split into hour and minute for the time field; `pickDayStart` turns
        // the accepted time back into text.
        const auto [hour, minute] = rstTimeOfDay(_edits.dayStart);
        QDialog dialog(this);
        auto *layout = new QVBoxLayout(&dialog);
        auto *time = new QTimeEdit(QTime(hour, minute), &dialog);
        time->setDisplayFormat(QStringLiteral("HH:mm"));
        layout->addWidget(time);
        auto *buttons = new QDialogButtonBox(&dialog);
        buttons->addButton(text("cancel"), QDialogButtonBox::RejectRole);
        buttons->addButton(text("save"), QDialogButtonBox::AcceptRole);
        connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(buttons);
        QPointer<RstGeneralSection> self = this;
        if (dialog.exec() == QDialog::Accepted && self) pickDayStart(time->time().hour(), time->time().minute());
    });
    more->add(rstSettingsField(text("day_start"), _dayStart, text("day_start_hint")));
    _autoLock = new QLineEdit;
    _autoLock->setObjectName(QStringLiteral("rstAutoLock"));
    _autoLock->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), _autoLock));
    _autoLock->setInputMethodHints(Qt::ImhDigitsOnly);
    _autoLock->setLayoutDirection(Qt::LeftToRight);
    connect(_autoLock, &QLineEdit::textEdited, this, [this](const QString &value) { _edits.autoLock = value.toStdString(); });
    more->add(rstSettingsField(text("auto_lock"), _autoLock, text("auto_lock_hint")));
    _station = new QComboBox;
    _station->setObjectName(QStringLiteral("rstDefaultStation"));
    connect(_station, &QComboBox::activated, this, [this](int index) {
        const qint64 id = _station->itemData(index).toLongLong();
        // The data 0 stands for the "no station" entry and is stored as an empty optional;
        // `_fillStations` maps it back with `value_or(0)`.
        _edits.defaultStation = id == 0 ? std::nullopt : std::optional<std::int64_t>(id);
    });
    more->add(rstSettingsField(text("default_station"), _station, text("default_station_hint")));
    _tips = new QCheckBox(text("record_cash_tips"));
    _tips->setObjectName(QStringLiteral("rstCashTips"));
    connect(_tips, &QCheckBox::toggled, this, [this](bool on) { _edits.cashTips = on; });
    auto *tipsField = new QWidget;
    auto *tipsLayout = new QVBoxLayout(tipsField);
    tipsLayout->setContentsMargins(0, AppSpace::lPlus, 0, 0);
    tipsLayout->addWidget(_tips);
    tipsLayout->addWidget(rstSettingsHint(text("record_cash_tips_hint")));
    more->add(tipsField);
    rest->add(more);
    col->addWidget(rest);

    _save = new RstBigButton(text("save"), [this] { save(); }, RstIcon::checkCircle);
    _save->setObjectName(QStringLiteral("rstGeneralSave"));
    auto *saveRow = new QHBoxLayout;
    saveRow->addWidget(_save);
    saveRow->addStretch();
    col->addLayout(saveRow);
    col->addStretch();
}

// Null when `type` isn't one of the canonical order types, since the chips are made from that list
// alone.
QPushButton *RstGeneralSection::orderTypeChip(const QString &type) const {
    const auto found = _typeChips.find(type);
    return found == _typeChips.end() ? nullptr : found->second;
}

QPushButton *RstGeneralSection::chargeTypeChip(const QString &type) const {
    const auto found = _chargeChips.find(type);
    return found == _chargeChips.end() ? nullptr : found->second;
}

// Null for an order type that isn't switched on. Each refill makes new boxes, so look the box up
// again after anything that may call `_fillPriceLists`.
QComboBox *RstGeneralSection::priceListBox(const QString &type) const {
    const auto found = _listBoxes.find(type);
    return found == _listBoxes.end() ? nullptr : found->second;
}

// Tells whether the price list read has been answered; the other controls are filled without
// waiting for it.
bool RstGeneralSection::loaded() const { return _priceRead->answered(); }

// Takes the time apart from the dialog, so the day start can be set without opening one. The
// button's text changes through the sync.
void RstGeneralSection::pickDayStart(int hour, int minute) {
    _edits.dayStart = rstTimeText(hour, minute);
    _syncControls();
}

// Rebuilds the boxes from the order types switched on and the lists read so far. It runs before
// the read answers, with just the cashier entry in each box, and again once the lists are there.
void RstGeneralSection::_fillPriceLists() {
    _listGrid->clear();
    _listBoxes.clear();
    for (const std::string &type : _edits.orderTypes) {
        auto *box = new QComboBox;
        box->setObjectName(QStringLiteral("rstPriceList_") + qs(type));
        box->addItem(text("cashier_list"), qint64(0));
        for (const RstPriceList &list : _priceLists) box->addItem(list.name, qint64(list.id));
        const auto stored = _edits.typeLists.find(type);
        // A type with no entry and a type with an empty optional both become 0, the cashier entry.
        // A stored id of 7 stays 7 and is looked up among the list ids.
        const qint64 id = stored != _edits.typeLists.end() && stored->second ? qint64(*stored->second) : 0;
        // If the stored id isn't among the entries, as happens before the lists arrive, the box
        // shows the cashier entry while `_edits` keeps the id. The next refill can then select the
        // right list, and a save in between still has the stored choice.
        showChoice(box, id, qint64(0));
        connect(box, &QComboBox::activated, this, [this, box, type](int index) {
            const qint64 chosen = box->itemData(index).toLongLong();
            _edits.typeLists[type] = chosen == 0 ? std::nullopt : std::optional<std::int64_t>(chosen);
        });
        _listGrid->add(rstSettingsField(this->host().t()[QStringLiteral("type.") + qs(type)], box));
        _listBoxes[qs(type)] = box;
    }
}

void RstGeneralSection::_fillStations() {
    const Json stations = this->host().stations();
    std::set<std::int64_t> ids;
    for (const Json &station : stations) ids.insert(J::integer(jsonField(station, "id")));
    // The entries are rebuilt when the number of distinct ids differs from the last build, so ids
    // 3, 5, 5 count as two. Otherwise a sync, which runs on every chip press, just moves the
    // selection.
    if (int(ids.size()) != _stationCount) {
        _stationCount = int(ids.size());
        const QSignalBlocker block(_station);
        _station->clear();
        _station->addItem(text("no_station"), qint64(0));
        const std::string language = RstSettingsHost::language().toStdString();
        for (const Json &station : stations)
            _station->addItem(qs(rstLocalized(station, "name", language)), qint64(J::integer(jsonField(station, "id"))));
    }
    showChoice(_station, qint64(_edits.defaultStation.value_or(0)), qint64(0));
}

// Safe to call repeatedly in the sense that it reads `_edits` and writes controls, never the other
// way round. Every change to `_edits` that shows in another control must be followed by it.
void RstGeneralSection::_syncControls() {
    showChoice(_business, qs(_edits.businessType));
    for (const auto &[type, chip] : _typeChips) {
        const QSignalBlocker block(chip);
        chip->setChecked(std::find(_edits.orderTypes.begin(), _edits.orderTypes.end(), type.toStdString()) != _edits.orderTypes.end());
    }
    std::vector<QString> shown;
    for (const auto &[type, box] : _listBoxes) shown.push_back(type);
    std::vector<QString> wanted;
    for (const std::string &type : _edits.orderTypes) wanted.push_back(qs(type));
    std::sort(shown.begin(), shown.end());
    std::vector<QString> sortedWanted = wanted;
    std::sort(sortedWanted.begin(), sortedWanted.end());
    // Both sides are sorted, so a different order of the same types doesn't rebuild the boxes. Two
    // types switched on with one box showing does, and so does an empty `_listBoxes`, which is how
    // the first fill and `hostChanged` get their refill.
    if (shown != sortedWanted || _listBoxes.empty()) _fillPriceLists();
    {
        const QSignalBlocker a(_percent);
        const QSignalBlocker b(_fixed);
        // Any mode other than "FIXED" counts as percent, and the percent mark below follows the
        // same test, so the segments and the mark agree even for an unknown value.
        _percent->setChecked(_edits.scMode != "FIXED");
        _fixed->setChecked(_edits.scMode == "FIXED");
    }
    // Written only when it differs, because `setText` moves the cursor to the end and would
    // disturb someone typing; the auto lock field is treated the same way.
    if (_scValue->text().toStdString() != _edits.scValue) _scValue->setText(qs(_edits.scValue));
    _percentMark->setVisible(_edits.scMode != "FIXED");
    for (const auto &[type, chip] : _chargeChips) {
        const QSignalBlocker block(chip);
        chip->setChecked(std::find(_edits.scTypes.begin(), _edits.scTypes.end(), type.toStdString()) != _edits.scTypes.end());
    }
    showChoice(_timing, qs(_edits.counterTiming));
    showChoice(_afterClose, qs(_edits.afterClose));
    _dayStart->setText(qs(_edits.dayStart));
    if (_autoLock->text().toStdString() != _edits.autoLock) _autoLock->setText(qs(_edits.autoLock));
    _fillStations();
    {
        // This box listens to `toggled`, which `setChecked` emits too, so without the blocker
        // showing the value would run the edit handler.
        const QSignalBlocker block(_tips);
        _tips->setChecked(_edits.cashTips);
    }
}

// Other host changes are ignored so that edits in progress survive them. A replaced setup drops
// unsaved edits in favour of the new settings.
void RstGeneralSection::hostChanged(bool setupReplaced) {
    if (!setupReplaced) return;
    _edits = RstGeneralSettings::fromSettings(this->host().settings());
    // The new setup may have the same order types but other price lists for them, which the
    // comparison of types in `_syncControls` wouldn't notice; an empty map forces the refill.
    _listBoxes.clear();
    _syncControls();
}

// A QCoro task starts running when it is called, so `_saving` is already set when this returns and
// a second press during the save does nothing.
void RstGeneralSection::save() {
    if (_saving) return;
    tasks()->start(_saveNow(), [] {});
}

void RstGeneralSection::_setSaving(bool on) {
    _saving = on;
    _save->setEnabled(!on);
}

QCoro::Task<void> RstGeneralSection::_saveNow() {
    // The section may be destroyed while the save is awaited, so after the wait its members are
    // touched only if this pointer is still set.
    QPointer<RstGeneralSection> self = this;
    _setSaving(true);
    // The body is built here, before the wait, so edits made while the save runs aren't part of it
    // and need another save.
    QCoro::Task<bool> saving = putSettings(_edits.body());
    // The returned flag isn't used here: the button is enabled again whether it is true or false,
    // and `_edits` stays as it is, so the user can press save again.
    co_await std::move(saving);
    if (self) self->_setSaving(false);
}

}  // namespace kelu
