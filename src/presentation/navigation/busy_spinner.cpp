/*
 * Draws a three-quarter arc and turns it with a timer that runs from the show event to the hide
 * event, so a hidden spinner asks for no repaints.
 */
#include "presentation/navigation/busy_spinner.h"

#include "core/theme/app_palette.h"

#include <QPainter>
#include <QTimerEvent>

namespace kelu {

BusySpinner::BusySpinner(int diameter, QWidget *parent, QColor colour)
    : QWidget(parent), _diameter(diameter), _colour(colour) {
    setFixedSize(diameter, diameter);
    setObjectName(QStringLiteral("busySpinner"));
}

void BusySpinner::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = _diameter / 10.0;
    QPen pen(_colour, stroke, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    const QRectF box(stroke, stroke, _diameter - 2 * stroke, _diameter - 2 * stroke);
    // Qt takes sixteenths of a degree, counter-clockwise, so the negated start turns the arc
    // clockwise.
    painter.drawArc(box, -_angle * 16, 270 * 16);
}

void BusySpinner::timerEvent(QTimerEvent *event) {
    if (event->timerId() != _timer.timerId()) return QWidget::timerEvent(event);
    // Steps of 12 degrees every 33 ms make a full turn in 30 ticks, about one second.
    _angle = (_angle + 12) % 360;
    update();
}

void BusySpinner::showEvent(QShowEvent *) { _timer.start(33, this); }
void BusySpinner::hideEvent(QHideEvent *) { _timer.stop(); }

}  // namespace kelu
