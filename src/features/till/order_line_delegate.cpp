/*
 * Lays out, paints and hit-tests one cart row. All three start from `boxesOf`, which places the
 * parts left to right, and mirror its boxes with `QStyle::visualRect` for right-to-left, so a
 * touch lands on what was drawn. That holds only while callers of `partRect` and `partAt` pass the
 * rectangle, font and direction that `paint` gets. The row itself comes from OrderLinesModel
 * through `rowOf`.
 */
#include "features/till/order_line_delegate.h"

#include "core/l10n/sale_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_tokens.h"
#include "features/till/order_lines_model.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QToolTip>

namespace kelu {

namespace {

// The smallest side of a line's touch targets (stepper, discount, remove).
constexpr int kTouch = 40;
// Leaves 8 px above and below a 40 px target, and 6 px around the stepper's 44 px frame.
constexpr int kRowHeight = 56;
constexpr int kMarginX = 8;
constexpr int kSpacing = 8;

// With `pixels` at 0 the size of `base` stays, which is how `boxesOf` measures the figures and
// `paint` draws them.
QFont boldFont(const QFont &base, int pixels = 0) {
    QFont font = base;
    font.setBold(true);
    if (pixels > 0) font.setPixelSize(pixels);
    return font;
}

QFont pixelFont(const QFont &base, int pixels) {
    QFont font = base;
    font.setPixelSize(pixels);
    return font;
}

// The parts' rectangles in left-to-right order, before mirroring.
struct LineBoxes {
    QRect texts, name, discountText, discountButton, stepper, minus, qty, plus, amount, remove;
};

// Works inwards from the right edge: each part takes its width, `right` moves past it and the
// spacing, and the name gets what is left. Boxes the row does not have stay null.
LineBoxes boxesOf(const OrderLineRow &row, const QRect &r, const QFont &font) {
    LineBoxes b;
    const int top = r.top() + (r.height() - kTouch) / 2;
    // QRect::right() is the last pixel inside, so the 1 makes `right` an exclusive edge. For a row
    // 400 wide at x 0 it is 392: remove covers 352 to 391, and the next part ends before 344.
    int right = r.right() - kMarginX + 1;
    b.remove = QRect(right - kTouch, top, kTouch, kTouch);
    right = b.remove.left() - kSpacing;
    const int amountWidth = QFontMetrics(boldFont(font)).horizontalAdvance(row.amountText) + 4;
    b.amount = QRect(right - amountWidth, r.top(), amountWidth, r.height());
    right = b.amount.left() - kSpacing;
    // A short figure still gets a full touch target, a longer one widens the stepper: a text of 50
    // px gives 62, and a frame of 2 + 40 + 62 + 40 + 2 = 146.
    const int qtyWidth = std::max(kTouch, QFontMetrics(boldFont(font)).horizontalAdvance(row.qtyText) + 12);
    const int stepperWidth = 2 + kTouch + qtyWidth + kTouch + 2;
    b.stepper = QRect(right - stepperWidth, top - 2, stepperWidth, kTouch + 4);
    b.minus = QRect(b.stepper.left() + 2, top, kTouch, kTouch);
    // Starting at right() + 1 makes the three boxes touch, with no dead pixel between them.
    b.qty = QRect(b.minus.right() + 1, top, qtyWidth, kTouch);
    b.plus = QRect(b.qty.right() + 1, top, kTouch, kTouch);
    right = b.stepper.left() - kSpacing;
    if (row.discountButton) {
        b.discountButton = QRect(right - kTouch, top, kTouch, kTouch);
        right = b.discountButton.left() - kSpacing;
    }
    const int left = r.left() + kMarginX;
    // On a row too narrow for its parts the width stops at 0, so the name's box is empty rather
    // than negative.
    b.texts = QRect(left, r.top() + 6, std::max(0, right - left + 1), r.height() - 12);
    const int nameHeight = QFontMetrics(font).height();
    // Name and discount line are centred as one block. With heights 18 and 14 in a 56 px row, the
    // block is 34 of 44 px, so the name starts at 11 and the discount at 31.
    if (row.hasDiscount) {
        const int smallHeight = QFontMetrics(pixelFont(font, AppTokens::px(TextSize::fine))).height();
        const int both = nameHeight + 2 + smallHeight;
        const int y = b.texts.top() + (b.texts.height() - both) / 2;
        b.name = QRect(b.texts.left(), y, b.texts.width(), nameHeight);
        b.discountText = QRect(b.texts.left(), y + nameHeight + 2, b.texts.width(), smallHeight);
    } else {
        b.name = QRect(b.texts.left(), b.texts.top() + (b.texts.height() - nameHeight) / 2, b.texts.width(), nameHeight);
    }
    return b;
}

// Without a default case, compilers can warn when a new part is not handled here.
QRect boxOf(const LineBoxes &b, OrderLinePart part) {
    switch (part) {
    case OrderLinePart::name: return b.name;
    case OrderLinePart::discountText: return b.discountText;
    case OrderLinePart::discountButton: return b.discountButton;
    case OrderLinePart::minus: return b.minus;
    case OrderLinePart::qty: return b.qty;
    case OrderLinePart::plus: return b.plus;
    case OrderLinePart::amount: return b.amount;
    case OrderLinePart::remove: return b.remove;
    }
    return {};
}

// The plain opaque colour the rows lie on: the list's viewport filled with a solid brush and
// nothing styled over it. None when anything else could show under a row.
std::optional<QColor> rowBackground(const QWidget *widget) {
    const auto *view = qobject_cast<const QAbstractItemView *>(widget);
    const QWidget *viewport = view ? view->viewport() : nullptr;
    if (!viewport || !viewport->autoFillBackground() || viewport->testAttribute(Qt::WA_StyledBackground)) return std::nullopt;
    const QBrush &brush = viewport->palette().brush(viewport->backgroundRole());
    if (brush.style() != Qt::SolidPattern || !brush.isOpaque()) return std::nullopt;
    return brush.color();
}

// Null for an invalid index or another model, a proxy included. The pointer leads into the model's
// own rows, so it must not be kept across an update.
const OrderLineRow *rowOf(const QModelIndex &index) {
    const auto *model = qobject_cast<const OrderLinesModel *>(index.model());
    return model ? model->rowAt(index.row()) : nullptr;
}

}  // namespace

OrderLineDelegate::OrderLineDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

// Mirroring turns the box within the row: in a row 400 wide at x 0, a remove box at 352 to 391
// lies at 8 to 47 in right-to-left.
QRect OrderLineDelegate::partRect(const OrderLineRow &row, const QRect &rowRect, const QFont &font,
                                  Qt::LayoutDirection direction, OrderLinePart part) {
    const QRect box = boxOf(boxesOf(row, rowRect, font), part);
    return box.isEmpty() ? QRect() : QStyle::visualRect(direction, rowRect, box);
}

std::optional<OrderLinePart> OrderLineDelegate::partAt(const OrderLineRow &row, const QRect &rowRect, const QFont &font,
                                                       Qt::LayoutDirection direction, QPoint pos) {
    // The boxes do not overlap, so the order here decides nothing; a press in the gaps between
    // them finds none. The amount is reported even when it is not a link, so the caller must check
    // `amountLink`.
    for (const OrderLinePart part : {OrderLinePart::discountButton, OrderLinePart::minus, OrderLinePart::qty,
                                     OrderLinePart::plus, OrderLinePart::amount, OrderLinePart::remove}) {
        if (partRect(row, rowRect, font, direction, part).contains(pos)) return part;
    }
    return std::nullopt;
}

QSize OrderLineDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const {
    // 300 stands in while the option has no width yet. The height is the same for every row, which
    // the list relies on with its uniform item sizes.
    return {option.rect.width() > 0 ? option.rect.width() : 300, kRowHeight};
}

void OrderLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    const OrderLineRow *row = rowOf(index);
    // Leaves before `save`, so that every save has its `restore`.
    if (!row) return;
    const QWidget *widget = option.widget;
    const AppPalette &colours = AppColors::paletteOf(widget);
    const QPalette &palette = option.palette;
    const QRect r = option.rect;
    const Qt::LayoutDirection direction = option.direction;
    const LineBoxes b = boxesOf(*row, r, option.font);
    auto place = [&](const QRect &box) { return QStyle::visualRect(direction, r, box); };

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    // The thin line under the row: the row's last line of pixels, filled (what a 1 px pen draws
    // there, without stroking it).
    painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), palette.color(QPalette::Mid));

    // The name on the screen's side, whatever the script of the name.
    const Qt::Alignment side = Qt::AlignAbsolute | (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    painter->setFont(option.font);
    painter->setPen(palette.color(QPalette::WindowText));
    const QRect name = place(b.name);
    painter->drawText(name, int(side | Qt::AlignVCenter),
                      QFontMetrics(option.font).elidedText(row->title, Qt::ElideRight, name.width()));
    // The smaller font must be the one `boxesOf` measured. The text is forced left to right so
    // that sign, amount and percent keep their order in a right-to-left layout.
    if (row->hasDiscount) {
        painter->setFont(pixelFont(option.font, AppTokens::px(TextSize::fine)));
        painter->setPen(colours.textSecondary);
        painter->drawText(place(b.discountText), int(side | Qt::AlignVCenter | Qt::TextForceLeftToRight), row->discountText);
    }

    if (row->discountButton) {
        painter->setFont(row->hasDiscount ? boldFont(option.font) : option.font);
        painter->setPen(row->hasDiscount ? colours.accent : colours.textSecondary);
        painter->drawText(place(b.discountButton), Qt::AlignCenter, QStringLiteral("%"));
    }

    // The stepper in its frame.
    _stepperFrames.paint(*painter, place(b.stepper), 8, palette.color(QPalette::Mid), rowBackground(widget));
    // This pen also draws the figure and the amount further down; another colour set in between
    // would change them too.
    painter->setPen(colours.accent);
    painter->setFont(boldFont(option.font, AppTokens::px(TextSize::subtitle)));
    painter->drawText(place(b.minus), Qt::AlignCenter, QStringLiteral("−"));
    painter->drawText(place(b.plus), Qt::AlignCenter, QStringLiteral("+"));
    QFont qtyFont = boldFont(option.font);
    qtyFont.setUnderline(true);
    painter->setFont(qtyFont);
    painter->drawText(place(b.qty), Qt::AlignCenter | Qt::TextForceLeftToRight, row->qtyText);

    // The amount, underlined with dashes when it opens the price edit.
    const QFont amountFont = boldFont(option.font);
    painter->setFont(amountFont);
    const QRect amount = place(b.amount);
    painter->drawText(amount, Qt::AlignCenter | Qt::TextForceLeftToRight, row->amountText);
    if (row->amountLink) {
        const QFontMetrics metrics(amountFont);
        // The amount's box is as high as the row, so the line is placed from the text's height: in
        // a 56 px row at y 0 with a font height of 18, 27 + 9 + 2 = 38.
        const int y = amount.center().y() + metrics.height() / 2 + 2;
        painter->setPen(QPen(colours.accent, 1, Qt::DashLine));
        painter->drawLine(amount.left(), y, amount.right(), y);
    }

    painter->setFont(pixelFont(option.font, 16));
    painter->setPen(colours.error);
    painter->drawText(place(b.remove), Qt::AlignCenter, QStringLiteral("✕"));
    painter->restore();
}

bool OrderLineDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) {
    const OrderLineRow *row = rowOf(index);
    if (event->type() == QEvent::ToolTip && row) {
        // The event's position and `option.rect` are both in viewport coordinates, so the part is
        // found just as for a press.
        const std::optional<OrderLinePart> part = partAt(*row, option.rect, option.font, option.direction, event->pos());
        QString tip;
        // An empty `part` equals no enumerator, so the gaps and the texts leave `tip` empty and go
        // on to the base class.
        if (part == OrderLinePart::discountButton) tip = SaleTexts::lineDiscount();
        if (part == OrderLinePart::remove) tip = SaleTexts::removeLine();
        if (!tip.isEmpty()) {
            QToolTip::showText(event->globalPos(), tip, view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

}  // namespace kelu
