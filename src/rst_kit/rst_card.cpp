/*
 * Paints the panel's fill and outline with the palette found at each paint; the half-pixel inset
 * keeps the one-pixel border whole inside the widget.
 */
#include "rst_kit/rst_card.h"

#include "core/theme/app_colors.h"

#include <QPainter>

namespace kelu {

RstCard::RstCard(QWidget *parent) : QWidget(parent) {}

void RstCard::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppPalette &palette = AppColors::paletteOf(this);
    p.setPen(palette.border);
    p.setBrush(palette.surface);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

}  // namespace kelu
