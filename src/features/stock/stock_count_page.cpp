/*
 * Takes one stock count through its stages: freeze a draft, type the counted quantities and costs,
 * save them, then post. A load leaves the document in the shared `Loaded`, from which
 * `_showLoaded()` moves it into `_doc` and builds the page. Typing goes both to `_texts`, which
 * refills the fields when rows are rebuilt, and to `_entries`, which holds what is not saved yet.
 * Posting is refused while entries are pending, and a successful freeze, save or post loads the
 * count again, which clears them.
 */
#include "features/stock/stock_count_page.h"

#include "base/text/number_text.h"
#include "core/theme/app_tokens.h"
#include "features/stock/stock_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_style.h"
#include "core/utils/fmt.h"
#include "data/api/catalog/catalog_api.h"
#include "data/api/inventory/inventory_api.h"
#include "features/stock/stock_view_parts.h"
#include "presentation/kit/barcode_scanner.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/layout_emptying.h"
#include "presentation/kit/prompt_text.h"
#include "presentation/kit/screen_form_part.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"
#include "presentation/navigation/desk_command_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu::features::stock {

namespace {

// Takes the API by value, so the coroutine's own frame keeps it alive until the request ends, even
// if the page closes.
QCoro::Task<void> freezeCountNow(std::shared_ptr<InventoryApi> inventory, std::int64_t id) { co_await inventory->freezeCount(id); }


// A small label over a bold figure. A colour makes the figure a meaning label; bold is set on the
// font afterwards so that both kinds get it. The box has no parent yet, so the caller's layout
// must take it.
QWidget *statBox(const QString &label, const QString &value, std::optional<QColor> colour, const char *name) {
    auto *box = new QWidget;
    box->setObjectName(QString::fromLatin1(name));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::hair);
    QLabel *small = plainLabel(label);
    small->setAlignment(Qt::AlignCenter);
    column->addWidget(small);
    QLabel *figure = colour ? meaningLabel(value, *colour, "statValue") : boldLabel(value, 1.15, "statValue");
    QFont bold = figure->font();
    bold.setBold(true);
    figure->setFont(bold);
    figure->setAlignment(Qt::AlignCenter);
    column->addWidget(figure);
    return box;
}

}  // namespace

// Shared by the page and the callbacks handed to the base class, which are made before the page's
// own members exist.
struct StockCountPage::Loaded {
    // Filled by a load and emptied when `_showLoaded()` takes the document, so a value here means
    // one not shown yet.
    std::optional<rest::StockCountDoc> doc;
    // The count shown takes counts: frozen and not posted.
    bool takesCounts = false;
};

namespace {

QCoro::Task<Json> loadCount(std::shared_ptr<InventoryApi> inventory, std::int64_t id, std::shared_ptr<StockCountPage::Loaded> into) {
    rest::StockCountDoc doc = co_await inventory->count(id);
    into->doc = std::move(doc);
    co_return Json::object();
}

QCoro::Task<bool> askToPost(QWidget *form) {
    ConfirmOptions options;
    options.confirmLabel = StockTexts::postAction();
    options.destructive = true;
    const bool yes = co_await confirmAction(form, StockTexts::postCountMessage(), StockTexts::postCountTitle(), options);
    co_return yes;
}

}  // namespace

// Creates the shared state and the form part first and passes them on, because the declaration for
// the base class needs both before any member is initialized.
StockCountPage::StockCountPage(std::shared_ptr<InventoryApi> inventory, std::shared_ptr<CatalogApi> catalog,
                                   std::optional<AppSession> session, std::int64_t id, QWidget *parent)
    : StockCountPage(std::move(inventory), std::move(catalog), std::move(session), id, std::make_shared<Loaded>(),
                       std::make_shared<ScreenFormPart>(), parent) {}

// The callbacks below capture `this` but touch members only when they run, after construction.
// What is needed from the parameters is captured by copy, so moving the parameters into the
// members later does not empty the callbacks.
StockCountPage::StockCountPage(std::shared_ptr<InventoryApi> inventory, std::shared_ptr<CatalogApi> catalog,
                                   std::optional<AppSession> session, std::int64_t id, std::shared_ptr<Loaded> loaded,
                                   std::shared_ptr<ScreenFormPart> part, QWidget *parent)
    : FormPage(
          [&] {
              FormPageDecl decl;
              decl.page.title = StockTexts::countTitle();
              decl.page.objectName = QStringLiteral("stockCount");
              // The count is reached from the list: it asks for the list's right too.
              decl.page.viewPermission = "inventory.counts.view";
              decl.page.lockText = StockTexts::countsNoRight();
              decl.page.loadFailedText = StockTexts::countLoadFailed();
              decl.page.emptyText = StockTexts::countMissing();
              decl.sections = {FormSection{{}, {}, part, false}};
              decl.load = [inventory, id, loaded] { return loadCount(inventory, id, loaded); };
              // Asks the shared flag at each call, so the answer follows the latest document:
              // false before the first load, for a draft and for a posted count.
              decl.savable = [loaded] { return loaded->takesCounts; };
              decl.saveLabel = StockTexts::saveCounted();
              decl.wideSave = true;
              // Stops a save with nothing pending before any request is made.
              decl.saveCheck = [this] {
                  if (_entries.pendingCount() > 0) return true;
                  showInfo(this, StockTexts::nothingNew());
                  return false;
              };
              decl.save = [this](Json, QString key) { return _saveCounts(std::move(key)); };
              FormSubmitAlso post;
              post.label = QStringLiteral("✓✓ ") + StockTexts::postAction();
              post.objectName = QStringLiteral("countPost");
              post.permission = "inventory.counts.post";
              post.save = [this](Json, QString key) { return _post(std::move(key)); };
              // Posting waits for the counts typed to be saved.
              post.check = [this] {
                  if (_entries.pendingCount() == 0) return true;
                  showError(this, StockTexts::saveBeforePost());
                  return false;
              };
              post.confirm = askToPost;
              // Its marks are in its words.
              post.icon.reset();
              decl.also = std::move(post);
              // Reads `_doneText` when it is called; `_saveCounts()` and `_post()` each set it
              // before their request.
              decl.savedText = [this](const Json &) { return _doneText; };
              decl.saveFailedText = StockTexts::stockActionFailed();
              // After each action the count loads again.
              decl.saved = [this] { refresh(); };
              return decl;
          }(),
          std::move(session), parent),
      _inventory(std::move(inventory)),
      _catalog(std::move(catalog)),
      _id(id),
      _loaded(std::move(loaded)),
      _part(std::move(part)) {
    // A locked page ends here, without the callbacks and the scan button.
    if (locked()) return;
    // Counts typed and not saved are asked about before the count goes, by any way of leaving.
    _part->changed = [this] { return _entries.pendingCount() > 0; };
    // Each load's count shows once the frame has it.
    _part->fill = [this](const Json &) { _showLoaded(); };
    // The count's controls rest while a submission runs.
    connect(this, &FormPage::busyChanged, this, [this] { _setBusy(_busy); });
    // Named through FormPage because this class has its own `saveButton()`, which gives null while
    // the button is hidden.
    FormPage::saveButton()->setObjectName(QStringLiteral("countSave"));
    // The post leads; the save of the counts stands beside it in outline.
    AppStyle::mark(FormPage::saveButton(), "role", QStringLiteral("outlined"));
    // The save and the post share their row at the gap of a row of its own.
    actionRow()->setContentsMargins(AppSpace::m, AppSpace::s, AppSpace::m, AppSpace::s);
    actionRow()->setSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
    _scan = new QToolButton;
    _scan->setObjectName(QStringLiteral("countScan"));
    _scan->setText(QStringLiteral("▥"));
    _scan->setToolTip(StockTexts::scanTip());
    // Stays hidden until `_build()` meets a count that is frozen and not posted.
    _scan->hide();
    connect(_scan, &QToolButton::clicked, this, [this] { scan(); });
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    bar->addWidget(_scan);
    top()->addLayout(bar);
}

// Takes over a freshly loaded document: sets whether it can be saved, drops the pending entries of
// the former one, refills the texts and builds the page. Does nothing when no new document has
// come.
void StockCountPage::_showLoaded() {
    if (!_loaded->doc) return;
    _doc = std::move(_loaded->doc);
    // A moved-from optional still counts as holding a value, so without the reset a second call
    // would show an emptied document.
    _loaded->doc.reset();
    _loaded->takesCounts = _doc->frozenAt.has_value() && _doc->status != "posted";
    _entries.clear();
    for (const rest::StockCountLine &line : _doc->lines) {
        // No quantity means the line is not counted yet and gives an empty field.
        _texts[line.itemId] = line.countedQty ? QString::fromStdString(inputNumber(*line.countedQty)) : QString();
    }
    _build();
}

// Tests `isHidden()`, not visibility: a button on a page that is not on screen yet is still
// returned, and only one hidden on purpose gives null.
QPushButton *StockCountPage::saveButton() const {
    QPushButton *save = FormPage::saveButton();
    return save && !save->isHidden() ? save : nullptr;
}

QPushButton *StockCountPage::postButton() const {
    QPushButton *post = alsoButton();
    return post && !post->isHidden() ? post : nullptr;
}

// The frozen state is not asked here, because `_build()` makes no item rows for a draft.
bool StockCountPage::_editable() const { return can("inventory.counts.update") && _doc && _doc->status != "posted" && !busy(); }

// The pointer leads into `_doc` and is good only until the next load replaces the document, so do
// not keep it across a dialog or a request.
const rest::StockCountLine *StockCountPage::_line(std::int64_t itemId) const {
    if (!_doc) return nullptr;
    for (const rest::StockCountLine &line : _doc->lines) {
        if (line.itemId == itemId) return &line;
    }
    return nullptr;
}

// Lines whose name contains the search text, ignoring case, or whose item number contains it: "12"
// finds items 12 and 312. A line without a name can be found by its number only, and an empty
// search gives every line. The pointers lead into `_doc`, as with `_line()`.
std::vector<const rest::StockCountLine *> StockCountPage::visibleLines() const {
    std::vector<const rest::StockCountLine *> out;
    if (!_doc) return out;
    const QString needle = _search.toLower();
    for (const rest::StockCountLine &line : _doc->lines) {
        const QString name = QString::fromStdString(line.itemName.value_or(std::string())).toLower();
        if (needle.isEmpty() || name.contains(needle) || QString::number(line.itemId).contains(needle)) out.push_back(&line);
    }
    return out;
}

// Rebuilds the page from `_doc`, which must be set. The pointers to the former widgets are cleared
// at the start, before `emptyLayout()` removes those widgets, so nothing in between can reach
// them.
void StockCountPage::_build() {
    const rest::StockCountDoc &doc = *_doc;
    titleLabel()->setText(titleOr(doc.number, StockTexts::countHash(), doc.id));
    alignToReading(titleLabel());
    const bool frozen = doc.frozenAt.has_value();
    const bool posted = doc.status == "posted";
    _scan->setVisible(frozen && !posted);
    _parts.clear();
    _freeze = nullptr;
    _searchField = nullptr;
    _lineColumn = nullptr;

    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setSpacing(AppSpace::m);

    // The header card.
    auto *header = new QWidget;
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    auto *headerRow = new QHBoxLayout;
    headerRow->addWidget(boldLabel(StockTexts::datePrefix() + Fmt::date(doc.documentDate), 1.0, "countDate"), 1);
    // Posted is tested first, since a posted count may also carry a freeze time.
    StatusChip *chip = posted ? new StatusChip(StockTexts::countPostedStatus(), AppColor::success)
                       : !frozen ? new StatusChip(StockTexts::countDraft(), AppColor::amber)
                                 : new StatusChip(StockTexts::frozenCounting(), AppColor::info);
    chip->setObjectName(QStringLiteral("countChip"));
    headerRow->addWidget(chip);
    headerColumn->addLayout(headerRow);
    if (frozen) {
        auto *divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        headerColumn->addWidget(divider);
        // Counts from the loaded document, so typed quantities change the figures only after a
        // save and reload. With three lines, one counted with difference 0, one counted with
        // difference -1 and one not counted, the boxes show 3, 2 and 1.
        int counted = 0;
        int diffs = 0;
        for (const rest::StockCountLine &line : doc.lines) {
            if (line.countedQty) {
                ++counted;
                if (line.diffQty != 0) ++diffs;
            }
        }
        auto *stats = new QHBoxLayout;
        stats->addWidget(statBox(StockTexts::statItems(), QString::number(doc.lines.size()), std::nullopt, "statItems"), 1);
        stats->addWidget(statBox(StockTexts::statCounted(), QString::number(counted), std::nullopt, "statCounted"), 1);
        stats->addWidget(statBox(StockTexts::statDiffs(), QString::number(diffs),
                                 diffs >= 1 ? std::optional<QColor>(AppColor::amber) : std::nullopt, "statDiffs"),
                         1);
        headerColumn->addLayout(stats);
    }
    column->addWidget(new SectionCard(QString(), nullptr, header));

    // A draft offers only the freeze. `_searchField` and `_lineColumn` stay null, which is how the
    // other methods know there are no rows.
    if (!frozen) {
        _freeze = new QPushButton(QStringLiteral("❄ ") + StockTexts::freezeButton());
        _freeze->setObjectName(QStringLiteral("countFreeze"));
        _freeze->setMinimumHeight(44);
        connect(_freeze, &QPushButton::clicked, this, [this] { freeze(); });
        column->addWidget(_freeze);
        column->addStretch(1);
    } else {
        // Starts with the current search, so the filter outlives the rebuild after a save.
        _searchField = new QLineEdit(_search);
        _searchField->setObjectName(QStringLiteral("countSearch"));
        _searchField->setPlaceholderText(StockTexts::searchItem());
        _searchField->setClearButtonEnabled(true);
        // `textChanged` and not `textEdited`: `scanCode()` sets the text from code, and the list
        // must narrow then too.
        connect(_searchField, &QLineEdit::textChanged, this, [this](const QString &text) {
            _search = text.trimmed();
            _buildLines();
        });
        column->addWidget(_searchField);
        _lineColumn = new QVBoxLayout;
        _lineColumn->setSpacing(AppSpace::s);
        column->addLayout(_lineColumn);
        column->addStretch(1);
    }

    // The search command finds the search field of a frozen count.
    QVBoxLayout *holder = _part->column();
    // Removes the former build, so that reloading does not stack a second page under the first.
    emptyLayout(holder);
    holder->addWidget(new DeskCommandScope(DeskCommand::search, [this] {
        if (_searchField) _searchField->setFocus();
    }, inner));
    _buildLines();
    // The new widgets start enabled, so the rights and the running work are applied to them once
    // more.
    _setBusy(_busy);
}

// Makes the rows again for the current search. Typed values are not lost when a row is filtered
// out, because they live in `_texts` and `_entries` by item id and not in the fields.
void StockCountPage::_buildLines() {
    if (!_lineColumn) return;
    // `takeAt()` hands over the layout item but does not delete its widget, so both are released
    // here; the widget goes later, from the event loop.
    while (QLayoutItem *item = _lineColumn->takeAt(0)) {
        if (QWidget *widget = item->widget()) widget->deleteLater();
        delete item;
    }
    // Only rows on screen have an entry, so `countField()` and its companions give null for a line
    // that is filtered out.
    _parts.clear();
    const std::vector<const rest::StockCountLine *> shown = visibleLines();
    if (shown.empty()) {
        auto *empty = new EmptyView(StockTexts::stockNoMatchingItems(), QIcon());
        empty->setObjectName(QStringLiteral("countNoLines"));
        _lineColumn->addWidget(empty);
        // Needed here too: entries of hidden lines are still pending and still count on the save
        // button.
        _refreshBar();
        return;
    }
    const bool editable = _editable();
    for (const rest::StockCountLine *line : shown) {
        const std::int64_t itemId = line->itemId;
        auto *card = new StockCard;
        card->setObjectName(QStringLiteral("countLine"));
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(AppSpace::m, AppSpace::s, AppSpace::m, AppSpace::s);
        auto *texts = new QVBoxLayout;
        const QString name = line->itemName ? QString::fromStdString(*line->itemName) : StockTexts::stockItemHash() + QString::number(itemId);
        QLabel *title = boldLabel(name);
        title->setWordWrap(true);
        texts->addWidget(title);
        LineParts parts;
        parts.subtitle = plainLabel(QString(), "countLineSubtitle");
        texts->addWidget(parts.subtitle);
        row->addLayout(texts, 1);
        // Rows built without the right or for a posted count get no cost button, so the users of
        // `parts.cost` test it for null.
        if (editable) {
            parts.cost = new QPushButton;
            parts.cost->setObjectName(QStringLiteral("countCost"));
            parts.cost->setProperty("role", QStringLiteral("text"));
            connect(parts.cost, &QPushButton::clicked, this, [this, itemId] { editCost(itemId); });
            row->addWidget(parts.cost);
        }
        auto *field = new QLineEdit(_texts[itemId]);
        field->setObjectName(QStringLiteral("countField"));
        field->setPlaceholderText(StockTexts::countedHint());
        field->setFixedWidth(104);
        field->setAlignment(Qt::AlignCenter);
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        field->setEnabled(editable);
        // `textEdited` comes from typing only, so filling the field from `_texts` does not make an
        // entry.
        connect(field, &QLineEdit::textEdited, this, [this, itemId](const QString &text) { _setCount(itemId, text); });
        parts.field = field;
        parts.mark = meaningLabel(QStringLiteral("✎"), AppColor::amber, "countEditMark");
        row->addWidget(field);
        row->addWidget(parts.mark);
        // Must come before `_refreshLine()`, which looks the row up in `_parts` and would
        // otherwise leave the subtitle, cost and mark unset.
        _parts[itemId] = parts;
        _lineColumn->addWidget(card);
        _refreshLine(*line);
    }
    _refreshBar();
}

// Updates only this row and the save button. The rows are not rebuilt, so the field keeps its
// focus and cursor while a person types.
void StockCountPage::_setCount(std::int64_t itemId, const QString &text) {
    _texts[itemId] = text;
    _entries.setCount(itemId, text.toStdString());
    if (const rest::StockCountLine *line = _line(itemId)) _refreshLine(*line);
    _refreshBar();
}

// Writes the subtitle, the cost and the pending mark of one row from the current entries. A line
// filtered out has no row and is passed over.
void StockCountPage::_refreshLine(const rest::StockCountLine &line) {
    const auto found = _parts.find(line.itemId);
    if (found == _parts.end()) return;
    LineParts &parts = found->second;
    // Worked out from the typed text and not taken from the line's `diffQty`, so the subtitle
    // follows the typing before anything is saved. Without a result the subtitle shows the system
    // quantity alone, in the secondary tone.
    const std::optional<double> diff = kelu::stock::localCountDifference(_texts[line.itemId].toStdString(), line.systemQty);
    QString subtitle = StockTexts::systemPrefix() + qtyText(line.systemQty);
    if (diff) subtitle += StockTexts::diffPart() + qtyText(*diff);
    if (parts.subtitle) {
        parts.subtitle->setText(subtitle);
        AppStyle::setTone(parts.subtitle, diff ? TextTone::warning : TextTone::secondary);
        parts.subtitle->setProperty("differs", diff.has_value());
    }
    if (parts.cost) {
        // A cost typed here goes before the line's own: with 2.5 typed over 3, the button shows
        // 2.5. A cost of zero shows the word for cost in place of a figure.
        const double cost = _entries.costOverride(line.itemId).value_or(line.unitCost);
        parts.cost->setText(cost != 0 ? amountText(cost) : StockTexts::costWord());
    }
    if (parts.mark) parts.mark->setVisible(_entries.pending(line.itemId));
}

// With three entries pending the "{n}" in the label becomes 3; with none the plain save label
// returns. The cast relies on the base class's save button being a SubmitButton.
void StockCountPage::_refreshBar() {
    const std::size_t pending = _entries.pendingCount();
    static_cast<SubmitButton *>(FormPage::saveButton())->setLabel(
        pending == 0 ? StockTexts::saveCounted() : StockTexts::savePending().replace(QStringLiteral("{n}"), QString::number(pending)));
}

// Stores the page's own flag first and then asks `busy()`, so the order matters. The `busyChanged`
// handler passes `_busy` back unchanged, so the end of a submission does not clear a running
// freeze. The save button is only switched off here, never on; enabling it is left to the base
// class.
void StockCountPage::_setBusy(bool freezing) {
    _busy = freezing;
    const bool busy = this->busy();
    const bool update = can("inventory.counts.update");
    if (_freeze) _freeze->setEnabled(update && !busy);
    // Counts are saved with the update right alone.
    if (!update) FormPage::saveButton()->setEnabled(false);
    if (_scan) _scan->setEnabled(!busy);
    const bool editable = _editable();
    for (auto &[item, parts] : _parts) {
        if (parts.field) parts.field->setEnabled(editable);
        if (parts.cost) parts.cost->setEnabled(editable);
    }
}

// Runs an action outside the form's own save and post, with the controls resting meanwhile. On
// success only the flag is cleared and the count loads again; the rebuild then sets the new
// widgets. On failure nothing is rebuilt, so `_setBusy(false)` has to wake the present ones.
void StockCountPage::_run(QString successText, QCoro::Task<void> action) {
    _setBusy(true);
    QPointer<StockCountPage> self = this;
    tasks()->start(
        std::move(action),
        [self, successText] {
            if (!self) return;
            showSuccess(self, successText);
            self->_busy = false;
            self->refresh();
        },
        [self](std::exception_ptr error) {
            if (!self) return;
            showError(self, failureText(error, StockTexts::stockActionFailed()));
            self->_setBusy(false);
        });
}

// Null when the item has no row on screen: not in the count, filtered out, or the count is still a
// draft.
QLineEdit *StockCountPage::countField(std::int64_t itemId) const {
    const auto found = _parts.find(itemId);
    return found == _parts.end() ? nullptr : found->second.field.data();
}

QLabel *StockCountPage::lineSubtitle(std::int64_t itemId) const {
    const auto found = _parts.find(itemId);
    return found == _parts.end() ? nullptr : found->second.subtitle.data();
}

QPushButton *StockCountPage::costButton(std::int64_t itemId) const {
    const auto found = _parts.find(itemId);
    return found == _parts.end() ? nullptr : found->second.cost.data();
}

QLabel *StockCountPage::editMark(std::int64_t itemId) const {
    const auto found = _parts.find(itemId);
    return found == _parts.end() ? nullptr : found->second.mark.data();
}

// Asks first and runs the freeze only on a yes. The page may close while the question is open,
// hence the guarded pointer.
void StockCountPage::freeze() {
    if (busy() || !_doc) return;
    QPointer<StockCountPage> self = this;
    ConfirmOptions options;
    options.confirmLabel = StockTexts::freezeConfirm();
    options.destructive = false;
    tasks()->start(confirmAction(this, StockTexts::freezeMessage(), StockTexts::freezeTitle(), options), [self](bool yes) {
        if (self && yes) self->_run(StockTexts::countFrozen(), freezeCountNow(self->_inventory, self->_id));
    });
}

// Goes through the base class's submission, so the checks declared in the constructor stay in one
// place.
void StockCountPage::saveCounts() { submit(); }

void StockCountPage::post() { submitAlso(); }

// Sends the pending quantities and costs in one request. The number for the success text is taken
// first, because the reload after the save clears `_entries`.
QCoro::Task<void> StockCountPage::_saveCounts(QString key) {
    _doneText = StockTexts::savedCounts().replace(QStringLiteral("{n}"), QString::number(_entries.pendingCount()));
    // A copy held by the coroutine, so the API outlives the wait even if the page and its member
    // are gone.
    const std::shared_ptr<InventoryApi> inventory = _inventory;
    auto counted = _entries.savedCounts();
    auto costs = _entries.savedCosts();
    co_await inventory->enterCounts(_id, std::move(counted), std::move(costs), std::move(key));
}

// Sends no quantities, only the count's id and the key, which is why the constructor's check wants
// the typed counts saved beforehand.
QCoro::Task<void> StockCountPage::_post(QString key) {
    _doneText = StockTexts::countPosted();
    const std::shared_ptr<InventoryApi> inventory = _inventory;
    co_await inventory->postCount(_id, std::move(key));
}

// Asks for an item's unit cost. The prompt starts with the cost typed earlier, else with the
// line's own, and stays empty when that is zero.
void StockCountPage::editCost(std::int64_t itemId) {
    const rest::StockCountLine *line = _line(itemId);
    if (!line || !_editable()) return;
    QString initial;
    if (const std::optional<double> cost = _entries.costOverride(itemId)) initial = plainNumberText(*cost);
    else if (line->unitCost != 0) initial = plainNumberText(line->unitCost);
    PromptOptions options;
    options.confirmLabel = StockTexts::stockSave();
    options.initial = initial;
    const QString title = StockTexts::costDialogTitle() + QString::fromStdString(line->itemName.value_or(std::string()));
    QPointer<StockCountPage> self = this;
    tasks()->start(promptText(this, StockTexts::costHint(), 20, title, options), [self, itemId](std::optional<QString> answer) {
        if (!self) return;
        // Looked up again because the document may have been replaced while the prompt was open,
        // which would leave the outer pointer dangling.
        const rest::StockCountLine *line = self->_line(itemId);
        if (!line) return;
        std::optional<std::string> text;
        if (answer) text = answer->toStdString();
        // The view only points into `text`, so `text` must live until `editCost()` returns. A
        // cancelled prompt passes no value, which is different from an empty answer.
        std::optional<std::string_view> view;
        if (text) view = *text;
        // The saved quantity goes along because a cost can be refused for want of one. Only
        // `taken` reaches the redraw below; the other outcomes return, two of them with a message.
        switch (self->_entries.editCost(itemId, view, line->countedQty)) {
        case kelu::stock::CostOutcome::badCost: showError(self, StockTexts::badCost()); return;
        case kelu::stock::CostOutcome::noQuantity: showError(self, StockTexts::countFirst()); return;
        case kelu::stock::CostOutcome::ignored: return;
        case kelu::stock::CostOutcome::taken: break;
        }
        self->_refreshLine(*line);
        self->_refreshBar();
    });
}

// A cancelled scan or a code of nothing but spaces ends here without a lookup.
void StockCountPage::scan() {
    if (busy()) return;
    QPointer<StockCountPage> self = this;
    tasks()->start(scanBarcode(this), [self](std::optional<QString> code) {
        if (self && code && !code->trimmed().isEmpty()) self->scanCode(code->trimmed());
    });
}

// Looks the code up in the catalog and narrows the list to the item's name; setting the search
// field's text rebuilds the rows through its signal. With no search field the name is only kept in
// `_search` for the next build.
void StockCountPage::scanCode(const QString &code) {
    QPointer<StockCountPage> self = this;
    tasks()->start(
        _catalog->lookupBarcode(code),
        [self](rest::ItemLookupHit hit) {
            if (!self || !self->_doc) return;
            const QString name = QString::fromStdString(hit.item.name);
            // An item the catalog knows may still not belong to this count. It is then named in an
            // error, and the search stays as it was.
            if (!self->_line(hit.item.id)) {
                showError(self, StockTexts::outOfCount().replace(QStringLiteral("{name}"), name));
                return;
            }
            // The list narrows to the item's line; no quantity changes.
            if (self->_searchField) self->_searchField->setText(name);
            else self->_search = name;
        },
        [self](std::exception_ptr error) {
            if (self) showError(self, failureText(error, StockTexts::stockUnknownBarcode()));
        });
}

}  // namespace kelu::features::stock
