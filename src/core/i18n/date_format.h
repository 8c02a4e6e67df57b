// DateFormat: a date format of one locale built from a date skeleton ("yMMMd", "yMMMMEEEEd"),
// always in the Gregorian calendar. It writes the locale's native digits only while its native
// digits are on; a new format takes that setting from LatinDigits for its locale.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>

namespace kelu {

class DateFormat {
public:
    // localeName: "ar", "ar_SA", "en"; empty for the default locale of the date data.
    DateFormat(const QString &skeleton, const QString &localeName);
    ~DateFormat();
    DateFormat(const DateFormat &);
    DateFormat &operator=(const DateFormat &);

    const QString &skeleton() const { return _skeleton; }
    const QString &localeName() const { return _localeName; }
    // The pattern the locale gives for the skeleton ("d MMM y").
    QString pattern() const;

    bool usesNativeDigits() const { return _native; }
    void setUseNativeDigits(bool native);

    // A date-time is written in its own offset from UTC; a date as that calendar day.
    QString format(const QDateTime &value) const;
    QString format(const QDate &value) const;

private:
    struct Impl;
    void rebuild();

    QString _skeleton;
    QString _localeName;
    bool _native;
    std::shared_ptr<const Impl> _impl;
};

}  // namespace kelu
