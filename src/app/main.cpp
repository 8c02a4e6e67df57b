// The program's entry: binds the toolkit, installs the file log, readies the plug-in, then starts
// the shell (the service bundle, the database, the session and the root window) and runs the
// event loop.
#include "base/time/local_time_zone.h"
#include "core/i18n/latin_digits.h"
#include "core/logging/app_logger.h"
#include "core/logging/file_log_sink.h"
#include "core/utils/gl_share_context.h"
#include "shell/app_shell.h"
#include "shell/kelu_app.h"
#include "runner/plugin_host.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

using namespace kelu;

namespace {

// Adds the file sink on "logs" in the per-user application-support folder. Never fails: without
// the folder the console alone receives the records.
void installFileLog() {
    try {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (base.isEmpty()) return;
        const QString logs = QDir(base).filePath(QStringLiteral("logs"));
        AppLogger::instance().addSink(std::make_unique<FileLogSink>(logs.toStdString()));
    } catch (...) {
    }
}

} // namespace

int main(int argc, char **argv) {
    kelu::pinLocalTimeZone();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("kelu"));
    QApplication::setApplicationName(QStringLiteral("kelu"));
    LatinDigits::install();
    installFileLog();

    // The HTML-to-PDF plug-in beside the program, loaded by the first document printed through
    // it (the web engine it brings, and the GL share context made for that engine just before
    // the library loads, are no part of the start); without it HTML printing reports its error.
    const auto pluginNotLoaded = [](const QString &error) {
        AppLogger::instance().warn(LogCategory::app, "plug-in not loaded",
                                   LogDetails{.error = error.toStdString()});
    };
    kelu::runner::PluginHost plugins;
    plugins.setBeforeFirstLoad(makeGlShareContext);
    QString pluginError;
    if (!plugins.loadBundledPlugins(&pluginError, pluginNotLoaded))
        pluginNotLoaded(pluginError);

    // The failure is caught inside the task: a task that throws would never hand control back
    // to waitFor.
    std::optional<std::string> failure;
    auto start = [&failure]() -> QCoro::Task<std::unique_ptr<AppShell>> {
        try {
            std::unique_ptr<AppShell> shell = co_await AppShell::start();
            co_return shell;
        } catch (const std::exception &e) {
            failure = e.what();
        }
        co_return std::unique_ptr<AppShell>();
    };
    std::unique_ptr<AppShell> shell = QCoro::waitFor(start());
    if (!shell) {
        const std::string reason = failure.value_or("unknown error");
        AppLogger::instance().error(LogCategory::app, "start-up failed", reason);
        std::fprintf(stderr, "kelu: start-up failed: %s\n", reason.c_str());
        return 1;
    }
    shell->window().resize(KeluApp::startSize(QGuiApplication::primaryScreen()));
    shell->window().show();
    return QApplication::exec();
}
