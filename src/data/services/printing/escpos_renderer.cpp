/*
 * Turns a print definition into ESC/POS raster bytes, handed out in pieces. renderChunks composes
 * the layout and returns a source; each call of it runs nextPiece on a shared RasterStream, which
 * draws one band ahead while the current one is packed. render gathers the same pieces into one
 * block, and renderImage skips bands and packing and gives the drawn picture itself.
 */
#include "data/services/printing/escpos_renderer.h"

#include "data/services/printing/image_to_monochrome.h"
#include "data/services/printing/print_layout.h"
#include "domain/printing/print_darkness.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QCoro/QCoroFuture>

#include <memory>
#include <optional>

namespace kelu {

namespace {

// One printout on its way out, band by band: each band is drawn on the calling thread and its
// dots packed on a worker while the band after it is drawn.
struct RasterStream {
    // height is read from the layout member, not from l, which has been moved from, so layout must
    // stay declared before height.
    RasterStream(PrintLayout l, int t) : layout(std::move(l)), threshold(t), height(layout.height()) {}

    PrintLayout layout;
    int threshold;
    int height;
    int nextTop = 0;
    bool started = false;
    bool finished = false;
    std::optional<QFuture<MonochromeImage>> pending;
    int pendingRows = 0;

    // The last band takes what is left: with bands of 256 rows, a 600-row picture would be cut
    // into 256, 256 and 88.
    void startNextBand() {
        const int rows = std::min(EscPosRenderer::kBandRows, height - nextTop);
        QImage band = layout.band(nextTop, rows);
        nextTop += rows;
        pendingRows = rows;
        // The worker gets its own copy of the threshold and owns the band, so it does not touch
        // the stream, which changes meanwhile.
        const int t = threshold;
        pending = QtConcurrent::run([band = std::move(band), t] { return imageToMonochromeNow(band, t); });
    }
};

QByteArray bytesOf(EscPos &job) {
    const EscPosBytes bytes = job.take();
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

// The first piece opens with the printer's initialisation, the last ends with the feed and any
// cut, and the call after that gives none: three bands make three pieces. Each call must finish
// before the next starts, since pending is read again after the await to tell whether this was the
// last band.
QCoro::Task<std::optional<QByteArray>> nextPiece(std::shared_ptr<RasterStream> stream) {
    if (stream->finished) co_return std::nullopt;
    EscPos job;
    if (!stream->started) {
        stream->started = true;
        job.init();
        stream->startNextBand();
    }
    if (stream->pending) {
        // Future and row count are taken out first, because startNextBand overwrites both.
        QFuture<MonochromeImage> packing = *stream->pending;
        const int rows = stream->pendingRows;
        stream->pending.reset();
        // The next band is drawn while this one is packed.
        if (stream->nextTop < stream->height) stream->startNextBand();
        const MonochromeImage done = co_await packing;
        // Bands are whole multiples of the 128-row raster blocks, so the bands' blocks are
        // exactly those of the whole picture.
        job.rasterBitmap(done.data, done.width, rows);
    }
    if (!stream->pending) {
        job.feed(3);
        if (stream->layout.cut()) job.cut();
        stream->finished = true;
    }
    co_return bytesOf(job);
}

}  // namespace

PrintChunkSource EscPosRenderer::renderChunks(const PrintDefinition &definition, bool rtl, const PrintJson &vars,
                                              const QImage *logo, std::optional<PrintItemRows> rows) const {
    static_assert(kBandRows % 128 == 0, "bands must hold whole raster blocks");
    // Layout and darkness are fixed here, so a darkness changed during the printout does not reach
    // its later bands.
    auto stream = std::make_shared<RasterStream>(PrintLayout::compose(definition, rtl, vars, logo, std::move(rows)),
                                                 printDarknessThreshold(currentPrintDarkness()));
    // Copies of the source share this one stream, so it can be run through once and not restarted.
    return [stream] { return nextPiece(stream); };
}

QCoro::Task<EscPosBytes> EscPosRenderer::render(const PrintDefinition &definition, bool rtl, const PrintJson &vars,
                                                const QImage *logo) const {
    PrintChunkSource source = renderChunks(definition, rtl, vars, logo);
    QCoro::Task<QByteArray> gathering = gatherChunks(std::move(source));
    const QByteArray all = co_await gathering;
    co_return EscPosBytes(all.begin(), all.end());
}

QCoro::Task<QImage> EscPosRenderer::renderImage(const PrintDefinition &definition, const QImage *logo, bool rtl,
                                                const PrintJson &vars, std::optional<PrintItemRows> rows) const {
    const QImage picture = PrintLayout::compose(definition, rtl, vars, logo, std::move(rows)).picture();
    co_return picture;
}

}  // namespace kelu
