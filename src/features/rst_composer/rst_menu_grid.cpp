/*
 * Shows the menu as a scrolling grid whose tile size follows the viewport's width. Resize and show
 * events lead to _relayout, which gets a size from tileFor, hands it to the delegate and lays the
 * items out again. A click becomes tapped with the row, and the image loader's signals repaint the
 * viewport.
 */
#include "features/rst_composer/rst_menu_grid.h"

#include "features/rst_composer/rst_menu_model.h"
#include "features/rst_composer/rst_product_tile_delegate.h"

#include "presentation/kit/fade_repaint.h"
#include "presentation/kit/image_loader.h"
#include "presentation/kit/tile_grid_view.h"

#include <QListView>
#include <QScrollBar>
#include <QEvent>
#include <QVBoxLayout>

#include <cmath>

namespace kelu {

// _fade is built from _view's viewport, so _view has to stay declared before _fade in the class.
// Its time is the delegate's kFadeMs plus 20, so that the last repaint comes after the fade has
// ended.
RstMenuGrid::RstMenuGrid(const QString &unavailableText, ImageCache *images, QWidget *parent)
    : QWidget(parent), _model(new RstMenuModel(this)), _delegate(new RstProductTileDelegate(unavailableText, this)),
      _images(new ImageLoader(images, 400, this)), _view(new QListView(this)),
      _fade(new FadeRepaint(_view->viewport(), RstProductTileDelegate::kFadeMs + 20, this)) {
    setObjectName(QStringLiteral("rstMenuGrid"));
    _delegate->setImageLoader(_images);
    _view->setObjectName(QStringLiteral("rstMenuTiles"));
    setUpTileGrid(_view, _model, _delegate);
    _view->verticalScrollBar()->setSingleStep(24);
    auto *layout = new QVBoxLayout(this);
    // Half the spacing here plus the half around each tile gives the full 12 px at the edges too.
    layout->setContentsMargins(kSpacing / 2, kSpacing / 2, kSpacing / 2, kSpacing / 2);
    layout->addWidget(_view);
    // The viewport narrows when its scroll bar comes: the columns follow it.
    _view->viewport()->installEventFilter(this);
    connect(_view, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid()) emit tapped(index.row());
    });
    // A picture that came fades in: the tiles are painted again until it is whole.
    connect(_images, &ImageLoader::loaded, _fade, &FadeRepaint::restart);
    connect(_images, &ImageLoader::failedToLoad, _view->viewport(), qOverload<>(&QWidget::update));
}

QSize RstMenuGrid::tileFor(int width) {
    // Each tile takes its spacing around it (half on each side).
    const int usable = std::max(width, kMaxTileWidth / 2);
    // Rounding up keeps a tile from passing its maximum. Width 800: 800 / 212 gives 4 columns, 800
    // / 4 - 12 - 1 = 187 wide, 187 / 0.92 = 203 high. The 1 px less keeps the four cells of 199
    // (796) within the width, so the last column does not wrap.
    const int columns = std::max(1, int(std::ceil(double(usable) / (kMaxTileWidth + kSpacing))));
    const int tileWidth = std::min(kMaxTileWidth, usable / columns - kSpacing - 1);
    return {std::max(tileWidth, 60), int(std::lround(std::max(tileWidth, 60) / kAspect))};
}

QSize RstMenuGrid::tileSize() const { return _delegate->tileSize(); }

void RstMenuGrid::_relayout() {
    const int width = _view->viewport()->width() - 1;
    const QSize tile = tileFor(width);
    // An unchanged size stops here, so a resize that the layout itself causes does not start
    // another layout.
    if (tile == _delegate->tileSize()) return;
    _delegate->setTileSize(tile);
    _view->setGridSize(tile + QSize(kSpacing, kSpacing));
    _view->doItemsLayout();
}

bool RstMenuGrid::eventFilter(QObject *watched, QEvent *event) {
    if (watched == _view->viewport() && event->type() == QEvent::Resize) _relayout();
    // The resize is only watched: the viewport still gets it.
    return QWidget::eventFilter(watched, event);
}

void RstMenuGrid::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    _relayout();
}

void RstMenuGrid::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    _relayout();
}

}  // namespace kelu
