#include "data/services/printing/print_fonts.h"

#include "core/theme/app_fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

#include <cmath>

namespace kelu {

namespace {

// Font files of a folder: every woff2/woff/ttf/otf under it.
void addFontsUnder(const QString &path) {
    QDir dir(path);
    if (!dir.exists()) return;
    const QStringList filters = {QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.woff2")};
    for (const QFileInfo &file : dir.entryInfoList(filters, QDir::Files)) {
        // Only the weights printing uses, and the scripts a receipt needs.
        const QString name = file.fileName();
        if (name.contains(QStringLiteral("normal")) &&
            !(name.contains(QStringLiteral("-600-")) || name.contains(QStringLiteral("-700-")) ||
              name.contains(QStringLiteral("-800-"))))
            continue;
        if (name.contains(QStringLiteral("cyrillic"))) continue;
        QFontDatabase::addApplicationFont(file.absoluteFilePath());
    }
    for (const QFileInfo &sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) addFontsUnder(sub.absoluteFilePath());
}

}  // namespace

void PrintFonts::ensureLoaded() {
    static const bool loaded = [] {
        // The interface's own carried families (Tajawal among them) serve printouts too.
        AppFonts::load();
        const QString appDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
        const QString shipped = QDir(appDir).filePath(QStringLiteral("fonts/print"));
        if (QDir(shipped).exists()) {
            addFontsUnder(shipped);
            return true;
        }
        // A development tree: the npm font packages under third_party, a few folders up.
        QDir dir(appDir);
        for (int up = 0; up < 4; ++up) {
            const QString packages = dir.filePath(QStringLiteral("third_party/fonts/node_modules/@fontsource"));
            if (QDir(packages).exists()) {
                addFontsUnder(QDir(packages).filePath(QStringLiteral("ibm-plex-sans-arabic/files")));
                addFontsUnder(QDir(packages).filePath(QStringLiteral("tajawal/files")));
                return true;
            }
            if (!dir.cdUp()) break;
        }
        return false;
    }();
    (void)loaded;
}

QFont PrintFonts::font(const QString &family, double pixelSize, bool bold) {
    ensureLoaded();
    QFont f(family);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    f.setWeight(static_cast<QFont::Weight>(bold ? 800 : 600));
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

}  // namespace kelu
