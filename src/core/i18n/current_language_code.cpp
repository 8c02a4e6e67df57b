/*
 * Holds one process-wide string behind a mutex, so threads can read and write it concurrently.
 */
#include "core/i18n/current_language_code.h"

#include <QMutex>
#include <QMutexLocker>

namespace kelu {

namespace {

struct CurrentCode {
    QMutex mutex;
    QString code = QStringLiteral("ar");
};

CurrentCode &current() {
    static CurrentCode instance;
    return instance;
}

}  // namespace

QString currentLanguageCode() {
    CurrentCode &c = current();
    QMutexLocker lock(&c.mutex);
    // The copy is made before the lock is released, so the caller's string is independent of later
    // writes.
    return c.code;
}

void setCurrentLanguageCode(const QString &code) {
    CurrentCode &c = current();
    QMutexLocker lock(&c.mutex);
    c.code = code;
}

}  // namespace kelu
