/*
 * Bundles the date formats, number formats, widget locale and translator of one locale, and caches
 * each bundle by canonical name. load() looks the name up under a lock, builds a missing bundle
 * with the lock released, then locks again to store it. Each bundle is handed out as a shared
 * pointer to const.
 */
#include "core/i18n/toolkit_localizations.h"

#include "core/i18n/icu_text.h"
#include "core/i18n/latin_digits.h"

#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>

#include <QHash>
#include <QLibraryInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QTranslator>

namespace kelu {

namespace {

// The order must match DateStyle, whose values index the array built from this list.
const char16_t *const kSkeletons[] = {u"y",          u"yMd",   u"yMMMd", u"MMMEd",
                                      u"yMMMMEEEEd", u"yMMMM", u"MMMd"};

// All seven are written out because DateFormat has no default constructor, so the array cannot be
// filled afterwards.
std::array<DateFormat, 7> makeDates(const QString &dateLocale) {
    auto make = [&](int i) {
        DateFormat format(QString::fromUtf16(kSkeletons[i]), dateLocale);
        // Set explicitly, so the result does not depend on whether LatinDigits::install() has run
        // or covers this locale.
        format.setUseNativeDigits(false);
        return format;
    };
    return {make(0), make(1), make(2), make(3), make(4), make(5), make(6)};
}

std::shared_ptr<QTranslator> toolkitTranslator(const QLocale &locale) {
    auto translator = std::make_shared<QTranslator>();
    // Returns false when no suitable translation file is found, which ends up as a null
    // translator().
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return translator;
    }
    return nullptr;
}

struct Cache {
    QMutex mutex;
    QHash<QString, std::shared_ptr<const ToolkitLocalizations>> entries;
};

Cache &cache() {
    static Cache instance;
    return instance;
}

}  // namespace

struct ToolkitLocalizations::Numbers {
    std::unique_ptr<icu::NumberFormat> decimal;
    std::unique_ptr<icu::DecimalFormat> twoDigits;
};

// The date formats read the member _dateLocale, since the parameter has been moved from. This
// relies on _dateLocale being declared before _dates.
ToolkitLocalizations::ToolkitLocalizations(QString key, QLocale widgetLocale, QString dateLocale,
                                           std::shared_ptr<QTranslator> translator)
    : _key(std::move(key)), _widgetLocale(std::move(widgetLocale)),
      _dateLocale(std::move(dateLocale)), _dates(makeDates(_dateLocale)),
      _numbers(std::make_unique<Numbers>()), _translator(std::move(translator)) {
    const icu::Locale english("en");
    UErrorCode status = U_ZERO_ERROR;
    _numbers->decimal.reset(icu::NumberFormat::createInstance(english, status));
    if (U_FAILURE(status)) _numbers->decimal.reset();
    status = U_ZERO_ERROR;
    auto *symbols = new icu::DecimalFormatSymbols(english, status);
    // The format adopts the symbols, so they are not deleted here.
    _numbers->twoDigits = std::make_unique<icu::DecimalFormat>(u"00", symbols, status);
    if (U_FAILURE(status)) _numbers->twoDigits.reset();
}

ToolkitLocalizations::~ToolkitLocalizations() = default;

QString ToolkitLocalizations::formatDecimal(double value) const {
    // The C locale also writes the digits 0 to 9 and a decimal point.
    if (!_numbers->decimal) return QLocale::c().toString(value);
    icu::UnicodeString out;
    _numbers->decimal->format(value, out);
    return fromIcu(out);
}

QString ToolkitLocalizations::formatTwoDigits(int value) const {
    // Pads as the ICU pattern does: 7 gives "07", and 123 stays "123".
    if (!_numbers->twoDigits) return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    icu::UnicodeString out;
    _numbers->twoDigits->format(static_cast<int32_t>(value), out);
    return fromIcu(out);
}

namespace LatinDigitsLocalizations {

QString canonicalName(const QString &localeName) {
    QString name = localeName.trimmed();
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    const int dot = name.indexOf(QLatin1Char('.'));  // "en_US.UTF-8"
    // Cut before splitting; otherwise the "8" of "UTF-8" would be the last part and the country
    // would be lost.
    if (dot >= 0) name.truncate(dot);
    const QStringList parts = name.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return {};
    QString out = parts.first().toLower();
    // The country is the last part of two letters or three digits; a script in between is
    // dropped ("zh_Hant_TW" becomes "zh_TW").
    if (parts.size() > 1) {
        const QString &last = parts.last();
        // Three digits cover numeric regions: "es-419" becomes "es_419". A script at the end has
        // four letters, so "zh_Hant" becomes "zh".
        const bool country = (last.size() == 2 && last.at(0).isLetter()) ||
                             (last.size() == 3 && last.at(0).isDigit());
        if (country) out += QLatin1Char('_') + last.toUpper();
    }
    return out;
}

bool isSupported(const QString &localeName) {
    const QString name = canonicalName(localeName);
    // QLocale turns a name it does not know into the C locale.
    return !name.isEmpty() && QLocale(name).language() != QLocale::C;
}

bool isSupported(const QLocale &locale) { return isSupported(locale.name()); }

QLocale latinDigitLocale(const QLocale &locale) {
    const QString latinZero = QStringLiteral("0");
    if (locale.zeroDigit() == latinZero) return locale;
    // The language's default region, whose month names serve as the second choice.
    const QLocale fallback(locale.language());
    QLocale best = locale;
    // Below any real score, so a Latin-digit candidate scoring 0 is still taken. With no
    // candidate, the original locale is returned.
    int bestScore = -1;
    for (const QLocale &candidate :
         QLocale::matchingLocales(locale.language(), QLocale::AnyScript, QLocale::AnyTerritory)) {
        if (candidate.zeroDigit() != latinZero) continue;
        int score = 0;
        bool sameMonths = true;
        bool fallbackMonths = true;
        for (int month = 1; month <= 12; ++month) {
            const QString name = candidate.monthName(month);
            sameMonths = sameMonths && name == locale.monthName(month);
            fallbackMonths = fallbackMonths && name == fallback.monthName(month);
        }
        // Each weight exceeds the sum of the smaller ones: matching the requested months (4) beats
        // matching the default region's months with a decimal point (2 + 1 = 3).
        if (sameMonths) score += 4;
        if (fallbackMonths) score += 2;
        if (candidate.decimalPoint() == QStringLiteral(".")) score += 1;
        // Strictly greater, so the first candidate wins a tie.
        if (score > bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

// Spellings with one canonical form share an entry: "ar-SA" and "ar_SA" give the same object.
std::shared_ptr<const ToolkitLocalizations> load(const QString &localeName) {
    const QString key = canonicalName(localeName);
    Cache &c = cache();
    {
        // Held for the lookup only, so a slow build does not block threads asking for other
        // locales.
        QMutexLocker lock(&c.mutex);
        auto found = c.entries.constFind(key);
        if (found != c.entries.constEnd()) return found.value();
    }

    QString dateLocale;
    if (LatinDigits::isKnownDateLocale(key)) {
        dateLocale = key;
    } else {
        // An unknown region falls back to its language, as "ar" for "ar_SA"; if that is unknown
        // too, the name stays empty.
        const QString language = key.section(QLatin1Char('_'), 0, 0);
        if (LatinDigits::isKnownDateLocale(language)) dateLocale = language;
    }
    const QLocale locale = key.isEmpty() ? QLocale::c() : QLocale(key);
    auto built = std::make_shared<const ToolkitLocalizations>(key, latinDigitLocale(locale),
                                                              dateLocale, toolkitTranslator(locale));

    QMutexLocker lock(&c.mutex);
    // Another thread may have built the same key meanwhile: the first one stored wins.
    auto stored = c.entries.constFind(key);
    // The bundle built here is then dropped, and every caller shares the stored one.
    if (stored != c.entries.constEnd()) return stored.value();
    c.entries.insert(key, built);
    return built;
}

// The name normally includes a country, so this can use a different entry from the bare language
// code.
std::shared_ptr<const ToolkitLocalizations> load(const QLocale &locale) {
    return load(locale.name());
}

}  // namespace LatinDigitsLocalizations

}  // namespace kelu
