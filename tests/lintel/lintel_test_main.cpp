// Main of the plug-in's tests: the application is made as the program makes it (shared GL
// contexts for the web engine, then a QApplication on the offscreen platform). As root the web
// engine starts only without its sandbox.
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
    kelu::runner::PluginHost::prepareApplication();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("kelu-tests"));
    QApplication::setApplicationName(QStringLiteral("kelu-tests"));
    enterBuildFolder();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
