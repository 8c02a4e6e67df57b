// seeThroughScroll: a frameless scroll area around a column that takes the area's width and at
// least its height, and scrolls when the column needs more; the background behind it shows
// through (no fill of its own), so a page keeps its look whether it scrolls or not.
#pragma once

#include <QString>

class QScrollArea;
class QWidget;

namespace kelu {

QScrollArea *seeThroughScroll(QWidget *content, const QString &objectName);

}  // namespace kelu
