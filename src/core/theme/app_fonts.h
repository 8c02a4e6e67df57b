// The fonts of the interface, carried inside the program: "Tajawal" for Arabic, "Poppins" for
// English and "Rubik" for Hebrew, each in weights 400, 500, 700 and 800.
#pragma once

#include "core/i18n/app_language.h"

#include <QString>
#include <QStringList>

namespace kelu {

namespace AppFonts {
// Registers the carried font files with the font database, once; later calls do nothing.
// Returns the families that are available (empty when none could be loaded).
QStringList load();
QString familyFor(AppLanguage language);
} // namespace AppFonts

}  // namespace kelu
