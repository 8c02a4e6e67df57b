#include "data/services/printing/receipt_raster.h"

#include "data/services/printing/image_to_monochrome.h"
#include "domain/printing/print_setup.h"
#include "domain/printing/thermal_raster_job.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTemporaryFile>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace kelu {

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
        QImage onWhite(rendered.size(), QImage::Format_RGB32);
        onWhite.fill(Qt::white);
        {
            QPainter painter(&onWhite);
            painter.drawImage(0, 0, rendered);
        }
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
    painter.drawImage(QRectF(0, 0, out.width(), out.height()), image);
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

QCoro::Task<EscPosBytes> thermalImageJob(QImage image) {
    QCoro::Task<MonochromeImage> packing = imageToMonochrome(std::move(image));
    MonochromeImage packed = co_await packing;
    EscPosBytes job = thermalRasterJob(packed);
    co_return job;
}

}  // namespace kelu
