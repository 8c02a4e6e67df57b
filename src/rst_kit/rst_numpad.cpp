/*
 * Draws the keypad's keys and wires their clicks to three callbacks given by the caller. RstNumpad
 * builds twelve keys in a grid and a tall one beside it, and a click goes straight to its
 * callback. A key's kind decides its colours and whether a label or an icon is painted, while its
 * text also serves as the name that key() looks up.
 */
#include "rst_kit/rst_numpad.h"
#include "core/theme/app_tokens.h"

#include "rst_kit/rst_icons.h"

#include "core/theme/app_colors.h"
#include "core/theme/rst_colors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace kelu {

namespace {
// Not painted, since the backspace key draws an icon; it is that key's accessible name and the
// text key() matches.
const QString kBackspace = QStringLiteral("⌫");
}

RstNumKey::RstNumKey(const QString &label, Kind kind, int height, QWidget *parent)
    : QAbstractButton(parent), _kind(kind), _height(height) {
    setText(label);
    setObjectName(QStringLiteral("rstNumKey"));
    setAccessibleName(label);
    // Keys take no focus, so pressing one leaves it in the field being edited.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(height);
}

QSize RstNumKey::sizeHint() const { return QSize(64, _height); }

void RstNumKey::paintEvent(QPaintEvent *) {
    const AppPalette &palette = AppColors::paletteOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen 1 pixel wide is centred on its path, so the half pixel inset keeps the outline inside
    // the widget: at width 64 the box runs from 0.5 to 63.5 and the line covers 0 to 64.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = palette.surface;
    QColor ink = palette.text;
    if (_kind == Kind::clear) {
        fill = RstColor::red;
        fill.setAlphaF(0.10);
        ink = RstColor::red;
    }
    if (isDown()) fill = fill.darker(108);
    p.setPen(QPen(palette.border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, 12, 12);
    if (_kind == Kind::backspace) {
        const QPixmap mark = rstIconPixmap(RstIcon::backspace, ink, 24);
        p.drawPixmap(QPointF((width() - 24) / 2.0, (height() - 24) / 2.0), mark);
        return;
    }
    QFont font = this->font();
    font.setPixelSize(AppTokens::px(TextSize::figure));
    font.setBold(true);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(rect(), Qt::AlignCenter, text());
}

RstNumpad::RstNumpad(std::function<void(const QString &)> onKey, std::function<void()> onBackspace,
                     std::function<void()> onClear, int keyHeight, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("rstNumpad"));
    // Digits read left to right in every language.
    setLayoutDirection(Qt::LeftToRight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(kGap);
    const char *labels[4][3] = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {"C", "0", "."}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            const QString label = QString::fromLatin1(labels[r][c]);
            const bool clear = label == QLatin1String("C");
            auto *key = new RstNumKey(label, clear ? RstNumKey::Kind::clear : RstNumKey::Kind::plain, keyHeight);
            // The handlers keep their own copies of callback and label, which outlive this
            // constructor; an empty callback leaves the key without effect.
            if (clear) connect(key, &QAbstractButton::clicked, this, [onClear] { if (onClear) onClear(); });
            else connect(key, &QAbstractButton::clicked, this, [onKey, label] { if (onKey) onKey(label); });
            grid->addWidget(key, r, c);
        }
    }
    for (int c = 0; c < 3; ++c) grid->setColumnStretch(c, 1);
    row->addLayout(grid, 3);
    // The height equals the grid's four rows and three gaps: with keys of 58 that is 4 * 58 + 3 *
    // 8 = 256.
    auto *back = new RstNumKey(kBackspace, RstNumKey::Kind::backspace, 4 * keyHeight + 3 * kGap);
    connect(back, &QAbstractButton::clicked, this, [onBackspace] { if (onBackspace) onBackspace(); });
    row->addWidget(back, 1, Qt::AlignTop);
}

RstNumKey *RstNumpad::key(const QString &label) const {
    // The search covers the backspace key as well as the grid; a label no key carries gives null.
    for (RstNumKey *key : findChildren<RstNumKey *>())
        if (key->text() == label) return key;
    return nullptr;
}

}  // namespace kelu
