// Receipt pictures and PDFs for thermal and system printers: a PDF rasterised to the head
// width, the user's content scale, a picture on a one-page PDF, and the ESC/POS raster job.
// Failures are thrown as std::runtime_error with their text.
#pragma once

#include "domain/printing/esc_pos.h"

#include <QByteArray>
#include <QImage>
#include <QCoro/QCoroTask>

#include <string>

namespace kelu {

// Every page at `dpi`, top to bottom on white in one picture as wide as the widest page.
// Throws "تعذّر رسم PDF (لا صفحات)" for a PDF without pages.
QImage rasterPdfToImage(const QByteArray &pdf, double dpi);

// The PDF at the paper's thermal dpi, scaled to exactly the head width when it comes out wider
// or narrower.
QImage pdfToThermalImage(const QByteArray &pdf, const std::string &paper);

// `width` wide, the height in proportion (rounded half away from zero), on white.
QImage scaleToWidth(const QImage &image, int width);

// The content shrunk to `percent` (50..100) towards the middle of a picture of the same width;
// the picture unchanged at 100 or more.
QImage applyContentScale(const QImage &image, double percent);

// A one-page PDF as wide as the paper's PDF width (164 or 226 points) and as high as the
// picture in proportion, without margins, showing the picture.
QByteArray imageToPdf(const QImage &image, const std::string &paper);

// The PDF unchanged at a scale of 100 or more; else rasterised at the thermal width, scaled
// and put on a one-page PDF.
QByteArray maybeScalePdf(const QByteArray &pdf, const std::string &paper, double percent);

// The picture as a raster job: one bit per dot at the darkness in force, the blank paper after
// the last black row trimmed, 2 lines fed, cut.
QCoro::Task<EscPosBytes> thermalImageJob(QImage image);

// The same job made on the calling thread at the darkness `threshold`, for callers already off
// the UI thread.
EscPosBytes thermalImageJobNow(const QImage &image, int threshold);

}  // namespace kelu
