#include "pdf_output_file.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>

#ifdef Q_OS_UNIX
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

QString PdfOutputFile::privateFolder() {
    const QString base = QDir::tempPath();
    const QString name = QStringLiteral("lintel-%1").arg(currentUserId());
    const QString path = QDir(base).filePath(name);
    // Made with mode 0700 from the start; an existing entry is checked instead.
    QDir(base).mkdir(name, kOwnerOnly);
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir() || info.ownerId() != currentUserId())
        return QString();
    if (info.permissions() & kOthers) {
        if (!QFile::setPermissions(path, kOwnerOnly))
            return QString();
    }
    return path;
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
