// RstFloorMap: the tables of one area, painted (no widget per table, so a floor of hundreds of
// tables stays smooth): at their stored places on a canvas the staff pan (drag) and zoom (wheel,
// 0.4 to 3 times) when the area has a layout, else as a grid that scrolls. Each card shows the
// table's status icon and number, a bell when something is ready or a flame while the kitchen
// works on it, the status, the guests and the bill's total (or the seats when free) and the
// reservation due. A tap on a card (a press and release without a drag) hands on its table.
//
// Each card in view is kept drawn as it looks now; a paint draws again only the cards whose look
// changed (new data, zoom, theme, font or direction), so a notice that changes a table or two
// repaints the floor at the cost of those cards. A turned card is drawn where it stands each time.
#pragma once

#include "features/rst_floor/rst_table_card.h"

#include "restaurant/domain/rst_floor_geometry.h"
#include "restaurant/rst_call_results.h"

#include "core/l10n/rst_strings.h"

#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace kelu {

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
    // The currency the cards' amounts show.
    const QString &currency() const { return _currency; }
    // A card's bounding rectangle in widget coordinates, as drawn now.
    QRectF cardRect(std::size_t index) const;
    // The table under a widget point, or -1.
    int tableAt(QPointF point) const;
    // Repaints drawn since the last data (for the floor's speed measure).
    int paints() const { return _paints; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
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
    void _drawCard(class QPainter &p, std::size_t index, const AppPalette &palette);
    void _forgetCards();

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
    // A card as last drawn: its look, at that zoom, pixel ratio and place within a device pixel.
    struct DrawnCard {
        RstTableCardLook look;
        double zoom = 0;
        double pixelRatio = 0;
        QPointF phase;
        QPixmap pixmap;
    };
    std::optional<RstTableCardPainter> _cardPainter;
    std::vector<DrawnCard> _drawn; // by the table's place in _tables
};

}  // namespace kelu
