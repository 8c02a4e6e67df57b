// The rows of the sales lists in a list view: what a sales document or a receipt voucher shows
// by role, and the delegate that paints them as the kit's document rows look: the title with
// the status chip, two small lines (and the payment methods of a voucher), and at the end the
// amount in its colour with, under it, what a posted document has left to settle.
#pragma once

#include "data/models/sales/sales_doc.h"
#include "data/models/treasury/voucher.h"
#include "presentation/kit/card_row_delegate.h"

#include <QVariant>

namespace kelu::features::sales {

namespace SalesRowRole {
enum : int { title = Qt::UserRole + 40, status, firstLine, secondLine, amount, amountRole, extra, methods };
}

// What colour of meaning the amount takes (the palette's role of it).
enum class AmountTone { accent, error, success };

QVariant salesDocRowData(const rest::SalesDoc &doc, bool isReturn, int role);
QVariant voucherRowData(const rest::Voucher &voucher, int role);

class SalesRowDelegate : public CardRowDelegate {
    Q_OBJECT
public:
    using CardRowDelegate::CardRowDelegate;

protected:
    int rowHeight(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paintFace(const Face &face, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

}  // namespace kelu::features::sales
