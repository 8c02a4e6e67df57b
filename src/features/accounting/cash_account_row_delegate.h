// CashAccountRowDelegate: the card row of a cash account: a round avatar at the start with a
// bank for a bank account and a banknote otherwise, in the brand's green for an active account
// and red for an inactive one (on a 12 % tint of the same), the name in semi-bold followed by the
// red "inactive" chip for an inactive account, the second line under it, and at the end the
// pencil of the edit, for a session that may edit. Text colours come from the palette.
#pragma once

#include "presentation/kit/list_page.h"

#include <QStyledItemDelegate>

namespace kelu::features::accounting {

namespace CashRole {
enum : int {
    bank = ListRole::busy + 20,  // bool
    inactive,                    // bool
    editable,                    // bool: the pencil shows
};
}

class CashAccountRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 76;

    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

}  // namespace kelu::features::accounting
