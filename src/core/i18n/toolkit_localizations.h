// The localizations the toolkit's standard components (date editors, calendars, spin boxes,
// standard dialogs) use for a locale, with Latin digits in every language.
//
// LatinDigitsLocalizations is the stateless source of them: load() builds them once per
// canonical locale name and keeps them in a process-wide cache that is never cleared, so two
// loads of the same locale give the same object.
#pragma once

#include "core/i18n/date_format.h"

#include <QLocale>
#include <QString>

#include <array>
#include <memory>

class QTranslator;

namespace kelu {

class ToolkitLocalizations {
public:
    enum DateStyle { Year, CompactDate, ShortDate, MediumDate, FullDate, YearMonth, ShortMonthDay };

    ToolkitLocalizations(QString key, QLocale widgetLocale, QString dateLocale,
                         std::shared_ptr<QTranslator> translator);
    ~ToolkitLocalizations();
    ToolkitLocalizations(const ToolkitLocalizations &) = delete;
    ToolkitLocalizations &operator=(const ToolkitLocalizations &) = delete;

    // The canonical locale name these were built for ("ar", "en", "ar_SA").
    const QString &key() const { return _key; }
    // The locale the toolkit's widgets are given: the same language, written in Latin digits.
    const QLocale &widgetLocale() const { return _widgetLocale; }
    // The locale of the date formats; empty means the date data's default locale.
    const QString &dateLocale() const { return _dateLocale; }
    // The seven date formats, by the skeletons "y", "yMd", "yMMMd", "MMMEd", "yMMMMEEEEd",
    // "yMMMM" and "MMMd"; Latin digits always.
    const DateFormat &date(DateStyle style) const { return _dates[style]; }
    // The two number formats, English whatever the interface language: the decimal pattern,
    // and two zero-padded digits.
    QString formatDecimal(double value) const;
    QString formatTwoDigits(int value) const;
    // The toolkit's own translated texts for the locale; null when it ships none (its built-in
    // English texts are then used).
    QTranslator *translator() const { return _translator.get(); }

private:
    struct Numbers;

    QString _key;
    QLocale _widgetLocale;
    QString _dateLocale;
    std::array<DateFormat, 7> _dates;
    std::unique_ptr<Numbers> _numbers;
    std::shared_ptr<QTranslator> _translator;
};

namespace LatinDigitsLocalizations {

// The canonical form of a locale name: the language, and an underscore and the country when
// there is one ("ar", "en", "ar_SA"; "ar-SA" becomes "ar_SA"). A QLocale always carries a
// country, so a language alone is passed by its code (AppLanguage::code()).
QString canonicalName(const QString &localeName);
// Whether the toolkit has standard-component localizations for the locale.
bool isSupported(const QString &localeName);
bool isSupported(const QLocale &locale);
// The localizations for the locale, from the cache when it holds them.
std::shared_ptr<const ToolkitLocalizations> load(const QString &localeName);
std::shared_ptr<const ToolkitLocalizations> load(const QLocale &locale);
// The localizations never need reloading.
constexpr bool shouldReload() { return false; }

// The locale the toolkit's widgets use for a locale: the locale itself when it writes Latin
// digits, else the region of the same language that writes Latin digits and names the months
// alike (Arabic: the Emirates), preferring a point as the decimal separator.
QLocale latinDigitLocale(const QLocale &locale);

}  // namespace LatinDigitsLocalizations

}  // namespace kelu
