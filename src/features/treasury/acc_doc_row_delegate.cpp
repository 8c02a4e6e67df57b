#include "features/treasury/acc_doc_row_delegate.h"

#include "base/money/money_format.h"
#include "core/l10n/accounting_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "presentation/kit/doc_row_card.h"
#include "presentation/kit/font_scale.h"
#include "presentation/kit/list_row_delegate.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/row_pill.h"

#include <QAbstractItemView>
#include <QPainter>

namespace kelu::features::treasury {

QSize AccDocRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    if (index.data(PagedListModel::FooterRole).toBool()) return QStyledItemDelegate::sizeHint(option, index);
    return ListRowDelegate::fullWidth(option, kRowHeight);
}

void AccDocRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    if (index.data(PagedListModel::FooterRole).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    const AppPalette &palette = AppColors::paletteOf(option.widget);
    const QRect card = ListRowDelegate::paintCard(painter, option).adjusted(14, 10, -14, -10);
    const bool rtl = option.direction == Qt::RightToLeft;
    QFont bold = option.font;
    bold.setBold(true);
    scaleFont(bold, 1.1);
    QFont small = option.font;
    scaleFont(small, 0.9);
    const QFontMetrics boldMetrics(bold);
    const QFontMetrics smallMetrics(small);
    const QString status = index.data(AccDocRole::status).toString();
    const bool cancelled = status == QLatin1String("cancelled");

    // The end column: the amount.
    const QString amount = QString::fromStdString(MoneyFormat::format(index.data(AccDocRole::amount).toDouble()));
    const int amountWidth = boldMetrics.horizontalAdvance(amount) + 8;
    const QRect end = rtl ? QRect(card.left(), card.top(), amountWidth, card.height())
                          : QRect(card.right() - amountWidth, card.top(), amountWidth, card.height());
    // Absolute sides: the painter would mirror a plain left or right once more in right to left.
    const Qt::Alignment endAlign = Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
    const Qt::Alignment startAlign = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    QFont amountFont = bold;
    amountFont.setStrikeOut(cancelled);
    painter->setFont(amountFont);
    painter->setPen(cancelled ? palette.textMuted : palette.accent);
    painter->drawText(end, endAlign, amount);

    // The start column: the number with its chips, then the two lines.
    const QRect start = rtl ? QRect(end.right() + 12, card.top(), card.right() - end.right() - 12, card.height())
                            : QRect(card.left(), card.top(), end.left() - card.left() - 12, card.height());
    const QString number = index.data(AccDocRole::number).toString();
    const AccStatusLook look = accStatusLook(status);
    const QString extra = index.data(AccDocRole::extraChip).toString();
    const int chipsWidth = smallMetrics.horizontalAdvance(look.label) + 24 +
                           (extra.isEmpty() ? 0 : smallMetrics.horizontalAdvance(extra) + 24);
    const QString title = boldMetrics.elidedText(number.isEmpty() ? AccountingTexts::draftTitle() : number, Qt::ElideRight,
                                                 std::max(40, start.width() - chipsWidth));
    painter->setFont(bold);
    painter->setPen(palette.text);
    painter->drawText(start, startAlign | Qt::AlignTop, title);
    QRect chips = start;
    const int titleWidth = boldMetrics.horizontalAdvance(title) + 8;
    if (rtl) chips.setRight(start.right() - titleWidth);
    else chips.setLeft(start.left() + titleWidth);
    chips.translate(0, (boldMetrics.height() - smallMetrics.height() - 4) / 2);
    const int statusWidth = paintRowPill(painter, chips, rtl, look.label, look.colour, AppColors::textFor(look.colour, palette), small);
    if (!extra.isEmpty()) {
        if (rtl) chips.setRight(chips.right() - statusWidth - 6);
        else chips.setLeft(chips.left() + statusWidth + 6);
        paintRowPill(painter, chips, rtl, extra, AppColor::amber, palette.warning, small);
    }
    painter->setFont(small);
    painter->setPen(palette.textSecondary);
    int y = start.top() + boldMetrics.height() + 8;
    for (const int role : {int(AccDocRole::firstLine), int(AccDocRole::secondLine)}) {
        const QString line = smallMetrics.elidedText(index.data(role).toString(), Qt::ElideRight, start.width());
        painter->drawText(QRect(start.left(), y, start.width(), smallMetrics.height()), startAlign, line);
        y += smallMetrics.height() + 3;
    }
    painter->restore();
}

}  // namespace kelu::features::treasury
