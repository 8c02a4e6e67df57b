// Test main for everything that needs Qt: one QApplication on the offscreen platform, so that
// widgets, timers, sockets and coroutines run as they do in the program.
#include "support/enter_build_folder.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace kelu;

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("kelu-tests"));
    QApplication::setApplicationName(QStringLiteral("kelu-tests"));
    enterBuildFolder();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
