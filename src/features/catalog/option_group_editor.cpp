/*
 * Builds the controls for one option group or template and ties each of them to the object behind
 * `_fields`. A person's edit runs a handler that writes through those pointers, directly or by the
 * rule functions for selection, maximum, required and price, and then calls `_changed`. `_showMax`
 * and `_showValues` draw the maximum and the value rows back from the object, so a handler that
 * needs them writes first and redraws after. The value handlers find their value by index, which
 * holds because adding and removing both rebuild the rows.
 */
#include "features/catalog/option_group_editor.h"

#include "core/theme/app_tokens.h"
#include "presentation/kit/layout_emptying.h"

#include "features/catalog/option_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_style.h"
#include "presentation/kit/form_field_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu::features::catalog {

namespace {

// A field with its label above.
QWidget *labelledEditor(const QString &label, QWidget *editor) {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::xxs);
    column->addWidget(formFieldLabel(label));
    column->addWidget(editor);
    return box;
}

// Switched off, the line is read-only rather than disabled, so its text can still be selected and
// copied.
QLineEdit *optionLine(const QString &objectName, const QString &text, bool enabled) {
    auto *line = new QLineEdit(text);
    line->setObjectName(objectName);
    line->setMinimumHeight(34);
    line->setReadOnly(!enabled);
    return line;
}

}  // namespace

// `fields` is a set of pointers, so the copy kept in `_fields` still writes into the caller's
// object. Start values are set before the signals are connected, or by calls that emit none of the
// connected signals, so building the editor does not call `changed`.
OptionGroupEditor::OptionGroupEditor(OptionGroupFields fields, std::function<void()> changed, bool enabled, QWidget *parent)
    : QWidget(parent), _fields(fields), _changed(std::move(changed)), _enabled(enabled) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::sm);

    _name = optionLine(QStringLiteral("optionGroupName"), QString::fromStdString(*_fields.name), enabled);
    _name->setMaxLength(kOptionTextMax);
    _name->setPlaceholderText(OptionTexts::optionsGroupNameHint());
    // textEdited comes from typing and not from setText, so redrawing a field does not run its
    // handler again.
    connect(_name, &QLineEdit::textEdited, this, [this](const QString &text) {
        *_fields.name = text.toStdString();
        // `changed` may be empty, and calling an empty std::function throws, hence the test here
        // and in the other handlers.
        if (_changed) _changed();
    });
    connect(_name, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    column->addWidget(labelledEditor(OptionTexts::optionsGroupName(), _name));

    auto *selectionRow = new QHBoxLayout;
    selectionRow->setSpacing(AppSpace::s);
    _selection = new QComboBox;
    _selection->setObjectName(QStringLiteral("optionSelection"));
    _selection->setMinimumHeight(34);
    _selection->addItem(OptionTexts::optionsSingle(), QStringLiteral("single"));
    _selection->addItem(OptionTexts::optionsMultiple(), QStringLiteral("multiple"));
    // Any stored type but "multiple" shows as single, the same reading chooseSelection gives.
    _selection->setCurrentIndex(*_fields.selectionType == "multiple" ? 1 : 0);
    _selection->setEnabled(enabled);
    // activated reports a person's choice, not setCurrentIndex. The maximum is redrawn after the
    // rule has run, because the choice can change both its number and whether it shows: with 3
    // values and a maximum of 1, picking "multiple" stores 3 and reveals the field.
    connect(_selection, &QComboBox::activated, this, [this](int index) {
        chooseSelection(_fields, _selection->itemData(index).toString().toStdString());
        _showMax();
        if (_changed) _changed();
    });
    selectionRow->addWidget(labelledEditor(OptionTexts::optionsSelection(), _selection), 1);
    _max = optionLine(QStringLiteral("optionMaxSelect"), QString(), enabled);
    // The pattern also accepts an empty text, so the field can be cleared while a new figure is
    // typed.
    _max->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), _max));
    _max->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(_max, &QLineEdit::textEdited, this, [this](const QString &text) {
        // The old maximum tells whether the typing changed anything. With 1 stored, clearing the
        // field stores 1 again, so the text is left empty for the next digit; with 5 stored,
        // adding a 6 makes 56, which is stored and shown as 50.
        const auto before = *_fields.maxSelect;
        typeMaxSelect(_fields, text.toStdString());
        // A typed figure that changed the stored maximum shows as it was stored (0 as 1, 99 as 50).
        if (*_fields.maxSelect != before) _max->setText(QString::number(*_fields.maxSelect));
        if (_changed) _changed();
    });
    // The shown maximum goes back to the stored one when the field is left.
    connect(_max, &QLineEdit::editingFinished, this, [this] { _showMax(); });
    // Label and field share one box, so hiding the box takes both away.
    _maxBox = labelledEditor(OptionTexts::optionsMaxCount(), _max);
    _maxBox->setFixedWidth(110);
    selectionRow->addWidget(_maxBox);
    column->addLayout(selectionRow);

    _required = new QCheckBox(OptionTexts::optionsRequired());
    _required->setObjectName(QStringLiteral("optionRequired"));
    _required->setChecked(*_fields.isRequired);
    _required->setEnabled(enabled);
    // toggled also fires for setChecked, so the connection comes after the stored state has been
    // set.
    connect(_required, &QCheckBox::toggled, this, [this](bool on) {
        chooseRequired(_fields, on);
        if (_changed) _changed();
    });
    column->addWidget(_required);
    auto *requiredNote = new QLabel(OptionTexts::optionsRequiredNote());
    requiredNote->setWordWrap(true);
    AppStyle::setTone(requiredNote, TextTone::secondary);
    column->addWidget(requiredNote);

    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
    auto *heading = new QLabel(OptionTexts::optionsValuesHeading());
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    column->addWidget(heading);
    auto *values = new QWidget;
    // The rows have a layout of their own, so _showValues can empty it without touching the
    // controls around it.
    _valuesBox = new QVBoxLayout(values);
    _valuesBox->setContentsMargins(0, 0, 0, 0);
    _valuesBox->setSpacing(AppSpace::xs);
    column->addWidget(values);
    if (enabled) {
        _addValue = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogNewFolder), OptionTexts::optionsAddValue());
        _addValue->setObjectName(QStringLiteral("optionAddValue"));
        _addValue->setFlat(true);
        connect(_addValue, &QPushButton::clicked, this, [this] {
            // Growing the vector may move its values in memory, so the rows keep an index and no
            // reference. The rebuild also brings in the remove buttons when a second value joins
            // the first.
            _fields.values->push_back(rest::OptionValue());
            _showValues();
            if (_changed) _changed();
        });
        auto *start = new QHBoxLayout;
        start->addWidget(_addValue);
        start->addStretch(1);
        column->addLayout(start);
    }
    // Both run last, when the boxes they fill exist and sit in the editor's layout:
    // setVisible(true) on a box that has no parent yet would open it as a window of its own.
    _showMax();
    _showValues();
}

void OptionGroupEditor::_showMax() {
    _maxBox->setVisible(*_fields.selectionType == "multiple");
    _max->setText(QString::number(*_fields.maxSelect));
}

void OptionGroupEditor::_showValues() {
    emptyLayout(_valuesBox);
    // The rows hold plain pointers to the widgets just taken out of the layout, so they are
    // dropped together with them.
    _rows.clear();
    std::vector<rest::OptionValue> &values = *_fields.values;
    // The last value cannot be removed, so a person cannot empty the list from here.
    const bool removable = _enabled && values.size() > 1;
    for (std::size_t at = 0; at < values.size(); ++at) {
        ValueRow row;
        row.box = new QWidget;
        auto *line = new QHBoxLayout(row.box);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(AppSpace::s);
        row.label = optionLine(QStringLiteral("optionValueLabel"), QString::fromStdString(values[at].label), _enabled);
        row.label->setMaxLength(kOptionTextMax);
        row.label->setPlaceholderText(OptionTexts::optionsValue());
        row.label->setAccessibleName(OptionTexts::optionsValue());
        row.price = optionLine(QStringLiteral("optionValuePrice"), QString::fromStdString(priceDeltaText(values[at].priceDelta)), _enabled);
        // The pattern keeps out a minus sign but lets any mix of digits and dots through;
        // readPriceDelta decides which number the text stands for.
        row.price->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), row.price));
        row.price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        row.price->setPlaceholderText(OptionTexts::optionsExtraPrice());
        row.price->setAccessibleName(OptionTexts::optionsExtraPrice());
        line->addWidget(labelledEditor(OptionTexts::optionsValue(), row.label), 3);
        line->addWidget(labelledEditor(OptionTexts::optionsExtraPrice(), row.price), 2);
        // Each row edits the value at its place; a removal rebuilds every row.
        connect(row.label, &QLineEdit::textEdited, this, [this, at](const QString &text) {
            (*_fields.values)[at].label = text.toStdString();
            if (_changed) _changed();
        });
        connect(row.label, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
        // Only the object takes the number; the line keeps the text as typed, so "12." can stand
        // on the way to "12.5".
        connect(row.price, &QLineEdit::textEdited, this, [this, at](const QString &text) {
            (*_fields.values)[at].priceDelta = readPriceDelta(text.toStdString());
            if (_changed) _changed();
        });
        if (removable) {
            row.remove = new QToolButton;
            row.remove->setObjectName(QStringLiteral("optionRemoveValue"));
            row.remove->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
            row.remove->setToolTip(OptionTexts::optionsDelete());
            row.remove->setAutoRaise(true);
            // With values A, B and C, removing at 1 leaves A and C; the rebuild then gives C's row
            // the index 1. Without it, C's handlers would still write to index 2, past the end.
            connect(row.remove, &QToolButton::clicked, this, [this, at] {
                _fields.values->erase(_fields.values->begin() + static_cast<std::ptrdiff_t>(at));
                _showValues();
                _showMax();
                if (_changed) _changed();
            });
            // The fields have labels above them, so the button is aligned to the bottom to stand
            // beside the fields.
            line->addWidget(row.remove, 0, Qt::AlignBottom);
        }
        _valuesBox->addWidget(row.box);
        _rows.push_back(row);
    }
}

}  // namespace kelu::features::catalog
