// RstFloorMap: the tables of one area, painted (no widget per table, so a floor of hundreds of
// tables stays smooth): at their stored places on a canvas the staff pan (drag) and zoom (wheel,
// 0.4 to 3 times) when the area has a layout, else as a grid that scrolls. Each card shows the
// table's status icon and number, a bell when something is ready or a flame while the kitchen
// works on it, the status, the guests and the bill's total (or the seats when free) and the
// reservation due. A tap on a card (a press and release without a drag) hands on its table.
#pragma once

#include "domain/restaurant/rst_floor_geometry.h"
#include "restaurant/rst_call_results.h"

#include "core/l10n/rst_strings.h"

#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace kelu {

// " · HH:mm" of an ISO-8601 time in local time; "" when it does not read.
QString rstReservedTimeText(const QString &reservedAt);

class RstFloorMap : public QWidget {
    Q_OBJECT
public:
    using Tap = std::function<void(const RstFloorTable &table)>;

    explicit RstFloorMap(Tap onTap, QWidget *parent = nullptr);

    void setTables(std::vector<RstFloorTable> tables, const QString &layoutJson, const QString &currency,
                   const RstStrings &strings);

    bool layoutMode() const { return _layout; }
    RstCanvasSize canvas() const { return _canvas; }
    double zoom() const { return _zoom; }
    const std::vector<RstFloorTable> &tables() const { return _tables; }
    // A card's bounding rectangle in widget coordinates, as drawn now.
    QRectF cardRect(std::size_t index) const;
    // The table under a widget point, or -1.
    int tableAt(QPointF point) const;
    // Repaints drawn since the last data (for the floor's speed measure).
    int paints() const { return _paints; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void _relayout();
    void _clampPan();
    QPointF _toWidget(QPointF canvasPoint) const;
    QPointF _toCanvas(QPointF widgetPoint) const;
    struct CardFonts;
    void _paintCard(class QPainter &p, const RstFloorTable &table, const RstFloorBox &box, const CardFonts &fonts) const;
    // A status or kitchen mark, drawn once per icon and colour and kept.
    const QPixmap &_mark(int icon, const QColor &colour) const;

    Tap _onTap;
    std::vector<RstFloorTable> _tables;
    std::vector<RstFloorBox> _boxes;
    QString _currency;
    const RstStrings *_strings = &RstStrings::current();
    bool _layout = false;
    RstCanvasSize _canvas;
    double _gridHeight = 0;
    double _zoom = 1.0;
    QPointF _pan; // the canvas point at the widget's top-left corner, in canvas units
    QPointF _pressAt;
    QPointF _panAtPress;
    bool _pressed = false;
    bool _dragged = false;
    int _paints = 0;
    mutable std::map<std::pair<int, QRgb>, QPixmap> _marks;
};

}  // namespace kelu
