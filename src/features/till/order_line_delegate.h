// OrderLineDelegate: paints one cart line of OrderLinesView and says where its parts lie. From
// the reading side: the name (on the screen's side, whatever its script) with the discount line
// under it, the line discount button "%" (in the accent colour when the line has a discount),
// the quantity stepper (minus, the figure underlined, plus) in a rounded frame, the amount in
// the accent colour (underlined with dashes when it opens the price edit) and the remove cross
// in the error colour; a thin line under each row. Colours are the palette's of the view. The
// rows lie on the list's own background, which shows through every part of a row.
#pragma once

#include "features/till/order_lines_view.h"
#include "features/till/rounded_frame_stamp.h"

#include <QStyledItemDelegate>

namespace kelu {

struct OrderLineRow;

class OrderLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit OrderLineDelegate(QObject *parent = nullptr);

    // Where `part` of the row lies inside `rowRect`; empty when the row does not have it.
    static QRect partRect(const OrderLineRow &row, const QRect &rowRect, const QFont &font, Qt::LayoutDirection direction,
                          OrderLinePart part);
    // The touchable part under `pos` (the name and the discount line count as none).
    static std::optional<OrderLinePart> partAt(const OrderLineRow &row, const QRect &rowRect, const QFont &font,
                                               Qt::LayoutDirection direction, QPoint pos);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // The steppers' frames, copied from one stroke per size while the rows lie on a plain colour.
    const RoundedFrameStamp &stepperFrames() const { return _stepperFrames; }

private:
    mutable RoundedFrameStamp _stepperFrames;
};

}  // namespace kelu
