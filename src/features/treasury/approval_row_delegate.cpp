/*
 * Sizes and paints a row whose height depends on its data, and tells which of its two buttons a
 * point falls on. Painting and hit testing both take the buttons from buttonRect, so the area
 * drawn and the area that answers a click stay the same. The hit test knows geometry only: a
 * caller must first check that the row is decidable, or a click on a row without buttons could
 * still match one.
 */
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

// Works from the row's rectangle and not from face.card, because a hit test has no face. The
// insets add up to 22 at the sides and 14 above and below: a row of 400 by 164 at the origin gives
// a card of 356 by 136 at (22, 14).
QRect innerCard(const QRect &row) { return row.adjusted(8, 4, -8, -4).adjusted(14, 10, -14, -10); }

}  // namespace

// A row with a note and buttons is 96 + 20 + 48 = 164 high, a bare one 96. The two conditions must
// match those in paintFace, which draws the note and the buttons into this added height.
int ApprovalRowDelegate::rowHeight(const QStyleOptionViewItem &, const QModelIndex &index) const {
    int height = kBaseHeight;
    if (!index.data(ApprovalRole::note).toString().isEmpty()) height += kNoteHeight;
    if (index.data(ApprovalRole::decidable).toBool()) height += kButtonsHeight;
    return height;
}

// Approve sits at the reading start, and any other value gives the rectangle at the end. In the
// card of 356 above each button is (356 - 10) / 2 = 173 wide; left to right, approve starts at x
// 22 and reject at 377 - 173 = 204.
QRect ApprovalRowDelegate::buttonRect(const QRect &row, Qt::LayoutDirection direction, ApprovalButton button) {
    const QRect card = innerCard(row);
    const int width = (card.width() - 10) / 2;
    const QRect start(direction == Qt::RightToLeft ? card.right() - width : card.left(), card.bottom() - kButtonHeight, width, kButtonHeight);
    const QRect end(direction == Qt::RightToLeft ? card.left() : card.right() - width, card.bottom() - kButtonHeight, width, kButtonHeight);
    return button == ApprovalButton::approve ? start : end;
}

// A point in the gap between the buttons, or above them, answers none.
ApprovalButton ApprovalRowDelegate::buttonAt(const QRect &row, Qt::LayoutDirection direction, const QPoint &point) {
    if (buttonRect(row, direction, ApprovalButton::approve).contains(point)) return ApprovalButton::approve;
    if (buttonRect(row, direction, ApprovalButton::reject).contains(point)) return ApprovalButton::reject;
    return ApprovalButton::none;
}

void ApprovalRowDelegate::paintFace(const Face &face, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    const Qt::Alignment startAlign = face.start | Qt::AlignVCenter;
    const Qt::Alignment endAlign = face.end | Qt::AlignVCenter;
    const QFontMetrics plainMetrics(option.font);

    // The document with its status chip.
    const QString statusLabel = index.data(ApprovalRole::statusLabel).toString();
    const QColor statusColour = index.data(ApprovalRole::statusColour).value<QColor>();
    // This rectangle is a cursor: it is moved down after each part, so the order of the blocks
    // below is the order on the card.
    QRect line(face.card.left(), face.card.top(), face.card.width(), face.boldMetrics.height());
    // The chip stands at the end of the line.
    const int pillWidth = face.smallMetrics.horizontalAdvance(statusLabel) + 16;
    // The direction is passed inverted, which is what puts the pill at the far end of the line.
    paintRowPill(face.painter, line, !face.rtl, statusLabel, statusColour, AppColors::textFor(statusColour, face.palette), face.small);
    face.painter->setFont(face.bold);
    face.painter->setPen(face.palette.text);
    face.painter->drawText(line.adjusted(face.rtl ? pillWidth + 8 : 0, 0, face.rtl ? 0 : -pillWidth - 8, 0), startAlign,
                      face.boldMetrics.elidedText(index.data(ApprovalRole::title).toString(), Qt::ElideRight, line.width() - pillWidth - 8));

    // The reason and the amount.
    line.translate(0, face.boldMetrics.height() + 6);
    line.setHeight(plainMetrics.height());
    const QString amount = index.data(ApprovalRole::amount).toString();
    face.painter->setFont(face.bold);
    face.painter->drawText(line, endAlign, amount);
    face.painter->setFont(option.font);
    face.painter->setPen(face.palette.text);
    // The side where the amount stands is kept free, its bold width plus 8, so the reason does not
    // run into it.
    face.painter->drawText(line.adjusted(face.rtl ? face.boldMetrics.horizontalAdvance(amount) + 8 : 0, 0, face.rtl ? 0 : -face.boldMetrics.horizontalAdvance(amount) - 8, 0),
                      startAlign, index.data(ApprovalRole::reason).toString());
    line.translate(0, plainMetrics.height() + 4);
    face.painter->setFont(face.small);
    face.painter->setPen(face.palette.textSecondary);
    line.setHeight(face.smallMetrics.height());
    const QString note = index.data(ApprovalRole::note).toString();
    if (!note.isEmpty()) {
        face.painter->drawText(line, startAlign, face.smallMetrics.elidedText(note, Qt::ElideRight, line.width()));
        // Moves by the same constant that rowHeight adds for a note, so the line below shifts
        // exactly as far as the row grew.
        line.translate(0, kNoteHeight);
    }
    face.painter->drawText(line, startAlign, face.smallMetrics.elidedText(index.data(ApprovalRole::requested).toString(), Qt::ElideRight, line.width()));

    if (index.data(ApprovalRole::decidable).toBool()) {
        const QRect approve = buttonRect(option.rect, option.direction, ApprovalButton::approve);
        const QRect reject = buttonRect(option.rect, option.direction, ApprovalButton::reject);
        QPainterPath filled;
        filled.addRoundedRect(approve, 8, 8);
        face.painter->fillPath(filled, face.palette.accent);
        face.painter->setFont(face.bold);
        face.painter->setPen(Qt::white);
        face.painter->drawText(approve, Qt::AlignCenter, QStringLiteral("✓ ") + TreasuryTexts::aprApprove());
        QPainterPath outlined;
        // The half-pixel inset keeps nearly all of the 1.2 wide outline within the button's
        // rectangle, since a pen is centred on its path.
        outlined.addRoundedRect(QRectF(reject).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        face.painter->setPen(QPen(face.palette.error, 1.2));
        face.painter->drawPath(outlined);
        // Drawn with the pen set for the outline, so the label takes the same red.
        face.painter->drawText(reject, Qt::AlignCenter, QStringLiteral("✕ ") + TreasuryTexts::aprReject());
    }
}

}  // namespace kelu::features::treasury
