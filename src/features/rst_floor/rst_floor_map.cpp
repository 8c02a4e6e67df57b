/*
 * Paints one area's tables in a single widget and turns mouse input into panning, zooming and
 * taps. setTables stores the data, and _relayout turns it into one box per table, in canvas units
 * for a stored layout or widget pixels for the grid. Painting and hit testing both read these
 * boxes through the current pan and zoom. The tables, boxes and kept card images share one index,
 * so their sizes must change together. Code that changes the pan, the zoom or the content size
 * calls _clampPan and then update().
 */
#include "features/rst_floor/rst_floor_map.h"

#include "core/theme/app_colors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kelu {

namespace {

// Widget pixels the pointer may travel before a press becomes a drag: a move of (5, 5) is about
// 7.1 and still a tap, (6, 6) is about 8.5 and a drag.
constexpr double kDragSlop = 8;

RstFloorSpot spotOf(const RstFloorTable &t) { return RstFloorSpot{t.x, t.y, t.w, t.h, t.rotation}; }

} // namespace

RstFloorMap::RstFloorMap(Tap onTap, QWidget *parent) : QWidget(parent), _onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("rstFloorMap"));
    setMouseTracking(false);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setMinimumHeight(120);
}

void RstFloorMap::setTables(std::vector<RstFloorTable> tables, const QString &layoutJson, const QString &currency,
                            const RstStrings &strings) {
    // Compared before the move empties the old list. Only the number of tables counts, so new data
    // for the same number of tables keeps the user's pan and zoom.
    const bool sameShape = _tables.size() == tables.size();
    _tables = std::move(tables);
    _currency = currency;
    _strings = &strings;
    std::vector<RstFloorSpot> spots;
    spots.reserve(_tables.size());
    for (const RstFloorTable &t : _tables) spots.push_back(spotOf(t));
    const bool layout = RstFloorGeometry::hasLayout(spots);
    // Must run before _layout is overwritten below, since it compares the new mode with the old
    // one.
    if (layout != _layout || !sameShape) {
        _zoom = 1.0;
        _pan = QPointF();
    }
    _layout = layout;
    _canvas = _layout ? RstFloorGeometry::canvasSize(layoutJson.toStdString(), spots) : RstCanvasSize{};
    _paints = 0;
    // Kept images are not cleared here: _drawCard compares looks and redraws just the cards that
    // differ.
    _drawn.resize(_tables.size());
    _relayout();
}

void RstFloorMap::_relayout() {
    _boxes.clear();
    if (_layout) {
        for (const RstFloorTable &t : _tables) _boxes.push_back(RstFloorGeometry::cardBox(spotOf(t)));
    } else {
        // The grid depends on the widget's width and also reports its full height, which _clampPan
        // needs for the scroll limit.
        _boxes = RstFloorGeometry::gridBoxes(width(), _tables.size(), &_gridHeight);
        // Mirrors the grid for right-to-left: in a width of 1000, a card at x 20 and 180 wide
        // moves to x 800, keeping its 20 pixel gap on the other side.
        if (isRightToLeft())
            for (RstFloorBox &b : _boxes) b.x = width() - b.x - b.w;
    }
    _clampPan();
    update();
}

// Keeps the pan within the content. At zoom 2 a widget 800 wide shows 400 canvas units, so a
// canvas 1000 wide can pan from -m to 600 + m. Content smaller than the view gets an upper limit
// of 0, which also keeps the bounds in the order std::clamp requires.
void RstFloorMap::_clampPan() {
    if (_layout) {
        const double m = RstFloorGeometry::kPanMargin;
        const double viewW = width() / _zoom, viewH = height() / _zoom;
        const double maxX = std::max(0.0, _canvas.width + m - viewW);
        const double maxY = std::max(0.0, _canvas.height + m - viewH);
        _pan.setX(std::clamp(_pan.x(), -m, maxX));
        _pan.setY(std::clamp(_pan.y(), -m, maxY));
    } else {
        const double maxY = std::max(0.0, _gridHeight - height());
        _pan.setX(0);
        _pan.setY(std::clamp(_pan.y(), 0.0, maxY));
    }
}

// Exact inverse of _toCanvas, and both must change together. With pan (100, 50) and zoom 2, canvas
// point (150, 80) lands at (100, 60). The grid has no zoom and scrolls only vertically.
QPointF RstFloorMap::_toWidget(QPointF c) const {
    if (!_layout) return QPointF(c.x(), c.y() - _pan.y());
    return (c - _pan) * _zoom;
}

QPointF RstFloorMap::_toCanvas(QPointF w) const {
    if (!_layout) return QPointF(w.x(), w.y() + _pan.y());
    return w / _zoom + _pan;
}

// Turns the box about its centre and returns the upright rectangle around it, so a 100 by 60 card
// turned by 90 degrees gives 60 by 100. An index out of range gives an empty rectangle.
QRectF RstFloorMap::cardRect(std::size_t index) const {
    if (index >= _boxes.size()) return {};
    const RstFloorBox &b = _boxes[index];
    QTransform turn;
    const QPointF centre(b.x + b.w / 2, b.y + b.h / 2);
    turn.translate(centre.x(), centre.y());
    turn.rotate(b.rotation);
    turn.translate(-centre.x(), -centre.y());
    const QRectF canvasRect = turn.mapRect(QRectF(b.x, b.y, b.w, b.h));
    return QRectF(_toWidget(canvasRect.topLeft()), _toWidget(canvasRect.bottomRight()));
}

// Turns the point back about the card's centre and tests it against the unturned box. This is
// exact for turned cards, whereas the rectangle from cardRect would also accept the empty corners.
int RstFloorMap::tableAt(QPointF point) const {
    const QPointF c = _toCanvas(point);
    // Later cards lie on top.
    for (int i = static_cast<int>(_boxes.size()) - 1; i >= 0; --i) {
        const RstFloorBox &b = _boxes[static_cast<std::size_t>(i)];
        const QPointF centre(b.x + b.w / 2, b.y + b.h / 2);
        QTransform back;
        back.translate(centre.x(), centre.y());
        back.rotate(-b.rotation);
        back.translate(-centre.x(), -centre.y());
        if (QRectF(b.x, b.y, b.w, b.h).contains(back.map(c))) return i;
    }
    return -1;
}

void RstFloorMap::paintEvent(QPaintEvent *) {
    ++_paints;
    // Made on the first paint and again after _forgetCards, so it picks up the current font.
    if (!_cardPainter) _cardPainter.emplace(font());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppPalette &palette = AppColors::paletteOf(this);
    p.fillRect(rect(), palette.background);
    std::vector<bool> shown(_tables.size(), false);
    if (_layout) {
        // The canvas transform applies to the border alone. It is undone before the cards, because
        // _drawCard sets its own position and scale.
        p.save();
        p.scale(_zoom, _zoom);
        p.translate(-_pan);
        QPen edge(palette.border, 1, Qt::DashLine);
        p.setPen(edge);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0, 0, _canvas.width, _canvas.height));
        p.restore();
    }
    const QRectF visible = _layout ? QRectF(_pan, QSizeF(width() / _zoom, height() / _zoom))
                                   : QRectF(0, _pan.y(), width(), height());
    for (std::size_t i = 0; i < _tables.size(); ++i) {
        const RstFloorBox &b = _boxes[i];
        // A square with the card's diagonal as its side covers the card at any angle: 80 by 60
        // gives 100 by 100. It may let through a card just out of view, but it does not skip a
        // visible one.
        const double reach = _layout ? std::hypot(b.w, b.h) : 0;
        const QRectF bounds = _layout ? QRectF(b.x + b.w / 2 - reach / 2, b.y + b.h / 2 - reach / 2, reach, reach)
                                      : QRectF(b.x, b.y, b.w, b.h);
        if (!visible.intersects(bounds)) continue;
        shown[i] = true;
        _drawCard(p, i, palette);
    }
    // Only the cards in view stay drawn.
    for (std::size_t i = 0; i < _drawn.size(); ++i)
        if (!shown[i] && !_drawn[i].pixmap.isNull()) _drawn[i] = DrawnCard{};
}

void RstFloorMap::_drawCard(QPainter &p, std::size_t index, const AppPalette &palette) {
    const RstFloorBox &b = _boxes[index];
    // The look is worked out on each paint and compared with the kept one, so changed data needs
    // no separate invalidation.
    RstTableCardLook look = RstTableCardLook::of(_tables[index], b.w, b.h, _currency, *_strings, palette);
    const double zoom = _layout ? _zoom : 1.0;
    // Full turns such as 360 count as unturned and use the kept image. Other angles are painted
    // directly under the canvas transform.
    if (std::fmod(b.rotation, 360.0) != 0) {
        p.save();
        if (_layout) {
            p.scale(_zoom, _zoom);
            p.translate(-_pan);
        } else {
            p.translate(0, -_pan.y());
        }
        const QPointF centre(b.x + b.w / 2, b.y + b.h / 2);
        p.translate(centre);
        p.rotate(b.rotation);
        p.translate(-centre);
        _cardPainter->paint(p, look, QRectF(b.x, b.y, b.w, b.h));
        p.restore();
        return;
    }
    // The card keeps its place within a device pixel, so it looks as if drawn where it stands.
    const double ratio = devicePixelRatioF();
    const QPointF at = _toWidget(QPointF(b.x, b.y)) * ratio;
    // Floor, not truncation, keeps the phase from 0 up to 1 for cards that start left of or above
    // the widget too: -0.25 gives origin -1 and phase 0.75. Panning by whole device pixels keeps
    // the phase, so the image is reused.
    const QPointF origin(std::floor(at.x()), std::floor(at.y()));
    const QPointF phase = at - origin;
    DrawnCard &drawn = _drawn[index];
    if (drawn.pixmap.isNull() || drawn.zoom != zoom || drawn.pixelRatio != ratio || drawn.phase != phase ||
        !(drawn.look == look)) {
        // The size is in device pixels and leaves room for the phase: phase 0.25 and a card 100
        // wide at zoom 1.5 and ratio 1 need 150.25, so 151.
        QPixmap pixmap(QSize(int(std::ceil(phase.x() + b.w * zoom * ratio)), int(std::ceil(phase.y() + b.h * zoom * ratio))));
        pixmap.setDevicePixelRatio(ratio);
        // A new QPixmap has undefined content, so it is cleared before painting.
        pixmap.fill(Qt::transparent);
        QPainter q(&pixmap);
        q.setRenderHint(QPainter::Antialiasing);
        // A painter on a pixmap does not take over the widget's direction, so it is set by hand.
        q.setLayoutDirection(layoutDirection());
        q.translate(phase / ratio);
        q.scale(zoom, zoom);
        _cardPainter->paint(q, look, QRectF(0, 0, b.w, b.h));
        // The painter must be finished before the pixmap it draws on is moved into the cache.
        q.end();
        drawn = DrawnCard{std::move(look), zoom, ratio, phase, std::move(pixmap)};
    }
    p.drawPixmap(origin / ratio, drawn.pixmap);
}

void RstFloorMap::_forgetCards() {
    _cardPainter.reset();
    _drawn.assign(_tables.size(), DrawnCard{});
}

// The check in _drawCard compares look, zoom, pixel ratio and phase. Changes of font, style,
// palette or direction are handled by dropping all kept images instead.
void RstFloorMap::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        _forgetCards();
        update();
        break;
    default:
        break;
    }
}

void RstFloorMap::resizeEvent(QResizeEvent *) { _relayout(); }

void RstFloorMap::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) return;
    _pressed = true;
    _dragged = false;
    _pressAt = event->position();
    // Moves are measured from the pan at the press, so clamping at an edge does not build up an
    // offset during the drag.
    _panAtPress = _pan;
}

void RstFloorMap::mouseMoveEvent(QMouseEvent *event) {
    if (!_pressed) return;
    const QPointF moved = event->position() - _pressAt;
    // Once a drag has begun, the threshold no longer applies, and coming back to the starting
    // point does not turn it into a tap.
    if (!_dragged && std::hypot(moved.x(), moved.y()) < kDragSlop) return;
    _dragged = true;
    // The content follows the pointer: 40 pixels at zoom 2 shift the pan by 20 canvas units the
    // other way.
    _pan = _panAtPress - (_layout ? moved / _zoom : QPointF(0, moved.y()));
    _clampPan();
    update();
}

void RstFloorMap::mouseReleaseEvent(QMouseEvent *event) {
    if (!_pressed || event->button() != Qt::LeftButton) return;
    _pressed = false;
    if (_dragged) return;
    const int index = tableAt(event->position());
    if (index >= 0 && _onTap) {
        // The tap may rebuild the floor: hand on a copy.
        const RstFloorTable table = _tables[static_cast<std::size_t>(index)];
        _onTap(table);
    }
}

void RstFloorMap::wheelEvent(QWheelEvent *event) {
    // Qt reports 120 for one notch of a common wheel, and finer devices give fractions of a step.
    const double steps = event->angleDelta().y() / 120.0;
    if (!_layout) {
        _pan.setY(_pan.y() - steps * 60);
        _clampPan();
        update();
        return;
    }
    const QPointF at = event->position();
    // Read with the old zoom, so that the same canvas point can be put back under the pointer.
    // With the pointer at 200, pan 0 and zoom going from 1 to 2, the pan becomes 200 - 100 = 100,
    // and point 200 is drawn at 200 again. Clamping afterwards may still shift it near the edges.
    const QPointF before = _toCanvas(at);
    _zoom = std::clamp(_zoom * std::pow(1.15, steps), RstFloorGeometry::kMinZoom, RstFloorGeometry::kMaxZoom);
    _pan = before - at / _zoom;
    _clampPan();
    update();
}

}  // namespace kelu
