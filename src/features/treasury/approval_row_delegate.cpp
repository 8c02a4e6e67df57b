#include "features/treasury/approval_row_delegate.h"

#include "features/treasury/treasury_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "presentation/kit/font_scale.h"
#include "presentation/kit/list_row_delegate.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/row_pill.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>

namespace kelu::features::treasury {

namespace {

constexpr int kBaseHeight = 96;
constexpr int kNoteHeight = 20;
constexpr int kButtonsHeight = 48;
constexpr int kButtonHeight = 36;

QRect innerCard(const QRect &row) { return row.adjusted(8, 4, -8, -4).adjusted(14, 10, -14, -10); }

}  // namespace

QSize ApprovalRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    if (index.data(PagedListModel::FooterRole).toBool()) return QStyledItemDelegate::sizeHint(option, index);
    int height = kBaseHeight;
    if (!index.data(ApprovalRole::note).toString().isEmpty()) height += kNoteHeight;
    if (index.data(ApprovalRole::decidable).toBool()) height += kButtonsHeight;
    return ListRowDelegate::fullWidth(option, height);
}

QRect ApprovalRowDelegate::buttonRect(const QRect &row, Qt::LayoutDirection direction, ApprovalButton button) {
    const QRect card = innerCard(row);
    const int width = (card.width() - 10) / 2;
    const QRect start(direction == Qt::RightToLeft ? card.right() - width : card.left(), card.bottom() - kButtonHeight, width, kButtonHeight);
    const QRect end(direction == Qt::RightToLeft ? card.left() : card.right() - width, card.bottom() - kButtonHeight, width, kButtonHeight);
    return button == ApprovalButton::approve ? start : end;
}

ApprovalButton ApprovalRowDelegate::buttonAt(const QRect &row, Qt::LayoutDirection direction, const QPoint &point) {
    if (buttonRect(row, direction, ApprovalButton::approve).contains(point)) return ApprovalButton::approve;
    if (buttonRect(row, direction, ApprovalButton::reject).contains(point)) return ApprovalButton::reject;
    return ApprovalButton::none;
}

void ApprovalRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    if (index.data(PagedListModel::FooterRole).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    const AppPalette &palette = AppColors::paletteOf(option.widget);
    ListRowDelegate::paintCard(painter, option);
    const QRect card = innerCard(option.rect);
    const bool rtl = option.direction == Qt::RightToLeft;
    const Qt::Alignment startAlign = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    const Qt::Alignment endAlign = Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
    QFont bold = option.font;
    bold.setBold(true);
    scaleFont(bold, 1.1);
    QFont small = option.font;
    scaleFont(small, 0.9);
    const QFontMetrics boldMetrics(bold);
    const QFontMetrics smallMetrics(small);
    const QFontMetrics plainMetrics(option.font);

    // The document with its status chip.
    const QString statusLabel = index.data(ApprovalRole::statusLabel).toString();
    const QColor statusColour = index.data(ApprovalRole::statusColour).value<QColor>();
    QRect line(card.left(), card.top(), card.width(), boldMetrics.height());
    // The chip stands at the end of the line.
    const int pillWidth = smallMetrics.horizontalAdvance(statusLabel) + 16;
    paintRowPill(painter, line, !rtl, statusLabel, statusColour, AppColors::textFor(statusColour, palette), small);
    painter->setFont(bold);
    painter->setPen(palette.text);
    painter->drawText(line.adjusted(rtl ? pillWidth + 8 : 0, 0, rtl ? 0 : -pillWidth - 8, 0), startAlign,
                      boldMetrics.elidedText(index.data(ApprovalRole::title).toString(), Qt::ElideRight, line.width() - pillWidth - 8));

    // The reason and the amount.
    line.translate(0, boldMetrics.height() + 6);
    line.setHeight(plainMetrics.height());
    const QString amount = index.data(ApprovalRole::amount).toString();
    painter->setFont(bold);
    painter->drawText(line, endAlign, amount);
    painter->setFont(option.font);
    painter->setPen(palette.text);
    painter->drawText(line.adjusted(rtl ? boldMetrics.horizontalAdvance(amount) + 8 : 0, 0, rtl ? 0 : -boldMetrics.horizontalAdvance(amount) - 8, 0),
                      startAlign, index.data(ApprovalRole::reason).toString());
    line.translate(0, plainMetrics.height() + 4);
    painter->setFont(small);
    painter->setPen(palette.textSecondary);
    line.setHeight(smallMetrics.height());
    const QString note = index.data(ApprovalRole::note).toString();
    if (!note.isEmpty()) {
        painter->drawText(line, startAlign, smallMetrics.elidedText(note, Qt::ElideRight, line.width()));
        line.translate(0, kNoteHeight);
    }
    painter->drawText(line, startAlign, smallMetrics.elidedText(index.data(ApprovalRole::requested).toString(), Qt::ElideRight, line.width()));

    if (index.data(ApprovalRole::decidable).toBool()) {
        const QRect approve = buttonRect(option.rect, option.direction, ApprovalButton::approve);
        const QRect reject = buttonRect(option.rect, option.direction, ApprovalButton::reject);
        QPainterPath filled;
        filled.addRoundedRect(approve, 8, 8);
        painter->fillPath(filled, palette.accent);
        painter->setFont(bold);
        painter->setPen(Qt::white);
        painter->drawText(approve, Qt::AlignCenter, QStringLiteral("✓ ") + TreasuryTexts::aprApprove());
        QPainterPath outlined;
        outlined.addRoundedRect(QRectF(reject).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter->setPen(QPen(palette.error, 1.2));
        painter->drawPath(outlined);
        painter->drawText(reject, Qt::AlignCenter, QStringLiteral("✕ ") + TreasuryTexts::aprReject());
    }
    painter->restore();
}

}  // namespace kelu::features::treasury
