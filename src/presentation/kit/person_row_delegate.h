// PersonRowDelegate: the card row of the back office's people (customers, users): a round
// avatar in its colour (crossed out for a stopped person), the name in bold with an optional
// badge behind it, small lines under it (only those not empty), and at the end the row's chips
// one above the other, each in its colour. Colours of meaning come with the rows; the rest
// from the palette.
#pragma once

#include "presentation/kit/list_page.h"

#include <QColor>
#include <QString>
#include <QStyledItemDelegate>
#include <QVariant>

namespace kelu {

namespace PersonRole {
enum : int {
    lines = ListRole::busy + 10,  // QStringList
    badge,                        // a chip behind the name (personChip)
    chips,                        // QVariantList of personChip
    avatar,                       // QColor
    avatarOff,                    // bool: the crossed-out person
};
}

// A chip of a person row: its text and colour.
QVariant personChip(const QString &text, const QColor &colour);

class PersonRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

}  // namespace kelu
