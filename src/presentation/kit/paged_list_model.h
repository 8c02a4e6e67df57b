// PagedListModel: the rows of a paged server list and its rules, with no pixels. It loads page
// 1 (reload), appends the next page when asked near the end (loadMoreNear), and tells the view
// what to show (skeleton, error, rows or empty) and what the footer says. Only the latest
// request's answer is applied: a reload drops the answer of a page still on its way.
//
// The rows are held type-erased; `PagedListModel::source<T>` turns a typed page loader
// (page number to Paginated<T>) into the model's loader, and `row<T>(i)` gives a row back.
// The model has one more row than it holds data rows while it shows rows: the footer.
#pragma once

#include "core/utils/paginated.h"

#include <QAbstractListModel>
#include <QCoro/QCoroTask>
#include <QString>

#include <any>
#include <cstdint>
#include <functional>
#include <vector>

namespace kelu {

class TaskLauncher;

class PagedListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // How near the end (in pixels of scroll) the next page is asked for.
    static constexpr int kLoadMoreWithin = 300;
    static constexpr int FooterRole = Qt::UserRole + 1000;

    struct Page {
        std::vector<std::any> rows;
        std::int64_t currentPage = 1;
        std::int64_t lastPage = 1;
    };
    using Loader = std::function<QCoro::Task<Page>(int page)>;
    // What a data row shows for a role (Qt::DisplayRole and the screen's own roles).
    using Presenter = std::function<QVariant(const std::any &row, int index, int role)>;

    enum class Shows { skeleton, error, rows, empty };
    enum class Footer { none, spinner, endText };

    PagedListModel(Loader loader, Presenter presenter, int pageSize, QObject *parent = nullptr);

    template <typename T>
    static Loader source(std::function<QCoro::Task<Paginated<T>>(int)> load) {
        return [load](int page) { return _adapt<T>(load, page); };
    }
    template <typename T>
    const T &row(int index) const { return std::any_cast<const T &>(_rows.at(static_cast<std::size_t>(index))); }
    const std::any &rowAt(int index) const { return _rows.at(static_cast<std::size_t>(index)); }

    // Load page 1 afresh: the rows are cleared at once and the skeleton shows.
    void reload();
    // The load-more check of one scroll movement: asks for the next page when the offset is
    // within kLoadMoreWithin of the end and nothing is loading and pages remain.
    bool loadMoreNear(int offset, int maximum);

    Shows shows() const;
    Footer footer() const;
    // The error view's text: the server's message, or the fixed text for any other failure.
    QString errorText() const { return _error; }
    int dataRows() const { return static_cast<int>(_rows.size()); }
    std::int64_t currentPage() const { return _currentPage; }
    std::int64_t lastPage() const { return _lastPage; }
    bool loadingFirst() const { return _loadingFirst; }
    bool loadingMore() const { return _loadingMore; }
    int pageSize() const { return _pageSize; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

signals:
    // Any change of what the view shows or of the footer.
    void stateChanged();

private:
    template <typename T>
    static QCoro::Task<Page> _adapt(std::function<QCoro::Task<Paginated<T>>(int)> load, int page) {
        Paginated<T> reply = co_await load(page);
        Page out;
        out.rows.reserve(reply.data.size());
        for (T &row : reply.data) out.rows.emplace_back(std::move(row));
        out.currentPage = reply.currentPage;
        out.lastPage = reply.lastPage;
        co_return out;
    }
    void _footerChanged();

    Loader _loader;
    Presenter _presenter;
    int _pageSize;
    TaskLauncher *_launcher;
    std::vector<std::any> _rows;
    std::int64_t _currentPage = 1;
    std::int64_t _lastPage = 1;
    bool _loadingFirst = false;
    bool _loadingMore = false;
    bool _failed = false;
    QString _error;
};

}  // namespace kelu
