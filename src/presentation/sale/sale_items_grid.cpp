/*
 * Lays products out as equal tiles in one list view and swaps in a text label when there are none.
 * The column settings and the viewport width determine the tile size, which _relayout hands to
 * both the delegate and the view's grid. Every change of products, columns or widget size goes
 * through _relayout, so the two stay in step.
 */
#include "presentation/sale/sale_items_grid.h"

#include "core/l10n/sale_texts.h"
#include "presentation/sale/product_list_model.h"
#include "presentation/sale/product_tile_delegate.h"

#include <QLabel>
#include <QListView>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedLayout>

#include <algorithm>
#include <cmath>

namespace kelu {

SaleItemsGrid::SaleItemsGrid(QWidget *parent)
    : QWidget(parent), _model(new ProductListModel(this)), _delegate(new ProductTileDelegate(this)),
      _view(new QListView), _empty(new QLabel(SaleTexts::orderEmpty())), _stack(new QStackedLayout(this)) {
    _view->setObjectName(QStringLiteral("saleItemsGrid"));
    _view->setModel(_model);
    _view->setItemDelegate(_delegate);
    _view->setViewMode(QListView::IconMode);
    _view->setFlow(QListView::LeftToRight);
    _view->setWrapping(true);
    _view->setResizeMode(QListView::Adjust);
    _view->setMovement(QListView::Static);
    // Equal sizes let the view measure one item instead of each, which keeps long lists quick.
    _view->setUniformItemSizes(true);
    _view->setSelectionMode(QAbstractItemView::NoSelection);
    _view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _view->setFrameShape(QFrame::NoFrame);
    _view->setMouseTracking(true);
    _view->setFocusPolicy(Qt::NoFocus);
    _view->viewport()->setAutoFillBackground(false);
    _empty->setObjectName(QStringLiteral("muted"));
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setWordWrap(true);
    // Adding the label and the view makes them children of this widget. The first one added is
    // current, so the empty text shows until setProducts runs.
    _stack->addWidget(_empty);
    _stack->addWidget(_view);
    connect(_view, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (const Product *product = _model->productAt(index.row())) emit tapped(*product);
    });
}

void SaleItemsGrid::setProducts(std::vector<Product> products) {
    _model->setProducts(std::move(products));
    // The cast gives both branches a common pointer type.
    _stack->setCurrentWidget(_model->rowCount() == 0 ? static_cast<QWidget *>(_empty) : _view);
    _relayout();
}

void SaleItemsGrid::setCurrencySymbol(const QString &symbol) { _model->setCurrencySymbol(symbol); }
void SaleItemsGrid::setLanguage(const QString &languageCode) { _model->setLanguage(languageCode); }

void SaleItemsGrid::setStockBadges(bool on) {
    _delegate->setStockBadges(on);
    // Setting the flag on the delegate does not repaint the view, so the visible tiles are redrawn
    // here.
    _view->viewport()->update();
}

void SaleItemsGrid::setColumns(int columns, std::optional<int> maxTileWidth) {
    _columns = std::max(1, columns);
    _maxTileWidth = maxTileWidth;
    _relayout();
}

int SaleItemsGrid::columnsFor(int width, int columns, std::optional<int> maxTileWidth) {
    // Without a positive maximum the fixed count applies, kept at 1 or more because tileSize
    // divides by it.
    if (!maxTileWidth || *maxTileWidth <= 0) return std::max(1, columns);
    // n tiles and n - 1 gaps: the least n with (width - (n - 1) * spacing) / n <= max.
    const double n = std::ceil(double(width + kSpacing) / double(*maxTileWidth + kSpacing));
    return std::max(1, static_cast<int>(n));
}

QSize SaleItemsGrid::tileSize() const {
    const int width = _view->viewport()->width();
    const int columns = columnsFor(width, _columns, _maxTileWidth);
    // Each grid cell is a tile and the gap after it.
    const int tileWidth = std::max(40, width / columns - kSpacing);
    return {tileWidth, static_cast<int>(tileWidth / kAspect)};
}

void SaleItemsGrid::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    _relayout();
}

void SaleItemsGrid::_relayout() {
    const QSize tile = tileSize();
    // The gap is already part of the grid cell, so the view adds none of its own.
    _view->setSpacing(0);
    _delegate->setTileSize(tile);
    _view->setGridSize(QSize(tile.width() + kSpacing, tile.height() + kSpacing));
}

}  // namespace kelu
