/*
 * Puts a body into a new scroll area, which takes ownership of it.
 */
#include "features/rst_composer/rst_scrolling_body.h"

#include <QScrollArea>

namespace kelu {

QScrollArea *rstScrollingBody(QWidget *body) {
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget, which turns the body's background filling on.
    body->setAutoFillBackground(false);
    return scroll;
}

}  // namespace kelu
