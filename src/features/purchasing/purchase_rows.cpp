/*
 * Turns a purchase document into the values a list row shows, then paints them as a card.
 * purchaseRowData builds the text for a role from the document, and PurchaseRowDelegate reads the
 * roles back through the model index, so painting does not touch the document itself. The status
 * travels as stored and gets its label and colour while painting. Layout starts from the amount,
 * whose measured width decides what is left for the title, the pill and the subtitle.
 */
#include "features/purchasing/purchase_rows.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "core/utils/fmt.h"
#include "features/purchasing/purchase_kinds.h"
#include "features/purchasing/purchasing_texts.h"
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

// Shared by the size hint role and the delegate's rowHeight, so both report the same height.
constexpr int kPurchaseRowHeight = 76;

// The palette's text colour of a status's meaning.
QColor statusTextColour(const QColor &meaning, const AppPalette &palette) {
    // The match is by exact colour, and a meaning other than these three takes the info colour.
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
        // A missing name and an empty one both give the dash, so the date stays in second place.
        parts << (doc.partyName && !doc.partyName->empty() ? qt(*doc.partyName) : QStringLiteral("—"));
        parts << Fmt::date(doc.documentDate);
        if (doc.supplierReference && !doc.supplierReference->empty()) {
            parts << PurchasingTexts::purReferencePart().replace(QStringLiteral("{r}"), qt(*doc.supplierReference));
        }
        // A posted document not yet marked paid shows its remainder: a total of 1000 with 400
        // settled gives 600. A draft of 1000 shows nothing here.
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

int PurchaseRowDelegate::rowHeight(const QStyleOptionViewItem &, const QModelIndex &) const { return kPurchaseRowHeight; }

void PurchaseRowDelegate::paintFace(const Face &face, const QStyleOptionViewItem &, const QModelIndex &index) const {
    const QString amount = index.data(PurchaseRowRole::amount).toString();
    const int amountWidth = face.boldMetrics.horizontalAdvance(amount) + 8;
    // The amount takes the end edge. On a left-to-right card from 0 to 399, an amount 70 wide
    // makes amountWidth 78 and the box starts at 321; the text area then gets 321 - 0 - 8 = 313.
    const QRect end = face.rtl ? QRect(face.card.left(), face.card.top(), amountWidth, face.card.height())
                          : QRect(face.card.right() - amountWidth, face.card.top(), amountWidth, face.card.height());
    face.painter->setFont(face.bold);
    face.painter->setPen(index.data(PurchaseRowRole::isReturn).toBool() ? face.palette.success : face.palette.error);
    face.painter->drawText(end, face.end | Qt::AlignVCenter, amount);

    const QRect start = face.rtl ? QRect(end.right() + 8, face.card.top(), face.card.right() - end.right() - 8, face.card.height())
                            : QRect(face.card.left(), face.card.top(), end.left() - face.card.left() - 8, face.card.height());
    // Capped at half the text area so that a long number leaves room for the pill. The width is
    // measured after eliding because the pill is placed by the text as shown.
    const QString title = face.boldMetrics.elidedText(index.data(PurchaseRowRole::title).toString(), Qt::ElideRight, start.width() / 2);
    const int titleWidth = face.boldMetrics.horizontalAdvance(title);
    face.painter->setPen(face.palette.text);
    face.painter->drawText(start, face.start | Qt::AlignTop, title);

    // The status pill beside the title.
    const DocStatusLook look = docStatusLook(index.data(PurchaseRowRole::status).toString());
    const QColor colour = statusTextColour(look.colour, face.palette);
    const int pillWidth = face.smallMetrics.horizontalAdvance(look.label) + 16;
    const int pillX = face.rtl ? start.right() - titleWidth - 8 - pillWidth : start.left() + titleWidth + 8;
    const QRect pill(pillX, start.top(), pillWidth, face.smallMetrics.height() + 4);
    // A copy carries the thin alpha, so the label below is still drawn in the full colour.
    QColor tint = colour;
    tint.setAlphaF(0.10F);
    QPainterPath path;
    path.addRoundedRect(pill, pill.height() / 2.0, pill.height() / 2.0);
    face.painter->fillPath(path, tint);
    face.painter->setFont(face.small);
    face.painter->setPen(colour);
    face.painter->drawText(pill, Qt::AlignCenter, look.label);

    face.painter->setPen(face.palette.textSecondary);
    // The small font set for the pill is still active, hence smallMetrics. A long subtitle loses
    // its tail first, which is where the amount left to settle stands.
    const QString subtitle = face.smallMetrics.elidedText(index.data(PurchaseRowRole::subtitle).toString(), Qt::ElideRight, start.width());
    face.painter->drawText(QRect(start.left(), start.top() + face.boldMetrics.height() + 10, start.width(), face.smallMetrics.height() + 2), face.start,
                      subtitle);
}

}  // namespace kelu::features::purchasing
