#include "data/services/printing/image_to_monochrome.h"

#include "domain/printing/print_darkness.h"

#include <QSysInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoro/QCoroFuture>

#include <stdexcept>

namespace kelu {

MonochromeImage imageToMonochromeNow(const QImage &picture, int threshold) {
    if (picture.isNull()) throw std::runtime_error("no picture to convert");
    // The painter's own format (B, G, R, A in memory on this byte order) is read as it is, and so
    // is RGB32, the rasterised receipt's (B, G, R and a fourth byte that is always 0xFF).
    const bool native = (picture.format() == QImage::Format_ARGB32_Premultiplied ||
                         picture.format() == QImage::Format_RGB32) &&
                        QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    const QImage pixels = native || picture.format() == QImage::Format_RGBA8888_Premultiplied
                              ? picture
                              : picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (pixels.isNull()) throw std::runtime_error("the picture's pixels could not be read");
    MonochromeImage out;
    out.data = rgbaToMonochrome(pixels.constBits(), pixels.width(), pixels.height(),
                                static_cast<std::size_t>(pixels.bytesPerLine()), threshold,
                                native ? PixelOrder::Bgra : PixelOrder::Rgba);
    out.height = pixels.height();
    out.width = (pixels.width() + 7) / 8 * 8;
    return out;
}

QCoro::Task<MonochromeImage> imageToMonochrome(QImage picture) {
    const int threshold = printDarknessThreshold(currentPrintDarkness());
    QFuture<MonochromeImage> job = QtConcurrent::run(
        [picture = std::move(picture), threshold] { return imageToMonochromeNow(picture, threshold); });
    co_return co_await job;
}

}  // namespace kelu
