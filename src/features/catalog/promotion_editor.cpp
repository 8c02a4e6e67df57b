/*
 * Builds the promotion form as a column of cards and turns what stands in it into a request body.
 * A new promotion is built as soon as widget() is called; an edited one waits for fill(), which
 * needs widget() to have run first. The state is split: texts, check boxes and the type are read
 * from their widgets by draft(), while dates, items and set numbers are written into _draft as
 * they change. _type doubles as the sign that the cards exist. The body taken at the end of
 * building is what dirty() compares against later.
 */
#include "features/catalog/promotion_editor.h"

#include "core/theme/app_tokens.h"
#include "features/catalog/promotion_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_style.h"
#include "features/catalog/labelled_field.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/form_field_parts.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/snackbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kelu::features::catalog {

namespace {

// The label of a parameter field for the type.
QString parameterLabel(std::int64_t type, char parameter) {
    // For an invoice discount x and y are the bounds and z the percentage. The other types put
    // their main number in x, so the same field changes its meaning, and therefore its label, with
    // the type.
    if (type == rest::Promotion::kInvoiceValueDiscount) {
        if (parameter == 'x') return PromotionTexts::promoInvoiceMin();
        if (parameter == 'y') return PromotionTexts::promoInvoiceMax();
        return PromotionTexts::promoDiscountPercent();
    }
    if (type == rest::Promotion::kBundle) return parameter == 'x' ? PromotionTexts::promoQuantity() : PromotionTexts::promoBundlePrice();
    return PromotionTexts::promoDiscountPercent();
}

// The label matters only for enterValue, where it names the field to fill; the other refusals
// ignore it. The switch has no default, so a compiler can warn when a new refusal is left without
// a text.
QString refusalText(PromotionRefusal refusal, const QString &label) {
    switch (refusal) {
    case PromotionRefusal::none: return {};
    case PromotionRefusal::enterName: return PromotionTexts::promoEnterName();
    case PromotionRefusal::nameTooLong: return PromotionTexts::promoNameTooLong();
    case PromotionRefusal::priorityRange: return PromotionTexts::promoPriorityRange();
    case PromotionRefusal::invalidValue: return PromotionTexts::promoInvalidValue();
    case PromotionRefusal::enterValue: return PromotionTexts::promoEnter() + label;
    case PromotionRefusal::zeroOrMore: return PromotionTexts::promoZeroOrMore();
    case PromotionRefusal::endBeforeStart: return PromotionTexts::promoDateOrder();
    case PromotionRefusal::noItems: return PromotionTexts::promoChooseItem();
    }
    return {};
}

// Local midnight is used so that dayText, which reads the date part, gives the same day back.
std::optional<QDateTime> dayTime(const std::optional<std::string> &day) {
    if (!day) return std::nullopt;
    return QDateTime(QDate::fromString(QString::fromStdString(*day), QStringLiteral("yyyy-MM-dd")), QTime(0, 0), Qt::LocalTime);
}

std::optional<std::string> dayText(const std::optional<QDateTime> &value) {
    if (!value) return std::nullopt;
    return value->date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

LabelledField *numberField(const QString &label, const QString &objectName, const QString &allowed, const QString &helper = {}) {
    auto *field = LabelledField::line(label, 0, helper);
    field->lineEdit()->setObjectName(objectName);
    // The validator belongs to the line edit and is deleted with it. It only restrains typing:
    // setText is not validated, and a pattern such as "[0-9.]*" lets "1.2.3" through, so check()
    // still has to parse the text.
    field->lineEdit()->setValidator(new QRegularExpressionValidator(QRegularExpression(allowed), field->lineEdit()));
    field->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field;
}

// The keys that have an entry in _fields, each added by one of the card methods. showServerErrors
// walks this list, so a new field needs its key both here and in its card.
const char *const kPromotionFieldKeys[] = {"name", "type", "priority", "x", "y", "z", "from_date", "to_date", "count_per_invoice", "notes"};

}  // namespace

QString promotionTypeText(std::int64_t type) {
    switch (type) {
    case rest::Promotion::kItemDiscount: return PromotionTexts::promoTypeItems();
    case rest::Promotion::kInvoiceValueDiscount: return PromotionTexts::promoTypeInvoice();
    case rest::Promotion::kBundle: return PromotionTexts::promoTypeBundle();
    // Reached by a stored promotion whose type the form does not offer; _basicCard then shows this
    // text as an extra choice.
    default: return PromotionTexts::promoTypeOther();
    }
}

PromotionEditor::PromotionEditor(bool editing) : _editing(editing) {}

// Later calls return the same widget. When editing, the column stays empty until fill() brings the
// promotion, so no default values are shown in the meantime.
QWidget *PromotionEditor::widget() {
    if (_widget) return _widget;
    _widget = new QWidget;
    _column = new QVBoxLayout(_widget);
    _column->setContentsMargins(AppSpace::m, AppSpace::s, AppSpace::m, AppSpace::l);
    _column->setSpacing(AppSpace::m);
    if (!_editing) _build(std::nullopt);
    return _widget;
}

void PromotionEditor::fill(rest::Promotion promotion) {
    // The cards go into the column that widget() makes, so without it there is nothing to build
    // into and the promotion is dropped.
    if (!_widget) return;
    _build(std::move(promotion));
    // Called after building, so the listener finds the fields filled and the clean body taken. A
    // second fill() leaves the form as it is but still calls it.
    if (_filled) _filled();
}

Json PromotionEditor::value() const { return promotionBody(draft()); }

// False until the cards exist. Bodies are compared, not keystrokes: a change that is typed and
// then undone is clean again, and so is a y left behind in a field that the type hides, because it
// goes out as null both times.
bool PromotionEditor::dirty() const { return _type && value() != _clean; }

void PromotionEditor::addPicked(const rest::Item &item) {
    if (_readOnly || !_addItem) return;
    // One entry per item matters here, because setPromotionSet changes only the first match and
    // the row's widgets are looked up by item id.
    if (hasPromotionItem(_draft, item.id)) {
        showInfo(_widget, PromotionTexts::promoItemAlready());
        return;
    }
    rest::PromotionItemRef ref;
    ref.itemId = item.id;
    // Set 1 is the first choice in the row's set box, so the draft and the box agree before the
    // person picks anything.
    ref.setNo = 1;
    _draft.items.push_back(ref.withItem(item));
    _showItems();
}

// ---- building ----

void PromotionEditor::_build(std::optional<rest::Promotion> promotion) {
    if (_type) return;  // built once
    if (promotion) {
        _draft = promotionDraftOf(*promotion);
        // Decided before the cards are made, since _basicCard adds the unoffered type to its
        // choice only when this is set.
        _readOnly = !promotionTypeEditable(_draft.type);
    }
    if (_readOnly) {
        auto *note = new QLabel(PromotionTexts::promoReadOnly());
        note->setObjectName(QStringLiteral("promoReadOnly"));
        note->setWordWrap(true);
        AppStyle::setTone(note, TextTone::warning);
        _column->addWidget(note);
    }
    _column->addWidget(_basicCard());
    _column->addWidget(_paramsCard());
    _column->addWidget(_periodCard());
    _column->addWidget(_rulesCard());
    _column->addWidget(_itemsCard());
    _column->addStretch(1);
    if (_readOnly) {
        // Only input widgets are disabled, so labels and notes keep their normal look. The item
        // rows do not exist yet at this point; _showItems disables their controls itself.
        for (QWidget *editor : _widget->findChildren<QWidget *>()) {
            if (qobject_cast<QLineEdit *>(editor) || qobject_cast<QComboBox *>(editor) || qobject_cast<QCheckBox *>(editor) ||
                qobject_cast<QPlainTextEdit *>(editor) || qobject_cast<QToolButton *>(editor) || qobject_cast<DateField *>(editor)) {
                editor->setEnabled(false);
            }
        }
    }
    // The type choice was set before its signal was connected, so the parameter labels are still
    // empty and the three fields all visible until this first call.
    _followType();
    _showItems();
    // Taken last and from the form itself, not from the stored promotion. Trimming and number
    // formatting then affect both sides of the comparison in dirty() alike, and opening a
    // promotion does not count as a change.
    _clean = value();
}

QWidget *PromotionEditor::_basicCard() {
    QVBoxLayout *column = nullptr;
    QWidget *box = sectionColumn(column);
    auto *name = LabelledField::line(PromotionTexts::promoName(), static_cast<int>(kPromotionNameMax));
    name->lineEdit()->setObjectName(QStringLiteral("promoName"));
    name->lineEdit()->setText(QString::fromStdString(_draft.name));
    // Enter moves on to the next field.
    QObject::connect(name->lineEdit(), &QLineEdit::returnPressed, _widget, [edit = name->lineEdit()] {
        // The event is sent at once and not queued, so it can live on the stack. The line edit
        // handles it like a real Tab press and passes the focus on in tab order.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &tab);
    });
    _fields["name"] = name;
    column->addWidget(name);

    _type = new QComboBox;
    _type->setObjectName(QStringLiteral("promoType"));
    _type->setMinimumHeight(36);
    for (std::int64_t type : kPromotionTypes) _type->addItem(promotionTypeText(type), qlonglong(type));
    // Without this entry findData would return -1 for an unoffered type, and draft() would read
    // type 0 from the empty choice.
    if (_readOnly) _type->addItem(promotionTypeText(_draft.type), qlonglong(_draft.type));
    _type->setCurrentIndex(_type->findData(qlonglong(_draft.type)));
    // Connected only after the items and the index are set. Both emit this signal, and _followType
    // looks up parameter labels that _paramsCard has not made yet, which at() would answer with an
    // exception.
    QObject::connect(_type, &QComboBox::currentIndexChanged, _widget, [this] { _followType(); });
    auto *type = new LabelledField(PromotionTexts::promoType(), _type);
    _fields["type"] = type;
    column->addWidget(type);

    // Digits only, so a minus or a point cannot be typed; the upper bound of 9999 is left to
    // check().
    auto *priority = numberField(PromotionTexts::promoPriority(), QStringLiteral("promoPriority"), QStringLiteral("[0-9]*"),
                                 PromotionTexts::promoPriorityHelper());
    priority->lineEdit()->setText(QString::fromStdString(_draft.priority));
    _fields["priority"] = priority;
    column->addWidget(priority);

    auto *status = new QHBoxLayout;
    _active = new QCheckBox(PromotionTexts::promoStatus());
    _active->setObjectName(QStringLiteral("promoActive"));
    _active->setChecked(_draft.active);
    _activeNote = new QLabel;
    AppStyle::setTone(_activeNote, TextTone::secondary);
    const auto showStatus = [this] { _activeNote->setText(_active->isChecked() ? PromotionTexts::promoActive() : PromotionTexts::promoStopped()); };
    QObject::connect(_active, &QCheckBox::toggled, _widget, showStatus);
    // The box was set before the connection, so the note gets its first text from this direct
    // call.
    showStatus();
    status->addWidget(_active);
    status->addWidget(_activeNote);
    status->addStretch(1);
    column->addLayout(status);
    return new SectionCard(PromotionTexts::promoBasicSection(), nullptr, box);
}

// Makes x, y and z for every type and leaves it to _followType to show the ones in use. A text
// typed for one type is therefore still there when the person switches away and back.
QWidget *PromotionEditor::_paramsCard() {
    QVBoxLayout *column = nullptr;
    QWidget *box = sectionColumn(column);
    const struct {
        const char *key;
        // References into _draft, good only while this method runs; the line edits take their own
        // copy of the text.
        const std::string &value;
    } parameters[] = {{"x", _draft.x}, {"y", _draft.y}, {"z", _draft.z}};
    for (const auto &parameter : parameters) {
        // The label follows the type, so it stands outside the field.
        auto *holder = new QWidget;
        auto *stack = new QVBoxLayout(holder);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(AppSpace::xxs);
        QLabel *label = formFieldLabel(QString());
        stack->addWidget(label);
        auto *field = numberField(QString(), QStringLiteral("promo_") + QString::fromLatin1(parameter.key), QStringLiteral("[0-9.]*"));
        field->lineEdit()->setText(QString::fromStdString(parameter.value));
        stack->addWidget(field);
        _fields[parameter.key] = field;
        _paramLabels[parameter.key] = label;
        // The holder is what _followType hides, so the label and the field disappear together.
        _paramBoxes[parameter.key] = holder;
        column->addWidget(holder);
    }
    return new SectionCard(PromotionTexts::promoParamsSection(), nullptr, box);
}

QWidget *PromotionEditor::_periodCard() {
    QVBoxLayout *column = nullptr;
    QWidget *box = sectionColumn(column);
    // The column is captured by value, so this must stand after sectionColumn has set it. The
    // pointer to member lets one lambda serve both the start and the end date.
    const auto dateField = [this, column](const QString &label, const char *key, const QString &objectName,
                                          std::optional<std::string> PromotionDraft::*day) -> DateField * {
        DateFieldSetup setup;
        setup.label = label;
        setup.value = dayTime(_draft.*day);
        setup.clearable = true;
        // Writes straight into _draft, because draft() does not read the date fields. Clearing a
        // date leaves the day unset, which the body sends as null.
        setup.onChanged = [this, day](std::optional<QDateTime> value) { _draft.*day = dayText(value); };
        auto *field = new DateField(std::move(setup));
        field->setObjectName(objectName);
        // The wrapper has no label of its own, as the date field already carries one; it is there
        // so that a server error for the key has a place to appear.
        auto *holder = new LabelledField(QString(), field);
        _fields[key] = holder;
        column->addWidget(holder);
        return field;
    };
    _from = dateField(PromotionTexts::promoStartDate(), "from_date", QStringLiteral("promoFrom"), &PromotionDraft::fromDate);
    _to = dateField(PromotionTexts::promoEndDate(), "to_date", QStringLiteral("promoTo"), &PromotionDraft::toDate);
    auto *note = new QLabel(PromotionTexts::promoPeriodNote());
    note->setWordWrap(true);
    AppStyle::setTone(note, TextTone::secondary);
    column->addWidget(note);
    return new SectionCard(PromotionTexts::promoPeriodSection(), nullptr, box);
}

QWidget *PromotionEditor::_rulesCard() {
    QVBoxLayout *column = nullptr;
    QWidget *box = sectionColumn(column);
    auto *count = numberField(PromotionTexts::promoCountPerInvoice(), QStringLiteral("promoCount"), QStringLiteral("[0-9.]*"),
                              PromotionTexts::promoCountHelper());
    count->lineEdit()->setText(QString::fromStdString(_draft.countPerInvoice));
    _fields["count_per_invoice"] = count;
    column->addWidget(count);
    // These boxes need no connection: nothing else in the form depends on them, and draft() reads
    // their state when asked.
    const auto flag = [column](const QString &text, const QString &objectName, bool on) {
        auto *box = new QCheckBox(text);
        box->setObjectName(objectName);
        box->setChecked(on);
        column->addWidget(box);
        return box;
    };
    _once = flag(PromotionTexts::promoOncePerInvoice(), QStringLiteral("promoOnce"), _draft.oncePerInvoice);
    _cardOnly = flag(PromotionTexts::promoCardOnly(), QStringLiteral("promoCardOnly"), _draft.cardOnly);
    _excludeOther = flag(PromotionTexts::promoExcludeOther(), QStringLiteral("promoExcludeOther"), _draft.excludeOther);
    auto *note = new QLabel(PromotionTexts::promoExcludeOtherNote());
    note->setWordWrap(true);
    AppStyle::setTone(note, TextTone::secondary);
    column->addWidget(note);
    return new SectionCard(PromotionTexts::promoRulesSection(), nullptr, box);
}

QWidget *PromotionEditor::_itemsCard() {
    QVBoxLayout *column = nullptr;
    QWidget *box = sectionColumn(column);
    _allItems = new QCheckBox(PromotionTexts::promoAllItems());
    _allItems->setObjectName(QStringLiteral("promoAllItems"));
    _allItems->setChecked(_draft.allItems);
    QObject::connect(_allItems, &QCheckBox::toggled, _widget, [this](bool on) {
        // _showItems looks at the draft and not at the box, so the draft is updated first. The
        // chosen items stay in it, and unticking brings their rows back.
        _draft.allItems = on;
        _showItems();
    });
    column->addWidget(_allItems);
    _bundleNote = new QLabel(PromotionTexts::promoBundleNote());
    _bundleNote->setWordWrap(true);
    AppStyle::setTone(_bundleNote, TextTone::secondary);
    column->addWidget(_bundleNote);
    // The rows have a widget of their own, so they can be hidden as one and searched by object
    // name without meeting other fields.
    _itemsBox = new QWidget;
    _itemRows = new QVBoxLayout(_itemsBox);
    _itemRows->setContentsMargins(0, 0, 0, 0);
    _itemRows->setSpacing(AppSpace::xs);
    column->addWidget(_itemsBox);
    _notes = new QPlainTextEdit(QString::fromStdString(_draft.notes));
    _notes->setObjectName(QStringLiteral("promoNotes"));
    _notes->setFixedHeight(_notes->fontMetrics().lineSpacing() * 3 + 16);
    QObject::connect(_notes, &QPlainTextEdit::textChanged, _widget, [this] {
        const QString text = _notes->toPlainText();
        // A plain text edit has no length limit, so longer text is cut after the fact. Setting the
        // text emits textChanged again: 1005 characters become 1000, and the second call finds
        // 1000, which is not above the limit, and stops.
        if (text.size() > static_cast<qsizetype>(kPromotionNotesMax)) _notes->setPlainText(text.left(static_cast<qsizetype>(kPromotionNotesMax)));
    });
    auto *notes = new LabelledField(PromotionTexts::promoNotes(), _notes);
    _fields["notes"] = notes;
    column->addWidget(notes);

    _addItem = new QToolButton;
    _addItem->setObjectName(QStringLiteral("promoAddItem"));
    _addItem->setIcon(_widget->style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    _addItem->setToolTip(PromotionTexts::promoAddItem());
    _addItem->setAutoRaise(true);
    QObject::connect(_addItem, &QToolButton::clicked, _widget, [this] {
        // The editor does not choose items itself. Whoever set the callback picks one and hands it
        // back through addPicked; with no callback the press does nothing.
        if (_onAdd) _onAdd();
    });
    return new SectionCard(PromotionTexts::promoItemsSection(), _addItem, box);
}

void PromotionEditor::_followType() {
    if (!_type) return;
    const std::int64_t type = _type->currentData().toLongLong();
    // Stored before _showItems runs, because that decides from the draft's type whether the rows
    // get a set choice.
    _draft.type = type;
    for (char parameter : {'x', 'y', 'z'}) {
        const std::string key(1, parameter);
        const QString label = parameterLabel(type, parameter);
        // The star marks x as required, in line with promotionFieldRefusal, which lets an empty y
        // or z pass.
        _paramLabels.at(key)->setText(parameter == 'x' ? label + QStringLiteral(" *") : label);
        // The visible label stands outside the field, so a screen reader would otherwise find the
        // line edit without a name.
        _fields.at(key)->lineEdit()->setAccessibleName(label);
        // An invoice discount shows all three, a bundle x and y, an item discount x alone. Hiding
        // does not clear the text.
        _paramBoxes.at(key)->setVisible(promotionTypeUses(type, parameter));
    }
    _showItems();
}

// ---- items ----

std::vector<QWidget *> PromotionEditor::itemRows() const {
    std::vector<QWidget *> out;
    if (!_itemRows) return out;
    for (int i = 0; i < _itemRows->count(); ++i) {
        QWidget *widget = _itemRows->itemAt(i)->widget();
        // The property marks real item rows. The label shown for an empty list sits in the same
        // layout but lacks it, and so is left out.
        if (widget && widget->property("itemId").isValid()) out.push_back(widget);
    }
    return out;
}

QComboBox *PromotionEditor::setChoice(std::int64_t itemId) const {
    // Null before the form is built, for an item that is not listed, and for types without sets,
    // whose rows have no such box.
    return _itemsBox ? _itemsBox->findChild<QComboBox *>(QStringLiteral("promoSet_%1").arg(itemId)) : nullptr;
}

QToolButton *PromotionEditor::removeButton(std::int64_t itemId) const {
    return _itemsBox ? _itemsBox->findChild<QToolButton *>(QStringLiteral("promoRemove_%1").arg(itemId)) : nullptr;
}

// Rebuilds the rows from _draft after a change to the items, the type or the all-items choice.
// Both guards are needed because _basicCard sets _type well before _itemsCard makes the row
// layout.
void PromotionEditor::_showItems() {
    if (!_itemRows || !_type) return;
    while (QLayoutItem *item = _itemRows->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            // Deletion is put off because this can run inside the clicked signal of a button in
            // the very row being removed. Hiding it makes the row vanish at once all the same.
            widget->deleteLater();
        }
        // takeAt hands the layout item to the caller, and deleting it does not delete the widget
        // it held.
        delete item;
    }
    const bool sets = promotionTypeHasSets(_draft.type);
    _addItem->setVisible(!_draft.allItems);
    _bundleNote->setVisible(!_draft.allItems && sets);
    _itemsBox->setVisible(!_draft.allItems);
    if (_draft.allItems) return;
    if (_draft.items.empty()) {
        auto *none = new QLabel(PromotionTexts::promoNoItems());
        none->setObjectName(QStringLiteral("promoNoItems"));
        AppStyle::setTone(none, TextTone::secondary);
        _itemRows->addWidget(none);
        return;
    }
    for (const rest::PromotionItemRef &ref : _draft.items) {
        auto *row = new QWidget;
        row->setProperty("itemId", qlonglong(ref.itemId));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        // Falls back to the item's number when the reference carries no name, so a row can still
        // be told apart.
        auto *name = new QLabel(ref.name && !ref.name->empty() ? QString::fromStdString(*ref.name)
                                                               : PromotionTexts::promoItemNumber() + QString::number(ref.itemId));
        name->setObjectName(QStringLiteral("promoItemName"));
        texts->addWidget(name);
        if (ref.sku && !ref.sku->empty()) {
            auto *sku = new QLabel(QString::fromStdString(*ref.sku));
            AppStyle::setTone(sku, TextTone::secondary);
            texts->addWidget(sku);
        }
        line->addLayout(texts, 1);
        // Copied for the lambdas below, which outlive the loop; a reference into _draft.items
        // would dangle once the list changes.
        const std::int64_t id = ref.itemId;
        if (sets) {
            auto *set = new QComboBox;
            set->setObjectName(QStringLiteral("promoSet_%1").arg(id));
            for (int n = 1; n <= 9; ++n) set->addItem(PromotionTexts::promoSetWord() + QString::number(n), n);
            // Set n stands at index n - 1. A stored 0 shows as set 1 and a stored 12 as set 9, but
            // the draft keeps the stored number until the person picks another.
            set->setCurrentIndex(static_cast<int>(std::clamp<std::int64_t>(ref.setNo, 1, 9) - 1));
            set->setEnabled(!_readOnly);
            // activated is emitted for the person's choice only, not for setCurrentIndex, so
            // showing a clamped number does not write it into the draft.
            QObject::connect(set, &QComboBox::activated, _widget, [this, id, set](int index) {
                const QVariant chosen = set->itemData(index);
                setPromotionSet(_draft, id, chosen.isValid() ? chosen.toLongLong() : 1);
            });
            line->addWidget(set);
        }
        auto *remove = new QToolButton;
        remove->setObjectName(QStringLiteral("promoRemove_%1").arg(id));
        remove->setIcon(_widget->style()->standardIcon(QStyle::SP_TrashIcon));
        remove->setToolTip(PromotionTexts::promoRemoveItem());
        remove->setAutoRaise(true);
        remove->setEnabled(!_readOnly);
        QObject::connect(remove, &QToolButton::clicked, _widget, [this, id] {
            removePromotionItem(_draft, id);
            // The rows are built anew, which also brings up the empty-list label when the last
            // item has gone.
            _showItems();
        });
        line->addWidget(remove);
        _itemRows->addWidget(row);
    }
}

PromotionDraft PromotionEditor::draft() const {
    // Starts from _draft for the dates, the items and their set numbers, then overwrites the rest
    // with what the widgets hold now. Before the form is built the copy is returned as it is,
    // without touching widgets that do not exist.
    PromotionDraft out = _draft;
    if (!_type) return out;
    const auto text = [this](const char *key) { return _fields.at(key)->text().toStdString(); };
    out.name = text("name");
    out.type = _type->currentData().toLongLong();
    out.priority = text("priority");
    out.x = text("x");
    out.y = text("y");
    out.z = text("z");
    out.countPerInvoice = text("count_per_invoice");
    out.notes = _notes->toPlainText().toStdString();
    out.active = _active->isChecked();
    out.allItems = _allItems->isChecked();
    out.cardOnly = _cardOnly->isChecked();
    out.excludeOther = _excludeOther->isChecked();
    out.oncePerInvoice = _once->isChecked();
    return out;
}

QLineEdit *PromotionEditor::field(const std::string &key) const {
    // Null for an unknown key or before the form is built; contains() comes first because at()
    // would throw.
    return _fields.contains(key) ? _fields.at(key)->lineEdit() : nullptr;
}

QString PromotionEditor::fieldError(const std::string &key) const {
    return _fields.contains(key) ? _fields.at(key)->error() : QString();
}

bool PromotionEditor::check() {
    const PromotionDraft current = draft();
    bool ok = true;
    // Goes through all the fields without stopping at the first refusal, so the person sees every
    // wrong field in one pass.
    for (const char *key : {"name", "priority", "x", "y", "z", "count_per_invoice"}) {
        const PromotionRefusal refusal = promotionFieldRefusal(current, key);
        if (refusal == PromotionRefusal::none) continue;
        // The label is worked out for "name" and the other keys too, but refusalText uses it only
        // when x is empty, where the first letter of the key is the parameter itself.
        _fields.at(key)->setError(refusalText(refusal, parameterLabel(current.type, key[0])));
        ok = false;
    }
    if (!ok) return false;
    // Looked at only when each field has passed. These refusals concern several inputs together,
    // so they are shown as a message over the form and not under one field.
    const PromotionRefusal whole = promotionFormRefusal(current);
    if (whole != PromotionRefusal::none) {
        showError(_widget, refusalText(whole, QString()));
        return false;
    }
    return true;
}

void PromotionEditor::showServerErrors(const ApiFieldErrors &errors) {
    const std::map<std::string, QString> first = firstFieldMessages(errors);
    for (const char *key : kPromotionFieldKeys) {
        if (!_fields.contains(key)) continue;
        const auto found = first.find(key);
        // A field without a message gets an empty text, which takes away the error of an earlier
        // attempt once the server no longer reports it.
        _fields[key]->setError(found == first.end() ? QString() : found->second);
    }
}

}  // namespace kelu::features::catalog
