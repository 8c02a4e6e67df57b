/*
 * Turns page answers into changes of a flat Qt list model. reload and loadMoreNear set their flags
 * and hand a task to the launcher; a successful answer changes the rows between Qt's begin and end
 * calls, then the page numbers and flags, and ends with stateChanged. shows and footer store
 * nothing: they are worked out from that state, so it must be up to date before the signal goes
 * out.
 */
#include "presentation/kit/paged_list_model.h"

#include "core/l10n/kit_texts.h"
#include "presentation/kit/task_launcher.h"

#include <QSize>

namespace kelu {

namespace {
// One key for every request of the list: a newer request supersedes any older one.
const QString kRequest = QStringLiteral("page");
constexpr int kFooterHeight = 48;
}  // namespace

PagedListModel::PagedListModel(Loader loader, Presenter presenter, int pageSize, QObject *parent)
    : QAbstractListModel(parent), _loader(std::move(loader)), _presenter(std::move(presenter)),
      _pageSize(pageSize), _launcher(new TaskLauncher(this, QStringLiteral("paged list"))) {}

void PagedListModel::reload() {
    beginResetModel();
    _rows.clear();
    _currentPage = 1;
    _loadingFirst = true;
    // A next page still on its way is superseded by this request.
    _loadingMore = false;
    _failed = false;
    _error.clear();
    endResetModel();
    emit stateChanged();
    _launcher->start(
        _loader(1),
        [this](Page page) {
            beginResetModel();
            _rows = std::move(page.rows);
            _currentPage = page.currentPage;
            _lastPage = page.lastPage;
            _loadingFirst = false;
            endResetModel();
            emit stateChanged();
        },
        [this](std::exception_ptr error) {
            // The rows were cleared before the request, so shows now gives the error.
            _failed = true;
            _error = TaskLauncher::messageOf(error, KitTexts::kitLoadFailed());
            _loadingFirst = false;
            emit stateChanged();
        },
        kRequest);
}

bool PagedListModel::loadMoreNear(int offset, int maximum) {
    // With a maximum of 1000 an offset of 700 asks and 699 does not. A list too short to scroll
    // has maximum 0, so offset 0 passes as well.
    if (offset < maximum - kLoadMoreWithin || _loadingMore || _loadingFirst || _currentPage >= _lastPage) {
        return false;
    }
    _loadingMore = true;
    const int next = static_cast<int>(_currentPage + 1);
    _launcher->start(
        _loader(next),
        [this](Page page) {
            const int first = static_cast<int>(_rows.size());
            if (!page.rows.empty()) {
                // The new rows go in before the footer: with 20 rows held and 20 arriving, rows 20
                // to 39 are inserted and the footer moves from 20 to 40.
                beginInsertRows({}, first, first + static_cast<int>(page.rows.size()) - 1);
                for (std::any &row : page.rows) _rows.push_back(std::move(row));
                endInsertRows();
            }
            // A slot on rowsInserted has already run with the old page numbers; _footerChanged
            // announces the new ones.
            _currentPage = page.currentPage;
            _lastPage = page.lastPage;
            _loadingMore = false;
            _footerChanged();
        },
        // A failed next page says nothing: the next movement near the end asks again.
        [this](std::exception_ptr) { _loadingMore = false; },
        kRequest);
    return true;
}

PagedListModel::Shows PagedListModel::shows() const {
    if (_loadingFirst && _rows.empty()) return Shows::skeleton;
    if (_failed && _rows.empty()) return Shows::error;
    if (!_rows.empty()) return Shows::rows;
    return Shows::empty;
}

PagedListModel::Footer PagedListModel::footer() const {
    if (_currentPage < _lastPage) return Footer::spinner;
    // With a page size of 20, 20 rows give no end text and 21 do.
    if (dataRows() > _pageSize) return Footer::endText;
    return Footer::none;
}

int PagedListModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid() || _rows.empty()) return 0;
    return dataRows() + 1;
}

QVariant PagedListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    // The footer is the index just past the stored rows, so it must be answered before _rows is
    // read.
    const bool isFooter = index.row() == dataRows();
    if (role == FooterRole) return isFooter;
    if (isFooter) return role == Qt::SizeHintRole ? QVariant(QSize(0, kFooterHeight)) : QVariant();
    return _presenter ? _presenter(_rows[static_cast<std::size_t>(index.row())], index.row(), role) : QVariant();
}

void PagedListModel::_footerChanged() {
    const QModelIndex last = index(dataRows());
    emit dataChanged(last, last);
    emit stateChanged();
}

}  // namespace kelu
