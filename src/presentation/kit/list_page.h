// ListPage: a back-office list screen declared, not written. A ListPageDecl names the page (its
// title and view right), the filters (a row of segments over the list; the first is chosen at
// start), the loader (a page number and the chosen filter's value to one page of rows), what a
// row shows by role, the delegate that paints a row (the kit's card row by default), the route a
// row opens and the create action (a button, and Ctrl+N, shown with its right). Everything else
// is the kit's: the lock, the paged list over PagedListModel with its skeleton, error, empty and
// footer states, the reload on a filter change, F5 and refresh().
//
// The `ListRows` helpers turn typed declarations (a REST model's loader, its row text) into the
// decl's members.
#pragma once

#include "core/utils/paginated.h"
#include "presentation/kit/page.h"
#include "presentation/kit/paged_list_model.h"

#include <QModelIndex>

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAbstractItemDelegate;
class QButtonGroup;
class QPushButton;

namespace kelu {

class ListPage;
class PagedListController;
class PagedListView;

// The roles the kit's card row paints: the main line, a second line shown when not empty, and
// a grey chip in front when not empty.
namespace ListRole {
enum : int { title = Qt::UserRole + 1, subtitle, chip };
}

// One segment of the filter row: its label and the value the loader gets (empty: no filter).
struct ListFilter {
    QString label;
    QString value;
};

// The create action: its button's label, the right it needs, and what it does.
struct ListCreate {
    QString label;
    std::string permission;
    std::function<void(ListPage &page)> run;
};

struct ListPageDecl {
    PageDecl page;
    std::vector<ListFilter> filters;
    std::function<QCoro::Task<PagedListModel::Page>(int page, QString filter)> load;
    int pageSize = 25;
    PagedListModel::Presenter rows;
    // Paints a row; none: the kit's card row.
    std::function<QAbstractItemDelegate *(QObject *parent)> delegate;
    // The route a row opens; none, or an empty route: the row does not react.
    std::function<std::string(const std::any &row)> open;
    std::optional<ListCreate> create;
};

class ListPage : public Page {
    Q_OBJECT
public:
    // go: opens a route (a row's).
    ListPage(ListPageDecl decl, std::optional<AppSession> session, std::function<void(const std::string &)> go,
             QWidget *parent = nullptr);

    // The chosen filter's value; choosing one reloads the list.
    const QString &filter() const { return *_filter; }
    void setFilter(const QString &value);

    PagedListView *list() const { return _list; }            // null while locked
    PagedListController *controller() const { return _controller; }
    QButtonGroup *filters() const { return _segments; }      // null without filters
    QPushButton *createButton() const { return _create; }    // null without the action or its right

private:
    void _openRow(const QModelIndex &index);

    ListPageDecl _listDecl;
    std::function<void(const std::string &)> _go;
    std::shared_ptr<QString> _filter = std::make_shared<QString>();
    PagedListController *_controller = nullptr;
    PagedListView *_list = nullptr;
    QButtonGroup *_segments = nullptr;
    QPushButton *_create = nullptr;
};

namespace ListRows {

// A paged loader of a REST model, given the page and the filter's value.
template <typename T>
std::function<QCoro::Task<PagedListModel::Page>(int, QString)>
pages(std::function<QCoro::Task<Paginated<T>>(int, QString)> load) {
    return [load](int page, QString filter) {
        std::function<QCoro::Task<Paginated<T>>(int)> one = [load, filter](int number) { return load(number, filter); };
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

// A loader of a list the server gives whole: one page, whatever the filter.
template <typename T>
std::function<QCoro::Task<PagedListModel::Page>(int, QString)> whole(std::function<QCoro::Task<std::vector<T>>()> load) {
    return [load](int, QString) { return wholeListPage<T>(load); };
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
