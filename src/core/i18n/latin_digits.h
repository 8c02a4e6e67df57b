// LatinDigits: makes the dates of every language come out in the digits 0 to 9.
//
// The date formats of the program (DateFormat) follow a per-locale switch for native digits:
// a locale whose switch is off writes Latin digits whatever its own numbering system is.
// install() turns the switch off for the Arabic and Hebrew locales the program meets; it runs
// once at start-up, before the first date is formatted.
#pragma once

#include <QString>
#include <QStringList>

namespace kelu {

namespace LatinDigits {

// The locales whose native digits install() switches off, in this order.
QStringList installedLocales();

// Loads the date data of all locales and switches native digits off for installedLocales().
void install();

// Whether a date format made for this locale name writes the locale's native digits. True for
// every locale until its switch is turned off.
bool nativeDigitsByDefault(const QString &localeName);
void setNativeDigitsByDefault(const QString &localeName, bool native);

// Whether the date data knows this locale name ("ar", "ar_SA"; an underscore between the parts).
bool isKnownDateLocale(const QString &localeName);

}  // namespace LatinDigits

}  // namespace kelu
