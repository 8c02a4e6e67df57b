/*
 * Registers the font files embedded in the program and names the family for each interface
 * language.
 */
#include "core/theme/app_fonts.h"

#include <QDir>
#include <QFontDatabase>

namespace kelu {

// The resource file is compiled into this library; naming it here keeps the linker from
// dropping it.
}  // namespace kelu
// Kept outside the namespace because Q_INIT_RESOURCE declares the resource's function where it
// stands; inside kelu the linker would look for one that does not exist.
static void initFontResources() { Q_INIT_RESOURCE(kelu_fonts); }
namespace kelu {

QStringList AppFonts::load() {
    // The first call's result is kept, so that call must come after the application object exists.
    static const QStringList families = [] {
        initFontResources();
        QStringList loaded;
        const QDir dir(QStringLiteral(":/kelu/fonts"));
        for (const QString &name : dir.entryList({QStringLiteral("*.woff2")}, QDir::Files)) {
            const int id = QFontDatabase::addApplicationFont(dir.filePath(name));
            if (id < 0) continue;
            for (const QString &family : QFontDatabase::applicationFontFamilies(id)) {
                // Several weight files can share a family, which is listed once.
                if (!loaded.contains(family)) loaded.append(family);
            }
        }
        return loaded;
    }();
    return families;
}

QString AppFonts::familyFor(AppLanguage language) {
    switch (language) {
    case AppLanguage::ar: return QStringLiteral("Tajawal");
    case AppLanguage::en: return QStringLiteral("Poppins");
    case AppLanguage::he: return QStringLiteral("Rubik");
    }
    return QStringLiteral("Tajawal");
}

}  // namespace kelu
