// Main of the HTML receipt tests: the application is made as the program makes it (an offscreen
// QApplication; the web engine's GL share context made just before the plug-in loads) and the
// HTML-to-PDF plug-in built beside the tests is loaded into a plug-in host, so the print service
// reaches the real engine.
#include "core/utils/gl_share_context.h"
#include "runner/plugin_host.h"

#include "support/enter_build_folder.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace kelu;

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("kelu-tests"));
    QApplication::setApplicationName(QStringLiteral("kelu-tests"));
    enterBuildFolder();
    kelu::runner::PluginHost host;
    host.setBeforeFirstLoad(makeGlShareContext);
    QString error;
    if (!host.loadPlugin(QStringLiteral(KELU_BUILD_DIR "/bin/") + kelu::runner::PluginHost::kLintelLibrary,
                         kelu::runner::PluginHost::kLintelRegisterFunction, &error)) {
        fprintf(stderr, "cannot load the HTML-to-PDF plug-in: %s\n", qPrintable(error));
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
