// The application a benchmark program runs its event loop in, made once with the local time zone
// pinned; the widget one draws offscreen.
#pragma once

#include "base/time/local_time_zone.h"

#include <QApplication>
#include <QByteArray>

namespace kelu {

inline QApplication &offscreenApplication(const char *name) {
    static const bool zone = (pinLocalTimeZone(), true);
    (void)zone;
    static int argc = 1;
    static QByteArray kept(name);
    static char *argv[] = {kept.data(), nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

}  // namespace kelu
