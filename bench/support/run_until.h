// Runs the event loop until the condition holds, waking on each event (no polling interval), for
// at most a minute; gives whether it holds.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

namespace kelu {

template <typename F>
bool until(F condition) {
    QElapsedTimer limit;
    limit.start();
    while (!condition() && limit.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return condition();
}

}  // namespace kelu
