/*
 * Remembers which side of the threshold the width was last on, so construction, resize events and
 * direct calls all go through one check that reports only a change.
 */
#include "presentation/kit/breakpoint.h"

#include <QEvent>
#include <QWidget>

namespace kelu {

Breakpoint::Breakpoint(QWidget *watched, int threshold, std::function<void(bool)> onChange)
    : QObject(watched), _watched(watched), _threshold(threshold), _onChange(std::move(onChange)) {
    watched->installEventFilter(this);
    check();
}

void Breakpoint::check() {
    const bool wide = isWide(_watched->width(), _threshold);
    if (_known && wide == _wide) return;
    // Stored before the callback runs, so a resize made inside it is compared with the new side.
    _known = true;
    _wide = wide;
    if (_onChange) _onChange(wide);
}

bool Breakpoint::eventFilter(QObject *watched, QEvent *event) {
    if (watched == _watched && event->type() == QEvent::Resize) check();
    return QObject::eventFilter(watched, event);
}

}  // namespace kelu
