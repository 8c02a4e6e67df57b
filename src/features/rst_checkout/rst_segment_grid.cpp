/*
 * Places a row of choice widgets in equal cells, each as large as the largest size hint among
 * them, and breaks them over more lines as the width shrinks. The column count drives both the
 * height reported to the parent layout and the geometry set on a resize, so the two agree.
 */
#include "features/rst_checkout/rst_segment_grid.h"

#include <algorithm>

namespace kelu {

// Setting the parent makes the grid own the segments, which Qt then deletes with it.
RstSegmentGrid::RstSegmentGrid(std::vector<QWidget *> segments, QWidget *parent)
    : QWidget(parent), _segments(std::move(segments)) {
    for (QWidget *segment : _segments) segment->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize RstSegmentGrid::_cell() const {
    QSize cell(0, 0);
    for (const QWidget *segment : _segments) cell = cell.expandedTo(segment->sizeHint());
    return cell;
}

// Tries one line, then half the segments rounded up, then one column. Five segments 80 px wide
// need 5 * 80 + 4 * 6 = 424 px, or 3 * 80 + 2 * 6 = 252 px for three columns, so a width of 300
// gives 3. The result is at least 1, as callers divide by it.
int RstSegmentGrid::columnsFor(int width) const {
    const int count = int(_segments.size());
    const int need = _cell().width();
    for (const int columns : {count, (count + 1) / 2})
        if (columns > 0 && columns * need + (columns - 1) * kGap <= width) return columns;
    return 1;
}

int RstSegmentGrid::heightForWidth(int width) const {
    if (_segments.empty()) return 0;
    const int columns = columnsFor(width);
    // Rounds up: five segments in three columns take (5 + 3 - 1) / 3 = 2 lines.
    const int lines = (int(_segments.size()) + columns - 1) / columns;
    return lines * _cell().height() + (lines - 1) * kGap;
}

QSize RstSegmentGrid::sizeHint() const {
    const int count = int(_segments.size());
    const int width = count * _cell().width() + std::max(0, count - 1) * kGap;
    return {width, heightForWidth(width)};
}

QSize RstSegmentGrid::minimumSizeHint() const {
    // One segment to a line at the least; how tall that makes it follows the width it gets.
    return {std::min(_cell().width(), 120), heightForWidth(std::max(width(), 1))};
}

void RstSegmentGrid::resizeEvent(QResizeEvent *) { _place(); }

void RstSegmentGrid::_place() {
    const int columns = columnsFor(width());
    const int height = _cell().height();
    const int cellWidth = (width() - (columns - 1) * kGap) / columns;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < int(_segments.size()); ++i) {
        const int column = i % columns;
        const int line = i / columns;
        const int x = column * (cellWidth + kGap);
        // Right to left, the same offset is counted from the right edge.
        _segments[i]->setGeometry(rtl ? width() - x - cellWidth : x, line * (height + kGap), cellWidth, height);
    }
}

}  // namespace kelu
