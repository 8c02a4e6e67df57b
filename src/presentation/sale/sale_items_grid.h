// SaleItemsGrid: the product tiles of the till in a scrolling grid (one view over a model, so a
// group of any size needs no widget per product). Tiles keep a width-to-height ratio of 1.25 with
// 10 between them; the columns are either fixed or as many as keep each tile at most the given
// width. An empty list shows the empty-invoice text instead. A click on a tile emits tapped.
#pragma once

#include "data/db/tables/products.h"

#include <QWidget>

#include <optional>
#include <vector>
class QLabel;
class QListView;
class QStackedLayout;

namespace kelu {

class ProductListModel;
class ProductTileDelegate;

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

    ProductListModel *model() const { return _model; }
    QListView *view() const { return _view; }
    QLabel *emptyLabel() const { return _empty; }

signals:
    void tapped(const Product &product);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _relayout();

    ProductListModel *_model;
    ProductTileDelegate *_delegate;
    QListView *_view;
    QLabel *_empty;
    QStackedLayout *_stack;
    int _columns = 3;
    std::optional<int> _maxTileWidth;
};

}  // namespace kelu
