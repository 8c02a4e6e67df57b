/*
 * Maps a sales document or a voucher to values by role, and paints a row from those values alone.
 * The two data functions and the delegate meet only through SalesRowRole: a role that a function
 * does not answer comes back as an invalid QVariant, which the delegate reads as an empty text or
 * list and leaves undrawn. That is how one delegate serves both kinds of row, with the remainder
 * only on documents and the method chips only on vouchers. Painting goes from the end column to
 * the start column, since the amount's width decides what room is left.
 */
#include "features/sales/sales_list_rows.h"

#include "core/l10n/kit_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "core/utils/fmt.h"
#include "features/sales/sales_doc_texts.h"
#include "features/sales/sales_view_parts.h"
#include "presentation/kit/font_scale.h"
#include "presentation/kit/accounting_labels.h"
#include "presentation/kit/doc_labels.h"
#include "presentation/kit/doc_list_rows.h"
#include "presentation/kit/list_row_delegate.h"
#include "presentation/kit/paged_list_model.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>

namespace kelu::features::sales {

namespace {

constexpr int kSalesRowHeight = 84;
// 20 more than a plain row, the room for the line of payment method chips.
constexpr int kVoucherRowHeight = 104;

// Accent leaves the switch and takes the last return, so it also serves as the fallback colour.
QColor toneColour(AmountTone tone, const AppPalette &palette) {
    switch (tone) {
    case AmountTone::error: return palette.error;
    case AmountTone::success: return palette.success;
    case AmountTone::accent: break;
    }
    return palette.accent;
}

// A pill with the label in the colour of meaning on its tint; its width.
int drawPill(QPainter *painter, const QRect &area, bool rtl, const QString &label, const QColor &colour, const QFont &font) {
    const QFontMetrics metrics(font);
    // 8 on each side of the label: a label 40 wide gives a pill 56 wide. The caller needs this
    // width to place the next pill.
    const int width = metrics.horizontalAdvance(label) + 16;
    // Right to left, the pill is laid from the area's right edge. Only the area's edges and top
    // matter here; the pill's height comes from the font.
    const QRect pill(rtl ? area.right() - width : area.left(), area.top(), width, metrics.height() + 4);
    QColor tint = colour;
    tint.setAlphaF(0.14F);
    QPainterPath path;
    // A radius of half the height makes the ends full half circles.
    path.addRoundedRect(pill, pill.height() / 2.0, pill.height() / 2.0);
    painter->fillPath(path, tint);
    painter->setPen(colour);
    painter->setFont(font);
    painter->drawText(pill, Qt::AlignCenter, label);
    return width;
}

}  // namespace

QVariant salesDocRowData(const rest::SalesDoc &doc, bool isReturn, int role) {
    switch (role) {
    case Qt::DisplayRole:
    // The display role gives the same text as the title.
    case SalesRowRole::title: return docRowTitle(qt(doc.number), doc.id);
    case SalesRowRole::status: return qt(doc.status);
    case SalesRowRole::firstLine: {
        // Customer and reference are joined only when both are there; with one of them it stands
        // alone without the bullet, and with neither the line shows a dash.
        QStringList parts;
        if (doc.customerName && !doc.customerName->empty()) parts << qt(*doc.customerName);
        if (doc.reference && !doc.reference->empty()) parts << qt(*doc.reference);
        return parts.isEmpty() ? KitTexts::dash() : parts.join(QStringLiteral(" • "));
    }
    case SalesRowRole::secondLine: return Fmt::date(doc.documentDate);
    // The sign is only text put before the formatted total; grandTotal itself is not negated.
    case SalesRowRole::amount: return (isReturn ? QStringLiteral("− ") : QString()) + moneyText(doc.grandTotal);
    case SalesRowRole::amountRole: return int(isReturn ? AmountTone::error : AmountTone::accent);
    // No remainder gives an empty text, and the delegate then draws nothing under the amount.
    case SalesRowRole::extra: {
        const std::optional<double> left = docRemainder(qt(doc.status), doc.grandTotal, doc.settledAmount);
        return left ? SalesDocTexts::leftToSettle().replace(QStringLiteral("{a}"), amountText(*left)) : QString();
    }
    // Only the height counts: rowHeight reads it and ignores the width.
    case Qt::SizeHintRole: return QSize(0, kSalesRowHeight);
    default: return {};
    }
}

QVariant voucherRowData(const rest::Voucher &voucher, int role) {
    switch (role) {
    case Qt::DisplayRole:
    case SalesRowRole::title: return docRowTitle(qt(voucher.number), voucher.id);
    case SalesRowRole::status: return qt(voucher.status);
    case SalesRowRole::firstLine:
        return voucher.partyName && !voucher.partyName->empty() ? qt(*voucher.partyName) : KitTexts::dash();
    case SalesRowRole::secondLine: return Fmt::date(voucher.documentDate);
    case SalesRowRole::amount: return moneyText(voucher.total);
    case SalesRowRole::amountRole: return int(AmountTone::success);
    // Repeated methods are dropped by their code before labelling, so a voucher with two lines of
    // one method and one of another gives two chips.
    case SalesRowRole::methods: {
        QStringList methods;
        for (const rest::VoucherLine &line : voucher.lines) methods << qt(line.method);
        QStringList labels;
        for (const QString &method : distinctMethods(methods)) labels << paymentMethodLabel(method);
        return labels;
    }
    // Tests the same lines that the methods role reads, so the taller row goes with the vouchers
    // that have chips. Change both together.
    case Qt::SizeHintRole: return QSize(0, voucher.lines.empty() ? kSalesRowHeight : kVoucherRowHeight);
    default: return {};
    }
}

int SalesRowDelegate::rowHeight(const QStyleOptionViewItem &, const QModelIndex &index) const {
    const QSize hint = index.data(Qt::SizeHintRole).toSize();
    // An index without a hint gives an invalid QSize of height -1, which falls back to the plain
    // height.
    return hint.height() > 0 ? hint.height() : kSalesRowHeight;
}

void SalesRowDelegate::paintFace(const Face &face, const QStyleOptionViewItem &, const QModelIndex &index) const {
    // The end column: the amount and, under it, what is left.
    const QString amount = index.data(SalesRowRole::amount).toString();
    // Measured in the bold font, the one the amount is drawn with; another font here would
    // misplace the start column.
    const int amountWidth = face.boldMetrics.horizontalAdvance(amount) + 4;
    // The end column is the amount plus 40. With a card from 0 to 399 and an amountWidth of 84, it
    // starts at 399 - 84 - 40 = 275, and the start column gets 275 - 8 = 267. Right to left
    // mirrors the same sums.
    const QRect end = face.rtl ? QRect(face.card.left(), face.card.top(), amountWidth + 40, face.card.height())
                          : QRect(face.card.right() - amountWidth - 40, face.card.top(), amountWidth + 40, face.card.height());
    const Qt::Alignment endAlign = face.end | Qt::AlignTop;
    face.painter->setFont(face.bold);
    // The tone travels through the model as an int; a missing value reads as 0, which is accent.
    face.painter->setPen(toneColour(AmountTone(index.data(SalesRowRole::amountRole).toInt()), face.palette));
    face.painter->drawText(end, endAlign, amount);
    const QString extra = index.data(SalesRowRole::extra).toString();
    if (!extra.isEmpty()) {
        face.painter->setFont(face.small);
        face.painter->setPen(face.palette.warning);
        // Moves only the top down, below the bold line of the amount.
        face.painter->drawText(end.adjusted(0, face.boldMetrics.height() + 6, 0, 0), endAlign, extra);
    }

    // The start column.
    const QRect start = face.rtl ? QRect(end.right() + 8, face.card.top(), face.card.right() - end.right() - 8, face.card.height())
                            : QRect(face.card.left(), face.card.top(), end.left() - face.card.left() - 8, face.card.height());
    const QString status = index.data(SalesRowRole::status).toString();
    const DocStatusLook look = docStatusLook(status);
    // The title gets at most half of the start column, which keeps the other half for the status
    // chip beside it.
    const QString title = face.boldMetrics.elidedText(index.data(SalesRowRole::title).toString(), Qt::ElideRight, start.width() / 2);
    const int titleWidth = face.boldMetrics.horizontalAdvance(title);
    face.painter->setFont(face.bold);
    face.painter->setPen(face.palette.text);
    face.painter->drawText(start, face.start | Qt::AlignTop, title);
    // The chip begins 8 past the drawn width of the title, after shortening, so it follows short
    // titles closely.
    QRect chipArea = start;
    if (face.rtl) chipArea.setRight(start.right() - titleWidth - 8);
    else chipArea.setLeft(start.left() + titleWidth + 8);
    const QColor chipColour = look.colour == AppColor::amber ? face.palette.warning
                              : look.colour == AppColor::error ? face.palette.error
                              : look.colour == AppColor::success ? face.palette.success
                                                                 : face.palette.info;
    drawPill(face.painter, chipArea, face.rtl, look.label, chipColour, face.small);

    face.painter->setFont(face.small);
    face.painter->setPen(face.palette.textSecondary);
    // With a bold height of 20 and a small one of 16, the lines fall at 28 and 46, y ends at 64,
    // and the chips take 68 to 88 below the card's top, more than a plain row of 84 holds.
    int y = start.top() + face.boldMetrics.height() + 8;
    for (const int role : {int(SalesRowRole::firstLine), int(SalesRowRole::secondLine)}) {
        const QString line = face.smallMetrics.elidedText(index.data(role).toString(), Qt::ElideRight, start.width());
        face.painter->drawText(QRect(start.left(), y, start.width(), face.smallMetrics.height()), face.start, line);
        y += face.smallMetrics.height() + 2;
    }
    const QStringList methods = index.data(SalesRowRole::methods).toStringList();
    QRect chips(start.left(), y + 4, start.width(), face.smallMetrics.height() + 4);
    for (const QString &method : methods) {
        // Each pill's width plus a gap of 6 is taken off the starting side of the area, so the
        // next one follows it in reading order.
        const int width = drawPill(face.painter, chips, face.rtl, method, face.palette.info, face.small);
        if (face.rtl) chips.setRight(chips.right() - width - 6);
        else chips.setLeft(chips.left() + width + 6);
    }
}

}  // namespace kelu::features::sales
