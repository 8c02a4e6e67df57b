// The print road's rasteriser against the plainest one: a page laid on white paper pixel by
// pixel as the painter lays it (every colour at every alpha), and whole receipts of every kind
// of page (with and without a page colour, soft and translucent shapes, gaps between lines,
// narrower and wider than the head, two pages, both papers) rasterised to exactly the pixels of
// drawing each page over white and scaling with the painter, so the dots sent do not change.
#include "data/services/printing/receipt_raster.h"
#include "domain/printing/paper_white.h"
#include "support/printing/painter_raster.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <functional>

namespace kelu {

namespace {

using kelu::testing::differingPixels;

TEST(PaperWhite, EveryColourAtEveryAlphaIsLaidAsThePainterLaysIt) {
    // Rows of every alpha, columns of every colour value, the three channels apart; one width a
    // multiple of four pixels and one not.
    for (const int width : {256, 255}) {
        QImage page(width, 256, QImage::Format_ARGB32);
        for (int alpha = 0; alpha < 256; ++alpha) {
            for (int c = 0; c < width; ++c) page.setPixel(c, alpha, qRgba(c, 255 - c, (c * 37) & 0xff, alpha));
        }
        QImage painted(page.size(), QImage::Format_RGB32);
        painted.fill(Qt::white);
        QPainter(&painted).drawImage(0, 0, page);
        QImage laid = page;
        laid.detach();
        for (int y = 0; y < laid.height(); ++y)
            layOnWhitePaper(reinterpret_cast<std::uint32_t *>(laid.scanLine(y)), std::size_t(laid.width()));
        EXPECT_EQ(differingPixels(laid, painted), 0) << width;
        // Every pixel is opaque afterwards.
        for (int y = 0; y < laid.height(); ++y) EXPECT_EQ(qAlpha(laid.pixel(width - 1, y)), 255) << y;
    }
}

// A PDF of pages of these sizes in points, each drawn by `draw` at 72 dpi.
QByteArray pdfOf(const std::vector<QSizeF> &pages, const std::function<void(QPainter &, QSizeF)> &draw) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(pages[0], QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(QPageLayout(QPageSize(pages[i], QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
            writer.newPage();
        }
        draw(painter, pages[i]);
    }
    painter.end();
    return bytes;
}

// A receipt's look: a title, lines of text with gaps between them, a dashed rule, a soft round
// mark, a translucent band and a shaded strip; on the page's colour when `background`.
void receiptPage(QPainter &painter, QSizeF size, bool background) {
    if (background) painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font;
    font.setPointSizeF(9);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 4, size.width(), 16), Qt::AlignCenter, QStringLiteral("Kelu Store — فاتورة"));
    for (int line = 0; line < 6; ++line) {
        const double y = 30 + line * 22;
        painter.drawText(QPointF(6, y), QStringLiteral("Item %1 × %2").arg(line + 1).arg(line % 3 + 1));
        painter.drawText(QPointF(size.width() - 50, y), QStringLiteral("%1.50").arg(line * 7));
    }
    painter.setPen(QPen(Qt::black, 0.7, Qt::DashLine));
    painter.drawLine(QPointF(4, 168.3), QPointF(size.width() - 4, 168.3));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 40, 40));
    painter.drawEllipse(QRectF(size.width() / 2 - 9.3, 176.6, 18.6, 18.6));
    painter.fillRect(QRectF(10.4, 202.2, size.width() - 20.8, 7.5), QColor(0, 0, 0, 100));
    QLinearGradient shade(0, 0, size.width(), 0);
    shade.setColorAt(0, Qt::black);
    shade.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(QRectF(0, 215, size.width(), 9.5), shade);
    painter.setBrush(Qt::NoBrush);
}

TEST(ReceiptRaster, receiptsAreRasterisedToThePaintersPixels) {
    struct Case {
        const char *name;
        std::string paper;
        std::vector<QSizeF> pages;
        bool background;
    };
    for (const Case &c : std::vector<Case>{
             {"80 mm page on white", "80mm", {QSizeF(227, 240)}, true},
             {"80 mm page without a colour", "80mm", {QSizeF(227, 240)}, false},
             {"58 mm page", "58mm", {QSizeF(164, 240)}, true},
             {"narrower than the head", "80mm", {QSizeF(150, 240)}, true},
             {"three times the head", "80mm", {QSizeF(681, 240)}, false},
             {"two pages of two widths", "80mm", {QSizeF(227, 240), QSizeF(180, 240)}, true},
         }) {
        SCOPED_TRACE(c.name);
        const QByteArray pdf = pdfOf(c.pages, [&](QPainter &painter, QSizeF size) { receiptPage(painter, size, c.background); });
        const QImage expected = kelu::testing::painterThermalImage(pdf, c.paper);
        ASSERT_FALSE(expected.isNull());
        const QImage rasterised = pdfToThermalImage(pdf, c.paper);
        EXPECT_EQ(rasterised.size(), expected.size());
        EXPECT_EQ(differingPixels(rasterised, expected), 0);
        // And so the dots: the raster job of either picture is the same.
        EXPECT_EQ(thermalImageJobNow(rasterised, 160), thermalImageJobNow(expected, 160));
    }
}

}  // namespace

}  // namespace kelu
