// Test main for everything that needs Qt: one QApplication on the offscreen platform, so that
// widgets, timers, sockets and coroutines run as they do in the program.
#include "support/enter_build_folder.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace kelu;

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("kelu-tests"));
    QApplication::setApplicationName(QStringLiteral("kelu-tests"));
    enterBuildFolder();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
    return result;
#else
    // Services a test stopped are kept, never destroyed under work still running on their own
    // threads (a download finishing its step, a socket's thread); tearing the process's static
    // objects down under those threads could crash a run whose tests all passed. The leak check
    // of the sanitized build needs the ordinary end.
    std::fflush(nullptr);
    std::_Exit(result);
#endif
}
