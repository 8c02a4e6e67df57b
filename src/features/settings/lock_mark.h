// The small padlock of read-only and locked settings, painted (no icon font is carried).
#pragma once

#include <QColor>

class QLabel;

namespace kelu {

// A label showing a padlock `side` pixels high in the colour.
QLabel *lockMark(const QColor &colour, int side = 12);

}  // namespace kelu
