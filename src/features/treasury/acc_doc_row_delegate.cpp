/*
 * Paints one document row as two columns cut from the card rectangle in the face. The amount
 * column is measured first, because the title, chips and small lines get whatever width it leaves.
 * All facts are read from the index by role, so nothing is remembered between rows. The rectangles
 * are mirrored here by hand for right-to-left, while the alignments come ready in the face.
 */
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

int AccDocRowDelegate::rowHeight(const QStyleOptionViewItem &, const QModelIndex &) const {
    return kRowHeight;
}

void AccDocRowDelegate::paintFace(const Face &face, const QStyleOptionViewItem &, const QModelIndex &index) const {
    const QString status = index.data(AccDocRole::status).toString();
    const bool cancelled = status == QLatin1String("cancelled");

    // The end column: the amount.
    const QString amount = QString::fromStdString(MoneyFormat::format(index.data(AccDocRole::amount).toDouble()));
    const int amountWidth = face.boldMetrics.horizontalAdvance(amount) + 8;
    // With a card from x 0 to 399 and an amount width of 80, the left-to-right column starts at
    // 319. The start column below is then 319 - 0 - 12 = 307 wide, which leaves a gap of 12.
    const QRect end = face.rtl ? QRect(face.card.left(), face.card.top(), amountWidth, face.card.height())
                          : QRect(face.card.right() - amountWidth, face.card.top(), amountWidth, face.card.height());
    const Qt::Alignment endAlign = face.end | Qt::AlignVCenter;
    QFont amountFont = face.bold;
    amountFont.setStrikeOut(cancelled);
    face.painter->setFont(amountFont);
    face.painter->setPen(cancelled ? face.palette.textMuted : face.palette.accent);
    face.painter->drawText(end, endAlign, amount);

    // The start column: the number with its chips, then the two lines.
    const QRect start = face.rtl ? QRect(end.right() + 12, face.card.top(), face.card.right() - end.right() - 12, face.card.height())
                            : QRect(face.card.left(), face.card.top(), end.left() - face.card.left() - 12, face.card.height());
    const QString number = index.data(AccDocRole::number).toString();
    const AccStatusLook look = accStatusLook(status);
    const QString extra = index.data(AccDocRole::extraChip).toString();
    // Each chip is reckoned as its text plus 24. A label of 40 and an extra of 30 reserve 64 + 54
    // = 118, so a start column of 307 leaves the title 189.
    const int chipsWidth = face.smallMetrics.horizontalAdvance(look.label) + 24 +
                           (extra.isEmpty() ? 0 : face.smallMetrics.horizontalAdvance(extra) + 24);
    // The floor of 40 keeps some of the title in sight when the chips take nearly the whole
    // column.
    const QString title = face.boldMetrics.elidedText(number.isEmpty() ? AccountingTexts::draftTitle() : number, Qt::ElideRight,
                                                 std::max(40, start.width() - chipsWidth));
    face.painter->setFont(face.bold);
    face.painter->setPen(face.palette.text);
    face.painter->drawText(start, face.start | Qt::AlignTop, title);
    QRect chips = start;
    // Measured on the elided title, so that the chips follow the text really drawn.
    const int titleWidth = face.boldMetrics.horizontalAdvance(title) + 8;
    if (face.rtl) chips.setRight(start.right() - titleWidth);
    else chips.setLeft(start.left() + titleWidth);
    chips.translate(0, (face.boldMetrics.height() - face.smallMetrics.height() - 4) / 2);
    // The width returned here places the amber chip right after this one.
    const int statusWidth = paintRowPill(face.painter, chips, face.rtl, look.label, look.colour, AppColors::textFor(look.colour, face.palette), face.small);
    if (!extra.isEmpty()) {
        if (face.rtl) chips.setRight(chips.right() - statusWidth - 6);
        else chips.setLeft(chips.left() + statusWidth + 6);
        paintRowPill(face.painter, chips, face.rtl, extra, AppColor::amber, face.palette.warning, face.small);
    }
    face.painter->setFont(face.small);
    face.painter->setPen(face.palette.textSecondary);
    int y = start.top() + face.boldMetrics.height() + 8;
    // An empty line still takes its height, so the second line keeps its place.
    for (const int role : {int(AccDocRole::firstLine), int(AccDocRole::secondLine)}) {
        const QString line = face.smallMetrics.elidedText(index.data(role).toString(), Qt::ElideRight, start.width());
        face.painter->drawText(QRect(start.left(), y, start.width(), face.smallMetrics.height()), face.start, line);
        y += face.smallMetrics.height() + 3;
    }
}

}  // namespace kelu::features::treasury
