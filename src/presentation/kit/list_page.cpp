/*
 * Builds a working list screen from a declaration: the constructor turns it into search field,
 * segments, drop-downs, paged list and create button, all feeding one shared query. A change of
 * the query goes through _reload, which clears the busy marks and has the controller refresh, and
 * the loader then reads the query as it stands. Clicks on a row either open its route or, on the
 * menu button, its menu, whose entries end in runAction. Busy rows are tracked by row number in a
 * shared set that the presenter reads for painting.
 */
#include "presentation/kit/list_page.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/row_menu_button.h"

#include "core/l10n/page_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "presentation/kit/list_row_delegate.h"
#include "presentation/kit/page_return.h"
#include "presentation/kit/paged_list_controller.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/navigation/desk_command_scope.h"

#include "presentation/kit/debounced_search.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QStyle>

namespace kelu {

namespace {

// Rows fall out of the switch to the content state.
Page::State stateOf(PagedListModel::Shows shows) {
    switch (shows) {
    case PagedListModel::Shows::skeleton: return Page::State::loading;
    case PagedListModel::Shows::error: return Page::State::error;
    case PagedListModel::Shows::empty: return Page::State::empty;
    case PagedListModel::Shows::rows: break;
    }
    return Page::State::content;
}

}  // namespace

// The base is built first from decl.page, and only then is decl moved into _listDecl; the base
// must therefore not take the declaration by move.
ListPage::ListPage(ListPageDecl decl, std::optional<AppSession> session, std::function<void(const std::string &)> go,
                   QWidget *parent)
    : Page(decl.page, std::move(session), parent), _listDecl(std::move(decl)), _go(std::move(go)) {
    // On a locked page the list, controller, search and segments stay null, which is why the
    // methods below test them before use.
    if (locked()) return;
    if (!_listDecl.searchHint.isEmpty()) {
        _search = new DebouncedSearch(_listDecl.searchHint, QString(), [this](QString text) { setSearch(text); });
        top()->addWidget(_search);
    }
    if (!_listDecl.filters.empty()) {
        // Set directly rather than through setFilter, since there is no list to load yet.
        _query->filter = _listDecl.filters.front().value;
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        _segments = new QButtonGroup(this);
        _segments->setExclusive(true);
        int number = 0;
        for (const ListFilter &choice : _listDecl.filters) {
            auto *segment = new QPushButton(choice.label);
            segment->setObjectName(QStringLiteral("segment%1").arg(number));
            segment->setCheckable(true);
            segment->setChecked(number == 0);
            segment->setMinimumHeight(34);
            segment->setProperty("role", QStringLiteral("listSegment"));
            // The button's id is its position in the declared filters; setFilter relies on this to
            // find the segment of a value.
            _segments->addButton(segment, number);
            const QString value = choice.value;
            // The clicked signal comes from the user and not from setChecked, so setFilter can
            // check a segment without calling itself again.
            connect(segment, &QPushButton::clicked, this, [this, value] { setFilter(value); });
            row->addWidget(segment);
            ++number;
        }
        row->addStretch(1);
        top()->addLayout(row);
    }

    if (!_listDecl.choices.empty()) {
        auto *row = new QHBoxLayout;
        row->setSpacing(AppSpace::s);
        for (const ListChoice &choice : _listDecl.choices) {
            auto *box = new QComboBox;
            box->setObjectName(QStringLiteral("choice_") + QString::fromStdString(choice.key));
            box->setToolTip(choice.label);
            for (const ListFilter &item : choice.items) box->addItem(choice.label + QStringLiteral(": ") + item.label, item.value);
            // A filled combo box shows its first item by itself, so the query starts with that
            // same value.
            if (!choice.items.empty()) _query->choices[choice.key] = choice.items.front().value;
            const std::string key = choice.key;
            // The activated signal is sent for a user's choice only, so filling the box starts no
            // load.
            connect(box, &QComboBox::activated, this, [this, box, key](int index) { setChoice(key, box->itemData(index).toString()); });
            row->addWidget(box, 1);
        }
        top()->addLayout(row);
    }

    _controller = new PagedListController(this);
    // Each load takes the query as it stands when it starts; a newer load drops its answer.
    std::shared_ptr<ListQuery> query = _query;
    // The loader captures copies and the shared query, not the page, so it does not depend on the
    // page being alive.
    auto load = _listDecl.load;
    PagedListModel::Loader loader = [load, query](int page) { return load(page, *query); };
    std::shared_ptr<std::set<int>> busy = _busyRows;
    // The busy and menu roles are answered here and do not reach the declared presenter. The menu
    // role builds the row's entries each time it is asked, so the declared menu function should
    // stay cheap and free of side effects.
    PagedListModel::Presenter rows = [this, present = _listDecl.rows, busy](const std::any &row, int index, int role) {
        if (role == ListRole::busy) return QVariant(busy->contains(index));
        if (role == ListRole::menu) return QVariant(!_actionsFor(row).empty());
        return present ? present(row, index, role) : QVariant();
    };
    auto *model = new PagedListModel(std::move(loader), std::move(rows), _listDecl.pageSize);
    _list = new PagedListView(model, _controller, emptyText(), emptyIcon());
    // The view does not take ownership of a delegate set on it; passing the view as the parent
    // ties their lifetimes together.
    _list->list()->setItemDelegate(_listDecl.delegate ? _listDecl.delegate(_list->list())
                                                      : new ListRowDelegate(_list->list()));
    _list->list()->setMouseTracking(true);
    connect(_list->list(), &QListView::clicked, this, &ListPage::_openRow);
    if (_listDecl.menu) {
        _list->list()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(_list->list(), &QListView::customContextMenuRequested, this, &ListPage::_openMenu);
        // A press on a row's menu button opens the menu, not the row.
        _list->list()->viewport()->installEventFilter(this);
    }
    connect(model, &PagedListModel::stateChanged, this, [this, model] { noteState(stateOf(model->shows())); });
    setLoader([this] { _reload(); });
    setContent(_list);

    if (_listDecl.create && can(_listDecl.create->permission)) {
        _create = addCreateAction(_listDecl.create->label, [this] {
            if (_listDecl.create && _listDecl.create->run) _listDecl.create->run(*this);
        }, /*pill*/ true);
    }
}

// Busy marks are row numbers of the list being replaced, so they are dropped before the refresh;
// kept, they would mark whatever rows land there next.
void ListPage::_reload() {
    _busyRows->clear();
    if (_controller) _controller->refresh();
}

// The clear mark is brought up to date even when the text equals the current search and no load
// follows.
void ListPage::setSearch(const QString &text) {
    if (_search) _search->setShowsClear(!text.isEmpty());
    if (_query->search == text) return;
    _query->search = text;
    _reload();
}

void ListPage::setChoice(const std::string &key, const QString &value) {
    // Indexing the map adds an empty entry for an unknown key, so setting such a key to an empty
    // value counts as no change.
    if (_query->choices[key] == value) return;
    _query->choices[key] = value;
    _reload();
}

// A row outside the data rows, such as the footer, gives no entries instead of reaching rowAt.
std::vector<ListAction> ListPage::actionsOf(int row) const {
    if (!_listDecl.menu || !_list || row < 0 || row >= _list->model()->dataRows()) return {};
    return _actionsFor(_list->model()->rowAt(row));
}

std::vector<ListAction> ListPage::_actionsFor(const std::any &row) const {
    std::vector<ListAction> out;
    if (!_listDecl.menu) return out;
    // The declaration returns a fresh vector, so its entries can be moved out; their order is
    // kept.
    for (ListAction &action : _listDecl.menu(row)) {
        if (action.permission.empty() || can(action.permission)) out.push_back(std::move(action));
    }
    return out;
}

// Returning true keeps the event from the view, so it sends no clicked signal and _openRow is not
// called. Anything that is not a left button event on a visible menu button goes on to the base
// class.
bool ListPage::eventFilter(QObject *watched, QEvent *event) {
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
                       event->type() == QEvent::MouseButtonDblClick;
    if (!press || !_list || watched != _list->list()->viewport()) return Page::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint at = mouse->position().toPoint();
    const QModelIndex index = _list->list()->indexAt(at);
    if (mouse->button() != Qt::LeftButton || !index.isValid() || !index.data(ListRole::menu).toBool()) {
        return Page::eventFilter(watched, event);
    }
    const QRect button = RowMenuButton::rect(_list->list()->visualRect(index), _list->list()->isRightToLeft());
    if (!button.contains(at)) return Page::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonRelease) _openMenu(at);
    // The press, the release and a double click on the button are its own: the row does not open.
    return true;
}

void ListPage::runAction(int row, const ListAction &action) {
    if (!action.run || rowBusy(row) || !_list || row >= _list->model()->dataRows()) return;
    // Marked before the task starts, so a second call for this row stops at the check above; the
    // repaint then makes the presenter report it busy.
    _busyRows->insert(row);
    _list->list()->viewport()->update();
    // The task may end after the page is destroyed; the guarded pointer is null then and the
    // callbacks do nothing.
    QPointer<ListPage> self = this;
    // The action (a coroutine's closure, maybe) lives until its task ends, whatever becomes of
    // the menu that started it.
    auto run = std::make_shared<std::function<QCoro::Task<void>(const std::any &)>>(action.run);
    tasks()->start(
        (*run)(_list->model()->rowAt(row)),
        [self, row, run, text = action.successText, reloads = action.reloads] {
            if (!self) return;
            self->_busyRows->erase(row);
            self->tellSuccess(text);
            if (reloads) self->_reload();
            else self->_list->list()->viewport()->update();
        },
        [self, row, run](std::exception_ptr error) {
            if (!self) return;
            // A failure also frees the row, so the entry can be tried again, and the list is only
            // repainted, not loaded again.
            self->_busyRows->erase(row);
            self->_list->list()->viewport()->update();
            try {
                std::rethrow_exception(error);
            } catch (const ListActionDeclined &) {
                return;
            } catch (...) {
            }
            self->tellFailure(error);
        });
}

// Reached by a right click and by the release on a row's menu button, both with a position in
// viewport coordinates.
void ListPage::_openMenu(const QPoint &at) {
    const QModelIndex index = _list->list()->indexAt(at);
    if (!index.isValid() || index.data(PagedListModel::FooterRole).toBool()) return;
    const int row = index.row();
    const std::vector<ListAction> actions = actionsOf(row);
    if (actions.empty() || rowBusy(row)) return;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("rowMenu"));
    // popup returns at once, so the menu has to outlive this call and deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const ListAction &action : actions) {
        // The entry is captured by value because the vector of actions is gone by the time one is
        // chosen.
        connect(menu->addAction(action.label), &QAction::triggered, this, [this, row, action] { runAction(row, action); });
    }
    menu->popup(_list->list()->viewport()->mapToGlobal(at));
}

// Choosing the current value loads again, unlike setSearch and setChoice. A value that no segment
// has is still used for the query, and the checked segment stays as it was.
void ListPage::setFilter(const QString &value) {
    _query->filter = value;
    if (_segments) {
        for (int i = 0; i < static_cast<int>(_listDecl.filters.size()); ++i) {
            if (_listDecl.filters[static_cast<std::size_t>(i)].value == value) {
                if (QAbstractButton *button = _segments->button(i)) button->setChecked(true);
            }
        }
    }
    _reload();
}

// An active record gives an empty chip text, which means no chip; roles not handled here give an
// invalid QVariant.
QVariant ListRows::lookupRow(const std::string &name, bool active, int role) {
    switch (role) {
    case Qt::DisplayRole:
    case ListRole::title: return QString::fromStdString(name);
    case ListRole::chip: return active ? QString() : PageTexts::pageStopped();
    default: return {};
    }
}

void ListPage::_openRow(const QModelIndex &index) {
    if (!_listDecl.open || !_go || index.data(PagedListModel::FooterRole).toBool()) return;
    if (rowBusy(index.row())) return;
    const auto *model = _list->model();
    if (index.row() >= model->dataRows()) return;
    const std::string route = _listDecl.open(model->rowAt(index.row()));
    if (route.empty()) return;
    // With no reload wanted the route is opened plainly, and nothing waits for the page to close.
    if (_listDecl.rowReload == ListReload::never) {
        _go(route);
    } else {
        openOver(route, _listDecl.rowReload);
    }
}

void ListPage::openOver(const std::string &route, ListReload reload) {
    if (!_go) return;
    QPointer<ListPage> self = this;
    pushForResult(this, _go, route, [self, reload](bool closedWithResult) {
        // For onResult, closing without a result leaves the list and its scroll position alone;
        // always reloads in both cases.
        const bool again = reload == ListReload::always || (reload == ListReload::onResult && closedWithResult);
        if (self && again) self->refresh();
    });
}

}  // namespace kelu
