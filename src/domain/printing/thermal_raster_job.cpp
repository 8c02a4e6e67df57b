/*
 * Turns a packed one-bit picture into a printer job, leaving off the blank rows at its bottom so
 * that they use no paper.
 */
#include "domain/printing/thermal_raster_job.h"

#include <algorithm>
#include <span>

namespace kelu {

int inkedRowCount(const MonochromeImage &image) {
    // Each row fills whole bytes: a width of 9 dots takes 2.
    const std::size_t rowBytes = std::size_t(image.width + 7) / 8;
    if (rowBytes == 0) return image.height;
    // Scanning up from the bottom stops at the last inked row.
    for (int row = image.height - 1; row >= 0; --row) {
        const auto begin = image.data.begin() + std::ptrdiff_t(row * rowBytes);
        if (std::any_of(begin, begin + std::ptrdiff_t(rowBytes), [](std::uint8_t b) { return b != 0; }))
            return row + 1;
    }
    return image.height;
}

EscPosBytes thermalRasterJob(const MonochromeImage &image) {
    const int rows = inkedRowCount(image);
    const std::size_t rowBytes = std::size_t(image.width + 7) / 8;
    EscPos job;
    job.init();
    // An empty picture sends no raster, but the feed and cut still follow.
    if (rows > 0 && image.width > 0)
        job.rasterBitmap(std::span<const std::uint8_t>(image.data.data(), rowBytes * std::size_t(rows)),
                         image.width, rows);
    job.feed(2).cut();
    return job.take();
}

}  // namespace kelu
