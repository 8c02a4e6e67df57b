// The rows of the approvals inbox in a list view: the document (its label and number, or "#" and
// its id) with the status chip, the reason with the amount at the end, the note when there is
// one, who asked and when, and, on a request the person may decide, the two buttons of equal
// width "اعتماد" (filled) and "رفض" (outlined, red). The inbox tells which button a click hit.
#pragma once

#include "presentation/kit/card_row_delegate.h"

namespace kelu::features::treasury {

namespace ApprovalRole {
// title, statusLabel, reason, amount (money text), note, requested: texts; statusColour: QColor;
// decidable: bool.
enum : int { title = Qt::UserRole + 80, statusLabel, statusColour, reason, amount, note, requested, decidable };
}

enum class ApprovalButton { none, approve, reject };

class ApprovalRowDelegate : public CardRowDelegate {
    Q_OBJECT
public:
    explicit ApprovalRowDelegate(QObject *parent = nullptr) : CardRowDelegate(CardRowLook{.boldScale = 1.1}, parent) {}

    // The button a point of the row's rectangle falls on.
    static ApprovalButton buttonAt(const QRect &row, Qt::LayoutDirection direction, const QPoint &point);
    static QRect buttonRect(const QRect &row, Qt::LayoutDirection direction, ApprovalButton button);

protected:
    int rowHeight(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paintFace(const Face &face, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

}  // namespace kelu::features::treasury
