/*
 * Runs a 16 ms timer that updates the target until a tick finds the span used up; restart() during
 * a run resets the clock alone.
 */
#include "presentation/kit/fade_repaint.h"

namespace kelu {

FadeRepaint::FadeRepaint(QWidget *target, int spanMs, QObject *parent) : QObject(parent), _target(target), _span(spanMs) {
    _frames.setInterval(16);
    connect(&_frames, &QTimer::timeout, this, [this] {
        if (_target) _target->update();
        if (_since.elapsed() >= _span) _frames.stop();
    });
}

void FadeRepaint::restart() {
    _since.start();
    if (!_frames.isActive()) _frames.start();
}

}  // namespace kelu
