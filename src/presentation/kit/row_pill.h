// paintRowPill: the status pill a list row's delegate paints: the label in its text colour on the
// mark's colour at 14 % opacity, rounded at the ends, standing at the start of the area (its
// right end in right to left). Gives the pill's width, so that the next one can follow it.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace kelu {

int paintRowPill(QPainter *painter, const QRect &area, bool rtl, const QString &label, const QColor &mark, const QColor &text,
                 const QFont &font);

}  // namespace kelu
