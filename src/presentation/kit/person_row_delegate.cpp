/*
 * Paints a person's row as a card and works out the height it needs. paint starts with the card's
 * inner rectangle and cuts pieces off it in turn: menu button, avatar, chips; the name and lines
 * get what is left, so the order of the steps decides the layout. Each step has a mirrored form
 * for right-to-left. sizeHint and paint must agree on line height, chip step and which lines count
 * as filled.
 */
#include "presentation/kit/person_row_delegate.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "presentation/kit/list_row_delegate.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/row_menu_button.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantMap>

#include <algorithm>

namespace kelu {

namespace {

constexpr int kAvatar = 40;
constexpr int kLineHeight = 18;

// Used by both sizeHint and paint, so an empty line takes no height and leaves no gap.
QStringList filledLines(const QModelIndex &index) {
    QStringList out;
    for (const QString &line : index.data(PersonRole::lines).toStringList()) {
        if (!line.isEmpty()) out << line;
    }
    return out;
}

// Draws a pill with its text in its colour on a tint of it, its right edge at `at` when it grows
// to the left, else its left edge; returns its width.
int drawPill(QPainter *painter, const QFont &font, const QVariantMap &chip, QPoint at, bool growsLeft) {
    const QString text = chip.value(QStringLiteral("text")).toString();
    const QColor colour = chip.value(QStringLiteral("colour")).value<QColor>();
    const QFontMetrics metrics(font);
    // Eight pixels of room on either side of the text. paint repeats this sum to reserve space for
    // chips and badge, so the two must change together.
    const int width = metrics.horizontalAdvance(text) + 16;
    const int height = metrics.height() + 4;
    // The right edge of a QRect is left + width - 1, hence the + 1: growing left from x 200 with
    // width 50, the pill covers 151 to 200.
    QRect pill(growsLeft ? at.x() - width + 1 : at.x(), at.y(), width, height);
    QColor soft = colour;
    soft.setAlphaF(0.16);
    QPainterPath path;
    path.addRoundedRect(QRectF(pill), height / 2.0, height / 2.0);
    painter->fillPath(path, soft);
    // The words in the palette's role of the chip's meaning, which reads on its tint in either
    // theme.
    painter->setPen(AppColors::textFor(colour, AppColors::paletteOf(nullptr)));
    painter->setFont(font);
    painter->drawText(pill, Qt::AlignCenter, text);
    return width;
}

}  // namespace

// drawPill and the width sums in paint read these two keys by name.
QVariant personChip(const QString &text, const QColor &colour) {
    return QVariantMap{{QStringLiteral("text"), text}, {QStringLiteral("colour"), QVariant::fromValue(colour)}};
}

QSize PersonRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    // The base class takes the footer's height from the model's size hint role.
    if (index.data(PagedListModel::FooterRole).toBool()) return QStyledItemDelegate::sizeHint(option, index);
    const int lines = static_cast<int>(filledLines(index).size());
    const int chips = static_cast<int>(index.data(PersonRole::chips).toList().size());
    const int text = 24 + lines * kLineHeight;
    const int end = chips * 26;
    // The taller of the two columns wins, with 64 as the least. Three lines and two chips give 24
    // + 54 + 24 = 102 against 52 + 24 = 76, so 102; a bare name gives 48 and is raised to 64.
    return {option.rect.width(), std::max({64, text + 24, end + 24})};
}

void PersonRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    // The list view puts a real widget over this row.
    if (index.data(PagedListModel::FooterRole).toBool()) return;
    const AppPalette &palette = AppColors::paletteOf(option.widget);
    painter->save();
    // Fades everything painted after it, the card included, until restore.
    if (index.data(ListRole::busy).toBool()) painter->setOpacity(0.45);
    const QRect card = ListRowDelegate::paintCard(painter, option);
    const bool rtl = option.direction == Qt::RightToLeft;
    QRect inner = card.adjusted(14, 10, -14, -10);
    if (index.data(ListRole::menu).toBool()) {
        // Laid out from the whole row rect, not the card; the text area then ends 8 pixels short
        // of it.
        const QRect button = RowMenuButton::paint(painter, option.rect, rtl, palette.textSecondary);
        if (rtl) inner.setLeft(button.right() + 8);
        else inner.setRight(button.left() - 8);
    }
    // The side is already chosen from rtl, so AlignAbsolute stops Qt from mirroring it a second
    // time.
    const Qt::Alignment start = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute;

    // The avatar at the start.
    const QColor tone = index.data(PersonRole::avatar).value<QColor>().isValid() ? index.data(PersonRole::avatar).value<QColor>()
                                                                                  : palette.accent;
    QRect disc(0, card.top() + (card.height() - kAvatar) / 2, kAvatar, kAvatar);
    // With inner.right() at 300 the disc starts at 261 and its last pixel is 300.
    disc.moveLeft(rtl ? inner.right() - kAvatar + 1 : inner.left());
    QColor soft = tone;
    soft.setAlphaF(0.14);
    painter->setPen(Qt::NoPen);
    painter->setBrush(soft);
    painter->drawEllipse(disc);
    painter->setPen(QPen(tone, 2));
    painter->setBrush(Qt::NoBrush);
    const QPoint centre = disc.center();
    painter->drawEllipse(QPoint(centre.x(), centre.y() - 5), 5, 5);
    // Qt counts angles in sixteenths of a degree, so this is the upper half of the ellipse, drawn
    // as shoulders under the head.
    painter->drawArc(QRect(centre.x() - 10, centre.y() + 2, 20, 16), 0, 180 * 16);
    if (index.data(PersonRole::avatarOff).toBool()) painter->drawLine(disc.adjusted(9, 9, -9, -9).topLeft(), disc.adjusted(9, 9, -9, -9).bottomRight());
    if (rtl) inner.setRight(disc.left() - 12);
    else inner.setLeft(disc.right() + 12);

    // The chips at the end, one above the other.
    QFont small = option.font;
    small.setPointSizeF(option.font.pointSizeF() * 0.9);
    const QVariantList chips = index.data(PersonRole::chips).toList();
    int widest = 0;
    const QFontMetrics smallMetrics(small);
    // The widest chip is measured first, because the text must stay clear of the whole column.
    for (const QVariant &chip : chips) widest = std::max(widest, smallMetrics.horizontalAdvance(chip.toMap().value(QStringLiteral("text")).toString()) + 16);
    // Centres the column in steps of 26: two chips on a card 100 high start at 24 + 2 = 26 and 52
    // below its top.
    int y = card.top() + (card.height() - static_cast<int>(chips.size()) * 26) / 2 + 2;
    for (const QVariant &chip : chips) {
        drawPill(painter, small, chip.toMap(), QPoint(rtl ? inner.left() : inner.right(), y), !rtl);
        y += 26;
    }
    // Without chips the text keeps the full width, with no gap of 10 taken off.
    if (widest > 0) {
        if (rtl) inner.setLeft(inner.left() + widest + 10);
        else inner.setRight(inner.right() - widest - 10);
    }

    // The name with its badge, then the lines.
    QFont bold = option.font;
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    const QStringList lines = filledLines(index);
    const int block = 22 + static_cast<int>(lines.size()) * kLineHeight;
    int top = card.top() + (card.height() - block) / 2;
    QRect nameRect(inner.left(), top, inner.width(), 22);
    const QVariant badge = index.data(PersonRole::badge);
    const QString title = index.data(ListRole::title).toString();
    int badgeWidth = 0;
    if (badge.isValid()) badgeWidth = smallMetrics.horizontalAdvance(badge.toMap().value(QStringLiteral("text")).toString()) + 16;
    // The name gives way to the badge: in 200 pixels with a badge of 40 it is cut at 152. It is
    // never offered less than 20, even in a very narrow row.
    const QString shown = boldMetrics.elidedText(title, Qt::ElideRight, std::max(20, nameRect.width() - badgeWidth - 8));
    painter->setFont(bold);
    painter->setPen(palette.text);
    painter->drawText(nameRect, start, shown);
    if (badgeWidth > 0) {
        // Measured on the shortened name, so the badge sits 8 pixels behind what is really drawn.
        const int nameWidth = boldMetrics.horizontalAdvance(shown);
        const int x = rtl ? nameRect.right() - nameWidth - 8 : nameRect.left() + nameWidth + 8;
        drawPill(painter, small, badge.toMap(), QPoint(x, top + 1), rtl);
    }
    painter->setFont(small);
    painter->setPen(palette.textSecondary);
    top += 22;
    for (const QString &line : lines) {
        const QRect lineRect(inner.left(), top, inner.width(), kLineHeight);
        painter->drawText(lineRect, start, smallMetrics.elidedText(line, Qt::ElideRight, lineRect.width()));
        top += kLineHeight;
    }
    painter->restore();
}

}  // namespace kelu
