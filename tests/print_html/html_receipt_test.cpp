// HTML receipts of saved sales through the real plug-in: filled HTML to PDF, the PDF rasterised
// to the head width and sent as a raster job to the printer stand-in, or handed to a system
// printer; the plug-in's PDF is deleted and the engine's data stays in the user's own folder.
#include "data/services/printing/webview_folders.h"
#include "data/printing/print_service_fixture.h"
#include "data/services/printing/html_pdf_renderer.h"
#include "data/services/printing/receipt_raster.h"
#include "support/printing/escpos_viewer.h"
#include "support/printing/painter_raster.h"
#include "support/printing/print_message_of.h"
#include "support/printing/symbol_reader.h"

#include <QDirIterator>
#include <QDir>
#include <QPdfDocument>
#include <QTemporaryFile>

#include <sys/stat.h>

namespace kelu {

using namespace kelu;
using namespace kelu::testing;

namespace {

const QString kReceipt = QStringLiteral(
    "<!doctype html><html><head><meta charset=\"utf-8\"><style>body{margin:0;font:14px sans-serif}"
    "</style></head><body><h2 style=\"text-align:center\">{{store.name}}</h2>"
    "<p>{{doc.title}} {{doc.number}}</p>"
    "{{#items}}<div>{{name}} × {{qty}} = {{total}}</div>{{/items}}"
    "<p>Total {{grand_total}}</p><qr size=\"180\">{{doc.number}}|{{grand_total}}|{{cashier.name}}</qr>"
    "</body></html>");

// PDF files under the temporary folder, where the plug-in writes them.
int pdfFilesInTemp() {
    int count = 0;
    QDirIterator it(QDir::tempPath(), {QStringLiteral("kupdf_*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

}  // namespace

class HtmlReceiptTest : public PrintServiceFixture {
protected:
    void SetUp() override {
        PrintServiceFixture::SetUp();
        // The engine's data goes under a per-user data folder of this test.
        qunsetenv("LOCALAPPDATA");
        // The plug-in's PDFs go to the temporary folder below, not a session's runtime folder.
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("share"))));
        // A temporary folder of this test's own, so the plug-in tests running beside it do not
        // change the count of PDFs left behind.
        const QString temp = dir.filePath(QStringLiteral("tmp"));
        QDir().mkpath(temp);
        _previousTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temp));
        // The plug-in's 25 s render limit can end a healthy render on a machine under full load.
        qputenv("LINTEL_RENDER_TIMEOUT_MS", QByteArray::number(120000));
        addTemplate(QStringLiteral("invoice"), QStringLiteral("{}"), kReceipt);
    }
    void TearDown() override {
        qunsetenv("LINTEL_RENDER_TIMEOUT_MS");
        if (_previousTemp.isEmpty()) qunsetenv("TMPDIR");
        else qputenv("TMPDIR", _previousTemp);
        PrintServiceFixture::TearDown();
    }

private:
    QByteArray _previousTemp;
};

TEST_F(HtmlReceiptTest, savedSalePrintsThroughPdfAndRaster) {
    PrintService service(collaborators());
    const int before = pdfFilesInTemp();
    const PrintResult result = QCoro::waitFor(service.printSaleInvoice(saveInvoice(QStringLiteral("u-1"))));
    ASSERT_EQ(result, PrintResult::success()) << messageOf(result);
    ASSERT_TRUE(printer.waitForJobs(1));
    const QByteArray job = printer.jobs().front();
    const EscPosView view = viewEscPos(std::vector<std::uint8_t>(job.begin(), job.end()));
    EXPECT_TRUE(view.error.isEmpty()) << view.error.toStdString();
    EXPECT_EQ(view.rasterWidth, 576);
    EXPECT_EQ(view.fedLines, 2);
    EXPECT_TRUE(view.cutIsLast);
    EXPECT_EQ(readQrCode(view.image), std::string("SABCD-0042|40.00|Rami"));
    QDir().mkpath(QStringLiteral(KELU_BUILD_DIR "/print-previews"));
    saveEscPosPng(std::vector<std::uint8_t>(job.begin(), job.end()),
                  QStringLiteral(KELU_BUILD_DIR "/print-previews/%1").arg(QStringLiteral("invoice-html-80mm.png")));
    // The paper ends right after the last printed row.
    EXPECT_EQ(inkRows(view.image).second, view.rasterRows);

    EXPECT_EQ(pdfFilesInTemp(), before);
    const QString data = dir.filePath(QStringLiteral("share/kelu/webview/pdf"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(data).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// The engine's own PDF of a right-to-left receipt (a page colour, a table, a dashed rule, bold
// text) rasterises to exactly the pixels of drawing it over white and scaling with the painter.
TEST_F(HtmlReceiptTest, theEnginesReceiptRasterisesToThePaintersPixels) {
    QString rows;
    for (int i = 1; i <= 12; ++i)
        rows += QStringLiteral("<tr><td>صنف رقم %1 - قهوة</td><td>%2</td><td>%3.50</td></tr>").arg(i).arg(i % 3 + 1).arg(i * 2);
    const QString html = QStringLiteral(
                             "<!doctype html><html dir=\"rtl\" lang=\"ar\"><head><meta charset=\"utf-8\"><style>"
                             "body{margin:0;padding:4px;font:12px sans-serif;background:#fff}table{width:100%;border-collapse:collapse}"
                             ".total{font-weight:bold;border-top:1px dashed #000}</style></head><body><h1>متجر</h1><table>%1"
                             "<tr class=\"total\"><td>الإجمالي</td><td></td><td>120.00</td></tr></table></body></html>")
                             .arg(rows);
    for (const std::string paper : {"80mm", "58mm"}) {
        SCOPED_TRACE(paper);
        const QByteArray pdf = QCoro::waitFor(htmlToPdf(html, paper));
        const QImage expected = painterThermalImage(pdf, paper);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(differingPixels(pdfToThermalImage(pdf, paper), expected), 0);
    }
}

TEST_F(HtmlReceiptTest, systemPrinterGetsThePluginsPdf) {
    QCoro::waitFor(storage->savePrinter(QStringLiteral("Office Laser"), QString(), QStringLiteral("system")));
    PrintService service(collaborators());
    const SaleInvoice invoice = saveInvoice(QStringLiteral("u-1"));
    ASSERT_EQ(QCoro::waitFor(service.printSaleInvoice(invoice)), PrintResult::success());
    QCoro::waitFor(storage->savePrinterContentScale(80));
    ASSERT_EQ(QCoro::waitFor(service.printSaleInvoice(invoice)), PrintResult::success());
    ASSERT_EQ(systemJobs.size(), 2u);

    auto pageOf = [](const QByteArray &bytes, QImage *picture) {
        QTemporaryFile file;
        file.open();
        file.write(bytes);
        file.flush();
        QPdfDocument pdf;
        pdf.load(file.fileName());
        if (picture) *picture = pdf.render(0, (pdf.pagePointSize(0) * 3).toSize());
        return pdf.pagePointSize(0);
    };
    QImage vector;
    const QSizeF first = pageOf(systemJobs[0].second, &vector);
    EXPECT_NEAR(first.width(), 80 / 25.4 * 72, 1.0);
    EXPECT_EQ(readQrCode(vector), std::string("SABCD-0042|40.00|Rami"));
    // Scaled content: a raster page of the receipt picture's width.
    EXPECT_NEAR(pageOf(systemJobs[1].second, nullptr).width(), 226, 1.0);
}

TEST_F(HtmlReceiptTest, warmUpStartsTheEngine) {
    PrintService service(collaborators());
    QCoro::waitFor(service.warmUpHtmlEngine());
    const PrintResult result = QCoro::waitFor(service.printSaleInvoice(saveInvoice(QStringLiteral("u-1"))));
    EXPECT_TRUE(result.ok()) << messageOf(result);
}

}  // namespace kelu
