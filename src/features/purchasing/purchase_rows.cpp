#include "features/purchasing/purchase_rows.h"

#include "features/purchasing/purchasing_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "core/utils/fmt.h"
#include "features/purchasing/purchase_kinds.h"
#include "features/purchasing/purchasing_view_parts.h"
#include "presentation/kit/doc_labels.h"
#include "presentation/kit/font_scale.h"
#include "presentation/kit/list_row_delegate.h"
#include "presentation/kit/paged_list_model.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>

namespace kelu::features::purchasing {

namespace {

constexpr int kPurchaseRowHeight = 76;

// The palette's text colour of a status's meaning.
QColor statusTextColour(const QColor &meaning, const AppPalette &palette) {
    if (meaning == AppColor::amber) return palette.warning;
    if (meaning == AppColor::error) return palette.error;
    if (meaning == AppColor::success) return palette.success;
    return palette.info;
}

}  // namespace

QVariant purchaseRowData(const rest::PurchaseDoc &doc, bool isReturn, int role) {
    switch (role) {
    case Qt::DisplayRole:
    case PurchaseRowRole::title: return purchaseDocTitle(doc.number, doc.id);
    case PurchaseRowRole::status: return qt(doc.status);
    case PurchaseRowRole::subtitle: {
        QStringList parts;
        parts << (doc.partyName && !doc.partyName->empty() ? qt(*doc.partyName) : QStringLiteral("—"));
        parts << Fmt::date(doc.documentDate);
        if (doc.supplierReference && !doc.supplierReference->empty()) {
            parts << PurchasingTexts::purReferencePart().replace(QStringLiteral("{r}"), qt(*doc.supplierReference));
        }
        if (doc.isPosted() && doc.settlementStatus != "paid") {
            parts << PurchasingTexts::purLeftPart().replace(QStringLiteral("{a}"), moneyText(doc.grandTotal - doc.settledAmount));
        }
        return parts.join(QStringLiteral(" · "));
    }
    case PurchaseRowRole::amount: return moneyText(doc.grandTotal);
    case PurchaseRowRole::isReturn: return isReturn;
    case Qt::SizeHintRole: return QSize(0, kPurchaseRowHeight);
    default: return {};
    }
}

QSize PurchaseRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    if (index.data(PagedListModel::FooterRole).toBool()) return QStyledItemDelegate::sizeHint(option, index);
    return ListRowDelegate::fullWidth(option, kPurchaseRowHeight);
}

void PurchaseRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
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
    QFont small = option.font;
    scaleFont(small, 0.9);
    const QFontMetrics boldMetrics(bold);
    const QFontMetrics smallMetrics(small);
    // Absolute sides: the painter would mirror a plain left or right once more in right to left.
    const Qt::Alignment startAlign = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    const Qt::Alignment endAlign = Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight);

    const QString amount = index.data(PurchaseRowRole::amount).toString();
    const int amountWidth = boldMetrics.horizontalAdvance(amount) + 8;
    const QRect end = rtl ? QRect(card.left(), card.top(), amountWidth, card.height())
                          : QRect(card.right() - amountWidth, card.top(), amountWidth, card.height());
    painter->setFont(bold);
    painter->setPen(index.data(PurchaseRowRole::isReturn).toBool() ? palette.success : palette.error);
    painter->drawText(end, endAlign | Qt::AlignVCenter, amount);

    const QRect start = rtl ? QRect(end.right() + 8, card.top(), card.right() - end.right() - 8, card.height())
                            : QRect(card.left(), card.top(), end.left() - card.left() - 8, card.height());
    const QString title = boldMetrics.elidedText(index.data(PurchaseRowRole::title).toString(), Qt::ElideRight, start.width() / 2);
    const int titleWidth = boldMetrics.horizontalAdvance(title);
    painter->setPen(palette.text);
    painter->drawText(start, startAlign | Qt::AlignTop, title);

    // The status pill beside the title.
    const DocStatusLook look = docStatusLook(index.data(PurchaseRowRole::status).toString());
    const QColor colour = statusTextColour(look.colour, palette);
    const int pillWidth = smallMetrics.horizontalAdvance(look.label) + 16;
    const int pillX = rtl ? start.right() - titleWidth - 8 - pillWidth : start.left() + titleWidth + 8;
    const QRect pill(pillX, start.top(), pillWidth, smallMetrics.height() + 4);
    QColor tint = colour;
    tint.setAlphaF(0.10F);
    QPainterPath path;
    path.addRoundedRect(pill, pill.height() / 2.0, pill.height() / 2.0);
    painter->fillPath(path, tint);
    painter->setFont(small);
    painter->setPen(colour);
    painter->drawText(pill, Qt::AlignCenter, look.label);

    painter->setPen(palette.textSecondary);
    const QString subtitle = smallMetrics.elidedText(index.data(PurchaseRowRole::subtitle).toString(), Qt::ElideRight, start.width());
    painter->drawText(QRect(start.left(), start.top() + boldMetrics.height() + 10, start.width(), smallMetrics.height() + 2), startAlign,
                      subtitle);
    painter->restore();
}

}  // namespace kelu::features::purchasing
