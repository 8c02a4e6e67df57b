// What a row of the products list shows of an item, and the delegate that paints it: the
// picture (48 px, rounded; the type's badge while it loads, when it fails or when there is
// none), the name in bold, the line of code, barcode and group ("بلا رمز" with none of them),
// the tax line when the rate is above zero, the active chip and, with the update right, the
// toggle. `zoneAt` tells the screen when a press is on the toggle or the picture, which it
// handles before the row's tap.
#pragma once

#include "data/models/catalog/item.h"

#include <QString>
#include <QAbstractItemView>
#include <QStyledItemDelegate>

#include <functional>
#include <utility>

namespace kelu {

class ImageLoader;

namespace features::catalog {

// "IT00012 • 729… • الألبان": those present and not empty; "بلا رمز" with none.
QString itemCodeLine(const rest::Item &item);
// "ضريبة 15.00%", or empty for a rate of zero or less.
QString itemTaxLine(const rest::Item &item);
// The picture's address when it is one the row loads (an http or https address), else empty.
QString itemPictureUrl(const rest::Item &item);

class ItemRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 84;
    static constexpr int kThumb = 48;

    // canToggle: whether rows carry the toggle.
    ItemRowDelegate(ImageLoader *images, bool canToggle, QObject *parent);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Where a row's picture and toggle lie.
    QRect thumbRect(const QStyleOptionViewItem &option) const;
    QRect toggleRect(const QStyleOptionViewItem &option) const;
    // What lies under a point of the view's viewport: a row's toggle, its shown picture, or
    // neither (the row's own tap).
    enum class Zone { none, toggle, picture };
    std::pair<Zone, int> zoneAt(const QAbstractItemView *view, QPoint at) const;

private:
    ImageLoader *_images;
    bool _canToggle;
};

}  // namespace features::catalog

}  // namespace kelu
