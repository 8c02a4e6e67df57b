/*
 * Configures a list view as a grid of tiles; the view takes ownership of neither model nor
 * delegate, so the caller keeps both alive.
 */
#include "presentation/kit/tile_grid_view.h"

#include <QListView>

namespace kelu {

void setUpTileGrid(QListView *view, QAbstractItemModel *model, QAbstractItemDelegate *delegate) {
    view->setModel(model);
    view->setItemDelegate(delegate);
    view->setViewMode(QListView::IconMode);
    view->setFlow(QListView::LeftToRight);
    view->setWrapping(true);
    view->setResizeMode(QListView::Adjust);
    // Icon mode on its own would let the user drag items about.
    view->setMovement(QListView::Static);
    // The view may apply one item's size to all, so the delegate must give every row the same
    // size.
    view->setUniformItemSizes(true);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setFrameShape(QFrame::NoFrame);
    view->setMouseTracking(true);
    view->viewport()->setAutoFillBackground(false);
}

}  // namespace kelu
