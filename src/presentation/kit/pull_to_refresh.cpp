/*
 * Turns trackpad scrolls and synthesized mouse drags on a scroll area's viewport into a single
 * `pulled` signal per gesture. The event filter feeds pixel steps to pull(), which sums them while
 * the area is at its top, and calls release() when a gesture ends or a new press begins.
 */
#include "presentation/kit/pull_to_refresh.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <QWheelEvent>

namespace kelu {

PullToRefresh::PullToRefresh(QAbstractScrollArea *area)
    : QObject(area), _area(area), _viewport(area->viewport()) {
    _viewport->installEventFilter(this);
}

bool PullToRefresh::_atTop() const {
    const QScrollBar *bar = _area->verticalScrollBar();
    // Content too short to scroll has its value at the minimum, so it counts as being at the top.
    return !bar || bar->value() <= bar->minimum();
}

void PullToRefresh::pull(double pixels) {
    if (!_atTop()) {
        release();
        return;
    }
    // Floored at zero so moving up builds no debt: 50, then -70, then 80 leaves 80 and fires.
    _pulled = std::max(0.0, _pulled + pixels);
    if (!_fired && _pulled >= kPullDistance) {
        // Set before the signal, and kept until release(), so dipping below the distance and
        // crossing it again in one gesture stays silent.
        _fired = true;
        emit pulled();
    }
}

void PullToRefresh::release() {
    _pulled = 0;
    _fired = false;
}

bool PullToRefresh::eventFilter(QObject *watched, QEvent *event) {
    if (watched != _viewport) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel: {
        // Only a trackpad scrolls in pixels and phases; a mouse wheel turn pulls nothing.
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->pixelDelta().isNull() || wheel->phase() == Qt::NoScrollPhase) break;
        if (wheel->phase() == Qt::ScrollEnd || wheel->phase() == Qt::ScrollMomentum) {
            release();
            break;
        }
        if (_atTop() && wheel->pixelDelta().y() > 0) {
            pull(wheel->pixelDelta().y());
        } else if (wheel->pixelDelta().y() < 0) {
            pull(wheel->pixelDelta().y());
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        // Touch and stylus reach widgets as mouse events the system made from them.
        auto *mouse = static_cast<QMouseEvent *>(event);
        _dragging = mouse->source() != Qt::MouseEventNotSynthesized;
        _last = mouse->position();
        release();
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!_dragging) break;
        pull(mouse->position().y() - _last.y());
        // Updated even when pull() reset the sum, so distance dragged before the top was reached
        // is not counted.
        _last = mouse->position();
        break;
    }
    case QEvent::MouseButtonRelease:
        _dragging = false;
        release();
        break;
    default: break;
    }
    // Watched events are passed on, not consumed, so the area scrolls as usual.
    return QObject::eventFilter(watched, event);
}

}  // namespace kelu
