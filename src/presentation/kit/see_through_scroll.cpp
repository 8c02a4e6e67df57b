/*
 * Wraps a column in a resizable, frameless scroll area and clears both fills.
 */
#include "presentation/kit/see_through_scroll.h"

#include <QScrollArea>

namespace kelu {

QScrollArea *seeThroughScroll(QWidget *content, const QString &objectName) {
    auto *scroll = new QScrollArea;
    scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    // setWidget turns the content's fill on, so this must follow it.
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

}  // namespace kelu
