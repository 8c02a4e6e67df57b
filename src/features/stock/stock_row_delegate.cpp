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

constexpr int kPadX = 14;
constexpr int kPadY = 10;

QColor markText(const QColor &colour, const AppPalette &palette) {
    return colour.isValid() ? AppColors::textFor(colour, palette) : palette.textSecondary;
}

// A pill with the label on the tint of its colour; its width.
int drawStockPill(QPainter *painter, const QRect &area, bool rtl, const StockMark &mark, const QFont &font,
                  const AppPalette &palette) {
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(mark.text) + 16;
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
        if (!mark.text.isEmpty()) out.push_back(QVariant::fromValue(mark));
    }
    return out;
}

QVariant stockCells(const std::vector<StockCell> &cells) {
    QVariantList out;
    for (const StockCell &cell : cells) out.push_back(QVariant::fromValue(cell));
    return out;
}

QSize StockRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    if (index.data(PagedListModel::FooterRole).toBool()) return QStyledItemDelegate::sizeHint(option, index);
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
        height = std::max(height, 2 * kPadY + 12 + boldMetrics.height() * 2 + smallMetrics.height() + 8);
    }
    return ListRowDelegate::fullWidth(option, std::max(height, ListRowDelegate::kRowHeight));
}

void StockRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    if (index.data(PagedListModel::FooterRole).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    const AppPalette &palette = AppColors::paletteOf(option.widget);
    const QRect card = ListRowDelegate::paintCard(painter, option).adjusted(kPadX, kPadY, -kPadX, -kPadY);
    const bool rtl = option.direction == Qt::RightToLeft;
    QFont bold = option.font;
    bold.setBold(true);
    QFont small = option.font;
    scaleFont(small, 0.9);
    QFont tiny = option.font;
    scaleFont(tiny, 0.8);
    QFont big = bold;
    scaleFont(big, 1.15);
    big.setWeight(QFont::ExtraBold);
    const QFontMetrics boldMetrics(bold);
    const QFontMetrics smallMetrics(small);
    const QFontMetrics tinyMetrics(tiny);
    const QFontMetrics bigMetrics(big);
    // Absolute sides: the painter would mirror a plain left or right once more in right to left.
    const Qt::Alignment startAlign = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    const Qt::Alignment endAlign = Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight);

    // The end column: the figure with its second line, or the chevron.
    int endWidth = 0;
    const QString figure = index.data(StockRole::figure).toString();
    if (!figure.isEmpty()) {
        const QString second = index.data(StockRole::figureSecond).toString();
        endWidth = std::max(bigMetrics.horizontalAdvance(figure), smallMetrics.horizontalAdvance(second)) + 4;
        const QRect end = rtl ? QRect(card.left(), card.top(), endWidth, card.height())
                              : QRect(card.right() - endWidth, card.top(), endWidth, card.height());
        painter->setFont(big);
        painter->setPen(markText(index.data(StockRole::figureColour).value<QColor>(), palette));
        painter->drawText(end, endAlign | Qt::AlignTop, figure);
        if (!second.isEmpty()) {
            painter->setFont(small);
            painter->setPen(palette.textSecondary);
            painter->drawText(end.adjusted(0, bigMetrics.height() + 4, 0, 0), endAlign | Qt::AlignTop, second);
        }
        endWidth += 12;
    } else if (index.data(StockRole::chevron).toBool()) {
        endWidth = boldMetrics.horizontalAdvance(QStringLiteral("›")) + 12;
        const QRect end = rtl ? QRect(card.left(), card.top(), endWidth, card.height())
                              : QRect(card.right() - endWidth, card.top(), endWidth, card.height());
        painter->setFont(bold);
        painter->setPen(palette.textSecondary);
        painter->drawText(end, endAlign | Qt::AlignVCenter, rtl ? QStringLiteral("‹") : QStringLiteral("›"));
    }
    const QRect start = rtl ? QRect(card.left() + endWidth, card.top(), card.width() - endWidth, card.height())
                            : QRect(card.left(), card.top(), card.width() - endWidth, card.height());

    // The first row: the title, its chips and the small text at the other end.
    const QString titleEnd = index.data(StockRole::titleEnd).toString();
    const int titleEndWidth = titleEnd.isEmpty() ? 0 : smallMetrics.horizontalAdvance(titleEnd) + 8;
    if (!titleEnd.isEmpty()) {
        painter->setFont(small);
        painter->setPen(palette.textSecondary);
        painter->drawText(QRect(start.left(), start.top(), start.width(), boldMetrics.height()), endAlign | Qt::AlignVCenter, titleEnd);
    }
    const std::vector<StockMark> chips = marksOf(index.data(StockRole::chips));
    int chipsWidth = 0;
    for (const StockMark &chip : chips) chipsWidth += smallMetrics.horizontalAdvance(chip.text) + 22;
    const int titleRoom = std::max(40, start.width() - titleEndWidth - chipsWidth);
    const QString title = boldMetrics.elidedText(index.data(StockRole::title).toString(), Qt::ElideRight, titleRoom);
    painter->setFont(bold);
    painter->setPen(palette.text);
    painter->drawText(QRect(start.left(), start.top(), start.width(), boldMetrics.height()), startAlign | Qt::AlignVCenter, title);
    QRect chipArea(start.left(), start.top(), start.width(), boldMetrics.height());
    const int titleWidth = boldMetrics.horizontalAdvance(title) + 8;
    if (rtl) chipArea.setRight(start.right() - titleWidth);
    else chipArea.setLeft(start.left() + titleWidth);
    for (const StockMark &chip : chips) {
        const int width = drawStockPill(painter, chipArea, rtl, chip, small, palette);
        if (rtl) chipArea.setRight(chipArea.right() - width - 6);
        else chipArea.setLeft(chipArea.left() + width + 6);
    }

    // The lines under it.
    int y = start.top() + boldMetrics.height() + 6;
    painter->setFont(small);
    for (const StockMark &line : marksOf(index.data(StockRole::lines))) {
        painter->setPen(markText(line.colour, palette));
        painter->drawText(QRect(start.left(), y, start.width(), smallMetrics.height()), startAlign,
                          smallMetrics.elidedText(line.text, Qt::ElideRight, start.width()));
        y += smallMetrics.height() + 4;
    }

    // The cells under a divider.
    const std::vector<StockCell> cells = cellsOf(index.data(StockRole::cells));
    if (!cells.empty()) {
        y += 4;
        painter->setPen(palette.border);
        painter->drawLine(start.left(), y, start.right(), y);
        y += 8;
        const int cellWidth = start.width() / int(cells.size());
        for (std::size_t at = 0; at < cells.size(); ++at) {
            const int offset = int(at) * cellWidth;
            const QRect cell = rtl ? QRect(start.right() - offset - cellWidth + 1, y, cellWidth, card.bottom() - y)
                                   : QRect(start.left() + offset, y, cellWidth, card.bottom() - y);
            painter->setFont(tiny);
            painter->setPen(palette.textSecondary);
            painter->drawText(cell, startAlign | Qt::AlignTop, cells[at].label);
            painter->setFont(bold);
            painter->setPen(cells[at].colour.isValid() ? AppColors::textFor(cells[at].colour, palette) : palette.text);
            painter->drawText(cell.adjusted(0, tinyMetrics.height() + 2, 0, 0), startAlign | Qt::AlignTop,
                              boldMetrics.elidedText(cells[at].value, Qt::ElideRight, cellWidth - 4));
        }
    }
    painter->restore();
}

}  // namespace kelu::features::stock
