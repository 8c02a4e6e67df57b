/*
 * Shows products as picture tiles and tells a tap from a long press of the same mouse button. A
 * text label and a list view share one stack; new products decide which of them is on top, and new
 * products, a resize or new column settings all recompute the tile size. The event filter on the
 * viewport sees the mouse before the view does: a press starts the hold timer, and movement or
 * release stops it. If the timer runs out first, the picture viewer opens and the coming release
 * is swallowed, so no tap follows it.
 */
#include "features/till/sale_items_grid.h"

#include "core/l10n/sale_texts.h"
#include "features/till/product_list_model.h"
#include "features/till/product_tile_delegate.h"
#include "presentation/kit/fade_repaint.h"
#include "presentation/kit/image_loader.h"
#include "presentation/kit/image_viewer.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/kit/tile_grid_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QStyleHints>

#include <QLabel>
#include <QListView>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedLayout>

#include <algorithm>
#include <cmath>

namespace kelu {

namespace {
// Tile pictures are kept no larger than this (a tile is some 165 px wide).
constexpr int kTilePictureSide = 480;
}  // namespace

SaleItemsGrid::SaleItemsGrid(QWidget *parent)
    : QWidget(parent), _model(new ProductListModel(this)), _delegate(new ProductTileDelegate(this)),
      _view(new QListView), _empty(new QLabel(SaleTexts::orderEmpty())), _stack(new QStackedLayout(this)),
      _launcher(new TaskLauncher(this, QStringLiteral("image viewer"))),
      _fade(new FadeRepaint(_view->viewport(), ProductTileDelegate::kFadeMs + 20, this)) {
    _view->setObjectName(QStringLiteral("saleItemsGrid"));
    setUpTileGrid(_view, _model, _delegate);
    _view->setFocusPolicy(Qt::NoFocus);
    _empty->setObjectName(QStringLiteral("muted"));
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setWordWrap(true);
    _stack->addWidget(_empty);
    _stack->addWidget(_view);
    _makeLoaders(nullptr);
    // An item view gets its mouse events through its viewport, so a filter on the view itself
    // would miss them.
    _view->viewport()->installEventFilter(this);
    _hold.setSingleShot(true);
    _hold.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    connect(&_hold, &QTimer::timeout, this, &SaleItemsGrid::_onLongPress);
    // The row is looked up in the model at the moment of the click; a row without a product emits
    // nothing.
    connect(_view, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (const Product *product = _model->productAt(index.row())) emit tapped(*product);
    });
}

// Replaces both loaders as a pair, since each is bound to its cache when it is made. On the first
// call both pointers are null and the deletes do nothing. Deleting a loader also ends its
// connection, so the delegate and the repaint handler must be attached to the new one here.
void SaleItemsGrid::_makeLoaders(ImageCache *cache) {
    delete _tileImages;
    delete _viewerImages;
    _tileImages = new ImageLoader(cache, kTilePictureSide, this);
    _viewerImages = new ImageLoader(cache, 0, this);
    _delegate->setImageLoader(_tileImages);
    // While a picture fades in, its tiles are painted again each frame.
    connect(_tileImages, &ImageLoader::loaded, this, [this] {
        _fade->restart();
        _view->viewport()->update();
    });
}

void SaleItemsGrid::setImageCache(ImageCache *cache) {
    _makeLoaders(cache);
    _view->viewport()->update();
}

bool SaleItemsGrid::eventFilter(QObject *watched, QEvent *event) {
    if (watched != _view->viewport()) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Cleared for any button, so a flag left by a press whose release did not arrive here
        // cannot swallow a later release.
        _longPressed = false;
        if (mouse->button() != Qt::LeftButton) break;
        // The index is persistent: it follows its row if the model changes during the hold and
        // turns invalid if the row goes, which _onLongPress checks.
        _pressed = _view->indexAt(mouse->position().toPoint());
        _pressAt = mouse->position().toPoint();
        if (_pressed.isValid()) _hold.start();
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A small tremble of the hand does not end the hold. With a drag distance of 10, a move by
        // (5, 5) has length 10 and keeps it, while (6, 5) has length 11 and stops it.
        if (_hold.isActive() && (mouse->position().toPoint() - _pressAt).manhattanLength() >
                                    QApplication::startDragDistance()) {
            _hold.stop();
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        _hold.stop();
        if (_longPressed) {
            // The press opened the picture: its release is no tap.
            _longPressed = false;
            return true;
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void SaleItemsGrid::_onLongPress() {
    if (!_pressed.isValid()) return;
    const QString url = _pressed.data(ProductListModel::PictureRole).toString();
    // Without a picture a long press is an ordinary tap.
    if (url.isEmpty()) return;
    // Set only once a picture is known to exist. Without one the flag stays false, and the release
    // passes to the view as a click.
    _longPressed = true;
    const QString name = _pressed.data(Qt::DisplayRole).toString();
    const QString price = _pressed.data(ProductListModel::PriceTextRole).toString();
    _launcher->start(showImageViewer(this, name, url, price, _viewerImages), [] {});
    emit pictureOpened(url);
}

void SaleItemsGrid::setProducts(std::vector<Product> products) {
    _model->setProducts(std::move(products));
    // The count is read after the model has taken the list. The cast gives both branches the
    // common type QWidget pointer.
    _stack->setCurrentWidget(_model->rowCount() == 0 ? static_cast<QWidget *>(_empty) : _view);
    _relayout();
}

void SaleItemsGrid::setCurrencySymbol(const QString &symbol) { _model->setCurrencySymbol(symbol); }
void SaleItemsGrid::setLanguage(const QString &languageCode) { _model->setLanguage(languageCode); }

void SaleItemsGrid::setStockBadges(bool on) {
    _delegate->setStockBadges(on);
    _view->viewport()->update();
}

void SaleItemsGrid::setColumns(int columns, std::optional<int> maxTileWidth) {
    _columns = std::max(1, columns);
    _maxTileWidth = maxTileWidth;
    _relayout();
}

int SaleItemsGrid::columnsFor(int width, int columns, std::optional<int> maxTileWidth) {
    if (!maxTileWidth || *maxTileWidth <= 0) return std::max(1, columns);
    // n tiles and n - 1 gaps: the least n with (width - (n - 1) * spacing) / n <= max.
    const double n = std::ceil(double(width + kSpacing) / double(*maxTileWidth + kSpacing));
    // With width 820, maximum 165 and spacing 10, 830 / 175 is 4.74, so 5 columns. Four would give
    // tiles of 197.5, above the maximum.
    return std::max(1, static_cast<int>(n));
}

QSize SaleItemsGrid::tileSize() const {
    const int width = _view->viewport()->width();
    const int columns = columnsFor(width, _columns, _maxTileWidth);
    // Each grid cell is a tile and the gap after it.
    const int tileWidth = std::max(40, width / columns - kSpacing);
    // For a width of 820 and 5 columns the cell is 164 and the tile 154 by 123, the height being
    // cut to a whole number. The floor of 40 keeps the size positive in a narrow viewport: 100
    // wide with 3 columns would leave only 23.
    return {tileWidth, static_cast<int>(tileWidth / kAspect)};
}

void SaleItemsGrid::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    _relayout();
}

void SaleItemsGrid::_relayout() {
    const QSize tile = tileSize();
    // The gap is already part of the grid size, so the view's own spacing stays at zero.
    _view->setSpacing(0);
    _delegate->setTileSize(tile);
    _view->setGridSize(QSize(tile.width() + kSpacing, tile.height() + kSpacing));
}

}  // namespace kelu
