// TextTable: the built-in texts of one area (one table per area: HomeTexts, PrintTexts, …). Every
// row is a key with one text in Arabic, one in English and one in Hebrew; the area's getters
// give the text of the current language. The current language is one for all areas: Arabic
// until use() first runs (LocaleController calls it). A screen reads its texts when it builds,
// so a switch shows at its next build. Texts are single lines of plain text; a text with a
// placeholder ("{n}", "{a}", "{d}", "{e}") is shown after the screen replaces it, "{site}" is
// replaced by the vendor's web site when the table is built.
//
// An area's .cpp declares its rows as an X-macro list `X(key, ar, en, he)` and expands
// KELU_TEXT_ROWS(list) inside an unnamed namespace: that gives `kRows` and the index `k_<key>`.
#pragma once

#include "core/i18n/app_language.h"
#include "core/l10n/text_row.h"

#include <QString>

#include <array>
#include <cstddef>
#include <vector>

namespace kelu {

class TextTable {
public:
    template <std::size_t N>
    explicit TextTable(const TextRow (&rows)[N]) : TextTable(rows, static_cast<int>(N)) {}
    TextTable(const TextRow *rows, int count);

    // Makes that language current for every area. Only LocaleController calls it.
    static void use(AppLanguage language);
    static AppLanguage current();
    // The host of the vendor's root web origin, as the texts name it ("{site}").
    static QString vendorSite();

    // The keys of the table in their order, and the text of one key in any language (empty for
    // an index out of range).
    int keyCount() const { return static_cast<int>(_keys.size()); }
    QString keyAt(int index) const;
    QString textAt(AppLanguage language, int index) const;
    // The text of the row in the current language.
    const QString &operator[](int index) const;

private:
    std::vector<QString> _keys;
    std::array<std::vector<QString>, 3> _texts;
};

#define KELU_TEXT_ROW_(name, ar, en, he) TextRow{#name, ar, en, he},
#define KELU_TEXT_INDEX_(name, ar, en, he) k_##name,
#define KELU_TEXT_ROWS(LIST)                                      \
    constexpr TextRow kRows[] = {LIST(KELU_TEXT_ROW_)};           \
    enum TextIndex : int { LIST(KELU_TEXT_INDEX_) kRowCount };    \
    static_assert(sizeof(kRows) / sizeof(kRows[0]) == kRowCount);

}  // namespace kelu
