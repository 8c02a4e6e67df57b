// ProductTileDelegate: paints one product of the grid as a tile: a rounded card in its group's
// colour, the display name in white at the top (two lines at most), the price at the bottom
// written left to right and, when the stock badges are on and the row has a stock figure, the
// stock badge beside it (dark when above 0, red-brown at 0 or below). A tile with a picture shows
// it over the whole card (cropped to cover, fading in over 120 ms once it has come) under a shade
// that keeps the white texts readable; nothing is shown in its place while it loads or after a
// failure. Pictures are asked for only when a tile is painted, so only the tiles in sight load.
#pragma once

#include <QStyledItemDelegate>

namespace kelu {

class ImageLoader;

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
    void setImageLoader(ImageLoader *loader) { _loader = loader; }
    static constexpr int kFadeMs = 120;
    // The picture's opacity this long after it arrived.
    static double fadeOpacity(qint64 msSinceLoaded);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    bool _stockBadges = false;
    QSize _tile{150, 120};
    ImageLoader *_loader = nullptr;
};

}  // namespace kelu
