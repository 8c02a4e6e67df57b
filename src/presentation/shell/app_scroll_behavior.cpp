/*
 * Filters the whole application's events so that scroll areas gain touch scrolling when shown,
 * without registering themselves.
 */
#include "presentation/shell/app_scroll_behavior.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QScroller>

namespace kelu {

AppScrollBehavior::AppScrollBehavior(QObject *parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

AppScrollBehavior::~AppScrollBehavior() {
    // The application object may already be gone at shutdown.
    if (qApp) qApp->removeEventFilter(this);
}

void AppScrollBehavior::apply(QAbstractScrollArea &area) {
    QWidget *viewport = area.viewport();
    // An area can be shown many times; a gesture already grabbed on its viewport is left as it is.
    if (!viewport || QScroller::grabbedGesture(viewport) != Qt::GestureType(0)) return;
    // A touch drag scrolls; the left mouse button keeps selecting and dragging items.
    QScroller::grabGesture(viewport, QScroller::TouchGesture);
}

bool AppScrollBehavior::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Show) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(watched)) apply(*area);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kelu
