/*
 * Paints two checkout controls by hand: a tile with a small label over a large figure, and a
 * rounded chip with one centred text. Both are QAbstractButtons, so clicks and the stored text
 * come from Qt, while sizes and looks are decided here. A setter stores the new state and asks for
 * a repaint when something really changed, and the paint code then reads that state together with
 * the widget's palette. Fonts are set in pixels by one helper, so a text is measured with the same
 * font it is drawn in.
 */
#include "features/rst_checkout/rst_checkout_tiles.h"

#include "rst_kit/rst_icons.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_tokens.h"
#include "core/theme/rst_colors.h"

#include <QPainter>
#include <QPainterPath>

namespace kelu {

namespace {

// Starts from the widget's own font, so the family stays, and fixes the size in pixels, which
// replaces a point size the base may carry.
QFont pixelFont(const QFont &base, int px, bool bold) {
    QFont f = base;
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

QFont pixelFont(const QFont &base, TextSize size, bool bold) { return pixelFont(base, AppTokens::px(size), bold); }

}  // namespace

RstEntryTile::RstEntryTile(const QString &label, QWidget *parent) : QAbstractButton(parent) {
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    // A tap must not take the keyboard focus from the widget that holds it.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The colour is compared too: the same text given again without a colour drops the earlier colour
// and repaints.
void RstEntryTile::setValue(const QString &value, std::optional<QColor> colour) {
    if (value == _value && colour == _colour) return;
    _value = value;
    _colour = colour;
    update();
}

void RstEntryTile::setActive(bool active) {
    if (active == _active) return;
    _active = active;
    update();
}

void RstEntryTile::setLocked(bool locked) {
    if (locked == _locked) return;
    _locked = locked;
    update();
}

QSize RstEntryTile::sizeHint() const { return {120, 68}; }
QSize RstEntryTile::minimumSizeHint() const { return {64, 68}; }

void RstEntryTile::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppPalette &palette = AppColors::paletteOf(this);
    // The pen is centred on the path, so half of the 2 px active border falls outside it; one
    // pixel of inset keeps it within the widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (_active) {
        QColor fill = RstColor::teal;
        fill.setAlphaF(0.08);
        p.setBrush(fill);
        p.setPen(QPen(RstColor::teal, 2));
    } else {
        p.setBrush(palette.surface);
        p.setPen(QPen(palette.border, 1));
    }
    p.drawRoundedRect(box, 12, 12);

    const QRect inner = rect().adjusted(10, 6, -10, -6);
    const QFont small = pixelFont(font(), TextSize::note, false);
    p.setFont(small);
    p.setPen(palette.textSecondary);
    const int labelHeight = QFontMetrics(small).height();
    QRect labelRect(inner.left(), inner.top(), inner.width(), labelHeight);
    if (_locked) {
        const int side = 14;
        const QRect lockRect = layoutDirection() == Qt::RightToLeft
                                   ? QRect(labelRect.left(), labelRect.top() + (labelHeight - side) / 2, side, side)
                                   : QRect(labelRect.right() - side, labelRect.top() + (labelHeight - side) / 2, side, side);
        p.drawPixmap(lockRect, rstIconPixmap(RstIcon::block, palette.textSecondary, side));
        // The mark and its gap take 14 + 4 = 18 px from the label's width. Right to left the mark
        // stands on the left, so the label also moves 18 px to the right.
        labelRect.setWidth(labelRect.width() - side - 4);
        if (layoutDirection() == Qt::RightToLeft) labelRect.translate(side + 4, 0);
    }
    const QString label = QFontMetrics(small).elidedText(text(), Qt::ElideRight, labelRect.width());
    p.drawText(labelRect, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, label);

    // The value: left to right whatever the direction, shrunk until it fits.
    const QRect valueRect(inner.left(), labelRect.bottom() + 2, inner.width(), inner.bottom() - labelRect.bottom() - 2);
    // Starts at the figure size and gives up one pixel at a time until the value fits. It stops at
    // the fine size even when the value is still too wide.
    int px = AppTokens::px(TextSize::figure);
    QFont big = pixelFont(font(), px, true);
    while (px > AppTokens::px(TextSize::fine) && QFontMetrics(big).horizontalAdvance(_value) > valueRect.width()) big = pixelFont(font(), --px, true);
    p.setFont(big);
    p.setPen(_colour ? *_colour : _active ? palette.accent : palette.text);
    // With the painter set left to right, the alignment is no longer mirrored by Qt, so the side
    // is picked by hand from the widget's own direction.
    p.setLayoutDirection(Qt::LeftToRight);
    const Qt::Alignment side = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    p.drawText(valueRect, Qt::AlignVCenter | side | Qt::TextSingleLine, _value);
}

RstQuickChipButton::RstQuickChipButton(const QString &label, bool filled, QWidget *parent)
    : QAbstractButton(parent), _filled(filled) {
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

// The width hint is measured from the text, so a new label also has the layout measure again; an
// unchanged chip returns early and costs no layout.
void RstQuickChipButton::setChip(const QString &label, bool filled) {
    if (label == text() && filled == _filled) return;
    _filled = filled;
    setText(label);
    setAccessibleName(label);
    updateGeometry();
    update();
}

QSize RstQuickChipButton::sizeHint() const {
    const QFont f = pixelFont(font(), TextSize::lead, true);
    // Measured in the font paintEvent uses, with 14 px on each side for the round ends: a text 70
    // px wide gives a chip of 98 by 40.
    return {QFontMetrics(f).horizontalAdvance(text()) + 28, 40};
}

void RstQuickChipButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppPalette &palette = AppColors::paletteOf(this);
    // Half a pixel of inset puts the 1 px border on whole pixels instead of blurring it over two.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(_filled ? QColor(RstColor::teal) : palette.surface);
    p.setPen(_filled ? QColor(RstColor::teal) : palette.border);
    p.drawRoundedRect(box, 20, 20);
    p.setFont(pixelFont(font(), TextSize::lead, true));
    p.setPen(_filled ? QColor(AppColor::white) : palette.text);
    p.setLayoutDirection(Qt::LeftToRight);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

}  // namespace kelu
