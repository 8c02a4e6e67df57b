// SaleItemsGrid: the product tiles of the till in a scrolling grid (one view over a model, so a
// group of any size needs no widget per product). Tiles keep a width-to-height ratio of 1.25 with
// 10 between them; the columns are either fixed or as many as keep each tile at most the given
// width. An empty list shows the empty-invoice text instead. A click on a tile emits tapped; a
// long press on a tile with a picture opens the picture in the image viewer (the display name
// as title, the price as subtitle) and adds nothing.
#pragma once

#include "data/db/tables/products.h"

#include <QPersistentModelIndex>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <vector>
class QLabel;
class QListView;
class QStackedLayout;

namespace kelu {

class FadeRepaint;
class ImageCache;
class ImageLoader;
class ProductListModel;
class ProductTileDelegate;
class TaskLauncher;

class SaleItemsGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 10;
    static constexpr double kAspect = 1.25;

    explicit SaleItemsGrid(QWidget *parent = nullptr);

    void setProducts(std::vector<Product> products);
    void setCurrencySymbol(const QString &symbol);
    void setLanguage(const QString &languageCode);
    void setStockBadges(bool on);
    // Either a fixed number of columns, or (when a maximum is given) as many as keep each tile
    // at most that wide.
    void setColumns(int columns, std::optional<int> maxTileWidth);

    // The number of columns and the tile size for a viewport width.
    static int columnsFor(int width, int columns, std::optional<int> maxTileWidth);
    QSize tileSize() const;

    // Where the pictures come from (null: the program's image cache).
    void setImageCache(ImageCache *cache);
    ImageLoader *tileImages() const { return _tileImages; }
    ImageLoader *viewerImages() const { return _viewerImages; }

    // Whether a press is being held long enough to count as a long press.
    bool holding() const { return _hold.isActive(); }

    ProductListModel *model() const { return _model; }
    QListView *view() const { return _view; }
    QLabel *emptyLabel() const { return _empty; }

signals:
    void tapped(const Product &product);
    void pictureOpened(const QString &url);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _relayout();
    void _makeLoaders(ImageCache *cache);
    void _onLongPress();

    ProductListModel *_model;
    ProductTileDelegate *_delegate;
    QListView *_view;
    QLabel *_empty;
    QStackedLayout *_stack;
    int _columns = 3;
    std::optional<int> _maxTileWidth;
    ImageLoader *_tileImages = nullptr;
    ImageLoader *_viewerImages = nullptr;
    TaskLauncher *_launcher;
    QTimer _hold;
    FadeRepaint *_fade;
    QPersistentModelIndex _pressed;
    QPoint _pressAt;
    bool _longPressed = false;
};

}  // namespace kelu
