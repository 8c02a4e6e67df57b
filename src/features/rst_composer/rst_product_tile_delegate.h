// RstProductTileDelegate: paints one product of the composer's menu as a tile. A rounded card
// (radius 14, a thin border) on the surface colour, dimmed for an unavailable product. A tile with
// a picture gives its upper three fifths to the picture (cover-fitted, fading in over 120 ms, at
// 45 % for an unavailable product; a plain panel while it loads, with a restaurant mark when it
// failed); the text part below, or the whole tile without a picture, holds the display name (bold
// 16 px, two lines at most; struck through and grey when unavailable) over the price, or over the
// unavailable text in the error colour, followed by a small tune mark in the accent when the
// product has options.
#pragma once

#include <QStyledItemDelegate>

namespace kelu {

class ImageLoader;

class RstProductTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 120;

    explicit RstProductTileDelegate(QString unavailableText, QObject *parent = nullptr);

    void setImageLoader(ImageLoader *loader) { _loader = loader; }
    void setTileSize(QSize size) { _tile = size; }
    QSize tileSize() const { return _tile; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QString _unavailable;
    ImageLoader *_loader = nullptr;
    QSize _tile{180, 196};
};

}  // namespace kelu
