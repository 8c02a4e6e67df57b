/*
 * Sizes a pill from the label's text metrics, then paints its tinted shape and the label over it,
 * in one stateless call.
 */
#include "presentation/kit/row_pill.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace kelu {

int paintRowPill(QPainter *painter, const QRect &area, bool rtl, const QString &label, const QColor &mark, const QColor &text,
                 const QFont &font) {
    const QFontMetrics metrics(font);
    // The 16 px leave 8 on each side of the centred label: a 40 px label gives a 56 px pill.
    const int width = metrics.horizontalAdvance(label) + 16;
    const QRect pill(rtl ? area.right() - width : area.left(), area.top(), width, metrics.height() + 4);
    QColor tint = mark;
    tint.setAlphaF(0.14F);
    QPainterPath path;
    path.addRoundedRect(pill, pill.height() / 2.0, pill.height() / 2.0);
    painter->fillPath(path, tint);
    painter->setPen(text);
    painter->setFont(font);
    painter->drawText(pill, Qt::AlignCenter, label);
    return width;
}

}  // namespace kelu
