#include "features/rst_floor/rst_floor_map.h"

#include "rst_kit/rst_icons.h"
#include "rst_kit/table_status.h"

#include "core/theme/app_colors.h"
#include "core/theme/rst_colors.h"
#include "domain/restaurant/rst_format.h"
#include "restaurant/data/rst_json.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kelu {

namespace {

constexpr double kDragSlop = 8;

QFont mapFont(const QFont &base, int px, int weight) {
    QFont f = base;
    f.setPixelSize(px);
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

RstFloorSpot spotOf(const RstFloorTable &t) { return RstFloorSpot{t.x, t.y, t.w, t.h, t.rotation}; }

struct CardLine {
    QString text;
    QFont font;
    QColor colour;
};

} // namespace

// The card's fonts, made once per paint rather than once per card.
struct RstFloorMap::CardFonts {
    QFont number, status, guests, money, seats, reservation;
    explicit CardFonts(const QFont &base)
        : number(mapFont(base, 22, QFont::ExtraBold)), status(mapFont(base, 13, QFont::Bold)),
          guests(mapFont(base, 13, QFont::Normal)), money(mapFont(base, 17, QFont::ExtraBold)),
          seats(mapFont(base, 12, QFont::Normal)), reservation(mapFont(base, 12, QFont::Bold)) {}
};

const QPixmap &RstFloorMap::_mark(int icon, const QColor &colour) const {
    const auto key = std::make_pair(icon, colour.rgba());
    auto found = _marks.find(key);
    if (found == _marks.end()) found = _marks.emplace(key, rstIconPixmap(static_cast<RstIcon>(icon), colour, 36)).first;
    return found->second;
}

QString rstReservedTimeText(const QString &reservedAt) {
    const std::optional<QDateTime> at = J::dateOrNull(nlohmann::ordered_json(reservedAt.toStdString()));
    if (!at || !at->isValid()) return QString();
    return QStringLiteral(" · ") + at->toLocalTime().toString(QStringLiteral("HH:mm"));
}

RstFloorMap::RstFloorMap(Tap onTap, QWidget *parent) : QWidget(parent), _onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("rstFloorMap"));
    setMouseTracking(false);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setMinimumHeight(120);
}

void RstFloorMap::setTables(std::vector<RstFloorTable> tables, const QString &layoutJson, const QString &currency,
                            const RstStrings &strings) {
    const bool sameShape = _tables.size() == tables.size();
    _tables = std::move(tables);
    _currency = currency;
    _strings = &strings;
    std::vector<RstFloorSpot> spots;
    spots.reserve(_tables.size());
    for (const RstFloorTable &t : _tables) spots.push_back(spotOf(t));
    const bool layout = RstFloorGeometry::hasLayout(spots);
    if (layout != _layout || !sameShape) {
        _zoom = 1.0;
        _pan = QPointF();
    }
    _layout = layout;
    _canvas = _layout ? RstFloorGeometry::canvasSize(layoutJson.toStdString(), spots) : RstCanvasSize{};
    _paints = 0;
    _relayout();
}

void RstFloorMap::_relayout() {
    _boxes.clear();
    if (_layout) {
        for (const RstFloorTable &t : _tables) _boxes.push_back(RstFloorGeometry::cardBox(spotOf(t)));
    } else {
        _boxes = RstFloorGeometry::gridBoxes(width(), _tables.size(), &_gridHeight);
        if (isRightToLeft())
            for (RstFloorBox &b : _boxes) b.x = width() - b.x - b.w;
    }
    _clampPan();
    update();
}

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

QPointF RstFloorMap::_toWidget(QPointF c) const {
    if (!_layout) return QPointF(c.x(), c.y() - _pan.y());
    return (c - _pan) * _zoom;
}

QPointF RstFloorMap::_toCanvas(QPointF w) const {
    if (!_layout) return QPointF(w.x(), w.y() + _pan.y());
    return w / _zoom + _pan;
}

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
    const CardFonts fonts(font());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppPalette &palette = AppColors::paletteOf(this);
    p.fillRect(rect(), palette.background);
    if (_layout) {
        p.save();
        p.scale(_zoom, _zoom);
        p.translate(-_pan);
        QPen edge(palette.border, 1, Qt::DashLine);
        p.setPen(edge);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0, 0, _canvas.width, _canvas.height));
        const QRectF visible(_pan, QSizeF(width() / _zoom, height() / _zoom));
        for (std::size_t i = 0; i < _tables.size(); ++i) {
            const RstFloorBox &b = _boxes[i];
            const double reach = std::hypot(b.w, b.h);
            if (!visible.intersects(QRectF(b.x + b.w / 2 - reach / 2, b.y + b.h / 2 - reach / 2, reach, reach))) continue;
            _paintCard(p, _tables[i], b, fonts);
        }
        p.restore();
        return;
    }
    p.translate(0, -_pan.y());
    const QRectF visible(0, _pan.y(), width(), height());
    for (std::size_t i = 0; i < _tables.size(); ++i) {
        const RstFloorBox &b = _boxes[i];
        if (!visible.intersects(QRectF(b.x, b.y, b.w, b.h))) continue;
        _paintCard(p, _tables[i], b, fonts);
    }
}

void RstFloorMap::_paintCard(QPainter &p, const RstFloorTable &table, const RstFloorBox &b, const CardFonts &fonts) const {
    const AppPalette &palette = AppColors::paletteOf(this);
    const QString status = table.status.isEmpty() ? QStringLiteral("AVAILABLE") : table.status;
    const QColor colour = tableStatusColor(status);
    const bool withSession = table.sessionUuid.has_value();
    p.save();
    const QPointF centre(b.x + b.w / 2, b.y + b.h / 2);
    p.translate(centre);
    p.rotate(b.rotation);
    p.translate(-centre);
    const QRectF card(b.x, b.y, b.w, b.h);
    const double radius = table.shape == QLatin1String("ROUND") ? std::min(b.w, b.h) / 2 : 16;
    QColor fill = colour;
    const bool busy = status == QLatin1String("OCCUPIED") || status == QLatin1String("ORDERING");
    fill.setAlphaF(busy ? 0.26 : withSession ? 0.18 : 0.10);
    p.setPen(Qt::NoPen);
    p.setBrush(palette.surface);
    p.drawRoundedRect(card.adjusted(1, 1, -1, -1), radius, radius);
    p.setBrush(fill);
    p.setPen(QPen(colour, 2));
    p.drawRoundedRect(card.adjusted(1, 1, -1, -1), radius, radius);

    // The content at its natural size, then scaled down as a whole to fit.
    std::vector<CardLine> lines;
    const QFont &numberFont = fonts.number;
    lines.push_back({_strings->tableStatus(status), fonts.status, AppColors::textFor(colour, palette)});
    if (withSession) {
        lines.push_back({QStringLiteral("%1 %2").arg(table.guestCount).arg((*_strings)[QStringLiteral("guests")]),
                         fonts.guests, palette.text});
        lines.push_back({QString::fromStdString(rstMoney(nlohmann::ordered_json(table.total), _currency.toStdString())),
                         fonts.money, palette.text});
    } else {
        lines.push_back({QStringLiteral("%1 %2").arg(table.capacity).arg((*_strings)[QStringLiteral("guests")]),
                         fonts.seats, palette.textSecondary});
    }
    if (table.reservationUuid)
        lines.push_back({table.reservationName + rstReservedTimeText(table.reservedAt), fonts.reservation,
                         AppColors::textFor(RstColor::pink, palette)});

    const QFontMetricsF numberMetrics(numberFont);
    const double iconSide = 18;
    std::optional<RstIcon> mark;
    QColor markColour;
    if (withSession && table.hasReady) {
        mark = RstIcon::bell;
        markColour = RstColor::green;
    } else if (withSession && table.inKitchen) {
        mark = RstIcon::restaurantMenu;
        markColour = RstColor::amber;
    }
    const double headW = iconSide + 4 + numberMetrics.horizontalAdvance(table.number) + (mark ? 4 + iconSide : 0);
    double contentW = headW;
    double contentH = std::max(iconSide, numberMetrics.height());
    for (const CardLine &line : lines) {
        const QFontMetricsF m(line.font);
        contentW = std::max(contentW, m.horizontalAdvance(line.text));
        contentH += 2 + m.height();
    }
    const QRectF inner = card.adjusted(8, 8, -8, -8);
    const double scale = std::min({1.0, inner.width() / std::max(contentW, 1.0), inner.height() / std::max(contentH, 1.0)});
    p.translate(inner.center());
    p.scale(scale, scale);
    double y = -contentH / 2;
    const double headH = std::max(iconSide, numberMetrics.height());
    double x = -headW / 2;
    p.drawPixmap(QRectF(x, y + (headH - iconSide) / 2, iconSide, iconSide).toRect(),
                 _mark(static_cast<int>(tableStatusIcon(status)), colour));
    x += iconSide + 4;
    p.setFont(numberFont);
    p.setPen(palette.text);
    p.drawText(QRectF(x, y, numberMetrics.horizontalAdvance(table.number) + 1, headH), Qt::AlignCenter, table.number);
    x += numberMetrics.horizontalAdvance(table.number) + 4;
    if (mark)
        p.drawPixmap(QRectF(x, y + (headH - iconSide) / 2, iconSide, iconSide).toRect(), _mark(static_cast<int>(*mark), markColour));
    y += headH;
    for (const CardLine &line : lines) {
        const QFontMetricsF m(line.font);
        y += 2;
        p.setFont(line.font);
        p.setPen(line.colour);
        p.drawText(QRectF(-contentW / 2, y, contentW, m.height()), Qt::AlignCenter, line.text);
        y += m.height();
    }
    p.restore();
}

void RstFloorMap::resizeEvent(QResizeEvent *) { _relayout(); }

void RstFloorMap::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) return;
    _pressed = true;
    _dragged = false;
    _pressAt = event->position();
    _panAtPress = _pan;
}

void RstFloorMap::mouseMoveEvent(QMouseEvent *event) {
    if (!_pressed) return;
    const QPointF moved = event->position() - _pressAt;
    if (!_dragged && std::hypot(moved.x(), moved.y()) < kDragSlop) return;
    _dragged = true;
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
    const double steps = event->angleDelta().y() / 120.0;
    if (!_layout) {
        _pan.setY(_pan.y() - steps * 60);
        _clampPan();
        update();
        return;
    }
    const QPointF at = event->position();
    const QPointF before = _toCanvas(at);
    _zoom = std::clamp(_zoom * std::pow(1.15, steps), RstFloorGeometry::kMinZoom, RstFloorGeometry::kMaxZoom);
    _pan = before - at / _zoom;
    _clampPan();
    update();
}

}  // namespace kelu
