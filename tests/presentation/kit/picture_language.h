// The language and theme a test draws its screens in: the texts, the theme and the layout
// direction switch together, and the language before comes back in the light theme when the
// scope ends (also when a failed assertion ends the test early).
#pragma once

#include "core/i18n/app_language.h"
#include "core/l10n/text_table.h"
#include "core/theme/app_theme.h"

#include <QApplication>

namespace kelu {

class PictureLanguage {
public:
    PictureLanguage() : _before(TextTable::current()) {}
    ~PictureLanguage() { use(_before); }
    PictureLanguage(const PictureLanguage &) = delete;
    PictureLanguage &operator=(const PictureLanguage &) = delete;

    static void use(AppLanguage language, bool dark = false) {
        TextTable::use(language);
        (dark ? AppTheme::dark(language) : AppTheme::light(language)).applyTo(*qApp);
        qApp->setLayoutDirection(language.isRtl() ? Qt::RightToLeft : Qt::LeftToRight);
    }

    // The theme's part of a picture's name.
    static QString themeName(bool dark) { return dark ? QStringLiteral("dark") : QStringLiteral("light"); }

private:
    AppLanguage _before;
};

}  // namespace kelu
