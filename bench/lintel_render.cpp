// Renders per second of an 80 mm Arabic receipt through the HTML-to-PDF plug-in, loaded and
// called as the program does (plug-in host, method channel "lintel", "renderToPdf").
#include "runner/lintel_channel.h"
#include "runner/plugin_host.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <benchmark/benchmark.h>

#include <unistd.h>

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

BENCHMARK(BM_RenderReceipt80mm)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
