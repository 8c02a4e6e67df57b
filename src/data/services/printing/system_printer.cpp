/*
 * Lists the installed printers and prints a PDF by rendering each page to an image and painting it
 * on the chosen one. A job looks its printer up again by name, so an entry from an older listing
 * gives false once that printer is gone. The PDF passes through a temporary file that exists until
 * the function returns.
 */
#include "data/services/printing/system_printer.h"

#include "data/services/printing/receipt_raster.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <cmath>

namespace kelu {

std::vector<SystemPrinterEntry> installedSystemPrinters() {
    std::vector<SystemPrinterEntry> printers;
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters()) {
        const QString description = info.description().trimmed();
        printers.push_back({info.printerName(), description.isEmpty() ? info.printerName() : description});
    }
    return printers;
}

bool printPdfOnSystemPrinter(const QByteArray &pdf, const QString &printerName) {
    if (printerName.trimmed().isEmpty() || !QPrinterInfo::availablePrinterNames().contains(printerName))
        return false;
    QTemporaryFile file;
    // The document is loaded by file name, so buffered bytes must reach the file first.
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush()) return false;
    QPdfDocument document;
    if (document.load(file.fileName()) != QPdfDocument::Error::None || document.pageCount() <= 0) return false;

    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printerName);
    if (!printer.isValid()) return false;
    printer.setFullPage(true);
    const QSizeF first = document.pagePointSize(0);
    // The first page sets the paper size for the whole job.
    printer.setPageLayout(QPageLayout(QPageSize(first, QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // The cap bounds the image size: at 300 dpi a page of 595 x 842 points renders to 2479 x 3508
    // pixels, even on a 1200 dpi printer.
    const double dpi = std::min(300, printer.resolution());
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0 && !printer.newPage()) return false;
        const QSizeF points = document.pagePointSize(page);
        const QImage image = document.render(
            page, QSize(int(std::lround(points.width() * dpi / 72)), int(std::lround(points.height() * dpi / 72))));
        const QRect target = painter.viewport();
        // Fits the page to the paper's width and keeps its proportions. The lower bound of 1
        // avoids dividing by zero when rendering gives a null image.
        const double scale = double(target.width()) / std::max(1, image.width());
        painter.drawImage(QRectF(0, 0, image.width() * scale, image.height() * scale), image);
    }
    return painter.end();
}

}  // namespace kelu
