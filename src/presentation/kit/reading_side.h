// The alignment of a text on the reading side of the screen's language: the right in Arabic and
// Hebrew, the left in English, whatever the text's own letters are. A label takes its direction
// from its text, so without it a Latin name or number sits at the far side of an Arabic row.
#pragma once

#include <QGuiApplication>

namespace kelu {

inline Qt::Alignment readingSide(Qt::Alignment vertical = Qt::AlignVCenter) {
    const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    return Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | vertical;
}

}  // namespace kelu
