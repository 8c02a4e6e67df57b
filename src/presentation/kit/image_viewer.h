// ImageViewer: a product or group picture over the whole window, on a black backdrop at 87 %
// that fades in over 160 ms. The picture is fitted whole and can be zoomed (1 to 5 times) and
// panned; a double tap zooms 2.5 times around the tapped point, or back to the whole picture; a
// single tap anywhere, or the close button, closes the viewer. A caption across the bottom shows
// the name and, under it, the subtitle (left to right), only when the name is not empty.
#pragma once

#include <QCoro/QCoroTask>
#include <QPointF>
#include <QTimer>
#include <QTransform>
#include <QWidget>

class QToolButton;
class QVariantAnimation;

namespace kelu {

class BusySpinner;
class ImageLoader;

// The transform after a double tap at `point`: from the identity, a 2.5 times zoom that keeps
// the point where it is; from any other transform, the identity.
QTransform doubleTapTransform(const QTransform &current, QPointF point);

class ImageViewer : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinScale = 1.0;
    static constexpr double kMaxScale = 5.0;

    // Covers `host` (its window); `loader` null: a loader of the viewer's own over the program's
    // image cache.
    ImageViewer(QWidget *host, QString url, QString name, QString subtitle, ImageLoader *loader = nullptr);
    ~ImageViewer() override;

    const QTransform &transform() const { return _transform; }
    bool loading() const;
    bool failed() const;
    bool hasCaption() const { return !_name.isEmpty(); }
    // The fade-in so far, from 0 to 1.
    double opacity() const { return _opacity; }
    QString subtitle() const { return _subtitle; }
    QToolButton *closeButton() const { return _close; }
    // Where the picture is drawn before the zoom (fitted whole inside the page).
    QRectF pictureRect() const;

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _setTransform(QTransform transform);
    void _close_();
    void _placeChildren();
    void _paintCaption(QPainter &painter);
    void _paintBroken(QPainter &painter);

    QString _url;
    QString _name;
    QString _subtitle;
    ImageLoader *_loader;
    QTransform _transform;
    QPointF _doubleTapAt;
    QPointF _pressAt;
    QPointF _lastDrag;
    bool _dragged = false;
    bool _pressed = false;
    QTimer _singleTap;
    double _opacity = 0;
    QVariantAnimation *_fade;
    QToolButton *_close;
    BusySpinner *_spinner;
    bool _closing = false;
    bool _afterDouble = false;
};

// Opens the viewer over the context's window; completes when it closes.
QCoro::Task<void> showImageViewer(QWidget *context, QString name, QString url, QString subtitle = {},
                                  ImageLoader *loader = nullptr);

}  // namespace kelu
