// RstStrings: the text table of the restaurant's table-service screens (floor, session, order,
// checkout, the sheets and the kit). Like LanStrings it is read by a text key at run time, so
// screens build keys from wire values ("table." + a table status, "err." + an error code). A
// missing text never fails: it falls back to the Arabic table and then to the key itself.
// Texts with "{n}", "{amount}" or "{name}" are shown after the screen replaces them.
#pragma once

#include "core/l10n/keyed_text_table.h"

#include <nlohmann/json.hpp>

namespace kelu {

class RstStrings : public KeyedTextTable {
public:
    // "en" gives the English table, "he" the Hebrew one, any other code the Arabic one.
    static const RstStrings &of(const QString &code);
    static const RstStrings &of(AppLanguage language);
    // The table of the app's current language.
    static const RstStrings &current();

    // The message for a refusal: the text of "err." + code (this table, then Arabic), else the
    // text of "err.generic". "{n}" is replaced by the refusal's "remaining" tries when it has
    // them.
    QString error(const QString &code, const nlohmann::ordered_json &details = nlohmann::ordered_json()) const;
    QString tableStatus(const QString &status) const { return (*this)[QStringLiteral("table.") + status]; }
    QString orderStatus(const QString &status) const { return (*this)[QStringLiteral("order.") + status]; }
    QString kitchenStatus(const QString &status) const { return (*this)[QStringLiteral("kitchen.") + status]; }
    QString orderType(const QString &type) const { return (*this)[QStringLiteral("type.") + type]; }
    QString method(const QString &method) const { return (*this)[QStringLiteral("method.") + method]; }
    // The text of the key with "{n}" replaced by the number.
    QString withCount(const QString &key, long long n) const;
    // The keys of the tables, in their order; every table holds all of them.
    static QStringList keys();

private:
    RstStrings(AppLanguage language, const RstStrings *arabic);
};

}  // namespace kelu
