/*
 * Turns constant rows into QStrings, one vector of keys and one vector of texts per language, all
 * in row order so that one index fits them all. The current language is a single atomic shared by
 * the tables; switching it rebuilds nothing, as lookups choose the vector at each call.
 */
#include "core/l10n/text_table.h"

#include "core/services/api_config.h"

#include <QAtomicInt>
#include <QUrl>

namespace kelu {

namespace {

QAtomicInt currentLanguage{AppLanguage::ar};

}  // namespace

TextTable::TextTable(const TextRow *rows, int count) {
    const QString site = vendorSite();
    _keys.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) _keys.push_back(QString::fromLatin1(rows[i].key));
    for (AppLanguage language : {AppLanguage::ar, AppLanguage::en, AppLanguage::he}) {
        std::vector<QString> &texts = _texts[language];
        texts.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            QString text = QString::fromUtf8(rows[i].in(language));
            // Done once per text here, so lookups can hand out finished strings.
            text.replace(QLatin1String("{site}"), site);
            texts.push_back(std::move(text));
        }
    }
}

void TextTable::use(AppLanguage language) {
    currentLanguage.storeRelaxed(static_cast<AppLanguage::Value>(language));
}

AppLanguage TextTable::current() {
    return static_cast<AppLanguage::Value>(currentLanguage.loadRelaxed());
}

// Only the host is kept, without scheme, port or path; it is empty if the origin has none.
QString TextTable::vendorSite() { return QUrl(ApiConfig::webOrigin()).host(); }

QString TextTable::keyAt(int index) const {
    if (index < 0 || index >= keyCount()) return {};
    return _keys[std::size_t(index)];
}

QString TextTable::textAt(AppLanguage language, int index) const {
    if (index < 0 || index >= keyCount()) return {};
    return _texts[language][std::size_t(index)];
}

// Unlike textAt() this checks no range: the index has to be one of the table's k_ values, and
// kRowCount is already past the end.
const QString &TextTable::operator[](int index) const {
    return _texts[current()][std::size_t(index)];
}

}  // namespace kelu
