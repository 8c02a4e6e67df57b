/*
 * Paints one cash account as a card, reading what it shows from the index's roles. The painting
 * works inwards: the avatar and then the pencil each cut their share off the inner rectangle, and
 * the texts get what is left. Each step has a branch for right-to-left rows, because the
 * rectangles are placed by hand. The painter's state is saved first and restored last, so nothing
 * set here reaches the next row.
 */
#include "features/accounting/cash_account_row_delegate.h"

#include "features/accounting/ledger_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "features/accounting/cash_account_icons.h"
#include "presentation/kit/font_scale.h"
#include "presentation/kit/list_row_delegate.h"
#include "presentation/kit/paged_list_model.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kelu::features::accounting {

namespace {

constexpr int kAvatarSide = 42;
constexpr int kPencilSide = 20;

}  // namespace

QSize CashAccountRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    // The footer row keeps the base class's size, and paint() leaves it empty.
    if (index.data(PagedListModel::FooterRole).toBool()) return QStyledItemDelegate::sizeHint(option, index);
    return {option.rect.width(), kRowHeight};
}

void CashAccountRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    if (index.data(PagedListModel::FooterRole).toBool()) return;
    const AppPalette &palette = AppColors::paletteOf(option.widget);
    painter->save();
    // The opacity holds until restore(), so a busy row is dimmed as a whole, card included.
    if (index.data(ListRole::busy).toBool()) painter->setOpacity(0.45);
    const QRect card = ListRowDelegate::paintCard(painter, option);
    const bool rtl = option.direction == Qt::RightToLeft;
    QRect inner = card.adjusted(14, 10, -14, -10);
    // The side is already chosen for the direction here. AlignAbsolute keeps Qt from mirroring it
    // a second time in a right-to-left layout.
    const Qt::Alignment start = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute;
    const bool inactive = index.data(CashRole::inactive).toBool();
    const QColor tone = inactive ? AppColor::error : AppColor::primary;

    // The avatar at the start.
    QRect disc(0, card.top() + (card.height() - kAvatarSide) / 2, kAvatarSide, kAvatarSide);
    // QRect::right() is the last pixel inside, hence the + 1: with inner from 0 to 99 the disc
    // starts at 58 and covers 58 to 99.
    disc.moveLeft(rtl ? inner.right() - kAvatarSide + 1 : inner.left());
    QColor tint = tone;
    tint.setAlphaF(0.12);
    painter->setPen(Qt::NoPen);
    painter->setBrush(tint);
    painter->drawEllipse(disc);
    const QIcon avatar = cashIcon(index.data(CashRole::bank).toBool() ? CashIcon::bank : CashIcon::cash, tone, 22);
    // Ten pixels off each side of the 42 pixel disc leave the 22 pixels the icon was made for.
    avatar.paint(painter, disc.adjusted(10, 10, -10, -10));
    if (rtl) inner.setRight(disc.left() - 12);
    else inner.setLeft(disc.right() + 12);

    // The pencil at the end.
    if (index.data(CashRole::editable).toBool()) {
        QRect pencil(0, card.top() + (card.height() - kPencilSide) / 2, kPencilSide, kPencilSide);
        pencil.moveLeft(rtl ? inner.left() : inner.right() - kPencilSide + 1);
        cashIcon(CashIcon::pencil, palette.textSecondary, kPencilSide).paint(painter, pencil);
        if (rtl) inner.setLeft(pencil.right() + 12);
        else inner.setRight(pencil.left() - 12);
    }

    // The name with its chip, then the second line.
    QFont name = option.font;
    name.setWeight(QFont::DemiBold);
    const QFontMetrics nameMetrics(name);
    QFont small = option.font;
    scaleFont(small, 0.9);
    const QFontMetrics smallMetrics(small);
    const QString chip = inactive ? LedgerTexts::stoppedChip() : QString();
    // A width of 0 stands for "no chip" in the steps below; otherwise the text gets 8 pixels of
    // room on each side.
    const int chipWidth = chip.isEmpty() ? 0 : smallMetrics.horizontalAdvance(chip) + 16;
    const int chipHeight = smallMetrics.height() + 4;
    const int lineHeight = std::max(nameMetrics.height(), chipHeight) + 2;
    const QString subtitle = index.data(ListRole::subtitle).toString();
    // The height of both lines together, used to centre them in the card. The 4 are shared out
    // further down: a gap of 2 under the name line and 2 more in the height of the second line.
    const int block = lineHeight + (subtitle.isEmpty() ? 0 : smallMetrics.height() + 4);
    const int top = card.top() + (card.height() - block) / 2;
    const QRect nameRect(inner.left(), top, inner.width(), lineHeight);
    // The name gives up the chip's width and a gap of 8 before it is shortened, so a long name
    // cannot push the chip out. The floor of 20 keeps the width positive in a very narrow row.
    const QString title = nameMetrics.elidedText(index.data(ListRole::title).toString(), Qt::ElideRight,
                                                 std::max(20, nameRect.width() - (chipWidth ? chipWidth + 8 : 0)));
    painter->setFont(name);
    painter->setPen(palette.text);
    painter->drawText(nameRect, start, title);
    if (chipWidth) {
        const int nameWidth = nameMetrics.horizontalAdvance(title);
        QRect pill(0, nameRect.top() + (lineHeight - chipHeight) / 2, chipWidth, chipHeight);
        // The chip follows the name as shortened, not the end of the line. Right to left, with the
        // line from 0 to 199, a name 60 wide and a chip 50 wide, it starts at 82, ends at 131 and
        // leaves 8 pixels before the name at 140.
        pill.moveLeft(rtl ? nameRect.right() - nameWidth - 8 - chipWidth + 1 : nameRect.left() + nameWidth + 8);
        QColor soft = palette.error;
        soft.setAlphaF(0.14);
        QPainterPath path;
        path.addRoundedRect(QRectF(pill), chipHeight / 2.0, chipHeight / 2.0);
        painter->fillPath(path, soft);
        painter->setPen(palette.error);
        painter->setFont(small);
        painter->drawText(pill, Qt::AlignCenter, chip);
    }
    if (!subtitle.isEmpty()) {
        const QRect lineRect(inner.left(), nameRect.bottom() + 3, inner.width(), smallMetrics.height() + 2);
        painter->setFont(small);
        painter->setPen(palette.textSecondary);
        painter->drawText(lineRect, start, smallMetrics.elidedText(subtitle, Qt::ElideRight, lineRect.width()));
    }
    painter->restore();
}

}  // namespace kelu::features::accounting
