#include "data/services/printing/escpos_renderer.h"

#include "data/services/printing/image_to_monochrome.h"
#include "data/services/printing/print_layout.h"
#include "domain/printing/print_darkness.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace kelu {

QCoro::Task<EscPosBytes> EscPosRenderer::render(const PrintDefinition &definition, bool rtl, const PrintJson &vars,
                                                const QImage *logo) const {
    const PrintLayout layout = PrintLayout::compose(definition, rtl, vars, logo);
    const int height = layout.height();
    const int threshold = printDarknessThreshold(currentPrintDarkness());
    const int rowBytes = (layout.width() + 7) / 8;

    // Draw band by band on this thread; each band's dots are packed on a worker while the next
    // band is drawn.
    std::vector<std::uint8_t> packed;
    packed.reserve(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(height));
    std::optional<QFuture<MonochromeImage>> pending;
    for (int top = 0; top < height; top += kBandRows) {
        const int rows = std::min(kBandRows, height - top);
        QImage band = layout.band(top, rows);
        if (pending) {
            const MonochromeImage done = co_await *pending;
            packed.insert(packed.end(), done.data.begin(), done.data.end());
        }
        pending = QtConcurrent::run(
            [band = std::move(band), threshold] { return imageToMonochromeNow(band, threshold); });
    }
    if (pending) {
        const MonochromeImage done = co_await *pending;
        packed.insert(packed.end(), done.data.begin(), done.data.end());
    }

    EscPos job;
    job.init().rasterBitmap(packed, rowBytes * 8, height).feed(3);
    if (layout.cut()) job.cut();
    co_return job.take();
}

QCoro::Task<QImage> EscPosRenderer::renderImage(const PrintDefinition &definition, const QImage *logo, bool rtl,
                                                const PrintJson &vars) const {
    co_return PrintLayout::compose(definition, rtl, vars, logo).picture();
}

}  // namespace kelu
