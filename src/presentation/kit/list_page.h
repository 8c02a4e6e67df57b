// ListPage: a back-office list screen declared, not written. A ListPageDecl names the page (its
// title and view right), the filters (a row of segments over the list; the first is chosen at
// start), the search (the debounced, trimmed search field, when it has a hint), the drop-down
// choices, the loader (a page number and the query: the chosen filter, the search and the
// choices, to one page of rows), what a row shows by role, the delegate that paints a row (the
// kit's card row by default), the route a row opens (and whether the list loads again when the
// page it opened closes), the row menu (right click; each entry
// shown with its right) and the create action (a button, and Ctrl+N, shown with its right).
// Everything else is the kit's: the lock, the paged list over PagedListModel with its skeleton,
// error, empty and footer states, the reload from page 1 on a change of the query, after a row
// action that ended well, F5 and refresh(); a row whose action runs is drawn busy and takes no
// second action. Every load carries the query it was made for; the answer of a load whose
// query changed since is dropped.
//
// The `ListRows` helpers turn typed declarations (a REST model's loader, its row text) into the
// decl's members.
#pragma once

#include "core/utils/paginated.h"
#include "presentation/kit/page.h"
#include "presentation/kit/paged_list_model.h"

#include <QModelIndex>

#include <any>
#include <map>
#include <set>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAbstractItemDelegate;
class QButtonGroup;
class QPushButton;

namespace kelu {

class DebouncedSearch;
class ListPage;
class PagedListController;
class PagedListView;

// The roles the kit's card row paints: the main line, a second line shown when not empty, and
// a grey chip in front when not empty.
namespace ListRole {
// menu: whether the row shows its menu button (it has entries the session may use).
enum : int { title = Qt::UserRole + 1, subtitle, chip, busy, menu };
}

// One segment of the filter row: its label and the value the loader gets (empty: no filter).
struct ListFilter {
    QString label;
    QString value;
};

// A drop-down over the list: its key in the query, its label and its items (the first is chosen
// at start).
struct ListChoice {
    std::string key;
    QString label;
    std::vector<ListFilter> items;
};

// What a load is for.
struct ListQuery {
    QString filter;
    QString search;
    std::map<std::string, QString> choices;
    bool operator==(const ListQuery &) const = default;
};

// How a row action that did not fail ended: it did its work, or it was declined (a question
// answered no, the page gone, or an outcome the action told itself), and then nothing more shows
// and the list stays as it is.
enum class ListActionEnd { done, declined };

// An entry of a row's menu: its label, the right it needs (empty: none) and the action, which
// ends done, declined or fails (the row is busy meanwhile; a done action reloads the list).
struct ListAction {
    QString label;
    std::string permission;
    std::function<QCoro::Task<ListActionEnd>(const std::any &row)> run;
    QString successText;
    // False for an action that only opens something (the list stays as it is).
    bool reloads = true;
};

// The create action: its button's label, the right it needs, and what it does.
struct ListCreate {
    QString label;
    std::string permission;
    std::function<void(ListPage &page)> run;
};

// When a page opened over the list (from a row, or by openOver) brings it back to page 1 as it
// closes: never, only when it closed with a result (a save), or whatever it did.
enum class ListReload { never, onResult, always };

struct ListPageDecl {
    PageDecl page;
    std::vector<ListFilter> filters;
    // The search field's hint; empty: no search.
    QString searchHint;
    std::vector<ListChoice> choices;
    std::function<QCoro::Task<PagedListModel::Page>(int page, ListQuery query)> load;
    int pageSize = 25;
    PagedListModel::Presenter rows;
    // Paints a row; none: the kit's card row.
    std::function<QAbstractItemDelegate *(QObject *parent)> delegate;
    // The route a row opens; none, or an empty route: the row does not react.
    std::function<std::string(const std::any &row)> open;
    // Whether the list loads again once the page a row opened closes.
    ListReload rowReload = ListReload::never;
    // The row's menu entries.
    std::function<std::vector<ListAction>(const std::any &row)> menu;
    std::optional<ListCreate> create;
};

class ListPage : public Page {
    Q_OBJECT
public:
    // go: opens a route (a row's).
    ListPage(ListPageDecl decl, std::optional<AppSession> session, std::function<void(const std::string &)> go,
             QWidget *parent = nullptr);

    // The chosen filter's value; choosing one reloads the list.
    const QString &filter() const { return _query->filter; }
    void setFilter(const QString &value);
    // The query of the next load; a change reloads the list from page 1.
    const ListQuery &query() const { return *_query; }
    void setSearch(const QString &text);
    void setChoice(const std::string &key, const QString &value);
    // Opens a route over the list (through the page's `go`, awaiting the page's result); the
    // list loads again from page 1 when that page closes, as `reload` says.
    void openOver(const std::string &route, ListReload reload = ListReload::onResult);
    // The row's menu entries the session may use.
    std::vector<ListAction> actionsOf(int row) const;
    // Runs an entry of the row's menu: the row is busy until it ends.
    void runAction(int row, const ListAction &action);
    bool rowBusy(int row) const { return _busyRows->contains(row); }
    DebouncedSearch *search() const { return _search; }      // null without a search

    PagedListView *list() const { return _list; }            // null while locked
    PagedListController *controller() const { return _controller; }
    QButtonGroup *filters() const { return _segments; }      // null without filters
    QPushButton *createButton() const { return _create; }    // null without the action or its right

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<ListAction> _actionsFor(const std::any &row) const;
    void _openRow(const QModelIndex &index);
    void _openMenu(const QPoint &at);
    void _reload();

    ListPageDecl _listDecl;
    std::function<void(const std::string &)> _go;
    std::shared_ptr<ListQuery> _query = std::make_shared<ListQuery>();
    std::shared_ptr<std::set<int>> _busyRows = std::make_shared<std::set<int>>();
    DebouncedSearch *_search = nullptr;
    PagedListController *_controller = nullptr;
    PagedListView *_list = nullptr;
    QButtonGroup *_segments = nullptr;
    QPushButton *_create = nullptr;
};

namespace ListRows {

// A paged loader of a REST model, given the page and the query.
template <typename T>
std::function<QCoro::Task<PagedListModel::Page>(int, ListQuery)>
pages(std::function<QCoro::Task<Paginated<T>>(int, ListQuery)> load) {
    return [load](int page, ListQuery query) {
        std::function<QCoro::Task<Paginated<T>>(int)> one = [load, query](int number) { return load(number, query); };
        return PagedListModel::source<T>(std::move(one))(page);
    };
}

template <typename T>
QCoro::Task<PagedListModel::Page> wholeListPage(std::function<QCoro::Task<std::vector<T>>()> load) {
    std::vector<T> rows = co_await load();
    PagedListModel::Page page;
    page.rows.reserve(rows.size());
    for (T &row : rows) page.rows.emplace_back(std::move(row));
    co_return page;
}

// A loader of a list the server gives whole: one page, whatever the query.
template <typename T>
std::function<QCoro::Task<PagedListModel::Page>(int, ListQuery)> whole(std::function<QCoro::Task<std::vector<T>>()> load) {
    return [load](int, ListQuery) { return wholeListPage<T>(load); };
}

// What a row of a REST model shows by role.
template <typename T>
PagedListModel::Presenter roles(std::function<QVariant(const T &row, int role)> present) {
    return [present](const std::any &row, int, int role) { return present(std::any_cast<const T &>(row), role); };
}

// What a row of a lookup list shows (a named record that may be stopped): the name as its
// title, and the grey "stopped" chip while it is not active.
QVariant lookupRow(const std::string &name, bool active, int role);

// The route a row of a REST model opens.
template <typename T>
std::function<std::string(const std::any &)> opens(std::function<std::string(const T &row)> route) {
    return [route](const std::any &row) { return route(std::any_cast<const T &>(row)); };
}

}  // namespace ListRows

}  // namespace kelu
