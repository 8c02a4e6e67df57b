/*
 * Shows a board of quick items that can be reordered by dragging, added to and removed from, for
 * the user's own list or for a chosen cashier. loadBoard fills _rows, and _cards draws them with
 * their positions stored as properties for the drag and the remove button. Each change builds a
 * new row list and goes through _persist, which shows it at once, sends all the ids and puts the
 * old rows back on failure. While that runs _saving blocks further changes and a switch of board.
 */
#include "features/catalog/quick_products_page.h"

#include "core/theme/app_tokens.h"
#include "features/catalog/catalog_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_style.h"
#include "data/api/catalog/catalog_api.h"
#include "data/api/platform/platform_api.h"
#include "features/catalog/labelled_field.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/pick_sheets.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/task_launcher.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kelu::features::catalog {

namespace {

const std::string kQuickView = "catalog.quick_products.view";
const std::string kQuickUpdate = "catalog.quick_products.update";

QCoro::Task<std::vector<QuickRow>> loadBoard(std::shared_ptr<CatalogApi> api, std::optional<std::int64_t> user) {
    const std::vector<rest::QuickItem> entries = co_await api->quickItems(user);
    // Every item is asked for at once; the rows keep the board's order.
    std::vector<QCoro::Task<rest::Item>> lookups;
    lookups.reserve(entries.size());
    // QCoro tasks start running when they are created, so this loop sends the requests and the
    // next one collects the answers. Awaiting by index keeps the order even if a later item
    // answers first.
    for (const rest::QuickItem &entry : entries) lookups.push_back(api->item(entry.itemId));
    std::vector<QuickRow> rows;
    rows.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QuickRow row;
        row.itemId = entries[i].itemId;
        // A failed lookup costs the row its name and sku but not its place. The id must stay,
        // because a later save sends the ids of all rows and would otherwise drop this item from
        // the board.
        try {
            const rest::Item item = co_await std::move(lookups[i]);
            row.name = item.name;
            row.sku = item.sku;
        } catch (...) {
            // The row stands with its id alone.
        }
        rows.push_back(row);
    }
    co_return rows;
}

QCoro::Task<void> saveBoard(std::shared_ptr<CatalogApi> api, std::vector<std::int64_t> ids, std::optional<std::int64_t> user) {
    co_await api->saveQuickItems(std::move(ids), user);
}

// The default picker. Its own shared pointer keeps the API object alive while the sheet holds a
// reference to it.
QCoro::Task<std::optional<rest::Item>> pickQuickItem(std::shared_ptr<CatalogApi> api, QWidget *context) {
    ItemPickOptions options;
    options.title = CatalogTexts::addQuickItemTitle();
    co_return co_await pickItem(context, *api, std::move(options));
}

}  // namespace

QString QuickRow::title() const {
    if (name && !name->empty()) return QString::fromStdString(*name);
    return CatalogTexts::itemNumber() + QString::number(itemId);
}

// drop is a gap in the list before the move, from 0 to count, not a final index. Taking the row
// out shifts later gaps down by one: in A B C D, from 0 to gap 3 becomes index 2 and gives B C A
// D, while from 3 to gap 1 stays 1 and gives A D B C. A from out of range returns the rows
// unchanged, which also keeps the clamp's upper bound from falling below 0.
std::vector<QuickRow> movedRows(std::vector<QuickRow> rows, int from, int drop) {
    const int count = static_cast<int>(rows.size());
    if (from < 0 || from >= count) return rows;
    if (drop > from) --drop;
    drop = std::clamp(drop, 0, count - 1);
    QuickRow row = rows[static_cast<std::size_t>(from)];
    rows.erase(rows.begin() + from);
    rows.insert(rows.begin() + drop, row);
    return rows;
}

// The closures in the declaration capture this before the members below are built, so they may run
// only after construction.
QuickProductsPage::QuickProductsPage(std::shared_ptr<CatalogApi> catalog, std::shared_ptr<PlatformApi> platform,
                                         std::optional<AppSession> session,
                                         std::function<QCoro::Task<std::optional<rest::Item>>(QWidget *)> pick, QWidget *parent)
    : CardListPage(CardListDecl{.page = PageDecl{.title = CatalogTexts::quickTitle(), .objectName = QStringLiteral("quickProductsScreen"),
                                                 .viewPermission = kQuickView, .emptyText = CatalogTexts::noQuickItems()},
                                .add = CardListAdd{CatalogTexts::addItem(), kQuickUpdate, [this] { add(); }},
                                .cards = [this] { return _cards(); }},
                   std::move(session), parent),
      _catalog(std::move(catalog)), _platform(std::move(platform)), _pick(std::move(pick)) {
    if (!_pick) {
        std::shared_ptr<CatalogApi> api = _catalog;
        _pick = [api](QWidget *context) { return pickQuickItem(api, context); };
    }
    if (locked()) return;
    _cashierBox = new QWidget;
    auto *cashierLine = new QVBoxLayout(_cashierBox);
    cashierLine->setContentsMargins(AppSpace::s, 0, AppSpace::s, 0);
    _cashier = new QComboBox;
    _cashier->setObjectName(QStringLiteral("cashierChoice"));
    _cashier->setMinimumHeight(36);
    // activated comes from a choice by the user, not from clear() or setCurrentIndex(), so filling
    // the box in _lookUpUsers starts no reload.
    connect(_cashier, &QComboBox::activated, this, [this] {
        const QVariant value = _cashier->currentData();
        // The first entry carries an invalid QVariant, which becomes an empty optional and means
        // the user's own list.
        chooseCashier(value.isValid() && !value.isNull() ? std::optional<std::int64_t>(value.toLongLong()) : std::nullopt);
    });
    cashierLine->addWidget(new LabelledField(CatalogTexts::cashierBoard(), _cashier, CatalogTexts::cashierBoardHelper()));
    _cashierBox->hide();
    top()->addWidget(_cashierBox);
    tabToListAfter(_cashier);
    _lookUpUsers();
    // Under the page's one key: the board of the cashier chosen last is the one shown.
    loadWith<std::vector<QuickRow>>([this] { return loadBoard(_catalog, _selected); },
                                    [this](std::vector<QuickRow> rows) { _rows = std::move(rows); });
}

// Tested when an action starts and again after a picker or a question, since a save may have begun
// during the wait.
bool QuickProductsPage::_mayChange() const { return can(kQuickUpdate) && !_saving; }

// The cashier box stays hidden without the right, without a platform API, with no users or after a
// failed lookup; the page then works on the user's own list.
void QuickProductsPage::_lookUpUsers() {
    if (can("users.users.view") && _platform) {
        QPointer<QuickProductsPage> self = this;
        tasks()->start(
            _platform->usersLookup(),
            [self](std::vector<rest::UserRef> users) {
                if (!self || users.empty()) return;
                self->_users = std::move(users);
                self->_cashier->clear();
                self->_cashier->addItem(CatalogTexts::myList(), QVariant());
                for (const rest::UserRef &user : self->_users) self->_cashier->addItem(QString::fromStdString(user.name), qlonglong(user.id));
                // Index 0 is the user's own list. findData returns -1 for an id that is not there,
                // which the next line turns into 0.
                const int at = self->_selected ? self->_cashier->findData(qlonglong(*self->_selected)) : 0;
                self->_cashier->setCurrentIndex(std::max(0, at));
                self->_cashierBox->show();
            },
            [](std::exception_ptr) {});
    }
}

// Refused during a save, because the save's failure handler puts the previous rows back and they
// belong to the board it was sent for. _selected is set before the reload, as the loader reads it.
void QuickProductsPage::chooseCashier(std::optional<std::int64_t> userId) {
    if (_saving) return;
    _selected = userId;
    refresh();
}

// Builds new widgets on each call, so the index stored in a card, handle or button matches _rows
// as it was then. During a save the handles stay visible, but onReorder refuses the move.
std::vector<QWidget *> QuickProductsPage::_cards() {
    const bool mayChange = can(kQuickUpdate);
    std::vector<QWidget *> out;
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        const QuickRow &row = _rows[i];
        auto *card = new QFrame;
        card->setObjectName(QStringLiteral("quickRow"));
        card->setProperty("index", int(i));
        auto *line = new QHBoxLayout(card);
        line->setContentsMargins(AppSpace::sm, AppSpace::s, AppSpace::s, AppSpace::s);
        line->setSpacing(AppSpace::sm);
        if (mayChange) {
            auto *handle = new QLabel(QStringLiteral("⠿"));
            handle->setObjectName(QStringLiteral("dragHandle"));
            handle->setCursor(Qt::OpenHandCursor);
            handle->setProperty("index", int(i));
            handle->installEventFilter(this);
            line->addWidget(handle);
        }
        auto *badge = new QLabel(QString::number(i + 1));
        badge->setObjectName(QStringLiteral("position"));
        badge->setFixedSize(30, 30);
        badge->setAlignment(Qt::AlignCenter);
        line->addWidget(badge);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(AppSpace::hair);
        auto *title = new QLabel(row.title());
        title->setObjectName(QStringLiteral("rowTitle"));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        texts->addWidget(title);
        if (row.sku && !row.sku->empty()) {
            auto *sku = new QLabel(QString::fromStdString(*row.sku));
            sku->setObjectName(QStringLiteral("rowSubtitle"));
            AppStyle::setTone(sku, TextTone::secondary);
            texts->addWidget(sku);
        }
        line->addLayout(texts, 1);
        if (mayChange) {
            auto *remove = new QToolButton;
            remove->setObjectName(QStringLiteral("removeQuick"));
            remove->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
            remove->setToolTip(CatalogTexts::remove());
            remove->setAutoRaise(true);
            remove->setEnabled(!_saving);
            const int index = int(i);
            connect(remove, &QToolButton::clicked, this, [this, index] { removeRow(index); });
            line->addWidget(remove);
        }
        out.push_back(card);
    }
    // Nothing else changes while a send runs.
    if (addButton()) addButton()->setEnabled(!_saving);
    if (_cashier) _cashier->setEnabled(!_saving);
    return out;
}

// Handles the drag from the handle alone. Qt sends the release to the widget that took the press,
// so it arrives here even with the pointer over another card. _dragFrom is -1 when no drag is
// open.
bool QuickProductsPage::eventFilter(QObject *watched, QEvent *event) {
    auto *handle = qobject_cast<QWidget *>(watched);
    if (!handle || handle->objectName() != QStringLiteral("dragHandle")) return Page::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        _dragFrom = handle->property("index").toInt();
        handle->setCursor(Qt::ClosedHandCursor);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && _dragFrom >= 0) {
        handle->setCursor(Qt::OpenHandCursor);
        // The gap under the pointer: before the first card whose middle lies below it.
        const QPoint at = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        const std::vector<QWidget *> list = cards();
        // Below every middle means the gap after the last card. With middles at 20, 60 and 100, a
        // release at 70 gives gap 2 and one at 130 gives gap 3.
        int drop = static_cast<int>(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const QRect area(list[i]->mapToGlobal(QPoint(0, 0)), list[i]->size());
            if (at.y() < area.center().y()) {
                drop = static_cast<int>(i);
                break;
            }
        }
        const int from = _dragFrom;
        _dragFrom = -1;
        // The gaps on both sides of the dragged card leave the order as it was: card 1 dropped in
        // gap 1 or 2 ends at index 1, so nothing is sent.
        if (drop != from && drop != from + 1) onReorder(from, drop);
        return true;
    }
    return Page::eventFilter(watched, event);
}

void QuickProductsPage::onReorder(int from, int drop) {
    if (!_mayChange() || from < 0 || from >= static_cast<int>(_rows.size())) return;
    _persist(movedRows(_rows, from, drop), CatalogTexts::orderSaved());
}

void QuickProductsPage::add() {
    if (!_mayChange()) return;
    QPointer<QuickProductsPage> self = this;
    tasks()->start(_pick(this), [self](std::optional<rest::Item> item) {
        // The picker may have been open for long, so the page and the right to change are tested
        // again, and the rows are read now and not before the wait. An empty item means nothing
        // was picked.
        if (!self || !item || !self->_mayChange()) return;
        for (const QuickRow &row : self->_rows) {
            if (row.itemId == item->id) {
                showInfo(self, CatalogTexts::alreadyAdded());
                return;
            }
        }
        std::vector<QuickRow> rows = self->_rows;
        rows.push_back(QuickRow{item->id, item->name, item->sku});
        self->_persist(std::move(rows), CatalogTexts::added());
    });
}

void QuickProductsPage::removeRow(int index) {
    if (!_mayChange() || index < 0 || index >= static_cast<int>(_rows.size())) return;
    // Copied, because the index may point to another row once the question is answered. The
    // removal below goes by item id on the rows of that moment.
    const QuickRow row = _rows[static_cast<std::size_t>(index)];
    ConfirmOptions options;
    options.confirmLabel = CatalogTexts::remove();
    const QString message = CatalogTexts::removeQuickAsk() + QLatin1Char('"') + row.title() + QLatin1Char('"') + CatalogTexts::removeQuickEnd();
    askThen(message, CatalogTexts::removeQuickTitle(), options, [this, row] {
        if (!_mayChange()) return;
        std::vector<QuickRow> rows = _rows;
        std::erase_if(rows, [&row](const QuickRow &each) { return each.itemId == row.itemId; });
        _persist(std::move(rows), CatalogTexts::deleted());
    });
}

// Expects the caller to have tested _mayChange. The whole list is sent, in display order, for the
// board selected now. An empty list is sent too, after the last row is removed.
void QuickProductsPage::_persist(std::vector<QuickRow> rows, QString successText) {
    const std::vector<QuickRow> previous = _rows;
    _rows = std::move(rows);
    // Set before showCards, as _cards reads it to disable the buttons and the cashier box. Both
    // handlers clear it before drawing again for the same reason.
    _saving = true;
    showCards();
    noteState(_rows.empty() ? State::empty : State::content);
    std::vector<std::int64_t> ids;
    ids.reserve(_rows.size());
    for (const QuickRow &row : _rows) ids.push_back(row.itemId);
    QPointer<QuickProductsPage> self = this;
    tasks()->start(
        saveBoard(_catalog, std::move(ids), _selected),
        [self, successText] {
            if (!self) return;
            self->_saving = false;
            self->showCards();
            showSuccess(self, successText);
        },
        [self, previous](std::exception_ptr error) {
            if (!self) return;
            self->_saving = false;
            // Restores the rows from before the change, so removing the only row and failing
            // brings it back and the state returns from empty to content.
            self->_rows = previous;
            self->showCards();
            self->noteState(self->_rows.empty() ? State::empty : State::content);
            showError(self, TaskLauncher::messageOf(error, CatalogTexts::listSaveFailed()));
        });
}

}  // namespace kelu::features::catalog
