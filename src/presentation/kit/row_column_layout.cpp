/*
 * Stacks items in one column at their preferred heights, with the spacing between them and the
 * margins around. One pass over the items in _sizes() gathers hints, minimums and per-item
 * heights, which the size queries and setGeometry then share. Items whose height depends on their
 * width are kept apart and measured per width, with the last width's result cached. Changes to the
 * item list must go through invalidate(), which drops both caches.
 */
#include "presentation/kit/row_column_layout.h"

#include <QWidget>

#include <algorithm>

namespace kelu {

RowColumnLayout::RowColumnLayout(QWidget *parent) : QLayout(parent) {}

RowColumnLayout::~RowColumnLayout() {
    // Deletes the layout items, which the layout owns; the widgets belong to their parent.
    for (QLayoutItem *item : _items) delete item;
}

void RowColumnLayout::insertWidget(int index, QWidget *widget) {
    addChildWidget(widget);
    auto *item = new QWidgetItemV2(widget);
    // An index out of range, such as -1, appends.
    if (index < 0 || index > int(_items.size())) index = int(_items.size());
    _items.insert(_items.begin() + index, item);
    invalidate();
}

void RowColumnLayout::addItem(QLayoutItem *item) {
    _items.push_back(item);
    invalidate();
}

int RowColumnLayout::count() const { return int(_items.size()); }

QLayoutItem *RowColumnLayout::itemAt(int index) const {
    return index >= 0 && index < int(_items.size()) ? _items[std::size_t(index)] : nullptr;
}

// Ownership of the item passes to the caller, and its widget is neither hidden nor deleted.
QLayoutItem *RowColumnLayout::takeAt(int index) {
    if (index < 0 || index >= int(_items.size())) return nullptr;
    QLayoutItem *item = _items[std::size_t(index)];
    _items.erase(_items.begin() + index);
    invalidate();
    return item;
}

void RowColumnLayout::invalidate() {
    _sized = false;
    // -1 marks the cached height for width as stale.
    _hfwWidth = -1;
    QLayout::invalidate();
}

// In `heights`, -1 stands for an item without a fixed height: either empty or dependent on its
// width. The list keeps one entry per item so that setGeometry can index both lists alike.
const RowColumnLayout::Sizes &RowColumnLayout::_sizes() const {
    if (_sized) return _cached;
    Sizes sizes;
    const QMargins m = contentsMargins();
    const int gap = std::max(0, spacing());
    int shown = 0;
    int hintHeight = 0;
    int minimumHeight = 0;
    sizes.heights.reserve(_items.size());
    for (QLayoutItem *item : _items) {
        if (item->isEmpty()) {
            sizes.heights.push_back(-1);
            continue;
        }
        const QSize hint = item->sizeHint();
        const QSize minimum = item->minimumSize();
        sizes.hint.setWidth(std::max(sizes.hint.width(), hint.width()));
        sizes.minimum.setWidth(std::max(sizes.minimum.width(), minimum.width()));
        hintHeight += hint.height();
        minimumHeight += minimum.height();
        sizes.expanding |= item->expandingDirections();
        if (item->hasHeightForWidth()) {
            sizes.widthBound.push_back(item);
            sizes.heights.push_back(-1);
        } else {
            sizes.fixedHint += hint.height();
            sizes.fixedMinimum += minimum.height();
            sizes.heights.push_back(hint.height());
        }
        ++shown;
    }
    // Gaps count between shown items only: three items with spacing 8 and margins of 10 above and
    // below give 16 + 20 = 36.
    const int around = (shown > 1 ? gap * (shown - 1) : 0) + m.top() + m.bottom();
    sizes.fixedHint += around;
    sizes.fixedMinimum += around;
    // The hint is raised to the minimum wherever the items' minimums exceed their hints.
    sizes.hint = QSize(std::max(sizes.hint.width(), sizes.minimum.width()) + m.left() + m.right(),
                       std::max(hintHeight, minimumHeight) + around);
    sizes.minimum = QSize(sizes.minimum.width() + m.left() + m.right(), minimumHeight + around);
    _cached = std::move(sizes);
    _sized = true;
    return _cached;
}

QSize RowColumnLayout::sizeHint() const { return _sizes().hint; }

QSize RowColumnLayout::minimumSize() const { return _sizes().minimum; }

Qt::Orientations RowColumnLayout::expandingDirections() const { return _sizes().expanding; }

bool RowColumnLayout::hasHeightForWidth() const { return !_sizes().widthBound.empty(); }

int RowColumnLayout::heightForWidth(int width) const {
    const Sizes &sizes = _sizes();
    if (sizes.widthBound.empty()) return -1;
    if (width != _hfwWidth) {
        const QMargins m = contentsMargins();
        const int inner = width - m.left() - m.right();
        int bound = 0;
        // The same width-dependent heights go into both the preferred and the minimum total, so
        // these items are not squeezed below them.
        for (QLayoutItem *item : sizes.widthBound) bound += item->heightForWidth(inner);
        _hfwHeight = sizes.fixedHint + bound;
        _hfwMinimum = sizes.fixedMinimum + bound;
        _hfwWidth = width;
    }
    return _hfwHeight;
}

int RowColumnLayout::minimumHeightForWidth(int width) const {
    // The call also fills _hfwMinimum for this width, so it has to come before the return.
    if (heightForWidth(width) < 0) return -1;
    return _hfwMinimum;
}

// Places rows from the top down without stretching, so spare height stays below the last one.
void RowColumnLayout::setGeometry(const QRect &rect) {
    QLayout::setGeometry(rect);
    const Sizes &sizes = _sizes();
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const int gap = std::max(0, spacing());
    int y = inner.top();
    for (std::size_t i = 0; i < _items.size(); ++i) {
        QLayoutItem *item = _items[i];
        int height = sizes.heights[i];
        if (height < 0) {
            // An empty item takes up neither height nor gap, in line with the totals in _sizes().
            if (item->isEmpty()) continue;
            const int least = item->minimumSize().width();
            // The inner max keeps the clamp's bounds in order. An item with minimum width 200 in a
            // 150 wide column is measured at 200, though its cell stays 150 wide.
            height = item->heightForWidth(std::clamp(inner.width(), least, std::max(least, item->maximumSize().width())));
        }
        const QRect cell(inner.left(), y, inner.width(), height);
        // An item already lying in its place is left alone: setting a widget's geometry again,
        // even to the same rectangle, has its parent work out what it covers anew.
        if (item->geometry() != cell) item->setGeometry(cell);
        y += height + gap;
    }
}

}  // namespace kelu
