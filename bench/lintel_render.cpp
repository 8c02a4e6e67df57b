// HTML receipts per second, in one run: the floor, a plain web engine program doing the plug-in's
// work (below), the HTML-to-PDF plug-in loaded and called as the program does (plug-in host,
// method channel "lintel", "renderToPdf"), and the whole print of a sale's HTML receipt through
// the print service to the raw printer stand-in. The plug-in's and the service's rates are also
// given as ratios to the floor's rate ("vs_floor"; aims: the plug-in at least 0.95x, the service
// at least 0.9x): in those two benchmarks the floor takes turns with what is measured, a floor
// document (as many as the prints in flight, one after another) before each of their turns, so
// the machine's load falls on both alike, and "floor_per_s" is the rate of those floor turns.
// Every document's PDF is checked to have the pages the plug-in makes ("pdf_pages", one for this
// receipt).
#include "core/services/memory_secure_store.h"
#include "core/services/preference_store.h"
#include "core/services/storage_service.h"
#include "data/services/printing/print_message.h"
#include "data/services/printing/print_service.h"
#include "runner/lintel_channel.h"
#include "runner/plugin_host.h"
#include "support/raw_printer_stand_in.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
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

// The pages of a PDF as the web engine writes it: its page objects.
int pdfPageCount(const QByteArray &pdf) {
    static const QRegularExpression pageObject(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"));
    int pages = 0;
    for (auto match = pageObject.globalMatch(QString::fromLatin1(pdf)); match.hasNext(); match.next()) ++pages;
    return pages;
}

// The floor's and the measured turns' seconds and documents, for the ratio of their rates.
struct AgainstFloor {
    double floorSeconds = 0;
    double seconds = 0;
    double documents = 0;

    void report(benchmark::State &state) const {
        if (floorSeconds <= 0 || seconds <= 0) return;
        state.counters["floor_per_s"] = documents / floorSeconds;
        state.counters["vs_floor"] = floorSeconds / seconds;
    }
};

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

// The floor: the plainest program doing the plug-in's work, warm, in the same run. One profile of
// its own for the whole run (named, its storage in a folder of its own, as the plug-in's), one
// page kept alive and loaded again with every document (the plug-in keeps the page of a job that
// ended well for the next), the document's height measured at the paper's width by one script,
// and a PDF of the paper's width and that height, the plug-in's page size: one PDF page, as the
// plug-in makes (checked for every document). The profile, the page and a first document come
// before the first timed one. One document; the pages of its PDF.
int floorDocument() {
    host();
    // 80 mm is 227 whole points; the document is laid out at 302 whole CSS pixels of them and
    // printed 227 points wide, so its height scales as the width does.
    constexpr double kWidthInches = 80.0 / 25.4;
    constexpr int kLayoutWidthPx = 302;
    constexpr double kHeightInchesPerPx = 227.0 / 72.0 / kLayoutWidthPx;
    static const QString html = receiptHtml();
    static QTemporaryDir *storage = new QTemporaryDir();
    static QWebEngineProfile *profile = [] {
        auto *made = new QWebEngineProfile(QStringLiteral("floor"));
        made->setPersistentStoragePath(storage->path());
        made->setCachePath(storage->filePath(QStringLiteral("cache")));
        return made;
    }();
    static QWebEnginePage *page = new QWebEnginePage(profile);
    static const QString measure = QStringLiteral(
                                       "(function(){var r=document.documentElement;r.style.width='%1px';"
                                       "var h=Math.ceil(Math.max(document.body.scrollHeight,r.scrollHeight));"
                                       "r.style.width='';return h;})()")
                                       .arg(kLayoutWidthPx);
    const auto printOnce = [] {
        QEventLoop loop;
        QByteArray pdf;
        const auto loaded = QObject::connect(page, &QWebEnginePage::loadFinished, &loop, [&](bool) {
            page->runJavaScript(measure, QWebEngineScript::ApplicationWorld, [&](const QVariant &height) {
                const QPageLayout layout(QPageSize(QSizeF(kWidthInches, height.toInt() * kHeightInchesPerPx + 0.02),
                                                   QPageSize::Inch, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
                page->printToPdf(
                    [&](const QByteArray &bytes) {
                        pdf = bytes;
                        loop.quit();
                    },
                    layout);
            });
        });
        page->setHtml(html);
        loop.exec();
        QObject::disconnect(loaded);
        return pdfPageCount(pdf);
    };
    static const int started = printOnce();
    (void)started;
    return printOnce();
}

// One turn of the floor: `documents` floor documents one after another, their seconds added to
// `against`; false, with the error set on `state`, when a floor PDF has other than one page.
bool floorTurn(benchmark::State &state, int documents, AgainstFloor &against) {
    QElapsedTimer elapsed;
    elapsed.start();
    for (int i = 0; i < documents; ++i) {
        const int pages = floorDocument();
        if (pages != 1) {
            state.SkipWithError(("the floor's PDF has " + std::to_string(pages) + " pages").c_str());
            return false;
        }
    }
    against.floorSeconds += double(elapsed.nsecsElapsed()) / 1e9;
    return true;
}

}  // namespace

void BM_FloorReusedPage(benchmark::State &state) {
    floorDocument();
    int pages = 0;
    for (auto _ : state) {
        pages = floorDocument();
        if (pages != 1) {
            state.SkipWithError(("the floor's PDF has " + std::to_string(pages) + " pages").c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["pdf_pages"] = pages;
}

void BM_RenderReceipt80mm(benchmark::State &state) {
    kelu::runner::PluginHost *plugins = host();
    const QString html = receiptHtml();
    const QString userData = QDir::temp().filePath(QStringLiteral("lintel-bench-webview"));
    int pages = 0;
    AgainstFloor against;
    floorDocument();
    for (auto _ : state) {
        if (!floorTurn(state, 1, against)) break;
        QElapsedTimer elapsed;
        elapsed.start();
        QCoro::Task<kelu::runner::MethodReply> call = kelu::runner::LintelChannel::renderToPdf(
            plugins->messenger(), html, 80.0 / 25.4, userData, std::nullopt);
        const kelu::runner::MethodReply reply = QCoro::waitFor(call);
        const double seconds = double(elapsed.nsecsElapsed()) / 1e9;
        const auto *path = reply.value.getIf<std::string>();
        if (!reply.isSuccess() || !path) {
            state.SkipWithError(("render failed: " + reply.code + " " + reply.message).c_str());
            break;
        }
        state.SetIterationTime(seconds);
        against.seconds += seconds;
        against.documents += 1;
        QFile file(QString::fromStdString(*path));
        pages = file.open(QIODevice::ReadOnly) ? pdfPageCount(file.readAll()) : 0;
        file.remove();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["pdf_pages"] = pages;
    against.report(state);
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
    AgainstFloor against;
    floorDocument();
    for (auto _ : state) {
        if (!floorTurn(state, inFlight, against)) break;
        QElapsedTimer elapsed;
        elapsed.start();
        std::vector<QCoro::Task<kelu::PrintResult>> prints;
        for (int i = 0; i < inFlight; ++i) prints.push_back(service.printSaleInvoice(invoice));
        for (auto &print : prints) {
            const kelu::PrintResult result = QCoro::waitFor(print);
            if (!result.ok()) state.SkipWithError(("print failed: " + kelu::printMessage(result).toStdString()).c_str());
        }
        const double seconds = double(elapsed.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        against.seconds += seconds;
        against.documents += inFlight;
        printer->clearJobs();
    }
    state.SetItemsProcessed(state.iterations() * inFlight);
    against.report(state);
}

BENCHMARK(BM_FloorReusedPage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_RenderReceipt80mm)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);
BENCHMARK(BM_PrintHtmlReceiptThroughService)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

}  // namespace kelu
