#include "pdf_output_file.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>

#ifdef Q_OS_UNIX
#include <stdlib.h>
#include <unistd.h>
#endif

namespace lintel {

namespace {

// Counts the print attempts of the process.
uint32_t g_pdfFileCounter = 0;

constexpr QFile::Permissions kOwnerOnly =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser |
    QFile::ExeUser;
constexpr QFile::Permissions kOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                       QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

uint currentUserId() {
#ifdef Q_OS_UNIX
    return ::getuid();
#else
    return 0;
#endif
}

qint64 millisecondsSinceSystemStart() {
    QElapsedTimer clock;
    clock.start();
    return clock.msecsSinceReference();
}

}  // namespace

bool PdfOutputFile::isOwnPrivateFolder(const QString &path) {
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir() || info.ownerId() != currentUserId())
        return false;
    // A folder of ours left open to others is closed again before use.
    if (info.permissions() & kOthers)
        return QFile::setPermissions(path, kOwnerOnly);
    return true;
}

QString PdfOutputFile::privateFolder() {
    // The per-user runtime folder when the session has one that is the user's alone.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime)) {
        const QFileInfo info(runtime);
        if (!info.isSymLink() && info.isDir() && info.ownerId() == currentUserId() &&
            !(info.permissions() & kOthers)) {
            QDir(runtime).mkdir(QStringLiteral("lintel"), kOwnerOnly);
            const QString path = QDir(runtime).filePath(QStringLiteral("lintel"));
            if (isOwnPrivateFolder(path))
                return path;
        }
    }
    // Else the user's folder in the temporary folder, made with mode 0700 from the start.
    const QString base = QDir::tempPath();
    const QString name = QStringLiteral("lintel-%1").arg(currentUserId());
    const QString expected = QDir(base).filePath(name);
    QDir(base).mkdir(name, kOwnerOnly);
    if (isOwnPrivateFolder(expected))
        return expected;
    // Someone else holds that name: a fresh folder of our own under an unguessable name, kept
    // for the rest of the run.
    static QString s_expected;
    static QString s_fresh;
    if (s_expected == expected && !s_fresh.isEmpty() && isOwnPrivateFolder(s_fresh))
        return s_fresh;
#ifdef Q_OS_UNIX
    QByteArray pattern = QFile::encodeName(expected + QStringLiteral("-XXXXXX"));
    if (!::mkdtemp(pattern.data()))
        return QString();
    const QString fresh = QFile::decodeName(pattern);
    if (!isOwnPrivateFolder(fresh))
        return QString();
    s_expected = expected;
    s_fresh = fresh;
    return fresh;
#else
    return QString();
#endif
}

std::unique_ptr<PdfOutputFile> PdfOutputFile::create() {
    const QString folder = privateFolder();
    if (folder.isEmpty())
        return nullptr;
    const uint32_t n = g_pdfFileCounter++;
    const QString name = QStringLiteral("kupdf_%1_%2_%3_XXXXXXXXXXXX.pdf")
                             .arg(QCoreApplication::applicationPid())
                             .arg(millisecondsSinceSystemStart())
                             .arg(n);
    std::unique_ptr<PdfOutputFile> file(new PdfOutputFile(QDir(folder).filePath(name)));
    // QTemporaryFile creates the file exclusively with mode 0600 and removes it when it goes,
    // unless told to keep it.
    if (!file->_file.open())
        return nullptr;
    return file;
}

bool PdfOutputFile::writeAndKeep(const QByteArray &pdf) {
    if (_file.write(pdf) != pdf.size() || !_file.flush())
        return false;
    _file.close();
    if (_file.error() != QFileDevice::NoError)
        return false;
    _file.setAutoRemove(false);
    return true;
}

}  // namespace lintel
