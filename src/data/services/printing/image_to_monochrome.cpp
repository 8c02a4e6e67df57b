#include "data/services/printing/image_to_monochrome.h"

#include "domain/printing/print_darkness.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QCoro/QCoroFuture>

#include <stdexcept>

namespace kelu {

MonochromeImage imageToMonochromeNow(const QImage &picture, int threshold) {
    if (picture.isNull()) throw std::runtime_error("no picture to convert");
    const QImage rgba = picture.format() == QImage::Format_RGBA8888_Premultiplied
                            ? picture
                            : picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (rgba.isNull()) throw std::runtime_error("the picture's pixels could not be read");
    MonochromeImage out;
    out.data = rgbaToMonochrome(rgba.constBits(), rgba.width(), rgba.height(),
                                static_cast<std::size_t>(rgba.bytesPerLine()), threshold);
    out.height = rgba.height();
    out.width = (rgba.width() + 7) / 8 * 8;
    return out;
}

QCoro::Task<MonochromeImage> imageToMonochrome(QImage picture) {
    const int threshold = printDarknessThreshold(currentPrintDarkness());
    QFuture<MonochromeImage> job = QtConcurrent::run(
        [picture = std::move(picture), threshold] { return imageToMonochromeNow(picture, threshold); });
    co_return co_await job;
}

}  // namespace kelu
