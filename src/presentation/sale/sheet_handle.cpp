/*
 * Appends a fixed-size, centred bar to the end of the given layout, so call it before adding the
 * sheet's content.
 */
#include "presentation/sale/sheet_handle.h"

#include <QBoxLayout>
#include <QFrame>

namespace kelu {

void addSheetHandle(QBoxLayout *layout) {
    auto *handle = new QFrame;
    handle->setObjectName(QStringLiteral("sheetHandle"));
    handle->setFixedSize(44, 5);
    handle->setStyleSheet(QStringLiteral("background: #C9D2D9; border-radius: 2px;"));
    layout->addWidget(handle, 0, Qt::AlignHCenter);
}

}  // namespace kelu
