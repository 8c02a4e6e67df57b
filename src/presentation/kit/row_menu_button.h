// The menu button at the end of a card row of a list page (ListRole::menu): three dots in a
// square the delegates paint and the list page hit-tests, so a touch reaches the row's menu as
// a right-click does.
#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace kelu {

class RowMenuButton {
public:
    RowMenuButton() = delete;

    static constexpr int kSide = 32;

    // The button's square inside the row's rectangle (the item's visual rectangle), at the end
    // side of the reading direction.
    static QRect rect(const QRect &row, bool rtl);
    // Draws the three dots; returns the square, which the row's other contents keep clear of.
    static QRect paint(QPainter *painter, const QRect &row, bool rtl, const QColor &ink);
};

}  // namespace kelu
