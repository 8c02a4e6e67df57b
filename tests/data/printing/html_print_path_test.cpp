// The program's side of the HTML road that needs no plug-in: the engine's folders, the PDF
// hand-over, rasterising, scaling and the raster job. The rasteriser gives exactly the pixels of
// the plainest road (a page laid on white paper pixel by pixel as the painter lays it, at every
// colour and alpha; whole receipts of every kind of page, with and without a page colour, soft
// and translucent shapes, gaps between lines, narrower and wider than the head, two pages, both
// papers, drawn over white and scaled by the painter), so the dots sent do not change.
#include "data/services/printing/html_pdf_renderer.h"
#include "data/services/printing/receipt_raster.h"
#include "data/services/printing/webview_folders.h"
#include "domain/printing/paper_white.h"
#include "print_service_fixture.h"
#include "support/printing/escpos_viewer.h"
#include "support/printing/painter_raster.h"

#include <QFile>
#include <QLinearGradient>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QBuffer>
#include "support/printing/print_message_of.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace kelu {

using namespace kelu;

namespace {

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

// A PDF of pages of these sizes in points, each with a black bar across its top.
QByteArray makePdf(const std::vector<QSizeF> &pages) {
    return pdfOf(pages, [](QPainter &painter, QSizeF size) { painter.fillRect(QRectF(0, 0, size.width(), 10), Qt::black); });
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

int mode(const QString &path) {
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return int(info.st_mode & 0777);
}

}  // namespace

TEST(WebViewFolders, portableLocalAppDataAndPrivateFallbacks) {
    QTemporaryDir root;
    WebViewFolderSetup setup;
    setup.executableDir = root.filePath(QStringLiteral("app"));
    setup.localAppData = root.filePath(QStringLiteral("local"));
    setup.userBase = root.filePath(QStringLiteral("share"));
    setup.tempDir = root.filePath(QStringLiteral("tmp"));
    QDir().mkpath(setup.executableDir);
    QDir().mkpath(setup.tempDir);

    EXPECT_EQ(webViewDataFolder(setup), root.filePath(QStringLiteral("local/kelu/webview")));
    setup.localAppData.reset();
    const QString user = webViewDataFolder(setup);
    EXPECT_EQ(user, root.filePath(QStringLiteral("share/kelu/webview")));
    EXPECT_EQ(mode(user), 0700);
    EXPECT_EQ(mode(root.filePath(QStringLiteral("share/kelu"))), 0700);

    // The shared temporary folder only through a folder of the user's own.
    setup.userBase.clear();
    const QString temp = webViewDataFolder(setup);
    EXPECT_TRUE(temp.startsWith(setup.tempDir + QStringLiteral("/kelu-"))) << temp.toStdString();
    EXPECT_EQ(mode(QFileInfo(temp).path()), 0700);
    QDir(QFileInfo(temp).path()).removeRecursively();
    QDir().mkpath(QFileInfo(temp).path());
    QFile::setPermissions(QFileInfo(temp).path(), QFile::permissions(QFileInfo(temp).path()) | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    EXPECT_THROW(webViewDataFolder(setup), std::runtime_error);

    QFile marker(QDir(setup.executableDir).filePath(QStringLiteral("kelu.portable")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    EXPECT_EQ(webViewDataFolder(setup), root.filePath(QStringLiteral("app/data/webview")));

    EXPECT_FALSE(webViewBrowserFolder(setup.executableDir).has_value());
    QDir().mkpath(root.filePath(QStringLiteral("app/webview2")));
    QFile exe(root.filePath(QStringLiteral("app/webview2/msedgewebview2.exe")));
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.close();
    EXPECT_EQ(webViewBrowserFolder(setup.executableDir), root.filePath(QStringLiteral("app/webview2")));
}

TEST(HtmlPdfHandOver, fileIsDeletedWhetherOrNotItCouldBeRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4 bytes");
    file.close();
    EXPECT_EQ(takePdfFile(path), QByteArray("%PDF-1.4 bytes"));
    EXPECT_FALSE(QFile::exists(path));

    // A folder in place of the file cannot be read: the error comes after the removal attempt.
    const QString unreadable = dir.filePath(QStringLiteral("missing.pdf"));
    EXPECT_THROW(takePdfFile(unreadable), HtmlPdfError);
}

TEST(HtmlPdfHandOver, withoutThePluginTheCallFails) {
    auto call = []() -> QCoro::Task<std::string> {
        try {
            QCoro::Task<QString> render =
                Lintel::renderToPdf(std::nullopt, QStringLiteral("<p>x</p>"), QStringLiteral("/tmp/x"), 80);
            co_await render;
        } catch (const HtmlPdfError &error) {
            co_return error.code();
        }
        co_return std::string("answered");
    };
    EXPECT_EQ(QCoro::waitFor(call()), "not_implemented");
}

TEST(ReceiptRaster, pagesAreStackedAndScaledToTheHead) {
    const QByteArray pdf = makePdf({QSizeF(200, 100), QSizeF(150, 50)});
    const double dpi = 72.0 * 576 / 200;
    const QImage all = rasterPdfToImage(pdf, dpi);
    EXPECT_EQ(all.width(), 576);
    EXPECT_EQ(all.height(), 288 + 144);
    EXPECT_LT(qGray(all.pixel(10, 290)), 128);   // the second page's bar
    EXPECT_EQ(qGray(all.pixel(500, 300)), 255);  // beside the narrower page: white
    // A raster of another width than the head is scaled to it, the height in proportion.
    const QImage narrow = pdfToThermalImage(makePdf({QSizeF(150, 100)}), "80mm");
    EXPECT_EQ(narrow.width(), 576);
    EXPECT_EQ(narrow.height(), int(std::lround(576.0 * 254 / 381)));
    EXPECT_THROW(rasterPdfToImage(QByteArray(), dpi), std::runtime_error);
    try {
        rasterPdfToImage(QByteArray(), dpi);
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), "تعذّر رسم PDF (لا صفحات)");
    }
}

TEST(ReceiptRaster, contentScaleShrinksTowardsTheMiddle) {
    QImage black(576, 100, QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_EQ(applyContentScale(black, 100), black);
    const QImage scaled = applyContentScale(black, 80);
    EXPECT_EQ(scaled.size(), QSize(576, 80));
    // 461 dots of content from x = 57.5.
    EXPECT_EQ(qGray(scaled.pixel(56, 40)), 255);
    EXPECT_LT(qGray(scaled.pixel(59, 40)), 128);
    EXPECT_LT(qGray(scaled.pixel(516, 40)), 128);
    EXPECT_EQ(qGray(scaled.pixel(520, 40)), 255);

    const QByteArray pdf = makePdf({QSizeF(226.77, 100)});
    EXPECT_EQ(maybeScalePdf(pdf, "80mm", 100), pdf);
    EXPECT_NE(maybeScalePdf(pdf, "80mm", 80), pdf);
}

TEST(ReceiptRaster, rasterJobStopsAfterTheLastBlackRow) {
    QImage image(576, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(0, 10, 100, 20, Qt::black);
    const EscPosBytes job = QCoro::waitFor(thermalImageJob(image));
    const auto view = kelu::testing::viewEscPos(job);
    EXPECT_EQ(view.rasterRows, 30);
    EXPECT_EQ(view.fedLines, 2);
    EXPECT_TRUE(view.cutIsLast);
    QImage blank(576, 40, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(kelu::testing::viewEscPos(QCoro::waitFor(thermalImageJob(blank))).rasterRows, 40);
}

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
        EXPECT_EQ(kelu::testing::differingPixels(laid, painted), 0) << width;
        // Every pixel is opaque afterwards.
        for (int y = 0; y < laid.height(); ++y) EXPECT_EQ(qAlpha(laid.pixel(width - 1, y)), 255) << y;
    }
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
        EXPECT_EQ(kelu::testing::differingPixels(rasterised, expected), 0);
        // And so the dots: the raster job of either picture is the same.
        EXPECT_EQ(thermalImageJobNow(rasterised, 160), thermalImageJobNow(expected, 160));
    }
}

class HtmlRoadWithoutEngine : public kelu::testing::PrintServiceFixture {};

TEST_F(HtmlRoadWithoutEngine, engineFailureIsAResult) {
    addTemplate(QStringLiteral("invoice"), QStringLiteral("{}"), QStringLiteral("<html><head></head><body>{{doc.number}}</body></html>"));
    auto c = collaborators();
    QString seen;
    c.htmlToPdf = [&](QString html, std::string) -> QCoro::Task<QByteArray> {
        seen = html;
        throw HtmlPdfError("timeout", "انتهت مهلة تصيير PDF");
        co_return QByteArray();
    };
    QCoro::waitFor(storage->savePrinterMargins(0, 2));
    PrintService service(std::move(c));
    const PrintResult result = QCoro::waitFor(service.printSaleInvoice(saveInvoice(QStringLiteral("u-1"))));
    EXPECT_EQ(messageOf(result), std::string("تعذّر تصيير القالب على ويندوز: انتهت مهلة تصيير PDF"));
    EXPECT_TRUE(seen.contains(QStringLiteral("SABCD-0042")));
    EXPECT_TRUE(seen.contains(QStringLiteral("padding-right:2.0mm")));
    EXPECT_EQ(printer.connections(), 0);
}

TEST_F(HtmlRoadWithoutEngine, pdfWithoutPagesIsARenderingFailure) {
    addTemplate(QStringLiteral("invoice"), QStringLiteral("{}"), QStringLiteral("<p>{{doc.number}}</p>"));
    auto c = collaborators();
    c.htmlToPdf = [](QString, std::string) -> QCoro::Task<QByteArray> { co_return QByteArray(); };
    PrintService service(std::move(c));
    const PrintResult result = QCoro::waitFor(service.printSaleInvoice(saveInvoice(QStringLiteral("u-1"))));
    EXPECT_EQ(messageOf(result), std::string("تعذّر تصيير الإيصال: تعذّر رسم PDF (لا صفحات)"));
}

TEST_F(HtmlRoadWithoutEngine, warmUpTriesAgainOnlyAfterAFailure) {
    auto c = collaborators();
    int calls = 0;
    bool fail = true;
    c.htmlToPdf = [&](QString, std::string) -> QCoro::Task<QByteArray> {
        ++calls;
        if (fail) throw HtmlPdfError("env", "no engine");
        co_return QByteArray("%PDF");
    };
    PrintService service(std::move(c));
    QCoro::waitFor(service.warmUpHtmlEngine());
    fail = false;
    QCoro::waitFor(service.warmUpHtmlEngine());
    QCoro::waitFor(service.warmUpHtmlEngine());
    EXPECT_EQ(calls, 2);
}

}  // namespace kelu
