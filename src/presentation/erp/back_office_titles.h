// BackOfficeTitles: the texts of the back office's route titles and menu labels by key. A key is
// looked up over the texts' tables the feature folders registered with their pages (each folder
// keeps its screens' titles in its own table), then in the shared ErpTexts (the sections' names
// and the keys several folders use); a key no table holds gives itself. The texts are in the
// current language (TextTable::current).
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace kelu {

class TextTable;

class BackOfficeTitles {
public:
    // Adds a table's keys, after those added before: a key an earlier table holds keeps that
    // table's text. The table outlives the titles (the tables are the program's own).
    void add(const TextTable &table);

    // The key's text in the current language, or the key itself.
    std::string text(std::string_view key) const;
    // Whether a registered table or the shared one holds the key.
    bool has(std::string_view key) const;

private:
    struct Place {
        const TextTable *table;
        int index;
    };
    std::map<std::string, Place, std::less<>> _places;
};

}  // namespace kelu
