#include "presentation/kit/row_column_layout.h"

#include <QWidget>

#include <algorithm>

namespace kelu {

RowColumnLayout::RowColumnLayout(QWidget *parent) : QLayout(parent) {}

RowColumnLayout::~RowColumnLayout() {
    for (QLayoutItem *item : _items) delete item;
}

void RowColumnLayout::insertWidget(int index, QWidget *widget) {
    addChildWidget(widget);
    auto *item = new QWidgetItemV2(widget);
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

QLayoutItem *RowColumnLayout::takeAt(int index) {
    if (index < 0 || index >= int(_items.size())) return nullptr;
    QLayoutItem *item = _items[std::size_t(index)];
    _items.erase(_items.begin() + index);
    invalidate();
    return item;
}

void RowColumnLayout::invalidate() {
    _sized = false;
    _hfwWidth = -1;
    QLayout::invalidate();
}

const RowColumnLayout::Sizes &RowColumnLayout::_sizes() const {
    if (_sized) return _cached;
    Sizes sizes;
    const QMargins m = contentsMargins();
    const int gap = std::max(0, spacing());
    int shown = 0;
    int hintHeight = 0;
    int minimumHeight = 0;
    for (QLayoutItem *item : _items) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        const QSize minimum = item->minimumSize();
        sizes.hint.setWidth(std::max(sizes.hint.width(), hint.width()));
        sizes.minimum.setWidth(std::max(sizes.minimum.width(), minimum.width()));
        hintHeight += hint.height();
        minimumHeight += minimum.height();
        sizes.expanding |= item->expandingDirections();
        sizes.heightForWidth = sizes.heightForWidth || item->hasHeightForWidth();
        ++shown;
    }
    const int gaps = shown > 1 ? gap * (shown - 1) : 0;
    sizes.hint = QSize(std::max(sizes.hint.width(), sizes.minimum.width()) + m.left() + m.right(),
                       std::max(hintHeight, minimumHeight) + gaps + m.top() + m.bottom());
    sizes.minimum = QSize(sizes.minimum.width() + m.left() + m.right(), minimumHeight + gaps + m.top() + m.bottom());
    _cached = sizes;
    _sized = true;
    return _cached;
}

QSize RowColumnLayout::sizeHint() const { return _sizes().hint; }

QSize RowColumnLayout::minimumSize() const { return _sizes().minimum; }

Qt::Orientations RowColumnLayout::expandingDirections() const { return _sizes().expanding; }

bool RowColumnLayout::hasHeightForWidth() const { return _sizes().heightForWidth; }

int RowColumnLayout::_height(int width, bool minimum) const {
    const QMargins m = contentsMargins();
    const int inner = width - m.left() - m.right();
    const int gap = std::max(0, spacing());
    int height = 0;
    int shown = 0;
    for (QLayoutItem *item : _items) {
        if (item->isEmpty()) continue;
        if (item->hasHeightForWidth()) height += item->heightForWidth(inner);
        else height += minimum ? item->minimumSize().height() : item->sizeHint().height();
        ++shown;
    }
    if (shown > 1) height += gap * (shown - 1);
    return height + m.top() + m.bottom();
}

int RowColumnLayout::heightForWidth(int width) const {
    if (!hasHeightForWidth()) return -1;
    if (width != _hfwWidth) {
        _hfwHeight = _height(width, false);
        _hfwMinimum = _height(width, true);
        _hfwWidth = width;
    }
    return _hfwHeight;
}

int RowColumnLayout::minimumHeightForWidth(int width) const {
    if (!hasHeightForWidth()) return -1;
    heightForWidth(width);
    return _hfwMinimum;
}

void RowColumnLayout::setGeometry(const QRect &rect) {
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const int gap = std::max(0, spacing());
    int y = inner.top();
    for (QLayoutItem *item : _items) {
        if (item->isEmpty()) continue;
        int height = 0;
        if (item->hasHeightForWidth()) {
            const int width = std::clamp(inner.width(), item->minimumSize().width(), std::max(item->minimumSize().width(), item->maximumSize().width()));
            height = item->heightForWidth(width);
        } else {
            height = item->sizeHint().height();
        }
        const QRect cell(inner.left(), y, inner.width(), height);
        // An item already lying in its place is left alone: setting a widget's geometry again,
        // even to the same rectangle, has its parent work out what it covers anew.
        if (item->geometry() != cell) item->setGeometry(cell);
        y += height + gap;
    }
}

}  // namespace kelu
