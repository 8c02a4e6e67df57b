/*
 * Draws list rows as rounded cards and tells the view how tall each one is. Both the height and
 * the text layout depend on whether the subtitle role is empty, so sizeHint and paint have to test
 * it the same way. Painting works inward: the card comes first, then the menu button and the chip
 * each cut their share off one inner rectangle, and the title and subtitle get what remains.
 * Footer rows keep the base class's size and get no painting here.
 */
#include "presentation/kit/list_row_delegate.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "presentation/kit/list_page.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/row_menu_button.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>

namespace kelu {

QSize ListRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    if (index.data(PagedListModel::FooterRole).toBool()) return QStyledItemDelegate::sizeHint(option, index);
    const bool twoLines = !index.data(ListRole::subtitle).toString().isEmpty();
    return {option.rect.width(), twoLines ? kTwoLineHeight : kRowHeight};
}

QSize ListRowDelegate::fullWidth(const QStyleOptionViewItem &option, int height) {
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    return {view ? view->viewport()->width() : option.rect.width(), height};
}

QRect ListRowDelegate::paintCard(QPainter *painter, const QStyleOptionViewItem &option) {
    const AppPalette &palette = AppColors::paletteOf(option.widget);
    painter->setRenderHint(QPainter::Antialiasing);
    // The insets leave 8 pixels between the cards of neighbouring rows, 4 from each. A 64 pixel
    // row gives a card 56 high, an 80 pixel row one of 72.
    const QRect card = option.rect.adjusted(8, 4, -8, -4);
    QPainterPath path;
    path.addRoundedRect(QRectF(card), 12, 12);
    painter->fillPath(path, option.state & QStyle::State_MouseOver ? palette.surfaceAlt : palette.surface);
    painter->setPen(palette.border);
    painter->drawPath(path);
    return card;
}

void ListRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    if (index.data(PagedListModel::FooterRole).toBool()) return;
    const AppPalette &palette = AppColors::paletteOf(option.widget);
    // The view uses the same painter for the rows that follow, so opacity, antialiasing, pen and
    // font must not leak out; the restore at the end undoes them. The footer return above comes
    // before the save and needs no restore.
    painter->save();
    // A row whose action runs is drawn faded until it ends.
    if (index.data(ListRole::busy).toBool()) painter->setOpacity(0.45);
    const QRect card = paintCard(painter, option);

    const bool rtl = option.direction == Qt::RightToLeft;
    QRect inner = card.adjusted(14, 8, -14, -8);
    if (index.data(ListRole::menu).toBool()) {
        const QRect button = RowMenuButton::paint(painter, option.rect, rtl, palette.textSecondary);
        if (rtl) inner.setLeft(button.right() + 8);
        else inner.setRight(button.left() - 8);
    }
    // The sides are placed by hand: alignments are absolute, the text keeps its direction.
    const Qt::Alignment start = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute;
    QFont bold = option.font;
    bold.setBold(true);

    const QString chip = index.data(ListRole::chip).toString();
    if (!chip.isEmpty()) {
        const QFontMetrics metrics(option.font);
        const int width = metrics.horizontalAdvance(chip) + 18;
        const int height = metrics.height() + 6;
        QRect pill(0, inner.top() + (inner.height() - height) / 2, width, height);
        // QRect::right() is left + width - 1, hence the + 1: with inner.right() at 300 and a width
        // of 50 the pill starts at 251 and ends at 300.
        pill.moveLeft(rtl ? inner.right() - width + 1 : inner.left());
        QColor soft = palette.textSecondary;
        soft.setAlphaF(0.15);
        QPainterPath pillPath;
        pillPath.addRoundedRect(QRectF(pill), height / 2.0, height / 2.0);
        painter->fillPath(pillPath, soft);
        painter->setPen(palette.textSecondary);
        painter->setFont(option.font);
        painter->drawText(pill, Qt::AlignCenter, chip);
        if (rtl) {
            inner.setRight(pill.left() - 10);
        } else {
            inner.setLeft(pill.right() + 10);
        }
    }

    QString title = index.data(ListRole::title).toString();
    if (title.isEmpty()) title = index.data(Qt::DisplayRole).toString();
    const QString subtitle = index.data(ListRole::subtitle).toString();
    const QFontMetrics boldMetrics(bold);
    QRect titleRect = inner;
    // In an 80 pixel row the inner rectangle is 56 high, so the title ends 28 below its top and
    // the subtitle starts there. Without a subtitle the title keeps the full height and is centred
    // in it.
    if (!subtitle.isEmpty()) titleRect.setBottom(inner.top() + inner.height() / 2);
    painter->setFont(bold);
    painter->setPen(palette.text);
    painter->drawText(titleRect, start, boldMetrics.elidedText(title, Qt::ElideRight, titleRect.width()));
    if (!subtitle.isEmpty()) {
        QRect subRect = inner;
        subRect.setTop(titleRect.bottom());
        painter->setFont(option.font);
        painter->setPen(palette.textSecondary);
        painter->drawText(subRect, start, QFontMetrics(option.font).elidedText(subtitle, Qt::ElideRight, subRect.width()));
    }
    painter->restore();
}

}  // namespace kelu
