// What the test process holds in memory, from /proc/self/status, and whether the address
// sanitizer runs (it keeps freed blocks in quarantine and adds its own shadow, so resident size
// says nothing about the code under test there).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>

namespace kelu {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitized = true;
#else
inline constexpr bool kAddressSanitized = false;
#endif

// A /proc/self/status figure in kB ("VmRSS:", "VmHWM:"); 0 where there is none.
inline long statusKb(const char *field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    return 0;
}

}  // namespace kelu
