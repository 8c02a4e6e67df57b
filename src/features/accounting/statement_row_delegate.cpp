/*
 * Draws one statement row with no state of its own. The paint works inward from the end edge: the
 * running balance takes the width it needs, then the credit, then the debit, and the head and
 * description share what is left. All boxes are computed as if the layout ran left to right, and
 * each is mirrored inside the card just before its text is drawn.
 */
#include "features/accounting/statement_row_delegate.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "presentation/kit/list_row_delegate.h"

#include <QPainter>

#include <algorithm>

namespace kelu::features::accounting {

// Depends only on the constant height, not on the index, so long texts are cut in paint instead of
// making a row taller.
QSize StatementRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const {
    return ListRowDelegate::fullWidth(option, kRowHeight);
}

void StatementRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    const AppPalette &palette = AppColors::paletteOf(option.widget);
    painter->save();
    const QRect card = ListRowDelegate::paintCard(painter, option);
    const bool rtl = option.direction == Qt::RightToLeft;
    const QRect inner = card.adjusted(12, 8, -12, -8);
    // Mirrors a box within the card for right-to-left: in a card 400 wide starting at 0, a box at
    // 300 that is 80 wide moves to 20. Left to right it stays put.
    auto place = [&](const QRect &box) { return QStyle::visualRect(option.direction, card, box); };
    // The side is already chosen here, so AlignAbsolute keeps Qt from swapping left and right a
    // second time.
    const Qt::Alignment start = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute;

    // From the end: the running balance, then the credit and the debit.
    QFont bold = option.font;
    bold.setBold(true);
    const QFontMetrics plain(option.font);
    const QFontMetrics strong(bold);
    const QString runningText = index.data(StatementRole::running).toString();
    const QString creditText = index.data(StatementRole::credit).toString();
    const QString debitText = index.data(StatementRole::debit).toString();
    // QRect::right() is the last pixel inside, so one is added to get the edge after it. With that
    // edge at 388 and a balance 60 wide, the balance starts at 328 and the credit ends at 320.
    int right = inner.right() + 1;
    const int runningWidth = strong.horizontalAdvance(runningText) + 2;
    const QRect runningBox(right - runningWidth, inner.top(), runningWidth, inner.height());
    right = runningBox.left() - 8;
    // At least 48 wide, so a dash and a short amount take the same room; a longer amount widens
    // its box.
    const int creditWidth = std::max(48, plain.horizontalAdvance(creditText) + 2);
    const QRect creditBox(right - creditWidth, inner.top(), creditWidth, inner.height());
    right = creditBox.left() - 8;
    const int debitWidth = std::max(48, plain.horizontalAdvance(debitText) + 2);
    const QRect debitBox(right - debitWidth, inner.top(), debitWidth, inner.height());
    right = debitBox.left() - 8;

    painter->setFont(option.font);
    painter->setPen(index.data(StatementRole::debitColour).value<QColor>());
    painter->drawText(place(debitBox), Qt::AlignCenter, debitText);
    painter->setPen(index.data(StatementRole::creditColour).value<QColor>());
    painter->drawText(place(creditBox), Qt::AlignCenter, creditText);
    // The balance was measured in bold, so it has to be drawn in bold to fit its box.
    painter->setFont(bold);
    painter->setPen(index.data(StatementRole::runningColour).value<QColor>());
    painter->drawText(place(runningBox), Qt::AlignCenter, runningText);

    // The texts at the start, each cut to the room left.
    const QRect texts(inner.left(), inner.top(), std::max(0, right - inner.left()), inner.height());
    QFont semi = option.font;
    semi.setWeight(QFont::DemiBold);
    const QFontMetrics semiMetrics(semi);
    const int line = semiMetrics.height();
    // Centres both lines as one block with a gap of 2: heights 16 and 15 in a room of 48 leave 15,
    // so the block starts 7 down.
    const int top = texts.top() + (texts.height() - line - 2 - plain.height()) / 2;
    const QRect headBox(texts.left(), top, texts.width(), line);
    const QRect aboutBox(texts.left(), top + line + 2, texts.width(), plain.height());
    painter->setFont(semi);
    painter->setPen(palette.text);
    painter->drawText(place(headBox), start,
                      semiMetrics.elidedText(index.data(StatementRole::head).toString(), Qt::ElideRight, headBox.width()));
    painter->setFont(option.font);
    painter->setPen(palette.textSecondary);
    painter->drawText(place(aboutBox), start,
                      plain.elidedText(index.data(StatementRole::about).toString(), Qt::ElideRight, aboutBox.width()));
    painter->restore();
}

}  // namespace kelu::features::accounting
