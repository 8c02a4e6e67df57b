#include "core/i18n/latin_digits.h"

#include <unicode/locid.h>

#include <QMutex>
#include <QMutexLocker>
#include <QSet>

namespace kelu {

namespace {

struct DigitSwitches {
    QMutex mutex;
    QSet<QString> latinOnly;  // locale names whose native digits are switched off
};

DigitSwitches &switches() {
    static DigitSwitches instance;
    return instance;
}

const QSet<QString> &knownLocales() {
    // Built once; the date data is compiled into the library, so "loading" it is reading the
    // list of locales it holds.
    static const QSet<QString> names = [] {
        QSet<QString> out;
        int32_t count = 0;
        const icu::Locale *all = icu::Locale::getAvailableLocales(count);
        for (int32_t i = 0; i < count; ++i) out.insert(QString::fromLatin1(all[i].getName()));
        return out;
    }();
    return names;
}

}  // namespace

namespace LatinDigits {

QStringList installedLocales() {
    return {QStringLiteral("ar"),    QStringLiteral("ar_PS"), QStringLiteral("ar_SA"),
            QStringLiteral("ar_JO"), QStringLiteral("ar_EG"), QStringLiteral("he"),
            QStringLiteral("he_IL")};
}

void install() {
    knownLocales();
    for (const QString &name : installedLocales()) setNativeDigitsByDefault(name, false);
}

bool nativeDigitsByDefault(const QString &localeName) {
    DigitSwitches &s = switches();
    QMutexLocker lock(&s.mutex);
    return !s.latinOnly.contains(localeName);
}

void setNativeDigitsByDefault(const QString &localeName, bool native) {
    DigitSwitches &s = switches();
    QMutexLocker lock(&s.mutex);
    if (native) {
        s.latinOnly.remove(localeName);
    } else {
        s.latinOnly.insert(localeName);
    }
}

bool isKnownDateLocale(const QString &localeName) {
    return !localeName.isEmpty() && knownLocales().contains(localeName);
}

}  // namespace LatinDigits

}  // namespace kelu
