#include "data/services/printing/receipt_raster.h"

#include "data/services/printing/image_to_monochrome.h"
#include "domain/printing/paper_white.h"
#include "domain/printing/print_setup.h"
#include "domain/printing/thermal_raster_job.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace kelu {

namespace {

// A rasterised page laid on white paper in place (the engine gives straight alpha), as the
// painter lays it; other kinds of picture are drawn over white.
QImage onWhitePaper(QImage rendered) {
    if (rendered.format() == QImage::Format_ARGB32 && rendered.bytesPerLine() == qsizetype(rendered.width()) * 4) {
        layOnWhitePaper(reinterpret_cast<std::uint32_t *>(rendered.bits()), std::size_t(rendered.sizeInBytes() / 4));
        if (rendered.reinterpretAsFormat(QImage::Format_RGB32)) return rendered;
    }
    QImage onWhite(rendered.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter painter(&onWhite);
    painter.drawImage(0, 0, rendered);
    painter.end();
    return onWhite;
}

// Rows [top, bottom) of a scaled picture.
struct RowBand {
    int top = 0;
    int bottom = 0;
};

// Whether row `y` of an RGB32 picture is all white.
bool blankRow(const QImage &image, int y) {
    const auto *row = reinterpret_cast<const std::uint32_t *>(image.constScanLine(y));
    return std::all_of(row, row + image.width(), [](std::uint32_t pixel) { return (pixel | 0xff000000u) == 0xffffffffu; });
}

// The bands of the `height` rows an RGB32 `image` scales to whose source rows (the two a smooth
// scale reads, with two more to spare on each side) are not all blank.
std::vector<RowBand> inkedBands(const QImage &image, int height) {
    const int sourceRows = image.height();
    std::vector<int> inkBefore(std::size_t(sourceRows) + 1, 0);  // inked rows above each row
    for (int y = 0; y < sourceRows; ++y) inkBefore[std::size_t(y) + 1] = inkBefore[std::size_t(y)] + (blankRow(image, y) ? 0 : 1);
    const double step = double(sourceRows) / height;
    std::vector<RowBand> bands;
    for (int y = 0; y < height; ++y) {
        const int centre = int(std::floor((y + 0.5) * step));
        const int from = std::clamp(centre - 3, 0, sourceRows);
        const int to = std::clamp(centre + 4, 0, sourceRows);
        if (inkBefore[std::size_t(to)] == inkBefore[std::size_t(from)]) continue;
        if (!bands.empty() && bands.back().bottom == y) {
            bands.back().bottom = y + 1;
        } else {
            bands.push_back({y, y + 1});
        }
    }
    return bands;
}

}  // namespace

QImage rasterPdfToImage(const QByteArray &pdf, double dpi) {
    // The document reads from a private file of its own (0600, a name nobody can guess).
    QTemporaryFile file;
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush())
        throw std::runtime_error("cannot hold the PDF for rasterising");
    QPdfDocument document;
    if (document.load(file.fileName()) != QPdfDocument::Error::None) {
        if (pdf.isEmpty()) throw std::runtime_error("تعذّر رسم PDF (لا صفحات)");
        throw std::runtime_error("unreadable PDF");
    }
    const int pages = document.pageCount();
    if (pages <= 0) throw std::runtime_error("تعذّر رسم PDF (لا صفحات)");
    std::vector<QImage> images;
    int width = 0;
    int height = 0;
    for (int page = 0; page < pages; ++page) {
        const QSizeF points = document.pagePointSize(page);
        const QSize pixels(std::max(1, int(std::lround(points.width() * dpi / 72.0))),
                           std::max(1, int(std::lround(points.height() * dpi / 72.0))));
        QImage rendered = document.render(page, pixels);
        if (rendered.isNull()) throw std::runtime_error("cannot rasterise PDF page " + std::to_string(page + 1));
        QImage onWhite = onWhitePaper(std::move(rendered));
        width = std::max(width, onWhite.width());
        height += onWhite.height();
        images.push_back(std::move(onWhite));
    }
    if (images.size() == 1) return std::move(images.front());
    QImage all(width, height, QImage::Format_RGB32);
    all.fill(Qt::white);
    QPainter painter(&all);
    int y = 0;
    for (const QImage &image : images) {
        painter.drawImage(0, y, image);
        y += image.height();
    }
    return all;
}

QImage scaleToWidth(const QImage &image, int width) {
    const int height = int(std::lround(double(width) * image.height() / image.width()));
    QImage out(width, std::max(1, height), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF whole(0, 0, out.width(), out.height());
    if (image.format() != QImage::Format_RGB32) {
        painter.drawImage(whole, image);
        return out;
    }
    // Rows whose neighbourhood in the picture is blank paper scale to blank paper: only the bands
    // with ink are drawn, each as that band of the whole drawing (the painter works out every
    // pixel of a row from the row's place in the whole, so a band of full rows is drawn exactly
    // as in the whole).
    const std::vector<RowBand> bands = inkedBands(image, out.height());
    if (bands.size() == 1 && bands.front().top == 0 && bands.front().bottom == out.height()) {
        painter.drawImage(whole, image);
        return out;
    }
    for (const RowBand &band : bands) {
        painter.setClipRect(QRect(0, band.top, out.width(), band.bottom - band.top));
        painter.drawImage(whole, image);
    }
    return out;
}

QImage pdfToThermalImage(const QByteArray &pdf, const std::string &paper) {
    const PaperGeometry geometry = paperGeometry(paper);
    QImage raster = rasterPdfToImage(pdf, geometry.dpi());
    if (raster.width() == geometry.dots) return raster;
    return scaleToWidth(raster, geometry.dots);
}

QImage applyContentScale(const QImage &image, double percent) {
    if (percent >= 100) return image;
    const int W = image.width();
    const int w = int(std::lround(W * percent / 100));
    const int h = int(std::lround(image.height() * percent / 100));
    QImage out(W, std::max(1, h), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF((W - w) / 2.0, 0, w, h), image);
    return out;
}

QByteArray imageToPdf(const QImage &image, const std::string &paper) {
    if (image.isNull() || image.width() <= 0) throw std::runtime_error("empty receipt picture");
    const double pageWidth = paperGeometry(paper).pdfWidthPt;
    const double pageHeight = double(image.height()) * pageWidth / image.width();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(pageWidth, pageHeight), QPageSize::Point),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        // One device dot per picture dot across the page.
        writer.setResolution(std::max(1, int(std::lround(image.width() * 72.0 / pageWidth))));
        QPainter painter(&writer);
        const QRect page = painter.viewport();
        const double scale = double(page.width()) / image.width();
        const QSizeF drawn(image.width() * scale, image.height() * scale);
        painter.drawImage(QRectF(QPointF((page.width() - drawn.width()) / 2, 0), drawn), image);
    }
    return bytes;
}

QByteArray maybeScalePdf(const QByteArray &pdf, const std::string &paper, double percent) {
    if (percent >= 100) return pdf;
    const QImage thermal = pdfToThermalImage(pdf, paper);
    const QImage scaled = applyContentScale(thermal, percent);
    return imageToPdf(scaled, paper);
}

EscPosBytes thermalImageJobNow(const QImage &image, int threshold) {
    return thermalRasterJob(imageToMonochromeNow(image, threshold));
}

QCoro::Task<EscPosBytes> thermalImageJob(QImage image) {
    QCoro::Task<MonochromeImage> packing = imageToMonochrome(std::move(image));
    MonochromeImage packed = co_await packing;
    EscPosBytes job = thermalRasterJob(packed);
    co_return job;
}

}  // namespace kelu
