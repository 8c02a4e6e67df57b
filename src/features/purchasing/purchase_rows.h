// The rows of the purchase lists: what a purchase document shows by role, and the delegate that
// paints it as a card: the number (or "مسودة #" and the id) in bold with the status chip, the
// supplier, the date, the supplier's reference and what a posted document has left to settle
// joined by " · ", and at the end the grand total in bold (green in the return list, red in the
// invoice list).
#pragma once

#include "data/models/purchasing/purchase_doc.h"
#include "presentation/kit/card_row_delegate.h"

#include <QVariant>

namespace kelu::features::purchasing {

namespace PurchaseRowRole {
enum : int { title = Qt::UserRole + 60, status, subtitle, amount, isReturn };
}

QVariant purchaseRowData(const rest::PurchaseDoc &doc, bool isReturn, int role);

class PurchaseRowDelegate : public CardRowDelegate {
    Q_OBJECT
public:
    using CardRowDelegate::CardRowDelegate;

protected:
    int rowHeight(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paintFace(const Face &face, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

}  // namespace kelu::features::purchasing
