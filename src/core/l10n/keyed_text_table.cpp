/*
 * Copies one language column of a row table into a hash when constructed, then answers lookups
 * from that hash and, on a miss, from the Arabic table's. The Arabic table is held by plain
 * pointer, so it must outlive the tables that point to it.
 */
#include "core/l10n/keyed_text_table.h"

namespace kelu {

AppLanguage KeyedTextTable::languageOf(const QString &code) {
    if (code == QLatin1String("en")) return AppLanguage::en;
    if (code == QLatin1String("he")) return AppLanguage::he;
    return AppLanguage::ar;
}

KeyedTextTable::KeyedTextTable(const TextRow *rows, int count, AppLanguage language, const KeyedTextTable *arabic)
    : _language(language), _arabic(arabic) {
    _texts.reserve(count);
    for (int i = 0; i < count; ++i) _texts.insert(QString::fromLatin1(rows[i].key), QString::fromUtf8(rows[i].in(language)));
}

std::optional<QString> KeyedTextTable::find(const QString &key) const {
    auto own = _texts.constFind(key);
    if (own != _texts.constEnd()) return own.value();
    if (_arabic) {
        // Reads the Arabic hash directly instead of calling find(), so the fallback goes one step
        // and no further.
        auto fallback = _arabic->_texts.constFind(key);
        if (fallback != _arabic->_texts.constEnd()) return fallback.value();
    }
    return std::nullopt;
}

QStringList KeyedTextTable::keysOf(const TextRow *rows, int count) {
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) out.append(QString::fromLatin1(rows[i].key));
    return out;
}

}  // namespace kelu
