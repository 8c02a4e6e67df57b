/*
 * Chooses and creates the data folder of the HTML engine, and looks for a browser runtime beside
 * the program. currentWebViewFolderSetup gathers the candidate locations, webViewDataFolder takes
 * the first that applies, and makePrivateFolder creates it. The overloads without arguments do the
 * same for the running program.
 */
#include "data/services/printing/webview_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace kelu {

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;

// A folder in a place others may write to: it must be a real folder, the user's own, closed to
// others.
bool isOwnPrivateFolder(const QString &path) {
    struct stat info {};
    // lstat does not follow a symbolic link, so a link to a folder fails the directory test below.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return false;
    // The mask 077 covers all group and other bits: mode 0700 passes, while 0750 leaves 050 and is
    // refused.
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

}  // namespace

bool makePrivateFolder(const QString &path) {
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList missing;
    QString at = clean;
    // Climbs to the nearest existing ancestor, putting parents in front. With only /home/u
    // present, /home/u/a/b yields /home/u/a and then /home/u/a/b, the order mkdir needs. The root
    // is its own parent, which ends the climb.
    while (!QFileInfo::exists(at)) {
        missing.prepend(at);
        const QString parent = QFileInfo(at).path();
        if (parent == at) break;
        at = parent;
    }
    for (const QString &folder : missing) {
        // A failed mkdir is accepted when the folder is there anyway, for instance because another
        // process made it in the meantime.
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && !QFileInfo(folder).isDir())
            return false;
    }
    // Also catches a path that already existed as a plain file, for which the loop had nothing to
    // make.
    return QFileInfo(clean).isDir();
}

WebViewFolderSetup currentWebViewFolderSetup() {
    WebViewFolderSetup setup;
    setup.executableDir = QCoreApplication::applicationDirPath();
    // A variable that is set but empty counts as not set, so the choice falls through to the
    // per-user folder.
    if (qEnvironmentVariableIsSet("LOCALAPPDATA") && !qEnvironmentVariableIsEmpty("LOCALAPPDATA"))
        setup.localAppData = qEnvironmentVariable("LOCALAPPDATA");
    setup.userBase = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    setup.tempDir = QDir::tempPath();
    return setup;
}

QString webViewDataFolder(const WebViewFolderSetup &setup) {
    QString folder;
    if (QFileInfo::exists(QDir(setup.executableDir).filePath(QStringLiteral("kelu.portable")))) {
        folder = QDir(setup.executableDir).filePath(QStringLiteral("data/webview"));
    } else if (setup.localAppData) {
        folder = QDir(*setup.localAppData).filePath(QStringLiteral("kelu/webview"));
    } else if (!setup.userBase.isEmpty()) {
        folder = QDir(setup.userBase).filePath(QStringLiteral("kelu/webview"));
    } else {
        // The shared temporary folder: only inside a folder that is the user's alone.
        const QString own = QDir(setup.tempDir).filePath(QStringLiteral("kelu-") + QString::number(::geteuid()));
        // The result is not checked here, because the next test judges whatever now stands at the
        // path, whoever made it.
        if (!QFileInfo::exists(own)) ::mkdir(QFile::encodeName(own).constData(), 0700);
        if (!isOwnPrivateFolder(own))
            throw std::runtime_error("unsafe folder for the HTML engine: " + own.toStdString());
        folder = QDir(own).filePath(QStringLiteral("webview"));
    }
    folder = QDir::toNativeSeparators(QDir::cleanPath(folder));
    if (!makePrivateFolder(folder))
        throw std::runtime_error("cannot create the folder " + folder.toStdString());
    // makePrivateFolder leaves the mode of an existing folder alone; this narrows the final folder
    // in that case too.
    QFile::setPermissions(folder, kOwnerOnly);
    return folder;
}

QString webViewDataFolder() {
    return webViewDataFolder(currentWebViewFolderSetup());
}

std::optional<QString> webViewBrowserFolder(const QString &executableDir) {
    const QString folder = QDir(executableDir).filePath(QStringLiteral("webview2"));
    if (QFileInfo::exists(QDir(folder).filePath(QStringLiteral("msedgewebview2.exe"))))
        return QDir::toNativeSeparators(folder);
    return std::nullopt;
}

std::optional<QString> webViewBrowserFolder() {
    return webViewBrowserFolder(QCoreApplication::applicationDirPath());
}

}  // namespace kelu
