/*
 * Writes colours as style sheet text; tint, shade and text all format through color.
 */
#include "core/theme/app_css.h"

#include "core/theme/app_palette.h"

namespace kelu::AppCss {

QString color(const QColor &colour) {
    if (colour.alpha() == 255) return colour.name(QColor::HexRgb);
    // QString::number ignores the locale, so the alpha has a point as its decimal mark: 0.1
    // becomes "0.10".
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(QString::number(colour.alphaF(), 'f', 2));
}

QString tint(const QColor &colour, double opacity) {
    QColor faint = colour;
    // Replaces the colour's own alpha rather than multiplying it.
    faint.setAlphaF(static_cast<float>(opacity));
    return color(faint);
}

QString shade(double opacity) { return tint(AppColor::ink, opacity); }

QString text(const QColor &colour, const QString &shape) {
    return shape.isEmpty() ? QStringLiteral("color: %1;").arg(color(colour))
                           : QStringLiteral("color: %1; %2").arg(color(colour), shape);
}

}  // namespace kelu::AppCss
