/*
 * Maps each key to a table and an index rather than to its text, so every lookup reads the table
 * afresh. try_emplace leaves an existing key alone, which lets the earlier table win.
 */
#include "presentation/erp/back_office_titles.h"

#include "core/l10n/erp_texts.h"
#include "core/l10n/text_table.h"

namespace kelu {

void BackOfficeTitles::add(const TextTable &table) {
    for (int i = 0; i < table.keyCount(); ++i) _places.try_emplace(table.keyAt(i).toStdString(), Place{&table, i});
}

std::string BackOfficeTitles::text(std::string_view key) const {
    if (const auto found = _places.find(key); found != _places.end()) {
        return (*found->second.table)[found->second.index].toStdString();
    }
    return ErpTexts::text(key).toStdString();
}

bool BackOfficeTitles::has(std::string_view key) const {
    return _places.find(key) != _places.end() || ErpTexts::has(key);
}

}  // namespace kelu
