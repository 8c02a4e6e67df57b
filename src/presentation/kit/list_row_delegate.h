// ListRowDelegate: the kit's card row of a list page: a rounded card with the row's title
// (ListRole::title, else the display text), its subtitle under it when not empty, and a grey
// chip in front when ListRole::chip is not empty. Colours come from the palette.
#pragma once

#include <QStyledItemDelegate>

namespace kelu {

class ListRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 64;
    static constexpr int kTwoLineHeight = 80;

    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Draws the card of a row (rounded, bordered, lighter under the pointer) with antialiasing on
    // and returns its rectangle; list rows of other screens draw their texts over it too.
    static QRect paintCard(QPainter *painter, const QStyleOptionViewItem &option);
    // The size of a row as wide as the list shows (the view's viewport; the option's rectangle
    // outside a view), so its card takes the whole row whatever the window's width.
    static QSize fullWidth(const QStyleOptionViewItem &option, int height);
};

}  // namespace kelu
