// ProductTileDelegate: paints one product of the grid as a tile: a rounded card in its group's
// colour, the display name in white at the top (two lines at most), the price at the bottom
// written left to right and, when the stock badges are on and the row has a stock figure, the
// stock badge beside it (dark when above 0, red-brown at 0 or below).
#pragma once

#include <QStyledItemDelegate>

namespace kelu {

class ProductTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ProductTileDelegate(QObject *parent = nullptr);

    void setStockBadges(bool on) { _stockBadges = on; }
    bool stockBadges() const { return _stockBadges; }
    // The badge text of a stock figure ("Stock 3").
    static QString stockText(double quantity);
    void setTileSize(QSize size) { _tile = size; }
    static QColor badgeColor(double quantity);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    bool _stockBadges = false;
    QSize _tile{150, 120};
};

}  // namespace kelu
