// Test programs lie in <build>/tests; paths the tests write and load (screens/, bin/ …) are
// relative to the build folder, so the compile commands name no folder of the clone and the
// compiler cache serves a clone in any other folder. Each test main enters the folder first.
#pragma once
#include <QCoreApplication>
#include <QDir>

namespace kelu {

inline void enterBuildFolder() {
    QDir::setCurrent(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
}

}  // namespace kelu
