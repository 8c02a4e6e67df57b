/*
 * Runs an editable document form from a declaration, _doc, which supplies the loading, line
 * columns, estimate, checks, storing and posting. Loading fills _head and _lines and builds the
 * widgets, whose handlers write straight back into those two; line cards are thrown away and
 * rebuilt when a line is added or removed. submit checks the form and starts _save, which stores
 * the draft and, if asked, posts it through _post. _savedId, _submissionKey and _postKey outlive a
 * single press, so a retry goes on with the same draft. The page can be gone when an awaited
 * request ends, so the coroutines test a QPointer before touching it again.
 */
#include "presentation/kit/doc_form_page.h"

#include "base/money/money_format.h"
#include "base/text/line_error_keys.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_style.h"
#include "core/theme/app_tokens.h"
#include "data/api/catalog/catalog_api.h"
#include "data/api/inventory/inventory_api.h"
#include "data/api/parties/parties_api.h"
#include "data/network/api_exception.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/day_start.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/failure_text.h"
#include "presentation/kit/form_field_parts.h"
#include "presentation/kit/page_return.h"
#include "presentation/kit/amount_row.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/pick_sheets.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/warehouse_dropdown.h"
#include "presentation/navigation/desk_command_scope.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kelu {

namespace {

QString amountText(double value) { return QString::fromStdString(MoneyFormat::amount(value)); }
QString moneyText(double value) { return QString::fromStdString(MoneyFormat::format(value)); }

// The input hint only steers on-screen keyboards; any text can still be entered, so an unreadable
// number has to be caught by the column's refusal check in _refreshNotes.
QLineEdit *numberField(const QString &name, const QString &text, const QString &hint = {}) {
    auto *field = new QLineEdit(text);
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field;
}

// Index 2 with key "qty" gives "lines.2.qty". Field notes, local refusals and server errors are
// matched by this key, and its index counts from 0.
std::string lineKey(int index, const std::string &key) { return "lines." + std::to_string(index) + "." + key; }

// What a failed request says: the refusal of the server, else the fallback.
QString failureText(std::exception_ptr error, const QString &fallback) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &api) {
        return refusalText(api);
    } catch (...) {
        return fallback;
    }
}

// Keeps the first message of each field. A failure that is not an ApiException gives an empty map,
// so it is told by the error message alone and marks no field.
std::map<std::string, QString> serverMessages(std::exception_ptr error) {
    std::map<std::string, QString> out;
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &api) {
        for (const auto &[key, messages] : api.fieldErrors()) {
            if (!messages.isEmpty()) out.emplace(key.toStdString(), messages.first());
        }
    } catch (...) {
    }
    return out;
}

}  // namespace

DocFormPage::DocFormPage(DocFormDecl decl, std::optional<AppSession> session, QWidget *parent)
    : Page(decl.page, std::move(session), parent), _doc(std::move(decl)) {
    _head.documentDate = startOfToday();
    // Leaving after a person changed the form asks first.
    guardEdits();
    // A locked page stops here: no loader is set and no form is built.
    if (locked()) return;
    setLoader([this] {
        // A reload starts again from the stored document, so lines held so far are dropped.
        _lines.clear();
        _load();
    });
    refresh();
}

void DocFormPage::_load() {
    QPointer<DocFormPage> self = this;
    run(_doc.load(), [self](DocLoaded loaded) {
        if (!self) return false;
        DocFormPage &form = *self;
        form._head = std::move(loaded.head);
        // A document that arrives without a valid date is dated today.
        if (!form._head.documentDate.isValid()) form._head.documentDate = startOfToday();
        form._lines.clear();
        // Lines are shared pointers so that widget handlers can hold weak ones: these follow a
        // line when its position changes and expire when it is removed.
        for (DocLine &line : loaded.lines) form._lines.push_back(std::make_shared<DocLine>(std::move(line)));
        // Runs before _build, so whatever it changes in the head or the lines is already there
        // when the widgets read their first values.
        if (loaded.apply) loaded.apply(form);
        form._build();
        return true;
    });
}

// Clearing the party is ignored unless the declaration makes it optional. The hook runs after the
// head is set, so it sees the new party.
void DocFormPage::chooseParty(std::optional<rest::PartyRef> party) {
    if (!party && !_doc.partyOptional) return;
    _head.party = std::move(party);
    if (_doc.partyChosen) _doc.partyChosen(*this);
}

void DocFormPage::setPricesIncludeTax(bool on) {
    _head.pricesIncludeTax = on;
    // Before the switch exists only the head is set, and _discountCard reads it from there. The
    // blocker keeps a change made by the program from running the toggled handler.
    if (_taxSwitch) {
        const QSignalBlocker quiet(_taxSwitch);
        _taxSwitch->setChecked(on);
    }
}

// An item already on the form gets a higher quantity on its first matching line instead of a
// second line, and its price is not asked for again.
void DocFormPage::addItem(rest::Item item) {
    for (const auto &line : _lines) {
        if (line->item.id == item.id) {
            line->qty = _doc.oneMore(line->qty);
            _rebuildLines();
            return;
        }
    }
    auto line = std::make_shared<DocLine>(_doc.newLine(*this, std::move(item)));
    _lines.push_back(line);
    _rebuildLines();
    // Asked only once the line is in _lines and has its card, since setLinePrice ignores a line it
    // cannot find and writes into the card's field. A line that came with a price keeps it.
    if (line->price.isEmpty() && _doc.priceLine) _doc.priceLine(*this, line);
}

void DocFormPage::removeLine(int index) {
    if (index < 0 || index >= int(_lines.size())) return;
    _lines.erase(_lines.begin() + index);
    _serverErrors = shiftedLineErrors(_serverErrors, index);
    _rebuildLines();
}

// Takes the line itself rather than an index, because a price may arrive after other lines were
// removed. If the line itself is gone, the price is dropped.
void DocFormPage::setLinePrice(const std::shared_ptr<DocLine> &line, const QString &price) {
    const auto at = std::find(_lines.begin(), _lines.end(), line);
    if (at == _lines.end()) return;
    line->price = price;
    for (const DocLineColumn &column : _doc.columns) {
        // The price column is recognised by the member it edits, not by its name, so a declaration
        // may name it freely or leave it out.
        if (column.text != &DocLine::price) continue;
        if (QLineEdit *field = lineField(int(at - _lines.begin()), column.name.toLatin1().constData())) field->setText(price);
    }
    // Setting the field already refreshes the estimate through its handler, but only if the text
    // changed and a price column exists; this call covers the other cases.
    refreshEstimate();
}

// Adds the declared parts of one slot in the order of the declaration. A part may return null to
// show nothing for this document.
void DocFormPage::_addParts(QVBoxLayout *column, DocSlot slot) {
    for (const DocPart &part : _doc.parts) {
        if (part.slot != slot) continue;
        if (QWidget *made = part.make(*this)) column->addWidget(made);
    }
}

void DocFormPage::_build() {
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    _form = new QWidget;
    _form->setObjectName(_doc.formName);
    auto *column = new QVBoxLayout(_form);
    column->setContentsMargins(AppSpace::l, AppSpace::m, AppSpace::l, AppSpace::l);
    column->setSpacing(AppSpace::m);
    // The notes of an earlier build belong to the form that is being replaced. Those of the lines
    // are cleared in _rebuildLines.
    _headNotes.clear();
    _addParts(column, DocSlot::banner);
    column->addWidget(_headerCard());
    _addParts(column, DocSlot::section);
    column->addWidget(_linesSection());
    column->addWidget(_discountCard());
    column->addWidget(_estimateCard());

    // The save buttons, below the scrolling form.
    auto *actions = new QWidget;
    auto *buttons = new QHBoxLayout(actions);
    buttons->setContentsMargins(0, 0, 0, 0);
    _draft = new SubmitButton(_doc.texts.saveDraft, style()->standardIcon(QStyle::SP_DialogSaveButton), [this] { submit(false); });
    _draft->setObjectName(QStringLiteral("saveDraft"));
    // The desk's save command does the same as the draft button: it stores and never posts.
    buttons->addWidget(new DeskCommandScope(DeskCommand::save, [this] { submit(false); }, _draft), 1);
    // Must be null when posting is not permitted, because _setSaving tests it and would otherwise
    // reach for the button of an earlier build.
    _postButton = nullptr;
    if (can(_doc.postPermission)) {
        _postButton = new SubmitButton(_doc.texts.saveAndPost, style()->standardIcon(QStyle::SP_DialogApplyButton), [this] { submit(true); });
        _postButton->setObjectName(QStringLiteral("saveAndPost"));
        buttons->addWidget(_postButton, 1);
    }
    setActions(actions);
    column->addStretch(1);

    scroll->setWidget(_form);
    setContent(scroll);
    // Comes last: it fills the box and caption made by _linesSection and the amounts made by
    // _estimateCard.
    _rebuildLines();
}

QWidget *DocFormPage::_headerCard() {
    QVBoxLayout *head = nullptr;
    QWidget *body = sectionColumn(head);
    QPointer<DocFormPage> self = this;
    PartyFieldSetup party;
    party.value = _head.party;
    party.onChanged = [self](std::optional<rest::PartyRef> value) {
        if (self) self->chooseParty(std::move(value));
    };
    // Runs after the defaults are set, so the declaration can replace the value and the callback
    // as well as add to them.
    if (_doc.partySetup) _doc.partySetup(*this, party);
    // Any role other than customer gets the supplier field.
    if (_doc.partyRole == PartyField::Kind::customer) {
        _partyField = new CustomerField(*_doc.parties, std::move(party));
    } else {
        _partyField = new SupplierField(*_doc.parties, std::move(party));
    }
    head->addWidget(labelledField({}, _partyField, &_headNotes, "party_id"));
    _addParts(head, DocSlot::afterParty);

    WarehouseDropdownSetup warehouse;
    warehouse.label = _doc.texts.warehouse;
    warehouse.value = _head.warehouseId;
    warehouse.activeOnly = true;
    warehouse.autoSelect = true;
    if (session()) warehouse.scopes = session()->scopes;
    warehouse.onChanged = [self](std::optional<rest::Warehouse> value) {
        // Only the id is kept in the head; no warehouse chosen is stored as none.
        if (self) self->_head.warehouseId = value ? std::optional<std::int64_t>(value->id) : std::nullopt;
    };
    head->addWidget(labelledField({}, new WarehouseDropdown(*_doc.inventory, std::move(warehouse)), &_headNotes, "warehouse_id"));
    _addParts(head, DocSlot::afterWarehouse);

    DateFieldSetup date;
    date.label = _doc.texts.date;
    date.value = _head.documentDate;
    date.onChanged = [self](std::optional<QDateTime> value) {
        // An empty value is ignored, so the document always keeps its last date. The due date
        // below is clearable and takes an empty value as none.
        if (self && value) self->_head.documentDate = *value;
    };
    head->addWidget(labelledField({}, new DateField(std::move(date)), &_headNotes, "document_date"));
    if (_doc.dueDate) {
        DateFieldSetup due;
        due.label = _doc.texts.dueDate;
        due.value = _head.dueDate;
        due.clearable = true;
        due.onChanged = [self](std::optional<QDateTime> value) {
            if (self) self->_head.dueDate = value;
        };
        head->addWidget(labelledField({}, new DateField(std::move(due)), &_headNotes, "due_date"));
    }
    _addParts(head, DocSlot::afterDates);

    auto *reference = new QLineEdit(_head.reference);
    reference->setObjectName(_doc.referenceName);
    reference->setMaxLength(60);
    connect(reference, &QLineEdit::textChanged, this, [this](const QString &text) { _head.reference = text; });
    // The key comes from the declaration, so that the server's error for this document's own
    // reference field lands under it.
    head->addWidget(labelledField(_doc.texts.reference, reference, &_headNotes, _doc.referenceKey));
    return new SectionCard(_doc.texts.headerSection, nullptr, body);
}

QWidget *DocFormPage::_linesSection() {
    auto *section = new QWidget;
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::m);
    auto *linesHead = new QHBoxLayout;
    _linesCaption = new QLabel;
    _linesCaption->setObjectName(QStringLiteral("linesCaption"));
    QFont bold = _linesCaption->font();
    bold.setBold(true);
    _linesCaption->setFont(bold);
    linesHead->addWidget(_linesCaption, 1);
    _addItem = new QPushButton(QStringLiteral("+ ") + _doc.texts.addItem);
    _addItem->setObjectName(QStringLiteral("addItem"));
    connect(_addItem, &QPushButton::clicked, this, [this] {
        // The item is picked in a separate task, and the page may be closed before it ends.
        // Without a chosen item nothing is added.
        QPointer<DocFormPage> guard = this;
        tasks()->start(pickItem(this, *_doc.catalog), [guard](std::optional<rest::Item> item) {
            if (guard && item) guard->addItem(std::move(*item));
        });
    });
    linesHead->addWidget(_addItem);
    column->addLayout(linesHead);
    auto *linesHolder = new QWidget;
    _linesBox = new QVBoxLayout(linesHolder);
    _linesBox->setContentsMargins(0, 0, 0, 0);
    _linesBox->setSpacing(AppSpace::s);
    column->addWidget(linesHolder);
    return section;
}

QWidget *DocFormPage::_discountCard() {
    QVBoxLayout *disc = nullptr;
    QWidget *body = sectionColumn(disc);
    auto *row = new QHBoxLayout;
    QLineEdit *percent = numberField(QStringLiteral("discountPercent"), _head.discountPercent);
    // Percent and amount are both kept as typed, and filling one does not clear the other; how
    // they combine is decided by _doc.estimate.
    connect(percent, &QLineEdit::textChanged, this, [this](const QString &text) {
        _head.discountPercent = text;
        refreshEstimate();
    });
    QLineEdit *amount = numberField(QStringLiteral("discountAmount"), _head.discountAmount);
    connect(amount, &QLineEdit::textChanged, this, [this](const QString &text) {
        _head.discountAmount = text;
        refreshEstimate();
    });
    row->addWidget(labelledField(_doc.texts.discountPercent, percent, &_headNotes, "discount_percent"), 1);
    row->addWidget(labelledField(_doc.texts.discountAmount, amount, &_headNotes, "discount_amount"), 1);
    disc->addLayout(row);
    _taxSwitch = new QCheckBox(_doc.texts.pricesIncludeTax);
    _taxSwitch->setObjectName(QStringLiteral("pricesIncludeTax"));
    _taxSwitch->setChecked(_head.pricesIncludeTax);
    connect(_taxSwitch, &QCheckBox::toggled, this, [this](bool on) { _head.pricesIncludeTax = on; });
    disc->addWidget(_taxSwitch);
    auto *notes = new QPlainTextEdit(_head.notes);
    notes->setObjectName(QStringLiteral("notes"));
    notes->setFixedHeight(notes->fontMetrics().lineSpacing() * 3 + 16);
    const int limit = _doc.notesLimit;
    // QPlainTextEdit has no length limit of its own, so longer text is cut here. With a limit of
    // 500, pasting 520 characters keeps the first 500. The blocker stops setPlainText from calling
    // this handler again from within itself.
    connect(notes, &QPlainTextEdit::textChanged, this, [this, notes, limit] {
        QString text = notes->toPlainText();
        if (text.size() > limit) {
            text.truncate(limit);
            const QSignalBlocker quiet(notes);
            notes->setPlainText(text);
        }
        _head.notes = text;
    });
    disc->addWidget(labelledField(_doc.texts.notes, notes, &_headNotes, "notes"));
    return new SectionCard(_doc.texts.discountSection, nullptr, body);
}

QWidget *DocFormPage::_estimateCard() {
    QVBoxLayout *est = nullptr;
    QWidget *body = sectionColumn(est);
    // The rows start at 0; their labels are kept so that refreshEstimate can write the real
    // amounts.
    auto *subtotal = new AmountRow(_doc.texts.subtotal, 0);
    _subtotalLabel = subtotal->amountLabel();
    _subtotalLabel->setObjectName(QStringLiteral("estimateSubtotal"));
    est->addWidget(subtotal);
    auto *discount = new AmountRow(_doc.texts.discount, 0, AppColors::paletteOf(this).error);
    // The whole row is kept besides its label, because it is hidden when there is no discount.
    _discountRow = discount;
    _discountLabel = discount->amountLabel();
    _discountLabel->setObjectName(QStringLiteral("estimateDiscount"));
    est->addWidget(discount);
    auto *net = new AmountRow(_doc.texts.net, 0);
    _netLabel = net->amountLabel();
    _netLabel->setObjectName(QStringLiteral("estimateNet"));
    est->addWidget(net);
    auto *note = new QLabel(_doc.texts.estimateNote);
    note->setWordWrap(true);
    est->addWidget(note);
    return new SectionCard(_doc.texts.estimateSection, nullptr, body);
}

// The index goes into the note keys of this card, so a card is valid only while its line keeps its
// position; that is why a removal rebuilds all cards. The handlers find their line through a weak
// pointer instead of the index.
QWidget *DocFormPage::_lineWidget(const std::shared_ptr<DocLine> &line, int index) {
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("lineCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(AppSpace::m, AppSpace::sm, AppSpace::m, AppSpace::sm);
    column->setSpacing(AppSpace::xs);
    auto *top = new QHBoxLayout;
    auto *name = new QLabel(QString::fromStdString(line->item.name));
    name->setObjectName(QStringLiteral("lineName"));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    name->setWordWrap(true);
    top->addWidget(name, 1);
    auto *total = new QLabel(amountText(_doc.lineTotal(*line)));
    total->setObjectName(QStringLiteral("lineTotal"));
    total->setFont(bold);
    top->addWidget(total);
    auto *remove = new QToolButton;
    remove->setObjectName(QStringLiteral("removeLine"));
    remove->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    remove->setToolTip(_doc.texts.removeLine);
    remove->setAutoRaise(true);
    std::weak_ptr<DocLine> weak = line;
    // The position is looked up at the click. If the line is already gone, the pointer locks to
    // null, which matches no entry, and nothing is removed.
    connect(remove, &QToolButton::clicked, this, [this, weak] {
        const std::shared_ptr<DocLine> target = weak.lock();
        const auto at = std::find(_lines.begin(), _lines.end(), target);
        if (at != _lines.end()) removeLine(int(at - _lines.begin()));
    });
    top->addWidget(remove);
    column->addLayout(top);

    // An item without further units gets no unit choice at all.
    if (!line->item.units.empty()) {
        auto *unit = new QComboBox;
        unit->setObjectName(QStringLiteral("lineUnit"));
        const QString base = line->item.baseUnit ? QString::fromStdString(line->item.baseUnit->name) : _doc.texts.baseUnit;
        // The base unit carries an invalid QVariant, read below as no unitId.
        unit->addItem(base, QVariant());
        for (const rest::ItemUnit &one : line->item.units) {
            const QString unitName = QString::fromStdString(one.name);
            // A unit with factor 12 shows that factor in brackets after its name; with factor 1
            // the name stands alone.
            const QString label = one.factor != 1
                                      ? unitName + QStringLiteral(" (×") + QString::fromStdString(MoneyFormat::qty(one.factor)) + QLatin1Char(')')
                                      : unitName;
            unit->addItem(label, QVariant::fromValue<qlonglong>(one.id));
        }
        // A unit that is not among the item's shows the base entry and is kept until another is chosen.
        unit->setCurrentIndex(std::max(0, line->unitId ? unit->findData(QVariant::fromValue<qlonglong>(*line->unitId)) : 0));
        // Where the declaration locks them, a line with an originLineId cannot change its unit.
        unit->setEnabled(!(_doc.lockOriginUnits && line->originLineId));
        // activated comes only from a person's choice, so setting the index in code neither
        // changes the line nor asks for a price.
        connect(unit, &QComboBox::activated, this, [this, weak, unit](int chosen) {
            const std::shared_ptr<DocLine> target = weak.lock();
            if (!target) return;
            const QVariant value = unit->itemData(chosen);
            target->unitId = value.isValid() ? std::optional<std::int64_t>(value.toLongLong()) : std::nullopt;
            refreshEstimate();
            // A price belongs to a unit, so another unit asks for the price again, even if one was
            // already entered.
            if (_doc.priceLine) _doc.priceLine(*this, target);
        });
        column->addWidget(labelledField(_doc.texts.unit, unit, &_lineNotes, lineKey(index, "item_unit_id")));
    }
    auto *fields = new QHBoxLayout;
    for (const DocLineColumn &one : _doc.columns) {
        QLineEdit *field = numberField(one.name, line.get()->*one.text, one.hint);
        // The member pointer lets one handler serve every declared column: it writes the text into
        // whichever field of the line the column edits.
        QString DocLine::*text = one.text;
        connect(field, &QLineEdit::textChanged, this, [this, weak, text, total](const QString &value) {
            if (const std::shared_ptr<DocLine> target = weak.lock()) {
                target.get()->*text = value;
                total->setText(amountText(_doc.lineTotal(*target)));
                refreshEstimate();
                // Checks the numbers again at each keystroke, so a refusal appears and goes away
                // while typing.
                _refreshNotes();
            }
        });
        fields->addWidget(labelledField(one.label, field, &_lineNotes, lineKey(index, one.key)), 1);
    }
    column->addLayout(fields);
    // Shown only when the line carries a discount and the declaration has a text for it; "{p}"
    // takes the percentage.
    if (line->discountPercent > 0 && !_doc.texts.originalDiscount.isEmpty()) {
        auto *original = new QLabel(QString(_doc.texts.originalDiscount).replace(QStringLiteral("{p}"), amountText(line->discountPercent)));
        AppStyle::setTone(original, TextTone::error);
        column->addWidget(original);
    }
    return card;
}

// Replaces all line cards by new ones made from _lines. The typed values survive because the
// handlers have already written them into the lines.
void DocFormPage::_rebuildLines() {
    // Lines can change before the form is built; _build calls this again once the box exists.
    if (!_linesBox) return;
    for (QWidget *card : _lineCards) {
        _linesBox->removeWidget(card);
        // Deletion waits for the event loop because this can run inside the click handler of the
        // remove button on the very card being dropped.
        card->deleteLater();
    }
    _lineCards.clear();
    // The notes point to labels on the old cards, so they go before the new cards register theirs.
    _lineNotes.clear();
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        QWidget *card = _lineWidget(_lines[i], int(i));
        _linesBox->addWidget(card);
        _lineCards.push_back(card);
    }
    _linesCaption->setText(QString(_doc.texts.linesCaption).replace(QStringLiteral("{n}"), QString::number(_lines.size())));
    refreshEstimate();
    _refreshNotes();
}

void DocFormPage::refreshEstimate() {
    // Without the labels there is nothing to write to, so a call before the form is built does
    // nothing.
    if (!_subtotalLabel) return;
    const TradeEstimate estimate = _doc.estimate(*this);
    _subtotalLabel->setText(moneyText(estimate.subtotal));
    _discountLabel->setText(moneyText(estimate.headerDiscount));
    _discountRow->setVisible(estimate.headerDiscount > 0);
    _netLabel->setText(moneyText(estimate.net));
}

void DocFormPage::_refreshNotes() {
    const AppPalette &palette = AppColors::paletteOf(this);
    // The head has no checks of its own here, so its notes show server errors only.
    _headNotes.show(palette, {}, _serverErrors);
    // A number that does not read is said under its field before any server error.
    std::map<std::string, QString> refusals;
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        for (const DocLineColumn &column : _doc.columns) {
            // A column without a check refuses nothing, and an empty answer means that the text is
            // accepted.
            const QString refusal = column.refusal ? column.refusal(_lines[i].get()->*column.text) : QString();
            if (!refusal.isEmpty()) refusals[lineKey(int(i), column.key)] = refusal;
        }
    }
    _lineNotes.show(palette, refusals, _serverErrors);
}

// Gives null for an index out of range, and the lookups below pass that null on.
QWidget *DocFormPage::lineCard(int index) const {
    return index >= 0 && index < int(_lineCards.size()) ? _lineCards[std::size_t(index)] : nullptr;
}

// Searches inside one card, because the fields of every card carry the same object names.
QLineEdit *DocFormPage::lineField(int index, const char *which) const {
    QWidget *card = lineCard(index);
    return card ? card->findChild<QLineEdit *>(QString::fromLatin1(which)) : nullptr;
}

QLabel *DocFormPage::lineTotalLabel(int index) const {
    QWidget *card = lineCard(index);
    return card ? card->findChild<QLabel *>(QStringLiteral("lineTotal")) : nullptr;
}

QComboBox *DocFormPage::lineUnit(int index) const {
    QWidget *card = lineCard(index);
    return card ? card->findChild<QComboBox *>(QStringLiteral("lineUnit")) : nullptr;
}

QLabel *DocFormPage::lineNote(int index, const std::string &key) const { return _lineNotes.line(lineKey(index, key)); }

QLineEdit *DocFormPage::field(const char *name) const {
    return _form ? _form->findChild<QLineEdit *>(QString::fromLatin1(name)) : nullptr;
}

QComboBox *DocFormPage::combo(const char *name) const {
    return _form ? _form->findChild<QComboBox *>(QString::fromLatin1(name)) : nullptr;
}

// Any name other than "subtotal" and "discount" gives the net label.
QLabel *DocFormPage::estimateLabel(const char *name) const {
    if (!qstrcmp(name, "subtotal")) return _subtotalLabel;
    if (!qstrcmp(name, "discount")) return _discountLabel;
    return _netLabel;
}

// The draft button shows the progress whichever button was pressed; the post button is only
// disabled.
void DocFormPage::_setSaving(bool on) {
    _saving = on;
    if (_draft) _draft->setBusy(on);
    if (_postButton) _postButton->setEnabled(!on);
}

void DocFormPage::submit(bool post) {
    // A second press during a save is dropped, as is one while the page is not showing its
    // content.
    if (_saving || state() != State::content) return;
    if (const std::optional<QString> problem = _doc.check(*this, post)) {
        showError(this, *problem);
        return;
    }
    // The failure handler is empty because _save catches the failures of storing and posting and
    // shows them itself.
    tasks()->start(_save(post), [] {}, [](std::exception_ptr) {}, QStringLiteral("save"));
}

QCoro::Task<void> DocFormPage::_save(bool post) {
    QPointer<DocFormPage> self = this;
    _setSaving(true);
    // Errors of the last try are taken away first, so that what stands after this save comes from
    // its own answer.
    _serverErrors.clear();
    _refreshNotes();
    // A retry of a save whose answer was lost sends the same key: the server applies it once.
    const QString key = _submissionKey.forTry();
    // Once a new document has been stored, its id is used here, so the next press updates that
    // draft instead of creating a second one.
    const std::optional<std::int64_t> existing = _doc.id ? _doc.id : _savedId;
    std::exception_ptr failure;
    std::int64_t id = 0;
    // A post whose outcome is unknown is pressed again on the same stored draft: only the post
    // goes again, under its key (the draft may be posted already and then takes no update).
    const bool onlyThePost = post && _savedId && !_postKey.current().isEmpty() && !editsChanged();
    // Example: a new document is stored as 7 and the answer to its post is lost. Pressing post
    // again goes straight to posting 7; if the form was edited in between, 7 is stored again
    // first.
    if (onlyThePost) {
        id = *_savedId;
    } else {
        try {
            id = co_await _doc.store(*this, existing, key);
        } catch (...) {
            failure = std::current_exception();
        }
        // The page may have been closed during the request; no member may be touched before this
        // test.
        if (!self) co_return;
        // Called on success too, with a null failure, so the key learns how the try ended.
        _submissionKey.ended(failure);
    }
    if (failure) {
        _setSaving(false);
        // Field errors go under their fields, and the message below tells the failure as a whole.
        // The form stays open with its values.
        _serverErrors = serverMessages(failure);
        _refreshNotes();
        showError(this, failureText(failure, _doc.texts.saveFailed));
        co_return;
    }
    // Kept before posting starts, so that a failed post leaves the id for the next press.
    _savedId = id;
    // The draft is stored: leaving now drops nothing.
    keptEdits();
    PostEnd posting;
    if (post) {
        try {
            posting = co_await _post(id);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self) co_return;
    }
    // The buttons stay blocked through both requests, as a press between storing and posting would
    // start a second save.
    _setSaving(false);
    if (failure) {
        showError(this, failureText(failure, _doc.texts.saveFailed));
        co_return;
    }
    // Only a post that was asked for and did not happen keeps the form open; a draft saved
    // without posting closes it like a post that went through.
    if (post && !posting.posted) {
        // No text means that the person declined to go over the credit limit, which needs no
        // message.
        if (posting.refusal) showError(this, *posting.refusal);
        co_return;
    }
    showSuccess(this, post ? _doc.texts.posted : _doc.texts.draftSaved);
    if (closeWithResult(this)) co_return;
    // Reached only when closeWithResult did not close the page; the declaration then decides what
    // follows a save.
    if (_doc.saved) _doc.saved();
}

// Posts the stored draft: nothing when it is posted, else what the refusal says (none when the
// person chose not to post over the credit limit). A failed post over the limit throws.
QCoro::Task<DocFormPage::PostEnd> DocFormPage::_post(std::int64_t id) {
    QPointer<DocFormPage> self = this;
    std::optional<ApiException> refusal;
    std::exception_ptr failure;
    // The key is begun under a name with the draft's id, so posts of different drafts are told
    // apart.
    _postKey.begin(QStringLiteral("post %1").arg(id));
    try {
        co_await _doc.post(id, false, _postKey.forTry());
        _postKey.ended();
        co_return PostEnd{true, std::nullopt};
    } catch (const ApiException &error) {
        // Both are copied out because C++ allows no co_await inside a catch block, and the
        // question about the credit limit is awaited further down.
        refusal = error;
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return PostEnd{};
    _postKey.ended(failure);
    // From here on failure means something other than an answer of the server; a refusal is
    // handled by its code.
    if (refusal) failure = nullptr;
    const auto refused = [&](const QString &reason) {
        // The id is filled in before the reason, so a "{id}" inside the server's text is left as
        // it is.
        return PostEnd{false, QString(_doc.texts.postRefused).replace(QStringLiteral("{id}"), QString::number(id)).replace(QStringLiteral("{e}"), reason)};
    };
    if (failure) co_return refused(failureText(failure, _doc.texts.postFailed));
    // The question is asked only if the declaration names an override permission and the person
    // holds it; otherwise the credit limit is reported like any other refusal.
    if (refusal->code() == QStringLiteral("ERR_CREDIT_LIMIT") && !_doc.creditOverridePermission.empty() &&
        can(_doc.creditOverridePermission)) {
        ConfirmOptions options;
        options.confirmLabel = _doc.texts.creditConfirm;
        options.destructive = true;
        options.icon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
        const QString message = failureText(*refusal) + QStringLiteral("\n\n") + _doc.texts.creditQuestion;
        const QString title = _doc.texts.creditTitle;
        const bool over = co_await confirmAction(this, message, title, options);
        // Neither posted nor refused: _save then leaves the form open without a message.
        if (!over || !self) co_return PostEnd{};
        // Posting over the limit is a different request from the one just refused, so it gets a
        // key under its own name.
        _postKey.begin(QStringLiteral("post %1 over the limit").arg(id));
        try {
            co_await _doc.post(id, true, _postKey.forTry());
        } catch (...) {
            if (self) _postKey.ended(std::current_exception());
            // Passed on to _save, which catches it and shows the message. The key is told first,
            // and only if the page still exists.
            throw;
        }
        if (self) _postKey.ended();
        co_return PostEnd{true, std::nullopt};
    }
    co_return refused(refusalText(*refusal));
}

}  // namespace kelu
