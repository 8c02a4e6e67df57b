// The rows of the treasury's document lists (fund transfers, opening entries) in a list view,
// painted as the accounting document rows look: the number in bold ("مسودة" when it has none),
// the status chip and an optional amber chip, two small lines, and at the far end the amount
// as money in the accent colour; a cancelled document's amount struck through in the faint
// colour. A list hands its rows' facts through AccDocRole.
#pragma once

#include "presentation/kit/card_row_delegate.h"

namespace kelu::features::treasury {

namespace AccDocRole {
// number: text; status: the wire status; firstLine, secondLine: texts; amount: double;
// extraChip: text (empty: none).
enum : int { number = Qt::UserRole + 60, status, firstLine, secondLine, amount, extraChip };
}

class AccDocRowDelegate : public CardRowDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 88;
    explicit AccDocRowDelegate(QObject *parent = nullptr) : CardRowDelegate(CardRowLook{.boldScale = 1.1}, parent) {}

protected:
    int rowHeight(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paintFace(const Face &face, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

}  // namespace kelu::features::treasury
