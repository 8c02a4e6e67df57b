// RstLiveStrings: the text table of the restaurant's live monitor, read by a text key at run time
// ("bill." + a bill status, "qr_kind." + a request kind). A missing text falls back to the Arabic
// table and then to the key itself.
#pragma once

#include "core/l10n/keyed_text_table.h"

namespace kelu {

class RstLiveStrings : public KeyedTextTable {
public:
    // "en" gives the English table, "he" the Hebrew one, any other code the Arabic one.
    static const RstLiveStrings &of(const QString &code);
    static const RstLiveStrings &of(AppLanguage language);
    // The keys of the tables, in their order; every table holds all of them.
    static QStringList keys();

private:
    RstLiveStrings(AppLanguage language, const RstLiveStrings *arabic);
};

}  // namespace kelu
