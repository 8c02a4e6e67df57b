#include "features/till/rounded_frame_stamp.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace kelu {

namespace {

// Enough for every width of a till's quantity figure in both themes.
constexpr std::size_t kMostStamps = 16;
// The rasteriser cuts a stroke a pixel outside the part being painted; a frame this close to
// that edge is stroked.
constexpr int kEdgeMargin = 2;

// The 32-bit picture kind `painter` paints on through the raster engine, none for any other.
std::optional<QImage::Format> plainTargetFormat(QPainter &painter) {
    QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) return std::nullopt;
    QPaintDevice *device = engine->paintDevice();
    if (!device) return std::nullopt;
    if (device->devType() == QInternal::Image) {
        const QImage::Format format = static_cast<const QImage *>(device)->format();
        if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied) return format;
        return std::nullopt;
    }
    // A raster engine's pixmap holds one of those two pictures.
    if (device->devType() == QInternal::Pixmap && device->depth() == 32)
        return static_cast<const QPixmap *>(device)->hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                        : QImage::Format_RGB32;
    return std::nullopt;
}

// Where `box` lands on the painted picture when the painter only moves by whole pixels.
std::optional<QRect> wholePixelPlace(QPainter &painter, const QRect &box) {
    const QTransform &transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate) return std::nullopt;
    const qreal dx = transform.dx();
    const qreal dy = transform.dy();
    if (dx != std::round(dx) || dy != std::round(dy)) return std::nullopt;
    return box.translated(int(dx), int(dy));
}

// Whether the whole frame, with the margin, lies inside the part of the picture being painted.
bool insidePaintedPart(QPainter &painter, const QRect &box, const QRect &onPicture) {
    const QRect around = onPicture.adjusted(-kEdgeMargin, -kEdgeMargin, kEdgeMargin, kEdgeMargin);
    QPaintDevice *device = painter.paintEngine()->paintDevice();
    if (!QRect(0, 0, device->width(), device->height()).contains(around)) return false;
    const QRegion part = painter.paintEngine()->systemClip();
    if (!part.isEmpty() && !part.boundingRect().contains(around)) return false;
    return !painter.hasClipping() || painter.clipBoundingRect().contains(QRectF(box));
}

}  // namespace

void strokeRoundedFrame(QPainter &painter, const QRect &box, qreal radius, const QColor &pen) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(pen, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.restore();
}

void RoundedFrameStamp::paint(QPainter &painter, const QRect &box, qreal radius, const QColor &pen,
                              std::optional<QColor> background) {
    const std::optional<QImage::Format> format = plainTargetFormat(painter);
    const std::optional<QRect> onPicture = format ? wholePixelPlace(painter, box) : std::nullopt;
    const bool copy = background && background->alpha() == 255 && onPicture && !box.isEmpty() &&
                      painter.opacity() == 1.0 && painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
                      insidePaintedPart(painter, box, *onPicture);
    if (!copy) {
        strokeRoundedFrame(painter, box, radius, pen);
        return;
    }
    painter.drawImage(box.topLeft(), _stampFor(box.size(), radius, pen, *background, *format));
    ++_copies;
}

const QImage &RoundedFrameStamp::_stampFor(const QSize &size, qreal radius, const QColor &pen, const QColor &background,
                                           QImage::Format format) {
    for (const Stamp &stamp : _stamps) {
        if (stamp.size == size && stamp.radius == radius && stamp.pen == quint64(pen.rgba64()) &&
            stamp.background == quint64(background.rgba64()) && stamp.format == format)
            return stamp.picture;
    }
    if (_stamps.size() >= kMostStamps) _stamps.erase(_stamps.begin());
    Stamp made{size, radius, quint64(pen.rgba64()), quint64(background.rgba64()), format, QImage(size, format)};
    {
        // Filled as a widget fills its background, then stroked as on the screen.
        QPainter painter(&made.picture);
        painter.fillRect(made.picture.rect(), background);
        strokeRoundedFrame(painter, QRect(QPoint(0, 0), size), radius, pen);
    }
    _stamps.push_back(std::move(made));
    return _stamps.back().picture;
}

}  // namespace kelu
