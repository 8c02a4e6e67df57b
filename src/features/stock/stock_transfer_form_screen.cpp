/*
 * Builds the page on which a stock transfer is drafted, fills it from an existing transfer when an
 * id is given, and sends the result as one JSON body. The member state (_from, _to, _date,
 * _notesText, _lines) is the source of truth: widgets start from it, their change handlers write
 * back to it, and submit() reads it rather than the widgets. For an edit, the transfer and its
 * items are fetched before _build() runs; a new form is built at once. Each added or removed line
 * goes through _rebuildLines(), which makes the line cards again from _lines.
 */
#include "features/stock/stock_transfer_form_screen.h"

#include "base/text/number_text.h"
#include "core/l10n/stock_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/utils/fmt.h"
#include "data/api/catalog/catalog_api.h"
#include "data/api/inventory/inventory_api.h"
#include "domain/stock/transfer_draft_check.h"
#include "features/stock/stock_view_parts.h"
#include "presentation/kit/day_start.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/inv_date_field.h"
#include "presentation/kit/inv_submit_button.h"
#include "presentation/kit/page_return.h"
#include "presentation/kit/pick_sheets.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/warehouse_dropdown.h"
#include "presentation/shell/desk_command_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace kelu::features::stock {

namespace {

// Carries the document and its ready-made lines together, so the form is built once from a
// complete result rather than in stages.
struct TransferLoad {
    rest::StockTransferDoc doc;
    std::vector<TransferLineDraft> lines;
};

// The transfer, then each line's item, one request after the other in line order.
QCoro::Task<TransferLoad> loadTransferForEdit(std::shared_ptr<InventoryApi> inventory, std::shared_ptr<CatalogApi> catalog,
                                              std::int64_t id) {
    TransferLoad out;
    // An exception from this await or from an item request below leaves the coroutine before
    // co_return, so a half-filled load is not handed to the form.
    out.doc = co_await inventory->transfer(id);
    for (const rest::StockDocLine &line : out.doc.lines) {
        const std::int64_t itemId = line.itemId;
        rest::Item item = co_await catalog->item(itemId);
        TransferLineDraft draft;
        draft.item = std::move(item);
        // Kept through the edit so that submit() can send the same unit back; lines added by
        // addItem() have none.
        draft.itemUnitId = line.itemUnitId;
        // The quantity becomes text because the line edits text; it is turned into a number again
        // by the check in submit().
        draft.qtyText = QString::fromStdString(inputNumber(line.qty));
        out.lines.push_back(std::move(draft));
    }
    co_return out;
}

// Without a session the result is an empty optional, not an empty set of scopes, so the dropdowns
// can tell the two apart.
std::optional<UserScopes> scopesOf(const std::optional<AppSession> &session) {
    return session ? std::optional<UserScopes>(session->scopes) : std::nullopt;
}

}  // namespace

StockTransferFormScreen::StockTransferFormScreen(std::shared_ptr<InventoryApi> inventory, std::shared_ptr<CatalogApi> catalog,
                                                 std::optional<AppSession> session, std::optional<std::int64_t> id,
                                                 QWidget *parent)
    : Page(
          [&] {
              // This lambda runs while the base class is being constructed, before _id is
              // initialised, so it has to read the id parameter.
              PageDecl decl;
              decl.title = id ? StockTexts::editTransferTitle() : StockTexts::newTransferTitle();
              decl.objectName = QStringLiteral("stockTransferForm");
              decl.viewPermission = id ? "inventory.transfers.update" : "inventory.transfers.create";
              decl.lockText = StockTexts::transferFormNoRight();
              decl.loadFailedText = StockTexts::stockLoadFailed();
              return decl;
          }(),
          std::move(session), parent),
      _inventory(std::move(inventory)),
      _catalog(std::move(catalog)),
      _id(id),
      _date(startOfDay()) {
    // Leaving after a person changed the form asks first.
    guardEdits();
    // A locked page stops here with its widget pointers still null, which is why _rebuildLines()
    // and submit() test for that state.
    if (locked()) return;
    // For an edit, _build() is called from the load's callback, so the field accessors return null
    // until the data has arrived.
    if (_id) {
        setLoader([this] { _load(); });
        refresh();
    } else {
        _build();
    }
}

void StockTransferFormScreen::_load() {
    // _id is dereferenced without a test because the constructor sets this loader only when an id
    // was given.
    run<TransferLoad>(loadTransferForEdit(_inventory, _catalog, *_id), [this](TransferLoad loaded) {
        _from = loaded.doc.fromWarehouseId;
        _to = loaded.doc.toWarehouseId;
        // A document without a date gets the same starting value as a new form.
        _date = loaded.doc.documentDate ? startOfDay(loaded.doc.documentDate) : startOfDay();
        _notesText = QString::fromStdString(loaded.doc.notes.value_or(std::string()));
        _lines = std::move(loaded.lines);
        // Has to come after the assignments above, because the widgets take their starting values
        // from these members.
        _build();
        return true;
    });
}

void StockTransferFormScreen::_build() {
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setSpacing(12);

    auto *header = new QWidget;
    auto *fields = new QVBoxLayout(header);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(10);
    WarehouseDropdownSetup from;
    from.label = StockTexts::fromWarehouse();
    from.value = _from;
    from.activeOnly = true;
    // A source that came with a loaded draft must not be replaced by the default, so
    // self-selection is on only while _from is empty.
    from.autoSelect = !_from.has_value();
    from.scopes = scopesOf(session());
    // Clearing the choice empties _from as well, so submit() checks what the field shows and not
    // an earlier pick.
    from.onChanged = [this](std::optional<rest::Warehouse> chosen) { _from = chosen ? std::optional(chosen->id) : std::nullopt; };
    _fromField = new WarehouseDropdown(*_inventory, from);
    _fromField->setObjectName(QStringLiteral("transferFrom"));
    fields->addWidget(_fromField);
    WarehouseDropdownSetup to;
    to.label = StockTexts::toWarehouse();
    to.value = _to;
    to.activeOnly = true;
    to.scopes = scopesOf(session());
    to.onChanged = [this](std::optional<rest::Warehouse> chosen) { _to = chosen ? std::optional(chosen->id) : std::nullopt; };
    _toField = new WarehouseDropdown(*_inventory, to);
    _toField->setObjectName(QStringLiteral("transferTo"));
    fields->addWidget(_toField);
    InvDateFieldSetup date;
    date.label = StockTexts::dateLabel();
    date.value = _date;
    date.onChanged = [this](std::optional<QDateTime> day) {
        // An empty day is ignored and the last date stays, so _date has a value to format in
        // submit().
        if (day) _date = *day;
    };
    _dateField = new InvDateField(date);
    fields->addWidget(_dateField);
    fields->addWidget(plainLabel(StockTexts::notesLabel()));
    _notes = new QLineEdit(_notesText);
    _notes->setObjectName(QStringLiteral("transferNotes"));
    _notes->setMaxLength(255);
    _notes->setPlaceholderText(StockTexts::notesLabel());
    connect(_notes, &QLineEdit::textChanged, this, [this](const QString &text) { _notesText = text; });
    fields->addWidget(_notes);
    column->addWidget(new SectionCard(StockTexts::docHeader(), nullptr, header));

    auto *linesBox = new QWidget;
    auto *lines = new QVBoxLayout(linesBox);
    lines->setContentsMargins(0, 0, 0, 0);
    auto *headingRow = new QHBoxLayout;
    _heading = boldLabel(QString(), 1.05, "transferLinesHeading");
    headingRow->addWidget(_heading, 1);
    _add = new QPushButton(StockTexts::stockAddItem());
    _add->setObjectName(QStringLiteral("transferAddItem"));
    _add->setProperty("role", QStringLiteral("outlined"));
    connect(_add, &QPushButton::clicked, this, [this] { _pickItem(); });
    headingRow->addWidget(_add);
    lines->addLayout(headingRow);
    // The cards get a layout of their own, so _rebuildLines() can empty it without touching the
    // heading and the add button.
    _lineColumn = new QVBoxLayout;
    _lineColumn->setSpacing(8);
    lines->addLayout(_lineColumn);
    column->addWidget(linesBox);

    _save = new InvSubmitButton(StockTexts::stockSaveDraft(), style()->standardIcon(QStyle::SP_DialogSaveButton), [this] { submit(); });
    _save->setObjectName(QStringLiteral("transferSave"));
    // Below the scrolling form, always in view.
    auto *actions = new QWidget;
    auto *actionColumn = new QVBoxLayout(actions);
    actionColumn->setContentsMargins(0, 0, 0, 0);
    actionColumn->addWidget(_save);
    QLabel *hint = plainLabel(StockTexts::draftHint(), "transferHint");
    hint->setAlignment(Qt::AlignCenter);
    actionColumn->addWidget(hint);
    setActions(actions);
    // Takes up the spare height, so the header and the lines stay at the top of a tall window.
    column->addStretch(1);

    QWidget *scroll = scrolled(inner);
    setContent(new DeskCommandScope(DeskCommand::save, [this] {
        if (!_saving) submit();
    }, scroll));
    // Comes last because it writes to _heading, _lineColumn and _fromField, which must exist by
    // then.
    _rebuildLines();
}

// Discards every card and makes new ones from _lines. Typed quantities survive this because each
// keystroke has already been stored in qtyText.
void StockTransferFormScreen::_rebuildLines() {
    if (!_lineColumn) return;
    // takeAt() hands over the layout item but not its widget, so both are released here. The
    // widget needs deleteLater(): the call may come from the clicked signal of a remove button
    // inside that very card, and deleting it at once would destroy the sender during its own
    // signal.
    while (QLayoutItem *item = _lineColumn->takeAt(0)) {
        if (QWidget *widget = item->widget()) widget->deleteLater();
        delete item;
    }
    _qtyFields.clear();
    _removeButtons.clear();
    for (std::size_t at = 0; at < _lines.size(); ++at) {
        const TransferLineDraft &line = _lines[at];
        auto *card = new StockCard;
        card->setObjectName(QStringLiteral("transferLine"));
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(12, 8, 12, 8);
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
        // The handlers capture the item id, not the position or a reference, since both go stale
        // when _lines changes. With lines A, B, C, removing A moves C from position 2 to 1, while
        // its id still finds it.
        const std::int64_t itemId = line.item.id;
        connect(qty, &QLineEdit::textChanged, this, [this, itemId](const QString &text) {
            for (TransferLineDraft &draft : _lines) {
                if (draft.item.id == itemId) draft.qtyText = text;
            }
        });
        qtyBox->addWidget(qty);
        row->addLayout(qtyBox);
        auto *remove = new QPushButton(QStringLiteral("✕"));
        remove->setObjectName(QStringLiteral("transferRemove"));
        remove->setToolTip(StockTexts::stockCancel());
        remove->setProperty("role", QStringLiteral("text"));
        remove->setStyleSheet(AppCss::text(AppColors::textFor(AppColor::error, AppColors::paletteOf(this))));
        connect(remove, &QPushButton::clicked, this, [this, itemId] {
            for (std::size_t i = 0; i < _lines.size(); ++i) {
                if (_lines[i].item.id == itemId) {
                    removeLine(int(i));
                    // The search must end here: removeLine() has just changed _lines, and this
                    // button is already due for deletion.
                    return;
                }
            }
        });
        row->addWidget(remove);
        _lineColumn->addWidget(card);
        // Both lists are filled in the order of _lines, so index n in each belongs to line n.
        _qtyFields.emplace_back(qty);
        _removeButtons.emplace_back(remove);
    }
    _heading->setText(StockTexts::linesHeading().replace(QStringLiteral("{n}"), QString::number(_lines.size())));
    // The source can change only while the document has no lines.
    if (_fromField) _fromField->setEnabled(_lines.empty());
}

QLineEdit *StockTransferFormScreen::qtyField(int line) const {
    // A position outside the list gives null, as does any position before the form is built.
    return line >= 0 && line < int(_qtyFields.size()) ? _qtyFields[std::size_t(line)].data() : nullptr;
}

QPushButton *StockTransferFormScreen::removeButton(int line) const {
    return line >= 0 && line < int(_removeButtons.size()) ? _removeButtons[std::size_t(line)].data() : nullptr;
}

void StockTransferFormScreen::_pickItem() {
    // The page can go away while the picker is open; the guarded pointer then turns null and the
    // picked item is dropped.
    QPointer<StockTransferFormScreen> self = this;
    tasks()->start(pickItem(this, *_catalog), [self](std::optional<rest::Item> item) {
        if (self && item) self->addItem(*item);
    });
}

// Compares by item id, so the id lookups in the line handlers find one match for an added item. A
// new line starts with quantity 1 and no unit.
bool StockTransferFormScreen::addItem(const rest::Item &item) {
    for (const TransferLineDraft &line : _lines) {
        if (line.item.id == item.id) {
            showError(this, StockTexts::itemInDoc());
            return false;
        }
    }
    TransferLineDraft draft;
    draft.item = item;
    draft.qtyText = QString::fromStdString(inputNumber(1));
    _lines.push_back(std::move(draft));
    _rebuildLines();
    return true;
}

void StockTransferFormScreen::removeLine(int line) {
    // A position outside the list is ignored. Removing the last line also unlocks the source,
    // through _rebuildLines().
    if (line < 0 || line >= int(_lines.size())) return;
    _lines.erase(_lines.begin() + line);
    _rebuildLines();
}

// Checks the draft, builds the body and starts the save. Each failed check shows its message and
// returns before anything is sent or marked busy.
void StockTransferFormScreen::submit() {
    // Refuses a second call while a save is running, so a double click cannot send the draft
    // twice.
    if (_saving || locked()) return;
    std::vector<std::string> texts;
    // The texts go in line order, so check.line and check.quantities can be used as indexes into
    // _lines below.
    for (const TransferLineDraft &line : _lines) texts.push_back(line.qtyText.toStdString());
    const kelu::stock::TransferCheck check = kelu::stock::checkTransferDraft(_from, _to, texts);
    switch (check.problem) {
    case kelu::stock::TransferProblem::warehousesMissing: showError(this, StockTexts::chooseWarehouses()); return;
    case kelu::stock::TransferProblem::sameWarehouse: showError(this, StockTexts::sameWarehouse()); return;
    case kelu::stock::TransferProblem::noLines: showError(this, StockTexts::stockAddOneItem()); return;
    case kelu::stock::TransferProblem::badQuantity:
        showError(this, StockTexts::badQtyFor() + QString::fromStdString(_lines[check.line].item.name));
        return;
    case kelu::stock::TransferProblem::none: break;
    }
    Json body = Json::object();
    body["document_date"] = Fmt::apiDate(_date).toStdString();
    // Both dereferences rely on the check having reported an empty warehouse as warehousesMissing,
    // which returned above.
    body["from_warehouse_id"] = *_from;
    body["to_warehouse_id"] = *_to;
    const QString notes = _notesText.trimmed();
    // Notes made of blanks alone count as none, and the key is left out.
    if (!notes.isEmpty()) body["notes"] = notes.toStdString();
    Json lines = Json::array();
    for (std::size_t at = 0; at < _lines.size(); ++at) {
        Json line = Json::object();
        line["item_id"] = _lines[at].item.id;
        if (_lines[at].itemUnitId) line["item_unit_id"] = *_lines[at].itemUnitId;
        // Sends the number the check read from the text, not the text itself.
        line["qty"] = check.quantities[at];
        lines.push_back(std::move(line));
    }
    body["lines"] = std::move(lines);
    // Set before the task starts; both callbacks clear it again, so the form can be submitted once
    // more after a failure.
    _saving = true;
    if (_save) _save->setBusy(true);
    QPointer<StockTransferFormScreen> self = this;
    tasks()->start(
        _inventory->saveTransfer(std::move(body), _id),
        [self](rest::StockTransferDoc saved) {
            if (!self) return;
            self->_saving = false;
            if (self->_save) self->_save->setBusy(false);
            const QString message = (StockTexts::transferSaved() + QLatin1Char(' ') + QString::fromStdString(saved.number)).trimmed();
            // Fetched before closing, because the page may no longer belong to the window
            // afterwards, and the message has to appear on something that stays.
            QWidget *window = self->window();
            // When the page could not be closed it stays on screen and shows the message itself.
            if (!closeWithResult(self, true)) {
                showSuccess(self, message);
                return;
            }
            showSuccess(window, message);
        },
        [self](std::exception_ptr error) {
            if (!self) return;
            self->_saving = false;
            if (self->_save) self->_save->setBusy(false);
            // The fields and lines are left as typed, so the user can correct them and save again.
            showError(self, failureText(error, StockTexts::saveDocFailed()));
        });
}

}  // namespace kelu::features::stock
