/*
 * Builds the sheet from its input, keeps the choices as plain state and answers with one result.
 * Chips, the quantity buttons and the takeaway switch change that state and then call _refresh,
 * which checks the selection and writes price, labels and buttons anew. The seat and the note do
 * not touch the price, so they are only read when _add collects the result. _add stores the result
 * before it closes the dialog, and askOptions hands it to the caller.
 */
#include "features/rst_composer/rst_option_picker.h"

#include "core/theme/app_tokens.h"
#include "features/rst_composer/rst_qty_button.h"
#include "features/rst_composer/rst_scrolling_body.h"
#include "features/rst_composer/rst_seat_chips.h"
#include "features/rst_composer/rst_takeaway_switch.h"
#include "rst_kit/rst_label_ink.h"
#include "rst_kit/rst_big_button.h"
#include "rst_kit/rst_choice_sheet.h"
#include "rst_kit/rst_note_field.h"
#include "rst_kit/unposted_badge.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_style.h"
#include "restaurant/domain/rst_format.h"
#include "presentation/kit/chip_flow.h"
#include "features/rst_composer/rst_choice_chip.h"
#include "presentation/kit/sheet_placement.h"
#include "restaurant/domain/rst_option_picking.h"
#include "restaurant/hub/rst_command_steps.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu {

namespace {

// rstMoney takes a JSON value, so the number is wrapped first.
QString money(double amount, const QString &symbol) {
    return QString::fromStdString(rstMoney(nlohmann::ordered_json(amount), symbol.toStdString()));
}

}  // namespace

QString rstOptionText(const QString &lang, const QString &base, const std::optional<QString> &en,
                      const std::optional<QString> &he) {
    if (lang == QLatin1String("en") && en && !en->isEmpty()) return *en;
    if (lang == QLatin1String("he") && he && !he->isEmpty()) return *he;
    return base;
}

// The strings are kept by reference and have to outlive the dialog. The widgets are built from top
// to bottom, and _refresh comes last because it uses the labels, chips and buttons without
// checking that they exist.
RstOptionPicker::RstOptionPicker(QWidget *parent, const RstStrings &strings, RstPickerInput input)
    : QDialog(parent), _strings(strings), _in(std::move(input)) {
    setObjectName(QStringLiteral("rstOptionPicker"));
    setWindowTitle(_in.title);
    // One definition per group in the same order: the loop below pairs _in.groups[g] with
    // _defs[g], so neither list may be sorted or filtered alone.
    for (const OptionGroupWithValues &g : _in.groups) _defs.push_back(RstSteps::groupDef(g));
    const AppPalette &palette = AppColors::paletteOf(parent ? parent : this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::xl, AppSpace::s, AppSpace::xl, AppSpace::l);
    layout->setSpacing(AppSpace::sm);
    addSheetHandle(layout);
    auto *header = new QHBoxLayout;
    auto *title = new QLabel(_in.title);
    title->setObjectName(QStringLiteral("rstPickerTitle"));
    title->setWordWrap(true);
    setRstType(title, TextSize::titleLarge, TextWeight::heavy);
    header->addWidget(title, 1);
    _price = new QLabel;
    _price->setObjectName(QStringLiteral("rstPickerPrice"));
    setRstType(_price, TextSize::titleLarge, TextWeight::heavy, palette.accent);
    header->addWidget(_price);
    layout->addLayout(header);

    // The groups, the note, the seats and the takeaway switch scroll; the footer stays.
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::sm);
    for (std::size_t g = 0; g < _in.groups.size(); ++g) {
        const OptionGroupWithValues &group = _in.groups[g];
        const OptionGroupDef &def = _defs[g];
        auto *row = new QHBoxLayout;
        row->setSpacing(AppSpace::s);
        auto *name = new QLabel(rstOptionText(_in.lang, group.group.name, group.group.nameEn, group.group.nameHe));
        name->setObjectName(QStringLiteral("rstGroup_%1").arg(group.group.id));
        _groupLabels[group.group.id] = name;
        row->addWidget(name);
        if (rstGroupMinimum(def) > 0) {
            auto *badge = new UnpostedBadge(strings[QStringLiteral("required")], false);
            badge->setObjectName(QStringLiteral("rstRequired_%1").arg(group.group.id));
            row->addWidget(badge);
        }
        if (def.multiple) {
            auto *upTo = new QLabel(strings[QStringLiteral("choose_up_to")] + QLatin1Char(' ') +
                                    QString::number(rstGroupMaximum(def)));
            upTo->setObjectName(QStringLiteral("rstUpTo_%1").arg(group.group.id));
            AppStyle::setSize(upTo, TextSize::note);
            setRstInk(upTo, palette.textSecondary);
            row->addWidget(upTo);
        }
        row->addStretch(1);
        column->addLayout(row);
        std::vector<QWidget *> chips;
        for (const ProductOptionValue &value : group.values) {
            QString label = rstOptionText(_in.lang, value.label, value.labelEn, value.labelHe);
            // Only a positive difference is shown on the chip, for instance "Large  +" and the
            // amount; zero adds nothing to the label.
            if (value.priceDelta > 0) label += QStringLiteral("  +") + QString::fromStdString(rstMoney(nlohmann::ordered_json(value.priceDelta)));
            // A multiple group's chip keeps the room of its check mark.
            auto *chip = new RstChoiceChip(def.multiple ? QStringLiteral("✓ ") + label : label);
            // The width is measured with the check mark in the text, and the mark is then taken
            // off again. Without this the chip would grow when chosen and could push its
            // neighbours to another row.
            chip->setMinimumWidth(chip->sizeHint().width());
            chip->setText(label);
            chip->setObjectName(QStringLiteral("rstValue_%1").arg(value.id));
            // The label without a mark, from which _refresh builds the text each time; adding to
            // the current text would pile up marks.
            chip->setProperty("baseLabel", label);
            // The ids are copied for the click handler, which runs long after this loop has ended.
            const std::int64_t groupId = group.group.id;
            const std::int64_t valueId = value.id;
            connect(chip, &QPushButton::clicked, this, [this, groupId, valueId] { toggle(groupId, valueId); });
            _chips[value.id] = chip;
            chips.push_back(chip);
        }
        column->addWidget(new ChipFlow(chips));
    }
    _note = new RstNoteField(strings, true, false);
    column->addWidget(_note);
    if (_in.seats > 0) {
        // The seat is only stored: neither the price nor the validity depends on it, so no refresh
        // is needed.
        _seats = new RstSeatChips(strings, _in.seats, std::nullopt, [this](std::optional<int> seat) { _seat = seat; });
        column->addWidget(_seats);
    }
    if (_in.takeawayPrice) {
        column->addWidget(rstTakeawayRow(strings, false, &_takeaway));
        // The switch changes the unit price, so the header has to be written again.
        connect(_takeaway, &QCheckBox::toggled, this, [this] { _refresh(); });
    }
    column->addStretch(1);
    layout->addWidget(rstScrollingBody(body), 1);

    auto *footer = new QHBoxLayout;
    footer->setSpacing(AppSpace::sm);
    _minus = rstQtyButton(QStringLiteral("−"), QStringLiteral("rstPickerMinus"));
    _plus = rstQtyButton(QStringLiteral("+"), QStringLiteral("rstPickerPlus"));
    _qtyLabel = new QLabel;
    _qtyLabel->setObjectName(QStringLiteral("rstPickerQty"));
    _qtyLabel->setAlignment(Qt::AlignCenter);
    _qtyLabel->setMinimumWidth(36);
    setRstType(_qtyLabel, TextSize::title, TextWeight::bold);
    connect(_minus, &QToolButton::clicked, this, [this] {
        // The quantity never goes below 1; _refresh also disables the button there.
        if (_qty > 1) _qty -= 1;
        _refresh();
    });
    connect(_plus, &QToolButton::clicked, this, [this] {
        _qty += 1;
        _refresh();
    });
    footer->addWidget(_minus);
    footer->addWidget(_qtyLabel);
    footer->addWidget(_plus);
    _addButton = new RstBigButton(strings[QStringLiteral("add")], [this] { _add(); }, RstIcon::checkCircle);
    _addButton->setObjectName(QStringLiteral("rstPickerAdd"));
    footer->addWidget(_addButton, 1);
    layout->addLayout(footer);

    shapeSheet(this, false, SheetShape{.maxWidth = 760, .heightShare = 0.9});
    // Gives the still empty price and quantity labels their text and sets whether Add is enabled
    // before the first choice.
    _refresh();
}

// Works out (unit + options) * quantity afresh on each call. With a price of 10, a takeaway price
// of 9, options of 1.5 and quantity 2 it gives 23, or 21 with the switch on. The options total is
// used even while a group's rule is not met, so the header shows a price during the choosing.
double RstOptionPicker::runningPrice() const {
    const double unit = _takeaway && _takeaway->isChecked() && _in.takeawayPrice ? *_in.takeawayPrice : _in.price;
    const OptionSelectionResult check = RstOptionSelection::validateSelection(_defs, _chosen);
    return (unit + check.optionsTotal) * _qty;
}

// Null for an id that has no chip.
RstChoiceChip *RstOptionPicker::valueChip(std::int64_t valueId) const {
    const auto it = _chips.find(valueId);
    return it == _chips.end() ? nullptr : it->second;
}

QLabel *RstOptionPicker::groupLabel(std::int64_t groupId) const {
    const auto it = _groupLabels.find(groupId);
    return it == _groupLabels.end() ? nullptr : it->second;
}

void RstOptionPicker::toggle(std::int64_t groupId, std::int64_t valueId) {
    // The set is moved out and replaced by the returned one, so the group rules for replacing or
    // refusing a value stay in rstToggleOption.
    _chosen = rstToggleOption(_defs, std::move(_chosen), groupId, valueId);
    _refresh();
}

// Writes the whole state to the widgets and changes none of it, so it can be called after any
// change. One validation serves both the group labels and the Add button.
void RstOptionPicker::_refresh() {
    const AppPalette &palette = AppColors::paletteOf(this);
    const OptionSelectionResult check = RstOptionSelection::validateSelection(_defs, _chosen);
    std::set<std::int64_t> failing;
    // An issue without a group id marks no label.
    for (const OptionSelectionIssue &issue : check.issues)
        if (issue.groupId) failing.insert(*issue.groupId);
    for (const auto &[id, label] : _groupLabels) {
        const bool bad = failing.count(id) != 0;
        label->setProperty("issue", bad);
        // The colour is set in both cases, so a label loses its red as soon as its rule is met.
        setRstType(label, TextSize::subtitle, TextWeight::bold, bad ? palette.error : palette.text);
    }
    for (std::size_t g = 0; g < _defs.size(); ++g) {
        for (const OptionValueDef &value : _defs[g].values) {
            // The value ids in _defs have to be those the constructor made chips for: operator[]
            // would insert a null pointer for another id, and the next lines use it.
            RstChoiceChip *chip = _chips[value.id];
            const bool on = _chosen.count(value.id) != 0;
            chip->setSelected(on);
            const QString base = chip->property("baseLabel").toString();
            chip->setText(_defs[g].multiple && on ? QStringLiteral("✓ ") + base : base);
        }
    }
    _price->setText(money(runningPrice(), _in.symbol));
    _qtyLabel->setText(QString::fromStdString(rstQtyText(nlohmann::ordered_json(_qty))));
    _minus->setEnabled(_qty > 1);
    _addButton->setEnabled(check.isValid());
    _addButton->update();
}

void RstOptionPicker::_add() {
    // Checked again here, so that an invalid selection gives no result however this is reached.
    const OptionSelectionResult check = RstOptionSelection::validateSelection(_defs, _chosen);
    if (!check.isValid()) return;
    RstPickResult out;
    // Walks the groups rather than _chosen, which is sorted by id: the values come out in the
    // order of the sheet, and each label has the same position as its id. With 7 in the first
    // group and 3 in the second the result holds 7, 3.
    for (const OptionGroupWithValues &group : _in.groups)
        for (const ProductOptionValue &value : group.values)
            if (_chosen.count(value.id)) {
                out.valueIds.push_back(value.id);
                out.valueLabels.push_back(rstOptionText(_in.lang, value.label, value.labelEn, value.labelHe).toStdString());
            }
    // The total for one unit; the quantity travels beside it and is not multiplied in.
    out.optionsTotal = check.optionsTotal;
    out.qty = _qty;
    // A note of spaces only counts as no note.
    const QString note = _note->text().trimmed();
    if (!note.isEmpty()) out.note = note.toStdString();
    if (_seat) out.seatNo = *_seat;
    out.takeaway = _takeaway && _takeaway->isChecked();
    // Has to be set before accept(), which ends the dialog and lets its result be read. Closing in
    // another way leaves it empty.
    _result = std::move(out);
    accept();
}

// Not a coroutine itself: the picker is built during the call, and the task comes from
// rstAnswerOf. The result() named here is the picker's own, which hides the int one of QDialog.
QCoro::Task<std::optional<RstPickResult>> askOptions(QWidget *parent, const RstStrings &strings, RstPickerInput input) {
    return rstAnswerOf(new RstOptionPicker(parent, strings, std::move(input)), &RstOptionPicker::result);
}

}  // namespace kelu
