/*
 * Paints a text in a rounded, tinted box whose colour follows the posted flag. Measuring and
 * painting both take the font from _font(), so the box fits the text drawn in it.
 */
#include "rst_kit/unposted_badge.h"
#include "core/theme/app_tokens.h"

#include "core/theme/rst_colors.h"

#include <QPainter>

namespace kelu {

UnpostedBadge::UnpostedBadge(const QString &text, bool posted, QWidget *parent)
    : QWidget(parent), _text(text), _posted(posted) {
    setObjectName(QStringLiteral("unpostedBadge"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor UnpostedBadge::colour() const { return _posted ? RstColor::green : RstColor::amber; }

QFont UnpostedBadge::_font() const {
    QFont font = this->font();
    font.setPixelSize(AppTokens::px(TextSize::body));
    font.setWeight(QFont::ExtraBold);
    return font;
}

// Adds room around the text and for the outline: a text of 60 by 14 px asks for 86 by 26.
QSize UnpostedBadge::sizeHint() const {
    const QFontMetrics metrics(_font());
    return QSize(metrics.horizontalAdvance(_text) + 24 + 2, metrics.height() + 10 + 2);
}

void UnpostedBadge::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor tint = colour();
    tint.setAlphaF(0.15);
    p.setPen(QPen(colour(), 1));
    p.setBrush(tint);
    // The half-pixel inset keeps the 1 px outline inside the widget. At a height of 26 the box is
    // 25 high and the radius 12.5, which rounds the ends fully.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::min<qreal>(20, box.height() / 2);
    p.drawRoundedRect(box, radius, radius);
    p.setFont(_font());
    p.setPen(colour());
    p.drawText(rect(), Qt::AlignCenter, _text);
}

}  // namespace kelu
