/*
 * Turns a left-button release into a call of the given action.
 */
#include "presentation/kit/tap_frame.h"

#include <QMouseEvent>

namespace kelu {

TapFrame::TapFrame(std::function<void()> onTap, QWidget *parent) : QFrame(parent), _onTap(std::move(onTap)) {
    if (_onTap) setCursor(Qt::PointingHandCursor);
}

void TapFrame::mouseReleaseEvent(QMouseEvent *event) {
    QFrame::mouseReleaseEvent(event);
    // The frame still receives the release after the pointer is dragged out, hence the position
    // test.
    if (_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) _onTap();
}

}  // namespace kelu
