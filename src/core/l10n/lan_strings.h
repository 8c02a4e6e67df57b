// LanStrings: the text table of the restaurant's device and LAN screens. Unlike AppStrings it is
// read by a text key at run time, so screens build keys from wire values ("rsv." + a
// reservation status, "err." + an error code). A missing text never fails: it falls back to the
// Arabic table and then to the key itself.
#pragma once

#include "core/l10n/keyed_text_table.h"

namespace kelu {

class LanStrings : public KeyedTextTable {
public:
    // "en" gives the English table, "he" the Hebrew one, any other code the Arabic one.
    static const LanStrings &of(const QString &code);
    static const LanStrings &of(AppLanguage language);

    // The message for an error code ("PIN_LOCKED", "generic"): the text of "err." + code, else
    // the text of "err.generic".
    QString error(const QString &code) const;
    // The keys of the tables, in their order; every table holds all of them.
    static QStringList keys();

private:
    LanStrings(AppLanguage language, const LanStrings *arabic);
};

}  // namespace kelu
