#include "presentation/navigation/app_scroll_behavior.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>
#include <QScroller>
#include <QWheelEvent>

#include <cstdlib>

namespace kelu {

AppScrollBehavior::AppScrollBehavior(QObject *parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

AppScrollBehavior::~AppScrollBehavior() {
    if (qApp) qApp->removeEventFilter(this);
}

void AppScrollBehavior::apply(QAbstractScrollArea &area) {
    QWidget *viewport = area.viewport();
    if (!viewport || QScroller::grabbedGesture(viewport) != Qt::GestureType(0)) return;
    // A touch drag scrolls; the left mouse button keeps selecting and dragging items.
    QScroller::grabGesture(viewport, QScroller::TouchGesture);
}

namespace {

// A field whose value the wheel turns: a drop-down or a number box.
bool turnsWithTheWheel(QObject *object) {
    return qobject_cast<QComboBox *>(object) || qobject_cast<QAbstractSpinBox *>(object);
}

// The nearest scroll area around the widget that can scroll the way the wheel turns, else the
// nearest one.
QAbstractScrollArea *scrollAreaAround(QWidget *widget, bool vertical) {
    QAbstractScrollArea *nearest = nullptr;
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(up);
        if (!area) continue;
        if (!nearest) nearest = area;
        const QScrollBar *bar = vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
        if (bar && bar->maximum() > bar->minimum()) return area;
    }
    return nearest;
}

}  // namespace

bool AppScrollBehavior::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::Show:
        if (auto *area = qobject_cast<QAbstractScrollArea *>(watched)) apply(*area);
        break;
    case QEvent::Polish:
        // The wheel no longer gives these fields the focus, so a wheel that scrolls a form over
        // them does not take them.
        if (turnsWithTheWheel(watched)) {
            auto *field = static_cast<QWidget *>(watched);
            if (field->focusPolicy() == Qt::WheelFocus) field->setFocusPolicy(Qt::StrongFocus);
        }
        break;
    case QEvent::Wheel:
        // A wheel over a closed drop-down, or over a number box that was not chosen, scrolls
        // what holds it and leaves its value alone: a drop-down changes only where its items
        // show (its open list), never unseen while the page moves.
        if (turnsWithTheWheel(watched)) {
            auto *field = static_cast<QWidget *>(watched);
            if (qobject_cast<QComboBox *>(field) || !field->hasFocus()) {
                const auto *wheel = static_cast<QWheelEvent *>(event);
                const bool vertical = std::abs(wheel->angleDelta().y()) >= std::abs(wheel->angleDelta().x());
                if (QAbstractScrollArea *area = scrollAreaAround(field, vertical)) {
                    QCoreApplication::sendEvent(area->viewport(), event);
                }
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kelu
