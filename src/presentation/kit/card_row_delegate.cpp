/*
 * Fixes the order in which a row is measured and painted, and leaves the height and the face to
 * subclasses. Both public methods test the footer role first, so a footer row never reaches
 * rowHeight or paintFace. The two must keep agreeing on that test, or a row would be measured as
 * one kind and painted as the other.
 */
#include "presentation/kit/card_row_delegate.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "presentation/kit/font_scale.h"
#include "presentation/kit/list_row_delegate.h"
#include "presentation/kit/paged_list_model.h"

#include <QPainter>

namespace kelu {

CardRowDelegate::CardRowDelegate(CardRowLook look, QObject *parent) : QStyledItemDelegate(parent), _look(look) {}

QSize CardRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    if (index.data(PagedListModel::FooterRole).toBool()) return QStyledItemDelegate::sizeHint(option, index);
    return ListRowDelegate::fullWidth(option, rowHeight(option, index));
}

void CardRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    if (index.data(PagedListModel::FooterRole).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    // With the default inset, a card of 300 by 60 leaves the face 272 by 40.
    const QRect card = ListRowDelegate::paintCard(painter, option).marginsRemoved(_look.inset);
    const bool rtl = option.direction == Qt::RightToLeft;
    // The fonts are copies, so scaling them leaves the option's own font as it was for paintFace.
    QFont bold = option.font;
    bold.setBold(true);
    if (_look.boldScale != 1.0) scaleFont(bold, _look.boldScale);
    QFont small = option.font;
    scaleFont(small, 0.9);
    // Lives for this call only and holds the palette by reference, so a face must not keep it.
    const Face face{painter,
                    AppColors::paletteOf(option.widget),
                    card,
                    rtl,
                    bold,
                    small,
                    QFontMetrics(bold),
                    QFontMetrics(small),
                    Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft),
                    Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight)};
    paintFace(face, option, index);
    painter->restore();
}

}  // namespace kelu
