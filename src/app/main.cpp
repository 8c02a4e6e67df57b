// The program's entry: binds the toolkit, installs the file log, builds the services, applies
// the stored language and theme and shows the first window.
#include "core/brand/brand_window.h"
#include "core/i18n/latin_digits.h"
#include "core/i18n/locale_controller.h"
#include "core/logging/app_logger.h"
#include "core/logging/file_log_sink.h"
#include "core/services/app_navigator_key.h"
#include "presentation/shell/app_services_provider.h"
#include "presentation/shell/build_app_services.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_controller.h"
#include "runner/plugin_host.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QStandardPaths>

#include <exception>
#include <optional>
#include <string>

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

void applyTheme(QApplication &app, const AppServices &services) {
    AppTheme::forMode(services.themeController->mode(), services.localeController->value())
        .applyTo(app);
}

} // namespace

int main(int argc, char **argv) {
    kelu::runner::PluginHost::prepareApplication();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("kelu"));
    QApplication::setApplicationName(QStringLiteral("kelu"));
    LatinDigits::install();
    installFileLog();

    // The HTML-to-PDF plug-in beside the program; without it HTML printing reports its error.
    kelu::runner::PluginHost plugins;
    QString pluginError;
    if (!plugins.loadBundledPlugins(&pluginError))
        AppLogger::instance().warn(LogCategory::app, "plug-in not loaded",
                                   LogDetails{.error = pluginError.toStdString()});

    // The failure is caught inside the task: a task that throws would never hand control back
    // to waitFor.
    std::optional<std::string> failure;
    auto build = [&failure]() -> QCoro::Task<AppServices> {
        try {
            AppServices built = co_await buildAppServices();
            co_return built;
        } catch (const std::exception &e) {
            failure = e.what();
        }
        co_return AppServices{};
    };
    AppServices services = QCoro::waitFor(build());
    if (failure) {
        AppLogger::instance().error(LogCategory::app, "app services build failed", *failure);
        return 1;
    }
    const AppServicesScope scope(services);

    // The language controller has switched the texts, the layout direction and the locale to
    // the stored language as it was made; the theme follows the language's font.
    applyTheme(app, services);

    BrandWindow window;
    const auto restyle = [&app, &services, &window] {
        applyTheme(app, services);
        window.retranslate();
    };
    QObject::connect(services.themeController.get(), &ObservableSignals::changed, &window, restyle);
    QObject::connect(services.localeController.get(), &ObservableSignals::changed, &window, restyle);

    appNavigatorKey().attach(&window);
    window.resize(800, 600);
    window.show();
    AppLogger::instance().info(LogCategory::app, "app started");
    return QApplication::exec();
}
