/*
 * Measures and paints the card rows of the stock lists from what the model gives under the
 * StockRole roles. List pages pack chips, lines and cells into variants with stockMarks and
 * stockCells; the delegate unpacks them again when it measures and when it paints. Painting
 * settles the end column first, since its width decides how much room the title, lines and cells
 * have. The gaps in rowHeight and paintFace are written out separately, so a change to one has to
 * be carried over to the other.
 */
#include "features/stock/stock_row_delegate.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "presentation/kit/font_scale.h"
#include "presentation/kit/list_row_delegate.h"
#include "presentation/kit/paged_list_model.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>

namespace kelu::features::stock {

namespace {

constexpr int kPadY = 10;

// Colours go through AppColors::textFor before they are used for text; an invalid colour means no
// special meaning and falls back to the secondary text colour.
QColor markText(const QColor &colour, const AppPalette &palette) {
    return colour.isValid() ? AppColors::textFor(colour, palette) : palette.textSecondary;
}

// A pill with the label on the tint of its colour; its width.
int drawStockPill(QPainter *painter, const QRect &area, bool rtl, const StockMark &mark, const QFont &font,
                  const AppPalette &palette) {
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(mark.text) + 16;
    // The 16 added to the text leaves 8 on each side, so a 40 wide label gives a 56 wide pill.
    // Right to left, the pill is placed from the right edge of the area.
    const QRect pill(rtl ? area.right() - width : area.left(), area.top(), width, metrics.height() + 4);
    QColor tint = mark.colour.isValid() ? mark.colour : palette.textSecondary;
    tint.setAlphaF(0.16F);
    QPainterPath path;
    path.addRoundedRect(pill, pill.height() / 2.0, pill.height() / 2.0);
    painter->fillPath(path, tint);
    painter->setPen(markText(mark.colour, palette));
    painter->setFont(font);
    painter->drawText(pill, Qt::AlignCenter, mark.text);
    return width;
}

// A role the row does not give comes back as an invalid variant, whose list is empty, so nothing
// is drawn for it.
std::vector<StockMark> marksOf(const QVariant &value) {
    std::vector<StockMark> out;
    for (const QVariant &one : value.toList()) out.push_back(one.value<StockMark>());
    return out;
}

std::vector<StockCell> cellsOf(const QVariant &value) {
    std::vector<StockCell> out;
    for (const QVariant &one : value.toList()) out.push_back(one.value<StockCell>());
    return out;
}

}  // namespace

QVariant stockMarks(const std::vector<StockMark> &marks) {
    QVariantList out;
    for (const StockMark &mark : marks) {
        // Marks without text are dropped, so a caller may pass optional ones blank. Since
        // rowHeight counts the list's entries, a blank line left in would add empty height to the
        // row.
        if (!mark.text.isEmpty()) out.push_back(QVariant::fromValue(mark));
    }
    return out;
}

// Unlike marks, cells with empty texts are kept: the number of cells sets the column width, and
// dropping one would shift the others.
QVariant stockCells(const std::vector<StockCell> &cells) {
    QVariantList out;
    for (const StockCell &cell : cells) out.push_back(QVariant::fromValue(cell));
    return out;
}

// Adds up the same parts paintFace draws. Title and cells together need 20 of gaps in both: 4 + 12
// + 4 here, 6 + 12 + 2 there. The other 32, twice kPadY and 12, are room around the content.
int StockRowDelegate::rowHeight(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    QFont bold = option.font;
    bold.setBold(true);
    QFont small = option.font;
    scaleFont(small, 0.9);
    const QFontMetrics boldMetrics(bold);
    const QFontMetrics smallMetrics(small);
    int height = 2 * kPadY + 12 + boldMetrics.height() + 4;
    height += int(index.data(StockRole::lines).toList().size()) * (smallMetrics.height() + 4);
    if (!index.data(StockRole::cells).toList().isEmpty()) {
        QFont tiny = option.font;
        scaleFont(tiny, 0.8);
        height += 12 + QFontMetrics(tiny).height() + boldMetrics.height() + 4;
    }
    if (!index.data(StockRole::figureSecond).toString().isEmpty()) {
        // The figure and its second line stand beside the title and lines, not under them, so the
        // taller side wins. Two bold heights leave room for the enlarged figure.
        height = std::max(height, 2 * kPadY + 12 + boldMetrics.height() * 2 + smallMetrics.height() + 8);
    }
    return std::max(height, ListRowDelegate::kRowHeight);
}

void StockRowDelegate::paintFace(const Face &face, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    QFont tiny = option.font;
    scaleFont(tiny, 0.8);
    QFont big = face.bold;
    scaleFont(big, 1.15);
    big.setWeight(QFont::ExtraBold);
    const QFontMetrics tinyMetrics(tiny);
    const QFontMetrics bigMetrics(big);

    // The end column: the figure with its second line, or the chevron.
    int endWidth = 0;
    const QString figure = index.data(StockRole::figure).toString();
    if (!figure.isEmpty()) {
        const QString second = index.data(StockRole::figureSecond).toString();
        // The wider of the two texts sets the column. With a figure of 60 and a second line of 80
        // it is 84 wide, and the 12 added after drawing makes 96 that the start area gives up.
        endWidth = std::max(bigMetrics.horizontalAdvance(figure), face.smallMetrics.horizontalAdvance(second)) + 4;
        const QRect end = face.rtl ? QRect(face.card.left(), face.card.top(), endWidth, face.card.height())
                              : QRect(face.card.right() - endWidth, face.card.top(), endWidth, face.card.height());
        face.painter->setFont(big);
        face.painter->setPen(markText(index.data(StockRole::figureColour).value<QColor>(), face.palette));
        face.painter->drawText(end, face.end | Qt::AlignTop, figure);
        if (!second.isEmpty()) {
            face.painter->setFont(face.small);
            face.painter->setPen(face.palette.textSecondary);
            face.painter->drawText(end.adjusted(0, bigMetrics.height() + 4, 0, 0), face.end | Qt::AlignTop, second);
        }
        // Added only after the rectangle is made, so it becomes a gap before the start area and
        // does not widen the text's own column.
        endWidth += 12;
    } else if (index.data(StockRole::chevron).toBool()) {
        endWidth = face.boldMetrics.horizontalAdvance(QStringLiteral("›")) + 12;
        const QRect end = face.rtl ? QRect(face.card.left(), face.card.top(), endWidth, face.card.height())
                              : QRect(face.card.right() - endWidth, face.card.top(), endWidth, face.card.height());
        face.painter->setFont(face.bold);
        face.painter->setPen(face.palette.textSecondary);
        face.painter->drawText(end, face.end | Qt::AlignVCenter, face.rtl ? QStringLiteral("‹") : QStringLiteral("›"));
    }
    const QRect start = face.rtl ? QRect(face.card.left() + endWidth, face.card.top(), face.card.width() - endWidth, face.card.height())
                            : QRect(face.card.left(), face.card.top(), face.card.width() - endWidth, face.card.height());

    // The first row: the title, its chips and the small text at the other end.
    const QString titleEnd = index.data(StockRole::titleEnd).toString();
    // The 8 keeps the title and chips clear of the end text; without such a text no room is taken.
    const int titleEndWidth = titleEnd.isEmpty() ? 0 : face.smallMetrics.horizontalAdvance(titleEnd) + 8;
    if (!titleEnd.isEmpty()) {
        face.painter->setFont(face.small);
        face.painter->setPen(face.palette.textSecondary);
        face.painter->drawText(QRect(start.left(), start.top(), start.width(), face.boldMetrics.height()), face.end | Qt::AlignVCenter, titleEnd);
    }
    const std::vector<StockMark> chips = marksOf(index.data(StockRole::chips));
    int chipsWidth = 0;
    // The 22 is the pill's 16 of padding and the 6 between chips, so it has to change together
    // with drawStockPill and the steps below.
    for (const StockMark &chip : chips) chipsWidth += face.smallMetrics.horizontalAdvance(chip.text) + 22;
    // With a start area of 300, an end text of 50 and a chip label of 40, the title gets 300 - 58
    // - 62 = 180. The floor of 40 keeps a piece of the title when the rest takes nearly
    // everything.
    const int titleRoom = std::max(40, start.width() - titleEndWidth - chipsWidth);
    const QString title = face.boldMetrics.elidedText(index.data(StockRole::title).toString(), Qt::ElideRight, titleRoom);
    face.painter->setFont(face.bold);
    face.painter->setPen(face.palette.text);
    face.painter->drawText(QRect(start.left(), start.top(), start.width(), face.boldMetrics.height()), face.start | Qt::AlignVCenter, title);
    QRect chipArea(start.left(), start.top(), start.width(), face.boldMetrics.height());
    // Measured on the elided title, so the chips follow the text as drawn and not the full title.
    const int titleWidth = face.boldMetrics.horizontalAdvance(title) + 8;
    if (face.rtl) chipArea.setRight(start.right() - titleWidth);
    else chipArea.setLeft(start.left() + titleWidth);
    for (const StockMark &chip : chips) {
        const int width = drawStockPill(face.painter, chipArea, face.rtl, chip, face.small, face.palette);
        if (face.rtl) chipArea.setRight(chipArea.right() - width - 6);
        else chipArea.setLeft(chipArea.left() + width + 6);
    }

    // The lines under it.
    int y = start.top() + face.boldMetrics.height() + 6;
    face.painter->setFont(face.small);
    for (const StockMark &line : marksOf(index.data(StockRole::lines))) {
        face.painter->setPen(markText(line.colour, face.palette));
        face.painter->drawText(QRect(start.left(), y, start.width(), face.smallMetrics.height()), face.start,
                          face.smallMetrics.elidedText(line.text, Qt::ElideRight, start.width()));
        y += face.smallMetrics.height() + 4;
    }

    // The cells under a divider.
    const std::vector<StockCell> cells = cellsOf(index.data(StockRole::cells));
    if (!cells.empty()) {
        y += 4;
        face.painter->setPen(face.palette.border);
        face.painter->drawLine(start.left(), y, start.right(), y);
        y += 8;
        // The check for empty cells above also guards this division. Whole pixels are used: 302
        // for three cells gives 100 each, and 2 stay unused at the end.
        const int cellWidth = start.width() / int(cells.size());
        for (std::size_t at = 0; at < cells.size(); ++at) {
            const int offset = int(at) * cellWidth;
            // QRect::right() is left + width - 1, hence the + 1. In an area from 0 to 299 with
            // cells of 100, the first one starts at 200 and ends at 299.
            const QRect cell = face.rtl ? QRect(start.right() - offset - cellWidth + 1, y, cellWidth, face.card.bottom() - y)
                                   : QRect(start.left() + offset, y, cellWidth, face.card.bottom() - y);
            face.painter->setFont(tiny);
            face.painter->setPen(face.palette.textSecondary);
            face.painter->drawText(cell, face.start | Qt::AlignTop, cells[at].label);
            face.painter->setFont(face.bold);
            // A cell value without a colour takes the main text colour, not the secondary one that
            // markText would give, so it stands out from its grey label.
            face.painter->setPen(cells[at].colour.isValid() ? AppColors::textFor(cells[at].colour, face.palette) : face.palette.text);
            face.painter->drawText(cell.adjusted(0, tinyMetrics.height() + 2, 0, 0), face.start | Qt::AlignTop,
                              face.boldMetrics.elidedText(cells[at].value, Qt::ElideRight, cellWidth - 4));
        }
    }
}

}  // namespace kelu::features::stock
