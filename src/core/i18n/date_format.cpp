/*
 * Turns a skeleton and a locale into an ICU pattern and formatter. The constructor and a change of
 * digits both go through rebuild(), which puts a fresh Impl in place; formatting then works on a
 * clone of its formatter. Copies of a DateFormat share one Impl until one of them is rebuilt.
 */
#include "core/i18n/date_format.h"

#include "core/i18n/icu_text.h"
#include "core/i18n/latin_digits.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>

namespace kelu {

struct DateFormat::Impl {
    icu::UnicodeString pattern;
    std::unique_ptr<icu::SimpleDateFormat> format;  // null when the date data refused
};

// The digit switch is read once, here; changing it later does not affect formats that already
// exist.
DateFormat::DateFormat(const QString &skeleton, const QString &localeName)
    : _skeleton(skeleton), _localeName(localeName),
      _native(LatinDigits::nativeDigitsByDefault(localeName)) {
    rebuild();
}

DateFormat::~DateFormat() = default;
DateFormat::DateFormat(const DateFormat &) = default;
DateFormat &DateFormat::operator=(const DateFormat &) = default;

// Only this object gets a new Impl, so copies made earlier keep their digits.
void DateFormat::setUseNativeDigits(bool native) {
    if (native == _native) return;
    _native = native;
    rebuild();
}

void DateFormat::rebuild() {
    // Gregorian always: the program's dates are civil dates, whatever calendar a locale prefers.
    QByteArray id = _localeName.isEmpty() ? QByteArray(icu::Locale::getDefault().getBaseName())
                                          : _localeName.toLatin1();
    id += "@calendar=gregorian";
    // With native digits off, "ar" becomes "ar@calendar=gregorian;numbers=latn".
    if (!_native) id += ";numbers=latn";
    icu::Locale locale(id.constData());

    auto impl = std::make_shared<Impl>();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_SUCCESS(status)) impl->pattern = generator->getBestPattern(toIcu(_skeleton), status);
    if (U_FAILURE(status)) {
        // An unusable skeleton: fall back to the compact date of the locale.
        status = U_ZERO_ERROR;
        impl->pattern = generator ? generator->getBestPattern(u"yMd", status) : u"y-MM-dd";
        if (U_FAILURE(status)) impl->pattern = u"y-MM-dd";
    }
    // ICU calls do nothing when handed a failed status, so it must be cleared before the next
    // call.
    status = U_ZERO_ERROR;
    impl->format = std::make_unique<icu::SimpleDateFormat>(impl->pattern, locale, status);
    // Without a formatter, format() returns an empty text, while pattern() still answers.
    if (U_FAILURE(status)) impl->format.reset();
    _impl = std::move(impl);
}

QString DateFormat::pattern() const { return fromIcu(_impl->pattern); }

QString DateFormat::format(const QDateTime &value) const {
    if (!value.isValid() || !_impl->format) return {};
    // Format in the value's own offset so the text shows the wall time the value carries.
    std::unique_ptr<icu::SimpleDateFormat> fmt(_impl->format->clone());
    // The formatter takes ownership of the zone. Qt gives seconds and ICU wants milliseconds:
    // three hours ahead is 10800, passed as 10800000. Setting the zone changes the formatter,
    // hence the clone of the shared one.
    fmt->adoptTimeZone(new icu::SimpleTimeZone(value.offsetFromUtc() * 1000, u"GMT"));
    icu::UnicodeString out;
    fmt->format(static_cast<UDate>(value.toMSecsSinceEpoch()), out);
    return fromIcu(out);
}

QString DateFormat::format(const QDate &value) const {
    if (!value.isValid()) return {};
    // Midnight at offset zero is formatted at offset zero, so the machine's time zone cannot shift
    // the day.
    return format(QDateTime(value, QTime(0, 0), Qt::UTC));
}

}  // namespace kelu
