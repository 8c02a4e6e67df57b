// Receipts of sales saved in the database, printed through the JSON road to the printer
// stand-in and to the other printer kinds, and every failure the service reports.
#include "print_service_fixture.h"
#include "support/printing/print_message_of.h"

#include "data/models/pos/shift_detail.h"
#include "data/v2/v2_api.h"
#include "support/printing/escpos_viewer.h"
#include "support/printing/symbol_reader.h"
#include "support/tenant_stand_in.h"
#include "data/services/printing/print_layout.h"
#include "core/l10n/text_table.h"

#include <QDir>
#include <QPdfDocument>
#include <QTemporaryFile>

namespace kelu {

using namespace kelu;
using namespace kelu::testing;

namespace {

// A receipt whose QR code carries the values the test looks for.
QString receiptDefinition(const std::string &qr = "{{doc.number}}|{{grand_total}}|{{cashier.name}}",
                          const std::string &mode = "image") {
    // The definition is parsed once from fixed text and then patched with the render mode and QR
    // content. Patching the parsed value leaves the quoting of either string to the JSON writer.
    PrintJson def = PrintJson::parse(R"({"paper": {"size": "80mm", "print_width_dots": 576},
        "font": "IBM Plex Sans Arabic", "blocks": [
        {"type": "store_header", "align": "center", "bold": true, "lines": ["{{store.name}}"]},
        {"type": "doc_title", "text": "{{doc.title}} {{doc.number}}"},
        {"type": "items_table", "columns": [{"key": "name", "header": "Item"},
            {"key": "qty", "header": "Qty", "width": 5}, {"key": "total", "header": "Total", "width": 8}]},
        {"type": "totals", "rows": [{"key": "subtotal"}, {"key": "grand_total"}, {"key": "paid"}, {"key": "change"}]},
        {"type": "qr", "content": ""}, {"type": "cut"}]})");
    def["render_mode"] = mode;
    // Blocks count from zero: header 0, title 1, items 2, totals 3, QR 4, cut 5. A block added
    // before the QR shifts this index.
    def["blocks"][4]["content"] = qr;
    return QString::fromStdString(def.dump());
}

// Replays the printer bytes into a picture and reads the code from it, so a match proves that the
// values reached the paper in readable form. With no readable code the result is empty and
// compares unequal to any expected text.
std::optional<std::string> qrOf(const QByteArray &job) {
    const EscPosView view = viewEscPos(std::vector<std::uint8_t>(job.begin(), job.end()));
    return readQrCode(view.image);
}

// Only the fixed start of the message. The tests compare this prefix and leave the text after it
// open.
const std::string kSocketError = "تعذّر الاتصال بالطابعة الشبكية: ";

}  // namespace

// The tests share one pattern: store a template, save a sale, print it, then judge the result and
// the bytes that arrived. Each test runs on a new fixture, so the connection, job and lookup
// counts start from nothing.
class PrintServiceTest : public PrintServiceFixture {};

TEST_F(PrintServiceTest, savedSalePrintsAsAPictureOnTheNetworkPrinter) {
    addTemplate(QStringLiteral("invoice"), receiptDefinition());
    // The service keeps the storage it is given, so later savePrinter calls in a test reach a
    // service that is already built.
    PrintService service(collaborators());
    const SaleInvoice invoice = saveInvoice(QStringLiteral("u-1"));
    const PrintResult result = QCoro::waitFor(service.printSaleInvoice(invoice));
    ASSERT_EQ(result, PrintResult::success()) << messageOf(result);
    ASSERT_TRUE(printer.waitForJobs(1));
    const QByteArray job = printer.jobs().front();
    const EscPosView view = viewEscPos(std::vector<std::uint8_t>(job.begin(), job.end()));
    EXPECT_TRUE(view.error.isEmpty()) << view.error.toStdString();
    // Equals print_width_dots in the definition: 576 dots, or 72 bytes in each row.
    EXPECT_EQ(view.rasterWidth, 576);
    EXPECT_TRUE(view.cutIsLast);
    // The three parts come from three sources: the manual number and the total 40.0 from the
    // invoice, the total written with two decimals, and the name from the cashier saved in SetUp.
    EXPECT_EQ(readQrCode(view.image), std::string("SABCD-0042|40.00|Rami"));
    // The picture is written into the build folder for a person to look at. Nothing below checks
    // it, so a failed write does not fail the test.
    QDir().mkpath(QStringLiteral(KELU_BUILD_DIR "/print-previews"));
    saveEscPosPng(std::vector<std::uint8_t>(job.begin(), job.end()),
                  QStringLiteral(KELU_BUILD_DIR "/print-previews/%1").arg(QStringLiteral("invoice-json-80mm.png")));
}

TEST_F(PrintServiceTest, withoutAPrinterNothingIsLookedUp) {
    // An empty address means no printer is chosen, even though the type is set.
    QCoro::waitFor(storage->savePrinter(QString(), QString(), QStringLiteral("network")));
    PrintService service(collaborators());
    const PrintResult result = QCoro::waitFor(service.printSaleInvoice(saveInvoice(QStringLiteral("u-1"))));
    EXPECT_EQ(messageOf(result), std::string("لم تُحدَّد طابعة"));
    EXPECT_EQ(messageOf(QCoro::waitFor(service.testPrint())), std::string("لم تُحدَّد طابعة"));
    // Zero lookups show that the printer check comes before the template search, and not merely
    // that nothing was sent.
    EXPECT_EQ(templateLookups, 0);
    EXPECT_EQ(printer.connections(), 0);
}

TEST_F(PrintServiceTest, noUsableTemplateAsksForASync) {
    // The row exists but its definition does not parse, which must end in the same message as
    // having no template.
    addTemplate(QStringLiteral("invoice"), QStringLiteral("not json"));
    PrintService service(collaborators());
    const PrintResult result = QCoro::waitFor(service.printSaleInvoice(saveInvoice(QStringLiteral("u-1"))));
    EXPECT_EQ(messageOf(result), std::string("لا يوجد قالب طباعة مُزامَن — يرجى المزامنة أولاً"));
    // A definition without blocks (none, an empty list, not a list) would print a blank slip.
    for (const char *blank : {R"({"paper": {"size": "80mm"}})", R"({"paper": {"size": "80mm"}, "blocks": []})",
                              R"({"blocks": 3})", R"({"blocks": [1, "text"]})"}) {
        SCOPED_TRACE(blank);
        // Clears the previous definition so that each round sees only its own. The last row of the
        // loop stays in the table for the return case below.
        QCoro::waitFor(database->run([](DbConnection &c) { c.execute(QStringLiteral("DELETE FROM print_templates")); }));
        addTemplate(QStringLiteral("invoice"), QString::fromUtf8(blank));
        const PrintResult empty = QCoro::waitFor(service.printSaleInvoice(saveInvoice(QStringLiteral("u-1"))));
        EXPECT_FALSE(empty.ok());
        EXPECT_EQ(messageOf(empty), std::string("لا يوجد قالب طباعة مُزامَن — يرجى المزامنة أولاً"));
    }
    // Covers the five refused prints so far, one with bad JSON and four with blank definitions:
    // none opened a connection.
    EXPECT_EQ(printer.connections(), 0);
    // A return looks for the return template.
    const SaleInvoice ret = saveInvoice(QStringLiteral("u-2"), [](SaleInvoicesCompanion &r) {
        r.docType = QStringLiteral("return");
    });
    // The blank invoice template is still stored, so a successful print can only have used this
    // one.
    addTemplate(QStringLiteral("return"), receiptDefinition("{{doc.title}}"));
    ASSERT_TRUE(QCoro::waitFor(service.printSaleInvoice(ret)).ok());
    ASSERT_TRUE(printer.waitForJobs(1));
    // The title is filled in from the document type, in the printer language "en".
    EXPECT_EQ(qrOf(printer.jobs().front()), std::string("Return Invoice"));
}

TEST_F(PrintServiceTest, textModeIsTextExceptInHebrew) {
    // Both prints below use this one template, whose mode is "text". The only difference between
    // them is the language.
    addTemplate(QStringLiteral("invoice"), receiptDefinition("x", "text"));
    PrintService service(collaborators());
    const SaleInvoice invoice = saveInvoice(QStringLiteral("u-1"));
    ASSERT_TRUE(QCoro::waitFor(service.printSaleInvoice(invoice)).ok());
    // The language passed here takes precedence over the saved "en". The stored template is marked
    // "en" and still serves the Hebrew print.
    ASSERT_TRUE(QCoro::waitFor(service.printSaleInvoice(invoice, QStringLiteral("he"))).ok());
    // The prints are awaited one after the other, so job 0 is the English one and job 1 the Hebrew
    // one.
    ASSERT_TRUE(printer.waitForJobs(2));
    const auto text = viewEscPos(std::vector<std::uint8_t>(printer.jobs()[0].begin(), printer.jobs()[0].end()));
    const auto hebrew = viewEscPos(std::vector<std::uint8_t>(printer.jobs()[1].begin(), printer.jobs()[1].end()));
    // The definition holds a QR block, so in text mode the code too is sent without raster rows.
    EXPECT_EQ(text.rasterRows, 0);
    EXPECT_EQ(text.codePage, 22);
    EXPECT_FALSE(text.lines.empty());
    // The mode still says "text", so these rows show that Hebrew switches the receipt to a
    // picture.
    EXPECT_GT(hebrew.rasterRows, 0);
}

TEST_F(PrintServiceTest, printerTypeAndAddressPickTheTransport) {
    addTemplate(QStringLiteral("invoice"), receiptDefinition());
    PrintService service(collaborators());
    const SaleInvoice invoice = saveInvoice(QStringLiteral("u-1"));

    // One address has no colon and the other has a word before it. Both are refused with a result
    // of their own before the type leads anywhere else.
    for (const QString &bad : {QStringLiteral("1155"), QStringLiteral("vendor:2")}) {
        QCoro::waitFor(storage->savePrinter(bad, QString(), QStringLiteral("usb")));
        EXPECT_EQ(messageOf(QCoro::waitFor(service.printSaleInvoice(invoice))), std::string("معرّف طابعة USB غير صالح"));
    }

    // Any other type is Bluetooth, with the address as stored.
    QCoro::waitFor(storage->savePrinter(QStringLiteral("00:11:22:33:44:55"), QString(), QStringLiteral("serial")));
    ASSERT_TRUE(QCoro::waitFor(service.printSaleInvoice(invoice)).ok());
    // Exactly one open, with the address unchanged.
    ASSERT_EQ(bluetoothAddresses, std::vector<QString>{QStringLiteral("00:11:22:33:44:55")});
    QByteArray received;
    char buffer[65536];
    // MSG_DONTWAIT ends the loop once the socket is empty instead of blocking for more. What the
    // client wrote is already queued here when the print returns. Nothing reads this end during
    // the print, so the job has to fit in the socket's buffer.
    for (ssize_t n; (n = ::recv(bluetoothPrinterEnd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) received.append(buffer, n);
    EXPECT_EQ(qrOf(received), std::string("SABCD-0042|40.00|Rami"));
}

TEST_F(PrintServiceTest, networkFailuresAreResults) {
    addTemplate(QStringLiteral("invoice"), receiptDefinition());
    PrintService service(collaborators());
    const SaleInvoice invoice = saveInvoice(QStringLiteral("u-1"));
    // A local port with no listener, so the connection is refused at once and the test waits for
    // no time-out.
    const QString closed = QStringLiteral("127.0.0.1:") + QString::number(RawPrinterStandIn::closedPort());
    QCoro::waitFor(storage->savePrinter(closed, QString(), QStringLiteral("network")));
    const PrintResult refused = QCoro::waitFor(service.printSaleInvoice(invoice));
    ASSERT_FALSE(refused.ok());
    // rfind with position 0 tests for a prefix: it returns 0 only when the message starts with
    // kSocketError.
    EXPECT_EQ(messageOf(refused).rfind(kSocketError, 0), 0u) << messageOf(refused);

    // Blanks are not the same as an empty address. The printer counts as chosen, and the network
    // road then reports that its address is missing.
    QCoro::waitFor(storage->savePrinter(QStringLiteral("   "), QString(), QStringLiteral("network")));
    EXPECT_EQ(messageOf(QCoro::waitFor(service.printSaleInvoice(invoice))), std::string("لم يُحدَّد عنوان الطابعة"));
}

TEST_F(PrintServiceTest, longReceiptPrintsWholeAndAnOverlongOneIsAFailure) {
    // 3,000 sold lines: far taller than one drawing band; the totals and the QR come last.
    addTemplate(QStringLiteral("invoice"), receiptDefinition());
    PrintService service(collaborators());
    QString items = QStringLiteral("[");
    // The comma goes before every item but the first, so the array stays valid JSON. 3,000 items
    // at 1 each give the 3000.0 set as the totals below.
    for (int i = 0; i < 3000; ++i) items += QStringLiteral("%1{\"product_id\": 7, \"qty\": 1, \"price\": 1}").arg(i ? "," : "");
    items += QLatin1Char(']');
    const SaleInvoice invoice = saveInvoice(QStringLiteral("u-long"), [&items](SaleInvoicesCompanion &row) {
        row.itemsJson = items;
        row.subtotal = 3000.0;
        row.grandTotal = 3000.0;
        row.paidAmount = std::optional<double>(3000.0);
    });
    const PrintResult result = QCoro::waitFor(service.printSaleInvoice(invoice));
    ASSERT_EQ(result, PrintResult::success()) << messageOf(result);
    ASSERT_TRUE(printer.waitForJobs(1));
    const QByteArray job = printer.jobs().front();
    const EscPosView view = viewEscPos(std::vector<std::uint8_t>(job.begin(), job.end()));
    EXPECT_TRUE(view.error.isEmpty()) << view.error.toStdString();
    EXPECT_TRUE(view.cutIsLast);
    // Every line has a row of its own, well past the old 32,768-row limit.
    EXPECT_GT(view.rasterRows, 3000 * 30);
    // The end of the receipt is there: its QR, read from the last rows alone.
    const int tail = std::min(view.image.height(), 1500);
    EXPECT_EQ(readQrCode(view.image.copy(0, view.image.height() - tail, view.image.width(), tail)),
              std::string("SABCD-0042|3000.00|Rami"));

    // Past the tallest printout: a failure result, and nothing sent.
    const QString overlong = QStringLiteral(
        R"({"paper": {"size": "80mm", "print_width_dots": 576}, "blocks": [{"type": "spacer", "lines": 100000}]})");
    // Stored as the return template, so the good invoice template can stay in place and the refund
    // below picks this one.
    addTemplate(QStringLiteral("return"), overlong);
    const SaleInvoice refund = saveInvoice(QStringLiteral("u-return"), [](SaleInvoicesCompanion &row) {
        row.docType = QStringLiteral("return");
    });
    const PrintResult refused = QCoro::waitFor(service.printSaleInvoice(refund));
    EXPECT_FALSE(refused.ok());
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(messageOf(refused).rfind("تعذّر تجهيز الإيصال: ", 0), 0u) << messageOf(refused);
    // The one connection belongs to the long receipt above, so the refused print never reached the
    // printer.
    EXPECT_EQ(printer.connections(), 1);
}

namespace {

// The rows of a raster job counted band by band, and its last `keep` rows as a picture: a job
// of a million rows is never drawn whole.
struct RasterTail {
    long long rows = 0;
    QImage last;
};

// Walks the bytes once and keeps pointers into the job, not copies of the rows, so memory depends
// on `keep` and the band height and not on the length of the receipt. The picture is built from
// those pointers at the end and no longer needs the job.
RasterTail rasterTail(const QByteArray &job, int keep) {
    RasterTail out;
    const auto *p = reinterpret_cast<const std::uint8_t *>(job.constData());
    const std::size_t n = std::size_t(job.size());
    std::size_t rowBytes = 0;
    std::vector<const std::uint8_t *> tail;  // the last rows seen, oldest first
    // The raster header is eight bytes long. The bound i + 7 < n keeps the reads up to p[i + 7]
    // inside the job.
    for (std::size_t i = 0; i + 7 < n;) {
        // GS v 0, the ESC/POS raster command. After a mode byte come the width in bytes and the
        // height in rows, each with the low byte first: 576 dots are 72 bytes, sent as 48 00.
        if (p[i] == 0x1D && p[i + 1] == 0x76 && p[i + 2] == 0x30) {
            rowBytes = p[i + 4] | (p[i + 5] << 8);
            const std::size_t rows = p[i + 6] | (p[i + 7] << 8);
            i += 8;
            // Stepping over the rows here keeps picture bytes that happen to look like a header
            // from being taken for one. The second condition stops at the last complete row if the
            // job ends early.
            for (std::size_t r = 0; r < rows && i + rowBytes <= n; ++r, i += rowBytes) {
                tail.push_back(p + i);
                ++out.rows;
            }
            // Trimming waits until the list is twice the wanted size, so the front is not shifted
            // after every band. With keep at 1,500, it grows past 3,000 and is then cut back to
            // 1,500.
            if (tail.size() > std::size_t(2 * keep)) tail.erase(tail.begin(), tail.end() - keep);
        } else {
            // Bytes of other commands are skipped one at a time until the next raster header.
            ++i;
        }
    }
    // The loop may leave up to 2 * keep rows, so the exact size is set here.
    if (tail.size() > std::size_t(keep)) tail.erase(tail.begin(), tail.end() - keep);
    // The height is at least 1 even when no rows were found.
    out.last = QImage(int(rowBytes * 8), std::max(1, int(tail.size())), QImage::Format_RGB32);
    out.last.fill(Qt::white);
    // The leftmost dot is the highest bit, and a set bit is black. For x = 10 that is byte 1 and
    // mask 0x80 >> 2 = 0x20. Clear bits keep the white from the fill above.
    for (int y = 0; y < int(tail.size()); ++y)
        for (int x = 0; x < out.last.width(); ++x)
            if (tail[std::size_t(y)][x / 8] & (0x80 >> (x % 8))) out.last.setPixel(x, y, qRgb(0, 0, 0));
    return out;
}

QString soldLines(int count) {
    QString items = QStringLiteral("[");
    for (int i = 0; i < count; ++i)
        items += QStringLiteral("%1{\"product_id\": %2, \"qty\": %3, \"price\": 1.5}").arg(i ? "," : "").arg(7 + i % 2).arg(i % 4 + 1);
    items += QLatin1Char(']');
    return items;
}

}  // namespace

// 30,000 sold lines, about a million rows, print whole while each band is drawn as it goes out;
// 40,000 are past the tallest printout and refused before anything is sent.
TEST_F(PrintServiceTest, thirtyThousandLinesPrintWholeAndFortyThousandAreRefused) {
    addTemplate(QStringLiteral("invoice"), receiptDefinition());
    PrintService service(collaborators());
    // The order matters. The long receipt prints first and opens the only connection, and the
    // refused one must leave that count at 1.
    for (const int lines : {30000, 40000}) {
        SCOPED_TRACE(lines);
        const SaleInvoice invoice = saveInvoice(QStringLiteral("u-%1").arg(lines), [lines](SaleInvoicesCompanion &row) {
            row.itemsJson = soldLines(lines);
            // The totals are set apart from the lines and are not their sum. The QR check below
            // expects 30000.00, so the receipt prints the stored total.
            row.subtotal = double(lines);
            row.grandTotal = double(lines);
            row.paidAmount = std::optional<double>(double(lines));
        });
        const PrintResult result = QCoro::waitFor(service.printSaleInvoice(invoice));
        // Only tells the two rounds apart; the limit itself is counted in rows, not in sold lines.
        if (lines > 35000) {
            // The failure carries a code and the limit as text. The sentence is made later by
            // messageOf, which is why one result can be read in two languages below.
            EXPECT_EQ(result, PrintResult::failure(PrintCode::tooLong, std::to_string(PrintLayout::kMaxRows)));
            // Told whole in the user's language, counted in rows of dots.
            EXPECT_EQ(messageOf(result),
                      "تعذّر تجهيز الإيصال: طوله يتجاوز 1048576 سطراً من النقاط، وهو أطول ما يُطبع عليه إيصال");
            // The language is shared by the whole program, so it is put back afterwards; other
            // tests compare Arabic messages. The checks in between are EXPECT, which do not leave
            // the test before the language is restored.
            const AppLanguage before = TextTable::current();
            TextTable::use(AppLanguage::en);
            EXPECT_EQ(messageOf(result), "Could not prepare the receipt: it is longer than the 1048576 rows of dots a receipt may have");
            TextTable::use(before);
            EXPECT_EQ(printer.connections(), 1);
            continue;
        }
        ASSERT_EQ(result, PrintResult::success()) << messageOf(result);
        ASSERT_TRUE(printer.waitForJobs(1));
        const RasterTail job = rasterTail(printer.jobs().front(), 1500);
        // Over 30 rows a line gives more than 900,000 rows, still within 1,048,576. At the same
        // height 40,000 lines need more than 1,200,000, which is why that round is refused.
        EXPECT_GT(job.rows, 30000LL * 30);
        EXPECT_LE(job.rows, PrintLayout::kMaxRows);
        // The QR stands at the end of the receipt, so reading it from the last 1,500 rows shows
        // that the job was not cut short.
        EXPECT_EQ(readQrCode(job.last), std::string("SABCD-0042|30000.00|Rami"));
    }
}

TEST_F(PrintServiceTest, declinedPreviewSendsNothing) {
    addTemplate(QStringLiteral("invoice"), receiptDefinition());
    // The preview needs both this stored setting and the callback given below.
    QCoro::waitFor(storage->savePrinterDevPreview(true));
    auto c = collaborators();
    QByteArray shown;
    bool answer = false;
    // The callback holds references to `shown` and `answer`. Both are declared before the service
    // that stores the callback, so they outlive it.
    c.preview = [&](QByteArray png) -> QCoro::Task<bool> {
        shown = png;
        const bool given = answer;
        co_return given;
    };
    PrintService service(std::move(c));
    const SaleInvoice invoice = saveInvoice(QStringLiteral("u-1"));
    EXPECT_EQ(messageOf(QCoro::waitFor(service.printSaleInvoice(invoice))), std::string("أُلغيت الطباعة من المعاينة"));
    // The picture offered for approval already carries the finished values, before any connection
    // is made.
    EXPECT_EQ(readQrCode(QImage::fromData(shown, "PNG")), std::string("SABCD-0042|40.00|Rami"));
    EXPECT_EQ(printer.connections(), 0);
    // The callback reads the variable on each call, so the same service now gets a yes for the
    // same invoice.
    answer = true;
    EXPECT_TRUE(QCoro::waitFor(service.printSaleInvoice(invoice)).ok());
    EXPECT_TRUE(printer.waitForJobs(1));
}

TEST_F(PrintServiceTest, systemPrinterGetsThePictureOnAPdfPage) {
    addTemplate(QStringLiteral("invoice"), receiptDefinition());
    // For this type the address field holds the name of the system printer, which is handed on
    // unchanged with the job.
    QCoro::waitFor(storage->savePrinter(QStringLiteral("Office Laser"), QString(), QStringLiteral("system")));
    PrintService service(collaborators());
    const SaleInvoice invoice = saveInvoice(QStringLiteral("u-1"));
    ASSERT_EQ(QCoro::waitFor(service.printSaleInvoice(invoice)), PrintResult::success());
    ASSERT_EQ(systemJobs.size(), 1u);
    EXPECT_EQ(systemJobs[0].first, QStringLiteral("Office Laser"));
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(systemJobs[0].second);
    // The PDF is loaded by file name, so buffered bytes must be in the file before the load.
    file.flush();
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(file.fileName()), QPdfDocument::Error::None);
    EXPECT_EQ(pdf.pageCount(), 1);
    // 80 mm is 80 / 25.4 x 72 = 226.8 points, and the tolerance of 1 allows for rounding.
    EXPECT_NEAR(pdf.pagePointSize(0).width(), 226, 1);
    // Four pixels a point make the page about 904 pixels wide, more than the 576 dots of the
    // receipt, so the QR stays sharp enough to read.
    EXPECT_EQ(readQrCode(pdf.render(0, (pdf.pagePointSize(0) * 4).toSize())), std::string("SABCD-0042|40.00|Rami"));

    systemPrinterAccepts = false;
    EXPECT_EQ(messageOf(QCoro::waitFor(service.printSaleInvoice(invoice))), std::string("تعذّرت الطباعة عبر طابعة النظام"));
}

TEST_F(PrintServiceTest, serverValuesAndDefinitionWinUnlessTheServerIsSlow) {
    // The word "stored" appears only in this template, so the QR tells which of the two
    // definitions was printed.
    addTemplate(QStringLiteral("invoice"), receiptDefinition("{{doc.number}}|{{store.name}}|stored"));
    TenantStandIn tenant;
    ASSERT_TRUE(tenant.listen());
    // The route captures this by reference, so changing it later slows the next answer without a
    // new route.
    int delay = 0;
    tenant.route("GET", QStringLiteral("/api/v2/pos/print/invoice/{id}"), [&](const StandInRequest &request) {
        // The server sends no store name and a null customer, so the print also shows how gaps in
        // its values are handled. The empty definition is replaced just below.
        Json data = Json::parse(R"({"variables": {"doc": {"number": "S-900"}, "store": {"phone": "0599"},
            "customer": null}, "template": {"definition": {}}})");
        // The query string of the request becomes part of the QR text, so the printed code also
        // shows what the service asked for.
        data["template"]["definition"] = Json::parse(receiptDefinition("{{doc.number}}|{{store.phone}}|{{store.name}}|" +
                                                                       request.query.toStdString()).toStdString());
        return StandInReply::ok(data).after(delay);
    });
    ApiClientOptions options;
    options.extraRoots = {tenant.caCertificate()};
    options.withSystemRoots = false;
    auto c = collaborators();
    c.api = std::make_shared<V2Api>(ApiClient::create(options), tenant.baseUrl());
    PrintService service(std::move(c));
    // Wide enough for the answered fetch on a loaded machine.
    service.payloadTimeout = std::chrono::seconds(30);
    // The returned invoice is dropped because it has no server id yet. markSent reads the row
    // again and returns the one to print.
    saveInvoice(QStringLiteral("u-1"));
    const SaleInvoice sent = markSent(QStringLiteral("u-1"), 900);
    ASSERT_EQ(sent.systemId, std::optional<std::int64_t>(900));
    ASSERT_TRUE(QCoro::waitFor(service.printSaleInvoice(sent)).ok());
    ASSERT_TRUE(printer.waitForJobs(1));
    // The number and phone come from the server, the store name from the local settings because
    // the server left it out, and the last part is the query with the paper and language.
    EXPECT_EQ(qrOf(printer.jobs()[0]), std::string("S-900|0599|Corner Shop|paper=80mm&lang=en"));

    // An answer after the time-out is ignored: the local values and the stored template print.
    // The answer never comes within the test, so only the time-out ends the fetch.
    delay = 600000;
    // Set on the same service, so the limit is read for each print. 500 ms against an answer held
    // for 600,000 ms ends the wait early.
    service.payloadTimeout = std::chrono::milliseconds(500);
    ASSERT_TRUE(QCoro::waitFor(service.printSaleInvoice(sent)).ok());
    ASSERT_TRUE(printer.waitForJobs(2));
    // Every part is local now: the manual number in place of S-900, and the word from the stored
    // template.
    EXPECT_EQ(qrOf(printer.jobs()[1]), std::string("SABCD-0042|Corner Shop|stored"));

    // Without a server id nothing is asked.
    tenant.clearRequests();
    // This invoice was never marked as sent, so it has no systemId to ask the server about.
    ASSERT_TRUE(QCoro::waitFor(service.printSaleInvoice(saveInvoice(QStringLiteral("u-2")))).ok());
    EXPECT_TRUE(tenant.requests().isEmpty());
}

TEST_F(PrintServiceTest, testPageAndShiftSummaryPrint) {
    PrintService service(collaborators());
    // No template is added in this test, so the test page and the shift summaries print without
    // one.
    ASSERT_EQ(QCoro::waitFor(service.testPrint()), PrintResult::success());
    // The shift detail as the server sends it.
    const Json open = Json::parse(R"({"shift": {"id": 12, "is_open": true, "opened_at": "2026-05-01T08:00:00Z",
        "counted_cash": 90, "over_short": -2, "cash_account_name": "Drawer 1"},
        "summary": {"opening_float": 100, "cash_receipts": 50, "expected_cash": 150},
        "counts": {"invoices": 2, "returns": 0},
        "invoices": [{"id": 1, "grand_total": 30, "status": 1}, {"id": 2, "grand_total": 99, "status": 2}]})");
    // Assigning the JSON copies it, so `open` keeps its state. The counted cash and difference are
    // in both versions; only the open flag and the closing time differ.
    Json closed = open;
    closed["shift"]["is_open"] = false;
    closed["shift"]["closed_at"] = "2026-05-01T17:00:00Z";
    const rest::ShiftDetail openDetail = rest::ShiftDetail::fromJson(open);
    // The print data is checked field by field here because the printed jobs below are judged only
    // by their height.
    const ShiftSummaryData data = shiftSummaryDataOf(openDetail);
    EXPECT_EQ(data.id, 12);
    EXPECT_TRUE(data.isOpen);
    EXPECT_EQ(data.cashAccountName, "Drawer 1");
    // Fatal on a wrong size, because the next line reads the second element.
    ASSERT_EQ(data.invoices.size(), 2u);
    EXPECT_EQ(data.invoices[1].status, 2);
    EXPECT_EQ(data.invoiceCount, 2);
    ASSERT_EQ(QCoro::waitFor(service.printShiftSummary(openDetail)), PrintResult::success());
    ASSERT_EQ(QCoro::waitFor(service.printShiftSummary(rest::ShiftDetail::fromJson(closed))), PrintResult::success());
    // Each print was awaited before the next began, so job 0 is the test page, 1 the open shift
    // and 2 the closed one.
    ASSERT_TRUE(printer.waitForJobs(3));
    const auto rows = [&](int i) {
        return viewEscPos(std::vector<std::uint8_t>(printer.jobs()[i].begin(), printer.jobs()[i].end())).rasterRows;
    };
    EXPECT_GT(rows(0), 0);
    // The closed shift adds its closing time, counted cash and difference.
    EXPECT_GT(rows(2), rows(1));
}

}  // namespace kelu
