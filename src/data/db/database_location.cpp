/*
 * Chooses the database file afresh on each call, from what lies on disk at that moment. The marker
 * beside the executable decides first; without it the per-user path wins, and an older file set is
 * copied there only while nothing exists under that name. The copy reports failure as text rather
 * than by throwing, and resolve() turns that text into a log entry and a fallback to the older
 * file. Only a folder that cannot be determined stops the choice with an exception.
 */
#include "data/db/database_location.h"

#include "core/logging/app_logger.h"
#include "core/utils/owner_only_files.h"
#include "data/db/db_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <filesystem>
#include <system_error>

namespace kelu {

namespace {

const char *const kSuffixes[] = {"", "-wal", "-shm"};

// False for a folder of that name, so a directory can serve neither as the marker nor as an older
// database.
bool isFile(const QString &path) { return QFileInfo(path).isFile(); }

// The logger and its sinks belong to the UI thread; the path is chosen on the database worker.
void logCarryOverFailure(const QString &source, const QString &target, const QString &error) {
    const QString line = QStringLiteral("[db] تعذّر نقل القاعدة القديمة من ") + source + QStringLiteral(": ") + error;
    // The texts are captured by value because a queued call runs after this function has returned.
    auto write = [line = line.toStdString(), source = source.toStdString(), target = target.toStdString()] {
        AppLogger::instance().log(LogLevel::error, LogCategory::app, "database carry-over failed",
                                  {.data = nlohmann::ordered_json{{"source", source}, {"target", target}},
                                   .error = line});
    };
    QCoreApplication *app = QCoreApplication::instance();
    // The queued call lets the worker go on without waiting for the UI thread. Without an
    // application object there is no thread to hand over to, so the entry is written here.
    if (app && QThread::currentThread() != app->thread())
        QMetaObject::invokeMethod(app, write, Qt::QueuedConnection);
    else
        write();
}

} // namespace

DatabaseLocation::DatabaseLocation(QString executableDir, QString userDataDir)
    : _executableDir(std::move(executableDir)), _userDataDir(std::move(userDataDir)) {}

DatabaseLocation DatabaseLocation::forThisProgram() {
    return DatabaseLocation(QCoreApplication::applicationDirPath(),
                            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString DatabaseLocation::portablePath() const {
    return QDir(_executableDir).filePath(QStringLiteral("data/") + QLatin1String(kFileName));
}

QString DatabaseLocation::installedPath() const { return QDir(_userDataDir).filePath(QLatin1String(kFileName)); }

bool DatabaseLocation::isPortable() const {
    return isFile(QDir(_executableDir).filePath(QLatin1String(kPortableMarker)));
}

QString DatabaseLocation::resolve() const {
    // Needed by the installed edition too, as the marker and the older file are looked for there.
    // QDir reads an empty path as the current directory, so going on would search wherever the
    // program was started from.
    if (_executableDir.isEmpty())
        throw DbError(DbError::Kind::Open, "the folder of the running program cannot be determined");
    // Tested before the per-user folder, so a portable copy runs even where that folder is
    // unknown.
    if (isPortable()) return portablePath();
    if (_userDataDir.isEmpty())
        throw DbError(DbError::Kind::Open, "the per-user application data folder cannot be determined");
    const QString installed = installedPath();
    const QString portable = portablePath();
    // Anything already at the per-user path blocks the copy, so data written there is not replaced
    // by the older file.
    if (!QFileInfo::exists(installed) && isFile(portable)) {
        const QString error = copyDatabase(portable, installed);
        if (!error.isEmpty()) {
            logCarryOverFailure(portable, installed, error);
            return portable;
        }
    }
    return installed;
}

QString DatabaseLocation::copyDatabase(const QString &source, const QString &target) {
    // A main file that was already there is never removed: only what this call made is.
    const bool hadMain = QFileInfo::exists(target);
    // Shared by both failure exits, so it covers files still staged as well as those already
    // renamed. Removing a name that does not exist does no harm.
    auto removeTargets = [&] {
        for (const char *suffix : kSuffixes) {
            QFile::remove(target + QLatin1String(suffix) + QStringLiteral(".carry"));
            if (*suffix || !hadMain) QFile::remove(target + QLatin1String(suffix));
        }
    };
    const QString folder = QFileInfo(target).absolutePath();
    if (!ownerOnly::makeFolder(folder.toStdU16String())) return QStringLiteral("cannot create the folder ") + folder;
    // Copy every file of the set under a temporary name first.
    for (const char *suffix : kSuffixes) {
        const QString from = source + QLatin1String(suffix);
        const QString staged = target + QLatin1String(suffix) + QStringLiteral(".carry");
        // QFile::copy refuses to overwrite, so a staged file left by an interrupted run would make
        // this attempt fail.
        QFile::remove(staged);
        // The log files may well be absent, as the engine removes them when the last connection
        // closes normally.
        if (!QFileInfo::exists(from)) continue;
        QFile file(from);
        if (!file.copy(staged)) {
            const QString error = QStringLiteral("cannot copy %1: %2").arg(from, file.errorString());
            removeTargets();
            return error;
        }
    }
    // Then move them into place, the main file last: its presence marks a finished carry-over.
    for (const char *suffix : {"-wal", "-shm", ""}) {
        const QString final = target + QLatin1String(suffix);
        const QString staged = final + QStringLiteral(".carry");
        if (!QFileInfo::exists(staged)) {
            // A log left by an earlier attempt must not meet the new main file.
            if (*suffix) QFile::remove(final);
            continue;
        }
        std::error_code error;
        // Replaces an existing file, which QFile::rename would refuse to do. Both names share a
        // folder, for example db.sqlite-wal.carry and db.sqlite-wal, so no data is copied again.
        std::filesystem::rename(staged.toStdU16String(), final.toStdU16String(), error);
        if (error) {
            const QString text = QStringLiteral("cannot move %1 into place: %2")
                                     .arg(final, QString::fromStdString(error.message()));
            removeTargets();
            return text;
        }
    }
    return {};
}

}  // namespace kelu
