// One row of a built-in text table: its key and its text in each language.
#pragma once

#include "core/i18n/app_language.h"

namespace kelu {

struct TextRow {
    const char *key;
    const char *ar;
    const char *en;
    const char *he;

    // The row's text in the language (UTF-8).
    constexpr const char *in(AppLanguage language) const {
        switch (language) {
        case AppLanguage::en: return en;
        case AppLanguage::he: return he;
        case AppLanguage::ar: break;
        }
        return ar;
    }
};

}  // namespace kelu
