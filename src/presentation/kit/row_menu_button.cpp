#include "presentation/kit/row_menu_button.h"

#include <QPainter>

namespace kelu {

QRect RowMenuButton::rect(const QRect &row, bool rtl) {
    // Inside the card (8 px from the row's sides) with the card's own 6 px of padding.
    const int x = rtl ? row.left() + 14 : row.right() - 14 - kSide + 1;
    return {x, row.top() + (row.height() - kSide) / 2, kSide, kSide};
}

QRect RowMenuButton::paint(QPainter *painter, const QRect &row, bool rtl, const QColor &ink) {
    const QRect square = rect(row, rtl);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ink);
    const QPoint centre = square.center();
    for (int dy : {-7, 0, 7}) painter->drawEllipse(QPoint(centre.x(), centre.y() + dy), 2, 2);
    painter->restore();
    return square;
}

}  // namespace kelu
