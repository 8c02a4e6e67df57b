/*
 * Draws the top bar's actions and their divider by hand. The widget has one fixed size that
 * already includes room for the badge, so a changed count, highlight or hover needs only a repaint
 * and never a new layout. paintEvent takes its places from buttonRect and badgeRect, the second
 * being derived from the first, and both mirror in a right-to-left layout.
 */
#include "rst_kit/rst_bar_action.h"
#include "core/theme/app_tokens.h"

#include "core/theme/rst_colors.h"

#include <QPainter>

namespace kelu {

namespace {
constexpr int kBadgeHeight = 18;
constexpr int kBadgeMinWidth = 18;
constexpr int kBadgePadding = 5;

// Measuring in badgeRect and drawing in paintEvent must use this same font, or the text would not
// fit its badge.
QFont badgeFont(QFont font) {
    font.setPixelSize(AppTokens::px(TextSize::micro));
    font.setWeight(QFont::ExtraBold);
    return font;
}
}  // namespace

QString countBadgeText(int count) { return count >= 100 ? QStringLiteral("99+") : QString::number(count); }

RstBarAction::RstBarAction(RstIcon icon, const QString &label, std::function<void()> onTap, std::optional<int> count,
                           bool highlighted, QWidget *parent)
    : QAbstractButton(parent), _icon(icon), _count(count), _highlighted(highlighted) {
    setObjectName(QStringLiteral("rstBarAction"));
    setToolTip(label);
    setAccessibleName(label);
    setText(label);
    setCursor(Qt::PointingHandCursor);
    // The hint is 38 + 2 * 3 + 5 = 49 px each way.
    setFixedSize(sizeHint());
    if (onTap) connect(this, &QAbstractButton::clicked, this, [onTap] { onTap(); });
}

void RstBarAction::setCount(std::optional<int> count) {
    _count = count;
    update();
}

void RstBarAction::setHighlighted(bool highlighted) {
    _highlighted = highlighted;
    update();
}

QColor RstBarAction::badgeFill() const { return _highlighted ? QColor(Qt::white) : RstColor::amber; }

// Room for the badge above and past the end edge of the button.
QSize RstBarAction::sizeHint() const { return QSize(kSide + 2 * kMargin + kBadgeOut, kSide + 2 * kMargin + kBadgeOut); }

// The badge's 5 px overhang is reserved on top and at the end side: x is 3 left to right and 8
// right to left, y is 8 in both.
QRect RstBarAction::buttonRect() const {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int x = rtl ? kMargin + kBadgeOut : kMargin;
    return QRect(x, kMargin + kBadgeOut, kSide, kSide);
}

QRectF RstBarAction::badgeRect() const {
    if (!hasBadge()) return {};
    const QFontMetricsF metrics(badgeFont(font()));
    const qreal w = std::max<qreal>(kBadgeMinWidth, metrics.horizontalAdvance(badgeText()) + 2 * kBadgePadding);
    const QRect button = buttonRect();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // QRect::right() is the last pixel inside, hence the + 1. Left to right, an 18 px badge starts
    // at 40 + 1 + 5 - 18 = 28 and ends at 46, within the 49 px. A wider text grows inward over the
    // button, as the outer edge is fixed.
    const qreal x = rtl ? button.left() - kBadgeOut : button.right() + 1 + kBadgeOut - w;
    return QRectF(x, button.top() - kBadgeOut, w, kBadgeHeight);
}

void RstBarAction::enterEvent(QEnterEvent *event) {
    _hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void RstBarAction::leaveEvent(QEvent *event) {
    _hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void RstBarAction::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF button = buttonRect();
    QColor fill = _highlighted ? RstColor::amber : QColor(255, 255, 255, int(255 * 0.14));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(button, 10, 10);
    // A second translucent layer over the fill, so the same highlight works on both the plain and
    // the amber button.
    if (_hovered || isDown()) {
        p.setBrush(QColor(255, 255, 255, int(255 * 0.12)));
        p.drawRoundedRect(button, 10, 10);
    }
    const QColor ink = _highlighted ? RstColor::ink : QColor(Qt::white);
    p.drawPixmap(QPointF(button.center().x() - 10, button.center().y() - 10), rstIconPixmap(_icon, ink, 20));
    if (!hasBadge()) return;
    const QRectF badge = badgeRect();
    p.setPen(QPen(RstColor::teal, 2));
    p.setBrush(badgeFill());
    // The 2 px pen is centred on the path, so the inset of 1 keeps the rim inside badgeRect. The
    // radius 9 - 1 = 8 is half of the remaining 16 px height, giving fully round ends.
    p.drawRoundedRect(badge.adjusted(1, 1, -1, -1), kBadgeHeight / 2.0 - 1, kBadgeHeight / 2.0 - 1);
    p.setPen(RstColor::ink);
    p.setFont(badgeFont(font()));
    // Digits read left to right on every screen.
    p.setLayoutDirection(Qt::LeftToRight);
    p.drawText(badge, Qt::AlignCenter, badgeText());
}

RstBarDivider::RstBarDivider(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rstBarDivider"));
    setFixedSize(sizeHint());
}

void RstBarDivider::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // A 1 px line with 8 px free on either side makes up the 17 px width.
    p.fillRect(QRect(8, 0, 1, 24), QColor(255, 255, 255, int(255 * 0.25)));
}

}  // namespace kelu
