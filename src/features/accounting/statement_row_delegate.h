// StatementRowDelegate: paints one movement of an account statement as a card: the date, number
// and kind in semi-bold and the description with the party under them at the start; at the end
// the debit (error colour) and the credit (success colour), a dash in the secondary colour when
// zero, and the running balance in bold in its nature's colour. The texts and colours come from
// the item's roles (StatementRole), so a long statement is one list without a widget per row.
#pragma once

#include <QStyledItemDelegate>

namespace kelu::features::accounting {

namespace StatementRole {
enum : int {
    head = Qt::UserRole + 40,  // date, number and kind
    about,                     // description and party
    debit,                     // the debit's text
    credit,                    // the credit's text
    running,                   // the running balance's text
    debitColour,
    creditColour,
    runningColour,
};
}  // namespace StatementRole

class StatementRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kRowHeight = 64;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

}  // namespace kelu::features::accounting
