/*
 * Maps the model's state onto a stack of four pages and keeps a live widget in the list's footer
 * row. Model signals drive it: stateChanged picks the page through _apply, while resets and
 * insertions go to _placeFooter. Scroll and wheel movements run the other way, through
 * _checkNearEnd into loadMoreNear. The retry button, F5, a pull and the controller all end in the
 * model's reload.
 */
#include "presentation/kit/paged_list_view.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/font_scale.h"

#include "presentation/kit/pull_to_refresh.h"

#include "core/l10n/kit_texts.h"
#include "presentation/kit/paged_list_controller.h"
#include "presentation/kit/state_views.h"
#include "presentation/navigation/busy_spinner.h"
#include "presentation/navigation/desk_command_scope.h"

#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kelu {

namespace {

// The empty state's block: 60 % of the list's height, in a page that can still scroll.
constexpr double kEmptyShare = 0.6;

// Builds a fresh footer for one state and stores that state in the "footer" property. _apply and
// _placeFooter compare the property with the model's footer to see whether the widget is out of
// date. For Footer::none the box stays empty but still fills the row.
QWidget *footerWidget(PagedListModel::Footer footer) {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("pagedListFooter"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, AppSpace::s, 0, AppSpace::s);
    if (footer == PagedListModel::Footer::spinner) {
        layout->addWidget(new BusySpinner(24), 0, Qt::AlignCenter);
    } else if (footer == PagedListModel::Footer::endText) {
        auto *text = new QLabel(KitTexts::noMoreResults());
        text->setObjectName(QStringLiteral("noMoreResults"));
        QFont font = text->font();
        scaleFont(font, 0.9);
        text->setFont(font);
        layout->addWidget(text, 0, Qt::AlignCenter);
    }
    box->setProperty("footer", static_cast<int>(footer));
    return box;
}

}  // namespace

PagedListView::PagedListView(PagedListModel *model, PagedListController *controller,
                             const QString &emptyText, const QIcon &emptyIcon, QWidget *parent)
    : QWidget(parent), _model(model), _stack(new QStackedWidget), _skeleton(new SkeletonList(6)),
      _errorView(new ErrorRetryView(QString(), [this] { _model->reload(); })),
      _emptyArea(new QScrollArea), _emptyView(new EmptyView(emptyText, emptyIcon)), _list(new QListView) {
    setObjectName(QStringLiteral("pagedList"));
    // From here on the model lives and dies with this widget.
    _model->setParent(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // F5 reloads the list of the page on top.
    layout->addWidget(new DeskCommandScope(DeskCommand::refresh, [this] { _model->reload(); }, _stack));

    _list->setObjectName(QStringLiteral("pagedRows"));
    // Set before this view connects to the same model signals further down. Qt calls slots in the
    // order of connection, so the list has dealt with a reset or insertion by the time
    // _placeFooter puts a widget into it.
    _list->setModel(_model);
    _list->setSpacing(AppSpace::hair);
    // Makes the scroll bar count pixels, the unit loadMoreNear measures its distance in.
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Data rows and the footer differ in height, so the list must ask for each size.
    _list->setUniformItemSizes(false);
    // The rows are cards as wide as the list: they never scroll sideways.
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setResizeMode(QListView::Adjust);
    _list->setFrameShape(QFrame::NoFrame);
    _list->viewport()->installEventFilter(this);
    connect(_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { _checkNearEnd(); });
    // Pulling the rows, or the empty block, down reloads from page 1.
    connect(new PullToRefresh(_list), &PullToRefresh::pulled, this, [this] { _model->reload(); });
    connect(new PullToRefresh(_emptyArea), &PullToRefresh::pulled, this, [this] { _model->reload(); });

    auto *emptyPage = new QWidget;
    auto *emptyLayout = new QVBoxLayout(emptyPage);
    emptyLayout->addWidget(_emptyView);
    emptyLayout->addStretch();
    _emptyArea->setWidget(emptyPage);
    _emptyArea->setWidgetResizable(true);
    _emptyArea->setFrameShape(QFrame::NoFrame);

    _stack->addWidget(_skeleton);
    _stack->addWidget(_errorView);
    _stack->addWidget(_list);
    _stack->addWidget(_emptyArea);

    connect(_model, &PagedListModel::stateChanged, this, &PagedListView::_apply);
    connect(_model, &QAbstractItemModel::modelReset, this, &PagedListView::_placeFooter);
    connect(_model, &QAbstractItemModel::rowsInserted, this, &PagedListView::_placeFooter);
    setController(controller);
    // The model has sent no signal to this view yet, so the first page is chosen by hand.
    _apply();
}

void PagedListView::setController(PagedListController *controller) {
    // Without this the former controller would go on reloading the list. The pointer is a
    // QPointer, so a controller destroyed meanwhile reads as null here, and passing null just
    // leaves the list without one.
    if (_controller) disconnect(_controller, nullptr, this, nullptr);
    _controller = controller;
    if (_controller) {
        connect(_controller, &PagedListController::refreshRequested, this, [this] { _model->reload(); });
    }
}

QWidget *PagedListView::current() const { return _stack->currentWidget(); }

void PagedListView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Only the first show loads; coming back to the page later keeps the rows and the scroll
    // position.
    if (_started) return;
    _started = true;
    _model->reload();
}

void PagedListView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // A view 500 pixels high gives the empty block 300.
    _emptyView->setFixedHeight(static_cast<int>(height() * kEmptyShare));
}

bool PagedListView::eventFilter(QObject *watched, QEvent *event) {
    // A wheel turn is a scroll movement even when the bar is already at its end.
    if (watched == _list->viewport() && event->type() == QEvent::Wheel) _checkNearEnd();
    return QWidget::eventFilter(watched, event);
}

void PagedListView::_apply() {
    switch (_model->shows()) {
    case PagedListModel::Shows::skeleton: _stack->setCurrentWidget(_skeleton); break;
    case PagedListModel::Shows::error:
        _errorView->messageLabel()->setText(_model->errorText());
        _stack->setCurrentWidget(_errorView);
        break;
    case PagedListModel::Shows::rows: _stack->setCurrentWidget(_list); break;
    case PagedListModel::Shows::empty: _stack->setCurrentWidget(_emptyArea); break;
    }
    // Needed when the footer changes without a new place. After the last page arrives,
    // rowsInserted still saw the spinner's state; the stateChanged that follows finds the end text
    // wanted and swaps the widget.
    if (_footer && _footer->property("footer").toInt() != static_cast<int>(_model->footer())) _placeFooter();
}

void PagedListView::_placeFooter() {
    // Without data rows the model has no footer row to hold a widget.
    if (_model->dataRows() == 0) return;
    const QModelIndex last = _model->index(_model->dataRows());
    // Both tests are needed: the widget must still sit at the present last index, which a reset
    // undoes, and must show the present state. An insertion above the footer moves it along with
    // its row, so it can then be kept.
    if (_footer && _list->indexWidget(last) == _footer &&
        _footer->property("footer").toInt() == static_cast<int>(_model->footer())) {
        return;
    }
    QWidget *footer = footerWidget(_model->footer());
    _list->setIndexWidget(last, footer);  // the list deletes the entry it replaces
    _footer = footer;
}

void PagedListView::_checkNearEnd() {
    // The bar belongs to the row list, so its values mean nothing while another page of the stack
    // shows.
    if (_model->shows() != PagedListModel::Shows::rows) return;
    const QScrollBar *bar = _list->verticalScrollBar();
    _model->loadMoreNear(bar->value(), bar->maximum());
}

}  // namespace kelu
