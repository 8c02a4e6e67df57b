/*
 * Switches the application to one interface language in three steps: the default locale, the
 * toolkit's translator, then the layout direction.
 */
#include "core/i18n/ui_language.h"

#include "core/i18n/toolkit_localizations.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace kelu {

Qt::LayoutDirection layoutDirectionFor(AppLanguage language) {
    return language.isRtl() ? Qt::RightToLeft : Qt::LeftToRight;
}

void applyUiLanguage(AppLanguage language) {
    const auto localizations = LatinDigitsLocalizations::load(language.code());
    QLocale::setDefault(localizations->widgetLocale());

    // The toolkit's own texts (standard buttons, context menus); one translator at a time.
    static QPointer<QTranslator> installed;
    // Without an application object only the locale above changes. The QPointer turns null if its
    // translator is destroyed, so removal is then skipped; a repeated call with the same
    // translator does nothing here.
    if (QCoreApplication::instance()) {
        if (installed != localizations->translator()) {
            if (installed) QCoreApplication::removeTranslator(installed);
            installed = localizations->translator();
            if (installed) QCoreApplication::installTranslator(installed);
        }
    }

    // The cast gives null for a plain QCoreApplication, which has no layout direction to set.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setLayoutDirection(layoutDirectionFor(language));
    }
}

}  // namespace kelu
