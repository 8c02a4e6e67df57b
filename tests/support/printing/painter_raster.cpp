/*
 * Turns a PDF into one picture through QPdfDocument and QPainter, and counts how far two pictures
 * differ. The bytes go through a temporary file, the pages are rendered and stacked, and the stack
 * is fitted to geometry.dots. A PDF that can't be stored or loaded, or has no pages, gives a null
 * image.
 */
#include "support/printing/painter_raster.h"

#include "domain/printing/print_setup.h"

#include <QPainter>
#include <QPdfDocument>
#include <QTemporaryFile>

#include <cmath>
#include <vector>

namespace kelu::testing {

QImage painterThermalImage(const QByteArray &pdf, const std::string &paper) {
    const PaperGeometry geometry = paperGeometry(paper);
    QTemporaryFile file;
    // The document is loaded by file name, so bytes still in the write buffer would be missing
    // without the flush.
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush()) return {};
    QPdfDocument document;
    if (document.load(file.fileName()) != QPdfDocument::Error::None) return {};
    std::vector<QImage> pages;
    int width = 0;
    int height = 0;
    for (int page = 0; page < document.pageCount(); ++page) {
        const QSizeF points = document.pagePointSize(page);
        // PDF sizes are in points, 72 to the inch: at 200 dpi a width of 144 points makes 400
        // pixels.
        const QSize pixels(std::max(1, int(std::lround(points.width() * geometry.dpi() / 72.0))),
                           std::max(1, int(std::lround(points.height() * geometry.dpi() / 72.0))));
        const QImage rendered = document.render(page, pixels);
        QImage onWhite(rendered.size(), QImage::Format_RGB32);
        onWhite.fill(Qt::white);
        QPainter(&onWhite).drawImage(0, 0, rendered);
        width = std::max(width, onWhite.width());
        height += onWhite.height();
        pages.push_back(onWhite);
    }
    if (pages.empty()) return {};
    QImage all(width, height, QImage::Format_RGB32);
    all.fill(Qt::white);
    {
        QPainter painter(&all);
        int y = 0;
        for (const QImage &page : pages) {
            painter.drawImage(0, y, page);
            y += page.height();
        }
    }
    // A stack already at the right width is returned unscaled, so no smoothing touches its pixels.
    if (all.width() == geometry.dots) return all;
    // Keeps the proportions: 600 x 1000 fitted to 576 dots becomes 576 x 960.
    const int scaledHeight = int(std::lround(double(geometry.dots) * all.height() / all.width()));
    QImage scaled(geometry.dots, std::max(1, scaledHeight), QImage::Format_RGB32);
    scaled.fill(Qt::white);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, scaled.width(), scaled.height()), all);
    return scaled;
}

int differingPixels(const QImage &a, const QImage &b) {
    if (a.size() != b.size()) return -1;
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto *l = reinterpret_cast<const QRgb *>(left.constScanLine(y));
        const auto *r = reinterpret_cast<const QRgb *>(right.constScanLine(y));
        // The mask leaves out the top byte, which carries no colour in RGB32.
        for (int x = 0; x < left.width(); ++x) differing += (l[x] & 0xffffffu) != (r[x] & 0xffffffu);
    }
    return differing;
}

}  // namespace kelu::testing
