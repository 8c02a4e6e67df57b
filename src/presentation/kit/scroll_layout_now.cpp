#include "presentation/kit/scroll_layout_now.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace kelu {

void layOutScrollNow(QWidget *inside) {
    QScrollArea *scroll = nullptr;
    for (QWidget *up = inside; up && !scroll; up = up->parentWidget()) scroll = qobject_cast<QScrollArea *>(up);
    if (!scroll || !scroll->widget()) return;
    QWidget *content = scroll->widget();
    const int scrolled = scroll->verticalScrollBar()->value();
    // A layout keeps the size hints its widgets had; each widget tells its own again, so the
    // next sizing reads what the widgets hold now.
    for (QWidget *widget : content->findChildren<QWidget *>()) widget->updateGeometry();
    content->updateGeometry();
    // The scroll area sizes its widget on a layout request, at once when it is sent.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(scroll, &request);
    scroll->verticalScrollBar()->setValue(scrolled);
}

}  // namespace kelu
