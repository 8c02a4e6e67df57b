/*
 * Builds local document numbers from one counter row per series. The row is read, used and
 * advanced inside one transaction, and the default prefix matters only until the row exists.
 */
#include "data/db/tables/sequences.h"

#include <algorithm>

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(Sequences, Sequence)

namespace db {

QString defaultSequencePrefix(const QString &type, const QString &deviceId) {
    QString letter = QStringLiteral("S");
    if (type == QLatin1String(kSeriesReturns)) letter = QStringLiteral("R");
    else if (type == QLatin1String(kSeriesReceipts)) letter = QStringLiteral("C");
    // Hyphens go before the cut, so they never use up one of the four characters: returns on
    // device "ab-12cd" give "RAB12-".
    QString device = deviceId.trimmed();
    device.remove(QLatin1Char('-'));
    return letter + device.left(4).toUpper() + QLatin1Char('-');
}

QString nextSequenceNumber(DbConnection &c, const QString &type, const QString &deviceId) {
    const auto &table = SequencesTable::instance();
    return c.transaction([&] {
        const std::optional<Sequence> row = table.selectOne(c, table.type.eq(type));
        const QString prefix = row ? row->prefix : defaultSequencePrefix(type, deviceId);
        const std::int64_t number = row ? row->nextNumber : 1;
        // A stored padding outside any sensible width cannot make a number of megabytes.
        const int digits = row ? int(std::clamp<std::int64_t>(row->padding, 0, 64)) : 4;
        // With padding 4, 42 becomes "0042" and 12345 stays whole.
        const QString result = prefix + QString::number(number).rightJustified(digits, QLatin1Char('0'));
        if (!row) {
            SequencesCompanion created = SequencesCompanion::insert(type);
            created.prefix = prefix;
            // Number 1 is handed out by this very call, so the row starts at 2. Padding is left to
            // its column default of 4, the width used above.
            created.nextNumber = std::int64_t(2);
            table.upsert(c, created);
        } else {
            SequencesCompanion advanced;
            advanced.nextNumber = number + 1;
            table.update(c, advanced, table.type.eq(type));
        }
        return result;
    });
}

} // namespace db

}  // namespace kelu
