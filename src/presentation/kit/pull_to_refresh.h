// PullToRefresh: pulling a scrolling area down past its top asks for a reload. It follows the
// pointer kinds that drag lists (touch, stylus, trackpad), not the mouse: a trackpad's scroll
// or a touch drag that goes on downwards while the area is at its top, for `kPullDistance`
// pixels or more, emits `pulled` once per pull.
#pragma once

#include <QObject>
#include <QPointer>
#include <QPointF>

class QAbstractScrollArea;
class QWidget;

namespace kelu {

class PullToRefresh : public QObject {
    Q_OBJECT
public:
    static constexpr int kPullDistance = 80;

    // Watches the area's viewport; the helper belongs to the area.
    explicit PullToRefresh(QAbstractScrollArea *area);

    // Adds a downward pull of this many pixels (negative: back up) at the area's top; emits
    // `pulled` when a pull reaches the distance. Ends the pull when the area is not at its top.
    void pull(double pixels);
    void release();
    double pulledSoFar() const { return _pulled; }

signals:
    void pulled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool _atTop() const;

    QAbstractScrollArea *_area;
    // The viewport watched, kept apart from the area: the area's destructor sends the viewport
    // events after the area part of it is gone, when asking the area for its viewport is undefined.
    QPointer<QWidget> _viewport;
    double _pulled = 0;
    bool _fired = false;
    bool _dragging = false;
    QPointF _last;
};

}  // namespace kelu
