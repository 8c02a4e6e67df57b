/*
 * Takes items from the front of a layout until only the kept tail is left.
 */
#include "presentation/kit/layout_emptying.h"

#include <QLayout>
#include <QWidget>

namespace kelu {

void emptyLayout(QLayout *layout, int keepLast) {
    while (layout->count() > keepLast) {
        // With five items and keepLast 1, index 0 is taken four times and the fifth item stays.
        QLayoutItem *item = layout->takeAt(0);
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setObjectName(QString());
            widget->deleteLater();
        }
        delete item;
    }
}

}  // namespace kelu
