// AppLanguage: the interface languages of the program (Arabic, English, Hebrew) and the one list
// of them that the program offers.
#pragma once

#include <QLocale>
#include <QString>

#include <array>
#include <cstdint>

namespace kelu {

class AppLanguage {
public:
    // Declared in this order; the theme chooses its font by the language.
    enum Value : std::uint8_t { ar, en, he };

    constexpr AppLanguage(Value value = ar) : _value(value) {}
    constexpr operator Value() const { return _value; }

    // The two-letter ISO 639-1 code: stored in the preferences, sent to the server, and used to
    // pick a text table.
    QString code() const;
    // The language's name in its own script, as the language menus show it.
    QString label() const;
    // True when the interface is laid out right to left.
    constexpr bool isRtl() const { return _value != en; }
    // A locale of the language code alone (no country, no script).
    QLocale locale() const;

    // The languages the program offers, in menu order. Hebrew has a full text table but is
    // never offered.
    static const std::array<AppLanguage, 2> supported;

    // The supported language whose code equals the text exactly (case-sensitive, untrimmed);
    // Arabic for anything else, "he" included.
    static AppLanguage fromCode(const QString &code);

private:
    Value _value;
};

}  // namespace kelu
