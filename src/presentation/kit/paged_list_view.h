// PagedListView: the one infinite list of the back office. Over a PagedListModel it shows a
// skeleton while page 1 loads, an error with a retry when it fails, an empty view (a block of
// 60 % of the height) when there is nothing, and otherwise the rows with one footer entry: a
// spinner while pages remain, "لا مزيد من النتائج" once more than one page was shown. Scrolling
// within 300 px of the end asks for the next page; the controller's refresh and F5 reload.
#pragma once

#include "presentation/kit/paged_list_model.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>
class QListView;
class QScrollArea;
class QStackedWidget;

namespace kelu {

class ErrorRetryView;
class EmptyView;
class PagedListController;

class PagedListView : public QWidget {
    Q_OBJECT
public:
    // The list takes the model as its child; it loads page 1 when it is first shown.
    PagedListView(PagedListModel *model, PagedListController *controller, const QString &emptyText,
                  const QIcon &emptyIcon, QWidget *parent = nullptr);

    PagedListModel *model() const { return _model; }
    QListView *list() const { return _list; }
    // The widget the list shows now (skeleton, error view, row list or empty view).
    QWidget *current() const;
    ErrorRetryView *errorView() const { return _errorView; }
    EmptyView *emptyView() const { return _emptyView; }
    // The footer entry after the last row (null while no rows show).
    QWidget *footer() const { return _footer; }
    // Moves the reload listener to another controller (the screen rebuilt the list with it).
    void setController(PagedListController *controller);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _apply();
    void _placeFooter();
    void _checkNearEnd();

    PagedListModel *_model;
    QPointer<PagedListController> _controller;
    QStackedWidget *_stack;
    QWidget *_skeleton;
    ErrorRetryView *_errorView;
    QScrollArea *_emptyArea;
    EmptyView *_emptyView;
    QListView *_list;
    QPointer<QWidget> _footer;
    bool _started = false;
};

}  // namespace kelu
