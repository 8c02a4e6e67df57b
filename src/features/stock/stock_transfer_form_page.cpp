/*
 * Makes a new transfer draft or edits a saved one, on top of the general form page. The page hands
 * its work to one TransferDraftPart, which holds the warehouses, date, notes and lines; the fields
 * write into that state, and both the check and the request body are taken from it. A new draft is
 * built as soon as its widget is asked for, while an edited one waits until the load has fetched
 * the transfer and its items and calls fill(). The part is held by shared pointer, so a load that
 * ends after the page is closed still has a valid object to hand its result to.
 */
#include "features/stock/stock_transfer_form_page.h"

#include "base/text/number_text.h"
#include "core/theme/app_tokens.h"
#include "features/stock/stock_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_style.h"
#include "core/utils/fmt.h"
#include "data/api/catalog/catalog_api.h"
#include "data/api/inventory/inventory_api.h"
#include "domain/stock/transfer_draft_check.h"
#include "features/stock/stock_view_parts.h"
#include "presentation/kit/day_start.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/form_field_parts.h"
#include "presentation/kit/form_part.h"
#include "presentation/kit/pick_sheets.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/warehouse_dropdown.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QStyle>
#include <QVBoxLayout>

namespace kelu::features::stock {

namespace {

// The transfer together with its lines made ready for editing: the entry at an index in lines
// belongs to the line at the same index in doc.lines.
struct TransferLoad {
    rest::StockTransferDoc doc;
    std::vector<TransferLineDraft> lines;
};

// The transfer, then each line's item, one request after the other in line order.
QCoro::Task<TransferLoad> loadTransferForEdit(std::shared_ptr<InventoryApi> inventory, std::shared_ptr<CatalogApi> catalog,
                                              std::int64_t id) {
    TransferLoad out;
    out.doc = co_await inventory->transfer(id);
    // One failed item request fails the whole load. Going on with fewer lines would be worse,
    // since the next save would send the draft without them. The loop may run across suspensions
    // because out lives in the coroutine's frame.
    for (const rest::StockDocLine &line : out.doc.lines) {
        const std::int64_t itemId = line.itemId;
        rest::Item item = co_await catalog->item(itemId);
        TransferLineDraft draft;
        draft.item = std::move(item);
        // The form has no field for the unit; it is carried along so that saving sends it back
        // with the line.
        draft.itemUnitId = line.itemUnitId;
        // Quantities are held as the text in the field and become numbers only in the check, so
        // half-typed input can be kept as it is.
        draft.qtyText = QString::fromStdString(inputNumber(line.qty));
        out.lines.push_back(std::move(draft));
    }
    co_return out;
}

// Without a session there are no scopes to pass on, which is different from passing an empty set
// of them.
std::optional<UserScopes> scopesOf(const std::optional<AppSession> &session) {
    return session ? std::optional<UserScopes>(session->scopes) : std::nullopt;
}

// The new or saved draft's number, kept from the save's answer for the word after it.
struct TransferSaved {
    // Empty until a save succeeds; the saved message copes with an empty number by trimming.
    std::string number;
};

// Under the submission's key: a draft whose answer was lost is made once when saved again.
QCoro::Task<void> saveTransfer(std::shared_ptr<InventoryApi> inventory, std::optional<std::int64_t> id,
                               std::shared_ptr<TransferSaved> saved, Json body, QString key) {
    // The same call serves both cases: a null id goes with a new draft, a set one with the draft
    // being edited.
    const rest::StockTransferDoc doc = co_await inventory->saveTransfer(std::move(body), id, std::move(key));
    // Reached only when the save succeeded; a failure leaves through the exception and keeps the
    // old value.
    saved->number = doc.number;
}

}  // namespace

// The transfer's header and lines: it builds them once the draft is at hand (a new one at once,
// an edited one after its load), gives the request body once its check passes, and is changed
// once a person changed a warehouse, the date, the notes, a quantity or the lines.
class TransferDraftPart : public FormPart {
public:
    // The API object is held by reference only, so whoever makes the part has to keep that object
    // alive for as long as the part is used.
    TransferDraftPart(InventoryApi &inventory, std::optional<UserScopes> scopes, bool editing)
        : _inventory(inventory), _scopes(std::move(scopes)), _editing(editing), _date(startOfDay()) {}

    // Returns the same widget on each further call, so the fields and what was typed in them are
    // kept.
    QWidget *widget() override {
        if (_widget) return _widget;
        _widget = new QWidget;
        _column = new QVBoxLayout(_widget);
        _column->setSpacing(AppSpace::m);
        // When editing, the widget stays empty at first: the fields take their starting values
        // while being built, and those are known only after the load.
        if (!_editing) _build();
        return _widget;
    }
    // The body of the draft; null while the check refuses it.
    Json value() const override {
        const kelu::stock::TransferCheck check = _check();
        // The lines below rely on this test: both warehouse ids are dereferenced and the
        // quantities are read by line index without a further look.
        if (check.problem != kelu::stock::TransferProblem::none) return Json();
        Json body = Json::object();
        body["document_date"] = Fmt::apiDate(_date).toStdString();
        body["from_warehouse_id"] = *_from;
        body["to_warehouse_id"] = *_to;
        const QString notes = _notesText.trimmed();
        // Notes of nothing but spaces are left out of the body and not sent as an empty text.
        if (!notes.isEmpty()) body["notes"] = notes.toStdString();
        Json lines = Json::array();
        for (std::size_t at = 0; at < _lines.size(); ++at) {
            Json line = Json::object();
            line["item_id"] = _lines[at].item.id;
            if (_lines[at].itemUnitId) line["item_unit_id"] = *_lines[at].itemUnitId;
            // The quantities stand in the order of _lines, because _check() passes one text per
            // line. The number sent is the one the check read from the text, so the two cannot
            // disagree.
            line["qty"] = check.quantities[at];
            lines.push_back(std::move(line));
        }
        body["lines"] = std::move(lines);
        return body;
    }
    // Once set, the flag is not taken back: typing a 5 and then restoring the old 4 still counts
    // as a change.
    bool dirty() const override { return _edited; }
    // Shows one message, for the problem the check reports, and lets the save go on only when
    // there is none. It uses the same _check() as value(), so a form that passes here also yields
    // a body while nothing is changed in between.
    bool check() override {
        const kelu::stock::TransferCheck check = _check();
        switch (check.problem) {
        case kelu::stock::TransferProblem::warehousesMissing: showError(_widget, StockTexts::chooseWarehouses()); return false;
        case kelu::stock::TransferProblem::sameWarehouse: showError(_widget, StockTexts::sameWarehouse()); return false;
        case kelu::stock::TransferProblem::noLines: showError(_widget, StockTexts::stockAddOneItem()); return false;
        case kelu::stock::TransferProblem::badQuantity:
            // check.line is the position of the refused quantity in _lines; naming the item tells
            // the person which card to correct.
            showError(_widget, StockTexts::badQtyFor() + QString::fromStdString(_lines[check.line].item.name));
            return false;
        case kelu::stock::TransferProblem::none: break;
        }
        return true;
    }

    // The loaded draft, shown (nothing once the form is gone).
    void fill(TransferLoad loaded) {
        // The load may end after the page has closed. The widget pointer is null by then, and
        // building fields would have nowhere to put them.
        if (!_widget) return;
        _from = loaded.doc.fromWarehouseId;
        _to = loaded.doc.toWarehouseId;
        // A document without a date falls back to the same start value as a new draft, so the body
        // can be given a date in either case.
        _date = loaded.doc.documentDate ? startOfDay(loaded.doc.documentDate) : startOfDay();
        _notesText = QString::fromStdString(loaded.doc.notes.value_or(std::string()));
        _lines = std::move(loaded.lines);
        // Comes last, since the fields are made from the values set above. Filling in does not
        // itself set _edited, so loading is not meant to count as a change.
        _build();
    }
    // Adds a line with quantity 1, or refuses with a message if the item is already in the
    // document. One line per item matters beyond neatness: the quantity and remove handlers find
    // their line by the item's id.
    bool addItem(const rest::Item &item) {
        for (const TransferLineDraft &line : _lines) {
            if (line.item.id == item.id) {
                showError(_widget, StockTexts::itemInDoc());
                return false;
            }
        }
        TransferLineDraft draft;
        draft.item = item;
        draft.qtyText = QString::fromStdString(inputNumber(1));
        _lines.push_back(std::move(draft));
        _edited = true;
        _rebuildLines();
        return true;
    }
    // An index outside the list is ignored. The size is cast to int so that a negative index is
    // compared as a negative number.
    void removeLine(int line) {
        if (line < 0 || line >= int(_lines.size())) return;
        _lines.erase(_lines.begin() + line);
        _edited = true;
        _rebuildLines();
    }
    // What the add button does: pick an item and add it.
    void onAdd(std::function<void()> add) { _onAdd = std::move(add); }

    const std::vector<TransferLineDraft> &lines() const { return _lines; }
    std::optional<std::int64_t> from() const { return _from; }
    std::optional<std::int64_t> to() const { return _to; }
    // The field getters from here to heading() give null until the fields are built, which for an
    // edited draft means until its load has ended.
    WarehouseDropdown *fromField() const { return _fromField; }
    WarehouseDropdown *toField() const { return _toField; }
    DateField *dateField() const { return _dateField; }
    QLineEdit *notes() const { return _notes; }
    QPushButton *add() const { return _add; }
    QLabel *heading() const { return _heading; }
    // Gives null for an index out of range, and also for a field that has been destroyed, as the
    // list holds QPointers.
    QLineEdit *qtyField(int line) const {
        return line >= 0 && line < int(_qtyFields.size()) ? _qtyFields[std::size_t(line)].data() : nullptr;
    }
    QPushButton *removeButton(int line) const {
        return line >= 0 && line < int(_removeButtons.size()) ? _removeButtons[std::size_t(line)].data() : nullptr;
    }

private:
    // Collects the texts afresh from _lines on each call, one per line in order, so the result
    // fits the present state and its indexes can be used on _lines.
    kelu::stock::TransferCheck _check() const {
        std::vector<std::string> texts;
        for (const TransferLineDraft &line : _lines) texts.push_back(line.qtyText.toStdString());
        return kelu::stock::checkTransferDraft(_from, _to, texts);
    }

    // Builds the header card and the lines area from the current state. It must run once only,
    // from widget() for a new draft or from fill() for a loaded one, because a second run would
    // add the same parts again below the first.
    void _build() {
        QVBoxLayout *fields = nullptr;
        QWidget *header = sectionColumn(fields);
        WarehouseDropdownSetup from;
        from.label = StockTexts::fromWarehouse();
        from.value = _from;
        from.activeOnly = true;
        // The source may choose a warehouse by itself only when none is set yet; a loaded draft
        // keeps the one it was saved with.
        from.autoSelect = !_from.has_value();
        from.scopes = _scopes;
        // Keeps just the id. A cleared choice empties _from, so the check sees that no source is
        // chosen.
        from.onChanged = [this](std::optional<rest::Warehouse> chosen) { _from = chosen ? std::optional(chosen->id) : std::nullopt; };
        _fromField = new WarehouseDropdown(_inventory, from);
        _fromField->setObjectName(QStringLiteral("transferFrom"));
        fields->addWidget(_fromField);
        WarehouseDropdownSetup to;
        to.label = StockTexts::toWarehouse();
        to.value = _to;
        to.activeOnly = true;
        to.scopes = _scopes;
        to.onChanged = [this](std::optional<rest::Warehouse> chosen) { _to = chosen ? std::optional(chosen->id) : std::nullopt; };
        _toField = new WarehouseDropdown(_inventory, to);
        _toField->setObjectName(QStringLiteral("transferTo"));
        fields->addWidget(_toField);
        // A warehouse the person picks changes the form; the source's own choice does not.
        for (WarehouseDropdown *dropdown : {_fromField, _toField}) {
            // QComboBox::activated comes from the person's choice and not from changes made in
            // code. It also fires when the entry already shown is picked again, and that counts as
            // a change too.
            QObject::connect(dropdown->combo(), &QComboBox::activated, _widget, [this] { _edited = true; });
        }
        DateFieldSetup date;
        date.label = StockTexts::dateLabel();
        date.value = _date;
        date.onChanged = [this](std::optional<QDateTime> day) {
            // A cleared date is ignored and the last day stays in _date, so the body does not lose
            // its date.
            if (!day) return;
            _date = *day;
            _edited = true;
        };
        _dateField = new DateField(date);
        fields->addWidget(_dateField);
        fields->addWidget(plainLabel(StockTexts::notesLabel()));
        _notes = new QLineEdit(_notesText);
        _notes->setObjectName(QStringLiteral("transferNotes"));
        _notes->setMaxLength(255);
        _notes->setPlaceholderText(StockTexts::notesLabel());
        // Two signals for two purposes: textChanged also fires when code sets the text, so
        // _notesText follows whatever the field holds, while textEdited comes only from the
        // person's input and so marks the form as changed. The quantity fields below are wired the
        // same way.
        QObject::connect(_notes, &QLineEdit::textChanged, _widget, [this](const QString &text) { _notesText = text; });
        QObject::connect(_notes, &QLineEdit::textEdited, _widget, [this] { _edited = true; });
        fields->addWidget(_notes);
        _column->addWidget(new SectionCard(StockTexts::docHeader(), nullptr, header));

        auto *linesBox = new QWidget;
        auto *lines = new QVBoxLayout(linesBox);
        lines->setContentsMargins(0, 0, 0, 0);
        auto *headingRow = new QHBoxLayout;
        // Left empty here; _rebuildLines() writes the text, as it holds the number of lines.
        _heading = boldLabel(QString(), 1.05, "transferLinesHeading");
        headingRow->addWidget(_heading, 1);
        _add = new QPushButton(StockTexts::stockAddItem());
        _add->setObjectName(QStringLiteral("transferAddItem"));
        _add->setProperty("role", QStringLiteral("outlined"));
        QObject::connect(_add, &QPushButton::clicked, _widget, [this] {
            if (_onAdd) _onAdd();
        });
        headingRow->addWidget(_add);
        lines->addLayout(headingRow);
        // The cards have a layout of their own, so _rebuildLines() can empty it without touching
        // the heading and the add button.
        _lineColumn = new QVBoxLayout;
        _lineColumn->setSpacing(AppSpace::s);
        lines->addLayout(_lineColumn);
        _column->addWidget(linesBox);
        _column->addStretch(1);
        _rebuildLines();
    }

    // Throws away the line cards and makes them again from _lines; called whenever a line is added
    // or removed, but not while a quantity is typed, which would take the cursor out of the field.
    void _rebuildLines() {
        // Before _build() there is no place for cards; the lines are kept and get shown when it
        // runs.
        if (!_lineColumn) return;
        while (QLayoutItem *item = _lineColumn->takeAt(0)) {
            // Deletion is put off until control is back in the event loop: a removal starts in the
            // clicked signal of a button on one of these cards, and deleting that button at once
            // would destroy it in the middle of its own signal. The layout item does not own the
            // widget, so it is deleted separately.
            if (QWidget *widget = item->widget()) widget->deleteLater();
            delete item;
        }
        // Emptied along with the cards, so that index i in both lists again means line i.
        _qtyFields.clear();
        _removeButtons.clear();
        for (const TransferLineDraft &line : _lines) {
            auto *card = new StockCard;
            card->setObjectName(QStringLiteral("transferLine"));
            auto *row = new QHBoxLayout(card);
            row->setContentsMargins(AppSpace::m, AppSpace::s, AppSpace::m, AppSpace::s);
            auto *texts = new QVBoxLayout;
            QLabel *name = boldLabel(QString::fromStdString(line.item.name));
            name->setWordWrap(true);
            texts->addWidget(name);
            texts->addWidget(plainLabel(QString::fromStdString(line.item.sku)));
            row->addLayout(texts, 1);
            auto *qtyBox = new QVBoxLayout;
            qtyBox->addWidget(plainLabel(StockTexts::stockQtyLabel()));
            auto *qty = new QLineEdit(line.qtyText);
            qty->setObjectName(QStringLiteral("transferQty"));
            qty->setFixedWidth(110);
            qty->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            qty->setAlignment(Qt::AlignCenter);
            // The handlers keep the item's id and not an index or a reference: an index shifts
            // when an earlier line goes, and a reference breaks when the vector grows.
            const std::int64_t itemId = line.item.id;
            QObject::connect(qty, &QLineEdit::textChanged, card, [this, itemId](const QString &text) {
                for (TransferLineDraft &draft : _lines) {
                    if (draft.item.id == itemId) draft.qtyText = text;
                }
            });
            QObject::connect(qty, &QLineEdit::textEdited, card, [this] { _edited = true; });
            qtyBox->addWidget(qty);
            row->addLayout(qtyBox);
            auto *remove = new QPushButton(QStringLiteral("✕"));
            remove->setObjectName(QStringLiteral("transferRemove"));
            remove->setToolTip(StockTexts::stockCancel());
            remove->setProperty("role", QStringLiteral("text"));
            AppStyle::setTone(remove, TextTone::error);
            // Finds the line's position at the moment of the click, then leaves the loop at once,
            // because removeLine() has changed the vector being walked through.
            QObject::connect(remove, &QPushButton::clicked, card, [this, itemId] {
                for (std::size_t i = 0; i < _lines.size(); ++i) {
                    if (_lines[i].item.id == itemId) {
                        removeLine(int(i));
                        return;
                    }
                }
            });
            row->addWidget(remove);
            _lineColumn->addWidget(card);
            _qtyFields.emplace_back(qty);
            _removeButtons.emplace_back(remove);
        }
        // The new number goes into a fresh copy of the text, so the "{n}" is there to replace each
        // time.
        _heading->setText(StockTexts::linesHeading().replace(QStringLiteral("{n}"), QString::number(_lines.size())));
        // The source can change only while the document has no lines.
        if (_fromField) _fromField->setEnabled(_lines.empty());
    }

    InventoryApi &_inventory;
    std::optional<UserScopes> _scopes;
    bool _editing = false;
    QDateTime _date;
    std::optional<std::int64_t> _from;
    std::optional<std::int64_t> _to;
    QString _notesText;
    // The lines as they stand now; the cards are only a view of them, and typed quantities are
    // written back here at each change.
    std::vector<TransferLineDraft> _lines;
    bool _edited = false;
    std::function<void()> _onAdd;

    // Turns null when the form deletes the widget, though a load still running may keep the part
    // alive. The plain pointers below belong to that widget and are of use only while it exists.
    QPointer<QWidget> _widget;
    QVBoxLayout *_column = nullptr;
    WarehouseDropdown *_fromField = nullptr;
    WarehouseDropdown *_toField = nullptr;
    DateField *_dateField = nullptr;
    QLineEdit *_notes = nullptr;
    QLabel *_heading = nullptr;
    QPushButton *_add = nullptr;
    QVBoxLayout *_lineColumn = nullptr;
    std::vector<QPointer<QLineEdit>> _qtyFields;
    std::vector<QPointer<QPushButton>> _removeButtons;
};

namespace {

// Holds the part by shared pointer for the length of the requests, so fill() can be called even if
// the page has closed meanwhile.
QCoro::Task<Json> loadTransferInto(std::shared_ptr<InventoryApi> inventory, std::shared_ptr<CatalogApi> catalog, std::int64_t id,
                                   std::shared_ptr<TransferDraftPart> part) {
    TransferLoad loaded = co_await loadTransferForEdit(inventory, catalog, id);
    part->fill(std::move(loaded));
    // The part has already taken the loaded values, so the form page itself gets an empty object.
    co_return Json::object();
}

// Describes the form to the general form page: texts, rights, the one part that draws everything,
// and how to load and save.
FormPageDecl transferForm(std::shared_ptr<InventoryApi> inventory, std::shared_ptr<CatalogApi> catalog, std::optional<std::int64_t> id,
                          std::shared_ptr<TransferDraftPart> part) {
    FormPageDecl decl;
    decl.page.title = id ? StockTexts::editTransferTitle() : StockTexts::newTransferTitle();
    decl.page.objectName = QStringLiteral("stockTransferForm");
    decl.page.lockText = StockTexts::transferFormNoRight();
    decl.page.loadFailedText = StockTexts::stockLoadFailed();
    decl.createPermission = "inventory.transfers.create";
    decl.updatePermission = "inventory.transfers.update";
    decl.sections = {FormSection{{}, {}, part, false}};
    // Set only when editing; a new draft has nothing to fetch, and its part builds its fields
    // without a load.
    if (id) decl.load = [inventory, catalog, transferId = *id, part] { return loadTransferInto(inventory, catalog, transferId, part); };
    // Shared by the two functions below: save writes the number from the answer here, and
    // savedText reads it afterwards for the message.
    auto saved = std::make_shared<TransferSaved>();
    decl.save = [inventory, id, saved](Json body, QString key) { return saveTransfer(inventory, id, saved, std::move(body), std::move(key)); };
    decl.saveLabel = StockTexts::stockSaveDraft();
    decl.wideSave = true;
    // With the number "T-12" the message ends in " T-12"; with an empty one, trimmed() removes the
    // space that would be left at the end.
    decl.savedText = [saved](const Json &) { return (StockTexts::transferSaved() + QLatin1Char(' ') + QString::fromStdString(saved->number)).trimmed(); };
    decl.saveFailedText = StockTexts::saveDocFailed();
    return decl;
}

}  // namespace

// Makes the part first and passes it on, so that the form's description and _part refer to the
// same object. inventory and session are copied and not moved, because the same call also reads
// them to make the part, and the order in which arguments are evaluated is not fixed; catalog is
// used once and can be moved.
StockTransferFormPage::StockTransferFormPage(std::shared_ptr<InventoryApi> inventory, std::shared_ptr<CatalogApi> catalog,
                                                 std::optional<AppSession> session, std::optional<std::int64_t> id,
                                                 QWidget *parent)
    : StockTransferFormPage(inventory, std::move(catalog), session, id,
                              std::make_shared<TransferDraftPart>(*inventory, scopesOf(session), id.has_value()), parent) {}

StockTransferFormPage::StockTransferFormPage(std::shared_ptr<InventoryApi> inventory, std::shared_ptr<CatalogApi> catalog,
                                                 std::optional<AppSession> session, std::optional<std::int64_t> id,
                                                 std::shared_ptr<TransferDraftPart> part, QWidget *parent)
    : FormPage(
          [&] {
              // Runs before the base class is constructed, so it works from the constructor's
              // parameters; _part does not exist yet at this point.
              FormPageDecl decl = transferForm(inventory, catalog, id, part);
              // The result given to the page that opened this one: the transfer's detail page
              // takes it as the bool that tells it to reload.
              decl.result = [] { return std::any(true); };
              return decl;
          }(),
          std::move(session), parent),
      _part(std::move(part)) {
    // Without the right to use the form there is no save area to arrange and no add button to
    // serve.
    if (locked()) return;
    saveButton()->setObjectName(QStringLiteral("transferSave"));
    QLabel *hint = plainLabel(StockTexts::draftHint(), "transferHint");
    hint->setAlignment(Qt::AlignCenter);
    // The hint stands close under the save, at the gap of a column of its own.
    bottom()->setSpacing(style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing));
    bottom()->addWidget(hint);
    // The part has no tasks and no catalog of its own, so the page supplies the picking. The
    // catalog is captured as a shared pointer because pickItem() is handed only a reference to it.
    _part->onAdd([this, catalog] {
        QPointer<StockTransferFormPage> self = this;
        tasks()->start(pickItem(this, *catalog), [self](std::optional<rest::Item> item) {
            // Backing out of the picker gives no item and changes nothing. A picked item can still
            // be refused by addItem() if it is already in the document.
            if (self && item) self->addItem(*item);
        });
    });
}

// The page keeps no copy of the draft: this and the methods below pass straight to the part, so
// what holds there holds here, such as null fields before the build.
const std::vector<TransferLineDraft> &StockTransferFormPage::lines() const { return _part->lines(); }
std::optional<std::int64_t> StockTransferFormPage::sourceId() const { return _part->from(); }
std::optional<std::int64_t> StockTransferFormPage::destinationId() const { return _part->to(); }
WarehouseDropdown *StockTransferFormPage::sourceField() const { return _part->fromField(); }
WarehouseDropdown *StockTransferFormPage::destinationField() const { return _part->toField(); }
DateField *StockTransferFormPage::dateField() const { return _part->dateField(); }
QLineEdit *StockTransferFormPage::notesField() const { return _part->notes(); }
QPushButton *StockTransferFormPage::addItemButton() const { return _part->add(); }
QLabel *StockTransferFormPage::linesHeading() const { return _part->heading(); }
QLineEdit *StockTransferFormPage::qtyField(int line) const { return _part->qtyField(line); }
QPushButton *StockTransferFormPage::removeButton(int line) const { return _part->removeButton(line); }
// Has the same effect as picking the item by hand: the form counts as changed, and false means
// that the item was already there.
bool StockTransferFormPage::addItem(const rest::Item &item) { return _part->addItem(item); }
void StockTransferFormPage::removeLine(int line) { _part->removeLine(line); }

}  // namespace kelu::features::stock
