// KeyedTextTable: one language of a text table read by a text key at run time (LanStrings,
// RstStrings), whose screens build keys from wire values. A lookup gives the table's text, else
// the Arabic table's, else the key itself; a missing text never fails.
#pragma once

#include "core/i18n/app_language.h"
#include "core/l10n/text_row.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelu {

class KeyedTextTable {
public:
    // "en" gives English, "he" Hebrew, any other code Arabic.
    static AppLanguage languageOf(const QString &code);

    AppLanguage language() const { return _language; }
    QString operator[](const QString &key) const { return find(key).value_or(key); }
    // This table's text for the key, else the Arabic text.
    std::optional<QString> find(const QString &key) const;
    // Whether this table itself holds a text for the key.
    bool contains(const QString &key) const { return _texts.contains(key); }

    KeyedTextTable(const KeyedTextTable &) = delete;
    KeyedTextTable &operator=(const KeyedTextTable &) = delete;

protected:
    // `arabic` is the table's Arabic language (none for the Arabic one itself).
    KeyedTextTable(const TextRow *rows, int count, AppLanguage language, const KeyedTextTable *arabic);
    static QStringList keysOf(const TextRow *rows, int count);

private:
    AppLanguage _language;
    const KeyedTextTable *_arabic;
    QHash<QString, QString> _texts;
};

}  // namespace kelu
