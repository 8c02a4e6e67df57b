// HTML receipts per second, in one run: a plain loop that makes a new web page per document
// (the yardstick, the engine started before its timing), the HTML-to-PDF plug-in loaded and
// called as the program does (plug-in host, method channel "lintel", "renderToPdf"), and the
// whole print of a sale's HTML receipt through the print service to the raw printer stand-in.
// Aims, against the yardstick of the same run: the plug-in at least twice its rate, the service
// at least one and a half times.
#include "core/services/memory_secure_store.h"
#include "core/services/preference_store.h"
#include "core/services/storage_service.h"
#include "data/services/printing/print_message.h"
#include "data/services/printing/print_service.h"
#include "runner/lintel_channel.h"
#include "runner/plugin_host.h"
#include "support/raw_printer_stand_in.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <benchmark/benchmark.h>

#include <unistd.h>

namespace kelu {

namespace {

QString receiptHtml() {
    QString rows;
    for (int i = 1; i <= 20; ++i) {
        rows += QStringLiteral("<tr><td>صنف رقم %1 - قهوة عربية</td><td>%2</td><td>%3.50</td></tr>")
                    .arg(i)
                    .arg(i % 3 + 1)
                    .arg(i * 2);
    }
    return QStringLiteral(
               "<!doctype html><html dir=\"rtl\" lang=\"ar\"><head><meta charset=\"utf-8\"><style>"
               "body{margin:0;padding:4px;font-family:'DejaVu Sans';font-size:12px}"
               "table{width:100%;border-collapse:collapse}td{padding:2px 0}"
               "h1{font-size:16px;text-align:center}.total{font-weight:bold;border-top:1px dashed #000}"
               "</style></head><body><h1>متجر كيلو</h1><p>فاتورة ضريبية مبسطة رقم 000123</p>"
               "<p>التاريخ: 2026-12-15 10:30</p><table>%1"
               "<tr class=\"total\"><td>الإجمالي</td><td></td><td>420.00</td></tr></table>"
               "<p style=\"text-align:center\">شكراً لزيارتكم</p></body></html>")
        .arg(rows);
}

kelu::runner::PluginHost *host() {
    static kelu::runner::PluginHost *made = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        kelu::runner::PluginHost::prepareApplication();
        static int argc = 1;
        static char name[] = "bench_lintel_render";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
        auto *plugins = new kelu::runner::PluginHost();
        const QString library = QDir(QCoreApplication::applicationDirPath())
                                    .filePath(QStringLiteral("../bin/liblintel_plugin.so"));
        plugins->loadPlugin(library, kelu::runner::PluginHost::kLintelRegisterFunction);
        return plugins;
    }();
    return made;
}

void BM_RenderReceipt80mm(benchmark::State &state) {
    kelu::runner::PluginHost *plugins = host();
    const QString html = receiptHtml();
    const QString userData = QDir::temp().filePath(QStringLiteral("lintel-bench-webview"));
    for (auto _ : state) {
        QCoro::Task<kelu::runner::MethodReply> call = kelu::runner::LintelChannel::renderToPdf(
            plugins->messenger(), html, 80.0 / 25.4, userData, std::nullopt);
        const kelu::runner::MethodReply reply = QCoro::waitFor(call);
        const auto *path = reply.value.getIf<std::string>();
        if (!reply.isSuccess() || !path) {
            state.SkipWithError(("render failed: " + reply.code + " " + reply.message).c_str());
            break;
        }
        QFile::remove(QString::fromStdString(*path));
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

// The yardstick: a new page per document, loaded, then printed to PDF at 80 mm.
void BM_PlainNewPagePerDocument(benchmark::State &state) {
    host();
    const QString html = receiptHtml();
    static QWebEngineProfile *profile = new QWebEngineProfile();
    const QPageLayout layout(QPageSize(QSizeF(80.0 / 25.4, 4.0), QPageSize::Inch, QString(), QPageSize::ExactMatch),
                             QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    const auto printOnce = [&] {
        auto *page = new QWebEnginePage(profile);
        QEventLoop loop;
        QByteArray pdf;
        QObject::connect(page, &QWebEnginePage::loadFinished, &loop, [&](bool) {
            page->printToPdf([&](const QByteArray &bytes) {
                pdf = bytes;
                loop.quit();
            }, layout);
        });
        page->setHtml(html);
        loop.exec();
        delete page;
        return !pdf.isEmpty();
    };
    // The engine's start is not the yardstick's: one document before the timing.
    static const bool started = printOnce();
    (void)started;
    for (auto _ : state) {
        if (!printOnce()) {
            state.SkipWithError("no PDF");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// A sale's HTML receipt printed whole: template filled, PDF made by the plug-in, rasterised,
// packed and sent to the network printer stand-in. `range(0)` prints run side by side, as
// when the till prints while the previous receipt is still going out.
void BM_PrintHtmlReceiptThroughService(benchmark::State &state) {
    host();
    static QTemporaryDir *dir = new QTemporaryDir();
    static kelu::testing::RawPrinterStandIn *printer = new kelu::testing::RawPrinterStandIn();
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir->filePath(QStringLiteral("share"))));
    static std::shared_ptr<StorageService> storage = [] {
        auto made = QCoro::waitFor(StorageService::create(
            PreferenceStore::open(dir->filePath(QStringLiteral("prefs.json"))),
            std::make_unique<MemorySecureStore>()));
        QCoro::waitFor(made->savePrinter(printer->address(), QStringLiteral("Stand-in"), QStringLiteral("network")));
        QCoro::waitFor(made->savePrinterLang(QStringLiteral("ar")));
        return made;
    }();
    kelu::PrintService::Collaborators c;
    c.storage = storage;
    c.templates = [](QString, QString, QString) -> QCoro::Task<std::optional<PrintTemplate>> {
        PrintTemplate stored;
        stored.html = std::optional<QString>(receiptHtml());
        co_return stored;
    };
    kelu::PrintService service(c);
    SaleInvoice invoice;
    invoice.clientUuid = QStringLiteral("bench-1");
    invoice.createdAt = QDateTime::currentDateTime();
    const int inFlight = int(state.range(0));
    for (auto _ : state) {
        std::vector<QCoro::Task<kelu::PrintResult>> prints;
        for (int i = 0; i < inFlight; ++i) prints.push_back(service.printSaleInvoice(invoice));
        for (auto &print : prints) {
            const kelu::PrintResult result = QCoro::waitFor(print);
            if (!result.ok()) state.SkipWithError(("print failed: " + kelu::printMessage(result).toStdString()).c_str());
        }
        printer->clearJobs();
    }
    state.SetItemsProcessed(state.iterations() * inFlight);
}

BENCHMARK(BM_PlainNewPagePerDocument)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_RenderReceipt80mm)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_PrintHtmlReceiptThroughService)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace kelu
