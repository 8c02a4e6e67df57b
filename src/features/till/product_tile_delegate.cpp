/*
 * Draws a product tile in layers: the card colour, then the picture with its shade, then name,
 * price, stock badge and focus frame, so that texts stay above the picture. paint() takes its
 * contents from the model's roles and its pictures from an optional ImageLoader; without a loader
 * the card colour remains. The static helpers for badge text, badge colour and fade work from
 * their arguments alone and need no painter.
 */
#include "features/till/product_tile_delegate.h"
#include "presentation/kit/font_scale.h"

#include "core/l10n/sale_texts.h"
#include "domain/pos/fmt_qty.h"
#include "presentation/kit/image_loader.h"
#include "features/till/product_list_model.h"

#include <QLinearGradient>

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>

namespace kelu {

namespace {

constexpr int kPadding = 10;

// The name on at most two lines, the second cut with an ellipsis.
void drawName(QPainter *painter, const QRect &box, const QString &name, const QFont &font) {
    // The same font must serve the metrics, the layout and the painter, as paint() arranges;
    // otherwise the line breaks would not match the drawn widths.
    const QFontMetrics metrics(font);
    QTextLayout layout(name, font);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    textOption.setTextDirection(name.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(textOption);
    layout.beginLayout();
    QStringList lines;
    for (int i = 0; i < 2; ++i) {
        QTextLine line = layout.createLine();
        // A name that fits on one line leaves no text for a second, and the loop ends early.
        if (!line.isValid()) break;
        // The width has to be set before textLength() is read or the next line is made, because it
        // decides where this line ends.
        line.setLineWidth(box.width());
        if (i == 1) {
            // The whole rest of the name is handed over, not just what fits on this line, so that
            // the ellipsis appears when text is left over. A rest that fits comes back unchanged.
            lines << metrics.elidedText(name.mid(line.textStart()), Qt::ElideRight, box.width());
        } else {
            lines << name.mid(line.textStart(), line.textLength());
        }
    }
    layout.endLayout();
    // The name stands on the screen's start side whatever its own script (the painter mirrors
    // left and right in a right-to-left layout).
    const Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    int y = box.top();
    for (const QString &text : lines) {
        painter->drawText(QRect(box.left(), y, box.width(), metrics.height()), align, text.trimmed());
        y += metrics.height();
    }
}

}  // namespace

ProductTileDelegate::ProductTileDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QString ProductTileDelegate::stockText(double quantity) {
    return SaleTexts::stockLabel() + QLatin1Char(' ') + QString::fromStdString(fmtQty(quantity));
}

// Rises in a straight line from 0 to 1 over kFadeMs: 30 ms gives 30 / 120 = 0.25. Times of 0 or
// below give 0, times of 120 and more give 1.
double ProductTileDelegate::fadeOpacity(qint64 msSinceLoaded) {
    if (msSinceLoaded >= kFadeMs) return 1.0;
    return msSinceLoaded <= 0 ? 0.0 : double(msSinceLoaded) / kFadeMs;
}

namespace {

// Relative luminance as in the sRGB definition, from 0 for black to 1 for white. The channels are
// made linear first, since their stored values are not proportional to light.
double tileLuminance(const QColor &c) {
    const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// White on a dark tile colour (and on a picture's shade), black on a light one: whichever
// stands out more (the tile colours come from the server; the middle greens read only in black).
QColor tileTextColor(const QColor &fill) {
    const double l = tileLuminance(fill);
    // These are contrast ratios against white and black text. A luminance of 0.25 gives 1.05 /
    // 0.30 = 3.5 for white and 0.30 / 0.05 = 6 for black, so black is taken; the two meet near
    // 0.18.
    const double onWhite = 1.05 / (l + 0.05);
    const double onBlack = (l + 0.05) / 0.05;
    return onWhite >= onBlack ? QColor(Qt::white) : QColor(Qt::black);
}

}  // namespace

QColor ProductTileDelegate::badgeColor(double quantity) {
    QColor colour = quantity > 0 ? QColor(0, 0, 0) : QColor(0xB3, 0x43, 0x2A);
    colour.setAlphaF(0.35F);
    return colour;
}

void ProductTileDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The tile never exceeds its cell, and one pixel is left free at the right and bottom: a 150
    // by 120 tile is drawn as 149 by 119.
    const QRect tile = QRect(option.rect.topLeft(), _tile.boundedTo(option.rect.size())).adjusted(0, 0, -1, -1);
    QPainterPath card;
    card.addRoundedRect(QRectF(tile), 10, 10);
    QColor background = index.data(ProductListModel::TileColorRole).value<QColor>();
    // The lighter hover colour is also the one tileTextColor judges below, so the text colour may
    // change under the mouse.
    if (option.state & QStyle::State_MouseOver) background = background.lighter(110);
    painter->fillPath(card, background);

    const QString picture = index.data(ProductListModel::PictureRole).toString();
    if (_loader && !picture.isEmpty()) {
        if (const std::optional<QImage> image = _loader->image(picture); image && !image->isNull()) {
            painter->save();
            painter->setClipPath(card);
            // Without a known arrival time the picture is drawn at full opacity. During the fade
            // the card colour filled above shows through.
            painter->setOpacity(fadeOpacity(_loader->msSinceLoaded(picture).value_or(kFadeMs)));
            // Cropped to cover the tile.
            QSizeF size = image->size();
            // The larger of the two scales wins: a 300 by 300 picture on a 149 by 119 tile becomes
            // 149 by 149, and the clip cuts 15 pixels above and below.
            size.scale(QSizeF(tile.size()), Qt::KeepAspectRatioByExpanding);
            const QRectF target(QPointF(tile.center()) - QPointF(size.width() / 2, size.height() / 2), size);
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(target, *image);
            // The shade is strongest behind the name at the top and the price at the bottom, and
            // weakest at 45 percent of the height.
            QLinearGradient shade(tile.topLeft(), tile.bottomLeft());
            shade.setColorAt(0, QColor(0, 0, 0, 153));
            shade.setColorAt(0.45, QColor(0, 0, 0, 33));
            shade.setColorAt(1, QColor(0, 0, 0, 204));
            painter->fillPath(card, shade);
            painter->restore();
        }
    }

    const QRect inner = tile.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    QFont nameFont = option.font;
    nameFont.setBold(true);
    painter->setFont(nameFont);
    const bool pictured = _loader && !picture.isEmpty() && _loader->image(picture) && !_loader->image(picture)->isNull();
    painter->setPen(pictured ? QColor(Qt::white) : tileTextColor(background));
    drawName(painter, inner, index.data(Qt::DisplayRole).toString(), nameFont);

    QFont priceFont = option.font;
    const QFontMetrics priceMetrics(priceFont);
    painter->setFont(priceFont);
    const QRect bottom(inner.left(), inner.bottom() - priceMetrics.height(), inner.width(), priceMetrics.height());
    const QString price = index.data(ProductListModel::PriceTextRole).toString();
    // The price reads left to right in both directions of the screen and sits at the start side
    // (the painter mirrors the alignment in a right-to-left layout).
    const bool rtl = option.direction == Qt::RightToLeft;
    // The two characters open and close a left-to-right embedding, which keeps digits and currency
    // symbol in order inside right-to-left text.
    painter->drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter,
                      QChar(0x202A) + price + QChar(0x202C));

    const QVariant stock = index.data(ProductListModel::StockRole);
    if (_stockBadges && stock.isValid()) {
        QFont badgeFont = option.font;
        scaleFont(badgeFont, 0.85);
        const QFontMetrics badgeMetrics(badgeFont);
        const QString text = stockText(stock.toDouble());
        // The extra 12 pixels leave 6 on each side of the text.
        const int width = badgeMetrics.horizontalAdvance(text) + 12;
        const int height = badgeMetrics.height() + 4;
        // Mirroring applies to text alignment, not to rectangles, so the side opposite the price
        // is picked by hand.
        const int x = rtl ? bottom.left() : bottom.right() - width;
        const QRect badge(x, bottom.center().y() - height / 2, width, height);
        QPainterPath pill;
        pill.addRoundedRect(QRectF(badge), height / 2.0, height / 2.0);
        painter->fillPath(pill, badgeColor(stock.toDouble()));
        painter->setFont(badgeFont);
        // The pen is still the one chosen for the name, so badge, price and name share one colour.
        painter->drawText(badge, Qt::AlignCenter, text);
    }
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(Qt::white, 2));
        painter->drawPath(card);
    }
    painter->restore();
}

QSize ProductTileDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const { return _tile; }

}  // namespace kelu
