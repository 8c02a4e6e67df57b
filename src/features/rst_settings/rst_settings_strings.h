// RstSettingsStrings: the text table of the restaurant settings screen (its frame, the general,
// areas, stations, QR and devices tabs). Like LanStrings it is read by a text key at run time, so
// the screen builds keys from wire values ("type." + an order type, "role." + a device role). A
// missing text falls back to the Arabic table and then to the key itself. "delete_area_confirm"
// and "delete_station_confirm" hold "{name}", which `fmt` fills.
#pragma once

#include "core/l10n/keyed_text_table.h"

#include <QVariantMap>

namespace kelu {

class RstSettingsStrings : public KeyedTextTable {
public:
    // "en" gives the English table, "he" the Hebrew one, any other code the Arabic one.
    static const RstSettingsStrings &of(const QString &code);
    static const RstSettingsStrings &of(AppLanguage language);
    static const RstSettingsStrings &current();

    // The text of the key with each "{key}" of the values replaced by the value's text.
    QString fmt(const QString &key, const QVariantMap &values) const;
    // The keys of the tables, in their order; every table holds all of them.
    static QStringList keys();

private:
    RstSettingsStrings(AppLanguage language, const RstSettingsStrings *arabic);
};

}  // namespace kelu
