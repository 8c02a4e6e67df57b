// Runs the event loop until the condition holds, waking on each event (no polling interval), for
// at most a minute; gives whether it holds.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdio>
#include <cstdlib>

namespace kelu {

template <typename F>
bool until(F condition) {
    QElapsedTimer limit;
    limit.start();
    while (!condition() && limit.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return condition();
}

// Ends the program when a wait the benchmark relies on did not end within its limit: what came
// after it would measure nothing.
inline void require(bool held, const char *what) {
    if (held) return;
    std::fprintf(stderr, "benchmark: %s did not happen within its limit\n", what);
    std::exit(1);
}

}  // namespace kelu
