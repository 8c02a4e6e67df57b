// setUpTileGrid: a list view set to show its model's rows as tiles in a scrolling grid, one view
// for any number of tiles: left to right and wrapping, every tile the grid's size and kept in its
// place, none selected, scrolled by the pixel, without a frame, the delegate told where the
// pointer is, the viewport leaving the background to the widget behind it.
#pragma once

class QAbstractItemDelegate;
class QAbstractItemModel;
class QListView;

namespace kelu {

void setUpTileGrid(QListView *view, QAbstractItemModel *model, QAbstractItemDelegate *delegate);

}  // namespace kelu
