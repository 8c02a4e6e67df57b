/*
 * A large painted button, filled or outlined, whose look follows from its enabled state. The size
 * hint, the label's cut and the painting share _labelFont and the same paddings; a change to one
 * of them must reach all three, or labels get cut or sit off centre. fill and ink choose the
 * colours, and paintEvent combines them with the pressed state.
 */
#include "rst_kit/rst_big_button.h"
#include "core/theme/app_tokens.h"

#include "core/theme/app_colors.h"
#include "core/theme/rst_colors.h"

#include <QPainter>

namespace kelu {

namespace {
constexpr int kIcon = 22;
constexpr int kGap = 8;
constexpr int kPadX = 18;
constexpr int kPadY = 12;
}  // namespace

RstBigButton::RstBigButton(const QString &label, std::function<void()> onPress, std::optional<RstIcon> icon,
                           std::optional<QColor> colour, bool outlined, QWidget *parent)
    : QAbstractButton(parent), _icon(icon), _colour(colour), _outlined(outlined) {
    setObjectName(QStringLiteral("rstBigButton"));
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    // A button without an action is disabled from the start and takes the muted colours.
    setEnabled(static_cast<bool>(onPress));
    if (onPress) connect(this, &QAbstractButton::clicked, this, [onPress] { onPress(); });
}

QFont RstBigButton::_labelFont() const {
    QFont font = this->font();
    font.setPixelSize(AppTokens::px(TextSize::heading));
    font.setBold(true);
    return font;
}

// A 100 px label with an icon asks for 100 + 36 + 30 = 166 px, without one for 136. Short labels
// and low fonts are raised to the minimum of 64 by 56.
QSize RstBigButton::sizeHint() const {
    const QFontMetrics metrics(_labelFont());
    int w = metrics.horizontalAdvance(text()) + 2 * kPadX + (_icon ? kIcon + kGap : 0);
    int h = std::max(metrics.height(), kIcon) + 2 * kPadY;
    return QSize(std::max(w, 64), std::max(h, 56));
}

QSize RstBigButton::minimumSizeHint() const { return QSize(64, 56); }

QString RstBigButton::shownLabel() const {
    const QFontMetrics metrics(_labelFont());
    // The exact reverse of the width in sizeHint: at 166 px with an icon the room is 100 again.
    const int room = width() - 2 * kPadX - (_icon ? kIcon + kGap : 0);
    // Cut only a label wider than its room: the cut's own measure of a label of exactly the
    // room the button was given (its size hint) can come out a pixel over and cut it.
    if (metrics.horizontalAdvance(text()) <= room) return text();
    return metrics.elidedText(text(), Qt::ElideRight, std::max(0, room));
}

// No value tells paintEvent to draw an outline instead. Outlined is tested first, so a disabled
// outlined button stays unfilled too.
std::optional<QColor> RstBigButton::fill() const {
    if (_outlined) return std::nullopt;
    if (!isEnabled()) return AppColors::paletteOf(this).border;
    return _colour.value_or(RstColor::teal);
}

QColor RstBigButton::ink() const {
    const AppPalette &palette = AppColors::paletteOf(this);
    if (!isEnabled()) return palette.textMuted;
    // An outlined label is the palette's text colour of its colour: readable on the page in both
    // brightnesses; the outline and the icon keep the colour itself.
    if (_outlined) return AppColors::textFor(_colour.value_or(RstColor::teal), palette);
    return Qt::white;
}

void RstBigButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset leaves space for the outer half of the 1.5 px outline, which the widget's edge
    // would otherwise clip.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QColor colour = ink();
    const QColor mark = _outlined && isEnabled() ? _colour.value_or(RstColor::teal) : colour;
    if (const std::optional<QColor> body = fill()) {
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? body->darker(112) : *body);
    } else {
        p.setPen(QPen(isEnabled() ? mark : AppColors::paletteOf(this).border, 1.5));
        p.setBrush(isDown() ? QColor(mark.red(), mark.green(), mark.blue(), 28) : QColor(Qt::transparent));
    }
    p.drawRoundedRect(box, 14, 14);
    const QFont font = _labelFont();
    const QFontMetrics metrics(font);
    const QString label = shownLabel();
    const int content = metrics.horizontalAdvance(label) + (_icon ? kIcon + kGap : 0);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Icon, gap and label are centred as one block. At 166 px with a 100 px label the block is 130
    // wide and x is 18: left to right the icon sits at 18 and the text at 48; right to left the
    // text sits at 18 and the icon at 126.
    int x = (width() - content) / 2;
    const int textWidth = metrics.horizontalAdvance(label);
    int iconX = rtl ? x + textWidth + kGap : x;
    int textX = rtl ? x : x + (_icon ? kIcon + kGap : 0);
    if (_icon) p.drawPixmap(iconX, (height() - kIcon) / 2, rstIconPixmap(*_icon, mark, kIcon));
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRect(textX, 0, textWidth + 1, height()), Qt::AlignCenter, label);
}

}  // namespace kelu
