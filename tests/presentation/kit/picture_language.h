// The language a test draws its screens in: the texts, the theme and the layout direction switch
// together, and the language before comes back when the scope ends (also when a failed assertion
// ends the test early).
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

    static void use(AppLanguage language) {
        TextTable::use(language);
        AppTheme::light(language).applyTo(*qApp);
        qApp->setLayoutDirection(language.isRtl() ? Qt::RightToLeft : Qt::LeftToRight);
    }

private:
    AppLanguage _before;
};

}  // namespace kelu
