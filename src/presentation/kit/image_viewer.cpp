/*
 * Lays one picture over a window and turns mouse, wheel and key input into a zoom and pan
 * transform or into closing. Painting asks the loader for the picture each time; the loader's
 * signals only hide the spinner and request a repaint. Single and double taps are told apart by a
 * timer: a release without a drag starts it, a double click stops it, and its timeout closes the
 * viewer. Timer, button and keys share one guarded closing method, and its signal lets the
 * coroutine that opened the viewer finish.
 */
#include "presentation/kit/image_viewer.h"
#include "presentation/kit/font_scale.h"

#include "core/l10n/kit_texts.h"
#include "presentation/kit/image_loader.h"
#include "presentation/navigation/busy_spinner.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyleHints>
#include <QTextOption>
#include <QToolButton>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>

namespace kelu {

namespace {

constexpr int kFadeMs = 160;
constexpr double kDoubleTapScale = 2.5;
constexpr int kCaptionHeight = 120;
constexpr int kCloseSize = 40;
constexpr int kCloseMargin = 12;

QColor black(double opacity) {
    QColor colour(0, 0, 0);
    colour.setAlphaF(float(opacity));
    return colour;
}

QColor white(double opacity) {
    QColor colour(255, 255, 255);
    colour.setAlphaF(float(opacity));
    return colour;
}

}  // namespace

QTransform doubleTapTransform(const QTransform &current, QPointF point) {
    // Any earlier zoom or pan counts, so a double tap after a single wheel step also goes back to
    // the whole picture.
    if (!current.isIdentity()) return {};
    // Moves by −1.5 times the point, then scales by 2.5: the point stays where it is.
    QTransform zoom;
    // QTransform applies the later call to a point first. The point (100, 40) is scaled to (250,
    // 100) and then shifted by (−150, −60), back to (100, 40). With the calls swapped, the shift
    // would be scaled as well and the point would move.
    zoom.translate(-(kDoubleTapScale - 1) * point.x(), -(kDoubleTapScale - 1) * point.y());
    zoom.scale(kDoubleTapScale, kDoubleTapScale);
    return zoom;
}

// The parent is the host's window, not the host, so the viewer can cover all of it; host must not
// be null. A loader made here is a child of the viewer and goes with it, while a loader passed in
// stays the caller's and must outlive the viewer, since painting uses it.
ImageViewer::ImageViewer(QWidget *host, QString url, QString name, QString subtitle, ImageLoader *loader)
    : QWidget(host->window()), _url(std::move(url)), _name(std::move(name)), _subtitle(std::move(subtitle)),
      _loader(loader ? loader : new ImageLoader(nullptr, 0, this)), _fade(new QVariantAnimation(this)),
      _close(new QToolButton(this)), _spinner(new BusySpinner(40, this, QColor(Qt::white))) {
    setObjectName(QStringLiteral("imageViewer"));
    // Qt then fills in no background of its own, and the half-transparent backdrop from paintEvent
    // blends with the window beneath.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    _close->setObjectName(QStringLiteral("imageViewerClose"));
    _close->setText(QStringLiteral("✕"));
    _close->setToolTip(KitTexts::imageViewerClose());
    _close->setFixedSize(kCloseSize, kCloseSize);
    _close->setCursor(Qt::PointingHandCursor);
    connect(_close, &QToolButton::clicked, this, &ImageViewer::_close_);
    _singleTap.setSingleShot(true);
    // The wait is as long as the platform allows between the clicks of a double click, so the
    // timeout comes only when a second click can no longer be part of one.
    _singleTap.setInterval(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    connect(&_singleTap, &QTimer::timeout, this, &ImageViewer::_close_);
    // A shared loader reports the pictures of other screens too, hence the comparison of addresses
    // here and in the failure handler.
    connect(_loader, &ImageLoader::loaded, this, [this](const QString &loaded) {
        if (loaded != _url) return;
        _spinner->hide();
        update();
    });
    connect(_loader, &ImageLoader::failedToLoad, this, [this](const QString &failed) {
        if (failed != _url) return;
        _spinner->hide();
        update();
    });
    _fade->setStartValue(0.0);
    _fade->setEndValue(1.0);
    _fade->setDuration(kFadeMs);
    connect(_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        _opacity = value.toDouble();
        update();
    });
    // Asking starts the load; a picture already here shows at once.
    _spinner->setVisible(!_loader->image(_url) && !_loader->failed(_url));
    // A child widget does not follow its parent's size by itself; eventFilter copies each new
    // window size.
    window()->installEventFilter(this);
    setGeometry(window()->rect());
    _placeChildren();
    show();
    // Puts the viewer above the window's other children. The focus set next is what lets Escape
    // and Back reach keyPressEvent.
    raise();
    setFocus(Qt::PopupFocusReason);
    _fade->start();
}

// Covers a viewer destroyed without _close_, for instance along with its window: closed still goes
// out, so showImageViewer is not left waiting. The flag keeps it to one signal per viewer.
ImageViewer::~ImageViewer() {
    if (!_closing) {
        _closing = true;
        emit closed();
    }
}

bool ImageViewer::loading() const { return _loader->loading(_url); }
bool ImageViewer::failed() const { return _loader->failed(_url); }

// Fits the picture into the widget and centres it, enlarging small pictures too: 800 × 400 in a
// 1000 × 1000 viewer becomes 1000 × 500 at (0, 250). The result is empty without a picture. Asking
// the loader can start a load, so this is more than a plain read.
QRectF ImageViewer::pictureRect() const {
    const std::optional<QImage> picture = _loader->image(_url);
    if (!picture || picture->isNull()) return {};
    QSizeF size = picture->size();
    size.scale(QSizeF(width(), height()), Qt::KeepAspectRatio);
    return {QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size};
}

void ImageViewer::_setTransform(QTransform transform) {
    _transform = transform;
    update();
}

// Timer, button and keys can each ask to close, and only the first request counts. Deletion is
// deferred because the call comes from inside an event handler of the viewer or a signal of its
// own child, which must return before the objects go away.
void ImageViewer::_close_() {
    if (_closing) return;
    _closing = true;
    _singleTap.stop();
    emit closed();
    hide();
    deleteLater();
}

void ImageViewer::_placeChildren() {
    // The button sits at the trailing corner: in a viewer 1000 wide its left edge is at 1000 − 12
    // − 40 = 948, or at 12 in a right-to-left layout.
    const int x = layoutDirection() == Qt::RightToLeft ? kCloseMargin : width() - kCloseMargin - kCloseSize;
    _close->move(x, kCloseMargin);
    _close->raise();
    _spinner->move((width() - _spinner->width()) / 2, (height() - _spinner->height()) / 2);
}

void ImageViewer::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    _placeChildren();
}

void ImageViewer::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) _placeChildren();
}

// Only watches: the base class returns false, so the window still handles its own resize.
bool ImageViewer::eventFilter(QObject *watched, QEvent *event) {
    if (watched == window() && event->type() == QEvent::Resize) setGeometry(window()->rect());
    return QWidget::eventFilter(watched, event);
}

void ImageViewer::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fades the backdrop, picture and caption together. The close button and spinner are child
    // widgets that paint themselves, so they appear at full strength at once.
    painter.setOpacity(_opacity);
    painter.fillRect(rect(), black(0.87));
    if (const std::optional<QImage> picture = _loader->image(_url)) {
        // The zoom is confined to the picture; without the restore, the caption would be scaled
        // and moved with it.
        painter.save();
        painter.setTransform(_transform);
        painter.drawImage(pictureRect(), *picture);
        painter.restore();
    } else if (failed()) {
        _paintBroken(painter);
    }
    if (hasCaption()) _paintCaption(painter);
}

void ImageViewer::_paintBroken(QPainter &painter) {
    // A picture frame with a crack through it.
    const QRectF frame(width() / 2.0 - 40, height() / 2.0 - 32, 80, 64);
    painter.setPen(QPen(white(0.54), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, 6, 6);
    QPainterPath crack;
    crack.moveTo(frame.left() + 8, frame.bottom() - 10);
    crack.lineTo(frame.left() + 28, frame.center().y());
    crack.lineTo(frame.center().x(), frame.bottom() - 20);
    crack.lineTo(frame.right() - 22, frame.top() + 14);
    crack.lineTo(frame.right() - 8, frame.center().y());
    painter.drawPath(crack);
}

void ImageViewer::_paintCaption(QPainter &painter) {
    const QRectF band(0, height() - kCaptionHeight, width(), kCaptionHeight);
    QLinearGradient shade(band.topLeft(), band.bottomLeft());
    // The band runs from clear to the backdrop's own darkness, which keeps the white text readable
    // over a bright picture.
    shade.setColorAt(0, black(0));
    shade.setColorAt(1, black(0.87));
    painter.fillRect(band, shade);
    QFont nameFont = font();
    nameFont.setWeight(QFont::ExtraBold);
    scaleFont(nameFont, 1.3);
    const QFontMetricsF nameMetrics(nameFont);
    QFont subFont = font();
    subFont.setBold(true);
    const QFontMetricsF subMetrics(subFont);
    const bool withSubtitle = !_subtitle.isEmpty();
    // The text is placed upwards from the bottom edge. With a name 24 high and a subtitle 18 high,
    // the block is 24 + 18 + 4 = 46; in a viewer 600 high the name starts at 600 − 20 − 46 = 534
    // and the subtitle at 562.
    const double block = nameMetrics.height() + (withSubtitle ? subMetrics.height() + 4 : 0);
    double y = band.bottom() - 20 - block;
    painter.setFont(nameFont);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(16, y, width() - 32, nameMetrics.height()), Qt::AlignCenter,
                     nameMetrics.elidedText(_name, Qt::ElideRight, width() - 32));
    if (withSubtitle) {
        y += nameMetrics.height() + 4;
        QTextOption option(Qt::AlignCenter);
        option.setTextDirection(Qt::LeftToRight);
        painter.setFont(subFont);
        painter.setPen(white(0.70));
        painter.drawText(QRectF(16, y, width() - 32, subMetrics.height()), _subtitle, option);
    }
}

void ImageViewer::mousePressEvent(QMouseEvent *event) {
    // A new press clears the mark of an earlier double click, so one whose release did not arrive
    // here cannot swallow the next tap.
    _afterDouble = false;
    _pressed = true;
    _dragged = false;
    _pressAt = event->position();
    _lastDrag = event->position();
    event->accept();
}

// A press becomes a drag once it has moved the platform's drag distance, and stays one even if the
// pointer comes back. Until then _lastDrag is left alone, so the first accepted move carries the
// whole way from the press and the picture does not lag behind. The shift is multiplied on the
// right, in widget coordinates, so the picture follows the pointer one to one at any zoom.
void ImageViewer::mouseMoveEvent(QMouseEvent *event) {
    if (!_pressed) return;
    const QPointF delta = event->position() - _lastDrag;
    if (!_dragged && (event->position() - _pressAt).manhattanLength() < QApplication::startDragDistance()) return;
    _dragged = true;
    _lastDrag = event->position();
    // Panning moves a zoomed picture; the whole picture stays put.
    if (!_transform.isIdentity()) _setTransform(_transform * QTransform::fromTranslate(delta.x(), delta.y()));
}

void ImageViewer::mouseReleaseEvent(QMouseEvent *event) {
    _pressed = false;
    event->accept();
    // Qt sends press, release, double click, release. This is the second release; without the flag
    // it would start the closing timer right after the zoom.
    if (_afterDouble) {
        _afterDouble = false;
        return;
    }
    // A tap closes the viewer once it is clear that no second tap follows.
    if (!_dragged) _singleTap.start();
}

void ImageViewer::mouseDoubleClickEvent(QMouseEvent *event) {
    // The first release has already started the timer, which would otherwise close the viewer just
    // after zooming.
    _singleTap.stop();
    _afterDouble = true;
    _pressed = false;
    _doubleTapAt = event->position();
    _setTransform(doubleTapTransform(_transform, _doubleTapAt));
    event->accept();
}

void ImageViewer::wheelEvent(QWheelEvent *event) {
    // m11 can serve as the current zoom because only equal scaling on both axes and shifts ever go
    // into the transform.
    const double current = _transform.m11();
    const double factor = event->angleDelta().y() > 0 ? 1.25 : 0.8;
    // At 4.5 a step in gives 5.625, cut to 5; at 1.25 a step out gives 1.
    const double target = std::clamp(current * factor, kMinScale, kMaxScale);
    // Back at the smallest zoom, the pan is dropped as well, so the picture is centred again.
    if (target <= kMinScale) {
        _setTransform({});
    } else {
        // Zooms around the pointer: it keeps its place on the picture.
        const QPointF at = event->position();
        // Taken from the clamped target, so the last step before the limit is smaller: 5 / 4.5,
        // about 1.11.
        const double step = target / current;
        // The pointer is moved to the origin, the scale applied, and the pointer moved back. With
        // the pointer at (200, 100) and a step of 1.25, that point stays, while (300, 100) goes to
        // (325, 100).
        _setTransform(_transform * QTransform::fromTranslate(-at.x(), -at.y()) * QTransform::fromScale(step, step) *
                      QTransform::fromTranslate(at.x(), at.y()));
    }
    event->accept();
}

void ImageViewer::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        _close_();
        return;
    }
    QWidget::keyPressEvent(event);
}

QCoro::Task<void> showImageViewer(QWidget *context, QString name, QString url, QString subtitle, ImageLoader *loader) {
    // The constructor takes the address before the name, the reverse of this function. Both are
    // strings, so a mix-up would still compile.
    QPointer<ImageViewer> viewer = new ImageViewer(context, std::move(url), std::move(name), std::move(subtitle), loader);
    co_await qCoro(viewer.data(), &ImageViewer::closed);
}

}  // namespace kelu
