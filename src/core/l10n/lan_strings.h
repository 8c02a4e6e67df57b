// LanStrings: the text table of the restaurant's device and LAN screens. Unlike AppStrings it is
// read by a text key at run time, so screens build keys from wire values ("rsv." + a
// reservation status, "err." + an error code). A missing text never fails: it falls back to the
// Arabic table and then to the key itself.
#pragma once

#include "core/i18n/app_language.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelu {

class LanStrings {
public:
    // "en" gives the English table, "he" the Hebrew one, any other code the Arabic one.
    static const LanStrings &of(const QString &code);
    static const LanStrings &of(AppLanguage language);

    AppLanguage language() const { return _language; }

    // This table's text for the key, else the Arabic text, else the key itself.
    QString operator[](const QString &key) const;
    // The message for an error code ("PIN_LOCKED", "generic"): the text of "err." + code, else
    // the text of "err.generic".
    QString error(const QString &code) const;
    // Whether this table itself holds a text for the key.
    bool contains(const QString &key) const { return _texts.contains(key); }

    // The keys of the tables, in their order; every table holds all of them.
    static QStringList keys();

    LanStrings(const LanStrings &) = delete;
    LanStrings &operator=(const LanStrings &) = delete;

private:
    explicit LanStrings(AppLanguage language);
    // This table's text for the key, else the Arabic text.
    std::optional<QString> _find(const QString &key) const;

    AppLanguage _language;
    QHash<QString, QString> _texts;
};

}  // namespace kelu
