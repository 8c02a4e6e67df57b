/*
 * Gives each language its code, own name and locale through a switch, and finds a language from
 * its code by searching the supported list. Arabic is the fallback in both directions.
 */
#include "core/i18n/app_language.h"

namespace kelu {

const std::array<AppLanguage, 2> AppLanguage::supported{AppLanguage::ar, AppLanguage::en};

QString AppLanguage::code() const {
    switch (_value) {
    case en: return QStringLiteral("en");
    case he: return QStringLiteral("he");
    // Arabic leaves the switch for the final return, so every path returns a value.
    case ar: break;
    }
    return QStringLiteral("ar");
}

QString AppLanguage::label() const {
    switch (_value) {
    case en: return QStringLiteral("English");
    case he: return QStringLiteral("עברית");
    case ar: break;
    }
    return QStringLiteral("العربية");
}

QLocale AppLanguage::locale() const {
    switch (_value) {
    case en: return QLocale(QLocale::English);
    case he: return QLocale(QLocale::Hebrew);
    case ar: break;
    }
    return QLocale(QLocale::Arabic);
}

AppLanguage AppLanguage::fromCode(const QString &code) {
    // Comparing with code() keeps both directions in step: a language added to the list is
    // accepted here without further change.
    for (AppLanguage language : supported) {
        if (language.code() == code) return language;
    }
    return ar;
}

}  // namespace kelu
