/*
 * Paints a tile from the model's roles alone, with no state per product. The grid sets the tile
 * size and the image loader; sizeHint returns that size, and paint asks the loader for the picture
 * each time. Paint goes from back to front: card, picture, border, then the centred text block,
 * whose lines come from twoLines and whose options mark comes from paintTune.
 */
#include "features/rst_composer/rst_product_tile_delegate.h"
#include "core/theme/app_tokens.h"

#include "features/rst_composer/rst_menu_model.h"
#include "rst_kit/rst_icons.h"

#include "core/theme/app_colors.h"
#include "presentation/kit/image_loader.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace kelu {

namespace {

// The display name in at most two lines, the second cut with an ellipsis.
QStringList twoLines(const QString &text, const QFont &font, int width) {
    // QTextLayout finds the line breaks for the width; the loop ends after two lines or when the
    // text is used up.
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        const QString part = text.mid(line.textStart(), line.textLength()).trimmed();
        // When text remains after the second line, everything from that line's start is shortened,
        // not just the part that fits: only then does elidedText find it too long and add the
        // ellipsis.
        if (lines.size() == 1 && line.textStart() + line.textLength() < text.size())
            lines << QFontMetrics(font).elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight, width);
        else
            lines << part;
    }
    layout.endLayout();
    return lines;
}

// The options mark: three sliders.
void paintTune(QPainter *p, const QRectF &box, const QColor &colour) {
    p->save();
    p->setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
    p->setBrush(colour);
    // Quarter steps put the three lines inside the box: at a height of 16 they lie at 4, 8 and 12.
    const double step = box.height() / 4;
    const double knobs[] = {0.7, 0.3, 0.55};
    for (int i = 0; i < 3; ++i) {
        const double y = box.top() + step * (i + 1);
        p->drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
        p->drawEllipse(QPointF(box.left() + box.width() * knobs[i], y), 2.2, 2.2);
    }
    p->restore();
}

}  // namespace

RstProductTileDelegate::RstProductTileDelegate(QString unavailableText, QObject *parent)
    : QStyledItemDelegate(parent), _unavailable(std::move(unavailableText)) {}

// The same for every row, so the view has to lay its items out again after setTileSize, as the
// grid does.
QSize RstProductTileDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const { return _tile; }

void RstProductTileDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    const AppPalette &palette = AppColors::paletteOf(qobject_cast<const QWidget *>(option.widget));
    const bool unavailable = index.data(RstMenuModel::unavailableRole).toBool();
    const bool options = index.data(RstMenuModel::optionsRole).toBool();
    const QString name = index.data(RstMenuModel::nameRole).toString();
    const QString price = index.data(RstMenuModel::priceRole).toString();
    const QString image = index.data(RstMenuModel::imageRole).toString();
    const bool rtl = option.direction == Qt::RightToLeft;

    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so that the 1 px border falls on whole pixels and stays within the
    // item's rectangle.
    const QRectF card = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(card, 14, 14);
    p->fillPath(shape, unavailable ? palette.background : palette.surface);
    if (option.state & QStyle::State_MouseOver) p->fillPath(shape, palette.accentSoft);

    QRectF text = card;
    if (!image.isEmpty()) {
        const QRectF picture(card.left(), card.top(), card.width(), card.height() * 3 / 5);
        text.setTop(picture.bottom());
        // The clip and the opacity are for the picture only; the matching restore drops them
        // before the border and the text.
        p->save();
        p->setClipPath(shape);
        p->fillRect(picture, palette.background);
        const std::optional<QImage> loaded = _loader ? _loader->image(image) : std::nullopt;
        if (loaded && !loaded->isNull()) {
            const QSize covered = loaded->size().scaled(picture.size().toSize(), Qt::KeepAspectRatioByExpanding);
            // The part of the image that fills the box, cut evenly at both sides and measured in
            // the image's own pixels. A 400 x 400 image in a 180 x 120 box is scaled to 180 x 180;
            // the 60 too many become an offset of 30 * 400 / 180 = 66.7, so the source is 400 wide
            // and 266.7 high.
            const QRectF source((covered.width() - picture.width()) / 2 * loaded->width() / std::max(covered.width(), 1),
                                (covered.height() - picture.height()) / 2 * loaded->height() / std::max(covered.height(), 1),
                                picture.width() * loaded->width() / std::max(covered.width(), 1),
                                picture.height() * loaded->height() / std::max(covered.height(), 1));
            // Fading in over its first 120 ms.
            const double fade = std::min(1.0, double(_loader->msSinceLoaded(image).value_or(kFadeMs)) / kFadeMs);
            // After 60 ms the fade is 0.5, which makes 0.225 for an unavailable product. Without a
            // load time the picture counts as fully faded in.
            p->setOpacity((unavailable ? 0.45 : 1.0) * fade);
            p->drawImage(picture, *loaded, source);
        } else if (_loader && _loader->failed(image)) {
            const QPixmap mark = rstIconPixmap(RstIcon::restaurantMenu, palette.border, 32);
            p->drawPixmap(QPointF(picture.center().x() - 16, picture.center().y() - 16), mark);
        }
        p->restore();
    }
    // Drawn after the picture, which would otherwise cover the inner half of the line.
    p->setPen(QPen(palette.border, 1));
    p->drawPath(shape);

    // The text part, centred.
    QFont nameFont = option.font;
    nameFont.setPixelSize(AppTokens::px(TextSize::subtitle));
    nameFont.setBold(true);
    nameFont.setStrikeOut(unavailable);
    QFont small = option.font;
    small.setPixelSize(AppTokens::px(TextSize::note));
    const int inner = std::max(20, int(text.width()) - 16);
    const QStringList lines = twoLines(name, nameFont, inner);
    const QFontMetrics nm(nameFont);
    const QFontMetrics sm(small);
    // Name lines, a gap of 4 and the small line are centred as one block: two lines of 20 and one
    // of 16 make 60, which starts 10 below the top of an 80 px text part.
    const double block = lines.size() * nm.height() + 4 + sm.height();
    double y = text.top() + (text.height() - block) / 2;
    p->setFont(nameFont);
    p->setPen(unavailable ? palette.textSecondary : palette.text);
    for (const QString &line : lines) {
        p->drawText(QRectF(text.left() + 8, y, inner, nm.height()), Qt::AlignCenter, line);
        y += nm.height();
    }
    y += 4;
    const QString second = unavailable ? _unavailable : price;
    const int secondWidth = sm.horizontalAdvance(second);
    const int mark = options ? 18 : 0;
    // Text and mark are centred together, the mark taking 18 (a gap of 4, its 13 and 1 spare). For
    // a text 40 wide the pair starts 29 left of the centre; from right to left the mark stands at
    // the start and the text 18 after it.
    const double start = text.center().x() - (secondWidth + mark) / 2.0;
    p->setFont(small);
    p->setPen(unavailable ? palette.error : palette.textSecondary);
    const double textLeft = rtl ? start + mark : start;
    p->drawText(QRectF(textLeft, y, secondWidth + 1, sm.height()), Qt::AlignCenter, second);
    if (options) {
        const double markLeft = rtl ? start : start + secondWidth + 4;
        paintTune(p, QRectF(markLeft, y + 1, 13, sm.height() - 2), palette.accent);
    }
    p->restore();
}

}  // namespace kelu
